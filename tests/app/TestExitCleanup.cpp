/*
 * Checks the cleanup run on exit against a test database. RETROVENTA rows with PAGO 's' and
 * PLANSEPARE rows in state 'Cerrado' are deleted, and all other rows stay. A failing delete shows
 * as one message through the scripted interaction, and the later plan deletion still runs.
 */
#include "app/ExitCleanup.h"
#include "app/ScriptedInteraction.h"
#include "support/TestDatabase.h"

#include <QtTest>

class TestExitCleanup : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void deletesPaidContractsAndClosedPlans();
    void aFailureIsShownAndTheExitGoesOn();
};

void TestExitCleanup::deletesPaidContractsAndClosedPlans()
{
    TestDatabase test;
    Database& db = test.db();
    execSql(db, QStringLiteral("INSERT INTO RETROVENTA (REGISTRO, PAGO) VALUES (1, 's')"));
    execSql(db, QStringLiteral("INSERT INTO RETROVENTA (REGISTRO, PAGO) VALUES (2, 'n')"));
    // A NULL PAGO is not treated as paid: the expected count of two means rows 2 and 3 both
    // survive.
    execSql(db, QStringLiteral("INSERT INTO RETROVENTA (REGISTRO, PAGO) VALUES (3, NULL)"));
    execSql(db, QStringLiteral("INSERT INTO PLANSEPARE (ID, ESTADO) VALUES (1, 'Abierto')"));
    execSql(db, QStringLiteral("INSERT INTO PLANSEPARE (ID, ESTADO) VALUES (2, 'Cerrado')"));
    ScriptedInteraction ui;
    exitCleanup(db, ui);
    QVERIFY(ui.messages().isEmpty());
    QCOMPARE(countRows(db, QStringLiteral("RETROVENTA")), 2);
    QCOMPARE(countRows(db, QStringLiteral("RETROVENTA"), QStringLiteral("REGISTRO = 1")), 0);
    QCOMPARE(countRows(db, QStringLiteral("PLANSEPARE")), 1);
    QCOMPARE(countRows(db, QStringLiteral("PLANSEPARE"), QStringLiteral("ESTADO = 'Abierto'")), 1);
}

void TestExitCleanup::aFailureIsShownAndTheExitGoesOn()
{
    TestDatabase test;
    Database& db = test.db();
    execSql(db, QStringLiteral("INSERT INTO PLANSEPARE (ID, ESTADO) VALUES (2, 'Cerrado')"));
    // Renaming PAGO makes the RETROVENTA delete fail, so the error message appears, while the
    // closed plan is still removed afterwards.
    execSql(db, QStringLiteral("ALTER TABLE RETROVENTA ALTER COLUMN PAGO TO PAGO_X"));
    ScriptedInteraction ui;
    exitCleanup(db, ui);
    QCOMPARE(ui.messages().size(), 1);
    QVERIFY(ui.messages().first().startsWith(QStringLiteral("Error al eliminar retroventa: ")));
    QCOMPARE(countRows(db, QStringLiteral("PLANSEPARE")), 0);
}

QTEST_GUILESS_MAIN(TestExitCleanup)
#include "TestExitCleanup.moc"
