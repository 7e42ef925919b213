/*
 * Builds a modal sign-in dialog: a user box and a masked password box above Aceptar and Cancelar,
 * which accept or reject it. The caller fills in the labels through the two setters, runs the
 * dialog, and then reads user() and password(). Both return the boxes' text exactly as typed.
 */
#include "ui/PasswordDialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

PasswordDialog::PasswordDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("TPass"));
    setWindowTitle(QStringLiteral("Login"));
    setModal(true);

    m_userLabel = new QLabel;
    m_userLabel->setObjectName(QStringLiteral("usuarioLabel"));
    m_user = new QLineEdit;
    m_user->setObjectName(QStringLiteral("usuarioLineEdit"));
    m_user->setPlaceholderText(QStringLiteral("USUARIO"));
    // Making the box the label's buddy lets a mnemonic in the caller's label text move focus to
    // it.
    m_userLabel->setBuddy(m_user);
    m_passwordLabel = new QLabel;
    m_passwordLabel->setObjectName(QStringLiteral("passwordLabel"));
    m_password = new QLineEdit;
    m_password->setObjectName(QStringLiteral("passwordLineEdit"));
    m_password->setPlaceholderText(QStringLiteral("PASSWORD"));
    m_password->setEchoMode(QLineEdit::Password);
    m_passwordLabel->setBuddy(m_password);

    auto* aceptar = new QPushButton(QStringLiteral("Aceptar"));
    aceptar->setObjectName(QStringLiteral("aceptarButton"));
    // Aceptar is the default button, so Enter in either box accepts. Cancelar is kept from
    // becoming the default when it takes focus.
    aceptar->setDefault(true);
    connect(aceptar, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancelar = new QPushButton(QStringLiteral("Cancelar"));
    cancelar->setObjectName(QStringLiteral("cancelarButton"));
    cancelar->setAutoDefault(false);
    connect(cancelar, &QPushButton::clicked, this, &QDialog::reject);

    auto* fields = new QVBoxLayout;
    fields->addWidget(m_userLabel);
    fields->addWidget(m_user);
    fields->addSpacing(6);
    fields->addWidget(m_passwordLabel);
    fields->addWidget(m_password);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(aceptar);
    buttons->addWidget(cancelar);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    setMinimumWidth(360);
    // Focus starts in the user box when the dialog is shown.
    m_user->setFocus();
}

// The labels stay empty until these setters run; meanwhile the placeholders show inside the boxes.
void PasswordDialog::setUserLabel(const QString& text) { m_userLabel->setText(text); }

void PasswordDialog::setPasswordLabel(const QString& text) { m_passwordLabel->setText(text); }

QString PasswordDialog::user() const { return m_user->text(); }

QString PasswordDialog::password() const { return m_password->text(); }
