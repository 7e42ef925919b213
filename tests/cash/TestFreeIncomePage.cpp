/*
 * Drives FreeIncomePage through a Fixture that opens a test database dated kToday, signs in a
 * seller session and activates the page, then checks what each action leaves in ILIBRE (the
 * entries) and in BALANCE (the ledger). Each test sets fields with setField, runs an action with
 * run against a ScriptedInteraction, and reads back the messages, the page's list and the tables.
 * A saved entry is expected to post two N 4 ledger rows whose REFERENCIA is the entry's ID, and
 * rowsOf builds those two rows as text so they can be compared with ledger(). Refused input shows
 * as a message and writes nothing, while an edit that fails part way shows as an error and is
 * undone whole.
 */
#include "app/Core.h"
#include "app/ScriptedInteraction.h"
#include "base/Session.h"
#include "cash/FreeIncomePage.h"
#include "db/EditableTable.h"
#include "db/Query.h"
#include "ledger/Ledger.h"
#include "support/TestDatabase.h"

#include <QtTest>

namespace {

// Fixed date for the test database's clock; the page's date field and every expected FECHA, MES
// and ANO below come from it (13/12/2026 shown, 2026-12-13 stored, MES 12, ANO 2026).
const QDate kToday(2026, 12, 13);

struct Fixture
{
    // Opens the database and marks the session signed in with role Vendedor, so the page runs as a
    // seller without going through a login.
    Fixture()
        : test(kToday)
        , core(test.settings(), test.clock())
    {
        core.openDatabase();
        Session& session = core.session();
        session.role = QStringLiteral("Vendedor");
        session.signedIn = true;
    }

    Database& db() { return core.database(); }
    FreeIncomePage& page() { return core.freeIncome(); }

    // Activates the page, which fills its date, reference and list; ui is cleared afterwards so a
    // test's message checks see only what its own actions produce.
    void open()
    {
        QVERIFY(page().run(FreeIncomePage::kActivar, ui));
        ui.clear();
    }

    // Returns what run reports for kGuardar: in these tests a refused save still returns true and
    // leaves a message in ui, so callers check the messages and tables, not only this value.
    bool save(const QString& valor, const QString& concepto)
    {
        page().setField(FreeIncomePage::kValor, valor);
        page().setField(FreeIncomePage::kConcepto, concepto);
        ui.clear();
        return page().run(FreeIncomePage::kGuardar, ui);
    }

    // Finds the list row that holds entry id; rowWithId gives a negative index when it is absent,
    // and QVERIFY then records the failure and returns from this helper without selecting
    // anything.
    void selectId(int id)
    {
        const int row = rowWithId(page().list(FreeIncomePage::kIngresos), id);
        QVERIFY(row >= 0);
        page().selectRow(FreeIncomePage::kIngresos, row);
    }

    // Selects the entry, names the column to change and its new text, then runs kEditar; the
    // selection stays on the page after the call, which a later kEliminar relies on.
    bool edit(int id, const QString& column, const QString& text)
    {
        selectId(id);
        page().setField(FreeIncomePage::kEditarColumna, column);
        page().setField(FreeIncomePage::kEditarValor, text);
        ui.clear();
        return page().run(FreeIncomePage::kEditar, ui);
    }

    // Account|debit|credit|SALDO|reference|concept|date of every N 4 row, in ID order.
    QStringList ledger()
    {
        // Only N 4 rows are read, so rows that another code posts under the same reference stay
        // out of the result; ordering by ID keeps each entry's pair in posting order.
        Query query(db(),
            QStringLiteral("SELECT NUMERO_CUENTA, DEBITO, CREDITO, SALDO, REFERENCIA, REF, FECHA FROM BALANCE "
                           "WHERE N = 4 ORDER BY ID"));
        query.exec();
        QStringList rows;
        while (query.next()) {
            QStringList cells;
            for (int i = 0; i < 7; ++i)
                cells << (query.value(i).isNull() ? QString() : toText(query.value(i)));
            rows << cells.join(QLatin1Char('|'));
        }
        return rows;
    }

    // Must stay declared before core: members are built in declaration order, and core's
    // initializer uses test's settings and clock.
    TestDatabase test;
    Core core;
    // Records the messages, questions, errors and reports the pages raise, and supplies queued
    // answers to their confirmation questions.
    ScriptedInteraction ui;
};

// Builds the two ledger rows that entry id is expected to post: account 1100 debits the amount
// with SALDO amount, account 4200 credits it with SALDO -amount, and both carry REFERENCIA id, REF
// the concept and the date. For rowsOf(1, 30000, "X") that gives 1100|30000||30000|1|X|2026-12-13
// and 4200||30000|-30000|1|X|2026-12-13; with amount 0 the SALDO of 4200 prints as 0.
QStringList rowsOf(int id, qint32 amount, const QString& ref, const QString& date = QStringLiteral("2026-12-13"))
{
    const QString a = QString::number(amount);
    return { QStringLiteral("1100|%1||%1|%2|%3|%4").arg(a, QString::number(id), ref, date),
        QStringLiteral("4200||%1|%2|%3|%4|%5").arg(a, QString::number(-amount), QString::number(id), ref, date) };
}

} // namespace

class TestFreeIncomePage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aSaveWritesTheEntryAndTwoRowsUnderItsNumber();
    void refusalsWriteNothing_data();
    void refusalsWriteNothing();
    void anAmountOfZeroIsRecorded();
    void theLedgerFollowsAnEditedCell_data();
    void theLedgerFollowsAnEditedCell();
    void aCellOutsideTheRulesIsRefused_data();
    void aCellOutsideTheRulesIsRefused();
    void aDeleteTakesTheEntrysRowsOnly();
    void anEntryFromBeforeKeepsTheSharedRows();
    void theNavigatorDoesNotInsert();
    void anEditThatFailsHalfWayLeavesTheEntryAsItWas();
    void anEntryDeletedMeanwhileIsNotEdited();
};

void TestFreeIncomePage::aSaveWritesTheEntryAndTwoRowsUnderItsNumber()
{
    Fixture f;
    f.open();
    // Activation fills the date with today's date as day/month/year and the reference with 0.
    QCOMPARE(f.page().field(FreeIncomePage::kFecha), QStringLiteral("13/12/2026"));
    QCOMPARE(f.page().field(FreeIncomePage::kReferencia), QStringLiteral("0"));
    // 30.000 has a dot between groups of three digits, so it is stored as TOTAL 30000, and in an
    // empty table the entry takes ID 1.
    QVERIFY(f.save(QStringLiteral("30.000"), QStringLiteral("Reparación de cadena")));
    QVERIFY(f.ui.messages().isEmpty());
    QCOMPARE(countRows(f.db(), QStringLiteral("ILIBRE"),
                 QStringLiteral("ID = 1 AND DETALLE = 'Reparación de cadena' AND TOTAL = 30000 AND FECHA = "
                                "'2026-12-13' AND FECHAL = '2026-12-13' AND MES = 12 AND ANO = 2026")),
        1);
    QCOMPARE(f.ledger(), rowsOf(1, 30000, QStringLiteral("Reparación de cadena")));
    // The pair also carries these two descriptions, one each, so the count across BALANCE is 2.
    QCOMPARE(countRows(f.db(), QStringLiteral("BALANCE"),
                 QStringLiteral("DESCR IN ('Ingreso libre por servicio adicional', 'Registro de ingreso libre')")),
        2);
    // After a save the amount is cleared and the concept is reset to 0, which the page treats as
    // blank, so the next save needs a new concept.
    QCOMPARE(f.page().field(FreeIncomePage::kValor), QString());
    QCOMPARE(f.page().field(FreeIncomePage::kConcepto), QStringLiteral("0"));
    QCOMPARE(f.page().list(FreeIncomePage::kIngresos).size(), 1);

    // Saving again without a new concept is refused.
    f.page().setField(FreeIncomePage::kValor, QStringLiteral("5.000"));
    f.ui.clear();
    // run still returns true: the refusal is only a message, and ILIBRE keeps its single row.
    QVERIFY(f.page().run(FreeIncomePage::kGuardar, f.ui));
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("No deje Un Dato En Blanco") });
    QCOMPARE(countRows(f.db(), QStringLiteral("ILIBRE")), 1);
}

void TestFreeIncomePage::refusalsWriteNothing_data()
{
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("concepto");
    QTest::addColumn<QString>("message");
    const QString blank = QStringLiteral("No deje Un Dato En Blanco");
    // Each row gives an amount and a concept that the page must refuse with the given message
    // before it writes anything; a concept of 0 counts as blank, as an empty one does.
    QTest::newRow("no amount") << ""
                               << "Servicio" << blank;
    QTest::newRow("concept 0") << "5.000"
                               << "0" << blank;
    QTest::newRow("no concept") << "5.000"
                                << "" << blank;
    QTest::newRow("negative amount") << "-5.000"
                                     << "Servicio"
                                     << "El valor de \"Valor/Ingresos\" no puede ser negativo. Corríjalo y vuelva a "
                                        "intentarlo.";
    const QString tooLarge = QStringLiteral("El valor de \"Valor/Ingresos\" es demasiado grande: el máximo es "
                                            "999.999.999. Corríjalo y vuelva a intentarlo.");
    QTest::newRow("past the largest amount") << "1.000.000.000"
                                             << "Servicio" << tooLarge;
    QTest::newRow("largest of 32 bits") << "2.147.483.647"
                                        << "Servicio" << tooLarge;
    // 1.5 is refused because a dot must be followed by exactly three digits; the message offers
    // 1.500 as the model.
    QTest::newRow("dots not between groups of three")
        << "1.5"
        << "Servicio"
        << "El valor de \"Valor/Ingresos\" no es un monto válido: los puntos separan grupos de tres cifras (por "
           "ejemplo 1.500). Corríjalo y vuelva a intentarlo.";
}

void TestFreeIncomePage::refusalsWriteNothing()
{
    QFETCH(QString, valor);
    QFETCH(QString, concepto);
    QFETCH(QString, message);
    Fixture f;
    f.open();
    // The refusal shows as a message while run still returns true, and both tables stay empty, so
    // the ledger never gets half an entry.
    QVERIFY(f.save(valor, concepto));
    QCOMPARE(f.ui.messages(), QStringList { message });
    QCOMPARE(countRows(f.db(), QStringLiteral("ILIBRE")), 0);
    QCOMPARE(countRows(f.db(), QStringLiteral("BALANCE")), 0);
}

void TestFreeIncomePage::anAmountOfZeroIsRecorded()
{
    Fixture f;
    f.open();
    // Zero passes the checks that refuse a blank or negative amount, so the entry is recorded with
    // TOTAL 0 and two ledger rows of 0.
    QVERIFY(f.save(QStringLiteral("0"), QStringLiteral("Cortesía")));
    QVERIFY(f.ui.messages().isEmpty());
    QCOMPARE(countRows(f.db(), QStringLiteral("ILIBRE"), QStringLiteral("TOTAL = 0")), 1);
    QCOMPARE(f.ledger(), rowsOf(1, 0, QStringLiteral("Cortesía")));
}

void TestFreeIncomePage::theLedgerFollowsAnEditedCell_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("entry");
    // Each row edits one cell of entry 2 and gives its expected ledger pair and a condition on its
    // ILIBRE row; rowsOf defaults the date to today, so only the date case passes one.
    QTest::newRow("amount") << "TOTAL"
                            << "45.000" << rowsOf(2, 45000, QStringLiteral("Avalúo")) << "TOTAL = 45000 AND MES = 12";
    QTest::newRow("concept") << "DETALLE"
                             << "Avalúo de reloj" << rowsOf(2, 20000, QStringLiteral("Avalúo de reloj"))
                             << "DETALLE = 'Avalúo de reloj'";
    // Editing FECHA to 30/11/2026 also moves FECHAL, MES (12 to 11) and ANO, and redates both
    // ledger rows to 2026-11-30.
    QTest::newRow("date, with its month")
        << "FECHA"
        << "30/11/2026" << rowsOf(2, 20000, QStringLiteral("Avalúo"), QStringLiteral("2026-11-30"))
        << "FECHA = '2026-11-30' AND FECHAL = '2026-11-30' AND MES = 11 AND ANO = 2026";
}

void TestFreeIncomePage::theLedgerFollowsAnEditedCell()
{
    QFETCH(QString, column);
    QFETCH(QString, text);
    QFETCH(QStringList, rows);
    QFETCH(QString, entry);
    Fixture f;
    f.open();
    // Two entries are saved so the edit can be seen to rewrite only entry 2's rows: entry 1's pair
    // must come out unchanged and first.
    QVERIFY(f.save(QStringLiteral("10.000"), QStringLiteral("Limpieza")));
    QVERIFY(f.save(QStringLiteral("20.000"), QStringLiteral("Avalúo")));
    QVERIFY(f.edit(2, column, text));
    QVERIFY(f.ui.messages().isEmpty());
    QCOMPARE(countRows(f.db(), QStringLiteral("ILIBRE"), QStringLiteral("ID = 2 AND ") + entry), 1);
    QCOMPARE(f.ledger(), rowsOf(1, 10000, QStringLiteral("Limpieza")) + rows);
    // The list still holds both entries after the edit.
    QVERIFY(f.page().list(FreeIncomePage::kIngresos).size() == 2);
}

void TestFreeIncomePage::aCellOutsideTheRulesIsRefused_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::newRow("amount past the largest")
        << "TOTAL"
        << "2.147.483.647"
        << "El valor de \"Total\" es demasiado grande: el máximo es 999.999.999. Corríjalo y vuelva a intentarlo.";
    QTest::newRow("amount of one digit after the dot")
        << "TOTAL"
        << "1.5"
        << "El valor de \"Total\" no es un monto válido: los puntos separan grupos de tres cifras (por ejemplo "
           "1.500). Corríjalo y vuelva a intentarlo.";
    QTest::newRow("empty concept") << "DETALLE"
                                   << "" << QStringLiteral("No deje Un Dato En Blanco");
    // A concept of spaces only is refused like an empty one, so the check trims the text first.
    QTest::newRow("blank concept") << "DETALLE"
                                   << "   " << QStringLiteral("No deje Un Dato En Blanco");
}

// The entry and its ledger rows stay as they were.
void TestFreeIncomePage::aCellOutsideTheRulesIsRefused()
{
    QFETCH(QString, column);
    QFETCH(QString, text);
    QFETCH(QString, message);
    Fixture f;
    f.open();
    QVERIFY(f.save(QStringLiteral("20.000"), QStringLiteral("Avalúo")));
    QVERIFY(f.edit(1, column, text));
    // run returns true with the message, and the ILIBRE row and its two ledger rows keep amount
    // 20000 and concept Avalúo.
    QCOMPARE(f.ui.messages(), QStringList { message });
    QCOMPARE(countRows(f.db(), QStringLiteral("ILIBRE"), QStringLiteral("TOTAL = 20000 AND DETALLE = 'Avalúo'")), 1);
    QCOMPARE(f.ledger(), rowsOf(1, 20000, QStringLiteral("Avalúo")));
}

void TestFreeIncomePage::aDeleteTakesTheEntrysRowsOnly()
{
    Fixture f;
    f.open();
    QVERIFY(f.save(QStringLiteral("10.000"), QStringLiteral("Limpieza")));
    QVERIFY(f.save(QStringLiteral("20.000"), QStringLiteral("Avalúo")));
    // A neighbour under the same reference but another code: an extension payment numbered 2.
    Ledger::postExtensionPayment(f.db(), kToday, 2, QStringLiteral("Prórroga"), 5000);

    // The extension payment's rows are N 6 with REFERENCIA 2, the same reference as entry 2's N 4
    // pair, so the delete has to pick rows by code as well as by reference.
    f.selectId(2);
    f.ui.clear();
    // Answering no to the confirmation leaves everything in place: 2 entries and 6 BALANCE rows,
    // which are two N 4 pairs and the extension's two rows.
    f.ui.queueAnswer(false);
    QVERIFY(f.page().run(FreeIncomePage::kEliminar, f.ui));
    QCOMPARE(countRows(f.db(), QStringLiteral("ILIBRE")), 2);
    QCOMPARE(countRows(f.db(), QStringLiteral("BALANCE")), 6);

    f.ui.clear();
    // Answering yes asks the question once, removes entry 2 and its N 4 pair, and leaves entry 1's
    // pair and the two N 6 rows with REFERENCIA 2.
    f.ui.queueAnswer(true);
    QVERIFY(f.page().run(FreeIncomePage::kEliminar, f.ui));
    QCOMPARE(f.ui.questions(), QStringList { QStringLiteral("¿Estás seguro de que deseas eliminar este registro?") });
    QCOMPARE(countRows(f.db(), QStringLiteral("ILIBRE")), 1);
    QCOMPARE(f.ledger(), rowsOf(1, 10000, QStringLiteral("Limpieza")));
    QCOMPARE(countRows(f.db(), QStringLiteral("BALANCE"), QStringLiteral("N = 6 AND REFERENCIA = 2")), 2);
    QCOMPARE(f.page().list(FreeIncomePage::kIngresos).size(), 1);
    // The deleted entry's number is not handed out again.
    QVERIFY(f.save(QStringLiteral("1.000"), QStringLiteral("Otro")));
    // IDs 1 and 2 were already used, so the new entry takes 3 even though 2 is now free.
    QCOMPARE(countRows(f.db(), QStringLiteral("ILIBRE"), QStringLiteral("ID = 3")), 1);
}

void TestFreeIncomePage::anEntryFromBeforeKeepsTheSharedRows()
{
    Fixture f;
    // Saved before the rows carried the entry's number: every such entry's rows sit under reference 0.
    execSql(f.db(),
        QStringLiteral("INSERT INTO ILIBRE (ID, DETALLE, TOTAL, FECHA, FECHAL, MES, ANO) VALUES "
                       "(1, 'Antiguo', 7000, '2026-12-01', '2026-12-01', 12, 2026)"));
    // Posts the old entry's pair under reference 0, the way a save from before would have left it.
    Ledger::postFreeIncome(f.db(), QDate(2026, 12, 1), 0, QStringLiteral("Antiguo"), 7000);
    f.open();
    // Kept to show that neither the edit nor the delete below touches rows under reference 0,
    // which may belong to several entries.
    const QStringList before = f.ledger();
    QVERIFY(f.edit(1, QStringLiteral("TOTAL"), QStringLiteral("9.000")));
    QCOMPARE(countRows(f.db(), QStringLiteral("ILIBRE"), QStringLiteral("TOTAL = 9000")), 1);
    QCOMPARE(f.ledger(), before);
    // The delete acts on entry 1, which is still selected from the edit above.
    f.ui.queueAnswer(true);
    QVERIFY(f.page().run(FreeIncomePage::kEliminar, f.ui));
    QCOMPARE(countRows(f.db(), QStringLiteral("ILIBRE")), 0);
    QCOMPARE(f.ledger(), before);
}

void TestFreeIncomePage::theNavigatorDoesNotInsert()
{
    Fixture f;
    f.open();
    // kInsertar adds no row: the page answers with kSoloGuardar, so new entries come only from
    // kGuardar.
    QVERIFY(f.page().run(FreeIncomePage::kInsertar, f.ui));
    QCOMPARE(f.ui.messages(), QStringList { FreeIncomePage::kSoloGuardar });
    QCOMPARE(countRows(f.db(), QStringLiteral("ILIBRE")), 0);
}

void TestFreeIncomePage::anEditThatFailsHalfWayLeavesTheEntryAsItWas()
{
    Fixture f;
    f.open();
    QVERIFY(f.save(QStringLiteral("20.000"), QStringLiteral("Avalúo")));
    const QStringList before = f.ledger();
    // The new ledger rows fail after the old ones went and the cell was written.
    Query::execDirect(f.db(), QStringLiteral("CREATE EXCEPTION PRUEBA_FALLA 'falla de prueba'"));
    // The trigger raises the exception before every BALANCE insert, so the edit fails at the step
    // that writes the new pair.
    Query::execDirect(f.db(),
        QStringLiteral("CREATE TRIGGER PRUEBA_NO_BALANCE FOR BALANCE BEFORE INSERT AS BEGIN EXCEPTION PRUEBA_FALLA; "
                       "END"));
    // The failed edit returns false and reports one error; TOTAL still at 20000 and the ledger
    // equal to before show that removing the old pair and writing the cell were undone with it.
    QVERIFY(!f.edit(1, QStringLiteral("TOTAL"), QStringLiteral("45.000")));
    QCOMPARE(f.ui.errors().size(), 1);
    QCOMPARE(countRows(f.db(), QStringLiteral("ILIBRE"), QStringLiteral("TOTAL = 20000")), 1);
    QCOMPARE(f.ledger(), before);
}

void TestFreeIncomePage::anEntryDeletedMeanwhileIsNotEdited()
{
    Fixture f;
    f.open();
    QVERIFY(f.save(QStringLiteral("20.000"), QStringLiteral("Avalúo")));
    // Removes the entry behind the page's back; the page's list still shows it, so selectId can
    // still select it.
    execSql(f.db(), QStringLiteral("DELETE FROM ILIBRE"));
    // The edit finds no row to change: it gives EditableTable::kGone, writes nothing, leaves the
    // old ledger pair in place and refreshes the list, which is then empty.
    QVERIFY(f.edit(1, QStringLiteral("TOTAL"), QStringLiteral("45.000")));
    QCOMPARE(f.ui.messages(), QStringList { EditableTable::kGone });
    QCOMPARE(countRows(f.db(), QStringLiteral("ILIBRE")), 0);
    QCOMPARE(f.ledger(), rowsOf(1, 20000, QStringLiteral("Avalúo")));
    QVERIFY(f.page().list(FreeIncomePage::kIngresos).isEmpty());
}

// Runs the test class under a core application with no GUI.
QTEST_GUILESS_MAIN(TestFreeIncomePage)
#include "TestFreeIncomePage.moc"
