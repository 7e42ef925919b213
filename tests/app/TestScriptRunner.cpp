#include "app/Core.h"
#include "app/ScriptRunner.h"
#include "support/TestDatabase.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

class TestScriptRunner : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void playsStepsAndReportsEach();
};

void TestScriptRunner::playsStepsAndReportsEach()
{
    TestDatabase test;
    Core core(test.settings(), test.clock());
    core.openDatabase();
    ScriptRunner runner(core);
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
    QCOMPARE(results[4].value(QStringLiteral("step")).toInt(), 5);
}

QTEST_GUILESS_MAIN(TestScriptRunner)
#include "TestScriptRunner.moc"
