/*
 * Qt Test cases for the application's start. One checks that the database is open and attached
 * exactly once by the time the login window is exposed, both when the file exists and when start
 * must create it. The other checks that an exception thrown from an event handler reaches the
 * operator as a message box and the run goes on. main builds the project's own application object
 * instead of using QTEST_MAIN, and the exception case depends on that object.
 */
#include "app/Core.h"
#include "support/MessageBoxAnswerer.h"
#include "support/TestDatabase.h"
#include "ui/Application.h"
#include "ui/LoginWindow.h"

#include <QFile>
#include <QTimer>
#include <QtTest>
#include <stdexcept>

class TestStartUp : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void attachesOnceBeforeTheLoginWindow_data();
    void attachesOnceBeforeTheLoginWindow();
    void anExceptionEscapingAnEventIsShownAndTheProgramGoesOn();
};

void TestStartUp::attachesOnceBeforeTheLoginWindow_data()
{
    QTest::addColumn<bool>("firstStart");
    QTest::newRow("existing file") << false;
    QTest::newRow("first start creates the file") << true;
}

void TestStartUp::attachesOnceBeforeTheLoginWindow()
{
    QFETCH(bool, firstStart);
    TestDatabase test;
    // Removing the file TestDatabase prepared sends start down the first-start path; QVERIFY fails
    // the row if there was no file to remove.
    if (firstStart)
        QVERIFY(QFile::remove(test.path()));
    Application application(test.settings(), test.clock());
    application.start();
    application.show();
    QVERIFY(QTest::qWaitForWindowExposed(&application.login()));
    // Runs events still queued after the window appeared, so a late second attach would also be
    // counted.
    QCoreApplication::processEvents();
    QVERIFY(application.core().database().isOpen());
    QCOMPARE(application.core().database().attachments(), 1);
    application.login().hide();
}

void TestStartUp::anExceptionEscapingAnEventIsShownAndTheProgramGoesOn()
{
    // Thrown from the event loop on its next pass, after the answerer below exists; the box must
    // show the exception's message word for word.
    QTimer::singleShot(0, []() { throw std::runtime_error("La prueba falló a propósito."); });
    // The box the window edge shows: read and closed.
    MessageBoxAnswerer boxes;
    QTRY_COMPARE(boxes.texts, QStringList { QStringLiteral("La prueba falló a propósito.") });
}

int main(int argc, char** argv)
{
    ValmoraApplication app(argc, argv);
    // A fixed 96 DPI keeps font sizes independent of the screen the tests run on.
    app.setAttribute(Qt::AA_Use96Dpi, true);
    TestStartUp test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "TestStartUp.moc"
