/*
 * This page lists the DESECHOS rows, ordered by date, each time it is activated. Its only
 * operation checks the session's privilege first, then writes the clock's month and year into the
 * aux row, and then previews the written-off report built from the database, the settings and the
 * current time.
 */
#include "contracts/WrittenOffPage.h"

#include "access/PageContext.h"
#include "access/RolePolicy.h"
#include "base/Clock.h"
#include "base/Interaction.h"
#include "db/Database.h"
#include "db/Query.h"
#include "reports/AuxRow.h"
#include "reports/PortfolioDocuments.h"

namespace {
// Ascending by FECHA: the oldest write-off comes first.
const QString kWrittenOff = QStringLiteral("select ID, FECHA, PRODUCTO, VALOR from desechos order by fecha");
} // namespace

WrittenOffPage::WrittenOffPage(const PageContext& context, QObject* parent)
    : Page(QStringLiteral("Tfmenu"), kCaption, parent)
    , m_db(context.db)
    , m_session(context.session)
    , m_settings(context.settings)
    , m_clock(context.clock)
{
    declareList(kDesechos);
    addOperation(kImprimir, [this](Interaction& ui) { ImprimirCarteraCastigada(ui); });
}

void WrittenOffPage::activate()
{
    Query query(m_db, kWrittenOff);
    query.exec();
    setList(kDesechos, readRowSet(query));
}

void WrittenOffPage::ImprimirCarteraCastigada(Interaction& ui)
{
    // The privilege is required before the aux row is written or the report is built.
    RolePolicy(m_session).require(Privilege::PaginaCastigada);
    // The month of the program's clock, whatever date the window shows.
    const QDate today = m_clock.today();
    AuxValues aux;
    aux.mes = today.month();
    aux.ano = today.year();
    writeAux(m_db, aux);
    ui.preview(carteraCastigada(m_db, m_settings, m_clock.now()));
}
