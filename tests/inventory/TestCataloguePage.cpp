/*
 * Drives CataloguePage through Core the way the operator would. A Fixture opens the database,
 * signs a role in and seeds four categories with two subcategories. It then runs named operations
 * through run() with a ScriptedInteraction that records messages, errors, prompts and reports. The
 * tests check several things: a pre-selected picker row does not count as a choice until
 * kElegirCategoria runs, and save refusals come in a fixed order and write nothing. Entries are
 * filtered and handed to PurchasesPage, categories and subcategories are created from prompts,
 * inventory is listed and printed, and the restricted role is refused.
 */
#include "app/Core.h"
#include "app/ScriptedInteraction.h"
#include "base/Errors.h"
#include "base/Session.h"
#include "db/Query.h"
#include "inventory/CataloguePage.h"
#include "inventory/PurchasesPage.h"
#include "reports/PdfText.h"
#include "support/Seed.h"
#include "support/TestDatabase.h"

#include <QBuffer>
#include <QImage>
#include <QSignalSpy>
#include <QtTest>

namespace {

const QDate kToday(2026, 12, 13);

// Builds a PNG of a fixed size and colour, so two calls give equal bytes and a stored FOTO can be
// compared with a fresh call.
QByteArray pngBytes(int width = 16, int height = 20)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkYellow);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Owns the test database, the Core built on its settings and clock, and the scripted UI; members
// are constructed in declaration order, so test exists before core uses it.
struct Fixture
{
    // Each Fixture starts signed in with the given role, so role checks in Core see it from the
    // first operation.
    explicit Fixture(const QString& role = QStringLiteral("admin"))
        : test(kToday)
        , core(test.settings(), test.clock())
    {
        core.openDatabase();
        Session& session = core.session();
        session.role = role;
        session.signedIn = true;
        // ANILLOS sorts first, then CADENAS, RELOJES, TELEVISORES.
        execSql(db(), QStringLiteral("INSERT INTO CATEGORIA (ID, CATEGORIA, DES) VALUES (4, 'RELOJES', 'ORO')"));
        execSql(db(), QStringLiteral("INSERT INTO CATEGORIA (ID, CATEGORIA, DES) VALUES (5, 'ANILLOS', 'ORO')"));
        execSql(db(), QStringLiteral("INSERT INTO CATEGORIA (ID, CATEGORIA, DES) VALUES (6, 'CADENAS', 'ORO')"));
        execSql(db(),
            QStringLiteral("INSERT INTO CATEGORIA (ID, CATEGORIA, DES) VALUES (7, 'TELEVISORES', 'ELECTRODOMESTICO')"));
        // Only ANILLOS (5) and RELOJES (4) get a subcategory; CADENAS and TELEVISORES start with
        // none.
        execSql(db(), QStringLiteral("INSERT INTO CATEGORIA1 (IDCATEGORIA, SUBCATEGORIA) VALUES (5, 'ORO 18K')"));
        execSql(db(), QStringLiteral("INSERT INTO CATEGORIA1 (IDCATEGORIA, SUBCATEGORIA) VALUES (4, 'PULSO')"));
    }

    Database& db() { return core.database(); }
    CataloguePage& page() { return core.catalogue(); }

    // Mirrors opening the window: the menu activation, then show, then activate. The UI log is
    // cleared afterwards, so later assertions see only their own messages.
    void open()
    {
        core.menu().activate();
        QVERIFY(page().run(CataloguePage::kMostrar, ui));
        QVERIFY(page().run(CataloguePage::kActivar, ui));
        ui.clear();
    }

    // Returns the first row whose trimmed text in column equals value, or -1 when none does.
    int rowWhere(const QString& list, const QString& column, const QString& value)
    {
        const RowSet rows = page().list(list);
        for (int row = 0; row < rows.size(); ++row)
            if (toText(rows.value(row, column)).trimmed() == value)
                return row;
        return -1;
    }

    // Selecting alone is not a choice; the operation run afterwards is what makes it count.
    void choose(const QString& list, const QString& operation, const QString& categoria)
    {
        page().selectRow(list, rowWhere(list, QStringLiteral("CATEGORIA"), categoria));
        QVERIFY(page().run(operation, ui));
    }

    // Fills name, price and picture, clears the log, and returns run's result. That result stays
    // true even when the save is refused with a message, so callers check messages and rows
    // instead.
    bool save(const QString& nombre, const QString& precio, const QByteArray& foto = pngBytes())
    {
        page().setField(CataloguePage::kNombre, nombre);
        page().setField(CataloguePage::kPrecio, precio);
        page().setPicture(CataloguePage::kFoto, foto);
        ui.clear();
        return page().run(CataloguePage::kGuarda, ui);
    }

    QVariant value(const QString& sql)
    {
        Query query(db(), sql);
        query.exec();
        return query.next() ? query.value(0) : QVariant();
    }

    // Joins every CATALOGO row as "id:category:name:price" in id order, separated by commas, for
    // example "1:4:Reloj Casio :125000.00".
    QString catalogo()
    {
        return value(QStringLiteral("SELECT LIST(IDARTICULO || ':' || IDCATEGORIA || ':' || NOMBRE || ':' || PRECIO) "
                                    "FROM (SELECT * FROM CATALOGO ORDER BY IDARTICULO)"))
            .toString();
    }

    TestDatabase test;
    Core core;
    ScriptedInteraction ui;
};

} // namespace

class TestCataloguePage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void showPreselectsWithoutChoosing();
    void savesAnEntryUnderTheChosenCategory();
    void theCategoryThatSortsFirstIsSavedOnceChosen();
    void refusalsInTheirOrderWriteNothing_data();
    void refusalsInTheirOrderWriteNothing();
    void theCategoryFilterListsItsEntriesByName();
    void handsAnEntryToThePurchasePage_data();
    void handsAnEntryToThePurchasePage();
    void newCategoryNeedsAKindAndRefillsThePickers();
    void newSubcategoriesOfTheChosenCategory();
    void kindListsItsCategoriesOrSaysThereAreNone();
    void consultaListsTheContractsOfTheCategory();
    void printsTheContractsOfTheSubcategory_data();
    void printsTheContractsOfTheSubcategory();
    void theRestrictedRoleIsRefusedInTheCore();
};

void TestCataloguePage::showPreselectsWithoutChoosing()
{
    Fixture f;
    f.open();
    // After opening, the first category by name is highlighted while the number kept for saving
    // stays empty.
    QCOMPARE(f.page().selectedRow(CataloguePage::kCategorias), 0);
    QCOMPARE(toText(f.page().list(CataloguePage::kCategorias).value(0, QStringLiteral("CATEGORIA"))),
        QStringLiteral("ANILLOS"));
    // Nothing loaded, nothing kept.
    QVERIFY(f.page().list(CataloguePage::kSubcategorias).isEmpty());
    QCOMPARE(f.page().field(CataloguePage::kNumeroGuardar), QString());
    // The catalogue tab's picker shows its second entry.
    QCOMPARE(f.page().selectedRow(CataloguePage::kCategoriasCatalogo), 1);
    QCOMPARE(f.ui.messages(), QStringList {});
}

void TestCataloguePage::savesAnEntryUnderTheChosenCategory()
{
    Fixture f;
    f.open();
    f.choose(CataloguePage::kCategorias, CataloguePage::kElegirCategoria, QStringLiteral("RELOJES"));
    // Choosing RELOJES sets both the number used for saving and the number shown to 4, and loads
    // its one subcategory.
    QCOMPARE(f.page().field(CataloguePage::kNumeroGuardar), QStringLiteral("4"));
    QCOMPARE(f.page().field(CataloguePage::kNumeroElegido), QStringLiteral("4"));
    QCOMPARE(toText(f.page().list(CataloguePage::kSubcategorias).value(0, QStringLiteral("SUBCATEGORIA"))),
        QStringLiteral("PULSO"));
    // The trailing space in the name is kept, and dots are read as thousands separators: "125.000"
    // is stored as 125000.00.
    QVERIFY(f.save(QStringLiteral("Reloj Casio "), QStringLiteral("125.000")));
    // A comma is read as the decimal mark: "98.500,5" is stored as 98500.50.
    QVERIFY(f.save(QStringLiteral("Reloj Orient"), QStringLiteral("98.500,5")));
    QCOMPARE(f.ui.messages(), QStringList {});
    QCOMPARE(f.catalogo(), QStringLiteral("1:4:Reloj Casio :125000.00,2:4:Reloj Orient:98500.50"));
    QCOMPARE(f.value(QStringLiteral("SELECT FOTO FROM CATALOGO WHERE IDARTICULO = 1")).toByteArray(), pngBytes());
    // A successful save resets the form to an empty name, a price of "0" and no picture.
    QCOMPARE(f.page().field(CataloguePage::kNombre), QString());
    QCOMPARE(f.page().field(CataloguePage::kPrecio), QStringLiteral("0"));
    QVERIFY(f.page().picture(CataloguePage::kFoto).isEmpty());
    QCOMPARE(f.page().list(CataloguePage::kCatalogo).size(), 2);
}

void TestCataloguePage::theCategoryThatSortsFirstIsSavedOnceChosen()
{
    Fixture f;
    f.open();
    // Displayed but chosen by nobody: refused.
    QVERIFY(f.save(QStringLiteral("Anillo"), QStringLiteral("50.000")));
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("Debe seleccionar una opción válida.") });
    QCOMPARE(countRows(f.db(), QStringLiteral("CATALOGO")), 0);
    // The operator picks the very entry shown: now it counts.
    QVERIFY(f.page().run(CataloguePage::kElegirCategoria, f.ui));
    QVERIFY(f.save(QStringLiteral("Anillo"), QStringLiteral("50.000")));
    QCOMPARE(f.ui.messages(), QStringList {});
    QCOMPARE(f.catalogo(), QStringLiteral("1:5:Anillo:50000.00"));
    // Reopening the window shows the pre-selection again: refused again until a choice.
    QVERIFY(f.page().run(CataloguePage::kMostrar, f.ui));
    QVERIFY(f.save(QStringLiteral("Anillo 2"), QStringLiteral("1")));
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("Debe seleccionar una opción válida.") });
    // The number 5 is still displayed, yet the save is refused: it is the choice itself that is
    // cleared by kMostrar.
    QCOMPARE(f.page().field(CataloguePage::kNumeroGuardar), QStringLiteral("5"));
}

void TestCataloguePage::refusalsInTheirOrderWriteNothing_data()
{
    QTest::addColumn<QString>("nombre");
    QTest::addColumn<QString>("precio");
    QTest::addColumn<QByteArray>("foto");
    QTest::addColumn<bool>("choose");
    // An empty message or error means none may be shown; "*" means exactly one, of any text.
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("error");
    const QByteArray png = pngBytes();
    // The picture is checked first: with no picture and no choice, the picture message wins.
    QTest::newRow("no picture") << "Reloj"
                                << "1000" << QByteArray() << false << "Debe seleccionar una imagen antes de continuar."
                                << "";
    QTest::newRow("not a picture") << "Reloj"
                                   << "1000" << QByteArray("texto") << true
                                   << "Debe seleccionar una imagen antes de continuar."
                                   << "";
    // The choice is checked before the name, so an empty name with no choice only reports the
    // missing choice.
    QTest::newRow("no choice") << ""
                               << "1000" << png << false << "Debe seleccionar una opción válida."
                               << "";
    // A name of blanks passes the earlier checks and is refused as an error rather than a message.
    QTest::newRow("blank name") << "   "
                                << "1000" << png << true << ""
                                << "El nombre de la Categoria no puede estar vacío.";
    QTest::newRow("name too long") << QString(201, QLatin1Char('x')) << "1000" << png << true << "*"
                                   << "";
    QTest::newRow("negative price") << "Reloj"
                                    << "-5" << png << true << "*"
                                    << "";
    QTest::newRow("price beyond whole pesos") << "Reloj"
                                              << "3.000.000.000" << png << true
                                              << "El precio excede el valor permitido (2.147.483.647). Escriba un "
                                                 "precio menor."
                                              << "";
    // Not a number: the standard conversion error.
    QTest::newRow("empty price") << "Reloj"
                                 << "" << png << true << ""
                                 << "*";
}

void TestCataloguePage::refusalsInTheirOrderWriteNothing()
{
    QFETCH(QString, nombre);
    QFETCH(QString, precio);
    QFETCH(QByteArray, foto);
    QFETCH(bool, choose);
    QFETCH(QString, message);
    QFETCH(QString, error);
    Fixture f;
    f.open();
    if (choose)
        f.choose(CataloguePage::kCategorias, CataloguePage::kElegirCategoria, QStringLiteral("CADENAS"));
    f.save(nombre, precio, foto);
    auto matches = [](const QStringList& got, const QString& wanted) {
        if (wanted.isEmpty())
            return got.isEmpty();
        return got.size() == 1 && (wanted == QLatin1String("*") || got.first() == wanted);
    };
    QVERIFY2(matches(f.ui.messages(), message), qPrintable(f.ui.messages().join(QLatin1Char('|'))));
    QVERIFY2(matches(f.ui.errors(), error), qPrintable(f.ui.errors().join(QLatin1Char('|'))));
    // Whatever the refusal, no CATALOGO row was written.
    QCOMPARE(countRows(f.db(), QStringLiteral("CATALOGO")), 0);
}

void TestCataloguePage::theCategoryFilterListsItsEntriesByName()
{
    Fixture f;
    f.open();
    f.choose(CataloguePage::kCategorias, CataloguePage::kElegirCategoria, QStringLiteral("RELOJES"));
    f.save(QStringLiteral("Reloj Seiko"), QStringLiteral("300"));
    f.save(QStringLiteral("Reloj Casio"), QStringLiteral("200"));
    f.choose(CataloguePage::kCategorias, CataloguePage::kElegirCategoria, QStringLiteral("CADENAS"));
    f.save(QStringLiteral("Cadena"), QStringLiteral("100"));
    QCOMPARE(f.page().list(CataloguePage::kCatalogo).size(), 3);
    // The catalogue tab's own picker filters the list; choosing RELOJES there sets the displayed
    // number to 4.
    f.choose(CataloguePage::kCategoriasCatalogo, CataloguePage::kElegirCategoriaCatalogo, QStringLiteral("RELOJES"));
    QCOMPARE(f.page().field(CataloguePage::kNumeroElegido), QStringLiteral("4"));
    const RowSet rows = f.page().list(CataloguePage::kCatalogo);
    QCOMPARE(rows.size(), 2);
    // The filtered rows are ordered by name, so Casio comes before Seiko even though Seiko was
    // saved first.
    QCOMPARE(toText(rows.value(0, QStringLiteral("NOMBRE"))), QStringLiteral("Reloj Casio"));
    QCOMPARE(f.page().picture(CataloguePage::kFotoCatalogo), pngBytes());
    // Activation clears the right label.
    QVERIFY(f.page().run(CataloguePage::kActivar, f.ui));
    QCOMPARE(f.page().field(CataloguePage::kNumeroElegido), QString());
}

void TestCataloguePage::handsAnEntryToThePurchasePage_data()
{
    QTest::addColumn<QByteArray>("foto");
    QTest::addColumn<QString>("precio");
    QTest::addColumn<QString>("valorCompra");
    QTest::addColumn<bool>("closes");
    // The price with cents is rounded to whole pesos and written with dot thousands: 125000.5
    // becomes "125.001" and 98499.49 becomes "98.499".
    QTest::newRow("with a photo") << pngBytes() << "125000.5"
                                  << "125.001" << true;
    QTest::newRow("without a photo") << QByteArray() << "98499.49"
                                     << "98.499" << false;
}

void TestCataloguePage::handsAnEntryToThePurchasePage()
{
    QFETCH(QByteArray, foto);
    QFETCH(QString, precio);
    QFETCH(QString, valorCompra);
    QFETCH(bool, closes);
    Fixture f;
    // An entry of RELOJES saved elsewhere, perhaps without a photo and with a price with cents.
    Query(f.db(),
        QStringLiteral("INSERT INTO CATALOGO (IDARTICULO, IDCATEGORIA, NOMBRE, PRECIO, FOTO) VALUES (9, 4, "
                       "'Reloj Casio', :precio, :foto)"))
        .bind(QStringLiteral("precio"), precio.toDouble())
        .bind(QStringLiteral("foto"), foto.isEmpty() ? QVariant(QMetaType::fromType<QByteArray>()) : QVariant(foto))
        .exec();
    f.open();
    PurchasesPage& purchases = f.core.purchases();
    // What an earlier purchase left on the page: a television's kind, category, cost, barcode and photo.
    purchases.setField(PurchasesPage::kTipo, QStringLiteral("ELECTRODOMESTICO"));
    purchases.setField(PurchasesPage::kCategoria, QStringLiteral("TELEVISORES"));
    purchases.setField(PurchasesPage::kSubcategoria, QStringLiteral("LED"));
    purchases.setField(PurchasesPage::kValorUnitario, QStringLiteral("400.000"));
    purchases.setField(PurchasesPage::kValorVenta, QStringLiteral("600.000"));
    purchases.setField(PurchasesPage::kCantidad, QStringLiteral("3"));
    purchases.setField(PurchasesPage::kCodigoBarra, QStringLiteral("7702"));
    purchases.setField(PurchasesPage::kIdCompra, QStringLiteral("12"));
    purchases.setPicture(PurchasesPage::kFoto, QByteArray("earlier"));
    // The spies count whether the catalogue asked to close and whether the purchase page asked to
    // be shown.
    QSignalSpy closed(&f.page(), &CataloguePage::closeRequested);
    QSignalSpy shown(&purchases, &PurchasesPage::showRequested);
    // The catalogue tab's picker shows CADENAS; the entry is a watch all the same.
    QCOMPARE(toText(f.page()
                        .list(CataloguePage::kCategoriasCatalogo)
                        .value(f.page().selectedRow(CataloguePage::kCategoriasCatalogo), QStringLiteral("CATEGORIA"))),
        QStringLiteral("CADENAS"));
    // The entry is found by its id, not by its row position, because the list is ordered by name.
    f.page().selectRow(CataloguePage::kCatalogo,
        f.rowWhere(CataloguePage::kCatalogo, QStringLiteral("IDARTICULO"), QStringLiteral("9")));
    QVERIFY(f.page().run(CataloguePage::kPasar, f.ui));
    QCOMPARE(purchases.field(PurchasesPage::kDescripcion), QStringLiteral("Reloj Casio"));
    QCOMPARE(purchases.field(PurchasesPage::kValorCompra), valorCompra);
    // The category comes from the entry itself (4, RELOJES), and the kind comes from that
    // category's DES, ORO.
    QCOMPARE(purchases.field(PurchasesPage::kIdCategoria), QStringLiteral("4"));
    QCOMPARE(purchases.field(PurchasesPage::kCategoria), QStringLiteral("RELOJES"));
    QCOMPARE(purchases.field(PurchasesPage::kTipo), QStringLiteral("ORO"));
    // Its subcategories are there to choose from.
    QCOMPARE(purchases.list(PurchasesPage::kSubcategorias).size(), 1);
    QCOMPARE(purchases.picture(PurchasesPage::kFoto), foto);
    // Nothing of the earlier article stays: a new purchase, not more units of article 12.
    QCOMPARE(purchases.field(PurchasesPage::kSubcategoria), QString());
    QCOMPARE(purchases.field(PurchasesPage::kValorUnitario), QString());
    QCOMPARE(purchases.field(PurchasesPage::kValorVenta), QStringLiteral("0"));
    QCOMPARE(purchases.field(PurchasesPage::kCantidad), QStringLiteral("1"));
    QCOMPARE(purchases.field(PurchasesPage::kCodigoBarra), QString());
    QCOMPARE(purchases.field(PurchasesPage::kIdCompra), PurchasesPage::kIdCompra);
    QCOMPARE(shown.size(), 1);
    // The catalogue closes only when the entry has a photo; the purchase page is shown either way.
    QCOMPARE(closed.size(), closes ? 1 : 0);
}

void TestCataloguePage::newCategoryNeedsAKindAndRefillsThePickers()
{
    Fixture f;
    f.open();
    QVERIFY(f.page().run(CataloguePage::kCrearCategoria, f.ui));
    // With no kind set, the operator is told to pick one, focus moves to the kind field and the
    // field is marked.
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("Por favor, selecciona una opción.") });
    QCOMPARE(f.ui.texts(QStringLiteral("focus")), QStringList { CataloguePage::kTipo });
    QCOMPARE(f.page().field(CataloguePage::kTipoMarcado), QStringLiteral("1"));
    f.ui.clear();
    f.page().setField(CataloguePage::kTipo, QStringLiteral("ORO"));
    f.ui.queuePrompt(QStringLiteral("aretes"));
    // The queued prompt answers the name request; "aretes" is stored upper-cased as ARETES with
    // the next id, 8.
    QVERIFY(f.page().run(CataloguePage::kCrearCategoria, f.ui));
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("Categoría añadida correctamente.") });
    QCOMPARE(
        f.value(QStringLiteral("SELECT ID || ':' || CATEGORIA || ':' || DES FROM CATEGORIA WHERE ID > 7")).toString(),
        QStringLiteral("8:ARETES:ORO"));
    // Both category pickers are refilled with the fifth category.
    QCOMPARE(f.page().list(CataloguePage::kCategorias).size(), 5);
    QCOMPARE(f.page().list(CataloguePage::kCategoriasCatalogo).size(), 5);
    // The purchase page offers it at once.
    QVERIFY(f.rowWhere(CataloguePage::kCategorias, QStringLiteral("CATEGORIA"), QStringLiteral("ARETES")) >= 0);
    bool offered = false;
    // The purchase page's category list is refreshed in the same step, so it already offers
    // ARETES.
    const RowSet names = f.core.purchases().list(PurchasesPage::kCategoriasLista);
    for (int row = 0; row < names.size(); ++row)
        offered = offered || toText(names.value(row, QStringLiteral("CATEGORIA"))) == QLatin1String("ARETES");
    QVERIFY(offered);
}

void TestCataloguePage::newSubcategoriesOfTheChosenCategory()
{
    Fixture f;
    f.open();
    f.choose(CataloguePage::kCategorias, CataloguePage::kElegirCategoria, QStringLiteral("CADENAS"));
    // Answers are read until the empty one; " oro 14k " is trimmed and upper-cased before being
    // stored.
    f.ui.queuePrompt(QStringLiteral(" oro 14k "));
    f.ui.queuePrompt(QString());
    QVERIFY(f.page().run(CataloguePage::kCrearSubcategoria, f.ui));
    QCOMPARE(f.ui.messages(),
        (QStringList { QStringLiteral("Subcategoría \"ORO 14K\" añadida."), QStringLiteral("Proceso terminado.") }));
    QCOMPARE(f.value(QStringLiteral("SELECT IDCATEGORIA || ':' || SUBCATEGORIA FROM CATEGORIA1 WHERE IDCATEGORIA = 6"))
                 .toString(),
        QStringLiteral("6:ORO 14K"));
    // CADENAS had no subcategories, so the list now holds just the new one.
    QCOMPARE(f.page().list(CataloguePage::kSubcategorias).size(), 1);
}

void TestCataloguePage::kindListsItsCategoriesOrSaysThereAreNone()
{
    Fixture f;
    f.open();
    f.page().setField(CataloguePage::kItem, QStringLiteral("VEHICULO"));
    QVERIFY(f.page().run(CataloguePage::kElegirItem, f.ui));
    // A kind with no categories is reported by name and lists nothing.
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("No hay categorías disponibles para \"VEHICULO\".") });
    f.ui.clear();
    f.page().setField(CataloguePage::kItem, QStringLiteral("ORO"));
    QVERIFY(f.page().run(CataloguePage::kElegirItem, f.ui));
    // ORO covers RELOJES, ANILLOS and CADENAS; the first is pre-selected while its subcategories
    // stay unloaded.
    QCOMPARE(f.page().list(CataloguePage::kCategoriasInventario).size(), 3);
    QCOMPARE(f.page().selectedRow(CataloguePage::kCategoriasInventario), 0);
    QVERIFY(f.page().list(CataloguePage::kSubcategoriasInventario).isEmpty());
    QVERIFY(f.page().run(CataloguePage::kElegirCategoriaInventario, f.ui));
    // ANILLOS sorts first, so activating the pre-selected row loads its ORO 18K.
    QCOMPARE(toText(f.page().list(CataloguePage::kSubcategoriasInventario).value(0, QStringLiteral("SUBCATEGORIA"))),
        QStringLiteral("ORO 18K"));
}

void TestCataloguePage::consultaListsTheContractsOfTheCategory()
{
    Fixture f;
    seedContract(
        f.db(), { 10, QStringLiteral("0012345678"), QStringLiteral("María Peña"), kToday, QStringLiteral("n") });
    seedPortfolioRow(f.db(), { 3, 7, QStringLiteral("98765432"), QStringLiteral("Luis Rojas"), kToday.addMonths(-6) });
    // The portfolio row is moved under RELOJES so that the consultation finds it.
    execSql(f.db(), QStringLiteral("UPDATE CARTERA SET CATEGORIA = 'RELOJES', TIPO = 'PULSO'"));
    f.open();
    QVERIFY(f.page().run(CataloguePage::kConsultar, f.ui));
    // Without a selected inventory category the query is refused with a message.
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("Seleccione una categoría antes de continuar.") });
    f.page().setField(CataloguePage::kItem, QStringLiteral("ORO"));
    QVERIFY(f.page().run(CataloguePage::kElegirItem, f.ui));
    f.page().selectRow(CataloguePage::kCategoriasInventario,
        f.rowWhere(CataloguePage::kCategoriasInventario, QStringLiteral("CATEGORIA"), QStringLiteral("RELOJES")));
    QVERIFY(f.page().run(CataloguePage::kConsultar, f.ui));
    const RowSet rows = f.page().list(CataloguePage::kInventario);
    QCOMPARE(rows.size(), 2);
    // The portfolio row is listed before the contract row.
    QCOMPARE(toText(rows.value(0, QStringLiteral("ORIGEN"))).trimmed(), QStringLiteral("CARTERA"));
    QCOMPARE(toText(rows.value(1, QStringLiteral("DESCRIPCION"))), QStringLiteral("Reloj 10"));
}

void TestCataloguePage::printsTheContractsOfTheSubcategory_data()
{
    QTest::addColumn<QString>("origen");
    QTest::addColumn<QString>("subcategoria");
    QTest::addColumn<QStringList>("expected");
    // Each expected list is a run of texts that must appear in this order in the printed PDF.
    QTest::newRow("retroventa") << CataloguePage::kRetroventa << "PULSO"
                                << QStringList { "Inventario por SubCategoria.", "RELOJES", "SUBCATEGORIA PULSO",
                                       "ID_REG", "DESCRIPCION", "CLIENTES", "1", "10", "Reloj 10", "María Peña" };
    QTest::newRow("cartera") << CataloguePage::kCarteraMoroso << "ORO 18K"
                             << QStringList { "Inventario por Categoria. ''Cartera de Morosos''", "CADENAS",
                                    "SUBCATEGORIA ORO 18K", "1", "7", "Cadena 7", "Luis Rojas" };
}

void TestCataloguePage::printsTheContractsOfTheSubcategory()
{
    QFETCH(QString, origen);
    QFETCH(QString, subcategoria);
    QFETCH(QStringList, expected);
    Fixture f;
    seedContract(
        f.db(), { 10, QStringLiteral("0012345678"), QStringLiteral("María Peña"), kToday, QStringLiteral("n") });
    seedPortfolioRow(f.db(), { 3, 7, QStringLiteral("98765432"), QStringLiteral("Luis Rojas"), kToday.addMonths(-6) });
    f.open();
    f.page().setField(CataloguePage::kItem, QStringLiteral("ORO"));
    QVERIFY(f.page().run(CataloguePage::kElegirItem, f.ui));
    QVERIFY(f.page().run(CataloguePage::kImprimir, f.ui));
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("Seleccione una categoría antes de continuar.") });
    // PULSO belongs to RELOJES and ORO 18K belongs to ANILLOS, so the category selected determines
    // which subcategory sits at row 0.
    const QString categoria
        = subcategoria == QLatin1String("PULSO") ? QStringLiteral("RELOJES") : QStringLiteral("ANILLOS");
    f.page().selectRow(CataloguePage::kCategoriasInventario,
        f.rowWhere(CataloguePage::kCategoriasInventario, QStringLiteral("CATEGORIA"), categoria));
    QVERIFY(f.page().run(CataloguePage::kElegirCategoriaInventario, f.ui));
    f.page().selectRow(CataloguePage::kSubcategoriasInventario, 0);
    f.ui.clear();
    QVERIFY(f.page().run(CataloguePage::kImprimir, f.ui));
    // With a subcategory but no origin the print is refused, yet the subcategory name has already
    // been written to AUX.CEDULA.
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("Debe seleccionar una opción.") });
    QCOMPARE(f.value(QStringLiteral("SELECT CEDULA FROM AUX")).toString(), subcategoria);
    f.page().setField(CataloguePage::kOrigen, origen);
    f.ui.clear();
    QVERIFY(f.page().run(CataloguePage::kImprimir, f.ui));
    QCOMPARE(f.ui.reports().size(), 1);
    QTemporaryDir dir;
    // The single report is rendered into a temporary directory, its text is extracted and
    // flattened, and the expected strings are searched for in order; an empty result means all
    // were found in sequence.
    const QString text
        = pdf::flat(pdf::text(pdf::render(*f.ui.reports().first(), dir, QStringLiteral("subcategoria"))));
    QCOMPARE(pdf::firstOutOfOrder(text, expected), QString());
}

void TestCataloguePage::theRestrictedRoleIsRefusedInTheCore()
{
    // Vendedor is a role that Core refuses: run returns false and nothing is written.
    Fixture f(QStringLiteral("Vendedor"));
    QVERIFY(!f.page().run(CataloguePage::kMostrar, f.ui));
    f.page().setField(CataloguePage::kTipo, QStringLiteral("ORO"));
    f.ui.queuePrompt(QStringLiteral("ARETES"));
    QVERIFY(!f.page().run(CataloguePage::kCrearCategoria, f.ui));
    QVERIFY(!f.page().run(CataloguePage::kGuarda, f.ui));
    // Only the four categories seeded by the fixture remain, and the catalogue is still empty.
    QCOMPARE(countRows(f.db(), QStringLiteral("CATEGORIA")), 4);
    QCOMPARE(countRows(f.db(), QStringLiteral("CATALOGO")), 0);

    // The inventory tab's category list stays empty for a clerk, and with nobody signed in.
    for (const bool signedIn : { true, false }) {
        f.core.session().signedIn = signedIn;
        f.page().setField(CataloguePage::kItem, QStringLiteral("ORO"));
        f.ui.clear();
        // Both a clerk and a signed-out session are refused with exactly one error and get an
        // empty list.
        QVERIFY(!f.page().run(CataloguePage::kElegirItem, f.ui));
        QCOMPARE(f.ui.errors().size(), 1);
        QVERIFY(f.page().list(CataloguePage::kCategoriasInventario).isEmpty());
    }
}

// Unlike the articles test, this one starts a GUI-capable application object, which the image and
// report work here use.
QTEST_MAIN(TestCataloguePage)
#include "TestCataloguePage.moc"
