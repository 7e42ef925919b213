/*
 * Drives the client panel widget with real key presses, mouse clicks and the system clipboard,
 * then checks what the edits show and what the ClientPanel model and its test database hold. Each
 * test builds a fresh PanelFixture, so the database, model, window and panel start over every
 * time. The cases cover a Ctrl+C that copies a whole field in some edits, the digits-only contact
 * field, the lookup that Return in the identity field starts, the buttons with their messages and
 * saved row, and the panel's size limits.
 */
#include "contracts/ClientPanel.h"
#include "db/Query.h"
#include "support/MessageBoxAnswerer.h"
#include "support/TestDatabase.h"
#include "ui/ClientPanelWidget.h"
#include "ui/WidgetInteraction.h"

#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// The panel on a window of its own, with the operation window's kind of interaction.
struct PanelFixture
{
    // The interaction is created before the panel because the panel is handed it by reference. The
    // window is shown so that key events and focus reach the edits, and it is sized to the same
    // 1000 by 80 box that fitsBesideEverythingAt1024 checks.
    PanelFixture()
    {
        ui = std::make_unique<WidgetInteraction>(&window);
        panel = new ClientPanelWidget(model, *ui, &window);
        window.resize(1000, 80);
        window.show();
    }
    // Searches only under the panel, by object name; it returns null when no child of type T has
    // that name, and the callers dereference the result at once.
    template <typename T> T* find(const char* name) { return panel->findChild<T*>(QString::fromLatin1(name)); }

    // Members are built in declaration order, so the database must come before the model, which is
    // built on test.db().
    TestDatabase test;
    ClientPanel model { test.db() };
    QWidget window;
    std::unique_ptr<WidgetInteraction> ui;
    // The window is its Qt parent and deletes it, so the fixture keeps only a plain pointer.
    ClientPanelWidget* panel = nullptr;
};

} // namespace

class TestClientPanelWidget : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void ctrlCCopiesTheWholeField_data();
    void ctrlCCopiesTheWholeField();
    void contactoTakesDigitsOnly();
    void returnInIdentificacionSearches();
    void buttonsRunThePanel();
    void fitsBesideEverythingAt1024();
};

// Each row names an edit and gives what Ctrl+C must leave on the clipboard after "12345 Ana" is
// typed and its first two characters are selected.
void TestClientPanelWidget::ctrlCCopiesTheWholeField_data()
{
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("copied");
    QTest::newRow("Cliente") << "clienteLineEdit"
                             << "12345 Ana";
    QTest::newRow("Exp. Cedula") << "expCedulaLineEdit"
                                 << "12345 Ana";
    // Contacto drops the space and the letters as they are typed, so its whole text, and therefore
    // the copy, is "12345".
    QTest::newRow("Contacto") << "contactoLineEdit"
                              << "12345";
    // Elsewhere Ctrl+C keeps its usual meaning: the selection.
    QTest::newRow("Residencia") << "residenciaLineEdit"
                                << "12";
}

void TestClientPanelWidget::ctrlCCopiesTheWholeField()
{
    QFETCH(QString, edit);
    QFETCH(QString, copied);
    PanelFixture f;
    auto* line = f.panel->findChild<QLineEdit*>(edit);
    QVERIFY(line);
    QTest::keyClicks(line, QStringLiteral("12345 Ana"));
    // Selects only "12", so the Residencia row can tell a copy of the selection apart from a copy
    // of the whole field.
    line->setSelection(0, 2);
    // The clipboard is seeded with other text, so a Ctrl+C that copied nothing fails the
    // comparison instead of passing on stale content.
    QGuiApplication::clipboard()->setText(QStringLiteral("antes"));
    QTest::keyClick(line, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), copied);
}

void TestClientPanelWidget::contactoTakesDigitsOnly()
{
    PanelFixture f;
    auto* contacto = f.find<QLineEdit>("contactoLineEdit");
    // Of "31a0-5 x.9" only the digits 3, 1, 0, 5 and 9 get in, giving "31059".
    QTest::keyClicks(contacto, QStringLiteral("31a0-5 x.9"));
    QCOMPARE(contacto->text(), QStringLiteral("31059"));
    // Backspace removes the final 9 ("3105"), Left puts the cursor before the 5, and Delete
    // removes it, which leaves "310".
    QTest::keyClick(contacto, Qt::Key_Backspace);
    QTest::keyClick(contacto, Qt::Key_Left);
    QTest::keyClick(contacto, Qt::Key_Delete);
    QCOMPARE(contacto->text(), QStringLiteral("310"));
    // After both pastes the expected text is "31077": the paste of "300 123", which holds a space,
    // changes nothing, while the all-digit "77" is appended at the cursor.
    QGuiApplication::clipboard()->setText(QStringLiteral("300 123"));
    QTest::keyClick(contacto, Qt::Key_V, Qt::ControlModifier);
    QGuiApplication::clipboard()->setText(QStringLiteral("77"));
    QTest::keyClick(contacto, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(contacto->text(), QStringLiteral("31077"));
    // The model's field matches the edit, so typed and pasted text both reach ClientPanel.
    QCOMPARE(f.model.field(ClientPanel::kContacto), QStringLiteral("31077"));
}

void TestClientPanelWidget::returnInIdentificacionSearches()
{
    PanelFixture f;
    // The client row is inserted after the fixture is built, so pressing Return has to query the
    // database then; nothing loaded at construction could hold it.
    execSql(f.test.db(),
        QStringLiteral("INSERT INTO CLIENTE (CEDULA, NOMBRES, EXP, TEL, RESIDENCIA, SEXO) "
                       "VALUES ('8001234', 'Luis Mora', 'Cali', '3157778899', 'Barrio Centro', 'F')"));
    QTest::keyClicks(f.find<QLineEdit>("identificacionLineEdit"), QStringLiteral("8001234"));
    QTest::keyClick(f.find<QLineEdit>("identificacionLineEdit"), Qt::Key_Return);
    QCOMPARE(f.find<QLineEdit>("clienteLineEdit")->text(), QStringLiteral("Luis Mora"));
    QCOMPARE(f.find<QLineEdit>("expCedulaLineEdit")->text(), QStringLiteral("Cali"));
    QCOMPARE(f.find<QLineEdit>("contactoLineEdit")->text(), QStringLiteral("3157778899"));
    QCOMPARE(f.find<QLineEdit>("residenciaLineEdit")->text(), QStringLiteral("Barrio Centro"));
    // The SEXO value "F" from the row becomes the combo's current text.
    QCOMPARE(f.find<QComboBox>("sexoComboBox")->currentText(), QStringLiteral("F"));
}

void TestClientPanelWidget::buttonsRunThePanel()
{
    PanelFixture f;
    // Waits for activation because the focus check further down reads the window's focus widget.
    QVERIFY(QTest::qWaitForWindowActive(&f.window));
    auto* identificacion = f.find<QLineEdit>("identificacionLineEdit");
    auto* sexo = f.find<QComboBox>("sexoComboBox");
    QVERIFY(sexo->isEditable());
    QCOMPARE(sexo->count(), 2);
    QCOMPARE(sexo->itemText(0), QStringLiteral("M"));
    QCOMPARE(sexo->itemText(1), QStringLiteral("F"));
    // Notificaciones starts disabled on an empty panel.
    QVERIFY(!f.find<QPushButton>("notificacionesButton")->isEnabled());

    QTest::keyClicks(identificacion, QStringLiteral("12345"));
    QTest::keyClicks(f.find<QLineEdit>("clienteLineEdit"), QStringLiteral("Marta Ruiz"));
    QTest::keyClicks(sexo, QStringLiteral("X")); // free text may be typed too
    QCOMPARE(f.model.field(ClientPanel::kSexo), QStringLiteral("X"));
    // Goes back to item 1, "F", which is what the saved row is later checked for.
    sexo->setCurrentIndex(1);
    // From here on, boxes.texts collects the message texts in order, and the comparisons below
    // read them.
    MessageBoxAnswerer boxes;
    QTest::mouseClick(f.find<QPushButton>("nuevoClienteButton"), Qt::LeftButton);
    // "12345" has five digits, one short of the six the message asks for, so nothing is saved on
    // this click.
    QCOMPARE(boxes.texts, QStringList { QStringLiteral("La identificación debe tener entre 6 y 10 dígitos.") });
    // The cursor waits in the identity for the window's next activation.
    QCOMPARE(f.window.focusWidget(), identificacion);

    // End then 6 turns the identity into "123456", six digits, so the second click saves.
    QTest::keyClick(identificacion, Qt::Key_End);
    QTest::keyClick(identificacion, Qt::Key_6);
    QTest::mouseClick(f.find<QPushButton>("nuevoClienteButton"), Qt::LeftButton);
    QCOMPARE(boxes.texts.last(), QStringLiteral("Registro Guardado"));
    // Exactly one row must hold the typed identity, the name and the F chosen earlier.
    QCOMPARE(countRows(f.test.db(), QStringLiteral("CLIENTE"),
                 QStringLiteral("CEDULA = '123456' AND NOMBRES = 'Marta Ruiz' AND SEXO = 'F'")),
        1);

    // Limpiar empties the text fields but leaves the combo on F.
    QTest::mouseClick(f.find<QPushButton>("limpiarButton"), Qt::LeftButton);
    QVERIFY(identificacion->text().isEmpty());
    QVERIFY(f.find<QLineEdit>("clienteLineEdit")->text().isEmpty());
    QCOMPARE(sexo->currentText(), QStringLiteral("F"));
}

void TestClientPanelWidget::fitsBesideEverythingAt1024()
{
    PanelFixture f;
    // The operation window is 1024 wide at most; its frame and margins take a little.
    QVERIFY2(
        f.panel->minimumSizeHint().width() <= 1000, qPrintable(QString::number(f.panel->minimumSizeHint().width())));
    // The height limit is the 80 pixels of the fixture's window.
    QVERIFY(f.panel->sizeHint().height() <= 80);
}

QTEST_MAIN(TestClientPanelWidget)
#include "TestClientPanelWidget.moc"
