/*
 * Drives the reports page through a scripted interaction against a test database whose clock reads
 * mid-March. The tests seed rows directly with SQL, then check what each printed report contains
 * once it is rendered to PDF and flattened to text. Fixture ties the pieces together: its
 * constructor opens the database and signs a session in under a role, and print sets the date
 * field, picks a list entry and runs the print action. The seeding helpers write the ABONOS, SAID
 * and BALANCE tables with bound values, and auxValue reads back what a print stored in AUX. Each
 * test builds its own Fixture.
 */
#include "app/Core.h"
#include "app/ScriptedInteraction.h"
#include "base/DateText.h"
#include "base/Session.h"
#include "db/Query.h"
#include "reports/ReportsPage.h"
#include "support/Seed.h"
#include "support/TestDatabase.h"

#include "PdfText.h"

#include <QtTest>

namespace {

// Printing in March 2027.
const QDate kToday(2027, 3, 15);

// Owns one signed-in Core with its test database, the scripted interaction that collects errors,
// messages and reports, and a temporary folder for the rendered PDFs.
struct Fixture
{
    // The default role is admin; tests pass Vendedor to check a role the core refuses for printing
    // and for the chart, but allows for the cash-movement window.
    explicit Fixture(const QString& role = QStringLiteral("admin"))
        : test(kToday)
        , core(test.settings(), test.clock())
    {
        core.openDatabase();
        Session& session = core.session();
        // Role and signedIn are set on the session directly, so no sign-in flow runs; the role
        // alone decides which page actions the core refuses.
        session.role = role;
        session.signedIn = true;
    }

    Database& db() { return core.database(); }
    ReportsPage& page() { return core.reports(); }

    // Prints entry `number` (from 1) for the day; the PDF's text, flattened, or a null string when nothing previewed.
    QString print(int number, const QDate& day)
    {
        // The date goes in as text in the settings' short date format, the same form the field
        // shows after kActivar, so the page parses it as typed input.
        page().setField(ReportsPage::kFecha, formatDateText(day, test.settings().shortDateFormat()));
        // Tests number entries from 1 but rows are zero-based, so entry 9 selects row 8.
        page().selectRow(ReportsPage::kReportes, number - 1);
        // Clearing here means the checks see only the errors and reports from this print, not
        // those from seeding or from an earlier print.
        ui.clear();
        // A refused run and any count of reports other than one both give a null QString, which
        // tests check with isEmpty or by comparing to QString().
        if (!page().run(ReportsPage::kImprimir, ui) || ui.reports().size() != 1)
            return {};
        // The PDF is written into the fixture's temporary folder under the name entry; the tests
        // search the flattened text that comes back.
        return pdf::flat(pdf::text(pdf::render(*ui.reports().constFirst(), dir, QStringLiteral("entry"))));
    }

    // Members initialise in declaration order, so test must stay above core: core's constructor
    // reads test.settings() and test.clock().
    TestDatabase test;
    Core core;
    ScriptedInteraction ui;
    QTemporaryDir dir;
};

// Inserts one ABONOS row for client 111, Ana Gil. FECHA and FECHAD both take fechad, the same reg
// fills IDREG and REG, and MES and ANO come from fechad, so a payment on 20 January gets MES 1.
void payment(Database& db, int id, int reg, const QDate& fechad, int abono, int capital)
{
    Query(db,
        QStringLiteral("INSERT INTO ABONOS (IDABONO, IDREG, REG, CEDULA, NOMBRE, FECHA, FECHAD, ABONO, CAPITAL, MES, "
                       "ANO) VALUES (:id, :reg, :reg2, '111', 'Ana Gil', :f, :fd, :abono, :capital, :mes, :ano)"))
        .bind(QStringLiteral("id"), id)
        .bind(QStringLiteral("reg"), reg)
        .bind(QStringLiteral("reg2"), reg)
        .bind(QStringLiteral("f"), fechad)
        .bind(QStringLiteral("fd"), fechad)
        .bind(QStringLiteral("abono"), abono)
        .bind(QStringLiteral("capital"), capital)
        .bind(QStringLiteral("mes"), fechad.month())
        .bind(QStringLiteral("ano"), fechad.year())
        .exec();
}

// Adds one SAID row with CM fixed at 0; the chart test reads PATRIMONIO, CAJA and TOTAL back per
// month.
void snapshot(Database& db, int id, const QDate& fecha, int patrimonio, int caja, int total)
{
    Query(
        db, QStringLiteral("INSERT INTO SAID (ID, FECHA, CM, PATRIMONIO, CAJA, TOTAL) VALUES (:id, :f, 0, :p, :c, :t)"))
        .bind(QStringLiteral("id"), id)
        .bind(QStringLiteral("f"), fecha)
        .bind(QStringLiteral("p"), patrimonio)
        .bind(QStringLiteral("c"), caja)
        .bind(QStringLiteral("t"), total)
        .exec();
}

// Writes one BALANCE line of type Activo with SALDO as debit minus credit, so a 90000 credit with
// no debit stores -90000.
void posting(Database& db, const QDate& fecha, int cuenta, const QString& nombre, int debito, int credito)
{
    Query(db,
        QStringLiteral("INSERT INTO BALANCE (FECHA, NUMERO_CUENTA, CUENTA, TIPO_CUENTA, DEBITO, CREDITO, SALDO, DESCR, "
                       "REFERENCIA, REF, N) VALUES (:f, :cuenta, :nombre, 'Activo', :d, :c, :s, 'Movimiento', 1, "
                       "'Ref', 1)"))
        .bind(QStringLiteral("f"), fecha)
        .bind(QStringLiteral("cuenta"), cuenta)
        .bind(QStringLiteral("nombre"), nombre)
        .bind(QStringLiteral("d"), debito)
        .bind(QStringLiteral("c"), credito)
        .bind(QStringLiteral("s"), debito - credito)
        .exec();
}

// Reads one column from the lowest-ID AUX row and gives an invalid QVariant when the table is
// empty; the column name is pasted into the SQL, so callers pass only literal column names.
QVariant auxValue(Database& db, const QString& column)
{
    Query query(db, QStringLiteral("SELECT FIRST 1 ") + column + QStringLiteral(" FROM AUX ORDER BY ID"));
    query.exec();
    return query.next() ? query.value(0) : QVariant();
}

} // namespace

class TestReportsPage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void listsTheFifteenEntriesAndSetsToday();
    void aRoleWithoutReportsIsRefusedInTheCore();
    void chosenMonthAgainstCurrentMonth_data();
    void chosenMonthAgainstCurrentMonth();
    void everyEntryPrintsAnEmptyMonthWithItsTitle_data();
    void everyEntryPrintsAnEmptyMonthWithItsTitle();
    void theSummaryLedgerIsRebuiltWithNoLeftovers();
    void theChartSumsTheSnapshotsFromTwoMonthsBack();
    void anInvalidDateIsRefused();
    void theOperationWindowPrintsTheMonthsCashHistoryForAnyRole();
};

void TestReportsPage::listsTheFifteenEntriesAndSetsToday()
{
    Fixture f;
    // kActivar fills the entry list and the date field; the first and last titles pin the list's
    // order.
    QVERIFY(f.page().run(ReportsPage::kActivar, f.ui));
    const RowSet entries = f.page().list(ReportsPage::kReportes);
    QCOMPARE(entries.size(), 15);
    QCOMPARE(entries.value(0, QStringLiteral("REPORTE")).toString(), QStringLiteral("Ingreso Mensual Por Prorroga"));
    QCOMPARE(entries.value(14, QStringLiteral("REPORTE")).toString(), QStringLiteral("Reporte de Cartera Castigada"));
    // The field must hold kToday in the same short format that print writes.
    QCOMPARE(f.page().field(ReportsPage::kFecha), formatDateText(kToday, f.test.settings().shortDateFormat()));
}

void TestReportsPage::aRoleWithoutReportsIsRefusedInTheCore()
{
    Fixture f(QStringLiteral("Vendedor"));
    // Under Vendedor the print comes back null, with exactly one error and no report.
    QCOMPARE(f.print(1, QDate(2027, 1, 15)), QString());
    QCOMPARE(f.ui.errors().size(), 1);
    QVERIFY(f.ui.reports().isEmpty());
    // Nothing was written for the refused print.
    QCOMPARE(countRows(f.db(), QStringLiteral("AUX")), 0);
    f.ui.clear();
    // The chart query is refused as well: it returns false and reports its own error after the
    // interaction was cleared.
    QVERIFY(!f.page().run(ReportsPage::kConsultarPatrimonio, f.ui));
    QCOMPARE(f.ui.errors().size(), 1);
}

void TestReportsPage::chosenMonthAgainstCurrentMonth_data()
{
    // Each row names the entry to print, a text that must appear and a text that must not.
    QTest::addColumn<int>("entry");
    QTest::addColumn<QString>("present");
    QTest::addColumn<QString>("absent");
    // The day chosen is 15 January; the clock says March.
    QTest::newRow("prorroga follows the chosen month")
        << 1 << QStringLiteral("$ 11.000,00") << QStringLiteral("$ 33.000,00");
    // Entry 2 shows the CAPITAL column instead: 110000 from the January payment, not 330000 from
    // the March one.
    QTest::newRow("abono follows the chosen month")
        << 2 << QStringLiteral("$ 110.000,00") << QStringLiteral("$ 330.000,00");
    // Retroventa ignores the chosen January day and lists the contract dated in the clock's month,
    // March.
    QTest::newRow("retroventa prints the current month")
        << 3 << QStringLiteral("Marzo Pérez") << QStringLiteral("Enero Gómez");
}

void TestReportsPage::chosenMonthAgainstCurrentMonth()
{
    QFETCH(int, entry);
    QFETCH(QString, present);
    QFETCH(QString, absent);
    Fixture f;
    // Client 111 matches the cedula that every payment row carries; contracts 201 and 202 get
    // matching clients below.
    seedClient(f.db(), QStringLiteral("111"), QStringLiteral("Ana Gil"));
    // One payment per month: January with ABONO 11000 and CAPITAL 110000, March with 33000 and
    // 330000. In row 1, the 11000 prints as "$ 11.000,00", with '.' for thousands and ',' for
    // decimals.
    payment(f.db(), 1, 7, QDate(2027, 1, 20), 11000, 110000);
    payment(f.db(), 2, 8, QDate(2027, 3, 2), 33000, 330000);
    // One contract dated in the chosen month and one in the clock's month show which month entry 3
    // follows.
    seedContract(f.db(),
        SeedContract { 21, QStringLiteral("201"), QStringLiteral("Enero Gómez"), QDate(2027, 1, 10), QVariant() });
    seedContract(f.db(),
        SeedContract { 22, QStringLiteral("202"), QStringLiteral("Marzo Pérez"), QDate(2027, 3, 5), QVariant() });
    seedClient(f.db(), QStringLiteral("201"), QStringLiteral("Enero Gómez"));
    seedClient(f.db(), QStringLiteral("202"), QStringLiteral("Marzo Pérez"));

    const QString text = f.print(entry, QDate(2027, 1, 15));
    // On failure, QVERIFY2 prints the collected errors when nothing was printed, and prints the
    // text itself for the containment checks.
    QVERIFY2(!text.isEmpty(), qPrintable(f.ui.errors().join(QLatin1Char('\n'))));
    QVERIFY2(text.contains(present), qPrintable(text));
    QVERIFY2(!text.contains(absent), qPrintable(text));
    // The chosen day is stored as a date.
    QCOMPARE(auxValue(f.db(), QStringLiteral("FECHA")).toDate(), QDate(2027, 1, 15));
}

void TestReportsPage::everyEntryPrintsAnEmptyMonthWithItsTitle_data()
{
    // Each row gives an entry number and the strings that must appear in its text in the listed
    // order; nothing is seeded, so every report prints an empty month.
    QTest::addColumn<int>("entry");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("1") << 1
                       << QStringList { QStringLiteral("Ingreso Mensual Por Prorroga:"),
                              QStringLiteral("Total Ingreso") };
    QTest::newRow("2") << 2
                       << QStringList { QStringLiteral("Ingreso Mensual Por Abono/Cancelacion:"),
                              QStringLiteral("Total Ingreso") };
    QTest::newRow("3") << 3
                       << QStringList { QStringLiteral("Reporte de Retroventa Mensual"),
                              QStringLiteral("Total de Retroventa") };
    QTest::newRow("4") << 4
                       << QStringList { QStringLiteral("Reporte de Ventas Directas Mensual"),
                              QStringLiteral("Total Venta Directa") };
    QTest::newRow("5") << 5
                       << QStringList { QStringLiteral("Reporte de Compras Directas Mensual"),
                              QStringLiteral("Total Compras Directa") };
    QTest::newRow("6") << 6 << QStringList { QStringLiteral("Fecha USUARIO Inicio / Caja Cierre/ Caja") };
    QTest::newRow("7") << 7
                       << QStringList { QStringLiteral("Consolidados del Mes"), QStringLiteral("GANANCIA BRUTA"),
                              QStringLiteral("GASTOS"), QStringLiteral("GANANCIA NETA") };
    QTest::newRow("8") << 8
                       << QStringList { QStringLiteral("VALMORA"), QStringLiteral("Reporte de Balance por mes"),
                              QStringLiteral("Descriocion"), QStringLiteral("Total") };
    QTest::newRow("9") << 9
                       << QStringList { QStringLiteral("VALMORA"), QStringLiteral("Reporte de Balance menor"),
                              QStringLiteral("Total") };
    QTest::newRow("10") << 10
                        << QStringList { QStringLiteral("Informe de Patrimonio S.A.I"), QStringLiteral("S.A.T.O") };
    QTest::newRow("11") << 11
                        << QStringList { QStringLiteral("Reporte de Plan Separe"),
                               QStringLiteral("Total Plan separe") };
    QTest::newRow("12") << 12 << QStringList { QStringLiteral("Adiciones Por mes."), QStringLiteral("Total") };
    QTest::newRow("13") << 13
                        << QStringList { QStringLiteral("Ventas a Credito"), QStringLiteral("Total/Ventas Credito") };
    QTest::newRow("14") << 14
                        << QStringList { QStringLiteral("RACIBO DE CAJA"), QStringLiteral("DE"),
                               QStringLiteral("Venta a Credito"), QStringLiteral("Total/Ventas Credito") };
    QTest::newRow("15") << 15
                        << QStringList { QStringLiteral("CARTERA CASTIGADA"), QStringLiteral("Total/Ventas Credito") };
}

void TestReportsPage::everyEntryPrintsAnEmptyMonthWithItsTitle()
{
    QFETCH(int, entry);
    QFETCH(QStringList, expected);
    Fixture f;
    const QString text = f.print(entry, QDate(2027, 1, 15));
    // No errors may be reported even though every table is empty.
    QVERIFY2(f.ui.errors().isEmpty(), qPrintable(f.ui.errors().join(QLatin1Char('\n'))));
    // Comparing with an empty QString puts whatever firstOutOfOrder returned into the failure
    // message.
    QCOMPARE(pdf::firstOutOfOrder(text, expected), QString());
}

void TestReportsPage::theSummaryLedgerIsRebuiltWithNoLeftovers()
{
    Fixture f;
    // A summary of another month is still in the table.
    execSql(f.db(),
        QStringLiteral("INSERT INTO BALANCEMENOR (ID, NUMERO_CUENTA, NOMBRE_CUENTA, TIPO, DEBITO, CREDITO, "
                       "SALDO) VALUES (1, 9999, 'Cuenta Vieja', 'Activo', 5, 0, 5)"));
    // Account 1100 gets a 70000 debit and a 90000 credit across two January days, so its summary
    // balance is 70000 - 90000 = -20000; account 4100 has only a 25000 credit, giving -25000.
    posting(f.db(), QDate(2027, 1, 3), 1100, QStringLiteral("Caja General"), 70000, 0);
    posting(f.db(), QDate(2027, 1, 9), 1100, QStringLiteral("Caja General"), 0, 90000);
    posting(f.db(), QDate(2027, 1, 9), 4100, QStringLiteral("Ingresos"), 0, 25000);
    // The February line must stay out of a January summary.
    posting(f.db(), QDate(2027, 2, 1), 5100, QStringLiteral("Febrero"), 1000, 0);

    const QString text = f.print(9, QDate(2027, 1, 15));
    QVERIFY2(!text.contains(QStringLiteral("Cuenta Vieja")), qPrintable(text));
    QVERIFY2(!text.contains(QStringLiteral("Febrero")), qPrintable(text));
    // Each account prints its number and name, then its debit, credit and balance; the total sums
    // debits to 70000 and credits to 90000 + 25000 = 115000.
    QCOMPARE(pdf::firstOutOfOrder(text,
                 { QStringLiteral("1100 Caja General"), QStringLiteral("$ 70.000,00 $ 90.000,00 -20000"),
                     QStringLiteral("4100 Ingresos"), QStringLiteral("$ 0,00 $ 25.000,00 -25000"),
                     QStringLiteral("Total $ 70.000,00 $ 115.000,00") }),
        QString());
    // Two rows, one per January account, show that the leftover 9999 row was removed rather than
    // kept.
    QCOMPARE(countRows(f.db(), QStringLiteral("BALANCEMENOR")), 2);
    // Another month rebuilds it from scratch.
    f.print(9, QDate(2027, 2, 15));
    // In February only account 5100 has postings, so the rebuilt table holds one row.
    QCOMPARE(countRows(f.db(), QStringLiteral("BALANCEMENOR")), 1);
}

void TestReportsPage::theChartSumsTheSnapshotsFromTwoMonthsBack()
{
    Fixture f;
    // Four snapshots, two of them in January on either side of the 15th; the window starts two
    // months before the clock's 15 March.
    snapshot(f.db(), 1, QDate(2027, 1, 10), 1000, 100, 1100);
    snapshot(f.db(), 2, QDate(2027, 1, 20), 2000, 200, 2200);
    snapshot(f.db(), 3, QDate(2027, 2, 5), 3000, 300, 3300);
    snapshot(f.db(), 4, QDate(2027, 3, 1), 4000, 400, 4400);
    // The spy counts chartChanged emissions during the query.
    QSignalSpy changed(&f.page(), &ReportsPage::chartChanged);
    QVERIFY(f.page().run(ReportsPage::kConsultarPatrimonio, f.ui));
    QCOMPARE(changed.size(), 1);
    const QList<ReportsPage::ChartMonth>& months = f.page().chart();
    // One entry per month from January to March, named in lowercase Spanish.
    QCOMPARE(months.size(), 3);
    // 10 January is before 15 January, two months back: left out.
    QCOMPARE(months.at(0).name, QStringLiteral("enero"));
    QCOMPARE(months.at(0).patrimonio, 2000.0);
    QCOMPARE(months.at(0).caja, 200.0);
    QCOMPARE(months.at(0).total, 2200.0);
    QCOMPARE(months.at(1).name, QStringLiteral("febrero"));
    // February's only snapshot gives a total of 3300.
    QCOMPARE(months.at(1).total, 3300.0);
    QCOMPARE(months.at(2).name, QStringLiteral("marzo"));
    QCOMPARE(months.at(2).patrimonio, 4000.0);
    // The patrimonio list also holds three rows.
    QCOMPARE(f.page().list(ReportsPage::kPatrimonio).size(), 3);
}

void TestReportsPage::anInvalidDateIsRefused()
{
    Fixture f;
    // Text that does not parse as a date.
    f.page().setField(ReportsPage::kFecha, QStringLiteral("31/02/x"));
    f.page().selectRow(ReportsPage::kReportes, 0);
    // run still succeeds: the bad date is answered with the kFechaInvalida message rather than an
    // error, and nothing is printed.
    QVERIFY(f.page().run(ReportsPage::kImprimir, f.ui));
    QCOMPARE(f.ui.messages(), QStringList { ReportsPage::kFechaInvalida });
    QVERIFY(f.ui.reports().isEmpty());
}

void TestReportsPage::theOperationWindowPrintsTheMonthsCashHistoryForAnyRole()
{
    // Vendedor, refused for printing, still gets the cash history.
    Fixture f(QStringLiteral("Vendedor"));
    // One HYCAJA row in the clock's month and one in January; only the March row may print.
    execSql(f.db(),
        QStringLiteral("INSERT INTO HYCAJA (ID, FECHA, CAJAINICIO, CIERRECAJA, USUARIO) VALUES "
                       "(1, '2027-03-02', 100000, 250000, 'ana')"));
    execSql(f.db(),
        QStringLiteral("INSERT INTO HYCAJA (ID, FECHA, CAJAINICIO, CIERRECAJA, USUARIO) VALUES "
                       "(2, '2027-01-02', 5, 6, 'enero')"));
    QVERIFY(f.page().run(ReportsPage::kMovimientoCaja, f.ui));
    QCOMPARE(f.ui.reports().size(), 1);
    const QString text = pdf::flat(pdf::text(pdf::render(*f.ui.reports().constFirst(), f.dir, QStringLiteral("caja"))));
    // The row shows its date as day-month-year with dashes, then the user, then opening and
    // closing cash formatted as currency.
    QVERIFY2(text.contains(QStringLiteral("03-02-2027 ana $ 100.000,00 $ 250.000,00")), qPrintable(text));
    // The January row's user name must not appear.
    QVERIFY(!text.contains(QStringLiteral("enero")));
}

// QTEST_MAIN creates the application object and runs each private slot above as a test, pairing
// every _data slot with its test.
QTEST_MAIN(TestReportsPage)
#include "TestReportsPage.moc"
