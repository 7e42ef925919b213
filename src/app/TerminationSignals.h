#pragma once

class QCoreApplication;

// The embedded database engine takes SIGTERM and SIGINT for itself when nobody else has: it shuts its
// side down and leaves the process running, holding the engine's lock folder so that no other process can
// open a database until it is killed. Taking the signals first keeps "kill" meaning "end".

// For a program with an event loop: the signal asks the loop to end, so the program closes its
// connection and leaves as it does when the operator quits.
void quitOnTerminationSignals(QCoreApplication& app);

// For a program that works without an event loop (the command-line tool): the signal ends the process at
// once with 128 + the signal's number. An unfinished transaction is never committed, so nothing is
// half-written.
void exitOnTerminationSignals();
