#pragma once

#include <QLineEdit>

// A money box: digits only, regrouped with "." between thousands on every change, caret at the end.
class AmountLineEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit AmountLineEdit(QWidget* parent = nullptr);

private:
    void reformat(const QString& text);
    bool m_reformatting = false;
};
