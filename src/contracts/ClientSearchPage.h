#pragma once

#include "base/Page.h"

class Database;
class ClientPanel;

// Tfbuscar, "Consultar clientes": lists the clients and finds them by the start of the identity or name.
class ClientSearchPage : public Page
{
    Q_OBJECT
public:
    enum class Mode { Menu, Credit };

    static inline const QString kBuscar = QStringLiteral("Buscar  por Ident/o Nombres de Clientes");
    static inline const QString kClientes = QStringLiteral("Clientes"); // the list
    static inline const QString kTecla = QStringLiteral("Tecla"); // a key press in the search box
    static inline const QString kElegir = QStringLiteral("Elegir"); // double-click on the selected row

    ClientSearchPage(Database& db, ClientPanel& panel, QObject* parent = nullptr);

    void setMode(Mode mode) { m_mode = mode; }
    Mode mode() const { return m_mode; }
    // In credit mode: the identity chosen, for the credit sale window.
    QString CedulaSeleccionada() const { return m_cedulaSeleccionada; }

    // When the window becomes active: every client.
    void activate();
    // A key press: the search box's text as it was before that key decides the query.
    void keyTyped(Interaction& ui);
    void chooseClient(Interaction& ui);

Q_SIGNALS:
    // The window closes (credit mode: with OK).
    void closeRequested(bool accepted);

private:
    Database& m_db;
    ClientPanel& m_panel;
    Mode m_mode = Mode::Menu;
    QString m_cedulaSeleccionada;
};
