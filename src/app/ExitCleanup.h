#pragma once

class Database;
class Interaction;

// When the operation window closes: paid-off contracts and closed layaway plans go, each delete in its
// own transaction; a failure is rolled back, shown, and the exit goes on.
void exitCleanup(Database& db, Interaction& ui);
