#pragma once

#include "base/Page.h"

#include <QByteArray>

class Clock;
class Database;
class Session;
class Settings;
struct PageContext;

// What the catalogue hands to the purchase page: the entry's name, its price in whole pesos, its category.
struct CatalogueEntry
{
    QString nombre;
    qint32 precio = 0;
    int idCategoria = 0;
    QString categoria; // the name of the entry's own category (empty when it is gone)
    QString tipo; // that category's kind: "ORO", "ELECTRODOMESTICO" or "VEHICULO"
    QByteArray foto; // empty: the entry has none
};

// The window "Catalogo": the articles the shop buys again and again, each with a price, a category and a photo;
// the categories and subcategories are created here; a tab lists and prints the contracts of a subcategory.
class CataloguePage : public Page
{
    Q_OBJECT
public:
    static inline const QString kWindow = QStringLiteral("TFcata");
    static inline const QString kCaption = QStringLiteral("Catalogo");

    // Bottom bar: the category number kept for a save, and the one chosen last on either of the first two tabs.
    static inline const QString kNumeroGuardar = QStringLiteral("Categoria/Guardar");
    static inline const QString kNumeroElegido = QStringLiteral("Categoria/Elegida");

    // Tab "Registrar/Catalogo".
    static inline const QString kTipo = QStringLiteral("Tipo de Categoria:");
    // "1" while the kind's caption shows in red (a category asked for without a kind).
    static inline const QString kTipoMarcado = QStringLiteral("Tipo de Categoria:/Marcado");
    static inline const QString kCategorias = QStringLiteral("Categoria:"); // ID, CATEGORIA
    static inline const QString kSubcategorias = QStringLiteral("Subcategoria:"); // SUBCATEGORIA
    static inline const QString kNombre = QStringLiteral("Nombre (Articulo)");
    static inline const QString kPrecio = QStringLiteral("Precio (Articulo):");
    static inline const QString kFoto = QStringLiteral("Foto");

    // Tab "Catalogo".
    static inline const QString kCategoriasCatalogo = QStringLiteral("Catalogo/Categoria"); // ID, CATEGORIA, DES
    static inline const QString kCatalogo = QStringLiteral("Catalogo"); // IDARTICULO, NOMBRE, PRECIO, IDCATEGORIA
    static inline const QString kFotoCatalogo = QStringLiteral("Catalogo/Foto"); // the list's current entry

    // Tab "Consultar/Inventario por Categoria".
    static inline const QString kItem = QStringLiteral("ITEM:");
    static inline const QString kCategoriasInventario = QStringLiteral("CATEGORIA"); // ID, CATEGORIA
    static inline const QString kSubcategoriasInventario = QStringLiteral("SUBCATEGORIA"); // SUBCATEGORIA
    // The choice beside the print: "Retroventa", "Cartera/Moroso" or empty.
    static inline const QString kOrigen = QStringLiteral("Origen");
    static inline const QString kRetroventa = QStringLiteral("Retroventa");
    static inline const QString kCarteraMoroso = QStringLiteral("Cartera/Moroso");
    static inline const QString kInventario = QStringLiteral("Inventario"); // ORIGEN, DESCRIPCION, TIPO

    // Operations.
    static inline const QString kMostrar = QStringLiteral("Mostrar"); // the window is shown
    static inline const QString kActivar = QStringLiteral("Activar"); // the window becomes active
    static inline const QString kElegirCategoria = QStringLiteral("Elegir Categoria"); // a pick on the first tab
    static inline const QString kCrearCategoria = QStringLiteral("Este es el botón para crear categorias");
    static inline const QString kCrearSubcategoria = QStringLiteral("Este es el botón para crear subcategorias';");
    static inline const QString kCargarFoto = QStringLiteral("Cargar foto");
    static inline const QString kGuarda = QStringLiteral("Guarda");
    static inline const QString kElegirCategoriaCatalogo = QStringLiteral("Catalogo/Elegir Categoria");
    static inline const QString kPasar = QStringLiteral("Pasar al formulario"); // double-click on an entry
    static inline const QString kElegirItem = QStringLiteral("Elegir ITEM");
    static inline const QString kElegirCategoriaInventario = QStringLiteral("Elegir CATEGORIA");
    static inline const QString kConsultar = QStringLiteral("Consultar");
    static inline const QString kImprimir = QStringLiteral("Imprimir");

    explicit CataloguePage(const PageContext& context, QObject* parent = nullptr);

    void showWindow(Interaction& ui);
    void activate();
    void chooseCategory();
    void CrearCategoria(Interaction& ui);
    void CrearSubcategorias(Interaction& ui);
    void GuardarArticuloCatalogo(Interaction& ui);
    void Cargar();
    void PasarDatosAlFormulario(Interaction& ui);
    void chooseKind(Interaction& ui);
    void chooseInventoryCategory();
    void ConsultarInventarioPorCategoria(Interaction& ui);
    void ImprimirInventarioPorSubcategoria(Interaction& ui);
    // The category pickers again, as on show (after a category was added or the grids changed them).
    void fillCategoryPickers();
    void CargarCategorias();

Q_SIGNALS:
    // An entry goes to the purchase page of the operation window.
    void entryHandedOff(const CatalogueEntry& entry);
    // The entry had a photo: the operation window comes forward and this window closes.
    void closeRequested();
    // An entry was saved; the text says which, for the window's status line.
    void saved(const QString& notice);
    // A category was added here: the other category choosers are stale.
    void categoriesChanged(Interaction& ui);

private:
    void showCurrentPhoto();
    void reloadCatalogue();
    void fillSubcategories(const QString& list, int idCategoria);

    Database& m_db;
    Session& m_session;
    const Settings& m_settings;
    const Clock& m_clock;
    // Kept for the run: the category the operator chose last on the first tab, and whether it was chosen since
    // the picker was last filled (the pre-selected first entry is nobody's choice).
    int m_keptCategory = 0;
    bool m_chosenSinceFill = false;
    QVariant m_shownEntry;
    QVariant m_catalogueFilter; // the category the catalogue tab lists; none: every entry
};
