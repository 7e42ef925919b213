#include "support/MessageBoxAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>

MessageBoxAnswerer::MessageBoxAnswerer()
{
    connect(&m_poll, &QTimer::timeout, this, &MessageBoxAnswerer::answerShownBoxes);
    m_poll.start(5);
}

void MessageBoxAnswerer::answerShownBoxes()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        auto* box = qobject_cast<QMessageBox*>(window);
        if (!box || !box->isVisible())
            continue;
        texts << box->text();
        // Either way the box hides at once, so the next tick does not answer it again.
        if (QAbstractButton* answer = box->button(yes ? QMessageBox::Yes : QMessageBox::No))
            answer->click();
        else
            box->accept();
    }
}
