/*
 * Tests the role policy in two ways. First, directly: every listed privilege must be granted only
 * to a signed-in session whose role is exactly "admin", and refused with AccessDenied otherwise.
 * Second, through the pages: each restricted operation is run for several roles. Each data row
 * builds a fresh Fixture, which opens the database through Core, seeds one custody record, one
 * direct purchase and one written-off item, and activates the menu. Each Restricted entry names a
 * page, an operation key and a prepare step that fills fields or queues answers the way a window
 * would. The test then compares a table snapshot taken before and after the run.
 */
#include "access/RolePolicy.h"
#include "app/Core.h"
#include "app/ScriptedInteraction.h"
#include "base/Errors.h"
#include "base/Session.h"
#include "contracts/CustodyPage.h"
#include "contracts/WrittenOffPage.h"
#include "db/Query.h"
#include "inventory/PurchasesPage.h"
#include "inventory/SalesPage.h"
#include "support/TestDatabase.h"

#include <QSqlRecord>
#include <QtTest>
#include <functional>

namespace {

const QDate kToday(2026, 12, 13);

struct Fixture
{
    Fixture()
        : test(kToday)
        , core(test.settings(), test.clock())
    {
        // The seed rows go in after openDatabase, through the core's database, and the menu is
        // activated only once they exist.
        core.openDatabase();
        execSql(db(),
            QStringLiteral("INSERT INTO RETROVENTA (REGISTRO, FECHA, FECHAI, FECHAGRACIA, CEDULA, NOMBRES, CATEGORIA, "
                           "TIPO, DESCRIPCION, CAPITAL, CAP, EVALUO, PRESTAMO, PAGO) VALUES (25, '2026-11-02', "
                           "'2026-11-02', '2027-03-07', '80123456', 'ANA GOMEZ', 'RELOJES', 'PULSO', 'Reloj', 800000, "
                           "800000, 80000, 1120000, 'n')"));
        execSql(db(),
            QStringLiteral("INSERT INTO COMDIRECTA (ID, IDREG, DETALLE, CANTIDAD, MES1, VALOR, VENTA, FECHA, TIPO, "
                           "CEDULAPRO) VALUES (7, 7, 'Anillo', 3, 100000, 300000, 150000, '2026-12-13', 'ORO', '1')"));
        execSql(db(),
            QStringLiteral(
                "INSERT INTO DESECHOS (ID, FECHA, PRODUCTO, VALOR) VALUES (1, '2026-12-01', 'Reloj', 5000)"));
        core.menu().activate();
    }

    Database& db() { return core.database(); }

    // Sets the session directly instead of signing in, so a row can pair any role with either
    // value of the signed-in flag, for example "admin" while not signed in.
    void signIn(const QString& role, bool signedIn)
    {
        core.session().role = role;
        core.session().signedIn = signedIn;
    }

    // What the restricted operations could change, as one text.
    QString snapshot()
    {
        QStringList lines;
        // Each row becomes its cells joined by '|', and the rows are joined by newlines; the
        // seeded custody record, for example, gives "25|RELOJES|PULSO". A write to any other
        // column is not seen here.
        for (const char* sql : {
                 "SELECT REGISTRO, CATEGORIA, TIPO FROM RETROVENTA ORDER BY REGISTRO",
                 "SELECT ID, CANTIDAD, TIPO2, MES1, SUBCATEGORIA FROM COMDIRECTA ORDER BY ID",
                 "SELECT MES, ANO FROM AUX",
             }) {
            Query query(db(), QString::fromLatin1(sql));
            query.exec();
            while (query.next()) {
                QStringList cells;
                // The cell count comes from the record of the current query, so each of the three
                // queries is read with its own width.
                for (int i = 0; i < query.raw().record().count(); ++i)
                    cells << query.value(i).toString();
                lines << cells.join(QLatin1Char('|'));
            }
        }
        return lines.join(QLatin1Char('\n'));
    }

    // Declared before core because core is built from this object's settings and clock, and
    // members are constructed in declaration order.
    TestDatabase test;
    Core core;
    ScriptedInteraction ui;
};

// One operation the role policy restricts: how a window would set it up, and whether an administrator's
// run of it writes.
struct Restricted
{
    const char* name;
    // Looks the page up in the fixture's own core, so each row works on the page of its fresh
    // fixture.
    std::function<Page&(Fixture&)> page;
    QString operation;
    // Runs after sign-in and before the first snapshot, so anything it changes becomes part of the
    // baseline.
    std::function<void(Fixture&, Page&)> prepare;
    // Whether an administrator's run must change the snapshot; when false, an allowed run must
    // leave it equal.
    bool writes;
};

Page& custody(Fixture& f) { return f.core.custody(); }
Page& writtenOff(Fixture& f) { return f.core.writtenOff(); }
Page& purchases(Fixture& f) { return f.core.purchases(); }
Page& sales(Fixture& f) { return f.core.sales(); }

// Selects row 0 of the named list on the page, the way a click on the first row would.
void firstRow(Fixture&, Page& page, const QString& list) { page.selectRow(list, 0); }

const QList<Restricted>& restrictedOperations()
{
    // A function-local static built once, so the index stored in each data row finds the same
    // entry in the test function. Three entries share SalesPage::kEditar and differ only by the
    // column and value they prepare.
    static const QList<Restricted> operations = {
        { "custody search by client", custody, CustodyPage::kTeclaCliente,
            [](Fixture&, Page& p) { p.setField(CustodyPage::kBuscarCliente, QStringLiteral("8")); }, false },
        { "custody search by number", custody, CustodyPage::kTeclaRegistro,
            [](Fixture&, Page& p) { p.setField(CustodyPage::kBuscarRegistro, QStringLiteral("2")); }, false },
        { "custody choose", custody, CustodyPage::kElegir,
            [](Fixture& f, Page& p) {
                firstRow(f, p, CustodyPage::kArticulos);
                // Queues a yes in case the operation asks for confirmation; in refused rows the
                // single-event check shows that no question was asked.
                f.ui.queueAnswer(true);
            },
            false },
        { "custody export", custody, CustodyPage::kExportar,
            [](Fixture&, Page& p) {
                // These values match the seeded custody record: registro 25, cedula 80123456,
                // description Reloj and price 800000.
                p.setField(CustodyPage::kRegistro, QStringLiteral("25"));
                p.setField(CustodyPage::kIdentificacion, QStringLiteral("80123456"));
                p.setField(CustodyPage::kDescripcion, QStringLiteral("Reloj"));
                p.setField(CustodyPage::kPrecioCompra, QStringLiteral("800000"));
                p.setField(CustodyPage::kPrecioVenta, QStringLiteral("1200000"));
            },
            true },
        { "custody print", custody, CustodyPage::kInventario, [](Fixture&, Page&) {}, false },
        { "custody category edit", custody, CustodyPage::kEditarCategoria,
            [](Fixture& f, Page& p) {
                firstRow(f, p, CustodyPage::kArticulos);
                p.setField(CustodyPage::kFilaCategoria, QStringLiteral("ANILLOS"));
            },
            true },
        { "custody subcategory edit", custody, CustodyPage::kEditarSubcategoria,
            [](Fixture& f, Page& p) {
                firstRow(f, p, CustodyPage::kArticulos);
                p.setField(CustodyPage::kFilaSubcategoria, QStringLiteral("ORO 18K"));
            },
            true },
        { "custody new row key", custody, CustodyPage::kInsertarFila, [](Fixture&, Page&) {}, false },
        { "written-off print", writtenOff, WrittenOffPage::kImprimir, [](Fixture&, Page&) {}, true },
        { "purchase navigator delete", purchases, PurchasesPage::kNavegadorEliminar,
            [](Fixture& f, Page& p) {
                firstRow(f, p, PurchasesPage::kCompras);
                f.ui.queueAnswer(true);
            },
            true },
        { "sales quantity edit", sales, SalesPage::kEditar,
            [](Fixture& f, Page& p) {
                firstRow(f, p, SalesPage::kArticulos);
                p.setField(SalesPage::kEditarColumna, QStringLiteral("CANTIDAD"));
                p.setField(SalesPage::kEditarValor, QStringLiteral("9"));
            },
            true },
        { "sales category edit", sales, SalesPage::kEditar,
            [](Fixture& f, Page& p) {
                firstRow(f, p, SalesPage::kArticulos);
                p.setField(SalesPage::kEditarColumna, QStringLiteral("TIPO2"));
                p.setField(SalesPage::kEditarValor, QStringLiteral("ANILLOS"));
            },
            true },
        { "sales unit cost edit", sales, SalesPage::kEditar,
            [](Fixture& f, Page& p) {
                firstRow(f, p, SalesPage::kArticulos);
                p.setField(SalesPage::kEditarColumna, QStringLiteral("MES1"));
                p.setField(SalesPage::kEditarValor, QStringLiteral("120000"));
            },
            true },
    };
    return operations;
}

} // namespace

class TestRolePolicy : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void onlyAdminExactly_data();
    void onlyAdminExactly();
    void restrictedOperation_data();
    void restrictedOperation();
};

// The case and trailing-space rows show the role is compared exactly. The last row shows a
// leftover "admin" role grants nothing without the signed-in flag.
void TestRolePolicy::onlyAdminExactly_data()
{
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("admin") << "admin" << true << true;
    QTest::newRow("Admin") << "Admin" << true << false;
    QTest::newRow("ADMIN") << "ADMIN" << true << false;
    QTest::newRow("admin with a space") << "admin " << true << false;
    QTest::newRow("Vendedor") << "Vendedor" << true << false;
    QTest::newRow("almacenista") << "almacenista" << true << false;
    QTest::newRow("empty role") << "" << true << false;
    QTest::newRow("nobody signed in") << "" << false << false;
    QTest::newRow("admin role left but not signed in") << "admin" << false << false;
}

void TestRolePolicy::onlyAdminExactly()
{
    QFETCH(QString, role);
    QFETCH(bool, signedIn);
    QFETCH(bool, allowed);
    Session session;
    session.role = role;
    session.signedIn = signedIn;
    const RolePolicy policy(session);
    // Thirteen privileges, and for each one allows and require must agree.
    for (Privilege privilege : { Privilege::CrearUsuario, Privilege::Catalogo, Privilege::Reciclaje,
             Privilege::Reportes, Privilege::CajaMayor, Privilege::PaginaCustodia, Privilege::PaginaPlanSepare,
             Privilege::PaginaCredito, Privilege::PaginaCastigada, Privilege::NavegadorCompras,
             Privilege::EditarInventario, Privilege::VerEmpleados, Privilege::GastosAdmin }) {
        QCOMPARE(policy.allows(privilege), allowed);
        if (allowed)
            policy.require(privilege);
        else
            QVERIFY_THROWS_EXCEPTION(AccessDenied, policy.require(privilege));
    }
}

// Every operation behind a control the restricted view hides, for every kind of role: the administrator
// runs it, anybody else is refused by the operation itself and nothing changes.
void TestRolePolicy::restrictedOperation_data()
{
    QTest::addColumn<int>("operation");
    QTest::addColumn<QString>("role");
    QTest::addColumn<bool>("signedIn");
    QTest::addColumn<bool>("allowed");
    struct Role
    {
        const char* name;
        const char* role;
        bool signedIn;
        bool allowed;
    };
    // Five roles per operation; with the thirteen operations listed above, this gives sixty-five
    // rows.
    const Role roles[] = {
        { "admin", "admin", true, true },
        { "Admin", "Admin", true, false },
        { "Vendedor", "Vendedor", true, false },
        { "empty role", "", true, false },
        { "nobody signed in", "", false, false },
    };
    const QList<Restricted>& operations = restrictedOperations();
    for (int i = 0; i < operations.size(); ++i) {
        for (const Role& r : roles) {
            // The row carries only the index, and the test function fetches the entry again from
            // the same static list.
            QTest::addRow("%s / %s", operations.at(i).name, r.name)
                << i << QString::fromLatin1(r.role) << r.signedIn << r.allowed;
        }
    }
}

void TestRolePolicy::restrictedOperation()
{
    QFETCH(int, operation);
    QFETCH(QString, role);
    QFETCH(bool, signedIn);
    QFETCH(bool, allowed);
    const Restricted& restricted = restrictedOperations().at(operation);

    // A new fixture per row, so no write, selection or queued answer from an earlier row carries
    // over.
    Fixture f;
    f.signIn(role, signedIn);
    Page& page = restricted.page(f);
    restricted.prepare(f, page);
    // Taken after prepare, so only the operation's own effect can make the two snapshots differ.
    const QString before = f.snapshot();

    const bool ran = page.run(restricted.operation, f.ui);

    if (allowed) {
        // If the run fails, the errors gathered by the scripted interaction become the failure
        // message.
        QVERIFY2(ran, qPrintable(f.ui.errors().join(QLatin1Char('\n'))));
        QVERIFY(f.ui.errors().isEmpty());
        // An allowed run must change the snapshot exactly when the entry says it writes.
        QCOMPARE(f.snapshot() != before, restricted.writes);
    } else {
        QVERIFY(!ran);
        QCOMPARE(f.ui.events().size(), 1); // no question, message or preview before the refusal
        // The only event must be the AccessDenied text, so the operation itself refuses the call
        // rather than relying on a hidden control.
        QCOMPARE(f.ui.errors(), QStringList { QString::fromUtf8(AccessDenied().what()) });
        QCOMPARE(f.snapshot(), before);
    }
}

QTEST_GUILESS_MAIN(TestRolePolicy)
#include "TestRolePolicy.moc"
