/*
 * Drives the payments page the way a user would and checks what it writes. It covers listing a
 * client's open contracts, picking one, extension payments that move the grace date, capital
 * payments that lower the capital and can redeem the contract, undo of the last payment, the day
 * report, field checks and client-ownership refusals. Each Fixture seeds two clients and types the
 * first one's identification into the client panel, so every test starts with that client chosen.
 * The helpers run Continuar, a row pick and Seleccionar before filling fields and saving.
 * contractRow, ledger and ledgerRows then read RETROVENTA, BALANCE and the ledger counts back.
 */
#include "app/Core.h"
#include "app/ScriptedInteraction.h"
#include "base/Money.h"
#include "base/Session.h"
#include "contracts/AdditionsPage.h"
#include "contracts/ClientPanel.h"
#include "contracts/IntakeSubPage.h"
#include "contracts/PaymentsPage.h"
#include "contracts/RetroventaPage.h"
#include "db/Query.h"
#include "reports/PdfText.h"
#include "support/Seed.h"
#include "support/TestDatabase.h"

#include <QtTest>

namespace {

// The first seeded client's identification, and the default owner of every contract() row.
const QString kCedula = QStringLiteral("0012345678");

struct Fixture
{
    // test is declared before core, so it is built first and its settings and clock exist when
    // Core takes them; reordering the members would break that.
    Fixture()
        : core(test.settings(), test.clock())
    {
        core.openDatabase();
        seedClient(db(), QStringLiteral("0012345678"), QStringLiteral("María Peña"));
        seedClient(db(), QStringLiteral("777777"), QStringLiteral("Luis Díaz"));
        core.menu().activate();
        // The identification is typed last, after the menu is active, so every page action in a
        // test starts with this client chosen.
        core.clientPanel().setField(ClientPanel::kIdentificacion, kCedula);
    }

    Database& db() { return core.database(); }
    PaymentsPage& page() { return core.payments(); }

    // A contract of this client as the intake leaves it (grace date and figures chosen by the test).
    void contract(int registro, qint32 capital, const QDate& gracia, const QString& pago = QStringLiteral("n"),
        const QString& cedula = kCedula)
    {
        // EVALUO is a tenth of the capital and PRESTAMO is capital plus four of those tenths. For
        // 1000000 that gives EVALUO 100000 and PRESTAMO 1400000, and the page shows that tenth,
        // 100.000, as the charge. FECHAF lies five days before the grace date.
        Query(db(),
            QStringLiteral("INSERT INTO RETROVENTA (REGISTRO, CEDULA, NOMBRES, DES, DESCRIPCION, CAPITAL, CAP, EVALUO, "
                           "PRESTAMO, TAZA, PLAZO, FECHA, FECHAI, FECHAF, FECHAGRACIA, PAGO) VALUES (:registro, "
                           ":cedula, 'María Peña', 'Anillo', 'Anillo 18k', :capital, :capital, :evaluo, :prestamo, 10, "
                           "4, :fechai, :fechai, :fechaf, :gracia, :pago)"))
            .bind(QStringLiteral("registro"), registro)
            .bind(QStringLiteral("cedula"), cedula)
            .bind(QStringLiteral("capital"), capital)
            .bind(QStringLiteral("evaluo"), capital / 10)
            .bind(QStringLiteral("prestamo"), capital + 4 * (capital / 10))
            .bind(QStringLiteral("fechai"), QDate(2026, 11, 10))
            .bind(QStringLiteral("fechaf"), gracia.addDays(-5))
            .bind(QStringLiteral("gracia"), gracia)
            .bind(QStringLiteral("pago"), pago)
            .exec();
    }

    // "Continuar", then a double-click on the contract.
    void select(int registro)
    {
        // The loop keeps going after a match, so with duplicate REGISTRO values the last one is
        // selected; with no match, Seleccionar still runs on whatever row was current. A failed
        // QVERIFY only leaves this helper; QtTest still records the failure for the calling test.
        QVERIFY(page().run(PaymentsPage::kContinuar, ui));
        const RowSet rows = page().list(PaymentsPage::kContratos);
        for (int row = 0; row < rows.size(); ++row) {
            if (rows.value(row, QStringLiteral("REGISTRO")).toInt() == registro)
                page().selectRow(PaymentsPage::kContratos, row);
        }
        QVERIFY(page().run(PaymentsPage::kSeleccionar, ui));
        // Cleared after Seleccionar so the assertions that follow see only what the payment step
        // produced, not the movement notice shown on selection.
        ui.clear();
    }

    // An empty meses leaves the month pick blank. total is typed only when given, after the pick,
    // so an empty one keeps the total the pick computed.
    void extension(int registro, const QString& meses = {}, const QString& total = {})
    {
        select(registro);
        page().setField(PaymentsPage::kMeses, meses);
        QVERIFY(page().run(PaymentsPage::kElegirMeses, ui));
        if (!total.isEmpty())
            page().setField(PaymentsPage::kTotal, total);
        page().setField(PaymentsPage::kDescripcionProrroga, QStringLiteral("Intereses"));
        QVERIFY(page().run(PaymentsPage::kGuardarProrroga, ui));
    }

    // paid is typed as the page shows amounts, with dots between thousands, e.g. "400.000".
    void capital(int registro, const QString& paid)
    {
        select(registro);
        page().setField(PaymentsPage::kTotalAbono, paid);
        page().setField(PaymentsPage::kDescripcionAbono, QStringLiteral("Abono"));
        QVERIFY(page().run(PaymentsPage::kGuardarAbono, ui));
    }

    // CAPITAL, EVALUO, PRESTAMO, PAGO, FECHAGRACIA, FECHAACTUAL.
    QVariantList contractRow(int registro)
    {
        // The row comes back in SELECT order. PAGO and FECHAACTUAL stay raw QVariants so a NULL
        // stays distinct from an empty value. A missing contract gives an empty list.
        Query q(db(),
            QStringLiteral("SELECT CAPITAL, EVALUO, PRESTAMO, PAGO, FECHAGRACIA, FECHAACTUAL FROM RETROVENTA "
                           "WHERE REGISTRO = :r"));
        q.bind(QStringLiteral("r"), registro).exec();
        if (!q.next())
            return {};
        return { q.value(0).toInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3), q.value(4).toDate(),
            q.value(5) };
    }

    QStringList openContracts()
    {
        QStringList registros;
        // Reads whatever the contracts list holds now; it never runs Continuar itself, so it also
        // shows what a client switch left behind.
        const RowSet rows = page().list(PaymentsPage::kContratos);
        for (int row = 0; row < rows.size(); ++row)
            registros << toText(rows.value(row, QStringLiteral("REGISTRO")));
        return registros;
    }

    // The default N = 6 filter matches the value every payment posting checked in these tests
    // carries; callers narrow it further when needed.
    int ledgerRows(const QString& where = QStringLiteral("N = 6"))
    {
        return countRows(db(), QStringLiteral("BALANCE"), where);
    }

    TestDatabase test;
    Core core;
    ScriptedInteraction ui;
};

// DEBITO and CREDITO stay QVariants because each posting fills only one side and leaves the other
// NULL.
struct LedgerRow
{
    int cuenta;
    QString nombre;
    QVariant debito;
    QVariant credito;
    int saldo;
    QString descr;
    int referencia;
    QString ref;
    int n;
    QDate fecha;
};

QList<LedgerRow> ledger(Database& db)
{
    // Ordered by ID, so the checks also fix the order in which postings are written.
    Query q(db,
        QStringLiteral("SELECT NUMERO_CUENTA, CUENTA, DEBITO, CREDITO, SALDO, DESCR, REFERENCIA, REF, N, FECHA "
                       "FROM BALANCE ORDER BY ID"));
    q.exec();
    QList<LedgerRow> rows;
    while (q.next()) {
        rows << LedgerRow { q.value(0).toInt(), toText(q.value(1)), q.value(2), q.value(3), q.value(4).toInt(),
            toText(q.value(5)), q.value(6).toInt(), toText(q.value(7)), q.value(8).toInt(), q.value(9).toDate() };
    }
    return rows;
}

// The kind of payment made before an undo: an extension, a part of the capital, or the whole
// capital.
enum class Kind { Extension, Partial, Total };

} // namespace

// Needed so Kind can be a QTest data column. It sits outside the anonymous namespace because the
// macro specialises a template at global scope.
Q_DECLARE_METATYPE(Kind)

class TestPaymentsPage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void continuarListsTheClientsOpenContracts();
    void clientSearchRunsAdditionsThenPayments();
    void seleccionarFillsBothGroups();
    void mesesSetsTheTotal();
    void extensionMovesTheGraceDate_data();
    void extensionMovesTheGraceDate();
    void extensionRefusals_data();
    void extensionRefusals();
    void capitalPayment_data();
    void capitalPayment();
    void capitalRefusalsKeepTheRecordToUndo_data();
    void capitalRefusalsKeepTheRecordToUndo();
    void capitalOverflowWritesNothing();
    void undoPutsTheContractBack_data();
    void undoPutsTheContractBack();
    void undoActsOnlyOnThisPagesPayment_data();
    void undoActsOnlyOnThisPagesPayment();
    void undoLeavesOtherPaymentsAlone();
    void dayReportListsTheDaysPayments();
    void entriesMustMakeSense_data();
    void entriesMustMakeSense();
    void paymentsBelongToTheSelectedContractsClient();
};

void TestPaymentsPage::continuarListsTheClientsOpenContracts()
{
    Fixture f;
    f.contract(1, 1000000, QDate(2027, 3, 15));
    f.contract(2, 500000, QDate(2027, 3, 15), QStringLiteral("s"));
    f.contract(3, 700000, QDate(2027, 3, 15), QString()); // an undone redemption leaves PAGO empty: still open
    f.contract(4, 800000, QDate(2027, 3, 15), QStringLiteral("n"), QStringLiteral("777777"));
    // Contract 2 is redeemed and 4 belongs to the other client, so only 1 and 3 are listed.
    // Contract 3's empty PAGO keeps it open.
    QVERIFY(f.page().run(PaymentsPage::kContinuar, f.ui));
    QVERIFY(f.ui.messages().isEmpty());
    QCOMPARE(f.page().field(PaymentsPage::kCliente), QStringLiteral("María Peña"));
    QCOMPARE(f.openContracts(), (QStringList { QStringLiteral("1"), QStringLiteral("3") }));

    // A client without contracts: the other client's list does not stay on show.
    f.core.clientPanel().setField(ClientPanel::kIdentificacion, QStringLiteral("999999"));
    QVERIFY(f.page().run(PaymentsPage::kContinuar, f.ui));
    // An unknown identity gives one notice and empties both the list and the client name.
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("Este cliente no tiene registro pendiente ") });
    QVERIFY(f.openContracts().isEmpty());
    QVERIFY(f.page().field(PaymentsPage::kCliente).isEmpty());
}

void TestPaymentsPage::clientSearchRunsAdditionsThenPayments()
{
    Fixture f;
    f.contract(1, 1000000, QDate(2027, 3, 15));
    ClientPanel& panel = f.core.clientPanel();
    // The queued yes answers the search's prompt to see the contracts, which fills both the
    // payments and the additions lists.
    f.ui.queueAnswer(true); // see the contracts
    QVERIFY(panel.run(ClientPanel::kBuscar, f.ui));
    QCOMPARE(f.page().list(PaymentsPage::kContratos).size(), 1);
    QCOMPARE(f.core.additions().list(AdditionsPage::kContratos).size(), 1);

    // The order shows in the refusals of a client with no contracts, chosen from the client list.
    f.ui.clear();
    panel.setField(ClientPanel::kIdentificacion, QStringLiteral("777777"));
    // For a client with no contracts, the additions refusal comes before the payments refusal;
    // that message order is what shows the additions run first.
    panel.searchFromList(f.ui);
    QCOMPARE(f.ui.messages(),
        (QStringList { QStringLiteral("¿Este cliente no Tiene Retroventas?"),
            QStringLiteral("Este cliente no tiene registro pendiente ") }));
}

void TestPaymentsPage::seleccionarFillsBothGroups()
{
    Fixture f;
    f.contract(7, 1000000, QDate(2027, 3, 15));
    QVERIFY(f.page().run(PaymentsPage::kContinuar, f.ui));
    f.page().selectRow(PaymentsPage::kContratos, 0);
    QVERIFY(f.page().run(PaymentsPage::kSeleccionar, f.ui));
    QCOMPARE(f.page().field(PaymentsPage::kRegistro), QStringLiteral("7"));
    // The price and the capital to pay both start at the 1000000 capital, and the charge and the
    // total start at EVALUO, 100000. Every amount is formatted with dots.
    QCOMPARE(f.page().field(PaymentsPage::kFechaInicio), QStringLiteral("10/11/2026"));
    QCOMPARE(f.page().field(PaymentsPage::kPrecioCompra), QStringLiteral("1.000.000"));
    QCOMPARE(f.page().field(PaymentsPage::kTotalAbono), QStringLiteral("1.000.000"));
    QCOMPARE(f.page().field(PaymentsPage::kProrroga), QStringLiteral("100.000"));
    QCOMPARE(f.page().field(PaymentsPage::kTotal), QStringLiteral("100.000"));
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("No hay movimientos para el registro 7") });
    QVERIFY(f.page().list(PaymentsPage::kPagos).isEmpty());
}

void TestPaymentsPage::mesesSetsTheTotal()
{
    Fixture f;
    f.contract(1, 1000000, QDate(2027, 3, 15));
    // No contract selected: no charge to multiply.
    f.page().setField(PaymentsPage::kMeses, QStringLiteral("2"));
    // The action still reports success; only a notice says no valid amount was given, because
    // there is no charge to multiply.
    QVERIFY(f.page().run(PaymentsPage::kElegirMeses, f.ui));
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("Por favor, ingresa una cantidad válida.") });

    f.select(1);
    f.page().setField(PaymentsPage::kMeses, QStringLiteral("3"));
    QVERIFY(f.page().run(PaymentsPage::kElegirMeses, f.ui));
    // Three months times the 100.000 charge gives 300.000.
    QCOMPARE(f.page().field(PaymentsPage::kTotal), QStringLiteral("300.000"));
    QVERIFY(f.ui.messages().isEmpty());
}

void TestPaymentsPage::extensionMovesTheGraceDate_data()
{
    QTest::addColumn<QDate>("gracia");
    QTest::addColumn<QString>("meses");
    QTest::addColumn<QString>("total"); // typed after the pick; empty keeps what the pick computed
    QTest::addColumn<QDate>("moved");
    QTest::addColumn<int>("paid");
    // Worked cases: with no pick the grace date moves one month; three months picked moves it
    // three. A grace date on the 31st lands on the last day of a shorter month. A typed 250.000
    // with two picked moves two months, while a total equal to exactly one charge moves one month
    // whatever was picked. The last column is the amount recorded as paid.
    QTest::newRow("one charge, no month picked") << QDate(2027, 3, 15) << ""
                                                 << "" << QDate(2027, 4, 15) << 100000;
    QTest::newRow("three months picked") << QDate(2027, 3, 15) << "3"
                                         << "" << QDate(2027, 6, 15) << 300000;
    QTest::newRow("31 January runs to the end of February") << QDate(2027, 1, 31) << ""
                                                            << "" << QDate(2027, 2, 28) << 100000;
    QTest::newRow("any total: 250.000 with two months") << QDate(2027, 3, 15) << "2"
                                                        << "250.000" << QDate(2027, 5, 15) << 250000;
    QTest::newRow("exactly one charge is one month whatever the pick") << QDate(2027, 3, 15) << "3"
                                                                       << "100.000" << QDate(2027, 4, 15) << 100000;
}

void TestPaymentsPage::extensionMovesTheGraceDate()
{
    QFETCH(QDate, gracia);
    QFETCH(QString, meses);
    QFETCH(QString, total);
    QFETCH(QDate, moved);
    QFETCH(int, paid);
    Fixture f;
    f.contract(5, 1000000, gracia);
    f.extension(5, meses, total);
    // The contract's capital stays 1000000; only the grace date moves.
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("Registro Guardado") });

    const QVariantList after = f.contractRow(5);
    QCOMPARE(after.at(0).toInt(), 1000000);
    QCOMPARE(after.at(4).toDate(), moved);

    Query row(f.db(),
        QStringLiteral("SELECT IDABONO, IDREG, REG, CEDULA, NOMBRE, ABONO, CAPITAL, INGRESO, SALDO, N, DES, FECHA, "
                       "FECHAD, FECHAI, MES, ANO FROM ABONOS"));
    row.exec();
    QVERIFY(row.next());
    // IDABONO and IDREG are both 1. REG is the registro, ABONO and INGRESO hold the amount paid,
    // and CAPITAL stays NULL. SALDO is the untouched capital, N is the months text as typed (empty
    // with no pick) and DES is the typed description. FECHA and FECHAD are the clock's day, FECHAI
    // is the contract's start, and MES and ANO are that day's month and year.
    QCOMPARE(row.value(0).toInt(), 1);
    QCOMPARE(row.value(1).toInt(), 1);
    QCOMPARE(row.value(2).toInt(), 5);
    QCOMPARE(toText(row.value(3)), kCedula);
    QCOMPARE(toText(row.value(4)), QStringLiteral("María Peña"));
    QCOMPARE(row.value(5).toInt(), paid);
    QVERIFY(row.value(6).isNull());
    QCOMPARE(row.value(7).toInt(), paid);
    QCOMPARE(row.value(8).toInt(), 1000000);
    QCOMPARE(toText(row.value(9)), meses);
    QCOMPARE(toText(row.value(10)), QStringLiteral("Intereses"));
    QCOMPARE(row.value(11).toDate(), QDate(2026, 12, 13));
    QCOMPARE(row.value(12).toDate(), QDate(2026, 12, 13));
    QCOMPARE(row.value(13).toDate(), QDate(2026, 11, 10));
    QCOMPARE(row.value(14).toInt(), 12);
    QCOMPARE(row.value(15).toInt(), 2026);
    QVERIFY(!row.next());

    // Two postings in ID order: 1100 debited and 4200 credited with the amount paid. SALDO is
    // debit minus credit, hence +paid and -paid. Both carry N 6, REFERENCIA 1 (the same number as
    // IDABONO) and REF taken from the typed description.
    const QList<LedgerRow> rows = ledger(f.db());
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows[0].cuenta, 1100);
    QCOMPARE(rows[0].nombre, QStringLiteral("Caja y Bancos"));
    QCOMPARE(rows[0].debito.toInt(), paid);
    QVERIFY(rows[0].credito.isNull());
    QCOMPARE(rows[0].saldo, paid);
    QCOMPARE(rows[0].descr, QStringLiteral("Pago de intereses de empeño"));
    QCOMPARE(rows[1].cuenta, 4200);
    QCOMPARE(rows[1].nombre, QStringLiteral("Ingresos por Intereses de Empeños"));
    QVERIFY(rows[1].debito.isNull());
    QCOMPARE(rows[1].credito.toInt(), paid);
    QCOMPARE(rows[1].saldo, -paid);
    for (const LedgerRow& r : rows) {
        QCOMPARE(r.n, 6);
        QCOMPARE(r.referencia, 1);
        QCOMPARE(r.ref, QStringLiteral("Intereses"));
        QCOMPARE(r.fecha, QDate(2026, 12, 13));
    }

    // The saved record is what a later undo acts on. swretro stays clear after an extension, while
    // a capital payment sets it.
    const Session& session = f.core.session();
    QCOMPARE(session.lastSaved.kind, RecordKind::ExtensionPayment);
    QCOMPARE(session.regventa, 1);
    QVERIFY(!session.swretro); // an extension does not send the contracts again
    // After saving, the next payment number becomes 2 and the totals go back to "0". The charge
    // and the price are emptied, the payments list shows the new row, and the contract stays open.
    QCOMPARE(f.page().field(PaymentsPage::kSiguiente), QStringLiteral("2"));
    QCOMPARE(f.page().field(PaymentsPage::kTotal), QStringLiteral("0"));
    QCOMPARE(f.page().field(PaymentsPage::kTotalAbono), QStringLiteral("0"));
    QVERIFY(f.page().field(PaymentsPage::kProrroga).isEmpty());
    QVERIFY(f.page().field(PaymentsPage::kPrecioCompra).isEmpty());
    QCOMPARE(f.page().list(PaymentsPage::kPagos).size(), 1);
    QCOMPARE(f.openContracts(), QStringList { QStringLiteral("5") });
}

void TestPaymentsPage::extensionRefusals_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("conversionError");
    // Each row empties or changes one entry after a valid selection. "Identificacion" is not a
    // page field, so the test types it into the client panel. The last row gives no notice: the
    // run fails with one recorded error instead.
    QTest::newRow("no contract selected") << PaymentsPage::kPrecioCompra << ""
                                          << "El saldo esta vacio o en cero?" << false;
    QTest::newRow("total 0") << PaymentsPage::kTotal << "0"
                             << "No dje Datos en Blanco o  cero?" << false;
    QTest::newRow("charge empty") << PaymentsPage::kProrroga << ""
                                  << "No dje Datos en Blanco o  cero?" << false;
    QTest::newRow("no client") << QStringLiteral("Identificacion") << ""
                               << "Debe Digitar la Identificacion del Cliente  " << false;
    QTest::newRow("another total and no month picked") << PaymentsPage::kTotal << "150.000"
                                                       << "" << true;
}

void TestPaymentsPage::extensionRefusals()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, message);
    QFETCH(bool, conversionError);
    Fixture f;
    f.contract(1, 1000000, QDate(2027, 3, 15));
    f.select(1);
    // hasField decides whether the value goes to the payments page or to the client panel.
    Page& target = f.page().hasField(field) ? static_cast<Page&>(f.page()) : f.core.clientPanel();
    target.setField(field, value);
    // Every refusal but the last still reports success; only the error case returns false.
    QCOMPARE(f.page().run(PaymentsPage::kGuardarProrroga, f.ui), !conversionError);
    QCOMPARE(f.ui.messages(), message.isEmpty() ? QStringList() : QStringList { message });
    QCOMPARE(f.ui.errors().size(), conversionError ? 1 : 0);
    // Whatever the refusal, nothing was written: same grace date, no ABONOS, no postings, and
    // nothing recorded to undo.
    QCOMPARE(f.contractRow(1).at(4).toDate(), QDate(2027, 3, 15));
    QCOMPARE(countRows(f.db(), QStringLiteral("ABONOS")), 0);
    QCOMPARE(f.ledgerRows(), 0);
    QCOMPARE(f.core.session().lastSaved.kind, RecordKind::None);
}

void TestPaymentsPage::capitalPayment_data()
{
    QTest::addColumn<QString>("paid");
    QTest::addColumn<int>("capital");
    QTest::addColumn<int>("evaluo");
    QTest::addColumn<int>("prestamo");
    QTest::addColumn<QString>("pago");
    QTest::addColumn<int>("saldo");
    // From 1000000: paying 400.000 leaves capital 600000, EVALUO 60000 (a tenth) and PRESTAMO
    // 660000 (capital plus that tenth). Paying 333.335 leaves 666665, and the tenth truncates to
    // 66666, so PRESTAMO is 733331. Paying it all sets PAGO "s" and keeps the capital and charges
    // as they were, with SALDO 0.
    QTest::newRow("400.000 of 1.000.000") << "400.000" << 600000 << 60000 << 660000 << "n" << 600000;
    QTest::newRow("the new charge is truncated") << "333.335" << 666665 << 66666 << 733331 << "n" << 666665;
    QTest::newRow("the whole capital redeems") << "1.000.000" << 1000000 << 100000 << 1400000 << "s" << 0;
}

void TestPaymentsPage::capitalPayment()
{
    QFETCH(QString, paid);
    QFETCH(QString, pago);
    QFETCH(int, saldo);
    Fixture f;
    f.contract(1, 1000000, QDate(2027, 3, 15));
    f.capital(1, paid);
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("Registro Guardado") });
    const bool redeemed = pago == QLatin1String("s");
    const int amount = readAmount(paid);

    const QVariantList after = f.contractRow(1);
    // QTEST reads the expected value straight from the data column of that name, so those columns
    // need no QFETCH.
    QTEST(after.at(0).toInt(), "capital");
    QTEST(after.at(1).toInt(), "evaluo");
    QTEST(after.at(2).toInt(), "prestamo");
    QCOMPARE(toText(after.at(3)), pago);
    QCOMPARE(after.at(4).toDate(), QDate(2027, 3, 15)); // a capital payment never moves the grace date
    // FECHAACTUAL is written only on redemption, with the clock's current moment; a partial
    // payment leaves it NULL.
    QCOMPARE(after.at(5).isNull(), !redeemed);
    if (redeemed)
        QCOMPARE(after.at(5).toDateTime(), f.test.clock().now());

    Query row(f.db(), QStringLiteral("SELECT IDREG, REG, ABONO, CAPITAL, INGRESO, SALDO, N, DES, FECHAI FROM ABONOS"));
    row.exec();
    QVERIFY(row.next());
    // IDREG and REG are both 1, ABONO stays NULL, and CAPITAL and INGRESO hold the amount while
    // SALDO holds what remains. N stays NULL and so does FECHAI. DES is NULL only when the payment
    // redeems.
    QCOMPARE(row.value(0).toInt(), 1);
    QCOMPARE(row.value(1).toInt(), 1);
    QVERIFY(row.value(2).isNull());
    QCOMPARE(row.value(3).toInt(), amount);
    QCOMPARE(row.value(4).toInt(), amount);
    QCOMPARE(row.value(5).toInt(), saldo);
    QVERIFY(row.value(6).isNull());
    QCOMPARE(row.value(7).isNull(), redeemed);
    QVERIFY(row.value(8).isNull());

    // Three postings: 1100 credited (SALDO -amount), then 1200 and 1400 each debited with the
    // amount. All carry N 6, REFERENCIA 1 and REF "Abono".
    const QList<LedgerRow> rows = ledger(f.db());
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0].cuenta, 1100);
    QCOMPARE(rows[0].credito.toInt(), amount);
    QCOMPARE(rows[0].saldo, -amount);
    QCOMPARE(rows[0].descr, QStringLiteral("Pago de liberación de empeño"));
    QCOMPARE(rows[1].cuenta, 1200);
    QCOMPARE(rows[1].debito.toInt(), amount);
    QCOMPARE(rows[1].saldo, amount);
    QCOMPARE(rows[2].cuenta, 1400);
    QCOMPARE(rows[2].nombre, QStringLiteral("Inventario de Bienes Empeñados"));
    QCOMPARE(rows[2].debito.toInt(), amount);
    for (const LedgerRow& r : rows) {
        QCOMPARE(r.n, 6);
        QCOMPARE(r.referencia, 1);
        QCOMPARE(r.ref, QStringLiteral("Abono"));
    }

    // Unlike an extension, a capital payment sets both swretro flags. A redeemed contract drops
    // out of the open list.
    const Session& session = f.core.session();
    QCOMPARE(session.lastSaved.kind, RecordKind::CapitalPayment);
    QVERIFY(session.swretro);
    QVERIFY(session.swretro1);
    QCOMPARE(f.openContracts(), redeemed ? QStringList() : QStringList { QStringLiteral("1") });
    QCOMPARE(f.page().list(PaymentsPage::kPagos).size(), 1);
    QCOMPARE(f.page().field(PaymentsPage::kTotalAbono), QStringLiteral("0"));
    QVERIFY(f.page().field(PaymentsPage::kPrecioCompra).isEmpty());
    QCOMPARE(f.page().field(PaymentsPage::kSiguiente), QStringLiteral("2"));
}

void TestPaymentsPage::capitalRefusalsKeepTheRecordToUndo_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    // Each row gives the notice expected and where focus should land; an empty focus means none is
    // set, and "Identificacion" points at the client panel field.
    QTest::newRow("more than the debt") << PaymentsPage::kTotalAbono << "1.000.001"
                                        << "El valor es mayor q la Deuda?"
                                        << "";
    QTest::newRow("nothing to pay") << PaymentsPage::kTotalAbono << "0"
                                    << "Error no deje Nimgum Dato en Blanco"
                                    << "";
    QTest::newRow("no contract selected") << PaymentsPage::kPrecioCompra << ""
                                          << "Error no deje Nimgum Dato en Blanco"
                                          << "";
    QTest::newRow("no client") << QStringLiteral("Identificacion") << ""
                               << "Debe Digitar la Identificacion del Cliente  "
                               << "Identificacion";
}

void TestPaymentsPage::capitalRefusalsKeepTheRecordToUndo()
{
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    Fixture f;
    f.contract(1, 1000000, QDate(2027, 3, 15));
    // An extension is saved first so the test can show that a refused capital payment does not
    // replace it as the record to undo.
    f.extension(1);
    const QVariantList before = f.contractRow(1);
    f.select(1);
    Page& target = f.page().hasField(field) ? static_cast<Page&>(f.page()) : f.core.clientPanel();
    target.setField(field, value);
    // Refusals report success with one notice, and the contract row, the single ABONOS row and
    // both postings stay as the extension left them.
    QVERIFY(f.page().run(PaymentsPage::kGuardarAbono, f.ui));
    QCOMPARE(f.ui.messages(), QStringList { message });
    QCOMPARE(f.ui.lastFocus(), focus);
    QCOMPARE(f.contractRow(1), before);
    QCOMPARE(countRows(f.db(), QStringLiteral("ABONOS")), 1);
    QCOMPARE(f.ledgerRows(), 2);
    // The extension saved before is still the payment to undo.
    QCOMPARE(f.core.session().lastSaved.kind, RecordKind::ExtensionPayment);
    QCOMPARE(f.core.session().regventa, 1);
}

void TestPaymentsPage::capitalOverflowWritesNothing()
{
    Fixture f;
    // The contract itself fits in 32 bits: 300000000 plus four tenths gives PRESTAMO 420000000. A
    // payment of just 1 then makes the save fail with a "Desbordamiento" error and write nothing.
    f.contract(1, 300000000, QDate(2027, 3, 15));
    const QVariantList before = f.contractRow(1);
    f.select(1);
    f.page().setField(PaymentsPage::kTotalAbono, QStringLiteral("1"));
    QVERIFY(!f.page().run(PaymentsPage::kGuardarAbono, f.ui));
    QCOMPARE(f.ui.errors().size(), 1);
    QVERIFY(f.ui.errors().first().contains(QStringLiteral("Desbordamiento")));
    QCOMPARE(f.contractRow(1), before);
    QCOMPARE(countRows(f.db(), QStringLiteral("ABONOS")), 0);
    QCOMPARE(f.ledgerRows(), 0);
    QCOMPARE(f.core.session().lastSaved.kind, RecordKind::None);
}

void TestPaymentsPage::undoPutsTheContractBack_data()
{
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("button");
    // Three kinds times two buttons make six rows; either undo button is expected to undo any kind
    // of payment.
    for (const QString& button : { PaymentsPage::kEliminarProrroga, PaymentsPage::kEliminarAbono }) {
        const QByteArray by
            = button == PaymentsPage::kEliminarProrroga ? " by the extension button" : " by the capital button";
        QTest::newRow(QByteArray("extension" + by).constData()) << Kind::Extension << button;
        QTest::newRow(QByteArray("partial capital" + by).constData()) << Kind::Partial << button;
        QTest::newRow(QByteArray("redemption" + by).constData()) << Kind::Total << button;
    }
}

void TestPaymentsPage::undoPutsTheContractBack()
{
    QFETCH(Kind, kind);
    QFETCH(QString, button);
    Fixture f;
    f.contract(1, 1000000, QDate(2027, 3, 15));
    const QVariantList before = f.contractRow(1);
    if (kind == Kind::Extension)
        f.extension(1, QStringLiteral("2"));
    else
        f.capital(1, kind == Kind::Partial ? QStringLiteral("400.000") : QStringLiteral("1.000.000"));
    // Checked first, so the undo below is shown to put back a real change.
    QVERIFY(f.contractRow(1) != before);
    f.ui.clear();

    // Answers the single confirmation question with yes.
    f.ui.queueAnswer(true);
    QVERIFY(f.page().run(button, f.ui));
    QCOMPARE(f.ui.questions(), QStringList { QStringLiteral("¿Está seguro de borrar el registro?") });
    // The contract row returns to its exact state from before the payment, including PAGO,
    // FECHAACTUAL and the grace date. The payment's ABONOS row and postings are gone.
    QCOMPARE(f.contractRow(1), before);
    QCOMPARE(countRows(f.db(), QStringLiteral("ABONOS")), 0);
    QCOMPARE(f.ledgerRows(), 0);
    QCOMPARE(f.openContracts(), QStringList { QStringLiteral("1") });
    QVERIFY(f.page().list(PaymentsPage::kPagos).isEmpty());
    // The payment's number is not handed out again.
    QCOMPARE(f.page().field(PaymentsPage::kSiguiente), QStringLiteral("2"));
    QCOMPARE(f.core.session().lastSaved.kind, RecordKind::None);
    QCOMPARE(f.core.session().regventa, 0);
    // The contract is back as it was: the cloud's copy must follow at the next upload.
    QVERIFY(f.core.session().swretro);
    QVERIFY(f.core.session().swretro1);
    // The state file's key is written as "1" so the contracts are sent again later.
    QCOMPARE(QSettings(f.test.dir() + QStringLiteral("/valmora-estado.ini"), QSettings::IniFormat)
                 .value(QStringLiteral("cloud/resendContracts"))
                 .toString(),
        QStringLiteral("1"));

    // Nothing is left to undo.
    f.ui.clear();
    // A second press finds nothing saved: it shows kNadaQueEliminar and asks no question.
    QVERIFY(f.page().run(button, f.ui));
    QCOMPARE(f.ui.messages(), QStringList { PaymentsPage::kNadaQueEliminar });
    QVERIFY(f.ui.questions().isEmpty());
}

void TestPaymentsPage::undoActsOnlyOnThisPagesPayment_data()
{
    QTest::addColumn<QString>("savedLast");
    // Undo is refused unless the last saved record is this page's payment: with nothing saved, or
    // with a new contract or an addition saved after an extension.
    QTest::newRow("nothing saved") << "";
    QTest::newRow("a contract saved last") << "contract";
    QTest::newRow("an addition saved last") << "addition";
}

void TestPaymentsPage::undoActsOnlyOnThisPagesPayment()
{
    QFETCH(QString, savedLast);
    Fixture f;
    f.contract(1, 1000000, QDate(2027, 3, 15));
    if (!savedLast.isEmpty()) {
        // The extension gives undo a payment of this page to skip over; its two postings are
        // checked before the later save.
        f.extension(1);
        QCOMPARE(f.ledgerRows(), 2);
    }
    if (savedLast == QLatin1String("contract")) {
        IntakeSubPage& oro = f.core.intakeOro();
        oro.setField(IntakeSubPage::kDescripcion, QStringLiteral("Cadena"));
        oro.setField(IntakeSubPage::kPrecio, QStringLiteral("500.000"));
        // A category row is inserted before the intake's first display, and the intake computes
        // and saves one gold contract.
        execSql(f.db(), QStringLiteral("INSERT INTO CATEGORIA (ID, CATEGORIA, DES) VALUES (1, 'ANILLOS', 'ORO')"));
        f.core.menu().firstDisplay(f.ui);
        QVERIFY(oro.run(IntakeSubPage::kCalcular, f.ui));
        QVERIFY(oro.run(IntakeSubPage::kGuardar, f.ui));
        QCOMPARE(f.core.session().lastSaved.kind, RecordKind::Contract);
    } else if (savedLast == QLatin1String("addition")) {
        AdditionsPage& additions = f.core.additions();
        QVERIFY(additions.run(AdditionsPage::kConsultar, f.ui));
        additions.selectRow(AdditionsPage::kContratos, 0);
        QVERIFY(additions.run(AdditionsPage::kSeleccionar, f.ui));
        additions.setField(AdditionsPage::kAdicion, QStringLiteral("50.000"));
        QVERIFY(additions.run(AdditionsPage::kGuardar, f.ui));
        QCOMPARE(f.core.session().lastSaved.kind, RecordKind::Addition);
    }
    const QVariantList before = f.contractRow(1);
    const int balance = countRows(f.db(), QStringLiteral("BALANCE"));
    const int abonos = countRows(f.db(), QStringLiteral("ABONOS"));

    // A yes is queued for both buttons, yet neither asks; both answer kNadaQueEliminar, and the
    // counts and contract row are checked unchanged afterwards.
    for (const QString& button : { PaymentsPage::kEliminarProrroga, PaymentsPage::kEliminarAbono }) {
        f.ui.clear();
        f.ui.queueAnswer(true);
        QVERIFY(f.page().run(button, f.ui));
        QCOMPARE(f.ui.messages(), QStringList { PaymentsPage::kNadaQueEliminar });
        QVERIFY(f.ui.questions().isEmpty());
    }
    QCOMPARE(f.contractRow(1), before);
    QCOMPARE(countRows(f.db(), QStringLiteral("BALANCE")), balance);
    QCOMPARE(countRows(f.db(), QStringLiteral("ABONOS")), abonos);
}

void TestPaymentsPage::undoLeavesOtherPaymentsAlone()
{
    Fixture f;
    f.contract(1, 1000000, QDate(2027, 3, 15));
    f.extension(1);
    f.capital(1, QStringLiteral("400.000"));
    // Two extension postings plus three capital postings make five.
    QCOMPARE(f.ledgerRows(), 5);

    f.ui.queueAnswer(false); // No keeps everything
    QVERIFY(f.page().run(PaymentsPage::kEliminarProrroga, f.ui));
    QCOMPARE(f.ledgerRows(), 5);
    // Declining keeps the capital payment as the record to undo.
    QCOMPARE(f.core.session().lastSaved.kind, RecordKind::CapitalPayment);

    f.ui.queueAnswer(true);
    // The extension button undoes the last saved payment, here the capital one. Two postings with
    // REFERENCIA 1 and one ABONOS row remain, the capital returns to 1000000, and the extension's
    // one-month move stays.
    QVERIFY(f.page().run(PaymentsPage::kEliminarProrroga, f.ui));
    QCOMPARE(f.ledgerRows(), 2);
    QCOMPARE(f.ledgerRows(QStringLiteral("N = 6 AND REFERENCIA = 1")), 2);
    QCOMPARE(countRows(f.db(), QStringLiteral("ABONOS"), QStringLiteral("IDREG = 1")), 1);
    const QVariantList after = f.contractRow(1);
    QCOMPARE(after.at(0).toInt(), 1000000);
    QCOMPARE(after.at(4).toDate(), QDate(2027, 4, 15)); // the extension before it stays
}

void TestPaymentsPage::dayReportListsTheDaysPayments()
{
    Fixture f;
    // Today holds an extension on contract 1 (100.000) and a capital payment of 450.000 on
    // contract 2.
    f.contract(1, 1000000, QDate(2027, 3, 15));
    f.contract(2, 2000000, QDate(2027, 3, 15));
    f.extension(1);
    f.capital(2, QStringLiteral("450.000"));
    // A payment of the day before stays out of the list.
    f.core.session().dateText = QStringLiteral("12/12/2026");
    f.core.session().date = QDate(2026, 12, 12);
    f.extension(2, QStringLiteral("1"), QStringLiteral("777.000"));
    f.core.session().dateText = QStringLiteral("13/12/2026");
    f.core.session().date = QDate(2026, 12, 13);

    f.page().setField(PaymentsPage::kFechaDia, QStringLiteral("13/12/2026"));
    QVERIFY(f.page().run(PaymentsPage::kIngresosDelDia, f.ui));
    // The report fills AUX with one row dated the chosen day.
    QCOMPARE(countRows(f.db(), QStringLiteral("AUX"), QStringLiteral("FECHA = '2026-12-13'")), 1);
    QCOMPARE(f.ui.reports().size(), 1);
    QCOMPARE(f.ui.reports().first()->title(), QStringLiteral("Consulta de Ingreso del Dia"));
    QTemporaryDir dir;
    const QString text = pdf::text(pdf::render(*f.ui.reports().first(), dir, QStringLiteral("ingresos-del-dia")));
    const QString flat = pdf::flat(text);
    QVERIFY2(flat.contains(QStringLiteral("Consulta de Ingreso del Dia")), qPrintable(text));
    QVERIFY2(flat.contains(QStringLiteral("Día: diciembre 13, 2026")), qPrintable(text));
    // Both rows carry the same client name, so their order is the database's.
    QVERIFY2(flat.contains(QStringLiteral("1 María Peña $ 100.000,00")), qPrintable(text));
    QVERIFY2(flat.contains(QStringLiteral("2 María Peña $ 450.000,00")), qPrintable(text));
    // The total is 450.000 plus 100.000, i.e. 550.000; the previous day's 777.000 must not appear
    // anywhere.
    QVERIFY2(flat.contains(QStringLiteral("$ 450.000,00 $ 100.000,00 Total Ingreso $ 550.000,00")), qPrintable(text));
    QVERIFY(!flat.contains(QStringLiteral("777.000")));
}

void TestPaymentsPage::entriesMustMakeSense_data()
{
    QTest::addColumn<bool>("capital");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("message");
    // Every amount message ends with this sentence; the length messages end differently.
    const QString tryAgain = QStringLiteral(" Corríjalo y vuelva a intentarlo.");
    QTest::newRow("capital payment of -100 000")
        << true << PaymentsPage::kTotalAbono << "-100.000"
        << QStringLiteral("El valor de \"Total/Abono/\" debe ser mayor que cero.") + tryAgain;
    QTest::newRow("extension total of -100 000")
        << false << PaymentsPage::kTotal << "-100.000"
        << QStringLiteral("El valor de \"Total:\" debe ser mayor que cero.") + tryAgain;
    QTest::newRow("months -5") << false << PaymentsPage::kMeses << "-5"
                               << QStringLiteral("El valor de \"Meses:\" debe ser mayor que cero.") + tryAgain;
    // Months above 4 are refused as too large, and amounts at or below zero as too small.
    QTest::newRow("months 7") << false << PaymentsPage::kMeses << "7"
                              << QStringLiteral("El valor de \"Meses:\" es demasiado grande: el máximo es 4.")
            + tryAgain;
    QTest::newRow("extension description of 1001 letters")
        << false << PaymentsPage::kDescripcionProrroga << QStringLiteral("x").repeated(1001)
        << QStringLiteral("El campo \"Descripcion/Pago/Interes\" admite hasta 1000 caracteres y tiene 1001. "
                          "Acórtelo y vuelva a intentarlo.");
    QTest::newRow("capital description of 1001 letters")
        << true << PaymentsPage::kDescripcionAbono << QStringLiteral("x").repeated(1001)
        << QStringLiteral("El campo \"Descripcion/Pago o Abono /Precio de Compra\" admite hasta 1000 caracteres y "
                          "tiene 1001. Acórtelo y vuelva a intentarlo.");
}

void TestPaymentsPage::entriesMustMakeSense()
{
    QFETCH(bool, capital);
    QFETCH(QString, field);
    QFETCH(QString, value);
    QFETCH(QString, message);
    Fixture f;
    f.contract(1, 1000000, QDate(2027, 3, 15));
    const QVariantList before = f.contractRow(1);
    f.select(1);
    // Valid values are set first so that only the entry under test is wrong.
    if (capital) {
        f.page().setField(PaymentsPage::kTotalAbono, QStringLiteral("100.000"));
    } else {
        f.page().setField(PaymentsPage::kTotal, QStringLiteral("500.000"));
        f.page().setField(PaymentsPage::kMeses, QStringLiteral("2"));
    }
    f.page().setField(field, value);
    QVERIFY(f.page().run(capital ? PaymentsPage::kGuardarAbono : PaymentsPage::kGuardarProrroga, f.ui));
    QCOMPARE(f.ui.messages(), QStringList { message });
    // Focus lands on the field whose value was refused.
    QCOMPARE(f.ui.lastFocus(), field);
    QCOMPARE(countRows(f.db(), QStringLiteral("ABONOS")), 0);
    QCOMPARE(f.ledgerRows(), 0);
    QCOMPARE(f.contractRow(1), before);
}

void TestPaymentsPage::paymentsBelongToTheSelectedContractsClient()
{
    Fixture f;
    f.contract(1, 1000000, QDate(2027, 3, 15));
    // Contract 2 belongs to the other client and is never selected.
    f.contract(2, 500000, QDate(2027, 3, 15), QStringLiteral("n"), QStringLiteral("777777"));
    f.select(1);
    QCOMPARE(f.page().field(PaymentsPage::kRegistro), QStringLiteral("1"));

    // Another identity typed in the panel clears what belonged to the first client, as a client switch does.
    f.core.clientPanel().setField(ClientPanel::kIdentificacion, QStringLiteral("777777"));
    // Typing a new identity empties the contract list, the payments list, the registro and the
    // client name.
    QVERIFY(f.openContracts().isEmpty());
    QVERIFY(f.page().list(PaymentsPage::kPagos).isEmpty());
    QVERIFY(f.page().field(PaymentsPage::kRegistro).isEmpty());
    QVERIFY(f.page().field(PaymentsPage::kCliente).isEmpty());

    // Asked anyway (the fields put back by hand), the core refuses a payment of another client's contract.
    const QString refusal = PaymentsPage::kOtroCliente.arg(1).arg(QStringLiteral("777777"));
    f.page().setField(PaymentsPage::kRegistro, QStringLiteral("1"));
    f.page().setField(PaymentsPage::kPrecioCompra, QStringLiteral("1.000.000"));
    f.page().setField(PaymentsPage::kTotalAbono, QStringLiteral("100.000"));
    QVERIFY(f.page().run(PaymentsPage::kGuardarAbono, f.ui));
    QCOMPARE(f.ui.messages(), QStringList { refusal });
    // The refusal sends focus back to the panel's identification.
    QCOMPARE(f.ui.lastFocus(), ClientPanel::kIdentificacion);
    f.ui.clear();
    f.page().setField(PaymentsPage::kProrroga, QStringLiteral("100.000"));
    f.page().setField(PaymentsPage::kTotal, QStringLiteral("100.000"));
    QVERIFY(f.page().run(PaymentsPage::kGuardarProrroga, f.ui));
    QCOMPARE(f.ui.messages(), QStringList { refusal });
    QCOMPARE(countRows(f.db(), QStringLiteral("ABONOS")), 0);
    QCOMPARE(f.ledgerRows(), 0);
    // Neither save wrote anything: no ABONOS, no postings, and the capital is still 1000000.
    QCOMPARE(f.contractRow(1).value(0).toInt(), 1000000);

    // A payment taken for the first client is not undone while the panel shows another.
    f.core.clientPanel().setField(ClientPanel::kIdentificacion, kCedula);
    f.ui.clear();
    f.capital(1, QStringLiteral("100.000"));
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("Registro Guardado") });
    // The saved payment takes the contract owner's identification and name.
    Query row(f.db(), QStringLiteral("SELECT CEDULA, NOMBRE FROM ABONOS"));
    row.exec();
    QVERIFY(row.next());
    QCOMPARE(row.value(0).toString(), kCedula);
    QCOMPARE(row.value(1).toString(), QStringLiteral("María Peña"));
    // finish() ends the reading query's active result before the panel switch and the undo run.
    row.raw().finish();
    f.core.clientPanel().setField(ClientPanel::kIdentificacion, QStringLiteral("777777"));
    f.ui.clear();
    f.ui.queueAnswer(true);
    // Undo is refused while the panel shows another client, so the row stays and the capital stays
    // at 900000 (1000000 less 100000).
    QVERIFY(f.page().run(PaymentsPage::kEliminarAbono, f.ui));
    QCOMPARE(f.ui.messages(), QStringList { refusal });
    QCOMPARE(countRows(f.db(), QStringLiteral("ABONOS")), 1);
    QCOMPARE(f.contractRow(1).value(0).toInt(), 900000);
}

QTEST_MAIN(TestPaymentsPage)
#include "TestPaymentsPage.moc"
