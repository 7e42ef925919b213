#pragma once

#include "base/Page.h"
#include "ledger/Ledger.h"

#include <QDate>
#include <optional>

class RetroventaPage;
struct Refusal;

// One sub-page of the contract intake: gold ("Oro"), appliances and other articles, or vehicles.
// The three compute alike and save one RETROVENTA row each, with the checks and columns of their kind.
class IntakeSubPage : public Page
{
    Q_OBJECT
public:
    using Kind = Ledger::IntakeKind;

    static inline const QString kOroCaption = QStringLiteral("Oro");
    static inline const QString kArticuloCaption
        = QStringLiteral("Electrodomesticos/Dispositivos electricos/Accesorios/Herramientas");
    static inline const QString kVehiculoCaption = QStringLiteral("Vehiculos");

    static inline const QString kCategoria = QStringLiteral("Categoria:");
    static inline const QString kPrecio = QStringLiteral("Precio/Compra");
    static inline const QString kCategorias = QStringLiteral("Categorias"); // chooser entries: ID, CATEGORIA
    static inline const QString kSubcategorias = QStringLiteral("Subcategorias"); // chooser entries: SUBCATEGORIA
    static inline const QString kFoto = QStringLiteral("foto");
    static inline const QString kCalcular = QStringLiteral("Calcular");
    static inline const QString kGuardar = QStringLiteral("Guardar");
    static inline const QString kCargarFoto = QStringLiteral("Cargar foto");
    static inline const QString kNuevaCategoria = QStringLiteral("NUEVA CATEGORIA");
    // An entry picked in the category chooser, even the one it already shows: its subcategories again.
    static inline const QString kElegirCategoria = QStringLiteral("Elegir Categoria");
    static inline const QString kImprimir = QStringLiteral("Imprimir");
    // A save refused because the price, term or rate changed after the figures were computed.
    static inline const QString kCalcularDeNuevo
        = QStringLiteral("El precio, el plazo o la prórroga cambiaron después de Calcular. Presione Calcular para ver "
                         "las cifras nuevas y luego Guardar.");

    // Gold
    static inline const QString kDescripcion = QStringLiteral("Descripcion:");
    static inline const QString kGramos = QStringLiteral("Total GR (P.T.)");
    static inline const QString kGramosLibres = QStringLiteral("Total GR_LIB (P.L.)");
    // Appliances
    static inline const QString kReferencia = QStringLiteral("Referencia:");
    // Vehicles
    static inline const QString kDescripcionVehiculo = QStringLiteral("Descripcion/Bicicleta:");
    static inline const QString kMarca = QStringLiteral("Marca:");
    static inline const QString kColor = QStringLiteral("Color:");
    static inline const QString kMotor = QStringLiteral("Numero de Motor:");
    static inline const QString kModelo = QStringLiteral("Modelo:");
    static inline const QString kPropiedad = QStringLiteral("Propiedad de:");
    static inline const QString kTipoVehiculo = QStringLiteral("Tipo de Vehiculo:");
    static inline const QString kPlacas = QStringLiteral("Placas:");
    static inline const QString kCilindraje = QStringLiteral("Cilindraje:");
    static inline const QString kChasis = QStringLiteral("Numero de Chasis :");
    static inline const QString kServicio = QStringLiteral("Servicio :");
    static inline const QString kLinea = QStringLiteral("Linea:");
    static inline const QString kCarroseria = QStringLiteral("Carroseria:");

    IntakeSubPage(Kind kind, RetroventaPage& band, QObject* parent = nullptr);

    Kind kind() const { return m_kind; }
    // The subcategory chooser's label and the new-subcategory button's caption differ by kind.
    QString subcategoryLabel() const;
    QString newSubcategoryCaption() const;
    // "ORO", "ELECTRODOMESTICO" or "VEHICULO".
    QString des() const;

    void CalcularRetroventa(Interaction& ui);
    void Guardar(Interaction& ui);
    void CrearCategoria(Interaction& ui);
    void CrearSubcategorias(Interaction& ui);
    void loadPhoto(Interaction& ui);
    // Previews the contract selected for printing (the one saved last, unless another document has
    // changed the selection since) in this sub-page's layout.
    void ImprimirContrato(Interaction& ui);

    // Fills the category chooser; gold and appliances show their first entry, vehicles none. The
    // subcategory chooser stays as it is until the operator changes the category.
    void fillCategories();
    // What the client panel's "Limpiar" does to this sub-page.
    void clearForNewClient();
    // Back to "ready to compute".
    void readyToCompute();

Q_SIGNALS:
    // A new category: every category chooser is refilled (the operation window's first-display routine).
    void categoryAdded(Interaction& ui);
    // A contract was saved: it is an article in custody, and the lists that show those are stale.
    void saved();

private:
    struct Intake;
    QString here(const QString& label) const;
    std::optional<Refusal> checkClient();
    bool termGiven(Interaction& ui);
    std::optional<Refusal> checkFigures();
    std::optional<Intake> intakeFromFields(Interaction& ui);
    qint32 writeIntake(Intake intake);
    void showIntakeSaved(Interaction& ui, qint32 registro, const QString& cedula);

    void ListarSubcategorias();
    QString chosenCategory() const;
    int chosenCategoryId() const;
    void resetAfterSave(Interaction& ui);
    // An entry the computation read has changed: its figures no longer hold.
    void entriesChanged();

    // What "Calcular" worked out and the entries it read. A save stores these figures, and only while the
    // entries still read the same.
    struct Computed
    {
        QString price, term, rate;
        qint32 monthly = 0, total = 0, repurchase = 0;
        QDate payment, grace;
    };
    std::optional<Computed> m_computed;

    Kind m_kind;
    RetroventaPage& m_band;
    bool m_filling = false;
};
