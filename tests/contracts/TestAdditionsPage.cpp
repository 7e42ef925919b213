/*
 * Drives AdditionsPage through a full Core over a TestDatabase to check how an addition to a
 * retroventa contract is listed, selected, saved, refused and undone, and how the day report lists
 * it. Each test builds a Fixture, seeds RETROVENTA rows with contract(), then calls run() in the
 * order a user would: Consultar fills the contract list for the identity in the ClientPanel,
 * Seleccionar loads the chosen row, and Guardar saves the amount typed in kAdicion.
 * ScriptedInteraction records messages, questions, errors, focus and reports, and answers queued
 * questions. Results are checked both there and directly in RETROVENTA, ADICION, BALANCE and AUX.
 */
#include "app/Core.h"
#include "app/ScriptedInteraction.h"
#include "base/Session.h"
#include "contracts/AdditionsPage.h"
#include "contracts/ClientPanel.h"
#include "contracts/PaymentsPage.h"
#include "db/Query.h"
#include "reports/PdfText.h"
#include "support/Seed.h"
#include "support/TestDatabase.h"

#include <QtTest>

namespace {

// Identity of the first seeded client. The Fixture puts it in the panel, so every page action
// works for this client until a test sets another identity.
const QString kCedula = QStringLiteral("0012345678");

// Gives each test, and each data row, its own Core and database, so no saved record or session
// state carries over between them.
struct Fixture
{
    // core is built from test's settings and clock, which works only because test is declared
    // before core and members are initialised in declaration order. Both clients are seeded before
    // the menu is activated, and the panel ends up holding kCedula. The second client owns no
    // contract unless a test inserts one, which the "no contracts" row relies on.
    Fixture()
        : core(test.settings(), test.clock())
    {
        core.openDatabase();
        seedClient(db(), QStringLiteral("0012345678"), QStringLiteral("María Peña"));
        seedClient(db(), QStringLiteral("777777"), QStringLiteral("Luis Díaz"));
        core.menu().activate();
        panel().setField(ClientPanel::kIdentificacion, kCedula);
    }

    Database& db() { return core.database(); }
    AdditionsPage& page() { return core.additions(); }
    ClientPanel& panel() { return core.clientPanel(); }

    // Inserts one contract with CAPITAL and CAP both set to capital, PRESTAMO fixed at 1400000 and
    // fixed dates. The default pago "n" keeps it open, while a contract with "s" is left out by
    // Consultar, as the first test's data shows.
    void contract(int registro, qint32 capital, qint32 evaluo, int taza = 10, const QString& pago = QStringLiteral("n"),
        const QString& cedula = kCedula)
    {
        Query(db(),
            QStringLiteral("INSERT INTO RETROVENTA (REGISTRO, CEDULA, NOMBRES, DES, DESCRIPCION, CAPITAL, CAP, EVALUO, "
                           "PRESTAMO, TAZA, PLAZO, FECHAI, FECHAF, FECHAGRACIA, PAGO) VALUES (:registro, :cedula, "
                           "'María Peña', 'Anillo', 'Anillo 18k', :capital, :capital, :evaluo, 1400000, :taza, 4, "
                           "'2026-11-10', '2027-03-10', '2027-03-15', :pago)"))
            .bind(QStringLiteral("registro"), registro)
            .bind(QStringLiteral("cedula"), cedula)
            .bind(QStringLiteral("capital"), capital)
            .bind(QStringLiteral("evaluo"), evaluo)
            .bind(QStringLiteral("taza"), taza)
            .bind(QStringLiteral("pago"), pago)
            .exec();
    }

    // "Consultar/Cliente", a double-click on the contract, the amount and the save button.
    void add(int registro, const QString& amount)
    {
        // On failure, QVERIFY returns only from add(): the failure is recorded but the calling
        // test goes on, so later checks may report follow-on failures. If no listed row has the
        // given REGISTRO, this loop selects nothing.
        QVERIFY(page().run(AdditionsPage::kConsultar, ui));
        const RowSet rows = page().list(AdditionsPage::kContratos);
        for (int row = 0; row < rows.size(); ++row) {
            if (rows.value(row, QStringLiteral("REGISTRO")).toInt() == registro)
                page().selectRow(AdditionsPage::kContratos, row);
        }
        QVERIFY(page().run(AdditionsPage::kSeleccionar, ui));
        page().setField(AdditionsPage::kAdicion, amount);
        QVERIFY(page().run(AdditionsPage::kGuardar, ui));
    }

    // CAPITAL, EVALUO, PRESTAMO.
    QList<int> figures(int registro)
    {
        // Returns an empty list when no contract has that REGISTRO, so a comparison against three
        // numbers fails instead of matching.
        Query q(db(), QStringLiteral("SELECT CAPITAL, EVALUO, PRESTAMO FROM RETROVENTA WHERE REGISTRO = :r"));
        q.bind(QStringLiteral("r"), registro).exec();
        if (!q.next())
            return {};
        return { q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt() };
    }

    TestDatabase test;
    Core core;
    ScriptedInteraction ui;
};

} // namespace

class TestAdditionsPage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void consultarListsTheClientsOpenContracts_data();
    void consultarListsTheClientsOpenContracts();
    void seleccionarShowsTheContractAndItsAdditions();
    void additionRaisesCapitalAndCharge_data();
    void additionRaisesCapitalAndCharge();
    void additionRefusals();
    void overflowWritesNothing();
    void undoTakesBackOnlyTheLastAddition();
    void undoActsOnlyOnAnAddition_data();
    void undoActsOnlyOnAnAddition();
    void dayReportListsTheDaysAdditions();
    void additionMustBePositive();
    void additionsBelongToTheSelectedContractsClient();
};

// Each row gives the identity put in the panel before the second Consultar, the single message
// expected (empty for none), and the REGISTRO values expected in the list. Contract 1 is open and
// contract 2 is paid off, so the client's own row lists only "1". An empty identity and "0" get
// the same message.
void TestAdditionsPage::consultarListsTheClientsOpenContracts_data()
{
    QTest::addColumn<QString>("cedula");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QStringList>("listed");
    QTest::newRow("the client's open contracts") << kCedula << "" << QStringList { QStringLiteral("1") };
    QTest::newRow("no identity") << ""
                                 << "¿Se te olvido la Identificacion del Cliente?" << QStringList();
    QTest::newRow("identity 0") << "0"
                                << "¿Se te olvido la Identificacion del Cliente?" << QStringList();
    QTest::newRow("no contracts") << "777777"
                                  << "¿Este cliente no Tiene Retroventas?" << QStringList();
}

void TestAdditionsPage::consultarListsTheClientsOpenContracts()
{
    QFETCH(QString, cedula);
    QFETCH(QString, message);
    QFETCH(QStringList, listed);
    Fixture f;
    f.contract(1, 1000000, 100000);
    f.contract(2, 500000, 50000, 10, QStringLiteral("s"));
    // Another client's list on show first: it never stays after a refusal.
    QVERIFY(f.page().run(AdditionsPage::kConsultar, f.ui));
    f.panel().setField(ClientPanel::kIdentificacion, cedula);
    // Drops what the first Consultar recorded, so messages() holds only what the second run
    // reported.
    f.ui.clear();
    QVERIFY(f.page().run(AdditionsPage::kConsultar, f.ui));
    QCOMPARE(f.ui.messages(), message.isEmpty() ? QStringList() : QStringList { message });
    QStringList registros;
    const RowSet rows = f.page().list(AdditionsPage::kContratos);
    for (int row = 0; row < rows.size(); ++row)
        registros << toText(rows.value(row, QStringLiteral("REGISTRO")));
    QCOMPARE(registros, listed);
}

void TestAdditionsPage::seleccionarShowsTheContractAndItsAdditions()
{
    // Two contracts, each with one addition, show that the list is filtered by contract. Selecting
    // row 0, contract 1, shows the purchase price 1.200.000 (1.000.000 plus the 200.000 added) and
    // a single addition whose SALDO is that new capital.
    Fixture f;
    f.contract(1, 1000000, 100000);
    f.contract(2, 300000, 30000);
    f.add(1, QStringLiteral("200.000"));
    f.add(2, QStringLiteral("10.000"));

    QVERIFY(f.page().run(AdditionsPage::kConsultar, f.ui));
    f.page().selectRow(AdditionsPage::kContratos, 0);
    f.ui.clear();
    QVERIFY(f.page().run(AdditionsPage::kSeleccionar, f.ui));
    QCOMPARE(f.page().field(AdditionsPage::kRegistro), QStringLiteral("1"));
    QCOMPARE(f.page().field(AdditionsPage::kDetalle), QStringLiteral("Anillo 18k"));
    QCOMPARE(f.page().field(AdditionsPage::kPrecioCompra), QStringLiteral("1.200.000"));
    // After Seleccionar the focus moves to the amount field, ready for typing.
    QCOMPARE(f.ui.lastFocus(), AdditionsPage::kAdicion);
    // Contract 1 has now been selected twice, once inside add() and once here, yet only one AUX
    // row matches it.
    QCOMPARE(countRows(f.db(), QStringLiteral("AUX"), QStringLiteral("REG = 1 AND CEDULA = '0012345678'")), 1);
    // Only this contract's additions, with the client's document and name.
    const RowSet additions = f.page().list(AdditionsPage::kAdiciones);
    QCOMPARE(additions.size(), 1);
    QCOMPARE(toText(additions.value(0, QStringLiteral("DOCUMENTO"))), kCedula);
    QCOMPARE(toText(additions.value(0, QStringLiteral("NOMBRES"))), QStringLiteral("María Peña"));
    QCOMPARE(additions.value(0, QStringLiteral("VALOR")).toInt(), 200000);
    QCOMPARE(additions.value(0, QStringLiteral("SALDO")).toInt(), 1200000);
}

// Worked numbers: EVALUO becomes ten percent of the new CAPITAL, cut to a whole number. Row one:
// 1.000.000 + 200.000 = 1.200.000, so EVALUO is 120.000. Row two: 1.000.001 + 5 = 1.000.006, and
// ten percent is 100.000,6, stored as 100.000, unchanged. Row three starts from EVALUO 50.000 and
// TAZA 5 and still ends at 120.000, so neither the old EVALUO nor the rate enters the result.
void TestAdditionsPage::additionRaisesCapitalAndCharge_data()
{
    QTest::addColumn<int>("capital");
    QTest::addColumn<int>("evaluo");
    QTest::addColumn<int>("taza");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<int>("newCapital");
    QTest::addColumn<int>("newEvaluo");
    QTest::newRow("200.000 on 1.000.000") << 1000000 << 100000 << 10 << "200.000" << 1200000 << 120000;
    QTest::newRow("the charge is truncated") << 1000001 << 100000 << 10 << "5" << 1000006 << 100000;
    QTest::newRow("always 10 percent, whatever the contract's rate")
        << 1000000 << 50000 << 5 << "200.000" << 1200000 << 120000;
}

void TestAdditionsPage::additionRaisesCapitalAndCharge()
{
    QFETCH(int, capital);
    QFETCH(int, evaluo);
    QFETCH(int, taza);
    QFETCH(QString, amount);
    QFETCH(int, newCapital);
    QFETCH(int, newEvaluo);
    Fixture f;
    f.contract(1, capital, evaluo, taza);
    // Before anything is saved, a fresh database offers 1 as the next addition number.
    QCOMPARE(f.page().field(AdditionsPage::kSiguiente), QStringLiteral("1"));
    f.add(1, amount);
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("Registro Guardado") });
    // Strips the thousands dots, so "200.000" becomes 200000. remove() changes amount in place,
    // and amount is not read again afterwards.
    const int added = amount.remove(QLatin1Char('.')).toInt();

    QCOMPARE(f.figures(1), (QList<int> { newCapital, newEvaluo, 1400000 })); // PRESTAMO does not move

    // The first addition gets ID 1 and IDREG 1, the contract in REGISTRO, the session date in both
    // FECHA and FECHA1, the amount in VALOR and the new capital in SALDO.
    Query row(f.db(), QStringLiteral("SELECT ID, IDREG, REGISTRO, CEDULA, FECHA, FECHA1, VALOR, SALDO FROM ADICION"));
    row.exec();
    QVERIFY(row.next());
    QCOMPARE(row.value(0).toInt(), 1);
    QCOMPARE(row.value(1).toInt(), 1);
    QCOMPARE(row.value(2).toInt(), 1);
    QCOMPARE(toText(row.value(3)), kCedula);
    QCOMPARE(row.value(4).toDate(), QDate(2026, 12, 13));
    QCOMPARE(row.value(5).toDate(), QDate(2026, 12, 13));
    QCOMPARE(row.value(6).toInt(), added);
    QCOMPARE(row.value(7).toInt(), newCapital);

    // Ordered by ID, so the three rows come back in the order they were written.
    Query ledger(f.db(),
        QStringLiteral("SELECT NUMERO_CUENTA, DEBITO, CREDITO, SALDO, DESCR, REFERENCIA, REF, N, FECHA FROM BALANCE "
                       "ORDER BY ID"));
    ledger.exec();
    // Each pair holds an account number and its signed SALDO. A positive SALDO means the amount
    // sits in DEBITO with CREDITO NULL; a negative one means the reverse. For 200.000 the rows
    // read 1100 debit 200000, then 1400 credit 200000, then 1200 credit 200000. Each has
    // REFERENCIA set to the contract number, REF set to the contract's description, and N set to
    // 5.
    const QList<std::pair<int, int>> expected { { 1100, added }, { 1400, -added }, { 1200, -added } };
    for (const auto& [cuenta, saldo] : expected) {
        QVERIFY(ledger.next());
        QCOMPARE(ledger.value(0).toInt(), cuenta);
        QCOMPARE((saldo > 0 ? ledger.value(1) : ledger.value(2)).toInt(), added);
        QVERIFY((saldo > 0 ? ledger.value(2) : ledger.value(1)).isNull());
        QCOMPARE(ledger.value(3).toInt(), saldo);
        QCOMPARE(ledger.value(5).toInt(), 1);
        QCOMPARE(toText(ledger.value(6)), QStringLiteral("Anillo 18k"));
        QCOMPARE(ledger.value(7).toInt(), 5);
        QCOMPARE(ledger.value(8).toDate(), QDate(2026, 12, 13));
    }
    // No fourth row: one addition writes exactly three ledger lines.
    QVERIFY(!ledger.next());

    // Saving still leaves exactly one AUX row for the contract.
    QCOMPARE(countRows(f.db(), QStringLiteral("AUX"), QStringLiteral("REG = 1 AND CEDULA = '0012345678'")), 1);
    // The session remembers the addition as the last record saved, with regventa holding its
    // contract; the undo tests rely on this. swretro is raised because CAPITAL changed.
    const Session& session = f.core.session();
    QCOMPARE(session.lastSaved.kind, RecordKind::Addition);
    QCOMPARE(session.regventa, 1);
    QVERIFY(session.swretro);
    // After saving, the page refreshes both lists, resets the price and amount fields to "0", and
    // moves the next number to 2.
    QCOMPARE(f.page().list(AdditionsPage::kAdiciones).size(), 1);
    QCOMPARE(f.page().list(AdditionsPage::kContratos).value(0, QStringLiteral("CAPITAL")).toInt(), newCapital);
    QCOMPARE(f.page().field(AdditionsPage::kPrecioCompra), QStringLiteral("0"));
    QCOMPARE(f.page().field(AdditionsPage::kAdicion), QStringLiteral("0"));
    QCOMPARE(f.page().field(AdditionsPage::kSiguiente), QStringLiteral("2"));
}

void TestAdditionsPage::additionRefusals()
{
    // Both refusals share one message, and run() still returns true. Nothing reaches ADICION or
    // BALANCE, and lastSaved stays None.
    Fixture f;
    f.contract(1, 1000000, 100000);
    const QString message = QStringLiteral("Dbe digitar el Valor Adicionar o Seleccionar el Registro");
    // No contract selected.
    f.page().setField(AdditionsPage::kAdicion, QStringLiteral("5.000"));
    QVERIFY(f.page().run(AdditionsPage::kGuardar, f.ui));
    QCOMPARE(f.ui.messages(), QStringList { message });
    // Nothing to add.
    f.ui.clear();
    // An amount of "0" passes through the whole selection path but is refused at Guardar, just
    // like a missing selection.
    f.add(1, QStringLiteral("0"));
    QCOMPARE(f.ui.messages(), QStringList { message });
    QCOMPARE(f.figures(1).value(0), 1000000);
    QCOMPARE(countRows(f.db(), QStringLiteral("ADICION")), 0);
    QCOMPARE(countRows(f.db(), QStringLiteral("BALANCE")), 0);
    QCOMPARE(f.core.session().lastSaved.kind, RecordKind::None);
}

void TestAdditionsPage::overflowWritesNothing()
{
    Fixture f;
    // Worked limit: adding 10 gives CAPITAL 214748370, and ten times that, 2147483700, is above
    // the largest qint32, 2147483647. Unlike a refusal, run() returns false and reports one error
    // naming "Desbordamiento", while the contract and both tables stay as they were.
    f.contract(1, 214748360, 21474836);
    QVERIFY(f.page().run(AdditionsPage::kConsultar, f.ui));
    f.page().selectRow(AdditionsPage::kContratos, 0);
    QVERIFY(f.page().run(AdditionsPage::kSeleccionar, f.ui));
    f.page().setField(AdditionsPage::kAdicion, QStringLiteral("10"));
    QVERIFY(!f.page().run(AdditionsPage::kGuardar, f.ui));
    QCOMPARE(f.ui.errors().size(), 1);
    QVERIFY(f.ui.errors().first().contains(QStringLiteral("Desbordamiento")));
    QCOMPARE(f.figures(1), (QList<int> { 214748360, 21474836, 1400000 }));
    QCOMPARE(countRows(f.db(), QStringLiteral("ADICION")), 0);
    QCOMPARE(countRows(f.db(), QStringLiteral("BALANCE")), 0);
}

void TestAdditionsPage::undoTakesBackOnlyTheLastAddition()
{
    Fixture f;
    f.contract(1, 1000000, 100000);
    f.add(1, QStringLiteral("200.000"));
    f.add(1, QStringLiteral("50.000"));
    // After 200.000 and then 50.000 the capital is 1.250.000 and EVALUO is 125.000, ten percent of
    // it. The next number is 3.
    QCOMPARE(f.figures(1), (QList<int> { 1250000, 125000, 1400000 }));
    QCOMPARE(f.page().field(AdditionsPage::kSiguiente), QStringLiteral("3"));

    f.ui.clear();
    f.ui.queueAnswer(false); // No keeps it
    QVERIFY(f.page().run(AdditionsPage::kEliminar, f.ui));
    QCOMPARE(countRows(f.db(), QStringLiteral("ADICION")), 2);

    f.ui.queueAnswer(true);
    QVERIFY(f.page().run(AdditionsPage::kEliminar, f.ui));
    // Both Eliminar runs asked the same question, so an answer of No also passes through the
    // confirmation.
    QCOMPARE(f.ui.questions(),
        (QStringList { QStringLiteral("¿Está seguro de borrar el registro?"),
            QStringLiteral("¿Está seguro de borrar el registro?") }));
    // The Yes removed the 50.000 addition. CAPITAL and EVALUO fall back to their values after the
    // first addition, the only ADICION row left is ID 1, and the three remaining BALANCE rows all
    // belong to it. The undone addition's ledger lines are deleted rather than reversed by new
    // rows.
    QCOMPARE(f.figures(1), (QList<int> { 1200000, 120000, 1400000 }));
    QCOMPARE(countRows(f.db(), QStringLiteral("ADICION"), QStringLiteral("ID = 1 AND VALOR = 200000")), 1);
    QCOMPARE(countRows(f.db(), QStringLiteral("ADICION")), 1);
    QCOMPARE(countRows(f.db(), QStringLiteral("BALANCE"), QStringLiteral("N = 5 AND REFERENCIA = 1")), 3);
    QCOMPARE(countRows(f.db(), QStringLiteral("BALANCE")), 3);
    // A number once handed out is not handed out again, even when its addition was taken back.
    QCOMPARE(f.page().field(AdditionsPage::kSiguiente), QStringLiteral("3"));
    QCOMPARE(f.page().list(AdditionsPage::kAdiciones).size(), 1);
    // The undo also resets regventa to 0.
    QCOMPARE(f.core.session().regventa, 0);
    // The contract's capital went back: the cloud's copy must follow at the next upload.
    QVERIFY(f.core.session().swretro);

    // The first addition is not the one saved last: a second undo has nothing to act on.
    f.ui.clear();
    QVERIFY(f.page().run(AdditionsPage::kEliminar, f.ui));
    // The refusal comes before any question, and the contract keeps the figures left by the first
    // undo.
    QCOMPARE(f.ui.messages(), QStringList { AdditionsPage::kNadaQueEliminar });
    QVERIFY(f.ui.questions().isEmpty());
    QCOMPARE(f.figures(1), (QList<int> { 1200000, 120000, 1400000 }));
}

void TestAdditionsPage::undoActsOnlyOnAnAddition_data()
{
    // Neither row leaves an Addition as the last record saved: it is None on a fresh fixture, or
    // ExtensionPayment once a payment is saved after an addition.
    QTest::addColumn<bool>("paymentSavedLast");
    QTest::newRow("nothing saved since the start") << false;
    QTest::newRow("a payment saved after the addition") << true;
}

void TestAdditionsPage::undoActsOnlyOnAnAddition()
{
    QFETCH(bool, paymentSavedLast);
    Fixture f;
    f.contract(1, 1000000, 100000);
    if (paymentSavedLast) {
        f.add(1, QStringLiteral("200.000"));
        // Uses PaymentsPage with the same ui: Continuar, select the first contract, Seleccionar,
        // then save an extension payment, which replaces the addition as the last record saved.
        PaymentsPage& payments = f.core.payments();
        QVERIFY(payments.run(PaymentsPage::kContinuar, f.ui));
        payments.selectRow(PaymentsPage::kContratos, 0);
        QVERIFY(payments.run(PaymentsPage::kSeleccionar, f.ui));
        QVERIFY(payments.run(PaymentsPage::kGuardarProrroga, f.ui));
        QCOMPARE(f.core.session().lastSaved.kind, RecordKind::ExtensionPayment);
    }
    const QList<int> before = f.figures(1);
    const int additions = countRows(f.db(), QStringLiteral("ADICION"));
    const int balance = countRows(f.db(), QStringLiteral("BALANCE"));
    f.ui.clear();
    // The queued Yes is never consumed, because Eliminar refuses before asking. The counts taken
    // above must therefore not change.
    f.ui.queueAnswer(true);
    QVERIFY(f.page().run(AdditionsPage::kEliminar, f.ui));
    QCOMPARE(f.ui.messages(), QStringList { AdditionsPage::kNadaQueEliminar });
    QVERIFY(f.ui.questions().isEmpty());
    QCOMPARE(f.figures(1), before);
    QCOMPARE(countRows(f.db(), QStringLiteral("ADICION")), additions);
    QCOMPARE(countRows(f.db(), QStringLiteral("BALANCE")), balance);
}

void TestAdditionsPage::dayReportListsTheDaysAdditions()
{
    Fixture f;
    // A third client, owner of contract 2, lets the report show additions from two clients on one
    // day.
    seedClient(f.db(), QStringLiteral("555555"), QStringLiteral("Ana Ríos"));
    f.contract(1, 1000000, 100000);
    f.contract(2, 800000, 80000, 10, QStringLiteral("n"), QStringLiteral("555555"));
    f.add(1, QStringLiteral("200.000"));
    // The panel is switched to that client because add() lists only the contracts of the identity
    // shown.
    f.panel().setField(ClientPanel::kIdentificacion, QStringLiteral("555555"));
    f.add(2, QStringLiteral("35.500"));
    // An addition of another day stays out.
    f.core.session().dateText = QStringLiteral("12/12/2026");
    // Both the text and the QDate of the session date are changed, so the third addition is saved
    // on the 12th.
    f.core.session().date = QDate(2026, 12, 12);
    f.add(2, QStringLiteral("9.999"));

    // The report date is given as text in day/month/year form.
    f.page().setField(AdditionsPage::kFechaDia, QStringLiteral("13/12/2026"));
    QVERIFY(f.page().run(AdditionsPage::kAdicionDelDia, f.ui));
    QCOMPARE(f.ui.reports().size(), 1);
    QCOMPARE(f.ui.reports().first()->title(), QStringLiteral("Consulta Adicion del Dia"));
    QTemporaryDir dir;
    // The report is rendered to a PDF inside a temporary directory, which is removed when dir goes
    // out of scope, and then read back as text.
    const QString text = pdf::text(pdf::render(*f.ui.reports().first(), dir, QStringLiteral("adiciones-del-dia")));
    const QString flat = pdf::flat(text);
    QVERIFY2(flat.contains(QStringLiteral("Día: diciembre 13, 2026")), qPrintable(text));
    // By the client's name.
    QVERIFY2(flat.contains(QStringLiteral("1 2 Ana Ríos $ 35.500,00 2 1 María Peña $ 200.000,00")), qPrintable(text));
    // The total adds only the 13th's two amounts: 200.000 + 35.500 = 235.500. The 9.999 saved on
    // the 12th appears nowhere.
    QVERIFY2(flat.contains(QStringLiteral("Total $ 235.500,00")), qPrintable(text));
    QVERIFY(!flat.contains(QStringLiteral("9.999")));
}

void TestAdditionsPage::additionMustBePositive()
{
    Fixture f;
    f.contract(1, 1000000, 100000);
    // A negative amount passes add()'s selection, but Guardar refuses it with a message naming the
    // field, returns the focus to it, and changes nothing.
    f.add(1, QStringLiteral("-50.000"));
    QCOMPARE(f.ui.messages().last(),
        QStringLiteral("El valor de \"Adicion al P/C\" debe ser mayor que cero. Corríjalo y vuelva a intentarlo."));
    QCOMPARE(f.ui.lastFocus(), AdditionsPage::kAdicion);
    QCOMPARE(countRows(f.db(), QStringLiteral("ADICION")), 0);
    QCOMPARE(countRows(f.db(), QStringLiteral("BALANCE")), 0);
    QCOMPARE(f.figures(1), (QList<int> { 1000000, 100000, 1400000 }));
}

void TestAdditionsPage::additionsBelongToTheSelectedContractsClient()
{
    Fixture f;
    f.contract(1, 1000000, 100000);
    // Contract 2 belongs to the second seeded client, whose identity is put in the panel further
    // down.
    f.contract(2, 800000, 80000, 10, QStringLiteral("n"), QStringLiteral("777777"));
    QVERIFY(f.page().run(AdditionsPage::kConsultar, f.ui));
    f.page().selectRow(AdditionsPage::kContratos, 0);
    QVERIFY(f.page().run(AdditionsPage::kSeleccionar, f.ui));
    QCOMPARE(f.page().field(AdditionsPage::kRegistro), QStringLiteral("1"));

    // Another identity in the panel: the first client's contract and additions are no longer on show.
    f.panel().setField(ClientPanel::kIdentificacion, QStringLiteral("777777"));
    // Changing the panel's identity alone, with no Consultar, empties the contract list and the
    // selected contract and resets the price to "0".
    QVERIFY(f.page().list(AdditionsPage::kContratos).isEmpty());
    QVERIFY(f.page().field(AdditionsPage::kRegistro).isEmpty());
    QCOMPARE(f.page().field(AdditionsPage::kPrecioCompra), QStringLiteral("0"));

    // Asked anyway, the core refuses an addition to another client's contract.
    f.ui.clear();
    // Fills the fields by hand as if contract 1 were still selected while the panel shows the
    // other client.
    f.page().setField(AdditionsPage::kRegistro, QStringLiteral("1"));
    f.page().setField(AdditionsPage::kPrecioCompra, QStringLiteral("1.000.000"));
    f.page().setField(AdditionsPage::kAdicion, QStringLiteral("50.000"));
    QVERIFY(f.page().run(AdditionsPage::kGuardar, f.ui));
    QCOMPARE(f.ui.messages().size(), 1);
    QVERIFY2(f.ui.messages().first().startsWith(QStringLiteral("El contrato 1 no es del cliente de la identificación "
                                                               "777777.")),
        qPrintable(f.ui.messages().first()));
    // The message names the contract and the identity shown, and the focus goes to the panel's
    // identity field rather than the amount.
    QCOMPARE(f.ui.lastFocus(), ClientPanel::kIdentificacion);
    QCOMPARE(countRows(f.db(), QStringLiteral("ADICION")), 0);
    QCOMPARE(f.figures(1), (QList<int> { 1000000, 100000, 1400000 }));

    // An addition made for the first client is not undone while the panel shows another.
    f.panel().setField(ClientPanel::kIdentificacion, kCedula);
    // add() for the first client gives 1.000.000 + 50.000 = 1.050.000.
    f.add(1, QStringLiteral("50.000"));
    QCOMPARE(f.figures(1).value(0), 1050000);
    f.panel().setField(ClientPanel::kIdentificacion, QStringLiteral("777777"));
    f.ui.clear();
    f.ui.queueAnswer(true);
    // Even with a Yes queued, Eliminar refuses with the same ownership message; the addition and
    // CAPITAL 1.050.000 stay.
    QVERIFY(f.page().run(AdditionsPage::kEliminar, f.ui));
    QCOMPARE(f.ui.messages().size(), 1);
    QVERIFY(f.ui.messages().first().startsWith(QStringLiteral("El contrato 1 no es del cliente")));
    QCOMPARE(countRows(f.db(), QStringLiteral("ADICION")), 1);
    QCOMPARE(f.figures(1).value(0), 1050000);
}

QTEST_MAIN(TestAdditionsPage)
#include "TestAdditionsPage.moc"
