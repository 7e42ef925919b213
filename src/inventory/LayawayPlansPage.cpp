/*
 * Shows every layaway plan (PLANSEPARE) newest first and previews two plan reports: the plan
 * inventory and the plans of one day. activate puts today's date in the day box and reloads the
 * list, and refresh can be called again whenever a plan changes. Each step first checks the role's
 * policy, so a role without the plan privilege sees an empty list and cannot print either report.
 */
#include "inventory/LayawayPlansPage.h"

#include "access/PageContext.h"
#include "access/RolePolicy.h"
#include "base/Clock.h"
#include "base/DateText.h"
#include "base/Interaction.h"
#include "base/Settings.h"
#include "db/Database.h"
#include "db/Query.h"
#include "reports/AuxRow.h"
#include "reports/LayawayDocuments.h"

namespace {

// The list's columns only: the plans' photos stay in the table.
const QString kPlanesSql = QStringLiteral("SELECT ID, ARTICULO, COSTO, VENTA, SALDO, GANACIA, FECHAINICIO, NOMBRECL "
                                          "FROM PLANSEPARE order by fechaINICIO DESC, ID DESC");

} // namespace

LayawayPlansPage::LayawayPlansPage(const PageContext& context, QObject* parent)
    : Page(QStringLiteral("Tfmenu"), kCaption, parent)
    , m_db(context.db)
    , m_settings(context.settings)
    , m_clock(context.clock)
    , m_policy(context.policy)
{
    // The day box starts empty and is filled on each activation, so it always starts at today but
    // the operator can type another day before printing.
    declareField(kFechaDia);
    declareList(kPlanes);
    addOperation(kInventario, [this](Interaction& ui) { ImprimirInventarioPlanSepare(ui); });
    addOperation(kDelDia, [this](Interaction& ui) { ImprimirPlanesDelDia(ui); });
}

void LayawayPlansPage::activate()
{
    setField(kFechaDia, formatDateText(m_clock.today(), m_settings.shortDateFormat()));
    refresh();
}

void LayawayPlansPage::refresh()
{
    // A role without the privilege still gets the list's column headers, just with no rows, so the
    // grid keeps its shape instead of showing stale plans.
    if (!m_policy.allows(Privilege::PaginaPlanSepare)) {
        setList(kPlanes, RowSet { kPlanesColumns, {} });
        return;
    }
    Query query(m_db, kPlanesSql);
    query.exec();
    setList(kPlanes, readRowSet(query));
}

void LayawayPlansPage::ImprimirInventarioPlanSepare(Interaction& ui)
{
    // The privilege is checked on each print as well, because the operation can be reached even
    // when the list was left empty.
    m_policy.require(Privilege::PaginaPlanSepare);
    ui.preview(inventarioPlanSepare(m_db, m_settings, m_clock.now()));
}

void LayawayPlansPage::ImprimirPlanesDelDia(Interaction& ui)
{
    m_policy.require(Privilege::PaginaPlanSepare);
    AuxValues aux;
    // The typed day is parsed with the same short format it was written in, then stored in the
    // auxiliary row before planesDelDia builds the preview; the order matters because the report
    // is built only after that row is written.
    aux.fecha = parseDateText(field(kFechaDia), m_settings.shortDateFormat());
    writeAux(m_db, aux);
    ui.preview(planesDelDia(m_db, m_settings, m_clock.now()));
}
