#pragma once

#include <functional>

class Database;

// The changes that decide whether the shop keeps an administrator (the first one's creation, an administrator
// deleted or given another role) take turns across terminals. Each writes one guard row before it reads the
// users, in the same transaction: a second terminal waits for the first, and when the first one's write came in
// meanwhile it runs again on a fresh view, so its check sees what the first one did.
namespace AdminGuard {

// Runs change in one transaction once the guard is held; commits when change returns true, rolls back when it
// returns false. Returns what change returned. Throws the engine's conflict when the turns keep colliding.
bool run(Database& db, const std::function<bool()>& change);

} // namespace AdminGuard
