#include "app/Core.h"
#include "app/ScriptedInteraction.h"
#include "base/Session.h"
#include "contracts/ClientPanel.h"
#include "contracts/IntakeSubPage.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "inventory/PurchasesPage.h"
#include "inventory/SalesPage.h"
#include "reports/PdfExport.h"
#include "support/Seed.h"
#include "support/TestDatabase.h"

#include <QProcess>
#include <QtTest>

namespace {

const QDate kToday(2026, 12, 13);

struct Fixture
{
    explicit Fixture(const QString& role = QStringLiteral("Vendedor"))
        : test(kToday)
        , core(test.settings(), test.clock())
    {
        core.openDatabase();
        execSql(db(), QStringLiteral("INSERT INTO CLIENTES (ID, NOMBRES) VALUES (4, 'JOYERIA SOL')"));
        execSql(db(), QStringLiteral("INSERT INTO CLIENTES (ID, NOMBRES) VALUES (7, 'ALMACEN NORTE')"));
        execSql(db(), QStringLiteral("INSERT INTO CATEGORIA (ID, CATEGORIA, DES) VALUES (1, 'ANILLOS', 'ORO')"));
        execSql(db(), QStringLiteral("INSERT INTO CATEGORIA (ID, CATEGORIA, DES) VALUES (2, 'CADENAS', 'ORO')"));
        execSql(db(),
            QStringLiteral("INSERT INTO CATEGORIA (ID, CATEGORIA, DES) VALUES (3, 'NEVERAS', 'ELECTRODOMESTICO')"));
        execSql(db(), QStringLiteral("INSERT INTO CATEGORIA1 (IDCATEGORIA, SUBCATEGORIA) VALUES (1, 'ORO 18K')"));
        execSql(db(), QStringLiteral("INSERT INTO CATEGORIA1 (IDCATEGORIA, SUBCATEGORIA) VALUES (1, 'ORO 24K')"));
        Session& session = core.session();
        session.role = role;
        session.signedIn = true;
        core.menu().activate();
        core.menu().firstDisplay(ui);
        ui.clear();
    }

    Database& db() { return core.database(); }
    PurchasesPage& page() { return core.purchases(); }

    void pick(const QString& list, const QString& column, const QString& value)
    {
        const RowSet rows = page().list(list);
        for (int row = 0; row < rows.size(); ++row) {
            if (toText(rows.value(row, column)) == value) {
                page().selectRow(list, row);
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("%1 no está en %2").arg(value, list)));
    }

    // A ring from the gold kind, category and subcategory, by the given supplier.
    void fill(const QString& quantity, const QString& unitCost, const QString& sale,
        const QString& supplier = QStringLiteral("JOYERIA SOL"))
    {
        pick(PurchasesPage::kProveedores, QStringLiteral("NOMBRES"), supplier);
        pick(PurchasesPage::kTipos, QStringLiteral("DES"), QStringLiteral("ORO"));
        QVERIFY(page().run(PurchasesPage::kElegirTipo, ui));
        pick(PurchasesPage::kCategorias, QStringLiteral("CATEGORIA"), QStringLiteral("ANILLOS"));
        QVERIFY(page().run(PurchasesPage::kElegirCategoria, ui));
        pick(PurchasesPage::kSubcategorias, QStringLiteral("SUBCATEGORIA"), QStringLiteral("ORO 24K"));
        page().setField(PurchasesPage::kDescripcion, QStringLiteral("Anillo liso"));
        page().setField(PurchasesPage::kCantidad, quantity);
        page().setField(PurchasesPage::kValorUnitario, unitCost);
        page().setField(PurchasesPage::kValorCompra, QStringLiteral("999"));
        page().setField(PurchasesPage::kValorVenta, sale);
        page().setField(PurchasesPage::kCodigoBarra, QStringLiteral("7701"));
    }

    bool buy(const QString& quantity, const QString& unitCost, const QString& sale)
    {
        fill(quantity, unitCost, sale);
        return page().run(PurchasesPage::kGuardar, ui);
    }

    int rowOf(int id)
    {
        const RowSet rows = page().list(PurchasesPage::kCompras);
        for (int row = 0; row < rows.size(); ++row)
            if (rows.value(row, QStringLiteral("ID")).toInt() == id)
                return row;
        return -1;
    }

    TestDatabase test;
    Core core;
    ScriptedInteraction ui;
};

QString pdfText(const ReportPtr& report, const QString& dir)
{
    const QString pdf = dir + QStringLiteral("/report.pdf");
    if (!renderToPdf(*report, pdf))
        return {};
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
    pdftotext.waitForFinished();
    return QString::fromUtf8(pdftotext.readAllStandardOutput()).simplified();
}

} // namespace

class TestPurchasesPage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aPurchaseWritesTheArticleAndTwoPostings();
    void refusalsWriteNothing_data();
    void refusalsWriteNothing();
    void aFailedPostingLeavesNoArticle();
    void restockPostsNothing();
    void eliminarTakesBackThePurchaseJustSaved();
    void eliminarRefusesWhenAContractWasSavedLast();
    void navigatorDeleteIsTheAdministrators_data();
    void navigatorDeleteIsTheAdministrators();
    void suppliersKindsAndCategories();
    void purchaseListEditsAndBatches();
    void printsTheDayAndTheStock();
    void entriesMustFitAndMakeSense_data();
    void entriesMustFitAndMakeSense();
    void aSoldOutArticlesNumberIsNeverGivenAgain();
};

void TestPurchasesPage::aPurchaseWritesTheArticleAndTwoPostings()
{
    Fixture f;
    QCOMPARE(f.page().field(PurchasesPage::kSiguiente), QStringLiteral("1"));
    f.page().setField(PurchasesPage::kIdCategoria, QStringLiteral("1"));
    QVERIFY(f.buy(QStringLiteral("3"), QStringLiteral("1.500"), QStringLiteral("2.500")));
    QCOMPARE(f.ui.messages(), QStringList());
    // The total is what the units cost, whatever the purchase value field says.
    QCOMPARE(countRows(f.db(), QStringLiteral("COMDIRECTA"),
                 QStringLiteral("ID = 1 AND IDREG = 1 AND CEDULAPRO = '4' AND DETALLE = 'Anillo liso' AND CANTIDAD = 3 "
                                "AND TIPO = 'ORO' AND TIPO2 = 'ANILLOS' AND SUBCATEGORIA = 'ORO 24K' AND FECHA = "
                                "'2026-12-13' AND MES1 = 1500 AND VALOR = 4500 AND VENTA = 2500 AND ANO = 2026 AND MES "
                                "= 12 AND ACTIVO = '1' AND BARRA = '7701' AND SEPARE IS NULL AND FOTO IS NULL")),
        1);
    QCOMPARE(countRows(f.db(), QStringLiteral("BALANCE"),
                 QStringLiteral("NUMERO_CUENTA = 1100 AND CREDITO = 4500 AND DEBITO IS NULL AND SALDO = -4500 AND "
                                "DESCR = 'Pago por compra de artículo' AND CUENTA = 'Caja y Bancos'")),
        1);
    QCOMPARE(countRows(f.db(), QStringLiteral("BALANCE"),
                 QStringLiteral("NUMERO_CUENTA = 1400 AND DEBITO = 4500 AND CREDITO IS NULL AND SALDO = 4500 AND "
                                "DESCR = 'Compra de artículo para venta' AND CUENTA = 'Inventario de Artículos para "
                                "Venta'")),
        1);
    QCOMPARE(countRows(f.db(), QStringLiteral("BALANCE"),
                 QStringLiteral("N = 2 AND REFERENCIA = 1 AND REF = 'Anillo liso' AND FECHA = '2026-12-13' AND "
                                "TIPO_CUENTA = 'Activo'")),
        2);
    QCOMPARE(f.core.session().lastSaved.kind, RecordKind::Purchase);
    QCOMPARE(f.core.session().regventa, 1);

    // Ready for the next one: the amounts start over, the description, pickers and barcode stay.
    QCOMPARE(f.page().field(PurchasesPage::kSiguiente), QStringLiteral("2"));
    QCOMPARE(f.page().field(PurchasesPage::kCantidad), QStringLiteral("1"));
    QCOMPARE(f.page().field(PurchasesPage::kValorCompra), QStringLiteral("0"));
    QCOMPARE(f.page().field(PurchasesPage::kValorVenta), QStringLiteral("0"));
    QCOMPARE(f.page().field(PurchasesPage::kIdCategoria), QString());
    QCOMPARE(f.page().field(PurchasesPage::kDescripcion), QStringLiteral("Anillo liso"));
    QCOMPARE(f.page().field(PurchasesPage::kProveedor), QStringLiteral("JOYERIA SOL"));
    QCOMPARE(f.page().field(PurchasesPage::kCodigoBarra), QStringLiteral("7701"));
    // Both lists show the new article.
    QCOMPARE(f.rowOf(1), 0);
    QCOMPARE(f.core.sales().list(SalesPage::kArticulos).value(0, QStringLiteral("ID")).toInt(), 1);

    // A number someone else took meanwhile is not used twice.
    execSql(f.db(), QStringLiteral("INSERT INTO COMDIRECTA (ID, IDREG, DETALLE) VALUES (2, 2, 'Exportado')"));
    QVERIFY(f.buy(QStringLiteral("1"), QStringLiteral("100"), QStringLiteral("200")));
    QCOMPARE(countRows(f.db(), QStringLiteral("COMDIRECTA"), QStringLiteral("ID = 3 AND MES1 = 100")), 1);
    QCOMPARE(f.core.session().regventa, 3);
}

void TestPurchasesPage::refusalsWriteNothing_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("error");
    QTest::newRow("no supplier") << "supplier"
                                 << "Debe seleccionar un proveedor." << QString();
    QTest::newRow("supplier renamed since the list was read")
        << "renamed"
        << "El proveedor seleccionado no existe en la base de datos." << QString();
    QTest::newRow("purchase value empty") << "value"
                                          << "Debe digitar El Valor de La compra" << QString();
    QTest::newRow("sale price 0") << "sale"
                                  << "Error Valor Venta en cero " << QString();
    QTest::newRow("quantity 0") << "quantity"
                                << "Error Cantidad en cero " << QString();
    QTest::newRow("no category") << "category" << QString() << "Por favor, selecciona una categoría.";
    QTest::newRow("unit cost not a number") << "cost" << QString() << "'1,5' no es un valor entero válido";
}

void TestPurchasesPage::refusalsWriteNothing()
{
    QFETCH(QString, fault);
    QFETCH(QString, message);
    QFETCH(QString, error);
    Fixture f;
    f.fill(QStringLiteral("2"), QStringLiteral("1.000"), QStringLiteral("2.000"));
    if (fault == QLatin1String("supplier"))
        f.page().selectRow(PurchasesPage::kProveedores, -1);
    else if (fault == QLatin1String("renamed"))
        execSql(f.db(), QStringLiteral("UPDATE CLIENTES SET NOMBRES = 'JOYERIA SOL SAS' WHERE ID = 4"));
    else if (fault == QLatin1String("value"))
        f.page().setField(PurchasesPage::kValorCompra, QString());
    else if (fault == QLatin1String("sale"))
        f.page().setField(PurchasesPage::kValorVenta, QStringLiteral("0"));
    else if (fault == QLatin1String("quantity"))
        f.page().setField(PurchasesPage::kCantidad, QStringLiteral("0"));
    else if (fault == QLatin1String("category"))
        f.page().setField(PurchasesPage::kCategoria, QString());
    else if (fault == QLatin1String("cost"))
        f.page().setField(PurchasesPage::kValorUnitario, QStringLiteral("1,5"));
    f.page().run(PurchasesPage::kGuardar, f.ui);
    QCOMPARE(f.ui.messages(), message.isEmpty() ? QStringList() : QStringList { message });
    QCOMPARE(f.ui.errors(), error.isEmpty() ? QStringList() : QStringList { error });
    QCOMPARE(countRows(f.db(), QStringLiteral("COMDIRECTA")), 0);
    QCOMPARE(countRows(f.db(), QStringLiteral("BALANCE")), 0);
    QCOMPARE(f.core.session().lastSaved.kind, RecordKind::None);
}

void TestPurchasesPage::entriesMustFitAndMakeSense_data()
{
    QTest::addColumn<bool>("restock");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    const QString tryAgain = QStringLiteral(" Corríjalo y vuelva a intentarlo.");
    QTest::newRow("purchase of -5 units")
        << false << PurchasesPage::kCantidad << "-5"
        << QStringLiteral("El valor de \"Cantidad\" debe ser mayor que cero.") + tryAgain;
    QTest::newRow("restock of -5 units") << true << PurchasesPage::kCantidad << "-5"
                                         << QStringLiteral("El valor de \"Cantidad\" debe ser mayor que cero.")
            + tryAgain;
    QTest::newRow("negative unit cost") << false << PurchasesPage::kValorUnitario << "-1.000"
                                        << QStringLiteral("El valor de \"Valor/Unitario\" no puede ser negativo.")
            + tryAgain;
    QTest::newRow("negative sale price on a restock")
        << true << PurchasesPage::kValorVenta << "-2.000"
        << QStringLiteral("El valor de \"Valor/Venta\" debe ser mayor que cero.") + tryAgain;
    QTest::newRow("quantity beyond 32 bits")
        << false << PurchasesPage::kCantidad << "99999999999"
        << QStringLiteral("El valor de \"Cantidad\" es demasiado grande: el máximo es 2.147.483.647.") + tryAgain;
    QTest::newRow("description of 1001 letters")
        << false << PurchasesPage::kDescripcion << QStringLiteral("x").repeated(1001)
        << QStringLiteral("El campo \"Descripcion de la compra\" admite hasta 1000 caracteres y tiene 1001. Acórtelo "
                          "y vuelva a intentarlo.");
    QTest::newRow("barcode of 101 digits")
        << false << PurchasesPage::kCodigoBarra << QStringLiteral("7").repeated(101)
        << QStringLiteral("El campo \"Codigo de Barra\" admite hasta 100 caracteres y tiene 101. Acórtelo y vuelva "
                          "a intentarlo.");
}

void TestPurchasesPage::entriesMustFitAndMakeSense()
{
    QFETCH(bool, restock);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, message);
    Fixture f;
    execSql(f.db(),
        QStringLiteral("INSERT INTO COMDIRECTA (ID, IDREG, DETALLE, CANTIDAD, MES1, VALOR, VENTA, FECHA) VALUES (9, 9, "
                       "'Reloj', 2, 1000, 2000, 3000, '2026-12-01')"));
    f.fill(QStringLiteral("2"), QStringLiteral("1.000"), QStringLiteral("2.000"));
    if (restock)
        f.page().setField(PurchasesPage::kIdCompra, QStringLiteral("9"));
    f.page().setField(field, value);
    QVERIFY(f.page().run(PurchasesPage::kGuardar, f.ui));
    QCOMPARE(f.ui.messages(), QStringList { message });
    QCOMPARE(f.ui.lastFocus(), field);
    QCOMPARE(countRows(f.db(), QStringLiteral("COMDIRECTA")), 1);
    QCOMPARE(
        countRows(f.db(), QStringLiteral("COMDIRECTA"), QStringLiteral("ID = 9 AND CANTIDAD = 2 AND VENTA = 3000")), 1);
    QCOMPARE(countRows(f.db(), QStringLiteral("BALANCE")), 0);
}

void TestPurchasesPage::aFailedPostingLeavesNoArticle()
{
    Fixture f;
    execSql(f.db(), QStringLiteral("ALTER TABLE BALANCE ALTER COLUMN DESCR TO DESCR_ROTO"));
    QVERIFY(!f.buy(QStringLiteral("1"), QStringLiteral("1.000"), QStringLiteral("2.000")));
    QCOMPARE(f.ui.errors().size(), 1);
    QCOMPARE(countRows(f.db(), QStringLiteral("COMDIRECTA")), 0);
    QCOMPARE(f.core.session().regventa, 0);
}

void TestPurchasesPage::restockPostsNothing()
{
    Fixture f;
    execSql(f.db(),
        QStringLiteral("INSERT INTO COMDIRECTA (ID, IDREG, DETALLE, CANTIDAD, MES1, VALOR, VENTA, FECHA, TIPO, TIPO2, "
                       "SUBCATEGORIA, BARRA, CEDULAPRO) VALUES (5, 5, 'Cadena', 2, 1000, 2000, 1800, '2026-01-02', "
                       "'ORO', 'CADENAS', 'ORO 18K', '555', '7')"));
    f.page().run(PurchasesPage::kNavegadorRefrescar, f.ui);
    f.page().selectRow(PurchasesPage::kCompras, f.rowOf(5));
    QVERIFY(f.page().run(PurchasesPage::kSeleccionar, f.ui));
    QCOMPARE(f.page().field(PurchasesPage::kIdCompra), QStringLiteral("5"));
    QCOMPARE(f.page().field(PurchasesPage::kDescripcion), QStringLiteral("Cadena"));
    QCOMPARE(f.page().field(PurchasesPage::kValorUnitario), QStringLiteral("1.000"));
    QCOMPARE(f.page().field(PurchasesPage::kValorVenta), QStringLiteral("1.800"));

    f.pick(PurchasesPage::kProveedores, QStringLiteral("NOMBRES"), QStringLiteral("JOYERIA SOL"));
    f.page().setField(PurchasesPage::kCantidad, QStringLiteral("3"));
    f.page().setField(PurchasesPage::kValorUnitario, QStringLiteral("1.200"));
    QVERIFY(f.page().run(PurchasesPage::kSalirValorUnitario, f.ui));
    QCOMPARE(f.page().field(PurchasesPage::kValorCompra), QStringLiteral("3.600"));
    f.page().setField(PurchasesPage::kValorVenta, QStringLiteral("2.000"));
    QVERIFY(f.page().run(PurchasesPage::kGuardar, f.ui));

    QCOMPARE(f.ui.messages(), QStringList());
    QCOMPARE(countRows(f.db(), QStringLiteral("COMDIRECTA")), 1);
    QCOMPARE(countRows(f.db(), QStringLiteral("COMDIRECTA"),
                 QStringLiteral("ID = 5 AND CANTIDAD = 5 AND MES1 = 1200 AND VENTA = 2000 AND VALOR = 6000 AND FECHA = "
                                "'2026-12-13' AND DETALLE = 'Cadena' AND CEDULAPRO = '7' AND TIPO2 = 'CADENAS' AND "
                                "BARRA = '555'")),
        1);
    QCOMPARE(countRows(f.db(), QStringLiteral("BALANCE")), 0);
    QCOMPARE(f.page().field(PurchasesPage::kIdCompra), PurchasesPage::kIdCompra);
    QCOMPARE(f.core.session().lastSaved.kind, RecordKind::None);

    // The client panel's "Limpiar" also lets go of a restock target.
    QVERIFY(f.page().run(PurchasesPage::kSeleccionar, f.ui));
    f.core.clientPanel().run(ClientPanel::kLimpiar, f.ui);
    QCOMPARE(f.page().field(PurchasesPage::kIdCompra), PurchasesPage::kIdCompra);
}

void TestPurchasesPage::eliminarTakesBackThePurchaseJustSaved()
{
    Fixture f;
    QVERIFY(f.buy(QStringLiteral("1"), QStringLiteral("1.000"), QStringLiteral("2.000")));
    QVERIFY(f.buy(QStringLiteral("2"), QStringLiteral("3.000"), QStringLiteral("5.000")));
    QCOMPARE(countRows(f.db(), QStringLiteral("BALANCE")), 4);

    f.ui.queueAnswer(false);
    QVERIFY(f.page().run(PurchasesPage::kEliminar, f.ui));
    QCOMPARE(countRows(f.db(), QStringLiteral("COMDIRECTA")), 2);

    f.ui.clear();
    f.ui.queueAnswer(true);
    QVERIFY(f.page().run(PurchasesPage::kEliminar, f.ui));
    QCOMPARE(f.ui.questions(), QStringList { QStringLiteral("¿Está seguro de borrar el registro?") });
    QCOMPARE(countRows(f.db(), QStringLiteral("COMDIRECTA"), QStringLiteral("ID = 2")), 0);
    QCOMPARE(countRows(f.db(), QStringLiteral("BALANCE"), QStringLiteral("REFERENCIA = 2")), 0);
    QCOMPARE(countRows(f.db(), QStringLiteral("BALANCE"), QStringLiteral("REFERENCIA = 1")), 2);
    QCOMPARE(f.core.session().regventa, 0);
    QCOMPARE(f.rowOf(2), -1);
    // The drawer got its money back: only the first purchase is still paid out.
    QCOMPARE(countRows(f.db(), QStringLiteral("EGRESOCAJA"), QStringLiteral("REFERENCIA = 2")), 0);
    QCOMPARE(
        countRows(f.db(), QStringLiteral("EGRESOCAJA"), QStringLiteral("ORIGEN = 'COMPRA' AND REFERENCIA = 1")), 1);

    // Pressed again there is nothing left to take back, and it says so without asking.
    f.ui.clear();
    f.ui.queueAnswer(true);
    QVERIFY(f.page().run(PurchasesPage::kEliminar, f.ui));
    QCOMPARE(f.ui.questions(), QStringList());
    QCOMPARE(f.ui.messages(), QStringList { PurchasesPage::kNadaQueEliminar });
    QCOMPARE(countRows(f.db(), QStringLiteral("COMDIRECTA")), 1);
}

void TestPurchasesPage::eliminarRefusesWhenAContractWasSavedLast()
{
    Fixture f;
    QVERIFY(f.buy(QStringLiteral("1"), QStringLiteral("1.000"), QStringLiteral("2.000")));
    // A gold contract saved afterwards gets number 1 too: the purchase with that number is not its to delete.
    seedClient(f.db(), QStringLiteral("0012345678"), QStringLiteral("María Peña"));
    f.core.clientPanel().setField(ClientPanel::kIdentificacion, QStringLiteral("0012345678"));
    IntakeSubPage& oro = f.core.intakeOro();
    oro.setField(IntakeSubPage::kDescripcion, QStringLiteral("Cadena"));
    oro.setField(IntakeSubPage::kPrecio, QStringLiteral("100.000"));
    QVERIFY(oro.run(IntakeSubPage::kCalcular, f.ui));
    QVERIFY(oro.run(IntakeSubPage::kGuardar, f.ui));
    QCOMPARE(f.core.session().regventa, 1);

    f.ui.clear();
    f.ui.queueAnswer(true);
    QVERIFY(f.page().run(PurchasesPage::kEliminar, f.ui));
    QCOMPARE(f.ui.questions(), QStringList());
    QCOMPARE(f.ui.messages(), QStringList { PurchasesPage::kNadaQueEliminar });
    QCOMPARE(countRows(f.db(), QStringLiteral("COMDIRECTA"), QStringLiteral("ID = 1")), 1);
    QCOMPARE(countRows(f.db(), QStringLiteral("BALANCE"), QStringLiteral("N = 2 AND REFERENCIA = 1")), 2);
    QCOMPARE(countRows(f.db(), QStringLiteral("RETROVENTA")), 1);
}

void TestPurchasesPage::navigatorDeleteIsTheAdministrators_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("administrator") << "admin" << true;
    QTest::newRow("seller") << "Vendedor" << false;
}

void TestPurchasesPage::navigatorDeleteIsTheAdministrators()
{
    QFETCH(QString, role);
    QFETCH(bool, deleted);
    Fixture f(role);
    QVERIFY(f.buy(QStringLiteral("1"), QStringLiteral("1.000"), QStringLiteral("2.000")));
    QVERIFY(f.buy(QStringLiteral("1"), QStringLiteral("4.000"), QStringLiteral("6.000")));
    f.page().selectRow(PurchasesPage::kCompras, f.rowOf(1));
    f.ui.clear();
    f.ui.queueAnswer(true);
    QCOMPARE(f.page().run(PurchasesPage::kNavegadorEliminar, f.ui), deleted);
    QCOMPARE(f.ui.questions().size(), deleted ? 1 : 0);
    QCOMPARE(f.ui.errors().size(), deleted ? 0 : 1);
    QCOMPARE(countRows(f.db(), QStringLiteral("COMDIRECTA"), QStringLiteral("ID = 1")), deleted ? 0 : 1);
    QCOMPARE(countRows(f.db(), QStringLiteral("BALANCE"), QStringLiteral("REFERENCIA = 1")), deleted ? 0 : 2);
    QCOMPARE(countRows(f.db(), QStringLiteral("BALANCE"), QStringLiteral("REFERENCIA = 2")), 2);
    QCOMPARE(countRows(f.db(), QStringLiteral("EGRESOCAJA"), QStringLiteral("REFERENCIA = 1")), deleted ? 0 : 1);
    QCOMPARE(countRows(f.db(), QStringLiteral("EGRESOCAJA"), QStringLiteral("REFERENCIA = 2")), 1);
}

void TestPurchasesPage::suppliersKindsAndCategories()
{
    Fixture f;
    // The first display lists every category by name only: no subcategories come from it.
    QCOMPARE(f.page().list(PurchasesPage::kCategorias).size(), 3);
    f.pick(PurchasesPage::kCategorias, QStringLiteral("CATEGORIA"), QStringLiteral("ANILLOS"));
    QVERIFY(f.page().run(PurchasesPage::kElegirCategoria, f.ui));
    QCOMPARE(f.page().field(PurchasesPage::kCategoria), QStringLiteral("ANILLOS"));
    QCOMPARE(f.page().list(PurchasesPage::kSubcategorias).size(), 0);

    f.pick(PurchasesPage::kTipos, QStringLiteral("DES"), QStringLiteral("ORO"));
    QVERIFY(f.page().run(PurchasesPage::kElegirTipo, f.ui));
    QCOMPARE(f.page().list(PurchasesPage::kCategorias).size(), 2);
    QCOMPARE(f.page().field(PurchasesPage::kCategoria), QString());
    f.pick(PurchasesPage::kCategorias, QStringLiteral("CATEGORIA"), QStringLiteral("ANILLOS"));
    QVERIFY(f.page().run(PurchasesPage::kElegirCategoria, f.ui));
    QCOMPARE(f.page().list(PurchasesPage::kSubcategorias).size(), 2);

    f.pick(PurchasesPage::kProveedores, QStringLiteral("NOMBRES"), QStringLiteral("JOYERIA SOL"));
    f.ui.queuePrompt(std::nullopt);
    QVERIFY(f.page().run(PurchasesPage::kCrearProveedor, f.ui));
    QCOMPARE(countRows(f.db(), QStringLiteral("CLIENTES")), 2);
    QCOMPARE(f.page().field(PurchasesPage::kProveedor), QStringLiteral("JOYERIA SOL"));
    f.ui.queuePrompt(QStringLiteral("  ferreteria  del centro "));
    QVERIFY(f.page().run(PurchasesPage::kCrearProveedor, f.ui));
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("Proveedor añadido correctamente.") });
    QCOMPARE(
        countRows(f.db(), QStringLiteral("CLIENTES"), QStringLiteral("ID = 8 AND NOMBRES = 'FERRETERIA  DEL CENTRO'")),
        1);
    QStringList names;
    const RowSet suppliers = f.page().list(PurchasesPage::kProveedores);
    for (int row = 0; row < suppliers.size(); ++row)
        names << toText(suppliers.value(row, QStringLiteral("NOMBRES")));
    QCOMPARE(names,
        QStringList({ QStringLiteral("ALMACEN NORTE"), QStringLiteral("FERRETERIA  DEL CENTRO"),
            QStringLiteral("JOYERIA SOL") }));
    // The refilled picker starts with no choice.
    QCOMPARE(f.page().selectedRow(PurchasesPage::kProveedores), -1);
}

void TestPurchasesPage::purchaseListEditsAndBatches()
{
    Fixture f;
    Transaction tx(f.db());
    Query insert(f.db(),
        QStringLiteral("INSERT INTO COMDIRECTA (ID, IDREG, DETALLE, CANTIDAD, MES1, VALOR, VENTA) VALUES (:id, :id2, "
                       ":detalle, 1, 100, 100, 200)"));
    for (int id = 1; id <= 130; ++id)
        insert.bind(QStringLiteral("id"), id)
            .bind(QStringLiteral("id2"), id)
            .bind(QStringLiteral("detalle"), QStringLiteral("ART %1").arg(1000 - id))
            .exec();
    tx.commit();
    f.page().run(PurchasesPage::kNavegadorRefrescar, f.ui);
    // By description, a batch at a time.
    const RowSet first = f.page().list(PurchasesPage::kCompras);
    QCOMPARE(first.size(), 100);
    QCOMPARE(first.value(0, QStringLiteral("ID")).toInt(), 130);
    QVERIFY(f.page().canLoadMore());
    f.page().loadMore();
    QCOMPARE(f.page().list(PurchasesPage::kCompras).size(), 130);
    QVERIFY(!f.page().canLoadMore());

    // Sale price and value by typing; the cost, quantity and description stay as bought.
    f.page().selectRow(PurchasesPage::kCompras, f.rowOf(7));
    QCOMPARE(f.page().isEditable(QStringLiteral("VENTA")), true);
    QCOMPARE(f.page().isEditable(QStringLiteral("MES1")), false);
    f.page().setField(PurchasesPage::kEditarColumna, QStringLiteral("VENTA"));
    f.page().setField(PurchasesPage::kEditarValor, QStringLiteral("2.500"));
    QVERIFY(f.page().run(PurchasesPage::kEditar, f.ui));
    QCOMPARE(countRows(f.db(), QStringLiteral("COMDIRECTA"), QStringLiteral("ID = 7 AND VENTA = 2500")), 1);
    QCOMPARE(f.page().list(PurchasesPage::kCompras).value(f.rowOf(7), QStringLiteral("VENTA")).toInt(), 2500);
    f.page().setField(PurchasesPage::kEditarColumna, QStringLiteral("MES1"));
    f.page().setField(PurchasesPage::kEditarValor, QStringLiteral("1"));
    QVERIFY(f.page().run(PurchasesPage::kEditar, f.ui));
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("La columna MES1 no se puede editar.") });
    QCOMPARE(countRows(f.db(), QStringLiteral("COMDIRECTA"), QStringLiteral("ID = 7 AND MES1 = 100")), 1);
}

void TestPurchasesPage::printsTheDayAndTheStock()
{
    Fixture f;
    QVERIFY(f.buy(QStringLiteral("3"), QStringLiteral("1.500"), QStringLiteral("2.500")));
    execSql(f.db(),
        QStringLiteral("INSERT INTO COMDIRECTA (ID, IDREG, DETALLE, CANTIDAD, MES1, VALOR, FECHA, EXPORTAR) VALUES "
                       "(2, 2, 'Exportado del contrato', 1, 9000, 9000, '2026-12-13', 'Y')"));
    execSql(f.db(),
        QStringLiteral("INSERT INTO COMDIRECTA (ID, IDREG, DETALLE, CANTIDAD, MES1, VALOR, FECHA, SEPARE) VALUES "
                       "(3, 3, 'Agotado hoy', 0, 700, 0, '2026-12-13', '1')"));

    // Two of the three rings sold since: the day still shows what was paid for all three.
    execSql(f.db(), QStringLiteral("UPDATE COMDIRECTA SET CANTIDAD = 1, VALOR = 1500 WHERE ID = 1"));

    f.page().setField(PurchasesPage::kFechaDia, QStringLiteral("13/12/2026"));
    QVERIFY(f.page().run(PurchasesPage::kComprasDelDia, f.ui));
    const QString day = pdfText(f.ui.reports().last(), f.test.dir());
    for (const QString& text : { QStringLiteral("Reporte de Compras Directas Del dia"),
             QStringLiteral("1 Anillo liso 12-13-2026 $ 4.500,00"), QStringLiteral("Total $ 5.200,00") })
        QVERIFY2(day.contains(text), qPrintable(text + QStringLiteral(" / ") + day));
    QVERIFY(!day.contains(QStringLiteral("Exportado")));

    f.page().setField(PurchasesPage::kFechaDia, QStringLiteral("14/12/2026"));
    QVERIFY(f.page().run(PurchasesPage::kComprasDelDia, f.ui));
    const QString empty = pdfText(f.ui.reports().last(), f.test.dir());
    QVERIFY(!empty.contains(QStringLiteral("Anillo")));
    QVERIFY2(empty.contains(QStringLiteral("Total")), qPrintable(empty));

    QVERIFY(f.page().run(PurchasesPage::kReporteInventario, f.ui));
    const QString stock = pdfText(f.ui.reports().last(), f.test.dir());
    for (const QString& text : { QStringLiteral("Inventario de Compras Directas Existencia"),
             QStringLiteral("1 Anillo liso $ 1.500,00 $ 1.500,00"),
             QStringLiteral("1 Exportado del contrato $ 9.000,00 $ 9.000,00"),
             QStringLiteral("Total Inventario $ 10.500,00 $ 10.500,00") })
        QVERIFY2(stock.contains(text), qPrintable(text + QStringLiteral(" / ") + stock));
    QVERIFY(!stock.contains(QStringLiteral("Agotado")));
}

// Article 9 sold out on a later day and was deleted; its sale and its purchase's ledger rows remain. The next
// purchase gets another number, so reverting the old sale and taking back the new purchase touch only their own
// rows.
void TestPurchasesPage::aSoldOutArticlesNumberIsNeverGivenAgain()
{
    Fixture f;
    execSql(f.db(),
        QStringLiteral("INSERT INTO COMDIRECTA (ID, IDREG, DETALLE, CANTIDAD, MES1, VENTA, FECHA) VALUES (8, 8, "
                       "'Cadena', 2, 1000, 2000, '2026-10-01')"));
    execSql(f.db(),
        QStringLiteral("INSERT INTO VENTASDIRECTAS (IDREG, REF, DES, CANTIDAD, VENTA, TOTAL, CAP, CAPITAL, FECHA, "
                       "MES, ANO, CEDULA) VALUES (1, 9, 'Pulsera', 1, 80000, 80000, 50000, 30000, '2026-12-01', 12, "
                       "2026, '0012345678')"));
    for (const char* row : { "(2, 1100, 9, 'Pago por compra de articulo')", "(2, 1400, 9, 'Compra de articulo')",
             "(3, 1100, 9, 'Ingreso por venta directa')" })
        execSql(f.db(),
            QStringLiteral("INSERT INTO BALANCE (N, NUMERO_CUENTA, REFERENCIA, DESCR) VALUES %1")
                .arg(QString::fromLatin1(row)));
    f.core.menu().activate();
    QCOMPARE(f.page().field(PurchasesPage::kSiguiente), QStringLiteral("10"));
    f.page().setField(PurchasesPage::kIdCategoria, QStringLiteral("1"));
    QVERIFY(f.buy(QStringLiteral("3"), QStringLiteral("1.500"), QStringLiteral("2.500")));
    QCOMPARE(
        countRows(f.db(), QStringLiteral("COMDIRECTA"), QStringLiteral("ID = 10 AND IDREG = 10 AND CANTIDAD = 3")), 1);
    QCOMPARE(countRows(f.db(), QStringLiteral("COMDIRECTA"), QStringLiteral("ID = 9")), 0);

    // The old sale comes back as an article of its own, under yet another number.
    QVERIFY(f.core.sales().run(SalesPage::kRevertir, f.ui));
    QCOMPARE(countRows(f.db(), QStringLiteral("COMDIRECTA"), QStringLiteral("ID = 10 AND CANTIDAD = 3")), 1);
    QCOMPARE(countRows(f.db(), QStringLiteral("COMDIRECTA"),
                 QStringLiteral("ID = 11 AND IDREG = 9 AND DETALLE = 'Pulsera' AND CANTIDAD = 1")),
        1);

    f.ui.queueAnswer(true);
    QVERIFY(f.page().run(PurchasesPage::kEliminar, f.ui));
    QCOMPARE(countRows(f.db(), QStringLiteral("COMDIRECTA"), QStringLiteral("ID = 10")), 0);
    QCOMPARE(countRows(f.db(), QStringLiteral("BALANCE"), QStringLiteral("N = 2 AND REFERENCIA = 10")), 0);
    QCOMPARE(countRows(f.db(), QStringLiteral("BALANCE"), QStringLiteral("REFERENCIA = 9")), 3);
    QCOMPARE(countRows(f.db(), QStringLiteral("COMDIRECTA")), 2);
}

QTEST_MAIN(TestPurchasesPage)
#include "TestPurchasesPage.moc"
