/*
 * Deletes paid contracts and layaway plans that are not open. Each delete runs in its own
 * transaction, so a failure in the first does not stop the second.
 */
#include "app/ExitCleanup.h"

#include "base/Interaction.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"

namespace {

const QString kDeletePaidContracts = QStringLiteral("DELETE FROM RETROVENTA WHERE pago = 's'");
const QString kDeleteClosedPlans = QStringLiteral("DELETE FROM PLANSEPARE WHERE ESTADO <> 'Abierto'");

void deleteInTransaction(Database& db, Interaction& ui, const QString& sql, const QString& errorPrefix)
{
    // Only DbError is caught here. Any other exception leaves exitCleanup without running the
    // remaining delete.
    try {
        Transaction tx(db);
        Query(db, sql).exec();
        tx.commit();
    } catch (const DbError& e) {
        // The transaction is left uncommitted when it goes out of scope. The error is shown and
        // the caller moves on.
        ui.message(errorPrefix + e.text());
    }
}

} // namespace

void exitCleanup(Database& db, Interaction& ui)
{
    deleteInTransaction(db, ui, kDeletePaidContracts, QStringLiteral("Error al eliminar retroventa: "));
    deleteInTransaction(db, ui, kDeleteClosedPlans, QStringLiteral("Error al eliminar palnsepare: "));
}
