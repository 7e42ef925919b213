#pragma once

#include "base/Page.h"

class Database;

// The client panel over the operation window's pages (window "Tfmenu", page "Cliente"): finds, registers,
// updates and clears the client the pages work for.
class ClientPanel : public Page
{
    Q_OBJECT
public:
    static inline const QString kIdentificacion = QStringLiteral("Identificacion");
    static inline const QString kExp = QStringLiteral("Exp. Cedula");
    static inline const QString kCliente = QStringLiteral("Cliente");
    static inline const QString kSexo = QStringLiteral("Sexo");
    static inline const QString kResidencia = QStringLiteral("Residencia");
    static inline const QString kContacto = QStringLiteral("Contacto");
    static inline const QString kBuscar = QStringLiteral("Buscar:");
    static inline const QString kNuevo = QStringLiteral("Nuevo Cliente");
    static inline const QString kActualizar = QStringLiteral("Actualizar Datos Cliente");
    static inline const QString kLimpiar = QStringLiteral("Limpiar");

    ClientPanel(Database& db, QObject* parent = nullptr);

    void searchClient(Interaction& ui);
    void newClient(Interaction& ui);
    void updateClient(Interaction& ui);
    void clearClient(Interaction& ui);
    // The search as the client list runs it after a choice: the follow-up actions run even when the
    // operator did not ask to see the contracts (but never twice).
    void searchFromList(Interaction& ui);

    // A client chosen on another page (the custody list) is taken in as after a search where the operator asked to
    // see the contracts: they are listed, the identity goes in the box, and the follow-ups run.
    void takeClient(const QString& cedula, Interaction& ui);

Q_SIGNALS:
    // After "Yes" to seeing the client's contracts: the intake page lists them for this identity.
    void contractsRequested(const QString& cedula);
    // The panel holds the client, after a search where the operator asked to see the contracts and after every
    // choice in the client list: the additions page's "Consultar/Cliente", then the payments page's "Continuar".
    void clientFound(Interaction& ui);
    // The identity box holds another text, typed or put there.
    void identityChanged(const QString& cedula);
    // "Limpiar" emptied the panel: the purchases page and the intake pages start over.
    void cleared();
    // An unknown identity is about to open the search window, which then finishes the search in menu mode.
    void searchWindowOpening();

private:
    enum class Outcome { NotFound, Shown, ShownWithContracts };
    Outcome search(Interaction& ui);
    void runAfterSearch(Interaction& ui);

    Database& m_db;
};
