/*
 * Drives the layaway page through opening a plan for a client and an article, with its first
 * payment, against a test database whose clock is fixed to one day. The Fixture seeds two clients,
 * signs in the chosen role and offers helpers that show the page after the operation menu is
 * activated, select a client or article by its key and save with a queued yes. Each save is
 * checked through the rows it leaves in PLANSEPARE, PAGOSPLANSEPARE, COMDIRECTA and AUX. For
 * refusals, a text snapshot of those tables taken before the run is compared with one taken after,
 * and the plans, sales and purchases pages are checked for what they list afterwards.
 */
#include "app/Core.h"
#include "app/ScriptedInteraction.h"
#include "base/Errors.h"
#include "base/Session.h"
#include "db/Query.h"
#include "inventory/LayawayPage.h"
#include "inventory/LayawayPlansPage.h"
#include "inventory/PurchasesPage.h"
#include "inventory/SalesPage.h"
#include "support/Seed.h"
#include "support/TestDatabase.h"

#include <QtTest>

namespace {

// The test database clock runs on this one day, so start dates, payment dates and the age of
// seeded purchases are all measured from it.
const QDate kToday(2026, 12, 13);

struct Fixture
{
    explicit Fixture(const QString& role = QStringLiteral("admin"))
        : test(kToday)
        , core(test.settings(), test.clock())
    {
        core.openDatabase();
        // Two clients are seeded; the first key has leading zeros, which the plan stores as the
        // number 12345678.
        seedClient(db(), QStringLiteral("0012345678"), QStringLiteral("María Peña"));
        seedClient(db(), QStringLiteral("98765432"), QStringLiteral("Luis Rojas"));
        Session& session = core.session();
        session.role = role;
        session.signedIn = true;
    }

    Database& db() { return core.database(); }
    LayawayPage& page() { return core.layaway(); }

    // The value given as mes1 is stored as the plan's COSTO and venta as its price; fecha sets how
    // old the purchase is, which decides what happens to the last unit.
    void article(int id, const QString& detalle, int cantidad, int mes1, int venta, const QDate& fecha = kToday)
    {
        seedArticle(db(), { id, detalle, cantidad, mes1, venta, fecha });
    }

    // The operation window is active and the layaway window is shown.
    void open()
    {
        // The menu is activated before the layaway page is shown, matching a layaway window opened
        // from the operation window.
        core.menu().activate();
        QVERIFY(page().run(LayawayPage::kMostrar, ui));
        ui.clear();
    }

    int rowWhere(const QString& list, const QString& column, const QString& value)
    {
        // Keys are compared after trimming, and -1 is returned when nothing matches; chooseClient
        // passes that -1 straight on, which leaves no row selected.
        const RowSet rows = page().list(list);
        for (int row = 0; row < rows.size(); ++row)
            if (toText(rows.value(row, column)).trimmed() == value)
                return row;
        return -1;
    }

    void chooseClient(const QString& cedula)
    {
        page().selectRow(LayawayPage::kClientes, rowWhere(LayawayPage::kClientes, QStringLiteral("CEDULA"), cedula));
    }

    void chooseArticle(int id)
    {
        page().selectRow(
            LayawayPage::kArticulos, rowWhere(LayawayPage::kArticulos, QStringLiteral("ID"), QString::number(id)));
        // Selecting the row alone does not fill the form; kSeleccionar copies the article into it,
        // and the run must succeed.
        QVERIFY(page().run(LayawayPage::kSeleccionar, ui));
    }

    // Client, article, first payment, and Yes to the question.
    bool save(const QString& cedula, int id, const QString& pago)
    {
        chooseClient(cedula);
        chooseArticle(id);
        page().setField(LayawayPage::kPago, pago);
        ui.clear();
        // The yes answers the confirmation question that kGuardar asks once every check has
        // passed.
        ui.queueAnswer(true);
        return page().run(LayawayPage::kGuardar, ui);
    }

    QVariant value(const QString& sql)
    {
        Query query(db(), sql);
        query.exec();
        // An empty QVariant means no row came back, which takesOneUnitOut reads as a deleted
        // article.
        return query.next() ? query.value(0) : QVariant();
    }

    // Every table a plan writes, as text, to compare before and after.
    QString tables()
    {
        QStringList parts;
        // COALESCE keeps a NULL CANTIDAD, SEPARE or IDPLAN from turning the whole concatenated
        // line NULL, so a change to or from NULL still shows up as different text.
        for (const QString& sql : { QStringLiteral("SELECT LIST(ID || ':' || SALDO || ':' || ESTADO) FROM PLANSEPARE"),
                 QStringLiteral("SELECT LIST(ID || ':' || MONTO) FROM PAGOSPLANSEPARE"),
                 QStringLiteral("SELECT LIST(ID || ':' || COALESCE(CANTIDAD, -1) || ':' || COALESCE(SEPARE, '-')) FROM "
                                "COMDIRECTA"),
                 QStringLiteral("SELECT LIST(COALESCE(IDPLAN, -1)) FROM AUX") })
            parts << value(sql).toString();
        // The four lists are joined with "|" so a single string comparison covers all four tables.
        return parts.join(QLatin1Char('|'));
    }

    // Declared before core because Core is built from the settings and clock of the test database,
    // and members are constructed in declaration order.
    TestDatabase test;
    Core core;
    ScriptedInteraction ui;
};

} // namespace

class TestLayawayPage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void opensAPlanWithItsFirstPayment();
    void firstPaymentAgainstMarginAndPrice_data();
    void firstPaymentAgainstMarginAndPrice();
    void proposesHalfThePriceRoundedUp_data();
    void proposesHalfThePriceRoundedUp();
    void takesOneUnitOut_data();
    void takesOneUnitOut();
    void refusalsInTheirOrderWriteNothing_data();
    void refusalsInTheirOrderWriteNothing();
    void theArticleIsReadAgainInsideTheSave_data();
    void theArticleIsReadAgainInsideTheSave();
    void aFailureInsideTheSaveLeavesEveryTableAsBefore();
    void twoClientsWithTheSameNameKeepTheirIdentity();
    void searchRunsWithTheTextBeforeTheKey();
    void thePlanListIsForAdministrators();
};

void TestLayawayPage::opensAPlanWithItsFirstPayment()
{
    Fixture f;
    f.article(7, QStringLiteral("Televisor"), 1, 100000, 150000, kToday.addDays(-3));
    f.open();
    // With no plans yet, the next plan number shown is 1 and no client is chosen.
    QCOMPARE(f.page().field(LayawayPage::kPlanNumero), QStringLiteral("1"));
    QCOMPARE(f.page().field(LayawayPage::kIdCliente), LayawayPage::kSinCliente);
    f.chooseClient(QStringLiteral("0012345678"));
    QCOMPARE(f.page().field(LayawayPage::kIdCliente), QStringLiteral("0012345678"));
    f.chooseArticle(7);
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("Artículo seleccionado: Televisor") });
    QCOMPARE(f.page().field(LayawayPage::kVenta), QStringLiteral("150.000"));
    // The proposed first payment is half the price: 150.000 gives 75.000.
    QCOMPARE(f.page().field(LayawayPage::kPago), QStringLiteral("75.000"));
    f.page().setField(LayawayPage::kPago, QStringLiteral("50.000"));
    f.ui.clear();
    f.ui.queueAnswer(true);
    QVERIFY(f.page().run(LayawayPage::kGuardar, f.ui));

    QCOMPARE(f.ui.questions(), QStringList { QStringLiteral("¿Estás seguro de que deseas Apartar este Articulo?") });
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("Plan separe creado correctamente.") });
    // The profit goes in with the plan; FECHAPAGO stays empty, so the cash box never counts it twice.
    QCOMPARE(countRows(f.db(), QStringLiteral("PLANSEPARE"),
                 QStringLiteral("ID = 1 AND CLIENTEID = 12345678 AND NOMBRECL = 'María Peña' AND IDART = '7' AND "
                                "ARTICULO = 'Televisor' AND COSTO = 100000 AND VENTA = 150000 AND MONTOTOTAL = 50000 "
                                "AND SALDO = 100000 AND ESTADO = 'Abierto' AND FECHAINICIO = '2026-12-13' AND GANACIA "
                                "= 50000 AND FECHAPAGO IS NULL")),
        1);
    // PAGOANTERIOR keeps the balance before this payment, the full 150000, and SALDO the 100000
    // left after it.
    QCOMPARE(countRows(f.db(), QStringLiteral("PAGOSPLANSEPARE"),
                 QStringLiteral("ID = 1 AND IDRECIBO = 1 AND IDPLAN = 1 AND FECHAPAGO = '2026-12-13' AND MONTO = 50000 "
                                "AND PAGOANTERIOR = 150000 AND SALDO = 100000")),
        1);
    // The plan just saved is recorded in AUX as the one to print.
    QCOMPARE(f.value(QStringLiteral("SELECT IDPLAN FROM AUX")).toInt(), 1);
    // No BALANCE row is written when a plan is opened.
    QCOMPARE(countRows(f.db(), QStringLiteral("BALANCE")), 0);

    // The form starts over and asks for the client again; the bottom band shows the receipt and the next plan.
    QCOMPARE(f.page().field(LayawayPage::kRecibo), QStringLiteral("1"));
    QCOMPARE(f.page().field(LayawayPage::kPlanNumero), QStringLiteral("2"));
    QCOMPARE(f.page().field(LayawayPage::kPago), QStringLiteral("0"));
    QVERIFY(f.page().field(LayawayPage::kId).isEmpty());
    QVERIFY(f.page().field(LayawayPage::kArticulo).isEmpty());
    QCOMPARE(f.page().selectedRow(LayawayPage::kClientes), -1);
    QCOMPARE(f.page().field(LayawayPage::kIdCliente), LayawayPage::kSinCliente);

    // The plan list of the operation window shows it at once; the article is gone from every inventory list.
    const RowSet plans = f.core.layawayPlans().list(LayawayPlansPage::kPlanes);
    QCOMPARE(plans.size(), 1);
    QCOMPARE(plans.value(0, QStringLiteral("GANACIA")).toInt(), 50000);
    // The last unit was bought three days before today, so its row is deleted and the article
    // leaves both the layaway and the sales lists.
    QCOMPARE(f.rowWhere(LayawayPage::kArticulos, QStringLiteral("ID"), QStringLiteral("7")), -1);
    QCOMPARE(f.core.sales().list(SalesPage::kArticulos).size(), 0);

    // "IMPRIMIR RECIBO" prints the plan just saved.
    f.ui.clear();
    QVERIFY(f.page().run(LayawayPage::kImprimir, f.ui));
    QCOMPARE(f.ui.reports().size(), 1);
}

void TestLayawayPage::firstPaymentAgainstMarginAndPrice_data()
{
    // The margin is price minus cost, 150000 minus 100000, which is 50000, and the first payment
    // must reach it but not pass the price; state holds the plan's SALDO, ESTADO and ARTICULO as
    // the expected text.
    QTest::addColumn<int>("cost");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("payment");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("state"); // empty: no plan

    const QString margin
        = QStringLiteral("El monto ingresado no cubre la ganancia mínima del artículo. No se puede apartar.");
    const QString saved = QStringLiteral("Plan separe creado correctamente.");
    QTest::newRow("one peso short of the margin") << 100000 << "150.000"
                                                  << "49.999" << margin << QString();
    QTest::newRow("exactly the margin") << 100000 << "150.000"
                                        << "50.000" << saved << "100000 Abierto Televisor";
    // Paying the whole price leaves a balance of 0, and the plan is stored as closed, with
    // ARTICULO also set to "Cerrado".
    QTest::newRow("the whole price closes it") << 100000 << "150.000"
                                               << "150.000" << saved << "0 Cerrado Cerrado";
    QTest::newRow("above the price") << 100000 << "150.000"
                                     << "150.001" << QStringLiteral("El monto es mayor que el saldo.") << QString();
    // With the price lowered to the cost the margin is 0, so a payment of 1 is accepted and leaves
    // 99999.
    QTest::newRow("price lowered to the cost") << 100000 << "100.000"
                                               << "1" << saved << "99999 Abierto Televisor";
    QTest::newRow("negative payment") << 100000 << "150.000"
                                      << "-60.000" << QStringLiteral("El monto debe ser mayor que cero.") << QString();
    // With both price and cost at 0, the refusal is about invalid values and not about the margin.
    QTest::newRow("no price") << 0 << "0"
                              << "1" << QStringLiteral("Por favor, ingrese valores válidos.") << QString();
}

void TestLayawayPage::firstPaymentAgainstMarginAndPrice()
{
    QFETCH(int, cost);
    QFETCH(QString, price);
    QFETCH(QString, payment);
    QFETCH(QString, message);
    QFETCH(QString, state);
    Fixture f;
    f.article(7, QStringLiteral("Televisor"), 1, cost, 150000, kToday.addDays(-3));
    f.open();
    // AUX starts with 41 so the test can tell whether a save replaced it with the new plan number.
    execSql(f.db(), QStringLiteral("INSERT INTO AUX (IDPLAN) VALUES (41)"));
    f.chooseClient(QStringLiteral("0012345678"));
    f.chooseArticle(7);
    // The price is set after the article is chosen, overriding the 150000 the form showed, so the
    // save weighs the payment against the typed price.
    f.page().setField(LayawayPage::kVenta, price);
    f.page().setField(LayawayPage::kPago, payment);
    f.ui.clear();
    f.ui.queueAnswer(true);
    const QString before = f.tables();
    // Refusals still make run return true; they surface as a message with no error.
    QVERIFY(f.page().run(LayawayPage::kGuardar, f.ui));
    QCOMPARE(f.ui.messages(), QStringList { message });
    QVERIFY(f.ui.errors().isEmpty());
    if (state.isEmpty()) {
        QCOMPARE(f.tables(), before);
        QCOMPARE(f.value(QStringLiteral("SELECT IDPLAN FROM AUX")).toInt(), 41);
        // A refused save keeps the form as typed, so the article ID is still shown.
        QCOMPARE(f.page().field(LayawayPage::kId), QStringLiteral("7")); // the form keeps what was typed
        return;
    }
    QCOMPARE(
        f.value(QStringLiteral("SELECT SALDO || ' ' || ESTADO || ' ' || ARTICULO FROM PLANSEPARE")).toString(), state);
    QCOMPARE(
        f.value(QStringLiteral("SELECT SALDO FROM PAGOSPLANSEPARE")).toString(), state.section(QLatin1Char(' '), 0, 0));
    // After a successful save the AUX value read back is the new plan's number, 1, instead of 41.
    QCOMPARE(f.value(QStringLiteral("SELECT IDPLAN FROM AUX")).toInt(), 1);
}

void TestLayawayPage::proposesHalfThePriceRoundedUp_data()
{
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<QString>("message");
    QTest::newRow("even") << "150.000"
                          << "75.000" << QString();
    // Half of 125001 is 62500.5, which rounds up to 62501, shown as 62.501.
    QTest::newRow("odd: half a peso up") << "125.001"
                                         << "62.501" << QString();
    // Half of 1 is 0.5, rounded up to 1.
    QTest::newRow("one peso") << "1"
                              << "1" << QString();
    // A price that is not a number proposes 0 and reports invalid values.
    QTest::newRow("not a number") << "doce"
                                  << "0" << QStringLiteral("Por favor, ingrese valores válidos.");
}

void TestLayawayPage::proposesHalfThePriceRoundedUp()
{
    QFETCH(QString, price);
    QFETCH(QString, proposed);
    QFETCH(QString, message);
    Fixture f;
    f.open();
    f.page().setField(LayawayPage::kVenta, price);
    // CalcularPrecioVenta is called directly, without saving, to read only the proposed payment.
    f.page().CalcularPrecioVenta(f.ui);
    QCOMPARE(f.page().field(LayawayPage::kPago), proposed);
    QCOMPARE(f.ui.messages(), message.isEmpty() ? QStringList() : QStringList { message });
}

void TestLayawayPage::takesOneUnitOut_data()
{
    QTest::addColumn<int>("units");
    QTest::addColumn<int>("daysAgo");
    QTest::addColumn<QString>("after"); // the row as CANTIDAD:SEPARE, or "gone"
    // With three units one is taken out, leaving CANTIDAD 2 and SEPARE NULL, shown as "-".
    QTest::newRow("three units keep two") << 3 << 10 << "2:-";
    // The last unit bought on the fixture's day stays in COMDIRECTA with CANTIDAD 0 and SEPARE 1.
    QTest::newRow("the last unit bought today is kept aside") << 1 << 0 << "0:1";
    // The last unit bought one day earlier has its row deleted.
    QTest::newRow("the last unit bought earlier is deleted") << 1 << 1 << "gone";
}

void TestLayawayPage::takesOneUnitOut()
{
    QFETCH(int, units);
    QFETCH(int, daysAgo);
    QFETCH(QString, after);
    Fixture f;
    f.article(5, QStringLiteral("Cadena"), units, 100000, 150000, kToday.addDays(-daysAgo));
    f.open();
    QVERIFY(f.save(QStringLiteral("0012345678"), 5, QStringLiteral("60.000")));
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("Plan separe creado correctamente.") });
    const QVariant row
        = f.value(QStringLiteral("SELECT CANTIDAD || ':' || COALESCE(SEPARE, '-') FROM COMDIRECTA WHERE ID = 5"));
    // A missing row reads back as a null QVariant and is reported as "gone".
    QCOMPARE(row.isNull() ? QStringLiteral("gone") : row.toString(), after);
    // The plan's cost is one unit's, whatever the row held.
    QCOMPARE(f.value(QStringLiteral("SELECT COSTO FROM PLANSEPARE")).toInt(), 100000);
    // The sales page lists what is left on sale.
    const RowSet sales = f.core.sales().list(SalesPage::kArticulos);
    // Only the row that still holds two units is listed by the sales page.
    QCOMPARE(sales.size(), after == QLatin1String("2:-") ? 1 : 0);
}

void TestLayawayPage::refusalsInTheirOrderWriteNothing_data()
{
    QTest::addColumn<bool>("client");
    QTest::addColumn<QString>("separe");
    QTest::addColumn<QString>("payment");
    QTest::addColumn<bool>("article");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // The rows follow the checks in the order they run: client, already set aside, payment,
    // article, then the answer; each row fails only at its own check, because every earlier one
    // passes.
    QTest::newRow("no client") << false << "APARTADO"
                               << "" << false << true << "Debe seleccionar un cliente antes de guardar."
                               << LayawayPage::kClientes;
    QTest::newRow("set aside") << true << "APARTADO"
                               << "" << false << true << "Este Articulo ya Esta Apartado" << QString();
    // This row has no article chosen and still gets the payment message, so the payment is checked
    // before the article.
    QTest::newRow("no payment") << true << ""
                                << "" << false << true << "No a Ingresado el Monto del Plan separe"
                                << LayawayPage::kPago;
    QTest::newRow("payment 0") << true << ""
                               << "0" << true << true << "No a Ingresado el Monto del Plan separe"
                               << LayawayPage::kPago;
    QTest::newRow("no article") << true << ""
                                << "50.000" << false << true << "No ha selecionado el Articulo " << QString();
    // When every check passes and the answer is no, no message appears and nothing is written.
    QTest::newRow("answered no") << true << ""
                                 << "50.000" << true << false << QString() << QString();
}

void TestLayawayPage::refusalsInTheirOrderWriteNothing()
{
    QFETCH(bool, client);
    QFETCH(QString, separe);
    QFETCH(QString, payment);
    QFETCH(bool, article);
    QFETCH(bool, answer);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    Fixture f;
    f.article(7, QStringLiteral("Televisor"), 1, 100000, 150000);
    f.open();
    const QString before = f.tables();
    if (client)
        f.chooseClient(QStringLiteral("98765432"));
    if (article)
        f.chooseArticle(7);
    // SEPARE is set straight in the form; "APARTADO" marks an article as already set aside.
    f.page().setField(LayawayPage::kSepare, separe);
    f.page().setField(LayawayPage::kPago, payment);
    f.ui.clear();
    f.ui.queueAnswer(answer);
    QVERIFY(f.page().run(LayawayPage::kGuardar, f.ui));
    QCOMPARE(f.ui.messages(), message.isEmpty() ? QStringList() : QStringList { message });
    // The confirmation question is asked only in the row with no message, so every refusal comes
    // before the question.
    QCOMPARE(f.ui.questions().size(), message.isEmpty() ? 1 : 0);
    if (!focus.isEmpty())
        QCOMPARE(f.ui.lastFocus(), focus);
    QCOMPARE(f.tables(), before);
}

void TestLayawayPage::theArticleIsReadAgainInsideTheSave_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QString>("message");
    QTest::newRow("sold out meanwhile")
        << "UPDATE COMDIRECTA SET CANTIDAD = 0, SEPARE = 1 WHERE ID = 7"
        << "El artículo ya no tiene unidades disponibles. Elija otro artículo de la lista.";
    QTest::newRow("deleted meanwhile") << "DELETE FROM COMDIRECTA WHERE ID = 7"
                                       << "El artículo ya no está en el inventario. Elija otro artículo de la lista.";
    // The cost the margin is weighed against is the one stored now, not the one the screen showed.
    QTest::newRow("cost lowered meanwhile")
        << "UPDATE COMDIRECTA SET MES1 = 50000 WHERE ID = 7"
        << "El monto ingresado no cubre la ganancia mínima del artículo. No se puede apartar.";
    QTest::newRow("a sold-out row chosen from the list")
        << ""
        << "El artículo ya no tiene unidades disponibles. Elija otro artículo de la lista.";
}

void TestLayawayPage::theArticleIsReadAgainInsideTheSave()
{
    QFETCH(QString, meanwhile);
    QFETCH(QString, message);
    Fixture f;
    // In the last row the article starts with 0 units, so it can be chosen from the list but not
    // saved; the other rows start with 2 and change the row after it was chosen.
    f.article(7, QStringLiteral("Televisor"), meanwhile.isEmpty() ? 0 : 2, 100000, 150000);
    f.open();
    f.chooseClient(QStringLiteral("0012345678"));
    f.chooseArticle(7);
    f.page().setField(LayawayPage::kPago, QStringLiteral("60.000"));
    if (!meanwhile.isEmpty())
        execSql(f.db(), meanwhile);
    const QString before = f.tables();
    f.ui.clear();
    f.ui.queueAnswer(true);
    QVERIFY(f.page().run(LayawayPage::kGuardar, f.ui));
    // With cost lowered to 50000 the margin becomes 100000, and the 60000 payment no longer covers
    // it.
    QCOMPARE(f.ui.messages(), QStringList { message });
    QCOMPARE(f.tables(), before);
}

void TestLayawayPage::aFailureInsideTheSaveLeavesEveryTableAsBefore()
{
    Fixture f;
    f.article(7, QStringLiteral("Televisor"), 1, 100000, 150000, kToday.addDays(-3));
    f.open();
    execSql(f.db(), QStringLiteral("INSERT INTO AUX (IDPLAN) VALUES (41)"));
    // The first payment is written after the plan and the unit taken out.
    Query::execDirect(f.db(), QStringLiteral("CREATE EXCEPTION PRUEBA_FALLA 'falla de prueba'"));
    Query::execDirect(f.db(),
        QStringLiteral("CREATE TRIGGER PRUEBA_NO_PAGOS FOR PAGOSPLANSEPARE BEFORE INSERT AS BEGIN EXCEPTION "
                       "PRUEBA_FALLA; END"));
    const QString before = f.tables();
    // This is the only failure here where run returns false, with one error and no message.
    QVERIFY(!f.save(QStringLiteral("0012345678"), 7, QStringLiteral("60.000")));
    QCOMPARE(f.ui.errors().size(), 1);
    QVERIFY(f.ui.messages().isEmpty());
    QCOMPARE(f.tables(), before);
    // The plan number stays 1, so the form did not advance to the next plan.
    QCOMPARE(f.page().field(LayawayPage::kPlanNumero), QStringLiteral("1"));
}

void TestLayawayPage::twoClientsWithTheSameNameKeepTheirIdentity()
{
    Fixture f;
    seedClient(f.db(), QStringLiteral("11111111"), QStringLiteral("Ana Gómez"));
    seedClient(f.db(), QStringLiteral("22222222"), QStringLiteral("Ana Gómez"));
    f.article(7, QStringLiteral("Televisor"), 2, 100000, 150000);
    f.open();
    QVERIFY(f.save(QStringLiteral("22222222"), 7, QStringLiteral("60.000")));
    // Two clients share a name; the plan must hold the key of the one chosen, not the first client
    // with that name.
    QCOMPARE(f.value(QStringLiteral("SELECT CLIENTEID FROM PLANSEPARE")).toLongLong(), 22222222LL);
}

void TestLayawayPage::searchRunsWithTheTextBeforeTheKey()
{
    Fixture f;
    f.article(1, QStringLiteral("Televisor"), 1, 1000, 2000);
    f.article(2, QStringLiteral("Tetera"), 1, 1000, 2000);
    f.article(3, QStringLiteral("50% Reloj"), 0, 1000, 2000);
    f.open();
    // The list also shows article 3, whose quantity is 0.
    QCOMPARE(f.page().list(LayawayPage::kArticulos).size(), 3); // sold-out rows too
    f.page().setField(LayawayPage::kBuscar, QStringLiteral("Te"));
    // kTecla runs the search with the text already in kBuscar.
    QVERIFY(f.page().run(LayawayPage::kTecla, f.ui));
    QCOMPARE(f.page().list(LayawayPage::kArticulos).size(), 2);
    // A typed "%" is the character, not a pattern; a quote is just text.
    f.page().setField(LayawayPage::kBuscar, QStringLiteral("5%"));
    QVERIFY(f.page().run(LayawayPage::kTecla, f.ui));
    // As a pattern "5%" would match "50% Reloj"; taken as the characters 5 and %, it matches
    // nothing.
    QCOMPARE(f.page().list(LayawayPage::kArticulos).size(), 0);
    f.page().setField(LayawayPage::kBuscar, QStringLiteral("50%"));
    QVERIFY(f.page().run(LayawayPage::kTecla, f.ui));
    QCOMPARE(f.page().list(LayawayPage::kArticulos).size(), 1);
    // The quoted text is searched as it stands and matches no article.
    f.page().setField(LayawayPage::kBuscar, QStringLiteral("50' OR '1'='1"));
    QVERIFY(f.page().run(LayawayPage::kTecla, f.ui));
    QCOMPARE(f.page().list(LayawayPage::kArticulos).size(), 0);
    f.page().setField(LayawayPage::kBuscar, QString());
    // An empty search text brings back all three articles.
    QVERIFY(f.page().run(LayawayPage::kTecla, f.ui));
    QCOMPARE(f.page().list(LayawayPage::kArticulos).size(), 3);
}

void TestLayawayPage::thePlanListIsForAdministrators()
{
    Fixture f(QStringLiteral("Vendedor"));
    f.article(7, QStringLiteral("Televisor"), 1, 100000, 150000);
    f.open();
    // Any operator opens plans; only an administrator sees the list and its reports.
    QVERIFY(f.save(QStringLiteral("0012345678"), 7, QStringLiteral("60.000")));
    LayawayPlansPage& plans = f.core.layawayPlans();
    // A clerk's plan is saved, but the plan list stays empty for that role.
    QCOMPARE(plans.list(LayawayPlansPage::kPlanes).size(), 0);
    f.ui.clear();
    QVERIFY(!plans.run(LayawayPlansPage::kInventario, f.ui));
    // The error text is the one carried by AccessDenied.
    QCOMPARE(f.ui.errors(), QStringList { QString::fromUtf8(AccessDenied().what()) });
    QVERIFY(!plans.run(LayawayPlansPage::kDelDia, f.ui));
    QVERIFY(f.ui.reports().isEmpty());

    f.core.session().role = QStringLiteral("admin");
    // After switching to an administrator, the menu is activated again so the plan list is filled.
    f.core.menu().activate();
    QCOMPARE(plans.list(LayawayPlansPage::kPlanes).size(), 1);
    QCOMPARE(plans.field(LayawayPlansPage::kFechaDia), f.page().field(LayawayPage::kFecha));
    f.ui.clear();
    QVERIFY(plans.run(LayawayPlansPage::kInventario, f.ui));
    QVERIFY(plans.run(LayawayPlansPage::kDelDia, f.ui));
    QCOMPARE(f.ui.reports().size(), 2);
    // Printing the day's report stores the day in AUX, the fixed day of the test clock.
    QCOMPARE(f.value(QStringLiteral("SELECT FECHA FROM AUX")).toDate(), kToday);
}

QTEST_GUILESS_MAIN(TestLayawayPage)
#include "TestLayawayPage.moc"
