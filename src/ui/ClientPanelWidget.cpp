/*
 * Lays out the client panel in two rows: six entry widgets and five buttons. All but the notices
 * button are handed to a PageBinder under the matching ClientPanel name, so the panel works with
 * them by those names. Enter in the identity field clicks the search button. An event filter on
 * m_exp, the client edit and the contact edit makes Ctrl+C copy the whole field and keeps the
 * contact field to digits. The binder is created as a child of this widget and goes with it.
 */
#include "ui/ClientPanelWidget.h"

#include "contracts/ClientPanel.h"
#include "ui/PageBinder.h"
#include "ui/WidgetInteraction.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QLineEdit* makeEdit(const QString& objectName, const QString& hint, int maxLength)
{
    // Created without a parent; it is reparented to the panel when the layout holding it is set on
    // the widget at the end of the constructor.
    auto* edit = new QLineEdit;
    edit->setObjectName(objectName);
    edit->setToolTip(hint); // the label beside it says the same
    edit->setMaxLength(maxLength);
    return edit;
}

QPushButton* makeButton(const QString& objectName, const QString& caption)
{
    auto* button = new QPushButton(caption);
    button->setObjectName(objectName);
    // Not an auto-default button: in a dialog, a button that has had focus would otherwise become
    // the default, and Enter typed in any field would press it.
    button->setAutoDefault(false);
    return button;
}

QLabel* makeLabel(const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text);
    // A mnemonic in the label's text, if it has one, moves focus to the buddy field.
    label->setBuddy(buddy);
    return label;
}

bool isDigits(const QString& text)
{
    // Only the ASCII digits 0 to 9 pass, so "12a" or a non-Latin digit fails. An empty string
    // returns true, so an empty clipboard is not blocked by the paste check below.
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

} // namespace

ClientPanelWidget::ClientPanelWidget(ClientPanel& panel, WidgetInteraction& ui, QWidget* parent)
    : QWidget(parent)
    , m_binder(new PageBinder(panel, ui, this))
{
    setObjectName(QStringLiteral("clientPanelWidget"));

    // Lengths as the CLIENTE columns hold them.
    m_identificacion = makeEdit(QStringLiteral("identificacionLineEdit"), ClientPanel::kIdentificacion, 20);
    m_exp = makeEdit(QStringLiteral("expCedulaLineEdit"), ClientPanel::kExp, 100);
    m_cliente = makeEdit(QStringLiteral("clienteLineEdit"), ClientPanel::kCliente, 200);
    auto* residencia = makeEdit(QStringLiteral("residenciaLineEdit"), ClientPanel::kResidencia, 200);
    m_contacto = makeEdit(QStringLiteral("contactoLineEdit"), ClientPanel::kContacto, 40);
    m_sexo = new QComboBox;
    m_sexo->setObjectName(QStringLiteral("sexoComboBox"));
    m_sexo->setToolTip(ClientPanel::kSexo);
    m_sexo->setEditable(true);
    // Editable with NoInsert: up to ten characters of any text may be typed, but typed text is
    // never added as a third item beside M and F.
    m_sexo->setInsertPolicy(QComboBox::NoInsert);
    m_sexo->addItems({ QStringLiteral("M"), QStringLiteral("F") });
    // lineEdit() exists only once the combo is editable, so this must follow setEditable(true).
    m_sexo->lineEdit()->setMaxLength(10);

    auto* buscar = makeButton(QStringLiteral("buscarButton"), ClientPanel::kBuscar);
    auto* nuevo = makeButton(QStringLiteral("nuevoClienteButton"), ClientPanel::kNuevo);
    auto* actualizar = makeButton(QStringLiteral("actualizarClienteButton"), ClientPanel::kActualizar);
    auto* limpiar = makeButton(QStringLiteral("limpiarButton"), ClientPanel::kLimpiar);
    // The overdue notices arrive with their own work; until then the button stays inert.
    auto* notificaciones = makeButton(QStringLiteral("notificacionesButton"), QStringLiteral("Notificaciones"));
    notificaciones->setEnabled(false);

    m_identificacion->setFixedWidth(110);
    m_exp->setFixedWidth(140);
    m_contacto->setFixedWidth(110);
    m_sexo->setFixedWidth(52);

    m_binder->bindLineEdit(ClientPanel::kIdentificacion, m_identificacion);
    m_binder->bindLineEdit(ClientPanel::kExp, m_exp);
    m_binder->bindLineEdit(ClientPanel::kCliente, m_cliente);
    m_binder->bindComboText(ClientPanel::kSexo, m_sexo);
    m_binder->bindLineEdit(ClientPanel::kResidencia, residencia);
    m_binder->bindLineEdit(ClientPanel::kContacto, m_contacto);
    m_binder->bindButton(ClientPanel::kBuscar, buscar);
    m_binder->bindButton(ClientPanel::kNuevo, nuevo);
    m_binder->bindButton(ClientPanel::kActualizar, actualizar);
    m_binder->bindButton(ClientPanel::kLimpiar, limpiar);
    // The search then runs through the button's binding, exactly as it does for a mouse click.
    connect(m_identificacion, &QLineEdit::returnPressed, buscar, &QPushButton::click);

    // Only these three edits are filtered. In the identity and residence edits, Ctrl+C copies just
    // the selection and any character may be typed.
    for (QLineEdit* edit : { m_exp, m_cliente, m_contacto })
        edit->installEventFilter(this);

    auto* top = new QHBoxLayout;
    top->addWidget(makeLabel(ClientPanel::kIdentificacion, m_identificacion));
    top->addWidget(m_identificacion);
    top->addWidget(buscar);
    top->addSpacing(8);
    top->addWidget(makeLabel(ClientPanel::kCliente, m_cliente));
    top->addWidget(m_cliente, 1);
    top->addWidget(makeLabel(ClientPanel::kSexo, m_sexo));
    top->addWidget(m_sexo);
    top->addWidget(makeLabel(ClientPanel::kExp, m_exp));
    top->addWidget(m_exp);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(makeLabel(ClientPanel::kResidencia, residencia));
    bottom->addWidget(residencia, 1);
    bottom->addWidget(makeLabel(ClientPanel::kContacto, m_contacto));
    bottom->addWidget(m_contacto);
    bottom->addSpacing(8);
    bottom->addWidget(nuevo);
    bottom->addWidget(actualizar);
    bottom->addWidget(limpiar);
    bottom->addWidget(notificaciones);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(4);
    layout->addLayout(top);
    layout->addLayout(bottom);
}

bool ClientPanelWidget::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    // Anything but a key press on a line edit goes to the base filter untouched.
    if (!edit || event->type() != QEvent::KeyPress)
        return QWidget::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Ctrl+C takes the whole text, not only the selection.
    if (key->matches(QKeySequence::Copy)) {
        QGuiApplication::clipboard()->setText(edit->text());
        // Returning true consumes the shortcut, so the edit's own copy of the selection never
        // runs.
        return true;
    }
    // Contacto: any typed character but a digit is dropped, and so is pasting anything but digits;
    // Backspace, the arrows and the other shortcuts go through.
    if (edit == m_contacto) {
        if (key->matches(QKeySequence::Paste))
            return !isDigits(QGuiApplication::clipboard()->text());
        // Typing "a" gives the text "a", which is printable and not a digit, so it is dropped; "7"
        // goes on to the edit. Delete carries a control character, which is not printable, so it
        // passes.
        if (!key->text().isEmpty() && key->text().front().isPrint() && !isDigits(key->text()))
            return true;
    }
    return QWidget::eventFilter(watched, event);
}
