/*
 * Records each interaction call as a kind and text event in call order and answers questions,
 * prompts and file choosers from the queues. Before recording, message, error, ask, prompt,
 * chooseFile, preview and a modal openWindow throw when any transaction is open, so nothing is
 * recorded or dequeued for that call. The logic_error escapes to the runner, which reports it as
 * the step's error.
 */
#include "app/ScriptedInteraction.h"

#include "db/Transaction.h"

#include <stdexcept>

namespace {

// A dialog shown with a transaction open keeps its locks while the operator reads it, and the other terminals
// wait or fail meanwhile. The operation stops here, rolled back, and the script reports the fault.
void refuseInsideTransaction(const QString& kind, const QString& text)
{
    // A process-wide count of open transactions, not only the one started by the current
    // operation.
    if (Transaction::openCount() > 0)
        throw std::logic_error(
            QStringLiteral("se intentó mostrar (%1) «%2» con una transacción abierta").arg(kind, text).toStdString());
}

} // namespace

void ScriptedInteraction::message(const QString& text)
{
    refuseInsideTransaction(QStringLiteral("message"), text);
    m_events << Event { QStringLiteral("message"), text };
}

void ScriptedInteraction::error(const QString& text)
{
    refuseInsideTransaction(QStringLiteral("error"), text);
    m_events << Event { QStringLiteral("error"), text };
}

bool ScriptedInteraction::ask(const QString& text)
{
    refuseInsideTransaction(QStringLiteral("ask"), text);
    m_events << Event { QStringLiteral("ask"), text };
    // Answers are taken in call order, one per question.
    return m_answers.isEmpty() ? false : m_answers.dequeue();
}

std::optional<QString> ScriptedInteraction::prompt(const QString& title, const QString& label)
{
    refuseInsideTransaction(QStringLiteral("prompt"), title);
    m_events << Event { QStringLiteral("prompt"), title + QStringLiteral(": ") + label };
    // A queued nullopt cancels just as an empty queue does.
    return m_prompts.isEmpty() ? std::nullopt : m_prompts.dequeue();
}

QString ScriptedInteraction::chooseFile(const QString& filter)
{
    refuseInsideTransaction(QStringLiteral("chooseFile"), filter);
    m_events << Event { QStringLiteral("chooseFile"), filter };
    return m_files.isEmpty() ? QString() : m_files.dequeue();
}

// Focus and notify are recorded even with a transaction open.
void ScriptedInteraction::focus(const QString& field) { m_events << Event { QStringLiteral("focus"), field }; }

void ScriptedInteraction::notify(const QString& name, const QString& title, const QString& body)
{
    m_events << Event { QStringLiteral("notify"), name + QLatin1Char('|') + title + QLatin1Char('|') + body };
}

void ScriptedInteraction::preview(ReportPtr report)
{
    refuseInsideTransaction(QStringLiteral("preview"), report ? report->title() : QString());
    m_events << Event { QStringLiteral("preview"), report ? report->title() : QString() };
    // Kept even when null, so the n-th report matches the n-th preview call.
    m_reports << std::move(report);
}

void ScriptedInteraction::openWindow(const QString& window, bool modal)
{
    // A window opened without modality may appear inside a transaction.
    if (modal)
        refuseInsideTransaction(QStringLiteral("openWindow"), window);
    m_events << Event { QStringLiteral("openWindow"), window + (modal ? QStringLiteral(" (modal)") : QString()) };
}

QStringList ScriptedInteraction::texts(const QString& kind) const
{
    QStringList list;
    for (const Event& event : m_events) {
        if (event.kind == kind)
            list << event.text;
    }
    return list;
}

QString ScriptedInteraction::lastFocus() const
{
    const QStringList list = texts(QStringLiteral("focus"));
    return list.isEmpty() ? QString() : list.last();
}

void ScriptedInteraction::clear()
{
    // Resets the queues and reports as well as the recorded events.
    m_events.clear();
    m_answers.clear();
    m_prompts.clear();
    m_files.clear();
    m_reports.clear();
}
