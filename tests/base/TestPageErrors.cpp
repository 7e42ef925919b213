/*
 * Checks how Page::run reports failures. Whatever an operation throws, whether a standard
 * exception, a database error, an unknown-field lookup or a plain int, is turned into exactly one
 * error shown through the interaction, and run returns false. Asking for an operation that was
 * never added, running a disabled one, or setting an undeclared field is a different case: it
 * throws ScriptError to the caller and shows nothing. ThrowingPage registers one operation per
 * kind of failure. The data-driven test pairs each operation name with the exact error text
 * expected.
 */
#include "app/ScriptedInteraction.h"
#include "base/Errors.h"
#include "base/Page.h"
#include "db/DbError.h"

#include <QtTest>
#include <stdexcept>

namespace {

// A page whose operations throw what the core may throw.
class ThrowingPage : public Page
{
public:
    ThrowingPage()
        : Page(QStringLiteral("Tprueba"), QStringLiteral("Prueba"))
    {
        // Only "Campo" is declared, so the "campo" operation's lookup of "No existe" fails inside
        // a running operation and is shown as an error, not thrown to the script.
        declareField(QStringLiteral("Campo"));
        addOperation(QStringLiteral("argumento"), [](Interaction&) { throw std::invalid_argument("valor no válido"); });
        // The third argument is a prefix that run puts in front of the exception's own text,
        // giving "Error al guardar: La base falló."
        addOperation(
            QStringLiteral("base"), [](Interaction&) { throw DbError(QStringLiteral("La base falló.")); },
            QStringLiteral("Error al guardar: "));
        addOperation(QStringLiteral("campo"), [this](Interaction&) { field(QStringLiteral("No existe")); });
        // An int is not an exception class, so this reaches the generic "Error inesperado"
        // message, which carries no text from the throw.
        addOperation(QStringLiteral("otro"), [](Interaction&) { throw 42; });
        addOperation(QStringLiteral("apagada"), [](Interaction&) {});
        // Added and then disabled, so asking to run it is the script's fault and throws
        // ScriptError instead of showing an error.
        setEnabled(QStringLiteral("apagada"), false);
    }
};

} // namespace

class TestPageErrors : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void whateverAnOperationThrowsIsShown_data();
    void whateverAnOperationThrowsIsShown();
    void aScriptAskingForWhatIsNotThereIsTheScriptsFault();
};

void TestPageErrors::whateverAnOperationThrowsIsShown_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("error");
    QTest::newRow("invalid argument") << QStringLiteral("argumento") << QStringLiteral("valor no válido");
    QTest::newRow("database, after the prefix")
        << QStringLiteral("base") << QStringLiteral("Error al guardar: La base falló.");
    QTest::newRow("an unknown field inside the operation")
        << QStringLiteral("campo") << QStringLiteral("campo desconocido: No existe");
    QTest::newRow("not an exception class")
        << QStringLiteral("otro") << QStringLiteral("Error inesperado: la operación se detuvo sin terminar.");
}

void TestPageErrors::whateverAnOperationThrowsIsShown()
{
    QFETCH(QString, operation);
    QFETCH(QString, error);
    ThrowingPage page;
    ScriptedInteraction ui;
    // The false result and the single shown error come together; no row expects more than one
    // message.
    QVERIFY(!page.run(operation, ui));
    QCOMPARE(ui.errors(), QStringList { error });
}

void TestPageErrors::aScriptAskingForWhatIsNotThereIsTheScriptsFault()
{
    ThrowingPage page;
    ScriptedInteraction ui;
    QVERIFY_THROWS_EXCEPTION(ScriptError, page.run(QStringLiteral("no existe"), ui));
    QVERIFY_THROWS_EXCEPTION(ScriptError, page.run(QStringLiteral("apagada"), ui));
    QVERIFY_THROWS_EXCEPTION(ScriptError, page.setField(QStringLiteral("No existe"), QStringLiteral("x")));
    // None of the three ScriptErrors left anything in the interaction's error list.
    QVERIFY(ui.errors().isEmpty());
}

QTEST_GUILESS_MAIN(TestPageErrors)
#include "TestPageErrors.moc"
