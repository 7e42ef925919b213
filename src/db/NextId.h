#pragma once

class Database;

// The table/key pairs that get their next key as the largest one plus one (1 on an empty table).
// Only these pairs can be asked for: the statement text is built from this list, never from input.
enum class KeyColumn {
    RetroventaRegistro,
    AdicionId,
    AdicionIdReg,
    AbonosIdReg,
    AbonosIdAbono,
    ComdirectaId,
    VentasDirectasIdReg,
    CarteraId,
    ClientesId,
    CategoriaId,
    PendienteSubidaId,
    GastoIdReg,
    GastoId,
    SaidId,
    HycajaId,
    MovCajaMayorId,
    BalanceMenorId,
    PlanSepareId,
    PagosPlanSepareId,
    PagosPlanSepareIdRecibo,
    IlibreId,
    CatalogoIdArticulo,
    VentasCreditoIdVenta,
    RecibosCajaIdRecibo,
    DesechosId,
};

// Nothing reserves the number: two saves that ask before either inserts get the same one.
int nextId(Database& db, KeyColumn key);

// The named members the windows call; each is the rule above over its own table and key.
int ObtenerUltimoConsecutivo(Database& db); // retroventa.REGISTRO
int ObtenerUltimoConsecutivo1(Database& db); // adicion.id
int ObtenerUltimoConsecutivo1reg(Database& db); // adicion.idreg
int ObtenerUltimoConsecutivo11(Database& db); // abonos.idReg
int ObtenerUltimoConsecutivo111(Database& db); // abonos.idabono
int ObtenerUltimoConsecutivo2(Database& db); // comdirecta.id
int ObtenerUltimoConsecutivo22(Database& db); // ventasdirectas.idReg
int ObtenerUltimoConsecutivocartera(Database& db); // cartera.id
int ObtenerUltimoConsecutivopro(Database& db); // clientes.id (suppliers)
int ObtenerUltimoConsecutivoCATEGORIA(Database& db); // CATEGORIA.id
int ObtenerUltimoConsecutivoINT(Database& db); // PENDIENTESUBIDA.ID
