#include "app/Core.h"
#include "app/ExitSequence.h"
#include "app/MenuModel.h"
#include "app/ScriptedInteraction.h"
#include "base/Session.h"
#include "cash/CashBoxPage.h"
#include "contracts/ClientPanel.h"
#include "contracts/IntakeSubPage.h"
#include "db/Query.h"
#include "inventory/PurchasesPage.h"
#include "support/CloudStandIn.h"
#include "support/MessageBoxAnswerer.h"
#include "support/Seed.h"
#include "support/SkipOrFail.h"
#include "support/TestDatabase.h"
#include "ui/MenuWindow.h"
#include "ui/Style.h"
#include "ui/WidgetInteraction.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QStatusBar>
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QToolBar>
#include <QtTest>

class TestMenuWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // AjustarFormulario scales the window and its children by the ratio of the given screen size
    // to 1024 × 768.
    void scalesTo1280x1024();
    void warnsAboutOldDelinquentRowsAndCleansUpOnClose();
    void fitsA1024x768Screen();
    void toolbarPicturesComeFromTheIconTheme();
    void toolbarEntriesShowAShortNameUnderThePicture();
    void aRefusedUploadStillLetsTheOperatorLeave();
    void statusLineTellsSilentSavesAndAClosedBox();
    void captionsAndFiguresShowWholeAt1024x768();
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
    // At the base size of 1024 × 768 the ratio is 1, so nothing changes.
    menu.AjustarFormulario(QSize(1024, 768));
    QCOMPARE(menu.size(), QSize(1024, 740));
    menu.AjustarFormulario(QSize(1280, 1024));
    QCOMPARE(menu.size(), QSize(1280, 987)); // 740 × 4/3 = 986.67
    // The child is scaled by 1280/1024 across and 1024/768 down: a top of 30 becomes 40, and a
    // height of 600 becomes 800.
    QCOMPARE(child->geometry(), QRect(0, 40, 1280, 800));
}

void TestMenuWindow::warnsAboutOldDelinquentRowsAndCleansUpOnClose()
{
    TestDatabase test;
    Core core(test.settings(), test.clock());
    core.openDatabase();
    // The CARTERA row is dated six days before the real current date, one day past the five-day
    // limit the warning names.
    Query(core.database(), QStringLiteral("INSERT INTO CARTERA (ID, FECHATRPASO) VALUES (1, :d)"))
        .bind(QStringLiteral("d"), QDate::currentDate().addDays(-6))
        .exec();
    // A RETROVENTA row marked PAGO 's' is seeded so the close can be checked to remove it.
    execSql(core.database(), QStringLiteral("INSERT INTO RETROVENTA (REGISTRO, PAGO) VALUES (1, 's')"));

    MenuWindow menu(core);
    MessageBoxAnswerer boxes;
    menu.show();
    // The warning appears once the window is shown, not when it is constructed.
    QTRY_COMPARE(
        boxes.texts, QStringList { QStringLiteral("¡Hay registros con más de 5 días en cartera de morosos!") });
    menu.close();
    // Closing the window is expected to delete the seeded RETROVENTA row.
    QCOMPARE(countRows(core.database(), QStringLiteral("RETROVENTA")), 0);
}

void TestMenuWindow::fitsA1024x768Screen()
{
    TestDatabase test;
    Core core(test.settings(), test.clock());
    core.openDatabase();
    MenuWindow menu(core);
    // Only the minimum size hint is checked; the window is never shown in this test.
    QVERIFY(menu.minimumSizeHint().width() <= 1024);
    QVERIFY(menu.minimumSizeHint().height() <= 768);
}

namespace {
// How much of a picture shows: the sum of its pixels' opacity.
double ink(const QImage& image)
{
    // Each pixel adds its alpha from 0 to 1, so a fully opaque 28 × 28 picture sums to 784.
    double sum = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            sum += image.pixelColor(x, y).alphaF();
    return sum;
}
} // namespace

void TestMenuWindow::toolbarPicturesComeFromTheIconTheme()
{
    // The style and icon theme are applied to the whole application before the window is built, so
    // its actions pick up the themed icons.
    applyAmethystStyle(*qApp);
    applyIconTheme();
    // Without this theme icon the test cannot check anything; VALMORA_SKIP_OR_FAIL decides between
    // skipping and failing.
    if (!QIcon::hasThemeIcon(QStringLiteral("document-send")))
        VALMORA_SKIP_OR_FAIL("the Adwaita icon theme is not installed (scripts/install-deps installs it)");
    TestDatabase test;
    Core core(test.settings(), test.clock());
    core.openDatabase();
    MenuWindow menu(core);
    auto* toolbar = menu.findChild<QToolBar*>(QStringLiteral("menuToolBar"));
    QVERIFY(toolbar);

    QSet<QString> names;
    QSet<QByteArray> pictures;
    int entries = 0;
    for (QAction* action : toolbar->actions()) {
        // Only entries with an object name count as real toolbar entries.
        if (action->objectName().isEmpty())
            continue; // the spacer and the date
        ++entries;
        QVERIFY2(!action->icon().name().isEmpty(), qPrintable(action->text()));
        names.insert(action->icon().name());
        const QImage normal = action->icon().pixmap(28, QIcon::Normal).toImage();
        QVERIFY2(!normal.isNull(), qPrintable(action->text()));
        // The raw pixel bytes are kept so that two names drawing the same picture would still be
        // caught as a duplicate.
        pictures.insert(QByteArray(reinterpret_cast<const char*>(normal.constBits()), normal.sizeInBytes()));
        // A disabled entry is drawn greyed out and faded, plainly unlike an enabled one.
        const QImage disabled
            = action->icon().pixmap(28, QIcon::Disabled).toImage().convertToFormat(QImage::Format_ARGB32);
        QVERIFY2(disabled != normal, qPrintable(action->text()));
        // A disabled picture must carry less than half the opacity of the normal one.
        QVERIFY2(ink(disabled) < 0.5 * ink(normal), qPrintable(action->text()));
    }
    QCOMPARE(entries, 14);
    // Fourteen entries, fourteen distinct theme names and fourteen distinct pictures: no entry
    // reuses another's icon.
    QCOMPARE(names.size(), entries); // every entry its own picture
    QCOMPARE(pictures.size(), entries);
    QVERIFY(menu.toolbarAction(QStringLiteral("Reportes")));
}

void TestMenuWindow::toolbarEntriesShowAShortNameUnderThePicture()
{
    TestDatabase test;
    Core core(test.settings(), test.clock());
    core.openDatabase();
    MenuWindow menu(core);
    auto* toolbar = menu.findChild<QToolBar*>(QStringLiteral("menuToolBar"));
    QVERIFY(toolbar);
    QCOMPARE(toolbar->toolButtonStyle(), Qt::ToolButtonTextUnderIcon);
    QSet<QString> labels;
    for (QAction* action : toolbar->actions()) {
        if (action->objectName().isEmpty())
            continue;
        // A word or two under the picture; the hint, longer, stays the tool tip.
        QVERIFY2(!action->text().isEmpty() && action->text().size() <= 13, qPrintable(action->toolTip()));
        QVERIFY(!action->toolTip().isEmpty());
        labels.insert(action->text());
    }
    QCOMPARE(labels.size(), 14);
    // The short label differs from the longer hint the entry is found by.
    QCOMPARE(menu.toolbarAction(QStringLiteral("Movimiento de Caja"))->text(), QStringLiteral("Mov. Caja"));

    // At 1024 × 768 every entry shows whole, none behind the toolbar's overflow arrow.
    menu.resize(1024, 768);
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    // When this variable names a folder, a screenshot of the window at this size is saved there.
    const QString dump = qEnvironmentVariable("VALMORA_SCREENSHOT_DUMP");
    if (!dump.isEmpty())
        menu.grab().save(dump + QStringLiteral("/menu-1024x768.png"));
    for (QAction* action : toolbar->actions()) {
        if (action->objectName().isEmpty())
            continue;
        QWidget* button = toolbar->widgetForAction(action);
        QVERIFY2(button && button->isVisible(), qPrintable(action->text()));
        // A button whose right edge reaches the toolbar's width would sit behind the overflow
        // arrow.
        QVERIFY2(button->geometry().right() < toolbar->width(), qPrintable(action->text()));
    }
}

void TestMenuWindow::aRefusedUploadStillLetsTheOperatorLeave()
{
    TestDatabase test;
    // The temporary folder stands in for the backup drive and is removed when the test ends.
    QTemporaryDir drive;
    CloudStandIn server;
    // The cloud answers, but refuses the sync account's sign-in.
    server.setAccount(QStringLiteral("clave"), QStringLiteral("sync@valmora.test"), QStringLiteral("otra"), "t");
    Settings& settings = test.settings();
    settings.setValue(QStringLiteral("cloud/databaseUrl"), server.baseUrl());
    settings.setValue(QStringLiteral("cloud/signInUrl"), server.signInUrl());
    settings.setValue(QStringLiteral("cloud/probeUrl"), server.probeUrl());
    settings.setValue(QStringLiteral("cloud/caFile"), TestCertificates::get().caFile);
    settings.setValue(QStringLiteral("cloud/apiKey"), QStringLiteral("clave"));
    settings.setValue(QStringLiteral("cloud/email"), QStringLiteral("sync@valmora.test"));
    settings.setValue(QStringLiteral("cloud/password"), QStringLiteral("secreta"));
    settings.setValue(QStringLiteral("backup/folder"), drive.path());
    Core core(test.settings(), test.clock());
    core.openDatabase();
    MenuWindow menu(core);
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));

    // "Sí" to the question, "Reintentar" once, then "Salir sin subir"; any other box is read and closed.
    QStringList failures;
    // Message boxes run their own event loop while shown, so a repeating timer is the only way to
    // answer them during close(); it checks every top-level box every 5 ms.
    QTimer operatorHand;
    connect(&operatorHand, &QTimer::timeout, [&] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* box = qobject_cast<QMessageBox*>(window);
            if (!box || !box->isVisible())
                continue;
            if (box->objectName() == QLatin1String("subidaFallidaBox")) {
                failures << box->text();
                // The first failure is answered with Reintentar, the second with Salir sin subir,
                // which makes exactly two failures.
                const QString choice
                    = failures.size() == 1 ? QStringLiteral("Reintentar") : QStringLiteral("Salir sin subir");
                for (QAbstractButton* button : box->buttons()) {
                    if (button->text() == choice)
                        button->click();
                }
            } else if (QAbstractButton* yes = box->button(QMessageBox::Yes)) {
                yes->click();
            } else {
                box->accept();
            }
        }
    });
    operatorHand.start(5);
    // programEnds is the exit sequence's signal that the close has finished, whatever the upload
    // did.
    QSignalSpy ends(&core.exitSequence(), &ExitSequence::programEnds);
    // close() is expected to return true, so the window is allowed to close.
    QVERIFY(menu.close());
    QVERIFY(ends.wait(5000));
    // One failure for the first attempt and one for the retry; the text begins with the upload
    // error prefix.
    QCOMPARE(failures.size(), 2);
    QVERIFY2(failures.first().startsWith(QStringLiteral("Error al subir datos: ")), qPrintable(failures.first()));
    QVERIFY(!menu.isVisible());
    // Even with the upload refused, one backup file is written into the drive's CopiaDeSeguridad
    // folder.
    QCOMPARE(QDir(drive.filePath(QStringLiteral("CopiaDeSeguridad"))).entryList(QDir::Files).size(), 1);
}

namespace {

void pick(Page& page, const QString& list, const QString& column, const QString& value)
{
    // Scans the page's named list for the first row whose column, read as text, equals value and
    // selects it. If no row matches, QFAIL records the failure.
    const RowSet rows = page.list(list);
    for (int row = 0; row < rows.size(); ++row) {
        if (toText(rows.value(row, column)) == value) {
            page.selectRow(list, row);
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("%1 no está en %2").arg(value, list)));
}

// A shop with a supplier, a gold category and a registered client, signed in as an administrator.
void seedShop(Core& core)
{
    // Two categories of different kinds, one gold subcategory, one supplier and one client give
    // both the intake and purchase pages what they need.
    Database& db = core.database();
    execSql(db, QStringLiteral("INSERT INTO CLIENTES (ID, NOMBRES) VALUES (4, 'JOYERIA EL DORADO')"));
    execSql(db, QStringLiteral("INSERT INTO CATEGORIA (ID, CATEGORIA, DES) VALUES (1, 'ANILLOS', 'ORO')"));
    execSql(db, QStringLiteral("INSERT INTO CATEGORIA (ID, CATEGORIA, DES) VALUES (2, 'NEVERAS', 'ELECTRODOMESTICO')"));
    execSql(db, QStringLiteral("INSERT INTO CATEGORIA1 (IDCATEGORIA, SUBCATEGORIA) VALUES (1, 'ORO 24K')"));
    seedClient(db, QStringLiteral("0012345678"), QStringLiteral("María Peña"));
    // The session is set to admin and signed in directly, without the login window.
    core.session().role = QStringLiteral("admin");
    core.session().signedIn = true;
}

// What a widget shows of its text is all of it: the text fits the room the style leaves for it.
bool showsWhole(QComboBox* combo)
{
    // The style option mirrors the combo's state, so the style reports the same edit-field
    // rectangle it uses when painting.
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    option.currentText = combo->currentText();
    const QRect field
        = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, combo);
    // The text fits when its advance in the combo's own font is no wider than that field.
    return combo->fontMetrics().horizontalAdvance(combo->currentText()) <= field.width();
}

// The width a header's caption needs, its widest line and the style's margins.
int captionWidth(QHeaderView* header, int section)
{
    int widest = 0;
    // Multi-line captions are split on newlines, and only the widest line counts.
    const QString caption = header->model()->headerData(section, Qt::Horizontal).toString();
    for (const QString& line : caption.split(QLatin1Char('\n')))
        widest = qMax(widest, header->fontMetrics().horizontalAdvance(line));
    // The header margin is added on both sides of the text.
    return widest + 2 * header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
}

} // namespace

// Saves that show no message of their own say so on the status line, and the line warns while the daily box is
// closed, until it is opened.
void TestMenuWindow::statusLineTellsSilentSavesAndAClosedBox()
{
    TestDatabase test;
    Core core(test.settings(), test.clock());
    core.openDatabase();
    seedShop(core);
    MenuWindow menu(core);
    MessageBoxAnswerer boxes;
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    auto* closed = menu.findChild<QLabel*>(QStringLiteral("cajaCerradaLabel"));
    QVERIFY(closed);
    // The closed-box warning shows from the start, because no daily box has been opened yet.
    QVERIFY(!closed->isHidden());
    QCOMPARE(closed->text(), MenuWindow::kBoxClosedWarning);

    // The pages are driven without widgets; the status line is read from the window to see what
    // they reported.
    ScriptedInteraction ui;
    core.clientPanel().setField(ClientPanel::kIdentificacion, QStringLiteral("0012345678"));
    IntakeSubPage& oro = core.intakeOro();
    oro.setField(IntakeSubPage::kDescripcion, QStringLiteral("Cadena"));
    oro.setField(IntakeSubPage::kPrecio, QStringLiteral("100.000"));
    QVERIFY(oro.run(IntakeSubPage::kCalcular, ui));
    QVERIFY(oro.run(IntakeSubPage::kGuardar, ui));
    QCOMPARE(countRows(core.database(), QStringLiteral("RETROVENTA")), 1);
    // The contract save shows no box of its own, so the status line reports it with the contract
    // number.
    QCOMPARE(menu.statusBar()->currentMessage(), QStringLiteral("Guardado: contrato 1"));

    PurchasesPage& purchases = core.purchases();
    // The selection runs supplier, type, category, then subcategory, with the choose actions run
    // in between, since each list is filled from the choice before it.
    pick(purchases, PurchasesPage::kProveedores, QStringLiteral("NOMBRES"), QStringLiteral("JOYERIA EL DORADO"));
    pick(purchases, PurchasesPage::kTipos, QStringLiteral("DES"), QStringLiteral("ORO"));
    QVERIFY(purchases.run(PurchasesPage::kElegirTipo, ui));
    pick(purchases, PurchasesPage::kCategorias, QStringLiteral("CATEGORIA"), QStringLiteral("ANILLOS"));
    QVERIFY(purchases.run(PurchasesPage::kElegirCategoria, ui));
    pick(purchases, PurchasesPage::kSubcategorias, QStringLiteral("SUBCATEGORIA"), QStringLiteral("ORO 24K"));
    purchases.setField(PurchasesPage::kDescripcion, QStringLiteral("Anillo liso"));
    purchases.setField(PurchasesPage::kCantidad, QStringLiteral("2"));
    purchases.setField(PurchasesPage::kValorUnitario, QStringLiteral("1.000"));
    purchases.setField(PurchasesPage::kValorCompra, QStringLiteral("2.000"));
    purchases.setField(PurchasesPage::kValorVenta, QStringLiteral("2.000"));
    QVERIFY(purchases.run(PurchasesPage::kGuardar, ui));
    QCOMPARE(countRows(core.database(), QStringLiteral("COMDIRECTA")), 1);
    QCOMPARE(menu.statusBar()->currentMessage(), QStringLiteral("Guardado: compra 1"));
    // A refused save says nothing there.
    menu.statusBar()->clearMessage();
    // A quantity of 0 is refused: run still returns true, but no row is added.
    purchases.setField(PurchasesPage::kCantidad, QStringLiteral("0"));
    QVERIFY(purchases.run(PurchasesPage::kGuardar, ui));
    QCOMPARE(countRows(core.database(), QStringLiteral("COMDIRECTA")), 1);
    // The status line stays empty after a refused save; it was cleared just before, so any message
    // would be new.
    QCOMPARE(menu.statusBar()->currentMessage(), QString());

    CashBoxPage& box = core.cashBox();
    box.setField(CashBoxPage::kValorInicial, QStringLiteral("100.000"));
    QVERIFY(box.run(CashBoxPage::kAbrir, ui));
    // Opening the box with a starting value hides the warning.
    QVERIFY(closed->isHidden());
}

// At 1024 × 768 the captions, the chosen entries and the grids' figures show whole: the supplier and the kind on
// the purchase page, the contracts' captions, the credit sales' pending amount without scrolling.
void TestMenuWindow::captionsAndFiguresShowWholeAt1024x768()
{
    TestDatabase test;
    Core core(test.settings(), test.clock());
    core.openDatabase();
    seedShop(core);
    MenuWindow menu(core);
    MessageBoxAnswerer boxes;
    menu.resize(1024, 740);
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));

    PurchasesPage& purchases = core.purchases();
    // The choices are made on the core page before its tab is shown; the combos must then show
    // those entries.
    pick(purchases, PurchasesPage::kProveedores, QStringLiteral("NOMBRES"), QStringLiteral("JOYERIA EL DORADO"));
    pick(purchases, PurchasesPage::kTipos, QStringLiteral("DES"), QStringLiteral("ELECTRODOMESTICO"));
    // Index 2 of the page captions is the purchase page, 0 is the contracts page and 8 is the
    // credit sales page.
    menu.tabs()->setCurrentWidget(menu.pageFrame(MenuWindow::pageCaptions().at(2)));
    for (const QString& name : { QStringLiteral("proveedorComboBox"), QStringLiteral("tipoComboBox") }) {
        auto* combo = menu.findChild<QComboBox*>(name);
        QVERIFY2(combo && combo->currentIndex() >= 0, qPrintable(name));
        // QTRY_VERIFY2 waits for the layout to settle after the tab switch before measuring.
        QTRY_VERIFY2(showsWhole(combo), qPrintable(combo->currentText()));
    }

    menu.tabs()->setCurrentWidget(menu.pageFrame(MenuWindow::pageCaptions().at(0)));
    auto* contracts = menu.findChild<QTableView*>(QStringLiteral("contratosTableView"));
    QVERIFY(contracts);
    // Every contracts column must be at least as wide as its caption's widest line plus margins.
    for (int section = 0; section < contracts->model()->columnCount(); ++section)
        QTRY_VERIFY2(
            contracts->horizontalHeader()->sectionSize(section) >= captionWidth(contracts->horizontalHeader(), section),
            qPrintable(contracts->model()->headerData(section, Qt::Horizontal).toString()));

    menu.tabs()->setCurrentWidget(menu.pageFrame(MenuWindow::pageCaptions().at(8)));
    auto* sales = menu.findChild<QTableView*>(QStringLiteral("ventasTableView"));
    QVERIFY(sales);
    QHeaderView* header = sales->horizontalHeader();
    // The pending amount is the last column, and its caption is checked to be sure.
    const int pending = header->count() - 1;
    QCOMPARE(sales->model()->headerData(pending, Qt::Horizontal).toString(), QStringLiteral("SALDO_PENDIENTE"));
    // The last column must end inside the viewport, so it can be seen without scrolling sideways.
    QTRY_VERIFY(header->sectionViewportPosition(pending) + header->sectionSize(pending) <= sales->viewport()->width());
    QVERIFY(header->sectionSize(pending) >= captionWidth(header, pending));
    for (int section = 0; section < header->count(); ++section)
        QVERIFY2(header->sectionSize(section) >= captionWidth(header, section),
            qPrintable(sales->model()->headerData(section, Qt::Horizontal).toString()));
}

QTEST_MAIN(TestMenuWindow)
#include "TestMenuWindow.moc"
