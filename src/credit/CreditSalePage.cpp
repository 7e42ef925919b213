/*
 * Sells one inventory article on credit to a client already in the client table. showWindow puts
 * today's date, the next sale number and the article list on screen. The identity is taken on
 * Enter or handed back by the search window through takeClient. A double-click on the list sets
 * m_articleId, the price and a quantity of 1. Leaving the quantity or price box recomputes the
 * total. GuardarVentaCredito checks the fields and asks for confirmation, and writeSale checks
 * everything again and writes it in one runWithNumbers block. A successful save clears the form
 * but keeps m_savedSale, which is what the print button previews.
 */
#include "credit/CreditSalePage.h"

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
#include "db/FieldCheck.h"
#include "db/NextId.h"
#include "db/Query.h"
#include "inventory/Articles.h"
#include "ledger/Ledger.h"
#include "reports/AuxRow.h"
#include "reports/CreditDocuments.h"

namespace {

const QString kFindClient = QStringLiteral("SELECT NOMBRES, RESIDENCIA, TEL FROM CLIENTE WHERE CEDULA = :cedula");
// The article as it stands inside the sale's transaction: the list may show an older state.
const QString kArticleNow = QStringLiteral("SELECT DETALLE, MES1, CANTIDAD FROM COMDIRECTA WHERE ID = :id");
const QString kInsertSale = QStringLiteral(
    "INSERT INTO VENTAS_CREDITO (ID_VENTA,id_cliente, cedula, FECHA_VENTA,CANTIDAD ,MONTO_TOTAL, COSTO_TOTAL, "
    "ESTADO,PRODUCTO,MONTO_PENDIENTE,VENTA,clientes) VALUES (:ID, :idc,:ID_CLIENTE, :FECHA, :CANTIDAD, :MONTO, "
    ":COSTO, :ESTADO,:PRODUCTO,:MONTO_PENDIENTE,:VENTA,:cli)");

const QString kPendiente = QStringLiteral("Pendiente");
const QString kCantidadNoValida = QStringLiteral("Cantidad no válida");
const QString kYaNoEsta = QStringLiteral("El artículo ya no está en el inventario. Elija otro artículo de la lista.");
const QString kSinUnidades
    = QStringLiteral("El artículo ya no tiene unidades disponibles. Elija otro artículo de la lista.");
// A sold-out article waits in the inventory for the cash close that removes it: it is not offered meanwhile.
const QString kConUnidades = QStringLiteral("CANTIDAD > 0");
const QString kPrecioNoValido = QStringLiteral("Precio no válido");
const QString kNoExiste = QStringLiteral("Esta Identificacion no existe.");

struct ClientRow
{
    QString nombres;
    QString residencia;
    QString tel;
};

// Only the first row for the identity is used; nothing when the table has none.
std::optional<ClientRow> findClient(Database& db, const QString& cedula)
{
    Query find(db, kFindClient);
    find.bind(QStringLiteral("cedula"), cedula).exec();
    if (!find.next())
        return std::nullopt;
    return ClientRow { toText(find.value(0)), toText(find.value(1)), toText(find.value(2)) };
}

// A sale as the fields give it, checked and converted.
struct SaleRequest
{
    QString cedula;
    int articleId = 0;
    qint32 cantidad = 0;
    qint32 precio = 0;
    qint32 total = 0;
    QDate fecha;
};

// The client, the article's units and unit cost are read again here: a refusal writes nothing, AUX included. The
// sale, AUX, the four postings and the units taken out go in together.
std::optional<Refusal> writeSale(Database& db, const SaleRequest& request, int& idVenta)
{
    // The refusal leaves the block through this variable: a return inside the lambda ends only the
    // lambda.
    std::optional<Refusal> refusal;
    runWithNumbers(db, [&] {
        // Cleared at the start of each run of the block, so one run never reports a refusal left
        // by an earlier run.
        refusal.reset();
        const std::optional<ClientRow> client = findClient(db, request.cedula);
        if (!client) {
            refusal = Refusal { kNoExiste, CreditSalePage::kIdentificacion };
            return;
        }
        // Read in full first: no cursor stays open across the writes.
        std::optional<QVariantList> found;
        {
            // The query lives in its own scope, so its cursor is gone before takeUnits and the
            // inserts run.
            Query article(db, kArticleNow);
            article.bind(QStringLiteral("id"), request.articleId).exec();
            if (article.next())
                found = QVariantList { article.value(0), article.value(1), article.value(2) };
        }
        if (!found) {
            refusal = Refusal { kYaNoEsta };
            return;
        }
        const QString detalle = toText(found->at(0));
        const qint32 unitCost = toInt32(found->at(1));
        // The last unit may have gone on another terminal since the list was read.
        const qint32 units = toInt32(found->at(2));
        // An article with no units left and a quantity larger than the stock get different
        // messages and focus different fields. Example: with 3 units, a quantity of 5 is refused
        // on "Cantidad:", while 0 units is refused on the article list.
        if (units < 1) {
            refusal = Refusal { kSinUnidades, CreditSalePage::kArticulos };
            return;
        }
        if (units < request.cantidad) {
            refusal = Refusal { kCantidadNoValida, CreditSalePage::kCantidad };
            return;
        }
        // Only the units sold leave the inventory, so only their cost goes with the sale.
        const qint32 costo = checkedMul(unitCost, request.cantidad);

        // A true result from takeUnits is thrown as a DbError. This happens before a sale number
        // is taken, so no row is inserted.
        if (Articles::takeUnits(db, request.articleId, request.cantidad, request.fecha))
            throw DbError(
                QStringLiteral("El artículo con ID %1 no tiene unidades suficientes.").arg(request.articleId));
        // The sale number is taken only after the units are out, so a refusal or a failure above
        // takes no number.
        idVenta = takeId(db, KeyColumn::VentasCreditoIdVenta);
        // Both identity columns receive the cedula. MONTO_PENDIENTE starts equal to the whole
        // total, and VENTA holds the unit price. clientes stores the client's name as it is now,
        // and the credit list's name search matches that column.
        Query(db, kInsertSale)
            .bind(QStringLiteral("ID"), idVenta)
            .bind(QStringLiteral("idc"), request.cedula)
            .bind(QStringLiteral("ID_CLIENTE"), request.cedula)
            .bind(QStringLiteral("FECHA"), request.fecha)
            .bind(QStringLiteral("CANTIDAD"), request.cantidad)
            .bind(QStringLiteral("MONTO"), request.total)
            .bind(QStringLiteral("COSTO"), costo)
            .bind(QStringLiteral("ESTADO"), kPendiente)
            .bind(QStringLiteral("PRODUCTO"), detalle)
            .bind(QStringLiteral("MONTO_PENDIENTE"), request.total)
            .bind(QStringLiteral("VENTA"), request.precio)
            .bind(QStringLiteral("cli"), client->nombres)
            .exec();
        // Only the sale number is put in the AUX row.
        AuxValues aux;
        aux.reg = idVenta;
        writeAux(db, aux);
        // The ledger gets the same total and the same cost of the units sold that were stored in
        // the sale row.
        Ledger::postCreditSale(db, request.fecha, idVenta, detalle, request.total, costo);
    });
    return refusal;
}

} // namespace

// The article picker is built with the condition that hides articles without units. It shares m_db
// and writes into this page's "Articulos" list and "Foto" picture.
CreditSalePage::CreditSalePage(const PageContext& context, QObject* parent)
    : Page(kWindow, kCaption, parent)
    , m_db(context.db)
    , m_session(context.session)
    , m_settings(context.settings)
    , m_clock(context.clock)
    , m_articulos(context.db, *this, kArticulos, kArticulosColumns, kFoto, kConUnidades)
{
    declareField(kFecha);
    declareField(kFactura);
    declareField(kIdentificacion);
    declareField(kCliente);
    declareField(kResidencia);
    declareField(kTel);
    declareField(kArticulo);
    declareField(kCantidad, QStringLiteral("1"));
    declareField(kPrecio, QStringLiteral("0"));
    declareField(kTotal, QStringLiteral("0"));
    declareList(kArticulos);
    declarePicture(kFoto);

    addOperation(kMostrar, [this](Interaction&) { showWindow(); });
    addOperation(kBuscarCliente, [this](Interaction& ui) { BuscarClienteCredito(ui); });
    addOperation(kSeleccionar, [this](Interaction& ui) { ElegirArticuloCredito(ui); });
    // Leaving the quantity moves the focus to the total, while leaving the price only recomputes
    // it.
    addOperation(kSalirCantidad, [this](Interaction& ui) {
        CalcularTotalCredito();
        ui.focus(kTotal);
    });
    addOperation(kSalirPrecio, [this](Interaction&) { CalcularTotalCredito(); });
    addOperation(kGuardar, [this](Interaction& ui) { GuardarVentaCredito(ui); });
    addOperation(kImprimir, [this](Interaction& ui) { ImprimirFacturaCredito(ui); });

    // Only a selection change in the article list reloads the photo, always for the list's current
    // row.
    connect(this, &Page::selectionChanged, this, [this](const QString& name, int) {
        if (name == kArticulos)
            m_articulos.showCurrentPhoto();
    });
}

// A valid session date wins over today. The "Fecha" box is still filled from the clock in
// showWindow, so the stored date can differ from the one shown.
QDate CreditSalePage::saleDate() const { return m_session.date.isValid() ? m_session.date : m_clock.today(); }

void CreditSalePage::showWindow()
{
    setField(kFecha, formatDateText(m_clock.today(), m_settings.shortDateFormat()));
    // The number shown is read again after each successful save.
    setField(kFactura, QString::number(nextId(m_db, KeyColumn::VentasCreditoIdVenta)));
    refreshList();
}

void CreditSalePage::refreshList() { m_articulos.refresh(m_clock.today()); }

void CreditSalePage::loadMore() { m_articulos.rows().loadMore(m_clock.today()); }

void CreditSalePage::inventoryWrittenBy(const QObject* writer)
{
    // Nothing happens while the list is closed, and nothing for this page's own writes, since
    // GuardarVentaCredito already refreshed the list.
    if (writer != this && m_articulos.rows().isOpen())
        refreshList();
}

void CreditSalePage::BuscarClienteCredito(Interaction& ui)
{
    const QString cedula = field(kIdentificacion).trimmed();
    // An empty identity is reported, while an unknown one opens the search window instead.
    if (cedula.isEmpty()) {
        ui.message(QStringLiteral("Dato En blanco"));
        return;
    }
    // The client row is read here once as a check and then again in BuscarYMostrarCliente to fill
    // the boxes.
    if (findClient(m_db, cedula)) {
        BuscarYMostrarCliente(cedula);
        return;
    }
    // The search window hands the chosen identity back through takeClient.
    Q_EMIT searchWindowOpening();
    ui.openWindow(QStringLiteral("Tfbuscar"), true);
}

void CreditSalePage::takeClient(const QString& cedula)
{
    setField(kIdentificacion, cedula);
    BuscarYMostrarCliente(cedula.trimmed());
}

void CreditSalePage::BuscarYMostrarCliente(const QString& cedula)
{
    const std::optional<ClientRow> client = findClient(m_db, cedula);
    // An unknown identity clears the three client boxes rather than leaving a previous client's
    // data.
    setField(kCliente, client ? client->nombres : QString());
    setField(kResidencia, client ? client->residencia : QString());
    setField(kTel, client ? client->tel : QString());
}

void CreditSalePage::ElegirArticuloCredito(Interaction& ui)
{
    const int row = selectedRow(kArticulos);
    if (row < 0)
        return;
    const RowSet rows = list(kArticulos);
    const QString detalle = toText(rows.value(row, QStringLiteral("DETALLE")));
    // The article id comes from the list as it was read. The save reads that article again, so
    // stock or cost that changed meanwhile is caught there.
    m_articleId = rows.value(row, QStringLiteral("ID")).toInt();
    setField(kArticulo, detalle);
    setField(kPrecio, groupThousands(toInt32(rows.value(row, QStringLiteral("VENTA")))));
    setField(kCantidad, QStringLiteral("1"));
    ui.focus(kTotal);
    ui.message(QStringLiteral("Artículo seleccionado: ") + detalle);
}

void CreditSalePage::CalcularTotalCredito()
{
    // The dots that groupThousands puts in the price are removed before parsing. Example: "12.500"
    // becomes 12500, and with a quantity of 3 the total is 37500, regrouped. An unreadable
    // quantity or price shows 0.
    QString price = field(kPrecio);
    price.remove(QLatin1Char('.'));
    const std::optional<qint32> quantity = integerOrNothing(field(kCantidad));
    const std::optional<qint32> unitPrice = integerOrNothing(price);
    // Shown as it comes, even past what a sale may hold: the save refuses that one.
    setField(kTotal,
        quantity && unitPrice ? groupThousands(static_cast<qint64>(*quantity) * *unitPrice) : QStringLiteral("0"));
}

void CreditSalePage::GuardarVentaCredito(Interaction& ui)
{
    const QString cedula = field(kIdentificacion).trimmed();
    if (cedula.isEmpty())
        return show(ui, { QStringLiteral("Este campo no puede estar vacío cliente."), kIdentificacion });
    // "0" is refused like an identity missing from the table. Both checks come before the
    // confirmation and are repeated inside writeSale.
    if (cedula == QLatin1String("0") || !findClient(m_db, cedula))
        return show(ui, { kNoExiste, kIdentificacion });
    if (!m_articleId)
        return show(ui,
            { QStringLiteral("No ha elegido el artículo. Haga doble clic en un artículo de la lista antes de guardar "
                             "la venta."),
                kArticulos });
    // The confirmation comes before the quantity and price are read, so a bad value is reported
    // after the user has said yes. A "no" changes nothing.
    if (!ui.ask(QStringLiteral("¿Estás seguro de que deseas Vender este Articulo?")))
        return;

    const std::optional<qint32> cantidad = integerOrNothing(field(kCantidad));
    if (!cantidad || *cantidad < 1)
        return show(ui, { kCantidadNoValida, kCantidad });
    QString priceText = field(kPrecio);
    priceText.remove(QLatin1Char('.'));
    const std::optional<qint32> precio = integerOrNothing(priceText);
    // A sale of 0 or less could never be settled by a receipt.
    if (!precio || *precio <= 0)
        return show(ui, { kPrecioNoValido, kPrecio });

    SaleRequest request;
    request.cedula = cedula;
    request.articleId = *m_articleId;
    request.cantidad = *cantidad;
    request.precio = *precio;
    // A total past what the column holds stops here, before anything is written.
    request.total = checkedMul(*cantidad, *precio);
    // The sale date is fixed here once, and the same date goes to the sale, takeUnits and the
    // ledger.
    request.fecha = saleDate();
    // The total box is rewritten from the checked numbers, so it shows exactly what is stored.
    setField(kTotal, groupThousands(request.total));

    int idVenta = 0;
    if (const std::optional<Refusal> refusal = writeSale(m_db, request, idVenta)) {
        // A list that still offers an article gone meanwhile is read again.
        if (refusal->message == kSinUnidades || refusal->message == kYaNoEsta) {
            // Refusals are matched by their message text. Other refusals, such as a bad quantity
            // or an unknown client, keep the chosen article and list.
            m_articleId.reset();
            setField(kArticulo, QString());
            refreshList();
        }
        return show(ui, *refusal);
    }

    // m_savedSale is set only on success and clearSale does not touch it, so the invoice can be
    // printed after the form is cleared.
    m_savedSale = idVenta;
    refreshList();
    setField(kFactura, QString::number(nextId(m_db, KeyColumn::VentasCreditoIdVenta)));
    ui.message(QStringLiteral("Venta a crédito registrada correctamente."));
    // The list and the sale number are refreshed before clearSale, and both signals go out after
    // it.
    clearSale();
    ui.focus(kIdentificacion);
    Q_EMIT saleSaved();
    Q_EMIT inventoryWritten();
}

void CreditSalePage::ImprimirFacturaCredito(Interaction& ui)
{
    // Without a saved sale there is nothing to print, whatever the boxes hold.
    if (!m_savedSale) {
        ui.message(QStringLiteral("Guarde la venta antes de imprimir su factura."));
        return;
    }
    ui.preview(facturaCredito(m_db, m_settings, m_clock.now(), *m_savedSale));
}

void CreditSalePage::clearSale()
{
    // A second press of the save button finds no article to sell again.
    m_articleId.reset();
    setField(kArticulo, QString());
    setField(kCantidad, QStringLiteral("1"));
    setField(kPrecio, QStringLiteral("0"));
    setField(kTotal, QStringLiteral("0"));
    setField(kIdentificacion, QString());
    setField(kCliente, QString());
    setField(kResidencia, QString());
    setField(kTel, QString());
}
