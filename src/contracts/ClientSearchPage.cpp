/*
 * Lists the clients in the search window and narrows the list with each key press, by identity
 * when the text starts with a digit and by name otherwise. A choice in the list goes one of two
 * ways, by mode. In credit mode the identity is kept for the credit sale window to read. In menu
 * mode it goes into the client panel, which then runs its list search. Either way the window is
 * asked to close with OK.
 */
#include "contracts/ClientSearchPage.h"

#include "base/Interaction.h"
#include "contracts/ClientPanel.h"
#include "db/Database.h"
#include "db/Query.h"

namespace {

// STARTING WITH matches the start of the value, case-sensitive, and takes a typed "%" or "_" as itself.
const QString kAllClients = QStringLiteral("SELECT * FROM CLIENTE");
// Used when the search text starts with a digit: "10" lists the clients whose CEDULA starts with
// "10", sorted by name.
const QString kByCedula = QStringLiteral("SELECT * FROM CLIENTE WHERE CEDULA STARTING WITH :prefix ORDER BY NOMBRES");
const QString kByNombres = QStringLiteral("SELECT * FROM CLIENTE WHERE NOMBRES STARTING WITH :prefix ORDER BY NOMBRES");

} // namespace

ClientSearchPage::ClientSearchPage(Database& db, ClientPanel& panel, QObject* parent)
    : Page(QStringLiteral("Tfbuscar"), QStringLiteral("Consultar clientes"), parent)
    , m_db(db)
    , m_panel(panel)
{
    declareField(kBuscar);
    declareList(kClientes);
    addOperation(kTecla, [this](Interaction& ui) { keyTyped(ui); });
    addOperation(kElegir, [this](Interaction& ui) { chooseClient(ui); });
}

void ClientSearchPage::activate()
{
    Query all(m_db, kAllClients);
    all.exec();
    setList(kClientes, readRowSet(all));
}

void ClientSearchPage::keyTyped(Interaction&)
{
    const QString text = field(kBuscar).trimmed();
    // Text of only blanks trims to empty and brings back the full list, as on activation.
    if (text.isEmpty()) {
        activate();
        return;
    }
    // Only the first character picks the column: "1ana" searches identities and "ana1" searches
    // names, each as a prefix of the trimmed text.
    const QChar first = text.front();
    const bool digit = first >= QLatin1Char('0') && first <= QLatin1Char('9');
    Query search(m_db, digit ? kByCedula : kByNombres);
    search.bind(QStringLiteral("prefix"), text).exec();
    setList(kClientes, readRowSet(search));
}

void ClientSearchPage::chooseClient(Interaction& ui)
{
    // A double-click with no row selected does nothing.
    const int row = selectedRow(kClientes);
    if (row < 0)
        return;
    const QString cedula = toText(list(kClientes).value(row, QStringLiteral("CEDULA")));
    // In credit mode the client panel is left untouched; the identity is only stored for
    // CedulaSeleccionada().
    if (m_mode == Mode::Credit) {
        m_cedulaSeleccionada = cedula;
        Q_EMIT closeRequested(true);
        return;
    }
    // The identity is put in the panel's box and focused before the panel's search runs.
    m_panel.setField(ClientPanel::kIdentificacion, cedula);
    ui.focus(ClientPanel::kIdentificacion);
    m_panel.searchFromList(ui);
    Q_EMIT closeRequested(true);
}
