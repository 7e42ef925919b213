/*
 * Runs the fixed statements behind Contracts on RETROVENTA and CARTERA: single-row reads, checks
 * and deletes by key, the insert built from the column table, and the copy into the portfolio done
 * inside the database. moveContract and movePortfolioRow re-read the row inside runWithNumbers.
 * They hand the row to the caller's writer and then delete it, so a row taken meanwhile is neither
 * written nor deleted. The last two functions map a contract on sale onto an ArticleRow.
 */
#include "contracts/Contracts.h"

#include "db/Database.h"
#include "db/NextId.h"
#include "db/Query.h"
#include "db/Rows.h"

namespace {

const QString kExists = QStringLiteral("SELECT 1 FROM RETROVENTA WHERE REGISTRO = :registro");
const QString kPicture = QStringLiteral("SELECT FOTO FROM RETROVENTA WHERE REGISTRO = :registro");
const QString kClient = QStringLiteral("SELECT CEDULA FROM RETROVENTA WHERE REGISTRO = :registro");
const QString kDelete = QStringLiteral("DELETE FROM RETROVENTA WHERE REGISTRO = :registro");
const QString kDescription = QStringLiteral("SELECT DESCRIPCION FROM RETROVENTA WHERE REGISTRO = :registro");
// WITH LOCK holds the contract's row for the rest of the transaction while its dependents are
// checked.
const QString kLockForUndo = QStringLiteral("SELECT PAGO FROM RETROVENTA WHERE REGISTRO = :registro WITH LOCK");
// RDB$DATABASE has a single row, so this returns one row exactly when some payment (ABONOS.REG) or
// addition names the contract.
const QString kDependents
    = QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE EXISTS (SELECT 1 FROM ABONOS WHERE REG = :registro) "
                     "OR EXISTS (SELECT 1 FROM ADICION WHERE REGISTRO = :registro)");
// INSERT ... SELECT copies the row inside the database; NOMBRES becomes CARTERA.CLIENTE and
// REGISTRO becomes IDREG. When no contract matches, no row is inserted.
const QString kCopyToCartera = QStringLiteral(
    "INSERT INTO CARTERA (ID, IDREG, CLIENTE, DESCRIPCION, CAPITAL, CEDULA, EVALUO, PRESTAMO, FECHAI, TIPO, "
    "FECHAGRACIA, FOTO, CATEGORIA, FECHATRPASO) "
    "SELECT :id, REGISTRO, NOMBRES, DESCRIPCION, CAPITAL, CEDULA, EVALUO, PRESTAMO, FECHAI, TIPO, FECHAGRACIA, FOTO, "
    "CATEGORIA, :fechatrpaso FROM RETROVENTA WHERE REGISTRO = :registro");
const QString kPortfolioRow = QStringLiteral("SELECT FOTO, IDREG FROM CARTERA WHERE ID = :id");
const QString kDeletePortfolioRow = QStringLiteral("DELETE FROM CARTERA WHERE ID = :id");

// The columns an insert may name, in the table's order.
const RowColumn<ContractRow> kColumns[] = {
    { "REGISTRO", &ContractRow::registro },
    { "PLAZO", &ContractRow::plazo },
    { "TAZA", &ContractRow::taza },
    { "CEDULA", &ContractRow::cedula },
    { "NOMBRES", &ContractRow::nombres },
    { "CATEGORIA", &ContractRow::categoria },
    { "TIPO", &ContractRow::tipo },
    { "DESCRIPCION", &ContractRow::descripcion },
    { "DES", &ContractRow::des },
    { "REFERENCIA", &ContractRow::referencia },
    { "CUALIDA", &ContractRow::cualida },
    { "PESO", &ContractRow::peso },
    { "MARCA", &ContractRow::marca },
    { "PLACA", &ContractRow::placa },
    { "COLOR", &ContractRow::color },
    { "CILINDRO", &ContractRow::cilindro },
    { "MOTOR", &ContractRow::motor },
    { "CHASI", &ContractRow::chasi },
    { "MODELO", &ContractRow::modelo },
    { "SERVICIO", &ContractRow::servicio },
    { "PROPIEDAD", &ContractRow::propiedad },
    { "TVEHICULO", &ContractRow::tvehiculo },
    { "CONBUSTIBLE", &ContractRow::conbustible },
    { "CARROSERIA", &ContractRow::carroseria },
    { "CAPITAL", &ContractRow::capital },
    { "CAP", &ContractRow::cap },
    { "EVALUO", &ContractRow::evaluo },
    { "GANACIA", &ContractRow::ganacia },
    { "PRESTAMO", &ContractRow::prestamo },
    { "FECHA", &ContractRow::fecha },
    { "FECHAI", &ContractRow::fechai },
    { "FECHAF", &ContractRow::fechaf },
    { "FECHAGRACIA", &ContractRow::fechagracia },
    { "MES", &ContractRow::mes },
    { "ANO", &ContractRow::ano },
    { "FOTO", &ContractRow::foto },
};

} // namespace

namespace Contracts {

void insert(Database& db, const ContractRow& row)
{
    // Only the set members of the row are written, named through kColumns; PAGO and ACTIVO are
    // added as the SQL text 'n' and TRUE.
    insertRow(db, QStringLiteral("RETROVENTA"), givenValues(kColumns, row),
        { { QStringLiteral("PAGO"), QStringLiteral("'n'") }, { QStringLiteral("ACTIVO"), QStringLiteral("TRUE") } });
}

bool exists(Database& db, qint32 registro) { return ::exists(db, kExists, QStringLiteral("registro"), registro); }

bool isClients(Database& db, qint32 registro, const QString& cedula)
{
    Query query(db, kClient);
    query.bind(QStringLiteral("registro"), registro).exec();
    // A missing contract gives false; blanks on either side are ignored, and an identity that is
    // blank never matches, even against a blank CEDULA.
    return query.next() && toText(query.value(0)).trimmed() == cedula.trimmed() && !cedula.trimmed().isEmpty();
}

bool remove(Database& db, qint32 registro)
{
    Query query(db, kDelete);
    query.bind(QStringLiteral("registro"), registro).exec();
    return query.numRowsAffected() > 0;
}

std::optional<QString> description(Database& db, qint32 registro)
{
    Query query(db, kDescription);
    query.bind(QStringLiteral("registro"), registro).exec();
    if (!query.next())
        return std::nullopt;
    return toText(query.value(0));
}

UndoState lockForUndo(Database& db, qint32 registro)
{
    Query lock(db, kLockForUndo);
    lock.bind(QStringLiteral("registro"), registro).exec();
    if (!lock.next())
        return UndoState::Missing;
    // PAGO "s", in either case and with blanks aside, counts as paid; it is reported as Depended
    // without looking for payments or additions.
    if (toText(lock.value(0)).trimmed().compare(QLatin1String("s"), Qt::CaseInsensitive) == 0)
        return UndoState::Depended;
    // Unpaid contracts are Free only when no payment or addition names them.
    return ::exists(db, kDependents, QStringLiteral("registro"), registro) ? UndoState::Depended : UndoState::Free;
}

std::optional<QVariant> picture(Database& db, qint32 registro)
{
    Query query(db, kPicture);
    query.bind(QStringLiteral("registro"), registro).exec();
    if (!query.next())
        return std::nullopt;
    return query.value(0);
}

bool moveToPortfolio(Database& db, qint32 registro, const QDate& traspaso)
{
    // takeId runs before the copy, whether or not the contract is still there to be copied.
    Query(db, kCopyToCartera)
        .bind(QStringLiteral("id"), takeId(db, KeyColumn::CarteraId))
        .bind(QStringLiteral("fechatrpaso"), traspaso)
        .bind(QStringLiteral("registro"), registro)
        .exec();
    // The result comes from the delete: false when the contract had already gone, in which case
    // the copy above inserted nothing either.
    return remove(db, registro);
}

std::optional<PortfolioRow> portfolioRow(Database& db, const QVariant& id)
{
    Query query(db, kPortfolioRow);
    query.bind(QStringLiteral("id"), id).exec();
    if (!query.next())
        return std::nullopt;
    // FOTO is passed on as read; IDREG is converted with toInt32.
    return PortfolioRow { query.value(0), toInt32(query.value(1)) };
}

bool removePortfolioRow(Database& db, const QVariant& id)
{
    Query query(db, kDeletePortfolioRow);
    query.bind(QStringLiteral("id"), id).exec();
    return query.numRowsAffected() > 0;
}

bool moveContract(Database& db, qint32 registro, const std::function<void(const QVariant& foto)>& write)
{
    bool moved = false;
    // The read, the write and the delete run inside runWithNumbers' callback. A contract already
    // gone leaves moved false and returns before write is called.
    runWithNumbers(db, [&] {
        const std::optional<QVariant> foto = picture(db, registro);
        moved = foto.has_value();
        if (!moved)
            return;
        write(*foto);
        // The delete's result is not checked: the row was just read in the same transaction.
        remove(db, registro);
    });
    return moved;
}

bool movePortfolioRow(Database& db, const QVariant& id, const std::function<void(const PortfolioRow& row)>& write)
{
    // A null key means there is no portfolio row, so there is nothing to move, and no transaction
    // is run.
    if (id.isNull())
        return false;
    bool moved = false;
    runWithNumbers(db, [&] {
        const std::optional<PortfolioRow> row = portfolioRow(db, id);
        moved = row.has_value();
        if (!moved)
            return;
        write(*row);
        removePortfolioRow(db, id);
    });
    return moved;
}

ArticleRow articleForSale(const ContractForSale& sale)
{
    ArticleRow article;
    article.id = sale.id;
    // Both the article's number and IDREG take the article's own id; callers may overwrite IDREG
    // afterwards.
    article.idreg = sale.id;
    article.registro = sale.registro;
    article.cedulapro = sale.cedula;
    article.detalle = sale.detalle;
    // VALOR and MES1 both take the contract's capital.
    article.valor = sale.capital;
    article.mes1 = sale.capital;
    article.venta = sale.venta;
    article.cantidad = 1;
    article.fecha = sale.fecha;
    article.subcategoria = sale.subcategoria;
    return article;
}

ArticleRow exportedArticle(const ContractForSale& sale, const QString& categoria, const QVariant& foto)
{
    ArticleRow article = articleForSale(sale);
    // Adds N "1", EXPORTAR "Y", the category as TIPO2 and the picture through pictureOrNull.
    article.n = QStringLiteral("1");
    article.exportar = QStringLiteral("Y");
    article.tipo2 = categoria;
    article.foto = pictureOrNull(foto);
    return article;
}

} // namespace Contracts
