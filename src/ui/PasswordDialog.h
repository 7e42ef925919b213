#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;

// TPass, "Login": a user name and a masked password, asked for one check and then released. The caller sets the
// two labels' texts.
class PasswordDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PasswordDialog(QWidget* parent = nullptr);

    void setUserLabel(const QString& text);
    void setPasswordLabel(const QString& text);
    QString user() const;
    QString password() const;

private:
    QLabel* m_userLabel = nullptr;
    QLabel* m_passwordLabel = nullptr;
    QLineEdit* m_user = nullptr;
    QLineEdit* m_password = nullptr;
};
