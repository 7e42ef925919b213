#pragma once

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

// A window opened from the toolbar: raised when it is already open (true), otherwise centred on the desktop and
// left for the caller to fill and show (false).
inline bool raiseOrCentre(QWidget& window)
{
    if (window.isVisible()) {
        window.raise();
        window.activateWindow();
        return true;
    }
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame = window.geometry();
        frame.moveCenter(screen->availableGeometry().center());
        window.move(frame.topLeft());
    }
    return false;
}
