/*
 * Builds the non-modal dialog in which an operator fills in a UserRegistrationPage. Each widget is
 * created, named, tied to its page field through a PageBinder, and then placed in a form beside a
 * photo column, with two buttons below. The role combo box is wired by hand in both directions
 * instead of through the binder. Page actions run with a WidgetInteraction over this dialog. Both
 * showing the dialog and each later activation run the page's kActivar action.
 */
#include "ui/UserRegistrationWindow.h"

#include "access/UserPages.h"
#include "ui/PageBinder.h"
#include "ui/WidgetInteraction.h"
#include "ui/WindowPlacement.h"

#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// Returns an unparented box; the layout that receives it reparents it to the dialog, which then
// owns it.
QLineEdit* lineEdit(const QString& objectName)
{
    auto* edit = new QLineEdit;
    edit->setObjectName(objectName);
    return edit;
}

QPushButton* button(const QString& text, const QString& objectName)
{
    auto* push = new QPushButton(text);
    push->setObjectName(objectName);
    // Push buttons in a QDialog are auto-default, so the focused one can take Enter; turning that
    // off keeps Enter in a text box from pressing Guardar or another button.
    push->setAutoDefault(false);
    return push;
}

} // namespace

// m_ui must be declared before m_binder, because members are built in declaration order and the
// binder is handed *m_ui; swapping the two declarations would pass it an unbuilt object.
UserRegistrationWindow::UserRegistrationWindow(UserRegistrationPage& page, QWidget* parent)
    : QDialog(parent)
    , m_page(page)
    , m_ui(std::make_unique<WidgetInteraction>(this))
    , m_binder(new PageBinder(page, *m_ui, this))
{
    setObjectName(UserRegistrationPage::kWindow);
    setWindowTitle(UserRegistrationPage::kCaption);
    // Non-modal, so the program's other windows stay usable; showCentred uses show(), not exec().
    setModal(false);

    // One validator, owned by the dialog, serves both the identity and contact boxes; "[0-9]*"
    // also matches an empty string, so the boxes may be left blank but take no signs, spaces or
    // letters.
    auto* digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this);
    auto* identificacion = lineEdit(QStringLiteral("identificacionLineEdit"));
    identificacion->setValidator(digits);
    m_binder->bindLineEdit(UserRegistrationPage::kIdentificacion, identificacion);
    auto* empleado = lineEdit(QStringLiteral("empleadoLineEdit"));
    m_binder->bindLineEdit(UserRegistrationPage::kEmpleado, empleado);

    // The three roles, none chosen until the operator picks one.
    auto* rol = new QComboBox;
    rol->setObjectName(QStringLiteral("rolComboBox"));
    rol->addItems(UserRegistrationPage::roles());
    // findText gives -1 for a value that is not in the list, such as an empty field, and index -1
    // leaves no item chosen.
    rol->setCurrentIndex(rol->findText(page.field(UserRegistrationPage::kRol)));
    // The operator's choice is written to the page under kRol. When the page-side handler below
    // moves the combo, this fires too, but it carries the same text, so the guard there ends the
    // round trip.
    connect(rol, &QComboBox::currentIndexChanged, this,
        [this, rol]() { m_page.setField(UserRegistrationPage::kRol, rol->currentText()); });
    // The combo is the context object, so the connection ends when the combo is destroyed. The
    // combo moves only when the page's value differs from what it already shows.
    connect(&page, &Page::fieldChanged, rol, [rol](const QString& label, const QString& value) {
        if (label == UserRegistrationPage::kRol && rol->currentText() != value)
            rol->setCurrentIndex(rol->findText(value));
    });
    // Registered by its label, so the interaction's focus() can reach the combo under kRol.
    m_ui->addField(UserRegistrationPage::kRol, rol);

    auto* direccion = lineEdit(QStringLiteral("direccionLineEdit"));
    m_binder->bindLineEdit(UserRegistrationPage::kDireccion, direccion);
    auto* contato = lineEdit(QStringLiteral("contatoLineEdit"));
    contato->setValidator(digits);
    m_binder->bindLineEdit(UserRegistrationPage::kContato, contato);
    auto* fecha = new QDateEdit;
    fecha->setObjectName(QStringLiteral("fechaIngresoDateEdit"));
    // The binder gets the yyyy-MM-dd form. Setting the display format afterwards makes the box
    // show dd/MM/yyyy whatever the binder set.
    m_binder->bindDateEdit(UserRegistrationPage::kFechaIngreso, fecha, QStringLiteral("yyyy-MM-dd"));
    fecha->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    auto* usuario = lineEdit(QStringLiteral("usuarioLineEdit"));
    m_binder->bindLineEdit(UserRegistrationPage::kUsuario, usuario);
    auto* password = lineEdit(QStringLiteral("passwordLineEdit"));
    password->setEchoMode(QLineEdit::Password);
    m_binder->bindLineEdit(UserRegistrationPage::kPassword, password);
    auto* repita = lineEdit(QStringLiteral("repitaLineEdit"));
    repita->setEchoMode(QLineEdit::Password);
    m_binder->bindLineEdit(UserRegistrationPage::kRepita, repita);

    auto* form = new QFormLayout;
    // Set explicitly so that every field widens with the dialog under any style, not only where it
    // is the default.
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    // The row captions are the page's own field labels, so the text on screen and the binding keys
    // are the same strings.
    form->addRow(UserRegistrationPage::kIdentificacion, identificacion);
    form->addRow(UserRegistrationPage::kEmpleado, empleado);
    form->addRow(UserRegistrationPage::kRol, rol);
    form->addRow(UserRegistrationPage::kDireccion, direccion);
    form->addRow(UserRegistrationPage::kContato, contato);
    form->addRow(UserRegistrationPage::kFechaIngreso, fecha);
    form->addRow(UserRegistrationPage::kUsuario, usuario);
    form->addRow(UserRegistrationPage::kPassword, password);
    form->addRow(UserRegistrationPage::kRepita, repita);

    // The photo, at most 130 × 160: shown as it is, never shrunk.
    auto* foto = new QLabel;
    foto->setObjectName(QStringLiteral("fotoLabel"));
    foto->setFixedSize(130, 160);
    // The frame outlines the photo area even when it is empty; centring places a smaller picture
    // in the middle.
    foto->setFrameShape(QFrame::Box);
    foto->setAlignment(Qt::AlignCenter);
    m_binder->bindPicture(UserRegistrationPage::kFoto, foto);
    auto* cargarFoto = button(UserRegistrationPage::kCargarFoto, QStringLiteral("cargarFotoButton"));
    m_binder->bindButton(UserRegistrationPage::kCargarFoto, cargarFoto);
    auto* fotoColumn = new QVBoxLayout;
    // Centred within the column, whose width the button may set. The trailing stretch keeps both
    // the photo and the button at the top.
    fotoColumn->addWidget(foto, 0, Qt::AlignHCenter);
    fotoColumn->addWidget(cargarFoto);
    fotoColumn->addStretch(1);

    auto* crear = new QGroupBox(QStringLiteral("Crear Usuario:"));
    crear->setObjectName(QStringLiteral("crearUsuarioGroupBox"));
    auto* crearRow = new QHBoxLayout(crear);
    // Stretch 1 gives the form all the spare width; the photo column keeps its natural width.
    crearRow->addLayout(form, 1);
    crearRow->addSpacing(12);
    crearRow->addLayout(fotoColumn);

    auto* guardar = button(UserRegistrationPage::kGuardar, QStringLiteral("guardarButton"));
    m_binder->bindButton(UserRegistrationPage::kGuardar, guardar);
    auto* verEmpleados = button(UserRegistrationPage::kVerEmpleados, QStringLiteral("verEmpleadosButton"));
    m_binder->bindButton(UserRegistrationPage::kVerEmpleados, verEmpleados);
    auto* buttons = new QHBoxLayout;
    // The stretch keeps Ver Empleados on the left and Guardar on the right.
    buttons->addWidget(verEmpleados);
    buttons->addStretch(1);
    buttons->addWidget(guardar);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(crear);
    layout->addLayout(buttons);
    resize(560, 380);
}

UserRegistrationWindow::~UserRegistrationWindow() = default;

void UserRegistrationWindow::showCentred()
{
    // When the dialog is already visible, raiseOrCentre only raises it and nothing is rerun.
    // Otherwise it has been centred, and kActivar runs before the first show.
    if (raiseOrCentre(*this))
        return;
    m_page.run(UserRegistrationPage::kActivar, *m_ui);
    show();
}

// Each activation sets the date to today and lets only administrators open the user list.
bool UserRegistrationWindow::event(QEvent* event)
{
    // isVisible skips activations of a hidden dialog. inDialog skips the reactivation that comes
    // as one of the interaction's own message boxes closes; without it, kActivar would rerun in
    // the middle of an operation.
    if (event->type() == QEvent::WindowActivate && isVisible() && !m_ui->inDialog())
        m_page.run(UserRegistrationPage::kActivar, *m_ui);
    // The event is always passed on, so Qt's normal activation handling still happens.
    return QDialog::event(event);
}
