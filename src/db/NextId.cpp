/*
 * Assigns the program's own keys from kKeys, which gives each KeyColumn fixed SQL: the mark's name
 * in CONSECUTIVOS, the table's largest key, the largest number any row refers to, and a check for
 * the number being used elsewhere. firstFree() works out the next free number from these, and
 * nextId() returns it only for display. takeId() must run inside the operation's transaction,
 * where it writes the new mark with an upsert, so two terminals taking the same key collide on
 * that row. Collisions are rethrown as NumberTakenMeanwhile. runWithNumbers() opens a fresh
 * transaction for each attempt and reruns the writes after a number conflict, up to kAttempts
 * times. The Spanish-named functions at the end are one-line nextId() shortcuts.
 */
#include "db/NextId.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"

#include <QString>
#include <algorithm>
#include <optional>

namespace {

// One table entry per key. Every statement text comes from here, which is why takeId accepts a
// KeyColumn and never a table name.
struct KeySql
{
    // The enum value that entryFor() looks up by a linear scan.
    KeyColumn key;
    // Its row in CONSECUTIVOS; null for a key that keeps no mark.
    const char* name;
    // The largest key of its own table.
    const char* largest;
    // The largest number that any stored row refers to, for a file with no mark yet; null: `largest`.
    const char* everyUse;
    // One row when a row of another kind still holds the number :n; null: nothing to skip.
    const char* heldElsewhere;
};

// Each of the 25 KeyColumn values has one entry. In the heldElsewhere statements, :n appears
// several times under one name, so a single bind covers every use. Selecting from RDB$DATABASE,
// Firebird's one-row table, returns one row exactly when some EXISTS branch matches.
constexpr KeySql kKeys[] = {
    { KeyColumn::RetroventaRegistro, "RETROVENTA.REGISTRO", "SELECT MAX(REGISTRO) AS UltimoID FROM retroventa",
        "SELECT MAX(X) FROM (SELECT MAX(REGISTRO) AS X FROM RETROVENTA UNION ALL SELECT MAX(IDREG) FROM CARTERA "
        "UNION ALL SELECT MAX(REGISTRO) FROM COMDIRECTA UNION ALL SELECT MAX(REG) FROM ABONOS "
        "UNION ALL SELECT MAX(REGISTRO) FROM ADICION UNION ALL SELECT MAX(REFERENCIA) FROM BALANCE WHERE N = 0)",
        "SELECT 1 FROM RDB$DATABASE WHERE EXISTS (SELECT 1 FROM CARTERA WHERE IDREG = :n) "
        "OR EXISTS (SELECT 1 FROM ABONOS WHERE REG = :n) OR EXISTS (SELECT 1 FROM ADICION WHERE REGISTRO = :n) "
        "OR EXISTS (SELECT 1 FROM BALANCE WHERE N = 0 AND REFERENCIA = :n)" },
    { KeyColumn::AdicionId, "ADICION.ID", "SELECT MAX(id) AS UltimoID FROM adicion",
        "SELECT MAX(X) FROM (SELECT MAX(ID) AS X FROM ADICION UNION ALL "
        "SELECT MAX(REFERENCIA) FROM BALANCE WHERE N = 5)",
        "SELECT 1 FROM RDB$DATABASE WHERE EXISTS (SELECT 1 FROM BALANCE WHERE N = 5 AND REFERENCIA = :n)" },
    { KeyColumn::AdicionIdReg, "ADICION.IDREG", "SELECT MAX(idreg) AS UltimoID FROM adicion", nullptr, nullptr },
    { KeyColumn::AbonosIdReg, "ABONOS.IDREG", "SELECT MAX(idReg) AS UltimoID FROM abonos",
        "SELECT MAX(X) FROM (SELECT MAX(IDREG) AS X FROM ABONOS UNION ALL "
        "SELECT MAX(REFERENCIA) FROM BALANCE WHERE N = 6)",
        "SELECT 1 FROM RDB$DATABASE WHERE EXISTS (SELECT 1 FROM BALANCE WHERE N = 6 AND REFERENCIA = :n)" },
    { KeyColumn::AbonosIdAbono, "ABONOS.IDABONO", "SELECT MAX(idabono) AS UltimoID FROM abonos", nullptr, nullptr },
    { KeyColumn::ComdirectaId, "COMDIRECTA.ID", "SELECT MAX(id) AS UltimoID FROM comdirecta",
        "SELECT MAX(X) FROM (SELECT MAX(ID) AS X FROM COMDIRECTA UNION ALL SELECT MAX(IDREG) FROM COMDIRECTA "
        "UNION ALL SELECT MAX(REF) FROM VENTASDIRECTAS UNION ALL "
        "SELECT MAX(REFERENCIA) FROM BALANCE WHERE N IN (2, 3))",
        "SELECT 1 FROM RDB$DATABASE WHERE EXISTS (SELECT 1 FROM COMDIRECTA WHERE IDREG = :n) "
        "OR EXISTS (SELECT 1 FROM VENTASDIRECTAS WHERE REF = :n) "
        "OR EXISTS (SELECT 1 FROM BALANCE WHERE N = 2 AND REFERENCIA = :n) "
        "OR EXISTS (SELECT 1 FROM BALANCE WHERE N = 3 AND REFERENCIA = :n)" },
    { KeyColumn::VentasDirectasIdReg, "VENTASDIRECTAS.IDREG", "SELECT MAX(idReg) AS UltimoID FROM ventasdirectas",
        nullptr, nullptr },
    { KeyColumn::CarteraId, "CARTERA.ID", "SELECT MAX(id) AS UltimoID FROM cartera", nullptr, nullptr },
    { KeyColumn::ClientesId, "CLIENTES.ID", "SELECT MAX(id) AS UltimoID FROM clientes", nullptr, nullptr },
    { KeyColumn::CategoriaId, "CATEGORIA.ID", "SELECT MAX(id) AS UltimoID FROM CATEGORIA",
        "SELECT MAX(X) FROM (SELECT MAX(ID) AS X FROM CATEGORIA UNION ALL SELECT MAX(IDCATEGORIA) FROM CATEGORIA1 "
        "UNION ALL SELECT MAX(IDCATEGORIA) FROM CATALOGO)",
        "SELECT 1 FROM RDB$DATABASE WHERE EXISTS (SELECT 1 FROM CATEGORIA1 WHERE IDCATEGORIA = :n) "
        "OR EXISTS (SELECT 1 FROM CATALOGO WHERE IDCATEGORIA = :n)" },
    { KeyColumn::PendienteSubidaId, "PENDIENTESUBIDA.ID", "SELECT MAX(ID) AS UltimoID FROM PENDIENTESUBIDA", nullptr,
        nullptr },
    { KeyColumn::GastoIdReg, "GASTO.IDREG", "SELECT MAX(idReg) AS UltimoID FROM gasto",
        "SELECT MAX(X) FROM (SELECT MAX(IDREG) AS X FROM GASTO UNION ALL "
        "SELECT MAX(REFERENCIA) FROM BALANCE WHERE N = 1 UNION ALL "
        "SELECT MAX(REFERENCIA) FROM BALANCE WHERE N = 2 AND NUMERO_CUENTA = 110505)",
        "SELECT 1 FROM RDB$DATABASE WHERE EXISTS (SELECT 1 FROM BALANCE WHERE N = 1 AND REFERENCIA = :n) "
        "OR EXISTS (SELECT 1 FROM BALANCE WHERE N = 2 AND NUMERO_CUENTA = 110505 AND REFERENCIA = :n)" },
    { KeyColumn::GastoId, "GASTO.ID", "SELECT MAX(id) AS UltimoID FROM GASTO", nullptr, nullptr },
    { KeyColumn::SaidId, "SAID.ID", "SELECT MAX(id) AS UltimoID FROM SAID", nullptr, nullptr },
    { KeyColumn::HycajaId, "HYCAJA.ID", "SELECT MAX(id) AS UltimoID FROM HYCAJA", nullptr, nullptr },
    { KeyColumn::MovCajaMayorId, "MOVCAJAMAYOR.ID", "SELECT MAX(id) AS UltimoID FROM MOVCAJAMAYOR", nullptr, nullptr },
    { KeyColumn::BalanceMenorId, nullptr, "SELECT MAX(id) AS UltimoID FROM balancemenor", nullptr, nullptr },
    { KeyColumn::PlanSepareId, "PLANSEPARE.ID", "SELECT MAX(id) AS UltimoID FROM plansepare",
        "SELECT MAX(X) FROM (SELECT MAX(ID) AS X FROM PLANSEPARE UNION ALL SELECT MAX(IDPLAN) FROM PAGOSPLANSEPARE)",
        "SELECT 1 FROM RDB$DATABASE WHERE EXISTS (SELECT 1 FROM PAGOSPLANSEPARE WHERE IDPLAN = :n)" },
    { KeyColumn::PagosPlanSepareId, "PAGOSPLANSEPARE.ID", "SELECT MAX(id) AS UltimoID FROM PAGOSplansepare", nullptr,
        nullptr },
    { KeyColumn::PagosPlanSepareIdRecibo, "PAGOSPLANSEPARE.IDRECIBO",
        "SELECT MAX(idRECIBO) AS UltimoID FROM PAGOSplansepare", nullptr, nullptr },
    { KeyColumn::IlibreId, "ILIBRE.ID", "SELECT MAX(id) AS UltimoID FROM ilibre",
        "SELECT MAX(X) FROM (SELECT MAX(ID) AS X FROM ILIBRE UNION ALL SELECT MAX(REFERENCIA) FROM BALANCE WHERE N = "
        "4)",
        "SELECT 1 FROM RDB$DATABASE WHERE EXISTS (SELECT 1 FROM BALANCE WHERE N = 4 AND REFERENCIA = :n)" },
    { KeyColumn::CatalogoIdArticulo, "CATALOGO.IDARTICULO", "SELECT MAX(IDarticulo) AS UltimoID FROM CATALOGO", nullptr,
        nullptr },
    { KeyColumn::VentasCreditoIdVenta, "VENTAS_CREDITO.ID_VENTA",
        "SELECT MAX(ID_venta) AS UltimoID FROM VENTAS_CREDITO",
        "SELECT MAX(X) FROM (SELECT MAX(ID_VENTA) AS X FROM VENTAS_CREDITO UNION ALL "
        "SELECT MAX(ID_VENTA) FROM RECIBOS_CAJA UNION ALL SELECT MAX(REFERENCIA) FROM BALANCE WHERE N = 10)",
        "SELECT 1 FROM RDB$DATABASE WHERE EXISTS (SELECT 1 FROM RECIBOS_CAJA WHERE ID_VENTA = :n) "
        "OR EXISTS (SELECT 1 FROM BALANCE WHERE N = 10 AND REFERENCIA = :n)" },
    { KeyColumn::RecibosCajaIdRecibo, "RECIBOS_CAJA.ID_RECIBO", "SELECT MAX(ID_recibo) AS UltimoID FROM RECIBOS_CAJA",
        "SELECT MAX(X) FROM (SELECT MAX(ID_RECIBO) AS X FROM RECIBOS_CAJA UNION ALL "
        "SELECT MAX(REFERENCIA) FROM BALANCE WHERE N = 12)",
        "SELECT 1 FROM RDB$DATABASE WHERE EXISTS (SELECT 1 FROM BALANCE WHERE N = 12 AND REFERENCIA = :n)" },
    { KeyColumn::DesechosId, "DESECHOS.ID", "SELECT MAX(ID) AS UltimoID FROM DESECHOS", nullptr, nullptr },
};

const QString kReadMark = QStringLiteral("SELECT ULTIMO FROM CONSECUTIVOS WHERE CLAVE = :clave");
// UPDATE OR INSERT ... MATCHING (CLAVE) creates the mark row on a key's first take and updates it
// after that. Two concurrent takers therefore meet on the same row, either as a duplicate on
// insert or as an update conflict.
const QString kWriteMark
    = QStringLiteral("UPDATE OR INSERT INTO CONSECUTIVOS (CLAVE, ULTIMO) VALUES (:clave, :ultimo) MATCHING (CLAVE)");

// Firebird's SQLCODEs for a duplicate key and for a row another transaction changed (update conflict,
// deadlock): what two terminals numbering at the same moment run into.
constexpr int kDuplicateKey = -803;
constexpr int kConcurrentUpdate = -913;
// The total number of transactions runWithNumbers tries, the first one included, before it gives
// up with its own message.
constexpr int kAttempts = 10;

const KeySql& entryFor(KeyColumn key)
{
    for (const KeySql& entry : kKeys) {
        if (entry.key == key)
            return entry;
    }
    // Reached only for a value that has no entry in kKeys.
    throw DbError(QStringLiteral("Clave sin consecutivo: %1").arg(static_cast<int>(key)));
}

// One integer from a statement with no parameters; NULL (an empty table) reads as 0.
int readNumber(Database& db, const char* sql)
{
    Query query(db, QString::fromLatin1(sql));
    query.exec();
    // MAX over an empty table yields one row holding NULL, which toInt32 turns into 0. A missing
    // row also reads as 0, so the first number is 1.
    return query.next() ? toInt32(query.value(0)) : 0;
}

std::optional<int> readMark(Database& db, const KeySql& entry)
{
    Query query(db, kReadMark);
    query.bind(QStringLiteral("clave"), QString::fromLatin1(entry.name)).exec();
    // A missing row and a NULL ULTIMO are both treated as "no mark yet", which sends firstFree to
    // everyUse.
    if (!query.next() || query.value(0).isNull())
        return std::nullopt;
    return toInt32(query.value(0));
}

bool heldElsewhere(Database& db, const KeySql& entry, int number)
{
    if (!entry.heldElsewhere)
        return false;
    Query query(db, QString::fromLatin1(entry.heldElsewhere));
    query.bind(QStringLiteral("n"), number).exec();
    // Any row means the number is in use, so firstFree tries the next one.
    return query.next();
}

// Takes the larger of the mark and the table maximum. For example, a mark of 120 and a table
// maximum of 118 give 121, and if 121 is used elsewhere the result is 122. Without a mark,
// everyUse decides; for example, 340 across all referring tables gives 341. A key with no mark
// name looks only at its own table.
int firstFree(Database& db, const KeySql& entry)
{
    int last = 0;
    if (!entry.name) {
        last = readNumber(db, entry.largest);
    } else if (const std::optional<int> mark = readMark(db, entry)) {
        last = std::max(*mark, readNumber(db, entry.largest));
    } else {
        last = readNumber(db, entry.everyUse ? entry.everyUse : entry.largest);
    }
    int number = last + 1;
    // Each candidate costs one query, and the loop runs until a number is found that no other kind
    // of row holds.
    while (heldElsewhere(db, entry, number))
        ++number;
    return number;
}

// -803 is a duplicate key and -913 is an update conflict or deadlock, both taken from the error's
// sqlCode.
bool isCollision(const DbError& error)
{
    return error.sqlCode() == kDuplicateKey || error.sqlCode() == kConcurrentUpdate;
}

// Another terminal took a number of the same key while this transaction was taking one.
class NumberTakenMeanwhile : public DbError
{
public:
    // Copies the text, detail, kind and sqlCode, so code that catches a plain DbError sees the
    // same error. Only runWithNumbers checks for this subtype.
    explicit NumberTakenMeanwhile(const DbError& cause)
        : DbError(cause.text(), cause.detail(), cause.kind(), cause.sqlCode())
    {
    }
};

} // namespace

// Reads without writing, so another terminal may take the same number before this one saves.
int nextId(Database& db, KeyColumn key) { return firstFree(db, entryFor(key)); }

int takeId(Database& db, KeyColumn key)
{
    const KeySql& entry = entryFor(key);
    // The mark write has to commit or roll back together with the operation's rows, so taking a
    // number outside a transaction is refused before anything is read.
    if (db.currentTransaction() == 0)
        throw DbError(QStringLiteral("Un consecutivo solo se toma dentro de la transacción de la operación."));
    try {
        const int number = firstFree(db, entry);
        // A key with no mark name (BalanceMenorId) writes nothing and takes the largest key plus
        // one.
        if (entry.name) {
            Query(db, kWriteMark)
                .bind(QStringLiteral("clave"), QString::fromLatin1(entry.name))
                .bind(QStringLiteral("ultimo"), number)
                .exec();
        }
        return number;
    } catch (const DbError& error) {
        // Only a duplicate or update conflict is marked as a number collision; every other engine
        // error passes through unchanged.
        if (isCollision(error))
            throw NumberTakenMeanwhile(error);
        throw;
    }
}

void runWithNumbers(Database& db, const std::function<void()>& writes)
{
    // Inside a caller's transaction the caller owns the outcome.
    if (db.currentTransaction() != 0) {
        // The writes run inside the caller's transaction with no retry; a collision travels up to
        // whoever opened that transaction.
        writes();
        return;
    }
    for (int attempt = 1;; ++attempt) {
        try {
            // Each attempt opens a new Transaction. On a throw, it leaves scope uncommitted before
            // the next attempt begins, so the rerun reads fresh marks.
            Transaction tx(db);
            writes();
            tx.commit();
            return;
        } catch (const DbError& error) {
            // Run again when the number was the conflict: the mark taken meanwhile, or the number saved meanwhile
            // by a terminal that keeps no marks. A conflict on any other row (two terminals changing the same
            // contract) is not run again over what this operation read before its transaction.
            const bool numberConflict
                = dynamic_cast<const NumberTakenMeanwhile*>(&error) != nullptr || error.sqlCode() == kDuplicateKey;
            // An update conflict that did not come from takeId is not a number conflict and is
            // rethrown. A duplicate key is retried even outside takeId, because a terminal that
            // keeps no marks can save the same number.
            if (!numberConflict)
                throw;
            // A conflict is reported once the other terminal's transaction has ended: running again at once,
            // with a fresh view of the marks, is what gets this one through before that terminal's next save.
            if (attempt == kAttempts)
                throw DbError(QStringLiteral(
                    "Otro equipo estaba guardando al mismo tiempo y no se pudo asignar un número libre. No se "
                    "guardó nada: intente de nuevo."));
        }
    }
}

// Display-only previews: each one calls nextId, so nothing is reserved or written.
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
