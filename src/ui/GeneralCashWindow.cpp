/*
 * Builds the general cash dialog over a GeneralCashPage and keeps each widget in step with the
 * page's fields. Most widgets go through a PageBinder built on the window's own WidgetInteraction.
 * The date label, the desdeCaja radio and the destino radios are wired by hand: they write to the
 * page on user action and follow its fieldChanged signal back. Opening goes through logIn, then
 * the page's check, then openModal. Each activation re-runs kActivar, and every hide locks the
 * page, so the next opening needs the password again.
 */
#include "ui/GeneralCashWindow.h"

#include "access/AdminCheck.h"
#include "cash/GeneralCashPage.h"
#include "ui/AmountLineEdit.h"
#include "ui/PageBinder.h"
#include "ui/PasswordDialog.h"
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
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>
#include <QValidator>

namespace {

// The observation boxes: a to z become capitals; only capitals, digits, spaces, "Ñ" and one "." are taken.
class ObservationValidator : public QValidator
{
public:
    using QValidator::QValidator;

    // Edits the text in place before checking it, so what is typed shows already converted. It
    // answers only Acceptable or Invalid, never Intermediate, and an empty box is Acceptable.
    // Example: "abc.1" becomes "ABC.1" and passes; "a.b.c" fails at the dot count before any
    // character is checked; "é" fails because ñ is the only accented letter mapped.
    State validate(QString& input, int&) const override
    {
        for (QChar& c : input) {
            if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
                c = c.toUpper();
            else if (c == QChar(0x00F1)) // ñ
                c = QChar(0x00D1);
        }
        if (input.count(QLatin1Char('.')) > 1)
            return Invalid;
        for (const QChar c : input) {
            const bool allowed = (c >= QLatin1Char('A') && c <= QLatin1Char('Z'))
                || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(' ') || c == QLatin1Char('.')
                || c == QChar(0x00D1);
            if (!allowed)
                return Invalid;
        }
        return Acceptable;
    }
};

// The validator is parented to owner rather than to the edit, so it lives as long as that object.
// The limit of 100 characters is kept by the edit itself, not by the validator.
QLineEdit* observationEdit(const QString& objectName, QObject* owner)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(objectName);
    edit->setPlaceholderText(QStringLiteral("Observaccion"));
    edit->setValidator(new ObservationValidator(owner));
    edit->setMaxLength(100);
    return edit;
}

// Shared by the recharge and the transfer amounts: the hint serves as both placeholder and
// tooltip.
AmountLineEdit* amountEdit(const QString& objectName, const QString& hint)
{
    auto* edit = new AmountLineEdit;
    edit->setObjectName(objectName);
    edit->setPlaceholderText(hint);
    edit->setToolTip(hint);
    AmountLineEdit::selectAllOnClick(edit);
    return edit;
}

} // namespace

// m_ui must be built before m_binder, which receives *m_ui; the class declares them in that order,
// so the initializer list runs them in that order.
GeneralCashWindow::GeneralCashWindow(GeneralCashPage& page, QWidget* parent)
    : QDialog(parent)
    , m_page(page)
    , m_ui(std::make_unique<WidgetInteraction>(this))
    , m_binder(new PageBinder(page, *m_ui, this))
{
    setObjectName(GeneralCashPage::kWindow);
    setWindowTitle(GeneralCashPage::kCaption);

    // Header: the title, today's date and the balance.
    auto* header = new QFrame;
    header->setFrameShape(QFrame::StyledPanel);
    auto* headerRow = new QHBoxLayout(header);
    auto* title = new QLabel(GeneralCashPage::kCaption);
    QFont titleFont = title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    title->setFont(titleFont);
    // Starts from the page's current date and then follows kFecha changes. The label is the
    // connection's context, so the connection ends when the label is destroyed.
    auto* fecha = new QLabel(page.field(GeneralCashPage::kFecha));
    fecha->setObjectName(QStringLiteral("fechaLabel"));
    connect(&page, &Page::fieldChanged, fecha, [fecha](const QString& label, const QString& value) {
        if (label == GeneralCashPage::kFecha)
            fecha->setText(value);
    });
    headerRow->addWidget(title, 1);
    headerRow->addWidget(fecha);

    // The balance is read-only and takes focus only by click, so Tab skips it; its text comes only
    // from the kSaldo binding.
    auto* saldo = new QLineEdit;
    saldo->setObjectName(QStringLiteral("saldoLineEdit"));
    saldo->setReadOnly(true);
    saldo->setFocusPolicy(Qt::ClickFocus);
    saldo->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont saldoFont = saldo->font();
    saldoFont.setBold(true);
    saldoFont.setPointSizeF(saldoFont.pointSizeF() * 1.2);
    saldo->setFont(saldoFont);
    saldo->setMinimumWidth(180);
    m_binder->bindLineEdit(GeneralCashPage::kSaldo, saldo);
    auto* saldoRow = new QHBoxLayout;
    auto* saldoLabel = new QLabel(GeneralCashPage::kSaldo);
    saldoLabel->setFont(saldoFont);
    saldoLabel->setBuddy(saldo);
    saldoRow->addWidget(saldoLabel);
    saldoRow->addWidget(saldo);
    saldoRow->addStretch(1);

    // Recharge: the amount, why, and whether it is cash taken out of the daily box.
    auto* recarga = new QGroupBox(QStringLiteral("Recarja/Caja Mayor"));
    recarga->setObjectName(QStringLiteral("recargaGroupBox"));
    auto* recargaValor = amountEdit(QStringLiteral("recargaValorLineEdit"), QStringLiteral("Total /Recargar"));
    m_binder->bindLineEdit(GeneralCashPage::kRecargaValor, recargaValor);
    auto* recargaObs = observationEdit(QStringLiteral("recargaObsLineEdit"), this);
    m_binder->bindLineEdit(GeneralCashPage::kRecargaObs, recargaObs);
    // One radio button alone, in an exclusive group of its own: the operator sets it, only the recharge clears it.
    auto* desdeCaja = new QRadioButton(GeneralCashPage::kDesdeCaja);
    desdeCaja->setObjectName(QStringLiteral("desdeCajaRadioButton"));
    // An exclusive group never lets its checked button be cleared by a click, so the operator
    // cannot uncheck desdeCaja.
    auto* desdeCajaGroup = new QButtonGroup(this);
    desdeCajaGroup->addButton(desdeCaja);
    // Only the checked state is written. Unchecking can come only from the page's own change, and
    // it sends nothing back, so a value the page cleared is not rewritten.
    connect(desdeCaja, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            m_page.setField(GeneralCashPage::kDesdeCaja, QStringLiteral("1"));
    });
    // Follows kDesdeCaja: "1" checks the button, and any other value, empty included, clears it.
    // The group is made non-exclusive for that moment because an exclusive group refuses to
    // uncheck its checked button. The isChecked guard also stops the "1" written by the toggled
    // handler from looping back here.
    connect(
        &page, &Page::fieldChanged, desdeCaja, [desdeCaja, desdeCajaGroup](const QString& label, const QString& value) {
            if (label != GeneralCashPage::kDesdeCaja)
                return;
            const bool set = value == QLatin1String("1");
            if (desdeCaja->isChecked() != set) {
                desdeCajaGroup->setExclusive(false);
                desdeCaja->setChecked(set);
                desdeCajaGroup->setExclusive(true);
            }
        });
    auto* recargar = iconButton(QStringLiteral("recargarButton"), GeneralCashPage::kRecargar,
        QIcon::fromTheme(QStringLiteral("document-save"), style()->standardIcon(QStyle::SP_DialogSaveButton)), 24);
    m_binder->bindButton(GeneralCashPage::kRecargar, recargar);
    auto* recargaGrid = new QGridLayout(recarga);
    recargaGrid->addWidget(new QLabel(QStringLiteral("Total /Recargar")), 0, 0);
    recargaGrid->addWidget(recargaValor, 0, 1);
    recargaGrid->addWidget(new QLabel(QStringLiteral("Observaccion")), 1, 0);
    recargaGrid->addWidget(recargaObs, 1, 1, 1, 2);
    recargaGrid->addWidget(desdeCaja, 2, 1);
    recargaGrid->addWidget(recargar, 2, 2, Qt::AlignRight);
    recargaGrid->setColumnStretch(1, 1);

    // Transfer: the amount, why, and where the money goes.
    auto* transferencia = new QGroupBox(QStringLiteral("Transferencia:"));
    transferencia->setObjectName(QStringLiteral("transferenciaGroupBox"));
    auto* transferValor = amountEdit(QStringLiteral("transferValorLineEdit"), QStringLiteral("Total /Tranferencia"));
    m_binder->bindLineEdit(GeneralCashPage::kTransferValor, transferValor);
    auto* transferObs = observationEdit(QStringLiteral("transferObsLineEdit"), this);
    m_binder->bindLineEdit(GeneralCashPage::kTransferObs, transferObs);
    // destinos keeps cajaMenor and otros exclusive. The chosen button's text is itself the value
    // stored in kDestino.
    auto* destinos = new QButtonGroup(this);
    auto* cajaMenor = new QRadioButton(GeneralCashPage::kCajaMenor);
    cajaMenor->setObjectName(QStringLiteral("cajaMenorRadioButton"));
    auto* otros = new QRadioButton(GeneralCashPage::kOtros);
    otros->setObjectName(QStringLiteral("otrosRadioButton"));
    destinos->addButton(cajaMenor);
    destinos->addButton(otros);
    // clicked, unlike toggled, is not emitted by setChecked, so a radio checked by the page below
    // does not write the field again.
    for (QRadioButton* radio : { cajaMenor, otros })
        connect(radio, &QRadioButton::clicked, this,
            [this, radio]() { m_page.setField(GeneralCashPage::kDestino, radio->text()); });
    // Checks the radio whose text equals the value, and an empty value clears the group, which is
    // made non-exclusive for that moment. A non-empty value that matches neither text changes
    // nothing, so the previous choice stays shown. Example: value "" with otros checked leaves
    // both radios unchecked.
    connect(&page, &Page::fieldChanged, this, [destinos](const QString& label, const QString& value) {
        if (label != GeneralCashPage::kDestino)
            return;
        const QList<QAbstractButton*> buttons = destinos->buttons();
        for (QAbstractButton* radio : buttons)
            if (radio->text() == value && !radio->isChecked())
                radio->setChecked(true);
        if (value.isEmpty() && destinos->checkedButton()) {
            destinos->setExclusive(false);
            destinos->checkedButton()->setChecked(false);
            destinos->setExclusive(true);
        }
    });
    // Only cajaMenor is registered with m_ui under kDestino; otros is not.
    m_ui->addField(GeneralCashPage::kDestino, cajaMenor);
    auto* transferir = iconButton(QStringLiteral("transferirButton"), GeneralCashPage::kTransferir,
        QIcon::fromTheme(QStringLiteral("go-next"), style()->standardIcon(QStyle::SP_ArrowRight)), 24);
    m_binder->bindButton(GeneralCashPage::kTransferir, transferir);
    auto* destinoRow = new QHBoxLayout;
    destinoRow->addWidget(cajaMenor);
    destinoRow->addWidget(otros);
    destinoRow->addStretch(1);
    auto* transferGrid = new QGridLayout(transferencia);
    transferGrid->addWidget(new QLabel(QStringLiteral("Total /Tranferencia")), 0, 0);
    transferGrid->addWidget(transferValor, 0, 1);
    transferGrid->addWidget(new QLabel(QStringLiteral("Observaccion")), 1, 0);
    transferGrid->addWidget(transferObs, 1, 1, 1, 2);
    transferGrid->addLayout(destinoRow, 2, 1);
    transferGrid->addWidget(transferir, 2, 2, Qt::AlignRight);
    transferGrid->setColumnStretch(1, 1);

    // The month's movements, printed; and the close.
    auto* mes = new QDateEdit;
    mes->setObjectName(QStringLiteral("mesDateEdit"));
    m_binder->bindDateEdit(GeneralCashPage::kMes, mes, page.dateFormat());
    // The display format is set after the binding, so it is the last format applied to the edit in
    // this constructor.
    mes->setDisplayFormat(QStringLiteral("d/MM/yyyy"));
    auto* imprimir = iconButton(QStringLiteral("imprimirButton"), QStringLiteral("Imprimir los movimientos del mes"),
        QIcon::fromTheme(
            QStringLiteral("document-print-preview"), style()->standardIcon(QStyle::SP_FileDialogDetailedView)),
        24);
    m_binder->bindButton(GeneralCashPage::kImprimir, imprimir);
    auto* cerrar = iconButton(QStringLiteral("cerrarButton"), QStringLiteral("Cerrar"),
        style()->standardIcon(QStyle::SP_DialogCloseButton), 24);
    // Hide rather than close or reject: hiding ends the exec loop that openModal started and
    // reaches hideEvent, which locks the page.
    connect(cerrar, &QToolButton::clicked, this, &QDialog::hide);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(new QLabel(QStringLiteral("Movimientos del mes:")));
    bottom->addWidget(mes);
    bottom->addWidget(imprimir);
    bottom->addStretch(1);
    bottom->addWidget(cerrar);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addLayout(saldoRow);
    layout->addWidget(recarga);
    layout->addWidget(transferencia);
    layout->addStretch(1);
    layout->addLayout(bottom);
    resize(620, 450);
}

GeneralCashWindow::~GeneralCashWindow() = default;

// Static, so it works before the window is ever shown. The dialog lives in its own scope and is
// destroyed before kIngresar runs, so it is gone by the time the page's check may open the window.
// Cancel returns before any field is written. User and password are set first because kIngresar
// reads them.
void GeneralCashWindow::logIn(GeneralCashPage& page, WidgetInteraction& ui, QWidget* parent)
{
    {
        PasswordDialog dialog(parent);
        dialog.setPasswordLabel(AdminCheck::kPasswordLabel);
        dialog.setUserLabel(AdminCheck::kUserLabel);
        if (dialog.exec() != QDialog::Accepted)
            return;
        page.setField(GeneralCashPage::kLoginUsuario, dialog.user());
        page.setField(GeneralCashPage::kLoginPassword, dialog.password());
    }
    page.run(GeneralCashPage::kIngresar, ui);
}

// A true result from raiseOrCentre ends here without a second exec. Otherwise exec blocks until
// the dialog is hidden.
void GeneralCashWindow::openModal()
{
    if (raiseOrCentre(*this))
        return;
    exec();
}

// Each activation shows today's date, sets the month to today and reads the balance again.
bool GeneralCashWindow::event(QEvent* event)
{
    // Runs only when a visible window is activated, and not while m_ui reports inDialog, so
    // activation returning from one of its own dialogs does not re-run kActivar. The base handler
    // is called in every case.
    if (event->type() == QEvent::WindowActivate && isVisible() && !m_ui->inDialog())
        m_page.run(GeneralCashPage::kActivar, *m_ui);
    return QDialog::event(event);
}

// Closed, the general cash asks for the administrator's password again next time.
void GeneralCashWindow::hideEvent(QHideEvent* event)
{
    // Locks before the base handler, on every hide, including the one from cerrar.
    m_page.lock();
    QDialog::hideEvent(event);
}
