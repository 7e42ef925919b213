#pragma once

#include "base/Interaction.h"

#include <QJsonArray>
#include <QQueue>
#include <QStringList>
#include <QVariant>

// Records every message and question; answers questions, prompts and file choosers from queues.
// A question with no answer queued is answered No; a prompt or chooser with none is cancelled.
class ScriptedInteraction : public Interaction
{
public:
    struct Event
    {
        QString kind; // message, error, ask, prompt, chooseFile, focus, notify, preview, openWindow
        QString text;
    };

    void message(const QString& text) override;
    void error(const QString& text) override;
    bool ask(const QString& text) override;
    std::optional<QString> prompt(const QString& title, const QString& label) override;
    QString chooseFile(const QString& filter) override;
    void focus(const QString& field) override;
    void notify(const QString& name, const QString& title, const QString& body) override;
    void preview(ReportPtr report) override;
    void openWindow(const QString& window, bool modal) override;

    void queueAnswer(bool yes) { m_answers.enqueue(yes); }
    void queuePrompt(std::optional<QString> text) { m_prompts.enqueue(std::move(text)); }
    void queueFile(const QString& path) { m_files.enqueue(path); }

    const QList<Event>& events() const { return m_events; }
    QStringList texts(const QString& kind) const;
    QStringList messages() const { return texts(QStringLiteral("message")); }
    QStringList errors() const { return texts(QStringLiteral("error")); }
    QStringList questions() const { return texts(QStringLiteral("ask")); }
    QString lastFocus() const;
    // The reports previewed, in order.
    const QList<ReportPtr>& reports() const { return m_reports; }
    void clear();

private:
    QList<Event> m_events;
    QQueue<bool> m_answers;
    QQueue<std::optional<QString>> m_prompts;
    QQueue<QString> m_files;
    QList<ReportPtr> m_reports;
};
