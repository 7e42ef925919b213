/*
 * Finds the contracts in RETROVENTA whose grace date has come and either moves each one into the
 * portfolio or turns each one into a desktop notice. The move pass first reads every overdue
 * number and closes that query. It then moves the contracts one at a time, each inside
 * runWithNumbers, and tells the session only if at least one contract left. The notice pass reads
 * the same kind of rows, with their description, grace date and names, and builds one notice per
 * row.
 */
#include "contracts/OverdueTransfer.h"

#include "base/Clock.h"
#include "base/DateText.h"
#include "base/Interaction.h"
#include "base/Session.h"
#include "contracts/Contracts.h"
#include "db/Database.h"
#include "db/NextId.h"
#include "db/Query.h"

namespace {

// "pago <> 's'" also leaves out a NULL PAGO: such a contract is never moved, as it never was.
const QString kOverdue
    = QStringLiteral("SELECT registro FROM retroventa WHERE  pago <> 's' and fechagracia <= :Hoy ORDER BY registro");

// Bound to the clock's current date and time, where the move pass binds only today's date.
const QString kNotices
    = QStringLiteral("SELECT registro, descripcion, fechagracia, nombres FROM retroventa WHERE   pago <> 's' and   "
                     "Fechagracia <= :CurrentDateTime ORDER BY registro");

} // namespace

OverdueTransfer::OverdueTransfer(Database& db, Session& session, const Clock& clock)
    : m_db(db)
    , m_session(session)
    , m_clock(clock)
{
}

int OverdueTransfer::PasarVencidosACartera(Interaction&)
{
    const QDate today = m_clock.today();
    QList<int> overdue;
    {
        Query select(m_db, kOverdue);
        select.bind(QStringLiteral("Hoy"), today).exec();
        while (select.next())
            overdue << select.value(0).toInt();
    }
    int moved = 0;
    for (const int registro : overdue) {
        // moveToPortfolio reports whether the contract was still in RETROVENTA, so a contract that
        // is already gone is not counted.
        bool wasThere = false;
        runWithNumbers(m_db, [&] { wasThere = Contracts::moveToPortfolio(m_db, registro, today); });
        if (wasThere)
            ++moved;
    }
    // The session hears of removed contracts only when this pass actually moved one.
    if (moved > 0)
        m_session.markContractsRemoved();
    return moved;
}

QList<DeadlineNotice> OverdueTransfer::avisosVencidos(const QString& shortDateFormat) const
{
    Query select(m_db, kNotices);
    select.bind(QStringLiteral("CurrentDateTime"), m_clock.now()).exec();
    QList<DeadlineNotice> notices;
    while (select.next()) {
        // The contract number as text goes into both the notice's name and the end of its body.
        const QString registro = toText(select.value(0));
        const QString fecha = formatDateText(select.value(2).toDate(), shortDateFormat);
        notices << DeadlineNotice { QStringLiteral("DeadlineNotification_") + registro, toText(select.value(1)),
            QStringLiteral("¡La fecha límite de Pago ") + fecha
                + QStringLiteral(" ha sido alcanzada!, Ya puede Proceder a Pasar el Articulo a Inventario para "
                                 "Ventas Directas del cliente ")
                + QStringLiteral("  ") + toText(select.value(3)) + QStringLiteral("  ")
                + QStringLiteral("Del registro Numero") + QStringLiteral("  ") + registro };
    }
    return notices;
}

void OverdueTransfer::NotificarVencimientos(Interaction& ui, const QString& shortDateFormat)
{
    for (const DeadlineNotice& notice : avisosVencidos(shortDateFormat))
        ui.notify(notice.name, notice.title, notice.body);
}
