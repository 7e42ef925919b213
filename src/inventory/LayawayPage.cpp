/*
 * Runs the "Plan separe" window: it declares the page's fields, lists and operations, fills the
 * article fields from the chosen list row and proposes half the price as the first payment. Saving
 * checks the fields on screen, then writePlan re-reads the article inside runWithNumbers and
 * either returns a Refusal or writes the plan, its first payment, one unit out of stock and an AUX
 * row. After a save the page refreshes its article list, emits planSaved and inventoryWritten, and
 * clears the plan fields.
 */
#include "inventory/LayawayPage.h"

#include "access/PageContext.h"
#include "base/Clock.h"
#include "base/DateText.h"
#include "base/FieldText.h"
#include "base/Interaction.h"
#include "base/Money.h"
#include "base/Refusal.h"
#include "base/Session.h"
#include "base/Settings.h"
#include "db/Database.h"
#include "db/DbError.h"
#include "db/NextId.h"
#include "db/Query.h"
#include "inventory/Articles.h"
#include "reports/AuxRow.h"
#include "reports/LayawayDocuments.h"

#include <optional>

namespace {

// Loaded once each time the window is shown; the selection handler reads CEDULA from these rows.
const QString kClientesSql = QStringLiteral("SELECT NOMBRES, CEDULA FROM CLIENTE ORDER BY NOMBRES");
// STARTING WITH matches the start of the description and takes a typed "%" or "_" as itself.
const QString kByDetalle = QStringLiteral("DETALLE STARTING WITH :p");
// The article as it stands inside the plan's transaction: the screen may show an older state.
const QString kArticleNow
    = QStringLiteral("SELECT DETALLE, MES1, SEPARE, CANTIDAD, FOTO FROM COMDIRECTA WHERE ID = :id");
// GANACIA and FECHAPAGO carry the plan's profit and the day it was paid off; both are bound in
// writePlan.
const QString kInsertPlan = QStringLiteral(
    "INSERT INTO PLANSEPARE (ID, CLIENTEID, NOMBRECL, IDART, ARTICULO, COSTO, VENTA, MONTOTOTAL, SALDO, ESTADO, "
    "FECHAINICIO, FOTO, GANACIA, FECHAPAGO) VALUES (:id, :clienteid, :nombrecl, :idart, :articulo, :costo, :venta, "
    ":montototal, :saldo, :estado, :fechainicio, :foto, :ganacia, :fechapago)");
const QString kInsertPayment
    = QStringLiteral("INSERT INTO PAGOSPLANSEPARE (ID, IDRECIBO, IDPLAN, FECHAPAGO, MONTO, PAGOANTERIOR, SALDO) "
                     "VALUES (:id, :idrecibo, :idplan, :fechapago, :monto, :pagoanterior, :saldo)");

// Compared after trimming, both on screen and inside the transaction.
const QString kApartado = QStringLiteral("APARTADO");
const QString kAbierto = QStringLiteral("Abierto");
const QString kCerrado = QStringLiteral("Cerrado");

const QString kMarginMessage
    = QStringLiteral("El monto ingresado no cubre la ganancia mínima del artículo. No se puede apartar.");
const QString kAboveBalance = QStringLiteral("El monto es mayor que el saldo.");

// A plan as the fields give it, checked and converted.
struct PlanRequest
{
    // Taken from the client's CEDULA and accepted only when it parses as a positive number.
    qint64 clienteId = 0;
    QString nombre;
    int articleId = 0;
    // Whole amounts, read through readAmount before the request is built.
    qint32 pago = 0;
    qint32 venta = 0;
    QDate fecha;
};

// What the save wrote, for the bottom band.
struct SavedPlan
{
    // Both numbers come from takeId inside the transaction; recibo is shown in the bottom band.
    int id = 0;
    int recibo = 0;
};

// The article's units, cost and state are read again here, and the margin and the balance worked out from them:
// a refusal writes nothing, AUX included. The plan, its first payment, the unit taken out and AUX go in together.
std::optional<Refusal> writePlan(Database& db, const PlanRequest& request, SavedPlan& saved)
{
    // Cleared at the start of each run of the lambda, so only the outcome of its last run is
    // returned.
    std::optional<Refusal> refusal;
    runWithNumbers(db, [&] {
        refusal.reset();
        // Read in full first: no cursor stays open across the writes.
        std::optional<QVariantList> found;
        {
            // The block ends the query before any write begins.
            Query article(db, kArticleNow);
            article.bind(QStringLiteral("id"), request.articleId).exec();
            if (article.next())
                found = QVariantList { article.value(0), article.value(1), article.value(2), article.value(3),
                    article.value(4) };
        }
        // The article may have been deleted since the list was read.
        if (!found) {
            refusal = Refusal { QStringLiteral("El artículo ya no está en el inventario. Elija otro artículo de la "
                                               "lista.") };
            return;
        }
        const QString detalle = toText(found->at(0));
        const qint32 costo = toInt32(found->at(1));
        const QString separe = toText(found->at(2)).trimmed();
        const qint32 cantidad = toInt32(found->at(3));
        const QVariant foto = found->at(4);
        // Checked again because another plan may have set the article aside after the screen was
        // filled.
        if (separe == kApartado) {
            refusal = Refusal { QStringLiteral("Este Articulo ya Esta Apartado") };
            return;
        }
        if (cantidad < 1) {
            refusal = Refusal { QStringLiteral("El artículo ya no tiene unidades disponibles. Elija otro artículo de "
                                               "la lista.") };
            return;
        }
        // The first payment must at least cover the profit. Example: price 125000 and cost 80000
        // give a margin of 45000, so 40000 is refused and 50000 passes.
        const qint32 margen = checkedSub(request.venta, costo);
        if (request.pago < margen) {
            refusal = Refusal { kMarginMessage, LayawayPage::kPago };
            return;
        }
        // With price 125000 a payment of 130000 is refused; 125000 pays the plan off at once.
        if (request.pago > request.venta) {
            refusal = Refusal { kAboveBalance, LayawayPage::kPago };
            return;
        }
        const qint32 saldo = checkedSub(request.venta, request.pago);
        // A zero balance closes the plan on creation: ARTICULO and ESTADO get "Cerrado" and
        // FECHAPAGO gets the day.
        const bool paid = saldo == 0;

        // A true result from takeUnits is taken as no unit left and ends the work with a DbError
        // instead of a Refusal.
        if (Articles::takeUnits(db, request.articleId, 1, request.fecha))
            throw DbError(
                QStringLiteral("El artículo con ID %1 no tiene unidades disponibles.").arg(request.articleId));
        // Three separate counters: plan number, payment row and receipt number.
        saved.id = takeId(db, KeyColumn::PlanSepareId);
        const int paymentId = takeId(db, KeyColumn::PagosPlanSepareId);
        saved.recibo = takeId(db, KeyColumn::PagosPlanSepareIdRecibo);
        Query(db, kInsertPlan)
            .bind(QStringLiteral("id"), saved.id)
            .bind(QStringLiteral("clienteid"), request.clienteId)
            .bind(QStringLiteral("nombrecl"), request.nombre)
            .bind(QStringLiteral("idart"), QString::number(request.articleId))
            .bind(QStringLiteral("articulo"), paid ? kCerrado : detalle)
            .bind(QStringLiteral("costo"), costo)
            .bind(QStringLiteral("venta"), request.venta)
            .bind(QStringLiteral("montototal"), request.pago)
            .bind(QStringLiteral("saldo"), saldo)
            .bind(QStringLiteral("estado"), paid ? kCerrado : kAbierto)
            .bind(QStringLiteral("fechainicio"), request.fecha)
            .bind(QStringLiteral("foto"), foto.isNull() ? QVariant(QMetaType::fromType<QByteArray>()) : foto)
            // The profit goes in with the plan; FECHAPAGO is the day the plan is paid off (today, when the first
            // payment pays it all), the month its profit counts in. The box shows that profit apart from its cash,
            // which the payments already carry.
            .bind(QStringLiteral("ganacia"), margen)
            .bind(QStringLiteral("fechapago"), paid ? QVariant(request.fecha) : QVariant(QMetaType::fromType<QDate>()))
            .exec();
        Query(db, kInsertPayment)
            .bind(QStringLiteral("id"), paymentId)
            .bind(QStringLiteral("idrecibo"), saved.recibo)
            .bind(QStringLiteral("idplan"), saved.id)
            .bind(QStringLiteral("fechapago"), request.fecha)
            .bind(QStringLiteral("monto"), request.pago)
            .bind(QStringLiteral("pagoanterior"), request.venta)
            .bind(QStringLiteral("saldo"), saldo)
            .exec();
        // Only idplan is set on the AUX values.
        AuxValues aux;
        aux.idplan = saved.id;
        writeAux(db, aux);
    });
    return refusal;
}

} // namespace

// m_articulos runs the article list, its statement and the photo of its current row for this page.
LayawayPage::LayawayPage(const PageContext& context, QObject* parent)
    : Page(kWindow, kCaption, parent)
    , m_db(context.db)
    , m_session(context.session)
    , m_settings(context.settings)
    , m_clock(context.clock)
    , m_articulos(context.db, *this, kArticulos, kArticulosColumns, kFoto)
{
    // The client field starts with the same text the selection handler writes back when no client
    // is chosen.
    declareField(kIdCliente, kSinCliente);
    declareField(kFecha);
    declareField(kBuscar);
    declareField(kId);
    declareField(kArticulo);
    declareField(kVenta);
    declareField(kCosto);
    declareField(kSepare);
    declareField(kPago, QStringLiteral("0"));
    declareField(kPlanNumero);
    // The receipt field shows its own name until a plan is saved.
    declareField(kRecibo, kRecibo);
    declareList(kClientes);
    declareList(kArticulos);
    declarePicture(kFoto);

    addOperation(kMostrar, [this](Interaction&) { showWindow(); });
    addOperation(kActivar, [this](Interaction&) { activate(); });
    addOperation(kTecla, [this](Interaction&) { BuscarArticulo(); });
    addOperation(kSeleccionar, [this](Interaction& ui) { selectArticle(ui); });
    addOperation(kGuardar, [this](Interaction& ui) { GuardarPlanSepare(ui); });
    addOperation(kImprimir, [this](Interaction& ui) { ImprimirReciboPlan(ui); });

    // A row below zero means no client is selected, so the placeholder returns.
    connect(this, &Page::selectionChanged, this, [this](const QString& name, int row) {
        if (name == kArticulos)
            m_articulos.showCurrentPhoto();
        else if (name == kClientes)
            setField(kIdCliente, row < 0 ? kSinCliente : toText(list(kClientes).value(row, QStringLiteral("CEDULA"))));
    });
}

// The client list is read only here; clearClient then drops any selection left from an earlier
// showing.
void LayawayPage::showWindow()
{
    Query query(m_db, kClientesSql);
    query.exec();
    setList(kClientes, readRowSet(query));
    clearClient();
    activate();
}

void LayawayPage::activate()
{
    setField(kFecha, formatDateText(m_clock.today(), m_settings.shortDateFormat()));
    refreshList();
    // Only shows the next number; writePlan takes the plan's number itself with takeId.
    setField(kPlanNumero, QString::number(nextId(m_db, KeyColumn::PlanSepareId)));
}

void LayawayPage::refreshList() { m_articulos.refresh(m_clock.today()); }

void LayawayPage::loadMore() { m_articulos.rows().loadMore(m_clock.today()); }

// Skips the refresh when the list was never opened.
void LayawayPage::inventoryWrittenBy(const QObject* writer)
{
    if (writer != this && m_articulos.rows().isOpen())
        refreshList();
}

void LayawayPage::BuscarArticulo()
{
    // The key being pressed is not in the field yet: the search runs with what was there before it.
    const QString text = field(kBuscar);
    // Empty search text leaves no filter: every row is listed by DETALLE.
    InventoryQuery query;
    query.order = InventoryQuery::Order::ByDetalle;
    if (!text.isEmpty()) {
        query.where = kByDetalle;
        query.binds.insert(QStringLiteral("p"), text);
    }
    m_articulos.rows().run(query, m_clock.today());
    // Tells the picker its rows were replaced by a new statement.
    m_articulos.listReplaced();
}

void LayawayPage::selectArticle(Interaction& ui)
{
    const int row = selectedRow(kArticulos);
    if (row < 0)
        return;
    // A copy of the list, read by the selected row's column names.
    const RowSet rows = list(kArticulos);
    const QString detalle = toText(rows.value(row, QStringLiteral("DETALLE")));
    setField(kId, QString::number(rows.value(row, QStringLiteral("ID")).toInt()));
    setField(kArticulo, detalle);
    // The price is shown grouped; CalcularPrecioVenta and readAmount read it back from the field.
    setField(kVenta, groupThousands(toInt32(rows.value(row, QStringLiteral("VENTA")))));
    // The unit cost: the plan takes one unit, so its margin is weighed against one unit's cost.
    setField(kCosto, QString::number(toInt32(rows.value(row, QStringLiteral("MES1")))));
    setField(kSepare, toText(rows.value(row, QStringLiteral("SEPARE"))));
    // Overwrites any payment typed before with half the new price.
    CalcularPrecioVenta(ui);
    ui.message(QStringLiteral("Artículo seleccionado: ") + detalle);
}

void LayawayPage::CalcularPrecioVenta(Interaction& ui)
{
    QString text = field(kVenta);
    // Dots are dropped before parsing, so a grouped "125.000" reads as 125000.
    text.remove(QLatin1Char('.'));
    const std::optional<qint32> venta = integerOrNothing(text);
    if (!venta) {
        ui.message(QStringLiteral("Por favor, ingrese valores válidos."));
        return;
    }
    // Half the price, a half peso rounded up: 125 001 proposes 62 501.
    const qint64 half = (static_cast<qint64>(*venta) + (*venta >= 0 ? 1 : -1)) / 2;
    setField(kPago, groupThousands(half));
}

void LayawayPage::GuardarPlanSepare(Interaction& ui)
{
    // Checks run from client to article to amount, each stopping at the first problem; writePlan
    // checks the article again inside the transaction.
    const int clientRow = selectedRow(kClientes);
    if (clientRow < 0) {
        show(ui, { QStringLiteral("Debe seleccionar un cliente antes de guardar."), kClientes });
        return;
    }
    // Uses SEPARE as copied when the article was picked, so it can be stale; writePlan reads it
    // again.
    if (field(kSepare).trimmed() == kApartado) {
        ui.message(QStringLiteral("Este Articulo ya Esta Apartado"));
        return;
    }
    if (blankOrZero(field(kPago).trimmed())) {
        show(ui, { QStringLiteral("No a Ingresado el Monto del Plan separe"), kPago });
        return;
    }
    // An empty ID field means no article was picked.
    const std::optional<qint32> articleId = integerOrNothing(field(kId));
    if (!articleId) {
        ui.message(QStringLiteral("No ha selecionado el Articulo "));
        return;
    }
    if (!ui.ask(QStringLiteral("¿Estás seguro de que deseas Apartar este Articulo?")))
        return;

    PlanRequest request;
    request.articleId = *articleId;
    request.pago = readAmount(field(kPago));
    request.venta = readAmount(field(kVenta));
    const RowSet clients = list(kClientes);
    request.nombre = toText(clients.value(clientRow, QStringLiteral("NOMBRES")));
    bool numeric = false;
    // CLIENTEID is a number, so a CEDULA holding letters or nothing is refused before any write.
    request.clienteId = toText(clients.value(clientRow, QStringLiteral("CEDULA"))).trimmed().toLongLong(&numeric);
    // A valid session date takes the place of today.
    request.fecha = m_session.date.isValid() ? m_session.date : m_clock.today();
    if (!numeric || request.clienteId <= 0) {
        show(ui,
            { QStringLiteral("La identificación del cliente no es un número. Corríjala en los datos del "
                             "cliente antes de apartar."),
                kClientes });
        return;
    }
    if (request.pago <= 0) {
        show(ui, { QStringLiteral("El monto debe ser mayor que cero."), kPago });
        return;
    }
    if (request.venta <= 0) {
        show(ui, { QStringLiteral("Por favor, ingrese valores válidos."), kVenta });
        return;
    }

    SavedPlan saved;
    // A refusal leaves every field as typed, so the operator can correct and save again.
    if (const std::optional<Refusal> refusal = writePlan(m_db, request, saved)) {
        show(ui, *refusal);
        return;
    }

    // Kept after the fields are cleared, so the receipt number of the last plan stays visible.
    setField(kRecibo, QString::number(saved.recibo));
    refreshList();
    ui.message(QStringLiteral("Plan separe creado correctamente."));
    Q_EMIT planSaved();
    Q_EMIT inventoryWritten();
    clearArticle();
    clearClient();
    setField(kPlanNumero, QString::number(nextId(m_db, KeyColumn::PlanSepareId)));
}

// Prints from the database through reciboPlan, not from the fields.
void LayawayPage::ImprimirReciboPlan(Interaction& ui) { ui.preview(reciboPlan(m_db, m_settings, m_clock.now())); }

void LayawayPage::clearClient()
{
    selectRow(kClientes, -1);
    setField(kIdCliente, kSinCliente);
}

void LayawayPage::clearArticle()
{
    // Back to "0", the value the field was declared with.
    setField(kPago, QStringLiteral("0"));
    setField(kId, QString());
    setField(kVenta, QString());
    setField(kArticulo, QString());
    setField(kCosto, QString());
    setField(kSepare, QString());
}
