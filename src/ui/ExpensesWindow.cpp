/*
 * Builds the expenses dialog and sends every user action to ExpensesPage. PageBinder ties most
 * labels, edits, tables and buttons to page fields by the page's label constants. The kind radio
 * buttons are wired by hand in both directions: a click writes the button's caption into kTipo,
 * and a fieldChanged for kTipo checks the matching button or clears them all. The list, navigator
 * and query row are collected in m_administration, and applyRole shows or hides them when
 * showCentred opens the window. Each WindowActivate runs kActivar through run, which hands the
 * page this window's WidgetInteraction.
 */
#include "ui/ExpensesWindow.h"

#include "cash/ExpensesPage.h"
#include "ui/AmountLineEdit.h"
#include "ui/PageBinder.h"
#include "ui/RowSetModel.h"
#include "ui/WidgetInteraction.h"
#include "ui/WindowKit.h"
#include "ui/WindowPlacement.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

// m_binder receives *m_ui, so m_ui must already exist when m_binder is built. The header declares
// m_ui before m_binder, and members are initialised in declaration order, so this holds.
ExpensesWindow::ExpensesWindow(ExpensesPage& page, QWidget* parent)
    : QDialog(parent)
    , m_page(page)
    , m_ui(std::make_unique<WidgetInteraction>(this))
    , m_binder(new PageBinder(page, *m_ui, this))
{
    setObjectName(ExpensesPage::kWindow);
    setWindowTitle(ExpensesPage::kCaption);
    setModal(false);

    // Header: the title, today's date and time, the next reference number.
    auto* header = new QFrame;
    header->setObjectName(QStringLiteral("headerFrame"));
    header->setFrameShape(QFrame::StyledPanel);
    auto* headerRow = new QHBoxLayout(header);
    auto* title = new QLabel(ExpensesPage::kCaption);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    // The title is 1.3 times the default size, so a 9 pt font becomes 11.7 pt.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    title->setFont(titleFont);
    headerRow->addWidget(title, 1);
    headerRow->addWidget(boundLabel(page, ExpensesPage::kFecha, QStringLiteral("fechaLabel")));
    headerRow->addWidget(boundLabel(page, ExpensesPage::kHora, QStringLiteral("horaLabel")));
    headerRow->addSpacing(12);
    headerRow->addWidget(new QLabel(QStringLiteral("Referencia:")));
    headerRow->addWidget(boundLabel(page, ExpensesPage::kReferencia, QStringLiteral("referenciaLabel")));

    // The nine kinds; choosing one fills the concept.
    auto* kinds = new QGroupBox(ExpensesPage::kTipo);
    kinds->setObjectName(QStringLiteral("tipoGroupBox"));
    auto* kindGrid = new QGridLayout(kinds);
    auto* group = new QButtonGroup(this);
    // Button ids equal list indices, and index i goes to row i / 3, column i % 3. For example,
    // index 4 lands in row 1, column 1, and index 7 in row 2, column 1.
    for (int i = 0; i < ExpensesPage::kinds().size(); ++i) {
        const QString caption = ExpensesPage::kinds().at(i).caption;
        auto* radio = new QRadioButton(caption);
        radio->setObjectName(QStringLiteral("tipo%1RadioButton").arg(i + 1));
        group->addButton(radio, i);
        kindGrid->addWidget(radio, i / 3, i % 3);
        connect(
            radio, &QRadioButton::clicked, this, [this, caption]() { m_page.setField(ExpensesPage::kTipo, caption); });
        m_kinds << radio;
    }
    // Only kTipo changes matter here. setChecked does not emit clicked, so checking a button from
    // this lambda never loops back into setField.
    connect(&page, &Page::fieldChanged, this, [this, group](const QString& label, const QString& value) {
        if (label != ExpensesPage::kTipo)
            return;
        for (QRadioButton* radio : std::as_const(m_kinds))
            if (radio->text() == value && !radio->isChecked())
                radio->setChecked(true);
        // An exclusive QButtonGroup will not let its checked button be unchecked. When the value
        // is empty, exclusivity is turned off just long enough to clear the button, then restored.
        if (value.isEmpty() && group->checkedButton()) {
            group->setExclusive(false);
            group->checkedButton()->setChecked(false);
            group->setExclusive(true);
        }
    });

    // The concept, the amount and the save.
    auto* concepto = new QLineEdit;
    concepto->setObjectName(QStringLiteral("conceptoLineEdit"));
    concepto->setPlaceholderText(ExpensesPage::kConcepto);
    m_binder->bindLineEdit(ExpensesPage::kConcepto, concepto);
    auto* valor = new AmountLineEdit;
    valor->setObjectName(QStringLiteral("valorLineEdit"));
    valor->setPlaceholderText(ExpensesPage::kValor);
    valor->setMaximumWidth(160);
    AmountLineEdit::selectAllOnClick(valor);
    m_binder->bindLineEdit(ExpensesPage::kValor, valor);
    auto* guardar = iconButton(QStringLiteral("guardarButton"), QStringLiteral("Guardar gasto"),
        style()->standardIcon(QStyle::SP_DialogSaveButton), 24);
    m_binder->bindButton(ExpensesPage::kGuardar, guardar);
    // Enter in the concept moves on to the amount; in the amount it saves.
    enterMovesOn({ concepto, valor }, guardar);
    auto* entry = new QGridLayout;
    entry->addWidget(new QLabel(QStringLiteral("Concepto:")), 0, 0);
    entry->addWidget(concepto, 0, 1);
    entry->addWidget(new QLabel(QStringLiteral("Valor:")), 0, 2);
    entry->addWidget(valor, 0, 3);
    entry->addWidget(guardar, 0, 4);
    entry->setColumnStretch(1, 1);

    // Administrators: the month's list, its navigator, the total and the monthly print.
    m_gastos = new QTableView;
    m_gastos->setObjectName(QStringLiteral("gastosTableView"));
    auto* model = new RowSetModel({ { QStringLiteral("CONCEPTO"), QStringLiteral("Concepto /Gasto"), false },
                                      { QStringLiteral("VALOR"), QStringLiteral("Total"), true } },
        this);
    m_binder->bindTable(ExpensesPage::kGastos, m_gastos, model);
    m_gastos->verticalHeader()->hide();
    // The concept column takes all spare width. The total keeps a fixed 150 because last-section
    // stretching is switched off.
    m_gastos->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_gastos->horizontalHeader()->setStretchLastSection(false);
    m_gastos->setColumnWidth(1, 150);

    auto* navigator = new QWidget;
    navigator->setObjectName(QStringLiteral("navegadorWidget"));
    auto* navRow = new QHBoxLayout(navigator);
    navRow->setContentsMargins(0, 0, 0, 0);
    addRowMoves(navRow, m_gastos, this, 24);
    auto* eliminar = iconButton(QStringLiteral("eliminarButton"), QStringLiteral("Eliminar el gasto seleccionado"),
        style()->standardIcon(QStyle::SP_TrashIcon), 24);
    m_binder->bindButton(ExpensesPage::kEliminar, eliminar);
    auto* refrescar = iconButton(QStringLiteral("refrescarButton"), QStringLiteral("Refrescar la lista"),
        style()->standardIcon(QStyle::SP_BrowserReload), 24);
    m_binder->bindButton(ExpensesPage::kRefrescar, refrescar);
    navRow->addWidget(eliminar);
    navRow->addWidget(refrescar);
    navRow->addStretch(1);

    auto* sumar = new QPushButton(ExpensesPage::kSumar);
    sumar->setObjectName(QStringLiteral("sumarButton"));
    m_binder->bindButton(ExpensesPage::kSumar, sumar);
    auto* fechaConsulta = new QDateEdit;
    fechaConsulta->setObjectName(QStringLiteral("fechaConsultaDateEdit"));
    m_binder->bindDateEdit(ExpensesPage::kFechaConsulta, fechaConsulta, page.dateFormat());
    auto* imprimir = iconButton(QStringLiteral("imprimirButton"), QStringLiteral("Imprimir los gastos del mes"),
        style()->standardIcon(QStyle::SP_FileDialogDetailedView), 24);
    m_binder->bindButton(ExpensesPage::kImprimir, imprimir);
    auto* consulta = new QWidget;
    consulta->setObjectName(QStringLiteral("consultaWidget"));
    auto* consultaRow = new QHBoxLayout(consulta);
    consultaRow->setContentsMargins(0, 0, 0, 0);
    consultaRow->addWidget(sumar);
    consultaRow->addStretch(1);
    consultaRow->addWidget(new QLabel(ExpensesPage::kFechaConsulta));
    consultaRow->addWidget(fechaConsulta);
    consultaRow->addWidget(imprimir);
    // These three widgets are the only ones applyRole toggles. The header, the kinds and the entry
    // row stay visible to every role.
    m_administration << m_gastos << navigator << consulta;

    // In a QDialog, an auto-default push button takes Enter while it has focus. Turning
    // auto-default off leaves Enter to the field handling set up by enterMovesOn. The cast yields
    // null for buttons that are not QPushButtons, so those are skipped.
    for (QAbstractButton* button :
        std::initializer_list<QAbstractButton*> { guardar, eliminar, refrescar, sumar, imprimir })
        if (auto* push = qobject_cast<QPushButton*>(button))
            push->setAutoDefault(false);

    auto* cerrar = iconButton(QStringLiteral("cerrarButton"), QStringLiteral("Cerrar"),
        style()->standardIcon(QStyle::SP_DialogCloseButton), 24);
    // Closing only hides the dialog. The window, its bindings and its typed state stay alive for
    // the next showCentred.
    connect(cerrar, &QToolButton::clicked, this, &QDialog::hide);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(cerrar);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addWidget(kinds);
    layout->addLayout(entry);
    layout->addWidget(navigator);
    layout->addWidget(m_gastos, 1);
    layout->addWidget(consulta);
    // A clerk sees no list: the room it leaves stays empty instead of stretching the header and the kinds.
    layout->addStretch(0);
    layout->addLayout(bottom);
    resize(880, 600);
}

ExpensesWindow::~ExpensesWindow() = default;

// Every page operation from this window goes through here, so the page always reports through this
// window's own WidgetInteraction.
void ExpensesWindow::run(const QString& operation) { m_page.run(operation, *m_ui); }

void ExpensesWindow::applyRole()
{
    // Visibility follows showsAdministration at the moment of the call. Because showCentred skips
    // this when it merely raises an open window, a role change takes effect only the next time the
    // window is opened from hidden.
    const bool admin = m_page.showsAdministration();
    for (QWidget* widget : std::as_const(m_administration))
        widget->setVisible(admin);
}

void ExpensesWindow::showCentred()
{
    // A true result means the window was only brought forward, so role and show are skipped.
    // Otherwise the role is applied before show, so administration widgets never appear briefly
    // for a clerk.
    if (raiseOrCentre(*this))
        return;
    applyRole();
    show();
}

// Each activation rewrites the header, the next number and the month's list, and the concept gets the cursor.
bool ExpensesWindow::event(QEvent* event)
{
    // Activation of a hidden window is ignored. The concept field is looked up by object name, so
    // renaming it would silently drop the focus step. The base handler always runs, so normal
    // activation handling continues.
    if (event->type() == QEvent::WindowActivate && isVisible()) {
        run(ExpensesPage::kActivar);
        if (auto* concepto = findChild<QLineEdit*>(QStringLiteral("conceptoLineEdit")))
            concepto->setFocus();
    }
    return QDialog::event(event);
}
