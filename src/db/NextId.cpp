#include "db/NextId.h"

#include "db/Query.h"

#include <QString>

namespace {

struct KeySql
{
    KeyColumn key;
    const char* sql;
};

constexpr KeySql kStatements[] = {
    { KeyColumn::RetroventaRegistro, "SELECT MAX(REGISTRO) AS UltimoID FROM retroventa" },
    { KeyColumn::AdicionId, "SELECT MAX(id) AS UltimoID FROM adicion" },
    { KeyColumn::AdicionIdReg, "SELECT MAX(idreg) AS UltimoID FROM adicion" },
    { KeyColumn::AbonosIdReg, "SELECT MAX(idReg) AS UltimoID FROM abonos" },
    { KeyColumn::AbonosIdAbono, "SELECT MAX(idabono) AS UltimoID FROM abonos" },
    { KeyColumn::ComdirectaId, "SELECT MAX(id) AS UltimoID FROM comdirecta" },
    { KeyColumn::VentasDirectasIdReg, "SELECT MAX(idReg) AS UltimoID FROM ventasdirectas" },
    { KeyColumn::CarteraId, "SELECT MAX(id) AS UltimoID FROM cartera" },
    { KeyColumn::ClientesId, "SELECT MAX(id) AS UltimoID FROM clientes" },
    { KeyColumn::CategoriaId, "SELECT MAX(id) AS UltimoID FROM CATEGORIA" },
    { KeyColumn::PendienteSubidaId, "SELECT MAX(ID) AS UltimoID FROM PENDIENTESUBIDA" },
    { KeyColumn::GastoIdReg, "SELECT MAX(idReg) AS UltimoID FROM gasto" },
    { KeyColumn::GastoId, "SELECT MAX(id) AS UltimoID FROM GASTO" },
    { KeyColumn::SaidId, "SELECT MAX(id) AS UltimoID FROM SAID" },
    { KeyColumn::HycajaId, "SELECT MAX(id) AS UltimoID FROM HYCAJA" },
    { KeyColumn::MovCajaMayorId, "SELECT MAX(id) AS UltimoID FROM MOVCAJAMAYOR" },
    { KeyColumn::BalanceMenorId, "SELECT MAX(id) AS UltimoID FROM balancemenor" },
    { KeyColumn::PlanSepareId, "SELECT MAX(id) AS UltimoID FROM plansepare" },
    { KeyColumn::PagosPlanSepareId, "SELECT MAX(id) AS UltimoID FROM PAGOSplansepare" },
    { KeyColumn::PagosPlanSepareIdRecibo, "SELECT MAX(idRECIBO) AS UltimoID FROM PAGOSplansepare" },
    { KeyColumn::IlibreId, "SELECT MAX(id) AS UltimoID FROM ilibre" },
    { KeyColumn::CatalogoIdArticulo, "SELECT MAX(IDarticulo) AS UltimoID FROM CATALOGO" },
    { KeyColumn::VentasCreditoIdVenta, "SELECT MAX(ID_venta) AS UltimoID FROM VENTAS_CREDITO" },
    { KeyColumn::RecibosCajaIdRecibo, "SELECT MAX(ID_recibo) AS UltimoID FROM RECIBOS_CAJA" },
    { KeyColumn::DesechosId, "SELECT MAX(ID) AS UltimoID FROM DESECHOS" },
};

const char* statementFor(KeyColumn key)
{
    for (const KeySql& entry : kStatements) {
        if (entry.key == key)
            return entry.sql;
    }
    return nullptr;
}

} // namespace

int nextId(Database& db, KeyColumn key)
{
    Query query(db, QString::fromLatin1(statementFor(key)));
    query.exec();
    if (!query.next() || query.value(0).isNull())
        return 1;
    return query.value(0).toInt() + 1;
}

int ObtenerUltimoConsecutivo(Database& db) { return nextId(db, KeyColumn::RetroventaRegistro); }
int ObtenerUltimoConsecutivo1(Database& db) { return nextId(db, KeyColumn::AdicionId); }
int ObtenerUltimoConsecutivo1reg(Database& db) { return nextId(db, KeyColumn::AdicionIdReg); }
int ObtenerUltimoConsecutivo11(Database& db) { return nextId(db, KeyColumn::AbonosIdReg); }
int ObtenerUltimoConsecutivo111(Database& db) { return nextId(db, KeyColumn::AbonosIdAbono); }
int ObtenerUltimoConsecutivo2(Database& db) { return nextId(db, KeyColumn::ComdirectaId); }
int ObtenerUltimoConsecutivo22(Database& db) { return nextId(db, KeyColumn::VentasDirectasIdReg); }
int ObtenerUltimoConsecutivocartera(Database& db) { return nextId(db, KeyColumn::CarteraId); }
int ObtenerUltimoConsecutivopro(Database& db) { return nextId(db, KeyColumn::ClientesId); }
int ObtenerUltimoConsecutivoCATEGORIA(Database& db) { return nextId(db, KeyColumn::CategoriaId); }
int ObtenerUltimoConsecutivoINT(Database& db) { return nextId(db, KeyColumn::PendienteSubidaId); }
