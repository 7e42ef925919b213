#pragma once

class QCoreApplication;

// The embedded database engine takes SIGTERM and SIGINT for itself when nobody else has: it shuts its
// side down and leaves the process running, holding the engine's lock folder so that no other process can
// open a database until it is killed. Taking the signals first keeps "kill" meaning "end".

// For a program with an event loop: the signal ends the loop (with 128 + the signal's number) once the
// operation under way has finished, and the program then leaves without its exit work (the clean-up of
// paid-off rows waits for the next normal exit). The engine is told not to shut itself down under the
// program meanwhile. Whatever still blocks (a dialog left open) is cut short a few seconds later.
void quitOnTerminationSignals(QCoreApplication& app);

// True once a termination signal arrived.
bool terminationRequested();

// For a program that works without an event loop (the command-line tool): the signal ends the process at
// once with 128 + the signal's number. An unfinished transaction is never committed, so nothing is
// half-written.
void exitOnTerminationSignals();
