/*
 * Starts the application: on Linux it stops with exit code 1 when no display is set, or else
 * builds the application, makes termination signals quit it and runs it.
 */
#include "app/TerminationSignals.h"
#include "ui/Application.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>

int main(int argc, char* argv[])
{
#if defined(Q_OS_LINUX)
    // A set QT_QPA_PLATFORM also lets it through, since a chosen platform plugin may need no
    // display.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) {
        std::fprintf(stderr,
            "Valmora necesita una pantalla y no hay ninguna (DISPLAY no está definido).\n"
            "Ejecútelo en una pantalla virtual:  xvfb-run -a -s \"-screen 0 1280x1024x24\" %s\n",
            argv[0]);
        return 1;
    }
#endif
    ValmoraApplication app(argc, argv);
    quitOnTerminationSignals(app);
    try {
        return runValmora(app);
    } catch (...) {
        // Past the event loop (settings, the instance guard): the message, and a non-zero exit.
        const QString text = ValmoraApplication::describe(std::current_exception());
        std::fprintf(stderr, "%s\n", qPrintable(text));
        QMessageBox::critical(nullptr, QStringLiteral("Valmora"), text);
        return 1;
    }
}
