#include "inventory/Articles.h"

#include "db/Database.h"
#include "db/FieldCheck.h"
#include "db/Query.h"
#include "db/Rows.h"

#include <stdexcept>

namespace {

const QString kExists = QStringLiteral("SELECT FIRST 1 1 FROM COMDIRECTA WHERE ID = :id");
const QString kStock = QStringLiteral("SELECT CANTIDAD, FECHA FROM COMDIRECTA WHERE ID = :id");
const QString kTakeOut = QStringLiteral("UPDATE COMDIRECTA SET CANTIDAD = CANTIDAD - :unidades WHERE ID = :id");
const QString kGiveBack = QStringLiteral("UPDATE COMDIRECTA SET CANTIDAD = CANTIDAD + :INC WHERE ID = :ID");
const QString kRestock = QStringLiteral("UPDATE COMDIRECTA SET CANTIDAD = CANTIDAD + :CantidadComprada,     "
                                        "MES1 = :PrecioCompra,     VENTA = :Venta,     FECHA = :FECHA WHERE ID = "
                                        ":IDArticulo");
// The stock value is the unit cost times the units; a row missing either keeps the value it was given.
const QString kRevalue = QStringLiteral(
    "UPDATE COMDIRECTA SET VALOR = MES1 * CANTIDAD WHERE ID = :id AND MES1 IS NOT NULL AND CANTIDAD IS NOT NULL");
const QString kRevalueAll
    = QStringLiteral("UPDATE COMDIRECTA SET VALOR = MES1 * CANTIDAD WHERE MES1 IS NOT NULL AND CANTIDAD IS NOT NULL");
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

// The cells the inventory grids edit in place, each with its own statement.
struct CellUpdate
{
    const char* column;
    const char* update;
};
const CellUpdate kCellUpdates[] = {
    { "TIPO", "UPDATE COMDIRECTA SET TIPO = :valor WHERE ID = :id" },
    { "TIPO2", "UPDATE COMDIRECTA SET TIPO2 = :valor WHERE ID = :id" },
    { "SUBCATEGORIA", "UPDATE COMDIRECTA SET SUBCATEGORIA = :valor WHERE ID = :id" },
    { "VALOR", "UPDATE COMDIRECTA SET VALOR = :valor WHERE ID = :id" },
    { "VENTA", "UPDATE COMDIRECTA SET VENTA = :valor WHERE ID = :id" },
    { "CANTIDAD", "UPDATE COMDIRECTA SET CANTIDAD = :valor WHERE ID = :id" },
    { "MES1", "UPDATE COMDIRECTA SET MES1 = :valor WHERE ID = :id" },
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
    revalue(db, id);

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

void revalue(Database& db, int id) { Query(db, kRevalue).bind(QStringLiteral("id"), id).exec(); }

void revalueAll(Database& db) { Query(db, kRevalueAll).exec(); }

void addUnits(Database& db, int id, qint32 units)
{
    Query(db, kGiveBack).bind(QStringLiteral("INC"), units).bind(QStringLiteral("ID"), id).exec();
    revalue(db, id);
}

bool restock(Database& db, int id, qint32 units, qint32 unitCost, qint32 venta, const QDate& fecha)
{
    Query query(db, kRestock);
    query.bind(QStringLiteral("CantidadComprada"), units)
        .bind(QStringLiteral("PrecioCompra"), unitCost)
        .bind(QStringLiteral("Venta"), venta)
        .bind(QStringLiteral("FECHA"), fecha)
        .bind(QStringLiteral("IDArticulo"), id)
        .exec();
    if (query.numRowsAffected() == 0)
        return false;
    revalue(db, id);
    return true;
}

std::optional<QVariant> cellValue(
    FieldCheck& check, const QString& column, bool number, const QString& text, const QString& focus)
{
    if (number && text.isEmpty())
        return QVariant(QMetaType::fromType<int>());
    if (number) {
        const std::optional<qint32> amount = check.amount(text, column, focus, 0);
        if (!amount)
            return std::nullopt;
        return QVariant(*amount);
    }
    if (!check.text(QStringLiteral("COMDIRECTA"), column, text, column, focus))
        return std::nullopt;
    return QVariant(text);
}

void setCell(Database& db, const QString& column, int id, const QVariant& value)
{
    for (const CellUpdate& cell : kCellUpdates) {
        if (column == QLatin1String(cell.column)) {
            Query(db, QString::fromLatin1(cell.update))
                .bind(QStringLiteral("valor"), value)
                .bind(QStringLiteral("id"), id)
                .exec();
            if (column == QLatin1String("CANTIDAD") || column == QLatin1String("MES1"))
                revalue(db, id);
            return;
        }
    }
    throw std::logic_error("an inventory column the grids do not edit");
}

} // namespace Articles
