#pragma once

#include <QDate>
#include <QVariant>
#include <optional>

class Database;
class FieldCheck;

// One row of COMDIRECTA, the articles on sale, as a way into the inventory writes it. Each way has always written
// its own columns: a column left empty here stays out of the insert, one holding a null value is written as NULL.
struct ArticleRow
{
    std::optional<QVariant> id;
    std::optional<QVariant> idreg;
    std::optional<QVariant> registro;
    std::optional<QVariant> cedulapro;
    std::optional<QVariant> detalle;
    std::optional<QVariant> cantidad;
    std::optional<QVariant> tipo;
    std::optional<QVariant> tipo2;
    std::optional<QVariant> subcategoria;
    std::optional<QVariant> fecha;
    std::optional<QVariant> mes1;
    std::optional<QVariant> valor;
    std::optional<QVariant> venta;
    std::optional<QVariant> mes;
    std::optional<QVariant> ano;
    std::optional<QVariant> n;
    std::optional<QVariant> exportar;
    std::optional<QVariant> activo;
    std::optional<QVariant> barra;
    std::optional<QVariant> foto;
};

// What the stock step reads of an article: its units and the day it was bought.
struct ArticleStock
{
    qint32 cantidad = 0;
    QDate fecha;
};

// Why units could not be taken out; the article is left as it was.
struct StockRefusal
{
    enum class Reason { Missing, Short };
    Reason reason = Reason::Missing;
    qint32 available = 0;
};

// The rows of COMDIRECTA, by their own key ID. Every write runs inside the caller's open transaction. Whatever
// changes an article's units or unit cost goes through here, and keeps its stock value VALOR = MES1 × CANTIDAD:
// the closing snapshot, the write-offs and the lists read that value.
namespace Articles {

void insert(Database& db, const ArticleRow& row);
// True when the row was there.
bool remove(Database& db, int id);
bool exists(Database& db, int id);
// The units (NULL reads as 0) and the purchase day; nothing when the row is gone.
std::optional<ArticleStock> stock(Database& db, int id);

// Takes `units` out of the article, reading it again first: what was checked before the transaction is what gets
// taken. Refuses, writing nothing, when the row is gone or holds fewer units. An article sold out is kept out of
// the lists until the cash box closes when it was bought on `today`, and deleted otherwise.
std::optional<StockRefusal> takeUnits(Database& db, int id, qint32 units, const QDate& today);
// Gives units back (a sale taken back).
void addUnits(Database& db, int id, qint32 units);
// More units bought for an article already on sale, at a new unit cost and sale price, dated `fecha`. False when
// the article is gone.
bool restock(Database& db, int id, qint32 units, qint32 unitCost, qint32 venta, const QDate& fecha);
// The article's value worked out again from its unit cost and units, for a write that changed either.
void revalue(Database& db, int id);
// Every article's value, as the inventory report wants it.
void revalueAll(Database& db);

// The text typed into one cell of an inventory grid as the value its column stores: a whole amount (NULL when
// left empty) for a number column, the text itself otherwise, each checked against the column. Nothing when the
// check refused it; it has shown why and put the cursor on `focus`.
std::optional<QVariant> cellValue(
    FieldCheck& check, const QString& column, bool number, const QString& text, const QString& focus);
// Writes one cell edited in a grid, by the article's own key; a new quantity or unit cost revalues the article.
// Only the columns the grids edit are written; any other name is the program's fault and throws.
void setCell(Database& db, const QString& column, int id, const QVariant& value);

} // namespace Articles
