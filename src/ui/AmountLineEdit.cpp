#include "ui/AmountLineEdit.h"

#include "app/Money.h"

#include <QRegularExpressionValidator>

AmountLineEdit::AmountLineEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), this));
    setAlignment(Qt::AlignRight);
    connect(this, &QLineEdit::textChanged, this, &AmountLineEdit::reformat);
}

void AmountLineEdit::reformat(const QString& text)
{
    if (m_reformatting)
        return;
    const QString formatted = formatAmountEntry(text);
    if (formatted == text)
        return;
    m_reformatting = true;
    setText(formatted);
    setCursorPosition(static_cast<int>(formatted.size()));
    m_reformatting = false;
}
