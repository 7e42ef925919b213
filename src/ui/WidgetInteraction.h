#pragma once

#include "base/Interaction.h"

#include <QHash>
#include <QPointer>
#include <QWidget>
#include <functional>

// Interaction through dialogs over one window. Fields are found by the label the page model uses.
class WidgetInteraction : public Interaction
{
public:
    explicit WidgetInteraction(QWidget* window);

    void message(const QString& text) override;
    void error(const QString& text) override;
    bool ask(const QString& text) override;
    // The dialog is wide enough for its whole title and the window frame's buttons (kTitleFrameRoom pixels).
    std::optional<QString> prompt(const QString& title, const QString& label) override;
    static const int kTitleFrameRoom;
    QString chooseFile(const QString& filter) override;
    void focus(const QString& field) override;
    void notify(const QString& name, const QString& title, const QString& body) override;
    void preview(ReportPtr report) override;
    void openWindow(const QString& window, bool modal) override;

    // Who opens the program's other windows by name (set once by the start-up wiring).
    static void setWindowOpener(std::function<void(const QString&, bool)> opener);

    void addField(const QString& label, QWidget* widget) { m_fields.insert(label, widget); }
    // True while one of this interaction's dialogs is open (the window's activation handlers skip it).
    bool inDialog() const { return m_dialogDepth > 0; }

    // "Imágenes JPG|*.jpg|Imágenes PNG|*.png" → "Imágenes JPG (*.jpg);;Imágenes PNG (*.png)".
    static QString qtFilter(const QString& filter);

private:
    QPointer<QWidget> m_window;
    QHash<QString, QPointer<QWidget>> m_fields;
    int m_dialogDepth = 0;
};
