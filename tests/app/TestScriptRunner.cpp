/*
 * Plays JSON step scripts through ScriptRunner against a Core on a test database. A step can name
 * a window, a page, an operation, fields to fill, a row to select or a new date. run returns one
 * result object per step, holding its messages, error, step number, date and the page's field
 * values after the step.
 */
#include "app/Core.h"
#include "app/ScriptRunner.h"
#include "contracts/CustodyPage.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "support/TestDatabase.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

class TestScriptRunner : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void playsStepsAndReportsEach();
    void selectsARowBeyondTheLoadedBatch();
    void movesTheProgramsDateBetweenSteps();
};

void TestScriptRunner::playsStepsAndReportsEach()
{
    TestDatabase test;
    Core core(test.settings(), test.clock());
    core.openDatabase();
    ScriptRunner runner(core);
    // Step one is refused for identification "0"; step two sets only the identification, keeping
    // the other fields, so the insert succeeds. Step four names an absent field, yet step five
    // still runs.
    const QByteArray script = R"({"steps": [
        {"window": "Tflogin", "page": "Registro de Usuario/ Administrador", "operation": "Crear Registro/Admin",
         "fields": {"Identificacion": "0", "Nombres y Apellidos": "Ana", "Usuario": "admin", "Password": "123456",
                    "Repita/Password": "123456"}},
        {"window": "Tflogin", "page": "Registro de Usuario/ Administrador", "operation": "Crear Registro/Admin",
         "fields": {"Identificacion": "10"}},
        {"window": "Tflogin", "page": "Login", "operation": "Ingresar", "fields": {"Usuario:": "admin", "Login:": "123456"}},
        {"window": "Tflogin", "page": "Login", "fields": {"No existe": "x"}},
        {"window": "Tfmenu", "operation": "firstDisplay"}
    ]})";
    const QList<QJsonObject> results = runner.run(QJsonDocument::fromJson(script).object());
    QCOMPARE(results.size(), 5);
    QCOMPARE(results[0].value(QStringLiteral("messages")).toArray().first().toString(),
        QStringLiteral("Ingrese su identificacion ."));
    QCOMPARE(results[1].value(QStringLiteral("messages")).toArray().first().toString(),
        QStringLiteral("Datos insertados correctamente."));
    QVERIFY(results[2].value(QStringLiteral("messages")).toArray().isEmpty());
    QVERIFY(results[2].value(QStringLiteral("error")).isNull());
    QVERIFY(core.session().signedIn);
    QVERIFY(results[3].value(QStringLiteral("error")).toString().contains(QStringLiteral("No existe")));
    QVERIFY(results[4].value(QStringLiteral("error")).isNull());
    // Steps are numbered from 1, so the fifth result reports 5.
    QCOMPARE(results[4].value(QStringLiteral("step")).toInt(), 5);

    // Every line shows the page's fields after the step; a password box shows dots, never the password.
    const QJsonObject fields = results[0].value(QStringLiteral("fields")).toObject();
    QCOMPARE(fields.value(QStringLiteral("Usuario")).toString(), QStringLiteral("admin"));
    // The password box shows one U+25CF dot per character, six for "123456".
    QCOMPARE(fields.value(QStringLiteral("Password")).toString(), QString(6, QChar(0x25CF)));
    QVERIFY(results[4].value(QStringLiteral("fields")).toObject().isEmpty()); // the window's own event: no page
}

// A day's work past midnight: a step moves the date and keeps the time of day; a date that is none stops that step.
void TestScriptRunner::movesTheProgramsDateBetweenSteps()
{
    TestDatabase test;
    // The clock starts at 23:50 so the test can check that moving the date keeps the time of day.
    test.clock().set(QDateTime(QDate(2026, 12, 13), QTime(23, 50)));
    Core core(test.settings(), test.clock());
    core.openDatabase();
    ScriptRunner runner(core);
    // The runner moves this clock, the same one the Core reads.
    runner.setClock(test.clock());
    const QByteArray script = R"({"steps": [
        {"today": "2026-12-14"},
        {"today": "2026-02-31", "window": "Tfmenu", "operation": "activate"}
    ]})";
    const QList<QJsonObject> results = runner.run(QJsonDocument::fromJson(script).object());
    QCOMPARE(results.size(), 2);
    QVERIFY(results[0].value(QStringLiteral("error")).isNull());
    QCOMPARE(results[0].value(QStringLiteral("today")).toString(), QStringLiteral("2026-12-14"));
    // 31 February is no date, so that step fails naming it, and the clock stays at 2026-12-14
    // 23:50 from step one.
    QVERIFY(results[1].value(QStringLiteral("error")).toString().contains(QStringLiteral("2026-02-31")));
    QCOMPARE(test.clock().now(), QDateTime(QDate(2026, 12, 14), QTime(23, 50)));
}

void TestScriptRunner::selectsARowBeyondTheLoadedBatch()
{
    TestDatabase test;
    Core core(test.settings(), test.clock());
    core.openDatabase();
    {
        Transaction tx(core.database());
        // 120 contracts with dates going back one day each, so REGISTRO 117 lies beyond the first
        // loaded batch.
        for (int r = 1; r <= 120; ++r)
            Query(core.database(),
                QStringLiteral("INSERT INTO RETROVENTA (REGISTRO, FECHAI, CEDULA, PAGO) VALUES (:r, :f, '8', 'n')"))
                .bind(QStringLiteral("r"), r)
                .bind(QStringLiteral("f"), test.clock().today().addDays(-r))
                .exec();
        tx.commit();
    }
    core.menu().activate();
    // The list holds only 100 rows after activation, so selecting 117 requires the runner to load
    // further rows.
    QCOMPARE(core.custody().list(CustodyPage::kArticulos).size(), 100);
    ScriptRunner runner(core);
    const QJsonObject result = runner.runStep(QJsonDocument::fromJson(R"({"window": "Tfmenu",
        "page": "Invenatrio/Retroventa/Art. en custodia", "select": {"list": "Articulos", "where": {"REGISTRO": "117"}}})")
                                                  .object());
    QVERIFY2(
        result.value(QStringLiteral("error")).isNull(), qPrintable(result.value(QStringLiteral("error")).toString()));
    const RowSet rows = core.custody().list(CustodyPage::kArticulos);
    // The selected row of the reloaded list must be REGISTRO 117.
    QCOMPARE(rows.value(core.custody().selectedRow(CustodyPage::kArticulos), QStringLiteral("REGISTRO")).toInt(), 117);
}

QTEST_GUILESS_MAIN(TestScriptRunner)
#include "TestScriptRunner.moc"
