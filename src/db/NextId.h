#pragma once

#include <functional>

class Database;

// The table/key pairs whose keys the program assigns itself. Only these pairs can be asked for: the
// statement text is built from this list, never from input.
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

// A number once handed out is never handed out again, even after its row is gone: other rows (payments,
// ledger rows, sales, the cloud's copy, a printed contract) may still name it. Each key keeps its last
// number handed out in CONSECUTIVOS; the next one is the larger of that mark and the table's largest key,
// plus one. A file with no mark for a key yet (a shop's existing database) starts above every number that
// any of its rows still refers to. Numbers still referred to by rows of another kind are skipped (an article
// number never equals a contract number kept as an article's purchase number, a contract number never
// equals one still held in the portfolio). BalanceMenorId is a scratch table refilled by a report: largest
// plus one, nothing kept.

// The number a save would take now, for showing on a page. Nothing is reserved.
int nextId(Database& db, KeyColumn key);

// Takes the next number inside the operation's open transaction and records it as handed out. Another
// terminal taking a number of the same key at the same time waits for this transaction; when this one
// commits, the other fails with an update conflict and runWithNumbers runs it again.
int takeId(Database& db, KeyColumn key);

// Runs one operation's writes in one transaction and commits them. When a number it took collided with
// another terminal's save (the mark updated by a concurrent transaction, or the same number saved meanwhile),
// everything is rolled back and the writes run again with fresh numbers, a few times; then the operator reads
// a clear message and nothing is saved. Anything else the writes throw passes unchanged, a conflict on another
// row included: the writes may rest on what the operation read before its transaction.
void runWithNumbers(Database& db, const std::function<void()>& writes);

// The named members the windows call to show the next number; each is nextId over its own table and key.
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
