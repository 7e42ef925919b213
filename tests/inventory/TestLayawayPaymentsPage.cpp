#include "app/Core.h"
#include "app/ScriptedInteraction.h"
#include "base/Session.h"
#include "cash/CashBoxPage.h"
#include "db/Query.h"
#include "inventory/LayawayPage.h"
#include "inventory/LayawayPaymentsPage.h"
#include "inventory/LayawayPlansPage.h"
#include "support/Seed.h"
#include "support/TestDatabase.h"

#include <QtTest>

namespace {

const QDate kToday(2026, 12, 13);

struct Fixture
{
    Fixture()
        : test(kToday)
        , core(test.settings(), test.clock())
    {
        core.openDatabase();
        seedClient(db(), QStringLiteral("0012345678"), QStringLiteral("María Peña"));
        Session& session = core.session();
        session.role = QStringLiteral("admin");
        session.signedIn = true;
        core.menu().activate();
    }

    Database& db() { return core.database(); }
    LayawayPaymentsPage& page() { return core.layawayPayments(); }

    // A plan opened through the layaway window: an article of `venta` whose margin the first payment just covers.
    int openPlan(const QString& cedula, int article, int venta, int pago)
    {
        seedArticle(db(), { article, QStringLiteral("Articulo %1").arg(article), 1, venta - pago, venta, kToday });
        LayawayPage& layaway = core.layaway();
        ScriptedInteraction quiet;
        layaway.run(LayawayPage::kMostrar, quiet);
        const RowSet clients = layaway.list(LayawayPage::kClientes);
        for (int row = 0; row < clients.size(); ++row)
            if (toText(clients.value(row, QStringLiteral("CEDULA"))) == cedula)
                layaway.selectRow(LayawayPage::kClientes, row);
        layaway.selectRow(LayawayPage::kArticulos, rowWithId(layaway.list(LayawayPage::kArticulos), article));
        layaway.run(LayawayPage::kSeleccionar, quiet);
        layaway.setField(LayawayPage::kPago, QString::number(pago));
        quiet.queueAnswer(true);
        layaway.run(LayawayPage::kGuardar, quiet);
        if (quiet.messages().last() != QLatin1String("Plan separe creado correctamente."))
            qWarning() << quiet.messages() << quiet.errors();
        return layaway.field(LayawayPage::kPlanNumero).toInt() - 1;
    }

    // The window shown, the client picked by identity and the plan double-clicked.
    void choose(const QString& cedula, int plan)
    {
        QVERIFY(page().run(LayawayPaymentsPage::kMostrar, ui));
        const RowSet clients = page().list(LayawayPaymentsPage::kClientes);
        for (int row = 0; row < clients.size(); ++row)
            if (clients.value(row, QStringLiteral("CLIENTEID")).toLongLong() == cedula.toLongLong())
                page().selectRow(LayawayPaymentsPage::kClientes, row);
        QVERIFY(page().run(LayawayPaymentsPage::kElegirCliente, ui));
        page().selectRow(LayawayPaymentsPage::kPlanes, rowWithId(page().list(LayawayPaymentsPage::kPlanes), plan));
        QVERIFY(page().run(LayawayPaymentsPage::kSeleccionar, ui));
        ui.clear();
    }

    bool pay(const QString& amount)
    {
        page().setField(LayawayPaymentsPage::kMonto, amount);
        ui.clear();
        return page().run(LayawayPaymentsPage::kAceptar, ui);
    }

    QVariant value(const QString& sql)
    {
        Query query(db(), sql);
        query.exec();
        return query.next() ? query.value(0) : QVariant();
    }

    QString tables()
    {
        QStringList parts;
        for (const QString& sql :
            { QStringLiteral("SELECT LIST(ID || ':' || SALDO || ':' || ESTADO || ':' || ARTICULO) FROM PLANSEPARE"),
                QStringLiteral("SELECT LIST(ID || ':' || MONTO || ':' || SALDO) FROM PAGOSPLANSEPARE"),
                QStringLiteral("SELECT LIST(COALESCE(IDPLAN, -1)) FROM AUX") })
            parts << value(sql).toString();
        return parts.join(QLatin1Char('|'));
    }

    TestDatabase test;
    Core core;
    ScriptedInteraction ui;
};

} // namespace

class TestLayawayPaymentsPage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void paymentsDownToZeroCloseThePlan();
    void theFirstClientsPlansAreListedAtOnce();
    void aPlanPaidOffIsDatedTheDayItCloses();
    void refusalsWriteNothing_data();
    void refusalsWriteNothing();
    void aPaymentFromAStaleScreenMeetsTheCurrentBalance();
    void aPlanGoneMeanwhileIsNotPaid();
    void twoClientsWithTheSameNameReachTheirOwnPlans();
    void historyOrdersByDateThenNumber();
    void aFailureInsideThePaymentLeavesEveryTableAsBefore();
};

void TestLayawayPaymentsPage::paymentsDownToZeroCloseThePlan()
{
    Fixture f;
    const int plan = f.openPlan(QStringLiteral("0012345678"), 7, 150000, 50000);
    QCOMPARE(plan, 1);
    f.choose(QStringLiteral("0012345678"), plan);
    QCOMPARE(f.page().field(LayawayPaymentsPage::kCliente), QStringLiteral("María Peña"));
    QCOMPARE(f.page().field(LayawayPaymentsPage::kSaldo), QStringLiteral("100.000"));

    QVERIFY(f.pay(QStringLiteral("40.000")));
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("Pago registrado correctamente.") });
    QCOMPARE(countRows(f.db(), QStringLiteral("PAGOSPLANSEPARE"),
                 QStringLiteral("ID = 2 AND IDRECIBO = 2 AND IDPLAN = 1 AND FECHAPAGO = '2026-12-13' AND MONTO = 40000 "
                                "AND PAGOANTERIOR = 100000 AND SALDO = 60000")),
        1);
    QCOMPARE(f.value(QStringLiteral("SELECT SALDO || ' ' || ESTADO || ' ' || MONTOTOTAL FROM PLANSEPARE")).toString(),
        QStringLiteral("60000 Abierto 50000"));
    QCOMPARE(f.value(QStringLiteral("SELECT IDPLAN FROM AUX")).toInt(), 1);
    // The history shows both payments; the chosen plan is cleared and must be chosen again.
    QCOMPARE(f.page().field(LayawayPaymentsPage::kPagos).split(QLatin1Char('\n')).size(), 4);
    QVERIFY(f.page().field(LayawayPaymentsPage::kPlan).isEmpty());
    QVERIFY(f.page().field(LayawayPaymentsPage::kSaldo).isEmpty());
    QCOMPARE(f.page().list(LayawayPaymentsPage::kPlanes).value(0, QStringLiteral("SALDO")).toInt(), 60000);
    QCOMPARE(f.core.layawayPlans().list(LayawayPlansPage::kPlanes).value(0, QStringLiteral("SALDO")).toInt(), 60000);

    f.choose(QStringLiteral("0012345678"), plan);
    QVERIFY(f.pay(QStringLiteral("60.000")));
    QCOMPARE(f.value(QStringLiteral("SELECT SALDO || ' ' || ESTADO || ' ' || ARTICULO FROM PLANSEPARE")).toString(),
        QStringLiteral("0 Cerrado Cerrado"));
    QCOMPARE(countRows(f.db(), QStringLiteral("BALANCE")), 0);
    // A closed plan leaves the picker once the client has no open plan.
    QVERIFY(f.page().run(LayawayPaymentsPage::kMostrar, f.ui));
    QCOMPARE(f.page().list(LayawayPaymentsPage::kClientes).size(), 0);

    f.ui.clear();
    QVERIFY(f.page().run(LayawayPaymentsPage::kImprimir, f.ui));
    QCOMPARE(f.ui.reports().size(), 1);
}

// The client shown as chosen when the window opens has her plans listed: picking the same name again is not needed.
void TestLayawayPaymentsPage::theFirstClientsPlansAreListedAtOnce()
{
    Fixture f;
    const int plan = f.openPlan(QStringLiteral("0012345678"), 7, 150000, 50000);
    // A client whose identity holds a letter, with no plan, does not stop the others' names being read.
    seedClient(f.db(), QStringLiteral("AB123456"), QStringLiteral("Ana Bolaños"));
    QVERIFY(f.page().run(LayawayPaymentsPage::kMostrar, f.ui));
    QCOMPARE(f.page().selectedRow(LayawayPaymentsPage::kClientes), 0);
    QCOMPARE(f.page().field(LayawayPaymentsPage::kCliente), QStringLiteral("María Peña"));
    const RowSet plans = f.page().list(LayawayPaymentsPage::kPlanes);
    QCOMPARE(plans.size(), 1);
    QCOMPARE(plans.value(0, QStringLiteral("ID")).toInt(), plan);
}

// FECHAPAGO is the day the last payment closes the plan (the month its profit counts in); a plan still owed has
// none. The box shows that profit apart: its cash is already in the plan's payments.
void TestLayawayPaymentsPage::aPlanPaidOffIsDatedTheDayItCloses()
{
    Fixture f;
    const int plan = f.openPlan(QStringLiteral("0012345678"), 7, 150000, 50000);
    const int paidAtOnce = f.openPlan(QStringLiteral("0012345678"), 8, 90000, 90000);
    QCOMPARE(f.value(QStringLiteral(
                         "SELECT LIST(ID || ':' || COALESCE(CAST(FECHAPAGO AS VARCHAR(10)), '-')) FROM PLANSEPARE"))
                 .toString(),
        QStringLiteral("%1:-,%2:2026-12-13").arg(plan).arg(paidAtOnce));

    f.test.clock().set(QDateTime(QDate(2026, 12, 20), QTime(10, 0)));
    f.core.menu().activate();
    f.choose(QStringLiteral("0012345678"), plan);
    QVERIFY(f.pay(QStringLiteral("40.000")));
    QVERIFY(f.value(QStringLiteral("SELECT FECHAPAGO FROM PLANSEPARE WHERE ID = %1").arg(plan)).isNull());

    const QDate closing(2027, 1, 4);
    f.test.clock().set(QDateTime(closing, QTime(10, 0)));
    f.core.menu().activate();
    CashBoxPage& box = f.core.cashBox();
    box.setField(CashBoxPage::kValorInicial, QStringLiteral("100.000"));
    QVERIFY(box.run(CashBoxPage::kAbrir, f.ui));
    f.choose(QStringLiteral("0012345678"), plan);
    QVERIFY(f.pay(QStringLiteral("60.000")));
    QCOMPARE(f.value(QStringLiteral("SELECT FECHAPAGO FROM PLANSEPARE WHERE ID = %1").arg(plan)).toDate(), closing);
    const CashBoxPage::Figures figures = CashBoxPage::readFigures(f.db());
    QCOMPARE(figures.value(QStringLiteral("Ingreso Plan separe ( G).")), 50000);
    QCOMPARE(figures.value(QStringLiteral("Ingreso Plan separe (C ).")), 60000);
    QCOMPARE(figures.expected, 160000);
}

void TestLayawayPaymentsPage::refusalsWriteNothing_data()
{
    QTest::addColumn<bool>("chosen");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("message");
    QTest::newRow("no amount") << true << "  "
                               << "No ha ingresado el monto.";
    QTest::newRow("no plan") << false << "10.000"
                             << "No ha seleccionado el artículo.";
    QTest::newRow("zero") << true << "0"
                          << "El monto debe ser mayor que cero.";
    QTest::newRow("negative") << true << "-5"
                              << "El monto debe ser mayor que cero.";
    QTest::newRow("not a number counts as zero") << true << "diez"
                                                 << "El monto debe ser mayor que cero.";
    QTest::newRow("above the balance") << true << "100.001"
                                       << "El monto es mayor que el saldo.";
}

void TestLayawayPaymentsPage::refusalsWriteNothing()
{
    QFETCH(bool, chosen);
    QFETCH(QString, amount);
    QFETCH(QString, message);
    Fixture f;
    const int plan = f.openPlan(QStringLiteral("0012345678"), 7, 150000, 50000);
    if (chosen)
        f.choose(QStringLiteral("0012345678"), plan);
    const QString before = f.tables();
    QVERIFY(f.pay(amount));
    QCOMPARE(f.ui.messages(), QStringList { message });
    QCOMPARE(f.tables(), before);
}

void TestLayawayPaymentsPage::aPaymentFromAStaleScreenMeetsTheCurrentBalance()
{
    Fixture f;
    const int plan = f.openPlan(QStringLiteral("0012345678"), 7, 150000, 50000);
    f.choose(QStringLiteral("0012345678"), plan);
    // Another terminal took 70 000 meanwhile: the screen still shows 100 000.
    ScriptedInteraction other;
    LayawayPaymentsPage& page = f.page();
    const QString shown = page.field(LayawayPaymentsPage::kSaldo);
    QVERIFY(page.run(LayawayPaymentsPage::kSeleccionar, other));
    page.setField(LayawayPaymentsPage::kMonto, QStringLiteral("70.000"));
    QVERIFY(page.run(LayawayPaymentsPage::kAceptar, other));
    page.setField(LayawayPaymentsPage::kPlan, QString::number(plan));
    page.setField(LayawayPaymentsPage::kSaldo, shown);

    const QString before = f.tables();
    QVERIFY(f.pay(QStringLiteral("40.000")));
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("El monto es mayor que el saldo.") });
    QCOMPARE(f.tables(), before);
    // What the balance allows now goes in, from the current balance.
    QVERIFY(f.pay(QStringLiteral("30.000")));
    QCOMPARE(
        f.value(QStringLiteral("SELECT PAGOANTERIOR || ' ' || SALDO FROM PAGOSPLANSEPARE WHERE ID = 3")).toString(),
        QStringLiteral("30000 0"));
    QCOMPARE(f.value(QStringLiteral("SELECT ESTADO FROM PLANSEPARE")).toString(), QStringLiteral("Cerrado"));
}

void TestLayawayPaymentsPage::aPlanGoneMeanwhileIsNotPaid()
{
    Fixture f;
    const int plan = f.openPlan(QStringLiteral("0012345678"), 7, 150000, 50000);
    f.choose(QStringLiteral("0012345678"), plan);
    execSql(f.db(), QStringLiteral("DELETE FROM PLANSEPARE"));
    const QString before = f.tables();
    QVERIFY(f.pay(QStringLiteral("10.000")));
    QCOMPARE(
        f.ui.messages(), QStringList { QStringLiteral("El plan separe ya no existe. Elija otro plan de la lista.") });
    QCOMPARE(f.tables(), before);
}

void TestLayawayPaymentsPage::twoClientsWithTheSameNameReachTheirOwnPlans()
{
    Fixture f;
    seedClient(f.db(), QStringLiteral("11111111"), QStringLiteral("Ana Gómez"));
    seedClient(f.db(), QStringLiteral("22222222"), QStringLiteral("Ana Gómez"));
    const int first = f.openPlan(QStringLiteral("11111111"), 1, 100000, 50000);
    const int second = f.openPlan(QStringLiteral("22222222"), 2, 200000, 100000);
    QVERIFY(f.page().run(LayawayPaymentsPage::kMostrar, f.ui));
    const RowSet clients = f.page().list(LayawayPaymentsPage::kClientes);
    QCOMPARE(clients.size(), 2);
    const QList<std::pair<QString, int>> planOf
        = { { QStringLiteral("11111111"), first }, { QStringLiteral("22222222"), second } };
    for (const auto& [cedula, plan] : planOf) {
        f.choose(cedula, plan);
        const RowSet plans = f.page().list(LayawayPaymentsPage::kPlanes);
        QCOMPARE(plans.size(), 1);
        QCOMPARE(plans.value(0, QStringLiteral("ID")).toInt(), plan);
        QCOMPARE(f.page().field(LayawayPaymentsPage::kCliente), QStringLiteral("Ana Gómez"));
    }
}

void TestLayawayPaymentsPage::historyOrdersByDateThenNumber()
{
    Fixture f;
    execSql(f.db(),
        QStringLiteral("INSERT INTO PLANSEPARE (ID, CLIENTEID, NOMBRECL, ARTICULO, VENTA, SALDO, ESTADO, FECHAINICIO) "
                       "VALUES (5, 12345678, 'María Peña', 'Reloj', 100000, 40000, 'Abierto', '2026-12-01')"));
    f.choose(QStringLiteral("0012345678"), 5);
    QCOMPARE(
        f.page().field(LayawayPaymentsPage::kPagos).split(QLatin1Char('\n')).last(), LayawayPaymentsPage::kSinPagos);
    // Two payments on the plan's first day, the opening one with the lower number, and a later one that took a
    // lower number (a shop's old file): by date first, then by number.
    execSql(f.db(),
        QStringLiteral("INSERT INTO PAGOSPLANSEPARE (ID, IDRECIBO, IDPLAN, FECHAPAGO, MONTO, PAGOANTERIOR, SALDO) "
                       "VALUES (2, 2, 5, '2026-12-05', 20000, 60000, 40000)"));
    execSql(f.db(),
        QStringLiteral("INSERT INTO PAGOSPLANSEPARE (ID, IDRECIBO, IDPLAN, FECHAPAGO, MONTO, PAGOANTERIOR, SALDO) "
                       "VALUES (4, 4, 5, '2026-12-01', 1000, 100000, 99000)"));
    execSql(f.db(),
        QStringLiteral("INSERT INTO PAGOSPLANSEPARE (ID, IDRECIBO, IDPLAN, FECHAPAGO, MONTO, PAGOANTERIOR, SALDO) "
                       "VALUES (7, 7, 5, '2026-12-01', 39000, 99000, 60000)"));
    f.page().MostrarPagosDelPlan(5);
    const QStringList lines = f.page().field(LayawayPaymentsPage::kPagos).split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 5);
    QCOMPARE(lines.at(0), QStringLiteral("N° |     Fecha Pago       |  Saldo Anterior  |    Pago    |  Nuevo Saldo"));
    QCOMPARE(lines.at(1), QString(74, QLatin1Char('-')));
    // The short date follows the settings: the amounts and the numbering tell the order.
    QVERIFY(lines.at(2).startsWith(QStringLiteral("1  | ")));
    QVERIFY(lines.at(2).endsWith(QStringLiteral("|          100.000 |      1.000 |        99.000")));
    QVERIFY(lines.at(3).endsWith(QStringLiteral("|           99.000 |     39.000 |        60.000")));
    QVERIFY(lines.at(4).startsWith(QStringLiteral("3  | ")));
    QVERIFY(lines.at(4).endsWith(QStringLiteral("|           60.000 |     20.000 |        40.000")));

    // The receipt's opening payment is the first of the first day.
    execSql(f.db(), QStringLiteral("INSERT INTO AUX (IDPLAN) VALUES (5)"));
    f.ui.clear();
    QVERIFY(f.page().run(LayawayPaymentsPage::kImprimir, f.ui));
    QCOMPARE(f.ui.reports().size(), 1);
}

void TestLayawayPaymentsPage::aFailureInsideThePaymentLeavesEveryTableAsBefore()
{
    Fixture f;
    const int plan = f.openPlan(QStringLiteral("0012345678"), 7, 150000, 50000);
    f.choose(QStringLiteral("0012345678"), plan);
    Query::execDirect(f.db(), QStringLiteral("CREATE EXCEPTION PRUEBA_FALLA 'falla de prueba'"));
    Query::execDirect(f.db(),
        QStringLiteral("CREATE TRIGGER PRUEBA_NO_PAGOS FOR PAGOSPLANSEPARE BEFORE INSERT AS BEGIN EXCEPTION "
                       "PRUEBA_FALLA; END"));
    const QString before = f.tables();
    QVERIFY(!f.pay(QStringLiteral("100.000")));
    QCOMPARE(f.ui.errors().size(), 1);
    QCOMPARE(f.tables(), before);
    QCOMPARE(f.page().field(LayawayPaymentsPage::kPlan), QString::number(plan));
}

QTEST_GUILESS_MAIN(TestLayawayPaymentsPage)
#include "TestLayawayPaymentsPage.moc"
