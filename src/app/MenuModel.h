#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <vector>

class Clock;
class Database;
class Interaction;
class Session;
class Settings;
struct PageContext;

// The operation window (Tfmenu) without its widgets: what it does when it becomes active, when it is
// first shown and when it closes. The pages of the window add their own steps.
class MenuModel : public QObject
{
    Q_OBJECT
public:
    explicit MenuModel(const PageContext& context, QObject* parent = nullptr);

    // Every activation: the pages' lists re-run, today's date text, the next-number fields.
    void activate();
    // Each time the window is shown: the delinquent warning, the choosers.
    void firstDisplay(Interaction& ui);
    // Closing: finished contracts and plans are deleted before the exit sequence.
    void close(Interaction& ui);

    void addActivationStep(std::function<void()> step) { m_activationSteps.push_back(std::move(step)); }
    void addDisplayStep(std::function<void(Interaction&)> step) { m_displaySteps.push_back(std::move(step)); }
    void addCloseStep(std::function<void(Interaction&)> step) { m_closeSteps.push_back(std::move(step)); }

    const Session& session() const { return m_session; }

Q_SIGNALS:
    void dateTextChanged(const QString& text);

private:
    Database& m_db;
    Session& m_session;
    const Settings& m_settings;
    const Clock& m_clock;
    std::vector<std::function<void()>> m_activationSteps;
    std::vector<std::function<void(Interaction&)>> m_displaySteps;
    std::vector<std::function<void(Interaction&)>> m_closeSteps;
};
