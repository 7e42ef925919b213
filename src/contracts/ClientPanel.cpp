#include "contracts/ClientPanel.h"

#include "app/Interaction.h"
#include "db/Database.h"
#include "db/Query.h"

ClientPanel::ClientPanel(Database& db, QObject* parent)
    : Page(QStringLiteral("Tfmenu"), QStringLiteral("Cliente"), parent)
    , m_db(db)
{
    for (const QString& label : { kIdentificacion, kExp, kCliente, kSexo, kResidencia, kContacto })
        declareField(label);
    addOperation(kBuscar, [this](Interaction& ui) { buscar(ui); });
    addOperation(kNuevo, [this](Interaction& ui) { nuevoCliente(ui); });
    addOperation(kActualizar, [this](Interaction& ui) { actualizar(ui); });
    addOperation(kLimpiar, [this](Interaction& ui) { limpiar(ui); });
}

void ClientPanel::buscar(Interaction&) { }

void ClientPanel::nuevoCliente(Interaction&) { }

void ClientPanel::actualizar(Interaction&) { }

void ClientPanel::limpiar(Interaction&)
{
    for (const auto& clear : onClear)
        clear();
}
