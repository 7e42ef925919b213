#include "access/AdminGuard.h"

#include "db/Database.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"

namespace {

// A row of its own beside the numbering marks: nothing reads it, every guarded change writes it.
const QString kTakeGuard
    = QStringLiteral("UPDATE OR INSERT INTO CONSECUTIVOS (CLAVE, ULTIMO) VALUES ('USUARIO.ADMIN', 0) MATCHING (CLAVE)");
// Firebird's SQLCODE for a duplicate key: two terminals writing the guard row for the first time.
constexpr int kDuplicateKey = -803;
constexpr int kAttempts = 5;

} // namespace

namespace AdminGuard {

bool run(Database& db, const std::function<bool()>& change)
{
    for (int attempt = 1;; ++attempt) {
        try {
            Transaction tx(db);
            Query(db, kTakeGuard).exec();
            if (!change())
                return false;
            tx.commit();
            return true;
        } catch (const DbError& error) {
            // The other terminal's change committed while this one waited for the guard: its snapshot is stale,
            // so the whole change runs again and reads what the other one wrote.
            const bool raced = error.kind() == DbErrorKind::Conflict || error.sqlCode() == kDuplicateKey;
            if (!raced || attempt == kAttempts)
                throw;
        }
    }
}

} // namespace AdminGuard
