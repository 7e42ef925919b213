#include "app/TerminationSignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <ibase.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int kSignals[] = { SIGTERM, SIGINT, SIGHUP };

constexpr unsigned kGraceSeconds = 5;

int s_wakeFd[2] = { -1, -1 };
volatile sig_atomic_t s_terminating = 0;

extern "C" void exitAtOnce(int signalNumber) { ::_exit(128 + signalNumber); }

extern "C" void graceOver(int) { ::_exit(128 + s_terminating); }

extern "C" void wakeEventLoop(int signalNumber)
{
    // Only async-signal-safe calls here; a full pipe means a wake-up is already pending.
    s_terminating = signalNumber;
    const char byte = static_cast<char>(signalNumber);
    [[maybe_unused]] const ssize_t written = ::write(s_wakeFd[0], &byte, 1);
    // The program must be gone soon whatever the event loop is doing.
    struct sigaction action = {};
    action.sa_handler = graceOver;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGALRM, &action, nullptr);
    ::alarm(kGraceSeconds);
}

// The engine asks before it shuts itself down on a signal; the program says no and ends in its own time,
// with the engine still there to close its connection. Shutdowns for other reasons go ahead.
int refuseShutdownOnSignal(const int reason, const int, void*) { return reason == fb_shutrsn_signal ? 1 : 0; }

void keepEngineOnSignals()
{
    static bool registered = false;
    if (registered)
        return;
    ISC_STATUS_ARRAY status {};
    registered = fb_shutdown_callback(status, refuseShutdownOnSignal, fb_shut_confirmation, nullptr) == 0;
}

void install(void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signalNumber : kSignals)
        ::sigaction(signalNumber, &action, nullptr);
}

} // namespace

void quitOnTerminationSignals(QCoreApplication& app)
{
    if (s_wakeFd[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, s_wakeFd) != 0) {
        exitOnTerminationSignals();
        return;
    }
    auto* notifier = new QSocketNotifier(s_wakeFd[1], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, [&app] {
        char byte = 0;
        [[maybe_unused]] const ssize_t read = ::read(s_wakeFd[1], &byte, 1);
        app.exit(128 + s_terminating);
    });
    keepEngineOnSignals();
    install(wakeEventLoop);
}

void exitOnTerminationSignals() { install(exitAtOnce); }

bool terminationRequested() { return s_terminating != 0; }
