#include "inventory/Articles.h"

#include "db/Database.h"
#include "db/Query.h"
#include "db/Rows.h"

namespace {

const QString kExists = QStringLiteral("SELECT FIRST 1 1 FROM COMDIRECTA WHERE ID = :id");
const QString kStock = QStringLiteral("SELECT CANTIDAD, FECHA FROM COMDIRECTA WHERE ID = :id");
const QString kTakeOut = QStringLiteral("UPDATE COMDIRECTA SET CANTIDAD = CANTIDAD - :unidades WHERE ID = :id");
const QString kSetAside = QStringLiteral("UPDATE COMDIRECTA SET SEPARE = 1 WHERE ID = :id");
const QString kDelete = QStringLiteral("DELETE FROM COMDIRECTA WHERE ID = :id");

// The columns an insert may name, in the table's order.
const RowColumn<ArticleRow> kColumns[] = {
    { "ID", &ArticleRow::id },
    { "IDREG", &ArticleRow::idreg },
    { "REGISTRO", &ArticleRow::registro },
    { "CEDULAPRO", &ArticleRow::cedulapro },
    { "DETALLE", &ArticleRow::detalle },
    { "CANTIDAD", &ArticleRow::cantidad },
    { "TIPO", &ArticleRow::tipo },
    { "TIPO2", &ArticleRow::tipo2 },
    { "SUBCATEGORIA", &ArticleRow::subcategoria },
    { "FECHA", &ArticleRow::fecha },
    { "MES1", &ArticleRow::mes1 },
    { "VALOR", &ArticleRow::valor },
    { "VENTA", &ArticleRow::venta },
    { "MES", &ArticleRow::mes },
    { "ANO", &ArticleRow::ano },
    { "N", &ArticleRow::n },
    { "EXPORTAR", &ArticleRow::exportar },
    { "ACTIVO", &ArticleRow::activo },
    { "BARRA", &ArticleRow::barra },
    { "FOTO", &ArticleRow::foto },
};

} // namespace

namespace Articles {

void insert(Database& db, const ArticleRow& row)
{
    insertRow(db, QStringLiteral("COMDIRECTA"), givenValues(kColumns, row));
}

bool remove(Database& db, int id)
{
    Query query(db, kDelete);
    query.bind(QStringLiteral("id"), id).exec();
    return query.numRowsAffected() > 0;
}

bool exists(Database& db, int id) { return ::exists(db, kExists, QStringLiteral("id"), id); }

std::optional<ArticleStock> stock(Database& db, int id)
{
    Query query(db, kStock);
    query.bind(QStringLiteral("id"), id).exec();
    if (!query.next())
        return std::nullopt;
    return ArticleStock { toInt32(query.value(0)), query.value(1).toDate() };
}

std::optional<StockRefusal> takeUnits(Database& db, int id, qint32 units, const QDate& today)
{
    const std::optional<ArticleStock> before = stock(db, id);
    if (!before)
        return StockRefusal { StockRefusal::Reason::Missing, 0 };
    if (before->cantidad < units)
        return StockRefusal { StockRefusal::Reason::Short, before->cantidad };
    Query(db, kTakeOut).bind(QStringLiteral("unidades"), units).bind(QStringLiteral("id"), id).exec();

    // Sold out: bought today it stays until the cash box closes, set aside; bought before, it goes.
    const std::optional<ArticleStock> after = stock(db, id);
    if (after && after->cantidad < 1) {
        if (after->fecha == today)
            Query(db, kSetAside).bind(QStringLiteral("id"), id).exec();
        else
            remove(db, id);
    }
    return std::nullopt;
}

} // namespace Articles
