#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>

// Answers the message boxes the windows show while it lives, as an operator would: "Yes" to a question, the
// default button to anything else. Keeps the text of each box answered, in the order shown. A box runs its own
// event loop, and the answerer's timer runs inside it.
class MessageBoxAnswerer : public QObject
{
public:
    MessageBoxAnswerer();

    QStringList texts;
    // The answer to a question: "Yes" unless set otherwise.
    bool yes = true;

private:
    void answerShownBoxes();

    QTimer m_poll;
};
