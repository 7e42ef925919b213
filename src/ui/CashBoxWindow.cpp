/*
 * Builds the cash-box dialog over a CashBoxPage: a header with the title and the open or closed
 * state, an incomes group and an expenses group filled from the page's row list, the opening and
 * counting controls, the expected-cash line with its refresh button, and an exit button. Each
 * field and button is handed to one PageBinder under a page caption, so the page holds the values
 * and runs the operations while the widgets only show and trigger them. The title and state labels
 * follow the page's signals directly. Showing the window, and each later activation, runs the
 * page's activation operation through the WidgetInteraction the binder also uses.
 */
#include "ui/CashBoxWindow.h"

#include "cash/CashBoxPage.h"
#include "ui/AmountLineEdit.h"
#include "ui/PageBinder.h"
#include "ui/WidgetInteraction.h"
#include "ui/WindowKit.h"
#include "ui/WindowPlacement.h"

#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Takes the font by value, so the widget keeps its own font until the caller calls setFont. A
// scale of 1.3 on a 10 pt font gives 13 pt. The default of 1.0 only adds bold and leaves the size
// alone.
QFont bolder(QFont font, qreal scale = 1.0)
{
    font.setBold(true);
    if (scale != 1.0)
        font.setPointSizeF(font.pointSizeF() * scale);
    return font;
}

// Word wrap lets a long row caption break inside column 0 instead of widening the group, since the
// value column beside it has a fixed width.
QLabel* caption(const QString& text)
{
    auto* label = new QLabel(text);
    label->setTextFormat(Qt::PlainText); // the captions keep their own spacing
    label->setWordWrap(true);
    return label;
}

// Auto-default is off so that Enter in one of the dialog's line edits presses no button on its
// own; Enter is routed explicitly by enterMovesOn further down.
QPushButton* button(const QString& text, const QString& objectName)
{
    auto* push = new QPushButton(text);
    push->setObjectName(objectName);
    push->setAutoDefault(false);
    return push;
}

} // namespace

// m_ui is built before m_binder so the binder receives a live interaction. The binder is parented
// to the window and deleted with it, while the interaction is owned through the unique_ptr.
CashBoxWindow::CashBoxWindow(CashBoxPage& page, QWidget* parent)
    : QDialog(parent)
    , m_page(page)
    , m_ui(std::make_unique<WidgetInteraction>(this))
    , m_binder(new PageBinder(page, *m_ui, this))
{
    setObjectName(CashBoxPage::kWindow);
    setModal(false);
    setWindowTitle(page.field(CashBoxPage::kTitulo));
    // Only changes to the title field retitle the window. Because the window is the context
    // object, the connection ends when the window is destroyed.
    connect(&page, &Page::fieldChanged, this, [this](const QString& label, const QString& value) {
        if (label == CashBoxPage::kTitulo)
            setWindowTitle(value);
    });

    auto* header = new QLabel(page.field(CashBoxPage::kTitulo));
    header->setObjectName(QStringLiteral("tituloLabel"));
    header->setFont(bolder(header->font(), 1.3));
    // The header label is the context here, so this connection goes away with the label rather
    // than with the window.
    connect(&page, &Page::fieldChanged, header, [header](const QString& label, const QString& value) {
        if (label == CashBoxPage::kTitulo)
            header->setText(value);
    });

    // Whether the box is open, in the header's row: every figure below counts only while it is.
    auto* estado = new QLabel;
    estado->setObjectName(QStringLiteral("estadoCajaLabel"));
    estado->setFont(bolder(estado->font(), 1.1));
    // The lambda captures the page by reference, so the page must outlive this label. The text and
    // colour come from isOpen() and the opening date in figures(). One colour is used for open and
    // another for closed.
    auto showState = [estado, &page]() {
        if (page.isOpen()) {
            estado->setText(QStringLiteral("Caja abierta desde el %1")
                                .arg(page.figures().opened.toString(QStringLiteral("dd/MM/yyyy"))));
            estado->setStyleSheet(QStringLiteral("color: #006400;"));
        } else {
            estado->setText(QStringLiteral("Caja cerrada"));
            estado->setStyleSheet(QStringLiteral("color: #b00000;"));
        }
    };
    // Called once now so the label has text before the page emits anything.
    showState();
    // Both signals refresh the label, because either one may change whether the box is open or
    // when it was opened.
    connect(&page, &CashBoxPage::figuresChanged, estado, showState);
    connect(&page, &CashBoxPage::boxChanged, estado, showState);
    auto* headerRow = new QHBoxLayout;
    headerRow->addWidget(header, 1);
    headerRow->addWidget(estado);

    // The rows in their order: the incomes (with their total) on the left, the expenses on the right.
    auto* ingresos = new QGroupBox(QStringLiteral("Ingresos"));
    ingresos->setObjectName(QStringLiteral("ingresosGroupBox"));
    auto* ingresosGrid = new QGridLayout(ingresos);
    auto* egresos = new QGroupBox(QStringLiteral("Egresos"));
    egresos->setObjectName(QStringLiteral("egresosGroupBox"));
    auto* egresosGrid = new QGridLayout(egresos);
    // Column 0 (the captions) takes all spare width; the value column stays at the fixed 150 px
    // set below.
    for (QGridLayout* grid : { ingresosGrid, egresosGrid }) {
        grid->setVerticalSpacing(4);
        grid->setColumnStretch(0, 1);
    }
    // The row list comes from the class, not this page instance. The index i is the row's position
    // in that whole list, across both groups.
    const QList<CashBoxPage::Row>& rows = CashBoxPage::rows();
    for (int i = 0; i < rows.size(); ++i) {
        const CashBoxPage::Row& row = rows.at(i);
        // A total goes to the same side as its entries, so incomes and their total share the left
        // grid.
        const bool income = row.side == CashBoxPage::Side::Income || row.side == CashBoxPage::Side::IncomeTotal;
        const bool total = row.side == CashBoxPage::Side::IncomeTotal || row.side == CashBoxPage::Side::ExpenseTotal;
        QGridLayout* grid = income ? ingresosGrid : egresosGrid;
        // The "Gastos" row gets a bold heading spanning both columns first, placed in the grid's
        // next free row so that it sits just above that row.
        if (row.caption == QLatin1String("Gastos")) {
            auto* heading = caption(QStringLiteral("Movimientos Gastos Varios :"));
            heading->setObjectName(QStringLiteral("gastosVariosLabel"));
            heading->setFont(bolder(heading->font()));
            grid->addWidget(heading, grid->rowCount(), 0, 1, 2);
        }
        auto* label = caption(row.caption);
        auto* value = new QLineEdit;
        // The name uses the overall position, padded to two digits: i = 0 gives fila01LineEdit and
        // i = 11 gives fila12LineEdit, whichever group the row lands in.
        value->setObjectName(QStringLiteral("fila%1LineEdit").arg(i + 1, 2, 10, QLatin1Char('0')));
        // The accessible name is the caption, and valueEdit finds this box by that name.
        value->setAccessibleName(row.caption);
        value->setReadOnly(true);
        // Click focus keeps these read-only boxes out of the Tab order while still letting a click
        // select their text.
        value->setFocusPolicy(Qt::ClickFocus);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setFixedWidth(150);
        // The caption is also the binding key, so two rows with the same caption would bind to the
        // same page field.
        m_binder->bindLineEdit(row.caption, value);
        label->setBuddy(value);
        if (total) {
            label->setFont(bolder(label->font()));
            value->setFont(bolder(value->font()));
        }
        // Rows that are not counted are set in italics with a tooltip on both the label and the
        // value, so they read apart from the rows that add up to the box.
        if (!row.counted) {
            // Shown for information only: this money is not in the drawer.
            for (QWidget* widget : { static_cast<QWidget*>(label), static_cast<QWidget*>(value) }) {
                QFont font = widget->font();
                font.setItalic(true);
                widget->setFont(font);
                widget->setToolTip(QStringLiteral("No entra en el total de la caja: no es efectivo del cajón."));
            }
        }
        // The caption and value go on the grid's next row, after any heading or rule added so far.
        const int line = grid->rowCount();
        grid->addWidget(label, line, 0);
        grid->addWidget(value, line, 1);
        if (total) {
            auto* rule = new QFrame;
            rule->setFrameShape(QFrame::HLine);
            rule->setFrameShadow(QFrame::Sunken);
            // The rule under a total takes the following row. Because rowCount now includes it,
            // the next entry starts below the rule.
            grid->addWidget(rule, line + 1, 0, 1, 2);
        }
    }
    // The stretch goes in the empty row after the last entry, so the rows pack at the top when one
    // group is shorter than the other.
    ingresosGrid->setRowStretch(ingresosGrid->rowCount(), 1);
    egresosGrid->setRowStretch(egresosGrid->rowCount(), 1);

    // Opening.
    auto* valorInicial = new AmountLineEdit;
    valorInicial->setObjectName(QStringLiteral("valorInicialLineEdit"));
    valorInicial->setPlaceholderText(CashBoxPage::kValorInicial);
    valorInicial->setToolTip(CashBoxPage::kValorInicial);
    AmountLineEdit::selectAllOnClick(valorInicial);
    m_binder->bindLineEdit(CashBoxPage::kValorInicial, valorInicial);
    auto* abrir = button(CashBoxPage::kAbrir, QStringLiteral("abrirCajaButton"));
    m_binder->bindButton(CashBoxPage::kAbrir, abrir);

    // The count and its comparison.
    auto* totalFisico = new AmountLineEdit;
    totalFisico->setObjectName(QStringLiteral("totalFisicoLineEdit"));
    totalFisico->setPlaceholderText(CashBoxPage::kTotalFisico);
    totalFisico->setToolTip(CashBoxPage::kTotalFisico);
    AmountLineEdit::selectAllOnClick(totalFisico);
    m_binder->bindLineEdit(CashBoxPage::kTotalFisico, totalFisico);
    auto* observacion = new QLineEdit;
    observacion->setObjectName(QStringLiteral("observacionLineEdit"));
    observacion->setPlaceholderText(CashBoxPage::kObservacion);
    observacion->setToolTip(CashBoxPage::kObservacion);
    m_binder->bindLineEdit(CashBoxPage::kObservacion, observacion);
    auto* comparar = button(CashBoxPage::kComparar, QStringLiteral("compararButton"));
    m_binder->bindButton(CashBoxPage::kComparar, comparar);
    auto* cierre = button(CashBoxPage::kCierre, QStringLiteral("cierreButton"));
    m_binder->bindButton(CashBoxPage::kCierre, cierre);
    // Enter opens the box from its opening amount; from the counted cash it moves on to the observation, and
    // there it compares (closing still takes its own button and question).
    enterMovesOn({ valorInicial }, abrir);
    enterMovesOn({ totalFisico, observacion }, comparar);

    // The expected cash (or the count), and the refresh that takes a count back to the expected cash.
    auto* totalCaja = new QLineEdit;
    totalCaja->setObjectName(QStringLiteral("totalCajaLineEdit"));
    totalCaja->setAccessibleName(CashBoxPage::kTotalCaja);
    totalCaja->setReadOnly(true);
    totalCaja->setFocusPolicy(Qt::ClickFocus);
    totalCaja->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    totalCaja->setFont(bolder(totalCaja->font(), 1.2));
    totalCaja->setMinimumWidth(170);
    m_binder->bindLineEdit(CashBoxPage::kTotalCaja, totalCaja);
    auto* totalCajaLabel = new QLabel(CashBoxPage::kTotalCaja);
    totalCajaLabel->setFont(bolder(totalCajaLabel->font(), 1.2));
    totalCajaLabel->setBuddy(totalCaja);
    auto* actualizar = new QToolButton;
    actualizar->setObjectName(QStringLiteral("actualizarButton"));
    // The theme icon is used where the desktop theme has one; otherwise the style's reload icon is
    // used.
    actualizar->setIcon(
        QIcon::fromTheme(QStringLiteral("view-refresh"), style()->standardIcon(QStyle::SP_BrowserReload)));
    actualizar->setIconSize(QSize(22, 22));
    actualizar->setText(CashBoxPage::kActualizar);
    actualizar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    actualizar->setToolTip(QStringLiteral("Actualizar la caja"));
    actualizar->setAccessibleName(CashBoxPage::kActualizar);
    m_binder->bindButton(CashBoxPage::kActualizar, actualizar);

    auto* salir = button(QStringLiteral("Salir"), QStringLiteral("salirButton"));
    // Only hides the dialog, so the next showCentred finds the same widgets and bindings.
    connect(salir, &QPushButton::clicked, this, &QDialog::hide);

    auto* operaciones = new QGroupBox(QStringLiteral("Operaciones de la caja"));
    operaciones->setObjectName(QStringLiteral("operacionesGroupBox"));
    // The grid has three columns: caption, field and button. Only the field column stretches.
    // Cierre sits alone in the button column of the last row.
    auto* ops = new QGridLayout(operaciones);
    ops->addWidget(new QLabel(CashBoxPage::kValorInicial + QLatin1Char(':')), 0, 0);
    ops->addWidget(valorInicial, 0, 1);
    ops->addWidget(abrir, 0, 2);
    ops->addWidget(new QLabel(CashBoxPage::kTotalFisico + QLatin1Char(':')), 1, 0);
    ops->addWidget(totalFisico, 1, 1);
    ops->addWidget(new QLabel(CashBoxPage::kObservacion + QLatin1Char(':')), 2, 0);
    ops->addWidget(observacion, 2, 1);
    ops->addWidget(comparar, 2, 2);
    ops->addWidget(cierre, 3, 2);
    ops->setColumnStretch(1, 1);

    auto* totalRow = new QHBoxLayout;
    totalRow->addWidget(totalCajaLabel);
    totalRow->addWidget(totalCaja, 1);
    totalRow->addWidget(actualizar);

    // The right column stacks the expenses group, the operations and the total row, with a stretch
    // that takes any leftover height.
    auto* right = new QVBoxLayout;
    right->addWidget(egresos);
    right->addWidget(operaciones);
    right->addLayout(totalRow);
    right->addStretch(1);

    auto* columns = new QHBoxLayout;
    columns->addWidget(ingresos, 1);
    columns->addLayout(right, 1);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(salir);

    // Top to bottom: the header row, the two columns (which get all the stretch), then the exit
    // button pushed to the right.
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(headerRow);
    layout->addLayout(columns, 1);
    layout->addLayout(bottom);
    resize(980, 570);
}

CashBoxWindow::~CashBoxWindow() = default;

// Searches every QLineEdit under the window, at any depth, and returns the first one that is
// read-only and has the given accessible name, or nullptr when none matches. The editable opening,
// count and observation fields never match, even if their caption is the same. When two boxes
// share a name, only one of them can be reached this way.
QLineEdit* CashBoxWindow::valueEdit(const QString& caption) const
{
    const QList<QLineEdit*> edits = findChildren<QLineEdit*>();
    for (QLineEdit* edit : edits)
        if (edit->isReadOnly() && edit->accessibleName() == caption)
            return edit;
    return nullptr;
}

// When raiseOrCentre returns true, nothing else happens here: no activation runs and show() is not
// called.
void CashBoxWindow::showCentred()
{
    if (raiseOrCentre(*this))
        return;
    // The title names the signed-in user as soon as it shows, whether or not the window gets activated.
    m_page.run(CashBoxPage::kActivar, *m_ui);
    show();
}

// Each activation writes the title with the signed-in user and reads the figures again.
bool CashBoxWindow::event(QEvent* event)
{
    // The activation runs only while the window is visible and m_ui does not report inDialog. The
    // event is always passed on to QDialog so that its normal handling still happens.
    if (event->type() == QEvent::WindowActivate && isVisible() && !m_ui->inDialog())
        m_page.run(CashBoxPage::kActivar, *m_ui);
    return QDialog::event(event);
}
