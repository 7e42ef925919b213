#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

// TfSubiendoDatos: a small borderless window over everything while the records go to the cloud. The operator cannot
// close it; the exit sequence hides it when every job has reported.
class UploadProgressWindow : public QDialog
{
    Q_OBJECT
public:
    explicit UploadProgressWindow(QWidget* parent = nullptr);

    // Shows it centred on the screen and paints it at once, before the blocking requests that follow.
    void showNow();
    // The exit sequence's own way to close it.
    void dismiss();

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool m_dismissing = false;
};
