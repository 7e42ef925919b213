/*
 * Checks that AUX, the one-row table the documents read their selection from, keeps a single row
 * however many times writeAux runs, with each write setting the fields it carries and, as the
 * final comparisons expect, leaving the other fields as an earlier write left them.
 */
#include "db/Query.h"
#include "reports/AuxRow.h"
#include "support/TestDatabase.h"

#include <QtTest>

class TestAuxRow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void firstWriteCreatesTheRowAndLaterWritesEditIt();
};

void TestAuxRow::firstWriteCreatesTheRowAndLaterWritesEditIt()
{
    TestDatabase test;
    Database& db = test.db();
    QCOMPARE(countRows(db, QStringLiteral("AUX")), 0);

    AuxValues contract;
    contract.reg = 7;
    writeAux(db, contract);
    AuxValues day;
    day.fecha = QDate(2026, 12, 1);
    day.mes = 12;
    day.ano = 2026;
    writeAux(db, day);
    // A second document overwrites the first one's selection: the last writer wins.
    AuxValues statement;
    statement.reg = 9;
    statement.cedula = QStringLiteral("0012345");
    writeAux(db, statement);

    // Three writes give one row. REG and CEDULA come from the last write, FECHA, MES and ANO
    // survive from the second, and IDPLAN, which no write set, stays null.
    QCOMPARE(countRows(db, QStringLiteral("AUX")), 1);
    Query row(db, QStringLiteral("SELECT REG, CEDULA, FECHA, MES, ANO, IDPLAN FROM AUX"));
    row.exec();
    QVERIFY(row.next());
    QCOMPARE(row.value(0).toInt(), 9);
    QCOMPARE(row.value(1).toString(), QStringLiteral("0012345"));
    QCOMPARE(row.value(2).toDate(), QDate(2026, 12, 1));
    QCOMPARE(row.value(3).toInt(), 12);
    QCOMPARE(row.value(4).toInt(), 2026);
    QVERIFY(row.value(5).isNull());
}

QTEST_GUILESS_MAIN(TestAuxRow)
#include "TestAuxRow.moc"
