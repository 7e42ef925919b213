#include "app/Core.h"
#include "db/Query.h"
#include "support/TestDatabase.h"
#include "ui/MenuWindow.h"
#include "ui/WidgetInteraction.h"

#include <QMessageBox>
#include <QTimer>
#include <QtTest>

class TestMenuWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void scalesTo1280x1024();
    void warnsAboutOldDelinquentRowsAndCleansUpOnClose();
    void fitsA1024x768Screen();
};

void TestMenuWindow::scalesTo1280x1024()
{
    TestDatabase test;
    Core core(test.settings(), test.clock());
    core.openDatabase();
    MenuWindow menu(core);
    menu.resize(1024, 740);
    QWidget* child = menu.centralWidget();
    child->setGeometry(QRect(0, 30, 1024, 600));
    menu.AjustarFormulario(QSize(1024, 768));
    QCOMPARE(menu.size(), QSize(1024, 740));
    menu.AjustarFormulario(QSize(1280, 1024));
    QCOMPARE(menu.size(), QSize(1280, 987)); // 740 × 4/3 = 986.67
    QCOMPARE(child->geometry(), QRect(0, 40, 1280, 800));
}

void TestMenuWindow::warnsAboutOldDelinquentRowsAndCleansUpOnClose()
{
    TestDatabase test;
    Core core(test.settings(), test.clock());
    core.openDatabase();
    Query(core.database(), QStringLiteral("INSERT INTO CARTERA (ID, FECHATRPASO) VALUES (1, :d)"))
        .bind(QStringLiteral("d"), QDate::currentDate().addDays(-6))
        .exec();
    execSql(core.database(), QStringLiteral("INSERT INTO RETROVENTA (REGISTRO, PAGO) VALUES (1, 's')"));

    MenuWindow menu(core);
    QStringList shown;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&shown]() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(w); box && box->isVisible()) {
                shown << box->text();
                box->accept();
            }
        }
    });
    poll.start(20);
    menu.show();
    QTRY_COMPARE(shown, QStringList { QStringLiteral("¡Hay registros con más de 5 días en cartera de morosos!") });
    menu.close();
    QCOMPARE(countRows(core.database(), QStringLiteral("RETROVENTA")), 0);
}

void TestMenuWindow::fitsA1024x768Screen()
{
    TestDatabase test;
    Core core(test.settings(), test.clock());
    core.openDatabase();
    MenuWindow menu(core);
    QVERIFY(menu.minimumSizeHint().width() <= 1024);
    QVERIFY(menu.minimumSizeHint().height() <= 768);
}

QTEST_MAIN(TestMenuWindow)
#include "TestMenuWindow.moc"
