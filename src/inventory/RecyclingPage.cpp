/*
 * Writes off an article from one of three lists into DESECHOS: open contracts in RETROVENTA, rows
 * of CARTERA, or COMDIRECTA rows with stock left. Each list is filled by runList from the pair of
 * statements that statements() picks for it, and the tab named in Pagina is the one that searches
 * filter and that selections read. selectArticle copies the chosen row's key, value and
 * description into the fields and remembers its Source. DarDeBajaArticulo then checks that row
 * again, records the write-off and removes the source row in one block, and afterwards refreshes
 * the list and emits signals. While the window is hidden nothing is read, and a list written
 * behind another tab is kept in m_stale until that tab comes on screen.
 */
#include "inventory/RecyclingPage.h"

#include "access/PageContext.h"
#include "access/RolePolicy.h"
#include "base/Clock.h"
#include "base/Errors.h"
#include "base/Interaction.h"
#include "base/Money.h"
#include "base/Refusal.h"
#include "base/Session.h"
#include "contracts/Contracts.h"
#include "db/NextId.h"
#include "db/Query.h"
#include "inventory/Articles.h"

#include <optional>

namespace {

// The lists read only what they show, never the photos.
const QString kRetroventaAll = QStringLiteral(
    "SELECT REGISTRO, DES, CAPITAL FROM RETROVENTA WHERE PAGO <> 's' ORDER BY FECHAI DESC, REGISTRO DESC");
// The search binds :nombre as the upper-cased text between two '%' signs, so it matches anywhere
// in the description whatever its case.
const QString kRetroventaLike = QStringLiteral("SELECT REGISTRO, DES, CAPITAL FROM RETROVENTA WHERE PAGO <> 's' AND "
                                               "UPPER(DESCRIPCION) LIKE :nombre ORDER BY FECHAI DESC, REGISTRO DESC");
const QString kCarteraAll = QStringLiteral("SELECT ID, DESCRIPCION, CAPITAL FROM CARTERA ORDER BY ID");
const QString kCarteraLike
    = QStringLiteral("SELECT ID, DESCRIPCION, CAPITAL FROM CARTERA WHERE UPPER(DESCRIPCION) LIKE :nombre ORDER BY ID");
// A sold-out row kept until the cash box closes has nothing left to write off.
const QString kComprasAll = QStringLiteral("SELECT ID, DETALLE, VALOR FROM COMDIRECTA WHERE CANTIDAD > 0 ORDER BY ID");
// Unlike the contract search, this one filters on the same column the list shows, DETALLE.
const QString kComprasLike = QStringLiteral(
    "SELECT ID, DETALLE, VALOR FROM COMDIRECTA WHERE CANTIDAD > 0 AND UPPER(DETALLE) LIKE :nombre ORDER BY ID");

// A contract can be written off while it is still open: a paid-off one is the client's again.
const QString kOpenContract = QStringLiteral("SELECT REGISTRO FROM RETROVENTA WHERE REGISTRO = :id AND PAGO <> 's'");
// :ID takes the next number from the DESECHOS key counter, and :MONTO takes the value read back
// from the Valor field.
const QString kInsertDesecho
    = QStringLiteral("INSERT INTO DESECHOS (ID,PRODUCTO,VALOR,FECHA) VALUES (:ID, :PRODUCTO,:MONTO,:FECHA)");

const QString kVacio = QStringLiteral("Este campo no puede estar vacío cliente.");
const QString kErrorPrecio = QStringLiteral("Error de Precio.");
const QString kPregunta = QStringLiteral("¿Estás seguro de que deseas Exportar este  Articulo?");
const QString kExito = QStringLiteral("Exportaccion Exictosa.");
const QString kYaNoEsta = QStringLiteral("El artículo ya no está donde se seleccionó (fue vendido, exportado o "
                                         "pagado). Elija otro artículo de la lista.");

// The two statements of one list, plus the names of its key, description and value columns, which
// selectArticle reads from the selected row.
struct ListStatements
{
    QString all;
    QString like;
    QString key;
    QString description;
    QString value;
};

// Any name other than the contract or portfolio list gets the COMDIRECTA statements, including an
// unknown one. searchArticles refuses an unknown name through sourceOf before it runs anything.
ListStatements statements(const QString& list)
{
    if (list == RecyclingPage::kRetroventa)
        return { kRetroventaAll, kRetroventaLike, QStringLiteral("REGISTRO"), QStringLiteral("DES"),
            QStringLiteral("CAPITAL") };
    if (list == RecyclingPage::kCartera)
        return { kCarteraAll, kCarteraLike, QStringLiteral("ID"), QStringLiteral("DESCRIPCION"),
            QStringLiteral("CAPITAL") };
    return { kComprasAll, kComprasLike, QStringLiteral("ID"), QStringLiteral("DETALLE"), QStringLiteral("VALOR") };
}

// An unknown name gives None. With None, DarDeBajaArticulo checks no source row, removes nothing
// and writes only the DESECHOS row.
RecyclingPage::Source sourceOf(const QString& list)
{
    if (list == RecyclingPage::kRetroventa)
        return RecyclingPage::Source::Contract;
    if (list == RecyclingPage::kCartera)
        return RecyclingPage::Source::Portfolio;
    if (list == RecyclingPage::kCompras)
        return RecyclingPage::Source::Inventory;
    return RecyclingPage::Source::None;
}

// The value as the list shows it ("$1.234,00") or as plain digits: the whole pesos it stands for. Anything else
// is the standard conversion error.
qint32 readListedValue(const QString& text)
{
    // Worked example: "$1.234,00" loses its '$' and blanks to become "1.234,00". Its cents "00"
    // are all zeros, so the text is cut to "1.234" and passed to readAmount. "$1.234,50" is
    // refused because its cents are not zero.
    QString digits = text.trimmed();
    digits.remove(QLatin1Char('$'));
    digits.remove(QLatin1Char(' '));
    const qsizetype comma = digits.indexOf(QLatin1Char(','));
    if (comma >= 0) {
        const QString cents = digits.mid(comma + 1);
        for (const QChar c : cents)
            if (c != QLatin1Char('0'))
                throw ConversionError(QStringLiteral("'%1' no es un valor válido.").arg(text));
        digits.truncate(comma);
    }
    return readAmount(digits);
}

} // namespace

// Pagina starts on the portfolio tab; each operation name below maps to one handler.
RecyclingPage::RecyclingPage(const PageContext& context, QObject* parent)
    : Page(kWindow, kCaption, parent)
    , m_db(context.db)
    , m_session(context.session)
    , m_clock(context.clock)
{
    declareField(kPagina, kCartera);
    declareField(kBuscar);
    declareField(kId);
    declareField(kValor);
    declareField(kDescripcion);
    declareList(kRetroventa);
    declareList(kCartera);
    declareList(kCompras);

    addOperation(kMostrar, [this](Interaction&) { showWindow(); });
    addOperation(kTecla, [this](Interaction&) { searchArticles(); });
    addOperation(kSeleccionar, [this](Interaction&) { selectArticle(); });
    addOperation(kExportar, [this](Interaction& ui) { DarDeBajaArticulo(ui); });
    addOperation(kOcultar, [this](Interaction&) { hideWindow(); });

    // A tab that comes on screen shows what was written while it was behind another.
    connect(this, &Page::fieldChanged, this, [this](const QString& label, const QString& value) {
        // m_stale.remove is true only when the tab was written while it was behind another, so
        // switching tabs reads a list at most once per write. The list is read with an empty
        // search, not the Buscar text.
        if (label == kPagina && m_shown && m_stale.remove(value))
            runList(value, {});
    });
}

// Text that is blank after trimming runs the unfiltered statement. For example, " anillo " binds
// "%ANILLO%".
void RecyclingPage::runList(const QString& list, const QString& text)
{
    const ListStatements sql = statements(list);
    const QString wanted = text.trimmed();
    Query query(m_db, wanted.isEmpty() ? sql.all : sql.like);
    if (!wanted.isEmpty())
        query.bind(QStringLiteral("nombre"), QString(QLatin1Char('%') + wanted.toUpper() + QLatin1Char('%')));
    query.exec();
    setList(list, readRowSet(query));
}

// The privilege is checked before any list is read. m_shown is set last, so a refusal or a failing
// query leaves the window counted as hidden.
void RecyclingPage::showWindow()
{
    // The lists name contracts and their values: the restricted view never opens this window, nor runs it.
    RolePolicy(m_session).require(Privilege::Reciclaje);
    for (const QString& list : { kRetroventa, kCartera, kCompras })
        runList(list, {});
    // All three lists were just read, so nothing written earlier is still stale.
    m_stale.clear();
    m_shown = true;
}

void RecyclingPage::hideWindow() { m_shown = false; }

// The page's own writes are skipped because DarDeBajaArticulo already refreshes its list through
// listWritten. A session without the privilege reads nothing either.
void RecyclingPage::othersWrote(const QObject* writer, const QStringList& lists)
{
    if (writer == this || !m_shown || !RolePolicy(m_session).allows(Privilege::Reciclaje))
        return;
    for (const QString& list : lists)
        listWritten(list);
}

// The tab on screen is read again with its current search text; any other list waits in m_stale
// for its tab.
void RecyclingPage::listWritten(const QString& list)
{
    if (list == field(kPagina))
        runList(list, field(kBuscar));
    else
        m_stale.insert(list);
}

void RecyclingPage::searchArticles()
{
    RolePolicy(m_session).require(Privilege::Reciclaje);
    const QString list = field(kPagina);
    if (sourceOf(list) == Source::None)
        throw ScriptError(QStringLiteral("La página \"%1\" no existe.").arg(list));
    runList(list, field(kBuscar));
}

// A row index outside the list does nothing. m_source is set here, so a write-off acts on the list
// of the last selected row even if the tab has changed since.
void RecyclingPage::selectArticle()
{
    const QString list = field(kPagina);
    const RowSet rows = this->list(list);
    const int row = selectedRow(list);
    if (row < 0 || row >= rows.size())
        return;
    const ListStatements sql = statements(list);
    m_source = sourceOf(list);
    setField(kId, toText(rows.value(row, sql.key)));
    // The value is shown in the list format that readListedValue reads back; DarDeBajaArticulo
    // reads the fields again, not the row.
    setField(kValor, formatMoneyList(toInt32(rows.value(row, sql.value))));
    setField(kDescripcion, toText(rows.value(row, sql.description)));
}

// The checks run in order: description, then value, then the operator's confirmation. A refusal
// names the field to go back to.
void RecyclingPage::DarDeBajaArticulo(Interaction& ui)
{
    RolePolicy(m_session).require(Privilege::Reciclaje);
    const QString descripcion = field(kDescripcion);
    if (descripcion.trimmed().isEmpty()) {
        show(ui, Refusal { kVacio, kDescripcion });
        return;
    }
    // The number, not the text: "$0,00" is as much a zero as "0".
    const qint32 valor = readListedValue(field(kValor));
    if (valor <= 0) {
        show(ui, Refusal { kErrorPrecio, kValor });
        return;
    }
    const Source source = m_source;
    const qint32 id = source == Source::None ? 0 : readInteger(field(kId));
    if (!ui.ask(kPregunta))
        return;

    // The session's date is used when valid; otherwise today's date from the clock.
    const QDate today = m_session.date.isValid() ? m_session.date : m_clock.today();
    bool gone = false;
    runWithNumbers(m_db, [&] {
        // The source row as it stands now: the list may show an article sold, exported or paid since.
        gone = false;
        switch (source) {
        case Source::Contract: {
            Query open(m_db, kOpenContract);
            open.bind(QStringLiteral("id"), id).exec();
            gone = !open.next();
            break;
        }
        case Source::Portfolio:
            gone = !Contracts::portfolioRow(m_db, id).has_value();
            break;
        case Source::Inventory: {
            const std::optional<ArticleStock> stock = Articles::stock(m_db, id);
            // A missing row or one with fewer than one unit counts as gone. A refusal from
            // takeUnits counts as gone too.
            gone = !stock || stock->cantidad < 1;
            // Every unit goes; bought today, the row stays sold out so the cash box still counts the purchase.
            if (!gone && Articles::takeUnits(m_db, id, stock->cantidad, today))
                gone = true;
            break;
        }
        case Source::None:
            break;
        }
        // When the source row is gone, nothing is written.
        if (gone)
            return;
        Query(m_db, kInsertDesecho)
            .bind(QStringLiteral("ID"), takeId(m_db, KeyColumn::DesechosId))
            .bind(QStringLiteral("PRODUCTO"), descripcion)
            .bind(QStringLiteral("MONTO"), valor)
            .bind(QStringLiteral("FECHA"), today)
            .exec();
        // Inventory units were already taken above; a contract or portfolio row is deleted here.
        if (source == Source::Contract)
            Contracts::remove(m_db, id);
        else if (source == Source::Portfolio)
            Contracts::removePortfolioRow(m_db, id);
    });

    // Only the source's list changed.
    switch (source) {
    // This runs even when the row was gone, so the list drops it before the refusal is shown.
    case Source::Contract:
        listWritten(kRetroventa);
        break;
    case Source::Portfolio:
        listWritten(kCartera);
        break;
    case Source::Inventory:
        listWritten(kCompras);
        break;
    case Source::None:
        break;
    }
    if (gone) {
        show(ui, Refusal { kYaNoEsta });
        return;
    }
    // The signals and the success message come only after the write-off was recorded.
    switch (source) {
    case Source::Contract:
        // The contracts in the cloud still hold this one: they are sent again at exit.
        m_session.markContractsRemoved();
        Q_EMIT custodyChanged();
        break;
    case Source::Portfolio:
        Q_EMIT portfolioChanged();
        break;
    case Source::Inventory:
        Q_EMIT inventoryWritten();
        break;
    case Source::None:
        break;
    }
    Q_EMIT articleWrittenOff();
    ui.message(kExito);
}
