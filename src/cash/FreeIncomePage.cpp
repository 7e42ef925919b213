/*
 * Records free incomes, each one an ILIBRE row with ledger rows posted under the entry's ID, and
 * lets the list edit, delete and refresh them. Saving checks the amount and the concept and then
 * inserts through m_table. The definition's inserted, updated and deleting hooks post, re-post or
 * reverse the ledger rows, keeping them in step with the row. Editing takes a column name and a
 * text from two fields and hands them to m_table.update for the selected entry. Both edits and
 * deletes need a selected row, found through currentId.
 */
#include "cash/FreeIncomePage.h"

#include "access/PageContext.h"
#include "base/Clock.h"
#include "base/DateText.h"
#include "base/Interaction.h"
#include "base/Money.h"
#include "base/Refusal.h"
#include "base/Settings.h"
#include "db/Database.h"
#include "db/FieldCheck.h"
#include "db/Query.h"
#include "ledger/Ledger.h"

namespace {

// Counts the BALANCE rows with N = 4 whose REFERENCIA is the entry's ID.
const QString kOwnRows = QStringLiteral("SELECT COUNT(*) FROM BALANCE WHERE N = 4 AND REFERENCIA = :id");
// FECHAL, MES and ANO are Fixed in the table, so they change only through this statement when an
// edit changes FECHA.
const QString kSetMonth = QStringLiteral("UPDATE ILIBRE SET FECHAL = :fecha, MES = :mes, ANO = :ano WHERE ID = :id");

const QString kBlank = QStringLiteral("No deje Un Dato En Blanco");

// Returns true when at least one counted row exists. No result row counts as none.
bool hasOwnLedgerRows(Database& db, int id)
{
    Query query(db, kOwnRows);
    query.bind(QStringLiteral("id"), id).exec();
    return query.next() && query.value(0).toInt() > 0;
}

// Posts the ledger rows from the row's own FECHA, ID, DETALLE and TOTAL, so both the insert hook
// and the update hook post from the values stored in the row.
void postFor(Database& db, const EditableTable::Row& row)
{
    Ledger::postFreeIncome(db, row.value(QStringLiteral("FECHA")).toDate(), row.value(QStringLiteral("ID")).toInt(),
        toText(row.value(QStringLiteral("DETALLE"))), toInt32(row.value(QStringLiteral("TOTAL"))));
}

// DETALLE, TOTAL and FECHA can be edited from the list. ID, FECHAL, MES and ANO cannot. Dates are
// read and written in the settings' short format.
EditableTable::Definition incomeRows(Database& db, const Settings& settings)
{
    using Column = EditableTable::Column;
    using Role = EditableTable::Role;
    using Kind = EditableTable::Kind;
    EditableTable::Definition definition { QStringLiteral("ILIBRE"),
        { Column { QStringLiteral("ID"), Role::Key, Kind::Integer },
            Column { QStringLiteral("DETALLE"), Role::Editable, Kind::Text, QStringLiteral("Concepto /Ingreso") },
            Column { QStringLiteral("TOTAL"), Role::Editable, Kind::Amount, QStringLiteral("Total"), 0 },
            Column { QStringLiteral("FECHA"), Role::Editable, Kind::Date, QStringLiteral("Fecha") },
            Column { QStringLiteral("FECHAL"), Role::Fixed, Kind::Date },
            Column { QStringLiteral("MES"), Role::Fixed, Kind::Integer },
            Column { QStringLiteral("ANO"), Role::Fixed, Kind::Integer } },
        KeyColumn::IlibreId };
    definition.dateFormat = settings.shortDateFormat();
    // The entry's two ledger rows carry its number, so they are posted with it…
    definition.inserted = [&db](const EditableTable::Row& row) { postFor(db, row); };
    // …follow its amount, concept and date…
    definition.updated = [&db](const EditableTable::Row& before, const EditableTable::Row& after) {
        // The month columns are rewritten only when the date actually changed. An invalid date
        // stores null in MES and ANO rather than a month and year.
        const int id = after.value(QStringLiteral("ID")).toInt();
        const QDate fecha = after.value(QStringLiteral("FECHA")).toDate();
        if (fecha != before.value(QStringLiteral("FECHA")).toDate()) {
            Query(db, kSetMonth)
                .bind(QStringLiteral("fecha"), fecha)
                .bind(QStringLiteral("mes"), fecha.isValid() ? QVariant(fecha.month()) : QVariant())
                .bind(QStringLiteral("ano"), fecha.isValid() ? QVariant(fecha.year()) : QVariant())
                .bind(QStringLiteral("id"), id)
                .exec();
        }
        // An entry saved before its rows carried its number shares them with every other such entry: they
        // stay as they are.
        if (!hasOwnLedgerRows(db, id))
            return;
        // The rows are reversed and then posted again from the row after the edit, so they carry
        // the new amount, concept and date.
        Ledger::reverseFreeIncome(db, id);
        postFor(db, after);
    };
    // …and go with it.
    definition.deleting = [&db](const EditableTable::Row& row) {
        // The reversal is by ID, the same number the rows were posted under.
        Ledger::reverseFreeIncome(db, row.value(QStringLiteral("ID")).toInt());
    };
    return definition;
}

} // namespace

FreeIncomePage::FreeIncomePage(const PageContext& context, QObject* parent)
    : Page(kWindow, kCaption, parent)
    , m_db(context.db)
    , m_settings(context.settings)
    , m_clock(context.clock)
    , m_table(context.db, incomeRows(context.db, context.settings))
{
    declareField(kFecha);
    // The reference field stays "0". Nothing on this page sets it again.
    declareField(kReferencia, QStringLiteral("0"));
    declareField(kValor, QStringLiteral("0"));
    declareField(kConcepto);
    declareField(kEditarColumna);
    declareField(kEditarValor);
    declareList(kIngresos);

    addOperation(kActivar, [this](Interaction&) { activate(); });
    addOperation(kGuardar, [this](Interaction& ui) { GuardarIngresoLibre(ui); });
    addOperation(kEditar, [this](Interaction& ui) { editCell(ui); });
    // New rows come in only through Guardar, so the list's insert button just explains that.
    addOperation(kInsertar, [](Interaction& ui) { ui.message(kSoloGuardar); });
    addOperation(kEliminar, [this](Interaction& ui) { deleteEntry(ui); });
    addOperation(kRefrescar, [this](Interaction&) { refreshList(); });
}

void FreeIncomePage::activate()
{
    // The header date is also the date GuardarIngresoLibre stores.
    m_date = m_clock.today();
    setField(kFecha, formatDateText(m_date, m_settings.shortDateFormat()));
    refreshList();
}

void FreeIncomePage::refreshList()
{
    // The selection is kept and clamped to the new list. For example, row 4 with 2 rows now
    // becomes row 1.
    const RowSet rows = m_table.rows({ QStringLiteral("ID") });
    const int previous = selectedRow(kIngresos);
    setList(kIngresos, rows);
    selectRow(kIngresos, rows.isEmpty() ? -1 : qBound(0, previous, rows.size() - 1));
}

int FreeIncomePage::currentId() const
{
    const int row = selectedRow(kIngresos);
    // Returns -1 when nothing is selected, and both callers refuse on that value.
    return row < 0 ? -1 : list(kIngresos).value(row, QStringLiteral("ID")).toInt();
}

void FreeIncomePage::GuardarIngresoLibre(Interaction& ui)
{
    // The amount is trimmed before it is checked, while the concept is checked as typed.
    const QString valor = field(kValor).trimmed();
    const QString concepto = field(kConcepto);
    if (valor.isEmpty()) {
        show(ui, { kBlank, kValor });
        return;
    }
    // "0" counts as a blank concept, because the page resets the concept box to "0" after each
    // save.
    if (concepto.trimmed().isEmpty() || concepto == QLatin1String("0")) {
        show(ui, { kBlank, kConcepto });
        return;
    }
    // The amount may be 0, never negative; the concept must fit its column (and the ledger rows' REF).
    FieldCheck check(m_db, ui);
    // The trailing 0 lets an amount of zero through, as the comment above states.
    const std::optional<qint32> total = check.amount(valor, kValor, kValor, 0);
    if (!total)
        return;
    if (!check.text(QStringLiteral("ILIBRE"), QStringLiteral("DETALLE"), concepto, kConcepto))
        return;
    // Before activation, today's date is used.
    const QDate fecha = m_date.isValid() ? m_date : m_clock.today();
    // FECHA and FECHAL both take the save date, with MES and ANO from it. The insert runs the
    // definition's inserted hook, which posts the ledger rows with the new ID.
    const std::optional<int> id = m_table.insert(ui, {},
        { { QStringLiteral("DETALLE"), concepto }, { QStringLiteral("TOTAL"), *total },
            { QStringLiteral("FECHA"), fecha }, { QStringLiteral("FECHAL"), fecha },
            { QStringLiteral("MES"), fecha.month() }, { QStringLiteral("ANO"), fecha.year() } });
    // A failed insert has already spoken through ui and leaves the fields as they were.
    if (!id)
        return;
    // After a save, the amount box is emptied and the concept box gets "0", so saving again
    // without typing is refused at both checks.
    setField(kValor, QString());
    setField(kConcepto, QStringLiteral("0"));
    refreshList();
    // The new entry is selected by its ID rather than by its position.
    selectRow(kIngresos, rowWithId(list(kIngresos), *id));
    Q_EMIT incomeWritten();
    Q_EMIT saved(QStringLiteral("Guardado: ingreso libre de %1").arg(groupThousands(*total)));
}

void FreeIncomePage::editCell(Interaction& ui)
{
    const int id = currentId();
    if (id < 0) {
        show(ui, { QStringLiteral("Seleccione en la lista el ingreso que desea cambiar."), kIngresos });
        return;
    }
    // A concept is required here as on saving: the entry and its ledger rows carry it.
    const QString text = field(kEditarValor);
    // The column name is compared trimmed and in upper case, so "detalle" is caught too. Other
    // columns are left to m_table.update's own checks.
    if (field(kEditarColumna).trimmed().toUpper() == QLatin1String("DETALLE")
        && (text.trimmed().isEmpty() || text == QLatin1String("0"))) {
        show(ui, { kBlank, kEditarValor });
        return;
    }
    // On a refused edit, the list is reloaded so that the typed cell shows the stored value again.
    if (!m_table.update(ui, id, field(kEditarColumna), text, kEditarValor)) {
        refreshList();
        return;
    }
    refreshList();
    Q_EMIT incomeWritten();
}

void FreeIncomePage::deleteEntry(Interaction& ui)
{
    const int id = currentId();
    if (id < 0) {
        show(ui, { QStringLiteral("Seleccione en la lista el ingreso que desea eliminar."), kIngresos });
        return;
    }
    if (!ui.ask(QStringLiteral("¿Estás seguro de que deseas eliminar este registro?")))
        return;
    // Refreshes even when the removal fails. incomeWritten is sent only when a row was removed.
    const bool removed = m_table.remove(ui, id);
    refreshList();
    if (removed)
        Q_EMIT incomeWritten();
}
