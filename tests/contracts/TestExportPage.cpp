/*
 * Tests the page that moves a client's pending contract out of RETROVENTA and into COMDIRECTA for
 * sale. Each test builds its own Fixture: a database dated 13 December 2026 that holds contracts
 * 12 and 13 of client 123456 and contract 14 of another client, with the menu already activated. A
 * test sets fields, runs named actions through a ScriptedInteraction that records messages and
 * focus, and picks rows from the contract list. It then reads the tables directly to see what was
 * written.
 */
#include "app/Core.h"
#include "app/ScriptedInteraction.h"
#include "contracts/ExportPage.h"
#include "db/Query.h"
#include "support/TestDatabase.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

struct Fixture
{
    Fixture()
        : test(QDate(2026, 12, 13))
        , core(test.settings(), test.clock())
    {
        core.openDatabase();
        execSql(db(),
            QStringLiteral("INSERT INTO RETROVENTA (REGISTRO, CEDULA, NOMBRES, DESCRIPCION, CAPITAL, EVALUO, PRESTAMO, "
                           "TIPO, CATEGORIA, PAGO, FOTO) VALUES (12, '123456', 'Pedro Ruiz', 'Taladro', 300000, 30000, "
                           "420000, 'TALADROS', 'HERRAMIENTAS', 'n', 'foto')"));
        // Contract 13 has a NULL PAGO. The first test expects it to be the only row listed when
        // the page opens; contracts 12 and 14 carry 'n'.
        execSql(db(),
            QStringLiteral("INSERT INTO RETROVENTA (REGISTRO, CEDULA, NOMBRES, DESCRIPCION, CAPITAL, PAGO) "
                           "VALUES (13, '123456', 'Pedro Ruiz', 'Pulidora', 150000, NULL)"));
        // Contract 14 belongs to another identification, so a search for 123456 should return only
        // contracts 12 and 13.
        execSql(db(),
            QStringLiteral("INSERT INTO RETROVENTA (REGISTRO, CEDULA, NOMBRES, DESCRIPCION, CAPITAL, PAGO) "
                           "VALUES (14, '999999', 'Otra', 'Bicicleta', 90000, 'n')"));
        core.menu().activate();
    }

    Database& db() { return core.database(); }
    ExportPage& page() { return core.exportPage(); }

    // If QVERIFY fails here, it returns from search only, not from the calling test, but the
    // failure is still recorded.
    void search(const QString& cedula)
    {
        page().setField(ExportPage::kIdentificacion, cedula);
        QVERIFY(page().run(ExportPage::kBuscar, ui));
    }

    // Members are built in declaration order, so test must stay ahead of core, whose constructor
    // reads test's settings and clock.
    TestDatabase test;
    Core core;
    ScriptedInteraction ui;
};

} // namespace

class TestExportPage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void listsAClientsContracts();
    void exportsTheChosenContract();
    void refusals_data();
    void refusals();
};

void TestExportPage::listsAClientsContracts()
{
    Fixture f;
    f.page().activate();
    // When the window opens: the contracts with no PAGO.
    QCOMPARE(f.page().list(ExportPage::kContratos).size(), 1);
    QCOMPARE(toText(f.page().list(ExportPage::kContratos).value(0, QStringLiteral("REGISTRO"))), QStringLiteral("13"));

    f.search(QStringLiteral("123456"));
    QVERIFY(f.ui.messages().isEmpty());
    QCOMPARE(f.page().list(ExportPage::kContratos).size(), 2);
    QVERIFY(f.page().field(ExportPage::kRegistro).isEmpty()); // nothing chosen yet
    f.page().selectRow(ExportPage::kContratos, 0);
    QCOMPARE(f.page().field(ExportPage::kCliente), QStringLiteral("Pedro Ruiz"));
    QVERIFY(!f.page().field(ExportPage::kRegistro).isEmpty());

    // "12345" is a prefix of 123456 yet finds nothing, so the search matches the whole
    // identification. A miss also empties the list and the chosen Registro.
    f.search(QStringLiteral("12345"));
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("El cliente no tiene deudas.") });
    QVERIFY(f.page().list(ExportPage::kContratos).isEmpty());
    QVERIFY(f.page().field(ExportPage::kRegistro).isEmpty());
}

void TestExportPage::exportsTheChosenContract()
{
    Fixture f;
    QSignalSpy moved(&f.page(), &ExportPage::articlesMoved);
    f.search(QStringLiteral("123456"));
    const RowSet rows = f.page().list(ExportPage::kContratos);
    // The test assumes no list order and picks whichever row holds REGISTRO 12.
    f.page().selectRow(ExportPage::kContratos, rows.value(0, QStringLiteral("REGISTRO")).toInt() == 12 ? 0 : 1);
    QCOMPARE(f.page().field(ExportPage::kRegistro), QStringLiteral("12"));
    QCOMPARE(f.page().field(ExportPage::kPrecioCompra), QStringLiteral("300000"));
    QCOMPARE(f.page().field(ExportPage::kSubcategoria), QStringLiteral("TALADROS"));
    f.page().setField(ExportPage::kSubcategoria, QStringLiteral("TALADRO PERCUTOR"));
    // The dots are thousand separators, so "450.000" is stored as VENTA 450000.
    f.page().setField(ExportPage::kPrecioVenta, QStringLiteral("450.000"));
    QVERIFY(f.page().run(ExportPage::kExportar, f.ui));
    QVERIFY(f.ui.events().isEmpty());

    Query row(f.db(),
        QStringLiteral("SELECT ID, IDREG, REGISTRO, CEDULAPRO, DETALLE, VALOR, MES1, VENTA, CANTIDAD, FECHA, "
                       "SUBCATEGORIA, N, EXPORTAR, TIPO, TIPO2, FOTO FROM COMDIRECTA"));
    row.exec();
    QVERIFY(row.next());
    // Values follow the SELECT order: ID and IDREG are both 1 in the empty table, VALOR and MES1
    // come from CAPITAL 300000, VENTA comes from the typed price, CANTIDAD is 1, FECHA is the
    // fixture date, and SUBCATEGORIA is the edited value.
    const QStringList expected { "1", "1", "12", "123456", "Taladro", "300000", "300000", "450000", "1", "2026-12-13",
        "TALADRO PERCUTOR" };
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(toText(row.value(i)), expected.at(i));
    // Columns 11 to 15 are N, EXPORTAR, TIPO, TIPO2 and FOTO. All stay NULL even though contract
    // 12 had a FOTO value.
    for (int i = 11; i < 16; ++i)
        QVERIFY(row.value(i).isNull());
    QCOMPARE(countRows(f.db(), QStringLiteral("RETROVENTA"), QStringLiteral("REGISTRO = 12")), 0);
    QCOMPARE(moved.size(), 1);
    QVERIFY(f.core.session().swretro1); // the exported contract leaves the cloud at the next upload
    QVERIFY(f.page().list(ExportPage::kContratos).isEmpty());
    QVERIFY(f.page().field(ExportPage::kIdentificacion).isEmpty());
    QVERIFY(f.page().field(ExportPage::kRegistro).isEmpty());
}

void TestExportPage::refusals_data()
{
    // Each row gives whether to choose a contract, the identification and sale price typed before
    // Exportar, the single expected message, and the label expected to get focus.
    QTest::addColumn<bool>("choose");
    QTest::addColumn<QString>("identificacion");
    QTest::addColumn<QString>("venta");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::newRow("no contract chosen")
        << false << "123456"
        << "450.000"
        << "No ha elegido ningún artículo. Elija en la lista el contrato que desea exportar."
        << "Contratos";
    QTest::newRow("identity cleared") << true << ""
                                      << "450.000"
                                      << "No deje un Datos en Blanco"
                                      << "Identificacion";
    QTest::newRow("sale price 0") << true << "123456"
                                  << "0"
                                  << "Digite El Valor/Venta  Del Articulo"
                                  << "Precio/Venta";
    QTest::newRow("no sale price") << true << "123456"
                                   << ""
                                   << "Digite El Valor/Venta  Del Articulo"
                                   << "Precio/Venta";
    QTest::newRow("negative sale price")
        << true << "123456"
        << "-5.000"
        << "El valor de \"Precio/Venta\" debe ser mayor que cero. Corríjalo y vuelva a intentarlo."
        << "Precio/Venta";
}

// The identification is overwritten after the search and selection, so the "identity cleared" row
// checks the value read at export time. A refusal still makes run return true and raises no error.
// It only shows a message and moves focus, and both tables keep their rows.
void TestExportPage::refusals()
{
    QFETCH(bool, choose);
    QFETCH(QString, identificacion);
    QFETCH(QString, venta);
    QFETCH(QString, message);
    Fixture f;
    f.search(QStringLiteral("123456"));
    if (choose)
        f.page().selectRow(ExportPage::kContratos, 0);
    f.page().setField(ExportPage::kIdentificacion, identificacion);
    f.page().setField(ExportPage::kPrecioVenta, venta);
    QVERIFY(f.page().run(ExportPage::kExportar, f.ui));
    QCOMPARE(f.ui.errors(), QStringList {});
    QCOMPARE(f.ui.messages(), message.isEmpty() ? QStringList {} : QStringList { message });
    QTEST(f.ui.lastFocus(), "focus");
    QCOMPARE(countRows(f.db(), QStringLiteral("COMDIRECTA")), 0);
    QCOMPARE(countRows(f.db(), QStringLiteral("RETROVENTA")), 3);
}

QTEST_GUILESS_MAIN(TestExportPage)
#include "TestExportPage.moc"
