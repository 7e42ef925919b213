/*
 * A borderless, always-on-top dialog with a busy bar, shown during uploads. showNow paints it at
 * once, and dismiss sets the flag that lets closeEvent accept a close, so every other close
 * attempt is refused.
 */
#include "ui/UploadProgressWindow.h"

#include "ui/WindowPlacement.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

UploadProgressWindow::UploadProgressWindow(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("TfSubiendoDatos"));
    setWindowTitle(QStringLiteral("Subiendo datos"));
    setModal(false);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 18, 24, 18);
    auto* label = new QLabel(QStringLiteral("Subiendo datos al Servidor .."), this);
    label->setAlignment(Qt::AlignCenter);
    auto* bar = new QProgressBar(this);
    bar->setObjectName(QStringLiteral("progreso"));
    bar->setRange(0, 0); // indeterminate
    bar->setTextVisible(false);
    layout->addWidget(label);
    layout->addWidget(bar);
    setFixedSize(360, 110);
}

void UploadProgressWindow::showNow()
{
    // The flag is reset, so a window shown again after dismiss refuses closes again.
    m_dismissing = false;
    raiseOrCentre(*this);
    show();
    raise();
    repaint();
    // Lets the show and paint reach the screen before the caller blocks. User input is excluded,
    // so the operator's clicks and keys are not handled here.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void UploadProgressWindow::dismiss()
{
    m_dismissing = true;
    hide();
}

void UploadProgressWindow::closeEvent(QCloseEvent* event)
{
    if (m_dismissing)
        event->accept();
    else
        event->ignore();
}

void UploadProgressWindow::keyPressEvent(QKeyEvent* event)
{
    // Escape would reject the dialog.
    event->ignore();
}
