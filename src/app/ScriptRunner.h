#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

class Core;
class FixedClock;

// Plays an operations script through the same page models and operations the windows use, answering
// questions from the script. Each step gives one result line.
class ScriptRunner
{
public:
    explicit ScriptRunner(Core& core);

    // The clock a step's "today" moves (a day's work that runs past midnight); without one such a step fails.
    void setClock(FixedClock& clock) { m_clock = &clock; }

    // Signs the session in as the user with this user name (the first row found); false if none.
    bool signInAs(const QString& userName, QString* error);
    // Runs every step of {"steps": [...]}; returns one JSON object per step.
    QList<QJsonObject> run(const QJsonObject& script);
    QJsonObject runStep(const QJsonObject& step);

private:
    Core& m_core;
    FixedClock* m_clock = nullptr;
};
