#include "contracts/ClientSearchPage.h"

#include "app/Interaction.h"
#include "contracts/ClientPanel.h"
#include "db/Database.h"
#include "db/Query.h"

ClientSearchPage::ClientSearchPage(Database& db, ClientPanel& panel, QObject* parent)
    : Page(QStringLiteral("Tfbuscar"), QStringLiteral("Consultar clientes"), parent)
    , m_db(db)
    , m_panel(panel)
{
    declareField(kBuscar);
    declareList(kClientes);
    addOperation(kTecla, [this](Interaction& ui) { tecla(ui); });
    addOperation(kElegir, [this](Interaction& ui) { elegir(ui); });
}

void ClientSearchPage::activate() { }

void ClientSearchPage::tecla(Interaction&) { }

void ClientSearchPage::elegir(Interaction&) { }
