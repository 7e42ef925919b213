/*
 * Checks the category maintenance page against a seeded test database: listing, inserting, editing
 * and deleting categories and subcategories, and refusing users who are not administrators. Each
 * test builds a Fixture, which opens the database, seeds two categories and two subcategories,
 * shows the page as an administrator and then switches to the role under test. The Fixture helpers
 * set the page's fields, clear the scripted interaction and run one named operation, so what the
 * interaction records comes from that run only. Results are read back as comma-joined text from
 * the tables and from the lists of the other pages that offer categories.
 */
#include "app/Core.h"
#include "app/ScriptedInteraction.h"
#include "base/Session.h"
#include "db/Query.h"
#include "inventory/CataloguePage.h"
#include "inventory/CategoryMaintenancePage.h"
#include "inventory/PurchasesPage.h"
#include "support/TestDatabase.h"

#include <QtTest>

namespace {

struct Fixture
{
    explicit Fixture(const QString& role = QStringLiteral("admin"))
        : core(test.settings(), test.clock())
    {
        // The rows are inserted after the database opens and before the page is activated, so its
        // first fill already holds categories 4 and 5 and subcategories 1 and 2.
        core.openDatabase();
        core.session().role = QStringLiteral("admin");
        core.session().signedIn = true;
        execSql(db(), QStringLiteral("INSERT INTO CATEGORIA (ID, CATEGORIA, DES) VALUES (4, 'RELOJES', 'ORO')"));
        execSql(db(), QStringLiteral("INSERT INTO CATEGORIA (ID, CATEGORIA, DES) VALUES (5, 'ANILLOS', 'ORO')"));
        execSql(db(), QStringLiteral("INSERT INTO CATEGORIA1 (IDCATEGORIA, SUBCATEGORIA) VALUES (4, 'PULSO')"));
        execSql(db(), QStringLiteral("INSERT INTO CATEGORIA1 (IDCATEGORIA, SUBCATEGORIA) VALUES (5, 'ORO 18K')"));
        // Shown by an administrator; the role under test takes over from there.
        page().activate();
        core.session().role = role;
    }

    Database& db() { return core.database(); }
    CategoryMaintenancePage& page() { return core.categoryMaintenance(); }

    QString rows(const QString& sql)
    {
        // Returns column 0 of the first row only, or an empty string when the query yields no row
        // at all.
        Query query(db(), sql);
        query.exec();
        return query.next() ? query.value(0).toString() : QString();
    }
    QString categorias()
    {
        // The inner ORDER BY fixes the order LIST joins in, so two calls on the same data compare
        // equal, for example "4:RELOJES:ORO,5:ANILLOS:ORO".
        return rows(QStringLiteral(
            "SELECT LIST(ID || ':' || CATEGORIA || ':' || DES) FROM (SELECT * FROM CATEGORIA ORDER BY ID)"));
    }
    QString subcategorias()
    {
        // Subcategory IDs are not inserted by the fixture, so the numbers 1 and 2 seen here come
        // from the database itself.
        return rows(QStringLiteral("SELECT LIST(ID || ':' || IDCATEGORIA || ':' || SUBCATEGORIA) FROM (SELECT * FROM "
                                   "CATEGORIA1 ORDER BY ID)"));
    }

    bool insert(const QString& des, const QString& categoria)
    {
        page().setField(CategoryMaintenancePage::kNuevaDes, des);
        page().setField(CategoryMaintenancePage::kNuevaCategoria, categoria);
        // Clearing here means the messages a test checks afterwards were produced by this run and
        // not by earlier setup.
        ui.clear();
        return page().run(CategoryMaintenancePage::kInsertarCategoria, ui);
    }

    bool edit(const QString& list, int row, const QString& column, const QString& text, const QString& operation)
    {
        // The row is selected before the column and value are set; the operation then applies the
        // edit to that selected row.
        page().selectRow(list, row);
        page().setField(CategoryMaintenancePage::kEditarColumna, column);
        page().setField(CategoryMaintenancePage::kEditarValor, text);
        ui.clear();
        return page().run(operation, ui);
    }

    bool remove(const QString& list, int row, const QString& operation, bool yes = true)
    {
        page().selectRow(list, row);
        ui.clear();
        // The answer is queued before the run because the delete asks its confirmation question
        // during the run; with false, the test expects the row to stay.
        ui.queueAnswer(yes);
        return page().run(operation, ui);
    }

    // Scans every row of a page list for an exact CATEGORIA match and returns false for an empty
    // list.
    static bool offers(const RowSet& rows, const QString& name)
    {
        for (int row = 0; row < rows.size(); ++row)
            if (toText(rows.value(row, QStringLiteral("CATEGORIA"))) == name)
                return true;
        return false;
    }

    // Members are built in declaration order, and Core takes the settings and clock from the test
    // database, so test must stay declared before core.
    TestDatabase test;
    Core core;
    ScriptedInteraction ui;
};

} // namespace

class TestCategoryMaintenancePage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void listsBothTables();
    void aNewCategoryTakesTheNextNumberNeverOneHandedOutBefore();
    void editsAndDeletesFollowInEveryPicker();
    void theSubcategoryIdentityIsNeverWritten_data();
    void theSubcategoryIdentityIsNeverWritten();
    void aDeleteAnsweredNoWritesNothing();
    void listsFillOnlyForAnAdministrator_data();
    void listsFillOnlyForAnAdministrator();
    void theRestrictedRoleIsRefusedInTheCore_data();
    void theRestrictedRoleIsRefusedInTheCore();
};

void TestCategoryMaintenancePage::listsBothTables()
{
    // With the default role the Fixture leaves an administrator signed in, so both lists hold the
    // two seeded rows each.
    Fixture f;
    QCOMPARE(f.page().list(CategoryMaintenancePage::kCategorias).size(), 2);
    QCOMPARE(f.page().list(CategoryMaintenancePage::kSubcategorias).size(), 2);
    QVERIFY(f.page().isEditable(CategoryMaintenancePage::kCategorias, QStringLiteral("DES")));
    QVERIFY(!f.page().isEditable(CategoryMaintenancePage::kCategorias, QStringLiteral("ID")));
    QVERIFY(!f.page().isEditable(CategoryMaintenancePage::kSubcategorias, QStringLiteral("ID")));
}

void TestCategoryMaintenancePage::aNewCategoryTakesTheNextNumberNeverOneHandedOutBefore()
{
    Fixture f;
    // The highest existing ID is 5, so the new category gets 6.
    QVERIFY(f.insert(QStringLiteral("VEHICULO"), QStringLiteral("MOTOS")));
    QCOMPARE(f.categorias(), QStringLiteral("4:RELOJES:ORO,5:ANILLOS:ORO,6:MOTOS:VEHICULO"));
    QCOMPARE(f.page().field(CategoryMaintenancePage::kNuevaCategoria), QString());
    // Deleted, its number is not handed out again.
    const int row = f.page().selectedRow(CategoryMaintenancePage::kCategorias);
    QCOMPARE(toText(f.page().list(CategoryMaintenancePage::kCategorias).value(row, QStringLiteral("ID"))),
        QStringLiteral("6"));
    QVERIFY(f.remove(CategoryMaintenancePage::kCategorias, row, CategoryMaintenancePage::kEliminarCategoria));
    // With 6 deleted the highest remaining ID is 5 again, yet the new row gets 7, so numbers come
    // from a source that keeps counting past deleted rows.
    QVERIFY(f.insert(QStringLiteral("VEHICULO"), QStringLiteral("CARROS")));
    QCOMPARE(f.categorias(), QStringLiteral("4:RELOJES:ORO,5:ANILLOS:ORO,7:CARROS:VEHICULO"));
    // A name longer than its column is refused with nothing written.
    QVERIFY(f.insert(QStringLiteral("ORO"), QString(201, QLatin1Char('X'))));
    QCOMPARE(f.ui.messages().size(), 1);
    QCOMPARE(f.categorias(), QStringLiteral("4:RELOJES:ORO,5:ANILLOS:ORO,7:CARROS:VEHICULO"));
}

void TestCategoryMaintenancePage::editsAndDeletesFollowInEveryPicker()
{
    Fixture f;
    ScriptedInteraction shown;
    // The catalogue and purchases pages are shown first so their category lists are filled before
    // the edit; the checks then show the edit reaches lists already on screen.
    QVERIFY(f.core.catalogue().run(CataloguePage::kMostrar, shown));
    f.core.purchases().firstDisplay(shown);
    // Row 0 is category 4, the lower ID, so renaming it gives "4:PULSERAS:ORO".
    QVERIFY(f.edit(CategoryMaintenancePage::kCategorias, 0, QStringLiteral("CATEGORIA"), QStringLiteral("PULSERAS"),
        CategoryMaintenancePage::kEditarCategoria));
    QCOMPARE(f.ui.messages(), QStringList {});
    QCOMPARE(f.categorias(), QStringLiteral("4:PULSERAS:ORO,5:ANILLOS:ORO"));
    QVERIFY(Fixture::offers(f.core.catalogue().list(CataloguePage::kCategorias), QStringLiteral("PULSERAS")));
    QVERIFY(Fixture::offers(f.core.catalogue().list(CataloguePage::kCategoriasCatalogo), QStringLiteral("PULSERAS")));
    QVERIFY(Fixture::offers(f.core.purchases().list(PurchasesPage::kCategoriasLista), QStringLiteral("PULSERAS")));
    // Row 1 is ANILLOS, category 5; after the delete it must be gone from both the catalogue and
    // the purchases lists.
    QVERIFY(f.remove(CategoryMaintenancePage::kCategorias, 1, CategoryMaintenancePage::kEliminarCategoria));
    QVERIFY(!Fixture::offers(f.core.catalogue().list(CataloguePage::kCategorias), QStringLiteral("ANILLOS")));
    QVERIFY(!Fixture::offers(f.core.purchases().list(PurchasesPage::kCategoriasLista), QStringLiteral("ANILLOS")));
    // The catalogue's pre-selection was filled again: nobody has chosen it.
    QCOMPARE(f.core.catalogue().selectedRow(CataloguePage::kCategorias), 0);
}

void TestCategoryMaintenancePage::theSubcategoryIdentityIsNeverWritten_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("messages");
    // Each row edits subcategory row 0, which holds ID 1, category 4 and PULSO, and gives the
    // table text expected afterwards together with how many messages or errors the refusal
    // produced.
    QTest::newRow("name") << "SUBCATEGORIA"
                          << "CUERO"
                          << "1:4:CUERO,2:5:ORO 18K" << 0;
    QTest::newRow("category") << "IDCATEGORIA"
                              << "5"
                              << "1:5:PULSO,2:5:ORO 18K" << 0;
    // Writing the ID column is refused with one report and leaves the row as seeded.
    QTest::newRow("identity") << "ID"
                              << "9"
                              << "1:4:PULSO,2:5:ORO 18K" << 1;
    // A non-numeric category ID is refused the same way, with nothing written.
    QTest::newRow("category not a number") << "IDCATEGORIA"
                                           << "x"
                                           << "1:4:PULSO,2:5:ORO 18K" << 1;
}

void TestCategoryMaintenancePage::theSubcategoryIdentityIsNeverWritten()
{
    QFETCH(QString, column);
    QFETCH(QString, text);
    QFETCH(QString, after);
    QFETCH(int, messages);
    Fixture f;
    f.edit(CategoryMaintenancePage::kSubcategorias, 0, column, text, CategoryMaintenancePage::kEditarSubcategoria);
    // Messages and errors are added together, so the test does not depend on which of the two
    // channels a refusal uses.
    QCOMPARE(f.ui.messages().size() + f.ui.errors().size(), messages);
    QCOMPARE(f.subcategorias(), after);
}

void TestCategoryMaintenancePage::aDeleteAnsweredNoWritesNothing()
{
    Fixture f;
    // Answering no still makes run return true; only the question is recorded and both
    // subcategories remain.
    QVERIFY(
        f.remove(CategoryMaintenancePage::kSubcategorias, 0, CategoryMaintenancePage::kEliminarSubcategoria, false));
    QCOMPARE(f.ui.questions(), QStringList { QStringLiteral("¿Desea eliminar este registro?") });
    QCOMPARE(f.subcategorias(), QStringLiteral("1:4:PULSO,2:5:ORO 18K"));
    // Answering yes on row 0 removes subcategory 1, leaving only 2.
    QVERIFY(f.remove(CategoryMaintenancePage::kSubcategorias, 0, CategoryMaintenancePage::kEliminarSubcategoria));
    QCOMPARE(f.subcategorias(), QStringLiteral("2:5:ORO 18K"));
}

void TestCategoryMaintenancePage::theRestrictedRoleIsRefusedInTheCore_data()
{
    QTest::addColumn<QString>("operation");
    // Each row is one operation that writes, run below by a clerk with all fields filled and rows
    // selected, so only the role stops it.
    QTest::newRow("insert") << CategoryMaintenancePage::kInsertarCategoria;
    QTest::newRow("edit") << CategoryMaintenancePage::kEditarCategoria;
    QTest::newRow("delete") << CategoryMaintenancePage::kEliminarCategoria;
    QTest::newRow("edit subcategory") << CategoryMaintenancePage::kEditarSubcategoria;
    QTest::newRow("delete subcategory") << CategoryMaintenancePage::kEliminarSubcategoria;
}

void TestCategoryMaintenancePage::listsFillOnlyForAnAdministrator_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<bool>("signedIn");
    // The rows cover showing the page with and without anyone signed in and refreshing either list
    // as a clerk; each must fail with one error and leave both lists empty.
    QTest::newRow("shown to a clerk") << CategoryMaintenancePage::kActivar << true;
    QTest::newRow("shown with nobody signed in") << CategoryMaintenancePage::kActivar << false;
    QTest::newRow("categories refreshed by a clerk") << CategoryMaintenancePage::kRefrescarCategorias << true;
    QTest::newRow("subcategories refreshed by a clerk") << CategoryMaintenancePage::kRefrescarSubcategorias << true;
}

void TestCategoryMaintenancePage::listsFillOnlyForAnAdministrator()
{
    QFETCH(QString, operation);
    QFETCH(bool, signedIn);
    // A Core is built here instead of the Fixture because the Fixture shows the page as an
    // administrator, which would already fill the lists this test expects to stay empty.
    TestDatabase test;
    Core core(test.settings(), test.clock());
    core.openDatabase();
    execSql(core.database(), QStringLiteral("INSERT INTO CATEGORIA (ID, CATEGORIA, DES) VALUES (4, 'RELOJES', 'ORO')"));
    execSql(core.database(), QStringLiteral("INSERT INTO CATEGORIA1 (IDCATEGORIA, SUBCATEGORIA) VALUES (4, 'PULSO')"));
    core.session().role = QStringLiteral("Vendedor");
    core.session().signedIn = signedIn;
    ScriptedInteraction ui;
    CategoryMaintenancePage& page = core.categoryMaintenance();
    QVERIFY(!page.run(operation, ui));
    QCOMPARE(ui.errors().size(), 1);
    QVERIFY(page.list(CategoryMaintenancePage::kCategorias).isEmpty());
    QVERIFY(page.list(CategoryMaintenancePage::kSubcategorias).isEmpty());

    // The same for an administrator.
    core.session().role = QStringLiteral("admin");
    core.session().signedIn = true;
    // The same operation on the same page then succeeds once an administrator is signed in.
    QVERIFY(page.run(operation, ui));
}

void TestCategoryMaintenancePage::theRestrictedRoleIsRefusedInTheCore()
{
    QFETCH(QString, operation);
    // The page was shown as an administrator inside the Fixture, so its lists hold rows that can
    // be selected even though the role is now a clerk.
    Fixture f(QStringLiteral("Vendedor"));
    f.page().setField(CategoryMaintenancePage::kNuevaDes, QStringLiteral("ORO"));
    f.page().setField(CategoryMaintenancePage::kNuevaCategoria, QStringLiteral("ARETES"));
    f.page().setField(CategoryMaintenancePage::kEditarColumna,
        operation.startsWith(QLatin1String("CATEGORIA1")) ? QStringLiteral("SUBCATEGORIA")
                                                          : QStringLiteral("CATEGORIA"));
    f.page().setField(CategoryMaintenancePage::kEditarValor, QStringLiteral("OTRA"));
    f.page().selectRow(CategoryMaintenancePage::kCategorias, 0);
    f.page().selectRow(CategoryMaintenancePage::kSubcategorias, 0);
    // A yes is queued, yet the question list must stay empty: the role is refused before any
    // confirmation is asked.
    f.ui.queueAnswer(true);
    QVERIFY(!f.page().run(operation, f.ui));
    QCOMPARE(f.ui.errors().size(), 1);
    QCOMPARE(f.ui.questions(), QStringList {});
    // Both tables must match the seeded text exactly, so no write of any kind slipped through
    // before the refusal.
    QCOMPARE(f.categorias(), QStringLiteral("4:RELOJES:ORO,5:ANILLOS:ORO"));
    QCOMPARE(f.subcategorias(), QStringLiteral("1:4:PULSO,2:5:ORO 18K"));
}

QTEST_GUILESS_MAIN(TestCategoryMaintenancePage)
#include "TestCategoryMaintenancePage.moc"
