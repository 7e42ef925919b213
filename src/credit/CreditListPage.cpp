/*
 * Lists the credit sales, narrowed by a client-name search, shows the cash receipts that match a
 * chosen sale's identity, and previews two reports. The constructor declares the search box, the
 * day box and the two lists, and binds each named operation to a method. activate puts today in
 * the day box and calls refresh. refresh empties both lists for a role without the credit
 * privilege and otherwise reads the sales again with the current search. Each operation first
 * calls require on the policy for the same privilege.
 */
#include "credit/CreditListPage.h"

#include "access/PageContext.h"
#include "access/RolePolicy.h"
#include "base/Clock.h"
#include "base/DateText.h"
#include "base/Interaction.h"
#include "base/Settings.h"
#include "db/Database.h"
#include "db/Query.h"
#include "reports/AuxRow.h"
#include "reports/CreditDocuments.h"

namespace {

const QString kColumns = QStringLiteral("ID_VENTA, PRODUCTO, CEDULA, CLIENTES, DIAS_PASADOS, FECHA_VENTA, "
                                        "COSTO_TOTAL, GANANCIA, MONTO_TOTAL, MONTO_PENDIENTE");
const QString kVentasSql
    = QStringLiteral("SELECT ") + kColumns + QStringLiteral(" FROM ventas_credito ORDER BY ID_VENTA");
// A typed "%" or "_" is looked for as itself.
const QString kVentasPorNombreSql = QStringLiteral("SELECT ") + kColumns
    + QStringLiteral(" FROM ventas_credito WHERE UPPER(clientes) LIKE :nombre ESCAPE '\\' ORDER BY ID_VENTA");
const QString kRecibosSql = QStringLiteral("SELECT FECHA_PAGO, MONTO_PAGADO, OBSERVACION "
                                           "FROM RECIBOS_CAJA "
                                           "WHERE CEDULA = :CED "
                                           "ORDER BY FECHA_PAGO DESC, ID_RECIBO DESC");

// Upper-cases the text, escapes it for the ESCAPE '\' clause and wraps it in "%" so the name may
// match anywhere. The backslash is escaped first: done later, it would double the backslashes just
// added before "%" and "_". Example: "ana_b" becomes "%ANA\_B%".
QString likePattern(const QString& text)
{
    QString escaped = text.toUpper();
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    escaped.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

} // namespace

CreditListPage::CreditListPage(const PageContext& context, QObject* parent)
    : Page(QStringLiteral("Tfmenu"), kCaption, parent)
    , m_db(context.db)
    , m_settings(context.settings)
    , m_clock(context.clock)
    , m_policy(context.policy)
{
    declareField(kBuscar);
    declareField(kFechaDia);
    declareList(kVentas);
    declareList(kRecibos);
    addOperation(kFiltrar, [this](Interaction& ui) { FiltrarVentasCredito(ui); });
    addOperation(kMostrarRecibos, [this](Interaction& ui) { MostrarRecibosCliente(ui); });
    addOperation(kCartera, [this](Interaction& ui) { ImprimirCarteraPorCobrar(ui); });
    addOperation(kDelDia, [this](Interaction& ui) { ImprimirCreditosDelDia(ui); });
}

void CreditListPage::activate()
{
    // The same short date format is used to parse the box back in ImprimirCreditosDelDia, so the
    // text written here always reads back as a valid date.
    setField(kFechaDia, formatDateText(m_clock.today(), m_settings.shortDateFormat()));
    refresh();
}

void CreditListPage::refresh()
{
    // Unlike the operations, refresh does not call require: a role without the privilege gets both
    // lists empty but still carrying their column names, and nothing is thrown.
    if (!m_policy.allows(Privilege::PaginaCredito)) {
        setList(kVentas, RowSet { kVentasColumns, {} });
        setList(kRecibos, RowSet { kRecibosColumns, {} });
        return;
    }
    listSales();
}

void CreditListPage::listSales()
{
    const QString text = field(kBuscar).trimmed();
    // A search of only spaces trims to empty and lists every sale, unfiltered and unbound.
    Query query(m_db, text.isEmpty() ? kVentasSql : kVentasPorNombreSql);
    if (!text.isEmpty())
        query.bind(QStringLiteral("nombre"), likePattern(text));
    query.exec();
    setList(kVentas, readRowSet(query));
}

void CreditListPage::FiltrarVentasCredito(Interaction&)
{
    m_policy.require(Privilege::PaginaCredito);
    listSales();
}

void CreditListPage::MostrarRecibosCliente(Interaction&)
{
    m_policy.require(Privilege::PaginaCredito);
    const int row = selectedRow(kVentas);
    if (row < 0)
        return;
    // Receipts are looked up by the client's identity, so the list holds that client's receipts
    // from all of their sales, newest payment first. A row with no identity leaves the receipts
    // list as it was.
    const QString cedula = toText(list(kVentas).value(row, QStringLiteral("CEDULA"))).trimmed();
    if (cedula.isEmpty())
        return;
    Query query(m_db, kRecibosSql);
    query.bind(QStringLiteral("CED"), cedula).exec();
    setList(kRecibos, readRowSet(query));
}

void CreditListPage::ImprimirCarteraPorCobrar(Interaction& ui)
{
    m_policy.require(Privilege::PaginaCredito);
    ui.preview(carteraPorCobrar(m_db, m_settings, m_clock.now()));
}

void CreditListPage::ImprimirCreditosDelDia(Interaction& ui)
{
    m_policy.require(Privilege::PaginaCredito);
    const QDate dia = parseDateText(field(kFechaDia), m_settings.shortDateFormat());
    // An unreadable day stops here with a message and the focus on the box, before the AUX row is
    // written.
    if (!dia.isValid()) {
        ui.message(QStringLiteral("La fecha del día no es válida. Elíjala en el calendario e intente de nuevo."));
        ui.focus(kFechaDia);
        return;
    }
    // The day goes into the AUX row before the report is built.
    AuxValues aux;
    aux.fecha = dia;
    writeAux(m_db, aux);
    ui.preview(creditosDelDia(m_db, m_settings, m_clock.now()));
}
