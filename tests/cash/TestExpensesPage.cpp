/*
 * Drives the expenses page through the Core the way a scripted user would, then checks what lands
 * in the GASTO, BALANCE and AUX tables and what the user is told. Each test builds a Fixture,
 * which opens a fresh test database with a fixed today and signs a session in under a role. open()
 * runs activation before any field is set. save() sets kind, then concept, then amount, and then
 * runs the save. ScriptedInteraction records messages, errors, questions, focus and reports, and
 * its queued answers reply to confirmation questions.
 */
#include "app/Core.h"
#include "app/ScriptedInteraction.h"
#include "base/Errors.h"
#include "base/Session.h"
#include "cash/ExpensesPage.h"
#include "db/Query.h"
#include "ledger/Ledger.h"
#include "reports/BandReport.h"
#include "support/TestDatabase.h"

#include <QtTest>

namespace {

// Fixed date handed to the test clock, so "today" and the current month are the same on every run.
const QDate kToday(2026, 12, 13);

struct Fixture
{
    // test is declared before core, so it is built first, and its settings and clock exist when
    // core takes them.
    explicit Fixture(const QString& role = QStringLiteral("admin"))
        : test(kToday)
        , core(test.settings(), test.clock())
    {
        core.openDatabase();
        Session& session = core.session();
        session.role = role;
        session.signedIn = true;
    }

    Database& db() { return core.database(); }
    ExpensesPage& page() { return core.expenses(); }

    void open()
    {
        QVERIFY(page().run(ExpensesPage::kActivar, ui));
        // Clears what activation showed, so later checks see only what the next operation
        // produced.
        ui.clear();
    }

    bool save(const QString& tipo, const QString& valor, const QString& concepto = {})
    {
        // The kind is set first because choosing it overwrites the concept with the kind's text.
        // An empty concepto leaves that text in place, so save(kind, amount) records the kind's
        // own concept.
        page().setField(ExpensesPage::kTipo, tipo);
        if (!concepto.isEmpty())
            page().setField(ExpensesPage::kConcepto, concepto);
        page().setField(ExpensesPage::kValor, valor);
        ui.clear();
        return page().run(ExpensesPage::kGuardar, ui);
    }

    void selectId(int id)
    {
        const int row = rowWithId(page().list(ExpensesPage::kGastos), id);
        // A negative row means the ID is not in the shown list. QVERIFY then fails and returns
        // from this helper without selecting anything.
        QVERIFY(row >= 0);
        page().selectRow(ExpensesPage::kGastos, row);
    }

    // Account/N/reference of every ledger row, in ID order.
    QStringList ledger()
    {
        Query query(db(), QStringLiteral("SELECT NUMERO_CUENTA, N, REFERENCIA FROM BALANCE ORDER BY ID"));
        query.exec();
        QStringList rows;
        while (query.next())
            rows << QStringLiteral("%1/%2/%3")
                        .arg(query.value(0).toInt())
                        .arg(query.value(1).toInt())
                        .arg(query.value(2).toInt());
        return rows;
    }

    TestDatabase test;
    Core core;
    ScriptedInteraction ui;
};

// Kind captions are matched verbatim against the page's own list, so the doubled blank and the
// punctuation must stay exactly as written.
const QString kProveedores = QStringLiteral("Gastos de  Proveedores");
const QString kTransporte = QStringLiteral("Gastos de transporte,domicilios,y logistica.");
const QString kAlquiler = QStringLiteral("Gastos de Alquiler:");

} // namespace

class TestExpensesPage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void activationShowsTheHeaderAndTheMonth();
    void eachKindFillsItsConcept();
    void aSavePostsTheRowsOfItsKind_data();
    void aSavePostsTheRowsOfItsKind();
    void refusalsWriteNothing_data();
    void refusalsWriteNothing();
    void aFailureHalfWayLeavesNothingWritten();
    void theListShowsTheMonthOfTheExpenseOldestFirst();
    void theSumAddsTheListedAmounts();
    void deletingATransportExpenseLeavesThePurchaseOfTheSameNumber();
    void noIsNoDelete();
    void otherRolesRecordExpensesButAreRefusedTheAdministration_data();
    void otherRolesRecordExpensesButAreRefusedTheAdministration();
    void theMonthlyPrintListsTheMonthOfTheChosenDate();
};

void TestExpensesPage::activationShowsTheHeaderAndTheMonth()
{
    Fixture f;
    execSql(f.db(),
        QStringLiteral("INSERT INTO GASTO (ID, IDREG, CONCEPTO, VALOR, FECHA, FECHAI, MES, ANO) VALUES "
                       "(1, 7, 'Arriendo', 900000, '2026-12-01', '2026-12-01', 12, 2026)"));
    execSql(f.db(),
        QStringLiteral("INSERT INTO GASTO (ID, IDREG, CONCEPTO, VALOR, FECHA, FECHAI, MES, ANO) VALUES "
                       "(2, 8, 'Luz de noviembre', 80000, '2026-11-30', '2026-11-30', 11, 2026)"));
    f.open();
    ExpensesPage& page = f.page();
    QCOMPARE(page.field(ExpensesPage::kFecha), QStringLiteral("13/12/2026"));
    QCOMPARE(page.field(ExpensesPage::kFechaConsulta), QStringLiteral("13/12/2026"));
    // The next reference is one past the largest IDREG: 8 + 1 = 9. This counts the November row
    // even though the list does not show it.
    QCOMPARE(page.field(ExpensesPage::kReferencia), QStringLiteral("9"));
    // Only the row of the current month and year, 12/2026, is listed.
    QCOMPARE(page.list(ExpensesPage::kGastos).size(), 1);
    QCOMPARE(toText(page.list(ExpensesPage::kGastos).value(0, QStringLiteral("CONCEPTO"))), QStringLiteral("Arriendo"));
    // Activation leaves one AUX row holding the month being viewed.
    QCOMPARE(countRows(f.db(), QStringLiteral("AUX"), QStringLiteral("MES = 12 AND ANO = 2026")), 1);
}

void TestExpensesPage::eachKindFillsItsConcept()
{
    Fixture f;
    f.open();
    QCOMPARE(ExpensesPage::kinds().size(), 9);
    for (const ExpensesPage::KindText& kind : ExpensesPage::kinds()) {
        f.page().setField(ExpensesPage::kConcepto, QStringLiteral("otro"));
        f.page().setField(ExpensesPage::kTipo, kind.caption);
        // Whatever concept was typed, picking a kind replaces it with that kind's fixed text.
        QCOMPARE(f.page().field(ExpensesPage::kConcepto), kind.filled);
    }
    // The last kind's text is pinned character for character.
    QCOMPARE(ExpensesPage::kinds().last().filled, QStringLiteral("Gastos de Comprs de productos e insumos.."));
}

void TestExpensesPage::aSavePostsTheRowsOfItsKind_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QStringList>("rows");
    // Each expected row reads account|account name|debit|credit|balance|description|N, with NULL
    // columns empty. Debit rows carry a balance equal to the debit and credit rows carry its
    // negative, so 150.000 credited shows -150000.
    QTest::newRow("supplier: four rows")
        << kProveedores
        << QStringList { QStringLiteral("1400|Inv de Articulos para venta|150000||150000|Compras CR|1"),
               QStringLiteral("2100|Proveedores||150000|-150000|Deuda con proveedor|1"),
               QStringLiteral("1100|Caja y Bancos||150000|-150000|Pago Efectivo|1"),
               QStringLiteral("2100|Proveedores|150000||150000|Pago de deuda a proveedor|1") };
    QTest::newRow("rent: two rows") << kAlquiler
                                    << QStringList { QStringLiteral(
                                                         "5101|Gastos de Alquiler |150000||150000|Pago de  Alquiler|1"),
                                           QStringLiteral("1100|Caja y Bancos||150000|-150000|Pago de Arriendo|1") };
    QTest::newRow("owner withdrawal, the account's leading blank kept")
        << QStringLiteral("Retiros de Propietarios (Patrimonio)")
        << QStringList { QStringLiteral("3110| Retiros del Propietario|150000||150000|Retiros del Propietario|1"),
               QStringLiteral("1100|Caja y Bancos||150000|-150000|Salida de efectivo por retiro del propietario|1") };
    // Transport uses six-digit accounts and posts its cash row with N = 2 instead of 1.
    QTest::newRow("transport: its cash row under code 2")
        << kTransporte
        << QStringList { QStringLiteral("510501|Gasto de Transporte|150000||150000|Pago transporte|1"),
               QStringLiteral("110505|Caja||150000|-150000|Salida por transporte|2") };
}

void TestExpensesPage::aSavePostsTheRowsOfItsKind()
{
    QFETCH(QString, tipo);
    QFETCH(QStringList, rows);
    Fixture f;
    // A reference already taken by an earlier expense.
    Ledger::postExpense(f.db(), Ledger::ExpenseKind::Nomina, QDate(2026, 11, 30), 4, QStringLiteral("Nómina"), 1);
    // postExpense uses reference 4, and its BALANCE rows are then removed, so the table holds only
    // what this save posts. The GASTO row with IDREG 4 keeps that number taken, so the save gets
    // 5.
    execSql(f.db(), QStringLiteral("DELETE FROM BALANCE"));
    execSql(f.db(),
        QStringLiteral("INSERT INTO GASTO (ID, IDREG, VALOR, FECHA, FECHAI, MES, ANO) VALUES "
                       "(3, 4, 1, '2026-11-30', '2026-11-30', 11, 2026)"));
    f.open();
    // The amount is typed with dots as thousands separators and is stored as 150000.
    QVERIFY(f.save(tipo, QStringLiteral("150.000"), QStringLiteral("Pago diciembre")));
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("Gasto Guardado") });

    Query query(f.db(),
        QStringLiteral("SELECT NUMERO_CUENTA, CUENTA, DEBITO, CREDITO, SALDO, DESCR, N, REFERENCIA, REF, FECHA "
                       "FROM BALANCE ORDER BY ID"));
    query.exec();
    QStringList written;
    while (query.next()) {
        auto cell
            = [&query](int index) { return query.value(index).isNull() ? QString() : toText(query.value(index)); };
        written << QStringList { cell(0), cell(1), cell(2), cell(3), cell(4), cell(5), cell(6) }.join(QLatin1Char('|'));
        // Every posted row shares the new reference, the typed concept as REF, and today's date.
        QCOMPARE(query.value(7).toInt(), 5);
        QCOMPARE(toText(query.value(8)), QStringLiteral("Pago diciembre"));
        QCOMPARE(query.value(9).toDate(), kToday);
    }
    QCOMPARE(written, rows);
    // The GASTO row takes ID 4, the next after the existing 3, along with today's month and year.
    QCOMPARE(countRows(f.db(), QStringLiteral("GASTO"),
                 QStringLiteral("ID = 4 AND IDREG = 5 AND CONCEPTO = 'Pago diciembre' AND VALOR = 150000 AND "
                                "FECHA = '2026-12-13' AND FECHAI = '2026-12-13' AND MES = 12 AND ANO = 2026")),
        1);
    // After a save the form is cleared for the next entry, and the reference moves on to 6.
    QCOMPARE(f.page().field(ExpensesPage::kConcepto), QString());
    QCOMPARE(f.page().field(ExpensesPage::kValor), QStringLiteral("0"));
    QCOMPARE(f.page().field(ExpensesPage::kReferencia), QStringLiteral("6"));
}

void TestExpensesPage::refusalsWriteNothing_data()
{
    QTest::addColumn<QString>("tipo");
    QTest::addColumn<QString>("concepto");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    const QString choose = QStringLiteral("Debe seleccionar una opción.");
    const QString blank = QStringLiteral("No deje Un Dato En Blanco");
    // The kind is checked before concept and amount, so its message wins even when the rest is
    // filled.
    QTest::newRow("no kind, though concept and amount are filled") << QString() << "Arriendo"
                                                                   << "500.000" << choose << ExpensesPage::kTipo;
    QTest::newRow("no concept") << kAlquiler << ""
                                << "500.000" << blank << ExpensesPage::kConcepto;
    // A concept made only of blanks counts as empty.
    QTest::newRow("blanks only for a concept") << kAlquiler << "   "
                                               << "500.000" << blank << ExpensesPage::kConcepto;
    QTest::newRow("amount 0") << kAlquiler << "Arriendo"
                              << "0" << blank << ExpensesPage::kValor;
    // With separators removed, 0.000 is zero and is refused just like 0.
    QTest::newRow("amount written as zero") << kAlquiler << "Arriendo"
                                            << "0.000" << blank << ExpensesPage::kValor;
    QTest::newRow("no amount") << kAlquiler << "Arriendo"
                               << "" << blank << ExpensesPage::kValor;
    // A negative amount gets its own message instead of the blank-field one.
    QTest::newRow("negative amount")
        << kAlquiler << "Arriendo"
        << "-5.000"
        << "El valor de \"Valor\" debe ser mayor que cero. Corríjalo y vuelva a intentarlo." << ExpensesPage::kValor;
    // 1001 characters is one past the 1000 the message gives as the column limit.
    QTest::newRow("concept longer than its column")
        << kAlquiler << QString(1001, QLatin1Char('a')) << "5.000"
        << "El campo \"Concepto\" admite hasta 1000 caracteres y tiene 1001. Acórtelo y vuelva a intentarlo."
        << ExpensesPage::kConcepto;
}

void TestExpensesPage::refusalsWriteNothing()
{
    QFETCH(QString, tipo);
    QFETCH(QString, concepto);
    QFETCH(QString, valor);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    Fixture f;
    f.open();
    f.page().setField(ExpensesPage::kTipo, tipo);
    f.page().setField(ExpensesPage::kConcepto, concepto);
    f.page().setField(ExpensesPage::kValor, valor);
    // A refusal still returns true: the operation ran and answered with a message and a focus
    // change.
    QVERIFY(f.page().run(ExpensesPage::kGuardar, f.ui));
    QCOMPARE(f.ui.messages(), QStringList { message });
    QCOMPARE(f.ui.lastFocus(), focus);
    QCOMPARE(countRows(f.db(), QStringLiteral("GASTO")), 0);
    QCOMPARE(countRows(f.db(), QStringLiteral("BALANCE")), 0);
    // On an empty database the first reference is 1, and a refusal does not consume it.
    QCOMPARE(f.page().field(ExpensesPage::kReferencia), QStringLiteral("1"));
}

void TestExpensesPage::aFailureHalfWayLeavesNothingWritten()
{
    Fixture f;
    f.open();
    // The GASTO row, written after the ledger rows, fails.
    Query::execDirect(f.db(), QStringLiteral("CREATE EXCEPTION PRUEBA_FALLA 'falla de prueba'"));
    // From here on, every insert into GASTO raises PRUEBA_FALLA before the row is stored.
    Query::execDirect(f.db(),
        QStringLiteral("CREATE TRIGGER PRUEBA_NO_GASTO FOR GASTO BEFORE INSERT AS BEGIN EXCEPTION PRUEBA_FALLA; END"));
    // AUX is set to 1/2000, far from today. Finding it unchanged afterwards shows the failed save
    // left AUX as it was.
    execSql(f.db(), QStringLiteral("UPDATE AUX SET MES = 1, ANO = 2000"));
    // The save returns false and reports one error, with no success message.
    QVERIFY(!f.save(kProveedores, QStringLiteral("10.000"), QStringLiteral("Proveedor")));
    QCOMPARE(f.ui.errors().size(), 1);
    QVERIFY(f.ui.messages().isEmpty());
    // The ledger rows written before the failing GASTO insert were undone along with it.
    QCOMPARE(countRows(f.db(), QStringLiteral("BALANCE")), 0);
    QCOMPARE(countRows(f.db(), QStringLiteral("AUX"), QStringLiteral("MES = 1 AND ANO = 2000")), 1);
    // What was typed stays for another try.
    QCOMPARE(f.page().field(ExpensesPage::kConcepto), QStringLiteral("Proveedor"));
    QCOMPARE(f.page().field(ExpensesPage::kValor), QStringLiteral("10.000"));
}

void TestExpensesPage::theListShowsTheMonthOfTheExpenseOldestFirst()
{
    Fixture f;
    execSql(f.db(),
        QStringLiteral("INSERT INTO GASTO (ID, IDREG, CONCEPTO, VALOR, FECHA, FECHAI, MES, ANO) VALUES "
                       "(1, 1, 'Tarde', 10, '2026-12-10', '2026-12-10', 12, 2026)"));
    execSql(f.db(),
        QStringLiteral("INSERT INTO GASTO (ID, IDREG, CONCEPTO, VALOR, FECHA, FECHAI, MES, ANO) VALUES "
                       "(2, 2, 'Temprano', 20, '2026-12-02', '2026-12-02', 12, 2026)"));
    // Same month as today but a year earlier, so it must not be listed.
    execSql(f.db(),
        QStringLiteral("INSERT INTO GASTO (ID, IDREG, CONCEPTO, VALOR, FECHA, FECHAI, MES, ANO) VALUES "
                       "(3, 3, 'Del año pasado', 30, '2025-12-05', '2025-12-05', 12, 2025)"));
    f.open();
    QVERIFY(f.save(kAlquiler, QStringLiteral("40"), QStringLiteral("Hoy")));
    const RowSet rows = f.page().list(ExpensesPage::kGastos);
    QStringList concepts;
    for (int row = 0; row < rows.size(); ++row)
        concepts << toText(rows.value(row, QStringLiteral("CONCEPTO")));
    // Rows come in date order, not insert order, and today's expense (the 13th) comes last.
    QCOMPARE(concepts, (QStringList { QStringLiteral("Temprano"), QStringLiteral("Tarde"), QStringLiteral("Hoy") }));
}

void TestExpensesPage::theSumAddsTheListedAmounts()
{
    Fixture f;
    f.open();
    QVERIFY(f.page().run(ExpensesPage::kSumar, f.ui));
    // With nothing listed the sum is zero, shown with dots for thousands and a comma for decimals.
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("La suma de la columna Precio es: $ 0,00") });
    QVERIFY(f.save(kAlquiler, QStringLiteral("1.500.000")));
    for (int i = 0; i < 3; ++i)
        QVERIFY(f.save(kTransporte, QStringLiteral("999.999.999"), QStringLiteral("Flete %1").arg(i)));
    f.ui.clear();
    QVERIFY(f.page().run(ExpensesPage::kSumar, f.ui));
    // Beyond 32 bits, still exact.
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("La suma de la columna Precio es: $ 3.001.499.997,00") });
}

void TestExpensesPage::deletingATransportExpenseLeavesThePurchaseOfTheSameNumber()
{
    Fixture f;
    f.open();
    // Transport is saved first, so it gets ID 1 and reference 1 and posts 510501/1/1 and
    // 110505/2/1. The rent then gets reference 2.
    QVERIFY(f.save(kTransporte, QStringLiteral("20.000"), QStringLiteral("Taxi")));
    QVERIFY(f.save(kAlquiler, QStringLiteral("900.000")));
    // A purchase numbered as the transport expense, and its cost addition: code 2, the same reference.
    Ledger::postPurchase(f.db(), kToday, 1, QStringLiteral("Taladro"), 360000);
    Ledger::postCostAddition(f.db(), kToday, 1, QStringLiteral("Taladro"), 40000);
    // before holds every ledger row, including the purchase rows with reference 1, so the later
    // check can tell exactly what the delete removed.
    const QStringList before = f.ledger();

    f.selectId(1);
    f.ui.clear();
    f.ui.queueAnswer(true);
    // The queued yes answers the confirmation question that is checked next.
    QVERIFY(f.page().run(ExpensesPage::kEliminar, f.ui));
    QCOMPARE(f.ui.questions(), QStringList { QStringLiteral("¿Estás seguro de que deseas eliminar este registro?") });
    QStringList expected = before;
    // removeOne returns true only if the row was present, so these lines also prove the transport
    // rows existed. The expected list is everything else, in its original order.
    QVERIFY(expected.removeOne(QStringLiteral("510501/1/1")));
    QVERIFY(expected.removeOne(QStringLiteral("110505/2/1")));
    QCOMPARE(f.ledger(), expected);
    // Only the rent expense is left, both in GASTO and in the list.
    QCOMPARE(countRows(f.db(), QStringLiteral("GASTO")), 1);
    QCOMPARE(f.page().list(ExpensesPage::kGastos).size(), 1);
    // The number is not handed out again.
    QCOMPARE(f.page().field(ExpensesPage::kReferencia), QStringLiteral("3"));
}

void TestExpensesPage::noIsNoDelete()
{
    Fixture f;
    f.open();
    QVERIFY(f.save(kAlquiler, QStringLiteral("900.000")));
    f.selectId(1);
    f.ui.clear();
    // Answering no still lets run return true, but nothing is deleted.
    f.ui.queueAnswer(false);
    QVERIFY(f.page().run(ExpensesPage::kEliminar, f.ui));
    QCOMPARE(countRows(f.db(), QStringLiteral("GASTO")), 1);
    // The two BALANCE rows are the rent's expense and cash rows posted by the save.
    QCOMPARE(countRows(f.db(), QStringLiteral("BALANCE")), 2);
}

void TestExpensesPage::otherRolesRecordExpensesButAreRefusedTheAdministration_data()
{
    QTest::addColumn<QString>("operation");
    QTest::newRow("total") << ExpensesPage::kSumar;
    QTest::newRow("delete") << ExpensesPage::kEliminar;
    QTest::newRow("monthly print") << ExpensesPage::kImprimir;
}

void TestExpensesPage::otherRolesRecordExpensesButAreRefusedTheAdministration()
{
    QFETCH(QString, operation);
    // A role other than admin, which may save but not administer.
    Fixture f(QStringLiteral("Vendedor"));
    f.open();
    QVERIFY(f.save(kAlquiler, QStringLiteral("900.000"), QStringLiteral("Arriendo")));
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("Gasto Guardado") });
    QCOMPARE(countRows(f.db(), QStringLiteral("GASTO")), 1);
    // The list stays empty for this role.
    QVERIFY(f.page().list(ExpensesPage::kGastos).isEmpty());

    // Asked for anyway (a script, a stale window): the core refuses.
    f.page().setList(ExpensesPage::kGastos, [&] {
        Query query(f.db(), QStringLiteral("SELECT ID, IDREG, CONCEPTO, VALOR FROM GASTO"));
        query.exec();
        return readRowSet(query);
    }());
    f.page().selectRow(ExpensesPage::kGastos, 0);
    f.ui.clear();
    // A yes is queued so that a delete could get past the confirmation, leaving only the role
    // check to stop it.
    f.ui.queueAnswer(true);
    // Each refused operation returns false and reports exactly the AccessDenied text, with no
    // message and no report.
    QVERIFY(!f.page().run(operation, f.ui));
    QCOMPARE(f.ui.errors(), QStringList { AccessDenied().what() });
    QVERIFY(f.ui.messages().isEmpty());
    QVERIFY(f.ui.reports().isEmpty());
    QCOMPARE(countRows(f.db(), QStringLiteral("GASTO")), 1);
    // Nothing was removed: the saved expense and its two ledger rows are still there.
    QCOMPARE(countRows(f.db(), QStringLiteral("BALANCE")), 2);
}

void TestExpensesPage::theMonthlyPrintListsTheMonthOfTheChosenDate()
{
    Fixture f;
    execSql(f.db(),
        QStringLiteral("INSERT INTO GASTO (ID, IDREG, CONCEPTO, VALOR, FECHA, FECHAI, MES, ANO) VALUES "
                       "(1, 1, 'Luz', 80000, '2026-11-03', '2026-11-03', 11, 2026)"));
    execSql(f.db(),
        QStringLiteral("INSERT INTO GASTO (ID, IDREG, CONCEPTO, VALOR, FECHA, FECHAI, MES, ANO) VALUES "
                       "(2, 2, 'Agua', 45000, '2026-11-20', '2026-11-20', 11, 2026)"));
    // November of the year before, which is excluded by its year.
    execSql(f.db(),
        QStringLiteral("INSERT INTO GASTO (ID, IDREG, CONCEPTO, VALOR, FECHA, FECHAI, MES, ANO) VALUES "
                       "(3, 3, 'Noviembre pasado', 1, '2025-11-20', '2025-11-20', 11, 2025)"));
    f.open();
    // Returns null when the print fails, yields anything other than one report, or yields a report
    // that is not a BandReport.
    auto print = [&](const QString& date) -> std::shared_ptr<const BandReport> {
        f.page().setField(ExpensesPage::kFechaConsulta, date);
        f.ui.clear();
        if (!f.page().run(ExpensesPage::kImprimir, f.ui) || f.ui.reports().size() != 1)
            return nullptr;
        return std::dynamic_pointer_cast<const BandReport>(f.ui.reports().first());
    };

    const std::shared_ptr<const BandReport> november = print(QStringLiteral("25/11/2026"));
    QVERIFY(november);
    QCOMPARE(november->title(), QStringLiteral("Gastos del Dia."));
    // Two rows for November 2026, Luz first by date, with a total of 80000 + 45000 = 125000.
    QCOMPARE(november->rows().size(), 2);
    QCOMPARE(toText(november->rows().value(0, QStringLiteral("CONCEPTO"))), QStringLiteral("Luz"));
    QCOMPARE(november->fieldText(total(QStringLiteral("TOTAL")), {}), QStringLiteral("$ 125.000,00"));
    // Printing leaves the chosen date in AUX.FECHAI.
    QCOMPARE(countRows(f.db(), QStringLiteral("AUX"), QStringLiteral("FECHAI = '2026-11-25'")), 1);

    const std::shared_ptr<const BandReport> empty = print(QStringLiteral("01/10/2026"));
    QVERIFY(empty);
    QCOMPARE(empty->rows().size(), 0);
    // With no rows, the TOTAL field is empty text instead of $ 0,00.
    QCOMPARE(empty->fieldText(total(QStringLiteral("TOTAL")), {}), QString());

    // 31 February does not exist: no report is built and focus returns to the date field, yet run
    // still returns true.
    f.page().setField(ExpensesPage::kFechaConsulta, QStringLiteral("31/02/2026"));
    f.ui.clear();
    QVERIFY(f.page().run(ExpensesPage::kImprimir, f.ui));
    QVERIFY(f.ui.reports().isEmpty());
    QCOMPARE(f.ui.lastFocus(), ExpensesPage::kFechaConsulta);
}

// Runs the tests with a core application object and no GUI.
QTEST_GUILESS_MAIN(TestExpensesPage)
#include "TestExpensesPage.moc"
