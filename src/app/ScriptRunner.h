#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

class Core;

// Plays an operations script through the same page models and operations the windows use, answering
// questions from the script. Each step gives one result line.
class ScriptRunner
{
public:
    explicit ScriptRunner(Core& core);

    // Signs the session in as the user with this user name (the first row found); false if none.
    bool signInAs(const QString& userName, QString* error);
    // Runs every step of {"steps": [...]}; returns one JSON object per step.
    QList<QJsonObject> run(const QJsonObject& script);
    QJsonObject runStep(const QJsonObject& step);

private:
    Core& m_core;
};
