/*
 * Implements the amount box. A validator accepts only digits and dots, and every text change is
 * passed through formatAmountEntry. A guard flag stops the resulting setText from reformatting
 * again. A SelectOnClick event filter is attached to the box, which selects the whole text after
 * the click that gave it focus.
 */
#include "ui/AmountLineEdit.h"

#include "base/Money.h"

#include <QFocusEvent>
#include <QRegularExpressionValidator>

namespace {

// Watches one box: a focus gained by the mouse selects the text once that click is over (the press itself
// places the caret and would undo a selection made earlier).
class SelectOnClick : public QObject
{
public:
    explicit SelectOnClick(QLineEdit* edit)
        : QObject(edit)
        , m_edit(edit)
    {
        setObjectName(QStringLiteral("selectAllOnClick"));
        edit->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_edit) {
            // Only a mouse-caused focus arms the selection. Losing focus disarms it, so a later
            // click does not select.
            if (event->type() == QEvent::FocusIn)
                m_pending = static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason;
            else if (event->type() == QEvent::FocusOut)
                m_pending = false;
            else if (event->type() == QEvent::MouseButtonRelease && m_pending) {
                m_pending = false;
                m_edit->selectAll();
            }
        }
        // The base result is returned and no event is consumed, so the press and release still
        // reach the box.
        return QObject::eventFilter(watched, event);
    }

private:
    QLineEdit* m_edit;
    bool m_pending = false;
};

} // namespace

AmountLineEdit::AmountLineEdit(QWidget* parent)
    : QLineEdit(parent)
{
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.]*")), this));
    setAlignment(Qt::AlignRight);
    connect(this, &QLineEdit::textChanged, this, &AmountLineEdit::reformat);
    selectAllOnClick(this);
}

// The filter is parented to `edit` and is deleted with it.
void AmountLineEdit::selectAllOnClick(QLineEdit* edit) { new SelectOnClick(edit); }

void AmountLineEdit::reformat(const QString& text)
{
    // setText emits textChanged again; the guard stops that nested call from reformatting a second
    // time.
    if (m_reformatting)
        return;
    const QString formatted = formatAmountEntry(text);
    if (formatted == text)
        return;
    m_reformatting = true;
    setText(formatted);
    // The caret is put at the end after each regrouping, even when the edit was made in the
    // middle.
    setCursorPosition(static_cast<int>(formatted.size()));
    m_reformatting = false;
}
