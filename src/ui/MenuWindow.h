#pragma once

#include <QHash>
#include <QMainWindow>
#include <memory>

class Core;
class UploadProgressWindow;
class QAction;
class QFrame;
class QLabel;
class QTabWidget;
class WidgetInteraction;

// Tfmenu, the operation window: toolbar, client panel, the business pages and a status line.
class MenuWindow : public QMainWindow
{
    Q_OBJECT
public:
    // The pages in their fixed order.
    static const QStringList& pageCaptions();
    // The status line's warning while the daily box is closed.
    static const QString kBoxClosedWarning;

    explicit MenuWindow(Core& core, QWidget* parent = nullptr);
    ~MenuWindow() override;

    WidgetInteraction& interaction() { return *m_ui; }
    QTabWidget* tabs() const { return m_tabs; }
    QFrame* clientPanel() const { return m_clientPanel; }
    // The frame of one page, by caption; its issue's widgets go inside.
    QWidget* pageFrame(const QString& caption) const;
    QAction* toolbarAction(const QString& hint) const { return m_actions.value(hint); }

    // Shows or hides what the signed-in role may use, and writes the sign-in texts.
    void applySignIn();
    // Rescales the window and its direct children to a screen of the given size.
    void AjustarFormulario(const QSize& screen);

    // The window shown while the exit uploads.
    UploadProgressWindow& uploadProgress() { return *m_progress; }

Q_SIGNALS:
    // Closed after a termination signal, without the exit sequence (which ends the program itself).
    void closed();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildToolbar();
    void buildStatusLine();
    void activateModel();
    // A save's notice on the status line, for a while.
    void showNotice(const QString& text);
    // The closed-box warning follows the MCAJA row.
    void showBoxState();

    Core& m_core;
    std::unique_ptr<WidgetInteraction> m_ui;
    std::unique_ptr<UploadProgressWindow> m_progress;
    QTabWidget* m_tabs = nullptr;
    QFrame* m_clientPanel = nullptr;
    QLabel* m_dateLabel = nullptr;
    QLabel* m_welcomeLabel = nullptr;
    QLabel* m_userIdLabel = nullptr;
    QLabel* m_boxClosedLabel = nullptr;
    QHash<QString, QAction*> m_actions;
    QHash<QString, QWidget*> m_pageFrames;
    bool m_closing = false;
};
