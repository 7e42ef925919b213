/*
 * Tests EditableTable, which writes a grid's edits to one table described by a Definition: the
 * table name, each column's role (Key, Identity, Editable or Fixed) and kind, and for Key tables
 * the KeyColumn counter that numbers new rows. Each test opens a fresh TestDatabase, seeds rows
 * with execSql, and drives insert, update and remove through a ScriptedInteraction that records
 * the messages shown and the last focus. Results are checked in the database itself with
 * countRows, nextId and categoryName. Tests adjust a Definition with an authorize check and with
 * the inserted, updated and deleting hooks.
 */
#include "app/ScriptedInteraction.h"
#include "base/Errors.h"
#include "db/EditableTable.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "support/TestDatabase.h"

#include <QtTest>
#include <stdexcept>

namespace {

using Column = EditableTable::Column;
using Role = EditableTable::Role;
using Kind = EditableTable::Kind;

// The categories grid: a key the program gives, two typed texts.
EditableTable::Definition categories()
{
    // With the Key role, the program fills ID from the KeyColumn::CategoriaId counter, so a caller
    // never types it.
    return { QStringLiteral("CATEGORIA"),
        { Column { QStringLiteral("ID"), Role::Key, Kind::Integer },
            Column { QStringLiteral("CATEGORIA"), Role::Editable, Kind::Text, QStringLiteral("Categoria") },
            Column { QStringLiteral("DES"), Role::Editable, Kind::Text, QStringLiteral("Tipo") } },
        KeyColumn::CategoriaId };
}

// The subcategories grid: the database numbers the rows itself.
EditableTable::Definition subcategories()
{
    // This definition has no KeyColumn: the Identity role leaves ID to the database, and insert
    // reports the number the database gave.
    return { QStringLiteral("CATEGORIA1"),
        { Column { QStringLiteral("ID"), Role::Identity, Kind::Integer },
            Column { QStringLiteral("IDCATEGORIA"), Role::Editable, Kind::Integer, QStringLiteral("Categoria"), 1 },
            Column { QStringLiteral("SUBCATEGORIA"), Role::Editable, Kind::Text, QStringLiteral("SubCategoria") } } };
}

// A table whose amount and date are typed and whose month is the page's own value.
EditableTable::Definition incomes()
{
    // MES is Fixed, so its value comes from the map passed as insert's last argument and never
    // from typed text; TOTAL and FECHA are parsed from typed text as an amount and a date.
    return { QStringLiteral("ILIBRE"),
        { Column { QStringLiteral("ID"), Role::Key, Kind::Integer },
            Column { QStringLiteral("DETALLE"), Role::Editable, Kind::Text, QStringLiteral("Concepto") },
            Column { QStringLiteral("TOTAL"), Role::Editable, Kind::Amount, QStringLiteral("Total"), 0 },
            Column { QStringLiteral("FECHA"), Role::Editable, Kind::Date, QStringLiteral("Fecha") },
            Column { QStringLiteral("MES"), Role::Fixed, Kind::Integer } },
        KeyColumn::IlibreId };
}

// Returns "<ninguna>" when no row has that id, so a missing row fails any comparison against a
// real name.
QString categoryName(Database& db, int id)
{
    Query query(db, QStringLiteral("SELECT CATEGORIA FROM CATEGORIA WHERE ID = :id"));
    query.bind(QStringLiteral("id"), id).exec();
    return query.next() ? toText(query.value(0)) : QStringLiteral("<ninguna>");
}

} // namespace

class TestEditableTable : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void insertGivesTheNextKeyAndNeverReusesOne();
    void anIdentityColumnIsLeftToTheDatabase();
    void fixedColumnsTakeThePagesValues();
    void aRoleThatMayNotWriteIsRefusedBeforeAnything_data();
    void aRoleThatMayNotWriteIsRefusedBeforeAnything();
    void typedCellsAreCheckedAgainstTheColumn_data();
    void typedCellsAreCheckedAgainstTheColumn();
    void onlyEditableColumnsAreWritten_data();
    void onlyEditableColumnsAreWritten();
    void hooksWriteInTheSameTransaction();
    void aFailingHookLeavesNothingWritten_data();
    void aFailingHookLeavesNothingWritten();
    void aRowGoneMeanwhileIsRefused();
    void nobodyIsToldAnythingWhileATransactionIsOpen();
};

// With a row seeded at ID 4 the next key is 5; after 5 is removed the next key is 6, so a number
// is not reused even when the highest row is gone.
void TestEditableTable::insertGivesTheNextKeyAndNeverReusesOne()
{
    TestDatabase test;
    execSql(test.db(), QStringLiteral("INSERT INTO CATEGORIA (ID, CATEGORIA, DES) VALUES (4, 'Anillos', 'ORO')"));
    EditableTable table(test.db(), categories());
    ScriptedInteraction ui;

    const std::optional<int> first = table.insert(ui,
        { { QStringLiteral("CATEGORIA"), QStringLiteral("Cadenas") },
            { QStringLiteral("DES"), QStringLiteral("ORO") } });
    QCOMPARE(first, std::optional<int>(5));
    QCOMPARE(categoryName(test.db(), 5), QStringLiteral("Cadenas"));

    // The number of a deleted row is not handed out again.
    QVERIFY(table.remove(ui, 5));
    // DES is left out of the typed cells, and the insert still succeeds.
    QCOMPARE(table.insert(ui, { { QStringLiteral("CATEGORIA"), QStringLiteral("Relojes") } }), std::optional<int>(6));
    QCOMPARE(countRows(test.db(), QStringLiteral("CATEGORIA")), 2);
    QVERIFY(ui.messages().isEmpty());
}

void TestEditableTable::anIdentityColumnIsLeftToTheDatabase()
{
    TestDatabase test;
    // A row typed by hand elsewhere; the identity goes on from its own counter, not from MAX(ID).
    execSql(test.db(), QStringLiteral("INSERT INTO CATEGORIA1 (IDCATEGORIA, SUBCATEGORIA) VALUES (1, 'Oro 18k')"));
    EditableTable table(test.db(), subcategories());
    ScriptedInteraction ui;
    // The hand-typed row took identity 1 from the table's own counter, so this insert must get 2.
    const std::optional<int> id = table.insert(ui,
        { { QStringLiteral("IDCATEGORIA"), QStringLiteral("1") },
            { QStringLiteral("SUBCATEGORIA"), QStringLiteral("Oro 24k") } });
    QVERIFY(id.has_value());
    QCOMPARE(*id, 2);
    const std::optional<EditableTable::Row> row = table.row(*id);
    QVERIFY(row.has_value());
    QCOMPARE(toText(row->value(QStringLiteral("SUBCATEGORIA"))), QStringLiteral("Oro 24k"));
    // The identity is never typed into.
    QVERIFY(!table.isEditable(QStringLiteral("ID")));
    // update returns no value for a column that cannot be edited, and the row stays in place.
    QVERIFY(!table.update(ui, *id, QStringLiteral("ID"), QStringLiteral("9")).has_value());
    QVERIFY(table.row(*id).has_value());
}

void TestEditableTable::fixedColumnsTakeThePagesValues()
{
    TestDatabase test;
    EditableTable table(test.db(), incomes());
    ScriptedInteraction ui;
    const std::optional<int> id = table.insert(ui,
        { { QStringLiteral("DETALLE"), QStringLiteral("Avalúo") },
            { QStringLiteral("TOTAL"), QStringLiteral("25.000") },
            { QStringLiteral("FECHA"), QStringLiteral("13/12/2026") } },
        { { QStringLiteral("MES"), 12 } });
    QCOMPARE(id, std::optional<int>(1));
    const EditableTable::Row row = *table.row(1);
    // "25.000" uses the dot as a thousands separator, so it is stored as 25000 and not as 25.
    QCOMPARE(row.value(QStringLiteral("TOTAL")).toInt(), 25000);
    // Dates are typed day first: 13/12/2026 is 13 December 2026.
    QCOMPARE(row.value(QStringLiteral("FECHA")).toDate(), QDate(2026, 12, 13));
    QCOMPARE(row.value(QStringLiteral("MES")).toInt(), 12);
}

void TestEditableTable::aRoleThatMayNotWriteIsRefusedBeforeAnything_data()
{
    QTest::addColumn<int>("write");
    QTest::newRow("insert") << 0;
    QTest::newRow("update") << 1;
    QTest::newRow("delete") << 2;
}

void TestEditableTable::aRoleThatMayNotWriteIsRefusedBeforeAnything()
{
    QFETCH(int, write);
    TestDatabase test;
    execSql(test.db(), QStringLiteral("INSERT INTO CATEGORIA (ID, CATEGORIA, DES) VALUES (1, 'Anillos', 'ORO')"));
    EditableTable::Definition definition = categories();
    // authorize throws before any write, so insert, update and remove must each surface
    // AccessDenied and leave the data as it was seeded.
    definition.authorize = [] { throw AccessDenied(); };
    EditableTable table(test.db(), definition);
    ScriptedInteraction ui;
    switch (write) {
    case 0:
        QVERIFY_THROWS_EXCEPTION(
            AccessDenied, table.insert(ui, { { QStringLiteral("CATEGORIA"), QStringLiteral("Cadenas") } }));
        break;
    case 1:
        QVERIFY_THROWS_EXCEPTION(
            AccessDenied, table.update(ui, 1, QStringLiteral("CATEGORIA"), QStringLiteral("Cadenas")));
        break;
    default:
        QVERIFY_THROWS_EXCEPTION(AccessDenied, table.remove(ui, 1));
    }
    QCOMPARE(countRows(test.db(), QStringLiteral("CATEGORIA")), 1);
    QCOMPARE(categoryName(test.db(), 1), QStringLiteral("Anillos"));
    // The counter still offers 2 after the seeded row 1, which shows the refused insert took no
    // number.
    QCOMPARE(nextId(test.db(), KeyColumn::CategoriaId), 2);
}

void TestEditableTable::typedCellsAreCheckedAgainstTheColumn_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // DETALLE takes at most 1000 characters, so one more is refused with a message that gives both
    // counts.
    QTest::newRow("text longer than its column")
        << "DETALLE" << QString(1001, QLatin1Char('x'))
        << "El campo \"Concepto\" admite hasta 1000 caracteres y tiene 1001. Acórtelo y vuelva a intentarlo.";
    QTest::newRow("negative amount") << "TOTAL"
                                     << "-5"
                                     << "El valor de \"Total\" no puede ser negativo. Corríjalo y vuelva a intentarlo.";
    QTest::newRow("amount past 32 bits")
        << "TOTAL"
        << "3.000.000.000"
        << "El valor de \"Total\" es demasiado grande: el máximo es 999.999.999. Corríjalo y vuelva a intentarlo.";
    // February has no 31st, so this text is refused even though it has the right shape.
    QTest::newRow("no date")
        << "FECHA"
        << "31/02/2026"
        << "La fecha \"31/02/2026\" no es válida. Escríbala como dd/mm/yyyy y vuelva a intentarlo.";
}

void TestEditableTable::typedCellsAreCheckedAgainstTheColumn()
{
    QFETCH(QString, column);
    QFETCH(QString, text);
    QFETCH(QString, message);
    TestDatabase test;
    execSql(test.db(),
        QStringLiteral("INSERT INTO ILIBRE (ID, DETALLE, TOTAL, FECHA) VALUES (1, 'Avalúo', 100, '2026-12-13')"));
    EditableTable table(test.db(), incomes());

    ScriptedInteraction edit;
    // The last argument names where focus goes after the message, and the test checks that focus
    // landed on Editar/Valor.
    QVERIFY(!table.update(edit, 1, column, text, QStringLiteral("Editar/Valor")).has_value());
    QCOMPARE(edit.messages(), QStringList { message });
    QCOMPARE(edit.lastFocus(), QStringLiteral("Editar/Valor"));
    const EditableTable::Row row = *table.row(1);
    QCOMPARE(toText(row.value(QStringLiteral("DETALLE"))), QStringLiteral("Avalúo"));
    QCOMPARE(row.value(QStringLiteral("TOTAL")).toInt(), 100);
    QCOMPARE(row.value(QStringLiteral("FECHA")).toDate(), QDate(2026, 12, 13));

    ScriptedInteraction add;
    // The same bad cell in an insert gets the same message, adds no row and leaves the ILIBRE
    // counter at 2.
    QVERIFY(!table.insert(add, { { column, text } }).has_value());
    QCOMPARE(add.messages(), QStringList { message });
    QCOMPARE(countRows(test.db(), QStringLiteral("ILIBRE")), 1);
    QCOMPARE(nextId(test.db(), KeyColumn::IlibreId), 2);
}

void TestEditableTable::onlyEditableColumnsAreWritten_data()
{
    QTest::addColumn<QString>("column");
    QTest::newRow("key") << "ID";
    QTest::newRow("fixed") << "MES";
    // FECHAL is a column of ILIBRE that is not in the grid's definition; it is refused in the same
    // way as the key and the fixed month.
    QTest::newRow("not in the grid") << "FECHAL";
}

void TestEditableTable::onlyEditableColumnsAreWritten()
{
    QFETCH(QString, column);
    TestDatabase test;
    execSql(test.db(), QStringLiteral("INSERT INTO ILIBRE (ID, DETALLE, TOTAL, MES) VALUES (1, 'Avalúo', 100, 12)"));
    EditableTable table(test.db(), incomes());
    ScriptedInteraction ui;
    QVERIFY(!table.update(ui, 1, column, QStringLiteral("7")).has_value());
    QCOMPARE(ui.messages(), QStringList { QStringLiteral("La columna %1 no se puede editar.").arg(column) });
    // Whatever column was tried, the row keeps MES = 12 and FECHAL stays NULL.
    QCOMPARE(
        countRows(test.db(), QStringLiteral("ILIBRE"), QStringLiteral("ID = 1 AND MES = 12 AND FECHAL IS NULL")), 1);
}

void TestEditableTable::hooksWriteInTheSameTransaction()
{
    TestDatabase test;
    Database& db = test.db();
    EditableTable::Definition definition = incomes();
    QList<int> seen;
    // Each hook leaves a mark in AUX.REG inside the write's transaction.
    auto mark = [&db](int value) {
        // UPDATE OR INSERT with MATCHING keeps a single AUX row with ID 1, so REG always holds the
        // mark of the last hook.
        Query(db, QStringLiteral("UPDATE OR INSERT INTO AUX (ID, REG) VALUES (1, :reg) MATCHING (ID)"))
            .bind(QStringLiteral("reg"), value)
            .exec();
    };
    // inserted gets the row as it was written, updated gets the row before and after the change,
    // and deleting gets the row before it goes.
    definition.inserted = [&](const EditableTable::Row& row) {
        seen << row.value(QStringLiteral("TOTAL")).toInt();
        mark(1);
    };
    definition.updated = [&](const EditableTable::Row& before, const EditableTable::Row& after) {
        seen << before.value(QStringLiteral("TOTAL")).toInt() << after.value(QStringLiteral("TOTAL")).toInt();
        mark(2);
    };
    definition.deleting = [&](const EditableTable::Row& row) {
        seen << row.value(QStringLiteral("TOTAL")).toInt();
        mark(3);
    };
    EditableTable table(db, definition);
    ScriptedInteraction ui;
    // Reports which mark AUX holds, or 0 if it holds none, read after each write has returned.
    auto aux = [&db] {
        return countRows(db, QStringLiteral("AUX"), QStringLiteral("REG = 1")) ? 1
            : countRows(db, QStringLiteral("AUX"), QStringLiteral("REG = 2"))  ? 2
            : countRows(db, QStringLiteral("AUX"), QStringLiteral("REG = 3"))  ? 3
                                                                               : 0;
    };

    const std::optional<int> id = table.insert(ui, { { QStringLiteral("TOTAL"), QStringLiteral("100") } });
    QVERIFY(id.has_value());
    QCOMPARE(aux(), 1);
    // update returns the stored value, so "2.500" comes back as 2500.
    QCOMPARE(table.update(ui, *id, QStringLiteral("TOTAL"), QStringLiteral("2.500")), std::optional<QVariant>(2500));
    QCOMPARE(aux(), 2);
    QVERIFY(table.remove(ui, *id));
    QCOMPARE(aux(), 3);
    // Insert records 100, update records 100 and then 2500, and deleting records 2500, in that
    // order.
    QCOMPARE(seen, (QList<int> { 100, 100, 2500, 2500 }));
    QCOMPARE(countRows(db, QStringLiteral("ILIBRE")), 0);
}

void TestEditableTable::aFailingHookLeavesNothingWritten_data()
{
    QTest::addColumn<int>("write");
    QTest::newRow("insert") << 0;
    QTest::newRow("update") << 1;
    QTest::newRow("delete") << 2;
}

void TestEditableTable::aFailingHookLeavesNothingWritten()
{
    QFETCH(int, write);
    TestDatabase test;
    Database& db = test.db();
    execSql(db, QStringLiteral("INSERT INTO ILIBRE (ID, DETALLE, TOTAL) VALUES (1, 'Avalúo', 100)"));
    EditableTable::Definition definition = incomes();
    // The hook writes its own row, then fails: neither its row nor the table's change may stay.
    auto fail = [&db] {
        execSql(db, QStringLiteral("INSERT INTO GASTO (ID, VALOR) VALUES (99, 1)"));
        throw std::runtime_error("falla inyectada");
    };
    definition.inserted = [&](const EditableTable::Row&) { fail(); };
    definition.updated = [&](const EditableTable::Row&, const EditableTable::Row&) { fail(); };
    definition.deleting = [&](const EditableTable::Row&) { fail(); };
    EditableTable table(db, definition);
    ScriptedInteraction ui;
    switch (write) {
    case 0:
        QVERIFY_THROWS_EXCEPTION(
            std::runtime_error, table.insert(ui, { { QStringLiteral("DETALLE"), QStringLiteral("Otro") } }));
        break;
    case 1:
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, table.update(ui, 1, QStringLiteral("TOTAL"), QStringLiteral("7")));
        break;
    default:
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, table.remove(ui, 1));
    }
    // For every kind of write there is no GASTO row, and ILIBRE still holds row 1 with TOTAL 100.
    QCOMPARE(countRows(db, QStringLiteral("GASTO")), 0);
    QCOMPARE(countRows(db, QStringLiteral("ILIBRE")), 1);
    QCOMPARE(countRows(db, QStringLiteral("ILIBRE"), QStringLiteral("ID = 1 AND TOTAL = 100")), 1);
}

void TestEditableTable::aRowGoneMeanwhileIsRefused()
{
    TestDatabase test;
    execSql(test.db(), QStringLiteral("INSERT INTO CATEGORIA (ID, CATEGORIA) VALUES (1, 'Anillos')"));
    EditableTable table(test.db(), categories());
    // rows() is read once, as a grid would show it, before the row is deleted underneath it.
    const RowSet shown = table.rows();
    QCOMPARE(shown.size(), 1);
    // Another terminal deletes it while the grid still shows it.
    execSql(test.db(), QStringLiteral("DELETE FROM CATEGORIA WHERE ID = 1"));

    ScriptedInteraction edit;
    QVERIFY(!table.update(edit, 1, QStringLiteral("CATEGORIA"), QStringLiteral("Aretes")).has_value());
    // Both update and remove report kGone instead of acting on a row that no longer exists.
    QCOMPARE(edit.messages(), QStringList { EditableTable::kGone });
    ScriptedInteraction remove;
    QVERIFY(!table.remove(remove, 1));
    QCOMPARE(remove.messages(), QStringList { EditableTable::kGone });
    // The edit did not bring the row back.
    QCOMPARE(countRows(test.db(), QStringLiteral("CATEGORIA")), 0);
}

// The scripted interaction stops an operation that would show something with its locks still held; the same
// operation tells it once the transaction is over.
void TestEditableTable::nobodyIsToldAnythingWhileATransactionIsOpen()
{
    TestDatabase test;
    ScriptedInteraction ui;
    {
        // While tx is open, message, ask and error each throw std::logic_error instead of showing
        // anything.
        Transaction tx(test.db());
        QVERIFY_THROWS_EXCEPTION(std::logic_error, ui.message(QStringLiteral("Guardado")));
        QVERIFY_THROWS_EXCEPTION(std::logic_error, ui.ask(QStringLiteral("¿Seguro?")));
        QVERIFY_THROWS_EXCEPTION(std::logic_error, ui.error(QStringLiteral("Error")));
        tx.commit();
    }
    {
        // Leaving this scope without a commit also ends the transaction, so the message below must
        // then go through.
        Transaction rolledBack(test.db());
    }
    ui.message(QStringLiteral("Guardado"));
    QCOMPARE(ui.messages(), QStringList { QStringLiteral("Guardado") });
    // The refused ask left no question behind.
    QVERIFY(ui.questions().isEmpty());
}

QTEST_GUILESS_MAIN(TestEditableTable)
#include "TestEditableTable.moc"
