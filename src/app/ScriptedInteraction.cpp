#include "app/ScriptedInteraction.h"

void ScriptedInteraction::message(const QString& text) { m_events << Event { QStringLiteral("message"), text }; }

void ScriptedInteraction::error(const QString& text) { m_events << Event { QStringLiteral("error"), text }; }

bool ScriptedInteraction::ask(const QString& text)
{
    m_events << Event { QStringLiteral("ask"), text };
    return m_answers.isEmpty() ? false : m_answers.dequeue();
}

std::optional<QString> ScriptedInteraction::prompt(const QString& title, const QString& label)
{
    m_events << Event { QStringLiteral("prompt"), title + QStringLiteral(": ") + label };
    return m_prompts.isEmpty() ? std::nullopt : m_prompts.dequeue();
}

QString ScriptedInteraction::chooseFile(const QString& filter)
{
    m_events << Event { QStringLiteral("chooseFile"), filter };
    return m_files.isEmpty() ? QString() : m_files.dequeue();
}

void ScriptedInteraction::focus(const QString& field) { m_events << Event { QStringLiteral("focus"), field }; }

void ScriptedInteraction::notify(const QString& name, const QString& title, const QString& body)
{
    m_events << Event { QStringLiteral("notify"), name + QLatin1Char('|') + title + QLatin1Char('|') + body };
}

void ScriptedInteraction::preview(ReportPtr report)
{
    m_events << Event { QStringLiteral("preview"), report ? report->title() : QString() };
    m_reports << std::move(report);
}

void ScriptedInteraction::openWindow(const QString& window, bool modal)
{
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
    m_events.clear();
    m_answers.clear();
    m_prompts.clear();
    m_files.clear();
    m_reports.clear();
}
