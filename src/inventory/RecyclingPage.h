#pragma once

#include "base/Page.h"

#include <QSet>

class Clock;
class Database;
class Session;
struct PageContext;

// The window "Resiclaje//": an article that can no longer be sold or redeemed leaves the contracts in custody,
// the delinquent portfolio or the sales inventory and is kept in DESECHOS with its value. Nothing is posted.
class RecyclingPage : public Page
{
    Q_OBJECT
public:
    static inline const QString kWindow = QStringLiteral("Tfdesecho");
    static inline const QString kCaption = QStringLiteral("Resiclaje//");

    // The three read-only lists, one per tab; the tab on screen is the one the search filters.
    static inline const QString kRetroventa = QStringLiteral("Retroventa/Inventario"); // REGISTRO, DES, CAPITAL
    static inline const QString kCartera = QStringLiteral("Cartera/Moroso"); // ID, DESCRIPCION, CAPITAL
    static inline const QString kCompras = QStringLiteral("Compras/Directas"); // ID, DETALLE, VALOR
    static inline const QString kPagina = QStringLiteral("Pagina"); // one of the three list names

    static inline const QString kBuscar = QStringLiteral("Buscar Articulo:");
    // The selected article: its identifier in its table, its value as the list shows it, its description.
    static inline const QString kId = QStringLiteral("Id");
    static inline const QString kValor = QStringLiteral("Valor");
    static inline const QString kDescripcion = QStringLiteral("Descripcion");

    // Operations.
    static inline const QString kMostrar = QStringLiteral("Mostrar"); // the window is shown
    static inline const QString kTecla = QStringLiteral("Buscar"); // the search text changed
    static inline const QString kSeleccionar = QStringLiteral("Seleccionar"); // double-click on the tab's list
    static inline const QString kExportar = QStringLiteral("Exportar");
    static inline const QString kOcultar = QStringLiteral("Ocultar"); // the window left the screen

    // Where the selected article comes from.
    enum class Source { None = 0, Contract = 1, Portfolio = 2, Inventory = 3 };

    explicit RecyclingPage(const PageContext& context, QObject* parent = nullptr);

    void showWindow();
    void searchArticles();
    void selectArticle();
    void DarDeBajaArticulo(Interaction& ui);
    void hideWindow();
    // Another page wrote what `lists` show. Only a list on screen is read again (keeping its search); another one
    // is read when its tab comes on screen, and nothing at all while the window is hidden (showing it reads all).
    void othersWrote(const QObject* writer, const QStringList& lists);

    Source source() const { return m_source; }

Q_SIGNALS:
    // A write-off was recorded: the written-off list is stale.
    void articleWrittenOff();
    // It left custody, the portfolio or the sales inventory: that list is stale.
    void custodyChanged();
    void portfolioChanged();
    void inventoryWritten();

private:
    void runList(const QString& list, const QString& text);
    void listWritten(const QString& list);

    Database& m_db;
    Session& m_session;
    const Clock& m_clock;
    Source m_source = Source::None;
    bool m_shown = false;
    QSet<QString> m_stale; // lists written meanwhile, read when their tab comes on screen
};
