#include "app/Core.h"
#include "support/TestDatabase.h"
#include "ui/AmountLineEdit.h"
#include "ui/CustodyWidget.h"
#include "ui/PortfolioWidget.h"
#include "ui/WidgetInteraction.h"

#include <QApplication>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// A window with a box that has the focus first, then the amount box under test, 200 pixels wide.
struct Window
{
    explicit Window(QLineEdit* box)
        : amount(box)
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(other);
        layout->addWidget(amount);
        amount->setFixedWidth(200);
        amount->setAlignment(Qt::AlignRight);
        window.show();
        window.activateWindow();
        other->setFocus();
    }

    QWidget window;
    QLineEdit* other = new QLineEdit;
    QLineEdit* amount;
};

bool selectsOnClick(QLineEdit* edit)
{
    return edit->findChild<QObject*>(QStringLiteral("selectAllOnClick"), Qt::FindDirectChildrenOnly) != nullptr;
}

} // namespace

class TestAmountLineEdit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aClickIntoTheBoxSelectsWhatItShows_data();
    void aClickIntoTheBoxSelectsWhatItShows();
    void everyAmountBoxOfTheWindowsDoesIt();
};

void TestAmountLineEdit::aClickIntoTheBoxSelectsWhatItShows_data()
{
    QTest::addColumn<bool>("plain");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("amount box") << false << "25000"
                                << "25.000";
    QTest::newRow("plain box made to select") << true << "25000"
                                              << "25000";
}

void TestAmountLineEdit::aClickIntoTheBoxSelectsWhatItShows()
{
    QFETCH(bool, plain);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QLineEdit* box = plain ? new QLineEdit : new AmountLineEdit;
    if (plain)
        AmountLineEdit::selectAllOnClick(box);
    Window w(box);
    QVERIFY(QTest::qWaitForWindowActive(&w.window));
    box->setText(QStringLiteral("0"));
    QVERIFY(w.other->hasFocus());

    // Clicked left of the "0": the caret alone would go before it and 25000 would read 250.000.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    QVERIFY(box->hasFocus());
    QCOMPARE(box->selectedText(), QStringLiteral("0"));
    QTest::keyClicks(box, typed);
    QCOMPARE(box->text(), shown);

    // A second click in the box it already has places the caret, so the operator can correct one digit.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    QVERIFY(box->selectedText().isEmpty());

    // Leaving and coming back by a click selects again.
    QTest::mouseClick(w.other, Qt::LeftButton);
    QVERIFY(w.other->hasFocus());
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(4, box->height() / 2));
    QCOMPARE(box->selectedText(), shown);
}

void TestAmountLineEdit::everyAmountBoxOfTheWindowsDoesIt()
{
    TestDatabase test;
    Core core(test.settings(), test.clock());
    core.openDatabase();
    QWidget window;
    WidgetInteraction ui(&window);
    auto* portfolio = new PortfolioWidget(core, ui, &window);
    auto* custody = new CustodyWidget(core, ui, &window);
    // The money boxes of these two windows are plain boxes with their own filter; every other money box is an
    // AmountLineEdit.
    for (const char* name : { "precioCompraLineEdit", "precioVentaLineEdit", "retroventaPrecioCompraLineEdit",
             "prorrogaLineEdit", "precioVentaRVLineEdit" }) {
        const QList<QLineEdit*> boxes = portfolio->findChildren<QLineEdit*>(QString::fromLatin1(name));
        QVERIFY2(!boxes.isEmpty(), name);
        for (QLineEdit* box : boxes)
            QVERIFY2(selectsOnClick(box), name);
    }
    for (const char* name : { "precioCompraLineEdit", "precioVentaLineEdit" }) {
        QLineEdit* box = custody->findChild<QLineEdit*>(QString::fromLatin1(name));
        QVERIFY2(box, name);
        QVERIFY2(selectsOnClick(box), name);
    }
    AmountLineEdit amount;
    QVERIFY(selectsOnClick(&amount));
}

QTEST_MAIN(TestAmountLineEdit)
#include "TestAmountLineEdit.moc"
