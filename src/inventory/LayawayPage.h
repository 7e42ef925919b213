#pragma once

#include "base/Page.h"
#include "inventory/ArticlePicker.h"

class Clock;
class Database;
class Session;
class Settings;
struct PageContext;

// The window "Plan separe": one inventory article set aside for a registered client, who pays a first part now
// and the rest in instalments (the window "Recibo/Ingreso/Plan separe").
class LayawayPage : public Page
{
    Q_OBJECT
public:
    static inline const QString kWindow = QStringLiteral("TFPLAN");
    static inline const QString kCaption = QStringLiteral("Plan separe");

    // Top band: the chosen client's identity, "Idcliente" until one is chosen.
    static inline const QString kIdCliente = QStringLiteral("Idcliente");
    static inline const QString kSinCliente = QStringLiteral("Idcliente");
    static inline const QString kFecha = QStringLiteral("Fecha");
    static inline const QString kBuscar = QStringLiteral("Buscar/Articulo");
    // The plan fields: the article chosen, its price and the first payment. The cost and the article's SEPARE
    // are kept apart from what the operator types.
    static inline const QString kId = QStringLiteral("ID");
    static inline const QString kArticulo = QStringLiteral("ARTICULO");
    static inline const QString kVenta = QStringLiteral("Valor de Venta");
    static inline const QString kCosto = QStringLiteral("Costo");
    static inline const QString kSepare = QStringLiteral("Separe");
    static inline const QString kPago = QStringLiteral("Valor a Pagar");
    // Bottom band: the next plan number and the receipt number of the last plan saved.
    static inline const QString kPlanNumero = QStringLiteral("Plan/Siguiente");
    static inline const QString kRecibo = QStringLiteral("RECIBO NUMERO");

    // The client picker: every client by name, each with its identity.
    static inline const QString kClientes = QStringLiteral("Identi/Cliente.");
    // Every inventory row (sold-out and hidden ones too), or what the search found.
    static inline const QString kArticulos = QStringLiteral("Articulos");
    static inline const QStringList kArticulosColumns
        = { QStringLiteral("ID"), QStringLiteral("DETALLE"), QStringLiteral("VENTA"), QStringLiteral("VALOR"),
              QStringLiteral("SEPARE"), QStringLiteral("MES1"), QStringLiteral("CANTIDAD") };
    static inline const QString kFoto = QStringLiteral("Foto"); // the list's current row only

    // Operations.
    static inline const QString kMostrar = QStringLiteral("Mostrar"); // the window is shown
    static inline const QString kActivar = QStringLiteral("Activar"); // the window becomes active
    // A key pressed in "Buscar/Articulo": the field holds the text as it was before that key.
    static inline const QString kTecla = QStringLiteral("Buscar/Articulo/Tecla");
    static inline const QString kSeleccionar = QStringLiteral("Seleccionar"); // double-click on the list
    static inline const QString kGuardar = QStringLiteral("Guardar /P.S");
    static inline const QString kImprimir = QStringLiteral("IMPRIMIR RECIBO");

    explicit LayawayPage(const PageContext& context, QObject* parent = nullptr);

    // The window is shown: the client picker, then what each activation does.
    void showWindow();
    void activate();
    void BuscarArticulo();
    void selectArticle(Interaction& ui);
    void CalcularPrecioVenta(Interaction& ui);
    void GuardarPlanSepare(Interaction& ui);
    void ImprimirReciboPlan(Interaction& ui);

    bool canLoadMore() const { return m_articulos.rows().canLoadMore(); }
    void loadMore();
    // `writer` wrote COMDIRECTA: the list re-runs its statement, unless this page wrote it (it re-ran already).
    void inventoryWrittenBy(const QObject* writer);

Q_SIGNALS:
    // A plan was opened: the plan lists are stale.
    void planSaved();
    // Units left the inventory: the other inventory lists are stale.
    void inventoryWritten();

private:
    void refreshList();
    void clearClient();
    void clearArticle();

    Database& m_db;
    Session& m_session;
    const Settings& m_settings;
    const Clock& m_clock;
    ArticlePicker m_articulos;
};
