/*
 * Records shop expenses and lists, totals, deletes and prints a month of them for administrators.
 * Saving checks the chosen kind, the concept and the amount, then writeExpense takes the reference
 * number and ID and writes the ledger rows, the GASTO row and AUX's month in a single
 * runWithNumbers block. The list shows one month at a time: m_listedMonth and m_listedYear stay 0
 * until activate or a save sets them, and refreshList shows nothing until then. The delete goes
 * through m_table, whose definition carries the privilege check and the reversal of the expense's
 * ledger rows.
 */
#include "cash/ExpensesPage.h"

#include "access/PageContext.h"
#include "access/RolePolicy.h"
#include "base/Clock.h"
#include "base/DateText.h"
#include "base/Errors.h"
#include "base/Interaction.h"
#include "base/Money.h"
#include "base/Refusal.h"
#include "base/Settings.h"
#include "db/Database.h"
#include "db/FieldCheck.h"
#include "db/NextId.h"
#include "db/Query.h"
#include "ledger/Ledger.h"
#include "reports/AuxRow.h"
#include "reports/ExpenseDocuments.h"

#include <optional>

namespace {

using Ledger::ExpenseKind;

// The expenses of one month and year, ordered by FECHAI and then by ID, so rows with the same
// FECHAI keep the order in which they were numbered.
const QString kMonthSql = QStringLiteral("SELECT ID, IDREG, CONCEPTO, VALOR, FECHA, FECHAI FROM GASTO "
                                         "WHERE MES = :mes AND ANO = :ano ORDER BY FECHAI, ID");
// The list's columns, also given to the empty row sets so that an empty list keeps the same
// columns as a filled one.
const QStringList kListColumns = { QStringLiteral("ID"), QStringLiteral("IDREG"), QStringLiteral("CONCEPTO"),
    QStringLiteral("VALOR"), QStringLiteral("FECHA"), QStringLiteral("FECHAI") };
const QString kInsertGasto
    = QStringLiteral("INSERT INTO GASTO (ID, IDREG, CONCEPTO, VALOR, FECHA, FECHAI, MES, ANO, CUENTA) "
                     "VALUES (:id, :idreg, :concepto, :valor, :fecha, :fechai, :mes, :ano, :cuenta)");

const QString kBlank = QStringLiteral("No deje Un Dato En Blanco");

// The ledger pattern of each button, in the buttons' order.
constexpr ExpenseKind kKindOrder[] = { ExpenseKind::Alquiler, ExpenseKind::Servicios, ExpenseKind::Publicidad,
    ExpenseKind::Mantenimiento, ExpenseKind::Nomina, ExpenseKind::Proveedores, ExpenseKind::RetiroPropietario,
    ExpenseKind::Transporte, ExpenseKind::Insumos };

// An amount box that shows no amount: empty, or a number that is zero however it is written ("0", "00", "0.000").
bool noAmount(const QString& text)
{
    // Dots are removed before parsing, so "1.500" is read as 1500 and "0.000" as 0, which counts
    // as no amount.
    QString digits = text.trimmed();
    digits.remove(QLatin1Char('.'));
    if (digits.isEmpty())
        return true;
    // Text that does not parse, such as "abc", returns false here and is left to the amount check
    // in GuardarGasto.
    bool ok = false;
    const qlonglong number = digits.toLongLong(&ok);
    return ok && number == 0;
}

// One expense as GuardarGasto builds it once every check has passed; fecha supplies GASTO's dates
// as well as MES and ANO.
struct ExpenseRequest
{
    ExpenseKind kind;
    QString concepto;
    qint32 valor = 0;
    QDate fecha;
};

// The ledger rows, the GASTO row and AUX's month go in together; the reference number is taken inside.
int writeExpense(Database& db, const ExpenseRequest& request)
{
    // The reference number is taken inside the block, so the number written to the ledger rows and
    // to GASTO.IDREG is the same.
    int idreg = 0;
    runWithNumbers(db, [&] {
        idreg = takeId(db, KeyColumn::GastoIdReg);
        const int id = takeId(db, KeyColumn::GastoId);
        Ledger::postExpense(db, request.kind, request.fecha, idreg, request.concepto, request.valor);
        // FECHA and FECHAI both take the expense's date, and MES and ANO come from it too. For
        // example, 2 March of one year gives MES 3 and that year in ANO, which is the month
        // kMonthSql lists.
        Query(db, kInsertGasto)
            .bind(QStringLiteral("id"), id)
            .bind(QStringLiteral("idreg"), idreg)
            .bind(QStringLiteral("concepto"), request.concepto)
            .bind(QStringLiteral("valor"), request.valor)
            .bind(QStringLiteral("fecha"), request.fecha)
            .bind(QStringLiteral("fechai"), request.fecha)
            .bind(QStringLiteral("mes"), request.fecha.month())
            .bind(QStringLiteral("ano"), request.fecha.year())
            .bind(QStringLiteral("cuenta"), QString())
            .exec();
        // Only mes and ano are set in AUX here.
        AuxValues aux;
        aux.mes = request.fecha.month();
        aux.ano = request.fecha.year();
        writeAux(db, aux);
    });
    // Returns the reference number the block took.
    return idreg;
}

// ID is the table's key and every other column is Fixed. The lambdas capture db and policy by
// reference, so both must outlive the EditableTable built from this definition.
EditableTable::Definition expenseRows(Database& db, const RolePolicy& policy)
{
    using Column = EditableTable::Column;
    using Role = EditableTable::Role;
    using Kind = EditableTable::Kind;
    EditableTable::Definition definition { QStringLiteral("GASTO"),
        { Column { QStringLiteral("ID"), Role::Key, Kind::Integer },
            Column { QStringLiteral("IDREG"), Role::Fixed, Kind::Integer },
            Column { QStringLiteral("CONCEPTO"), Role::Fixed, Kind::Text },
            Column { QStringLiteral("VALOR"), Role::Fixed, Kind::Amount } },
        KeyColumn::GastoId };
    // Every action the table runs under this definition first requires the GastosAdmin privilege.
    definition.authorize = [&policy] { policy.require(Privilege::GastosAdmin); };
    // The expense's ledger rows go with it.
    definition.deleting = [&db](const EditableTable::Row& row) {
        // The ledger rows are found by the row's IDREG, the reference number writeExpense posted
        // them under.
        Ledger::reverseExpense(db, row.value(QStringLiteral("IDREG")).toInt());
    };
    return definition;
}

} // namespace

// A function-local static, so the list is built once on first use. Its order must match
// kKindOrder, because GuardarGasto uses a caption's index to pick the ledger kind.
const QList<ExpensesPage::KindText>& ExpensesPage::kinds()
{
    static const QList<KindText> list = {
        { QStringLiteral("Gastos de Alquiler:"), QStringLiteral("Gastos de Alquiler:") },
        { QStringLiteral("Gastos de Servicios Públicos:"), QStringLiteral("Gastos de Servicios Públicos:") },
        { QStringLiteral("Gastos de Publicidad"), QStringLiteral("Gastos de Publicidad") },
        { QStringLiteral("Gastos de Mantenimiento: "), QStringLiteral("Gastos de Mantenimiento: ") },
        { QStringLiteral("Gastos de Nómina"), QStringLiteral("Gastos de Nómina") },
        { QStringLiteral("Gastos de  Proveedores"), QStringLiteral("Gastos de  Proveedores") },
        { QStringLiteral("Retiros de Propietarios (Patrimonio)"),
            QStringLiteral("Retiros de Propietarios (Patrimonio)") },
        { QStringLiteral("Gastos de transporte,domicilios,y logistica."),
            QStringLiteral("Gastos de transporte,domicilios,y logistica.") },
        { QStringLiteral("Gastos de Comprs de productos e insumos."),
            QStringLiteral("Gastos de Comprs de productos e insumos..") },
    };
    return list;
}

// m_table receives the definition from expenseRows, so deletes through it carry the privilege
// check and the ledger reversal.
ExpensesPage::ExpensesPage(const PageContext& context, QObject* parent)
    : Page(kWindow, kCaption, parent)
    , m_db(context.db)
    , m_settings(context.settings)
    , m_clock(context.clock)
    , m_policy(context.policy)
    , m_table(context.db, expenseRows(context.db, context.policy))
{
    declareField(kFecha);
    declareField(kHora);
    declareField(kReferencia);
    declareField(kTipo);
    declareField(kConcepto);
    // The amount box starts at "0", which noAmount treats as blank, so a save made without typing
    // an amount is refused.
    declareField(kValor, QStringLiteral("0"));
    declareField(kFechaConsulta);
    declareList(kGastos);
    // The list starts empty but with its columns, before any month is chosen.
    RowSet empty;
    empty.columns = kListColumns;
    setList(kGastos, empty);

    addOperation(kActivar, [this](Interaction&) { activate(); });
    addOperation(kGuardar, [this](Interaction& ui) { GuardarGasto(ui); });
    addOperation(kSumar, [this](Interaction& ui) { SumarColumnaDirectamente(ui); });
    addOperation(kEliminar, [this](Interaction& ui) { deleteExpense(ui); });
    addOperation(kRefrescar, [this](Interaction&) { refreshList(); });
    addOperation(kImprimir, [this](Interaction& ui) { ImprimirGastosMes(ui); });

    // Choosing a kind fills the concept with its text, which the operator may then change.
    connect(this, &Page::fieldChanged, this, [this](const QString& label, const QString& value) {
        // Only a change to the kind box fills in the concept. A value that matches no caption
        // leaves the concept as it is.
        if (label != kTipo)
            return;
        for (const KindText& kind : kinds())
            if (kind.caption == value)
                setField(kConcepto, kind.filled);
    });
}

// Decides what refreshList shows. The operations that need administration check the privilege
// again on their own.
bool ExpensesPage::showsAdministration() const { return m_policy.allows(Privilege::GastosAdmin); }

QString ExpensesPage::dateFormat() const { return m_settings.shortDateFormat(); }

// Before activate has set m_date, the clock's date is used, so an expense saved then still gets a
// valid date.
QDate ExpensesPage::expenseDate() const { return m_date.isValid() ? m_date : m_clock.today(); }

void ExpensesPage::activate()
{
    // The date and the time come from one reading of the clock, so they agree at midnight.
    const QDateTime now = m_clock.now();
    m_date = now.date();
    setField(kFecha, formatDateText(m_date, m_settings.shortDateFormat()));
    setField(kHora, now.time().toString(QStringLiteral("HH:mm:ss")));
    setField(kFechaConsulta, formatDateText(m_date, m_settings.shortDateFormat()));
    // Shows the number the next expense will carry. writeExpense takes the number for real when
    // the expense is saved.
    showNextNumber();
    // AUX receives the month and year of the header's date.
    AuxValues aux;
    aux.mes = m_date.month();
    aux.ano = m_date.year();
    writeAux(m_db, aux);
    // Setting the listed month makes refreshList query the current month rather than show the
    // empty list.
    m_listedMonth = m_date.month();
    m_listedYear = m_date.year();
    refreshList();
}

void ExpensesPage::showNextNumber() { setField(kReferencia, QString::number(nextId(m_db, KeyColumn::GastoIdReg))); }

void ExpensesPage::refreshList()
{
    // Only administrators see the expenses; the list stays empty for every other role.
    if (!showsAdministration() || m_listedMonth == 0) {
        RowSet empty;
        empty.columns = kListColumns;
        setList(kGastos, empty);
        selectRow(kGastos, -1);
        return;
    }
    Query query(m_db, kMonthSql);
    query.bind(QStringLiteral("mes"), m_listedMonth).bind(QStringLiteral("ano"), m_listedYear).exec();
    const RowSet rows = readRowSet(query);
    // The earlier selection is kept and clamped to the new list. For example, row 5 with 3 rows
    // now becomes row 2, and -1 with any rows becomes 0.
    const int previous = selectedRow(kGastos);
    setList(kGastos, rows);
    selectRow(kGastos, rows.isEmpty() ? -1 : qBound(0, previous, rows.size() - 1));
}

void ExpensesPage::GuardarGasto(Interaction& ui)
{
    // The loop has no break, so the last caption that matches wins. An unmatched or empty kind
    // leaves index at -1.
    const QString tipo = field(kTipo);
    int index = -1;
    for (int i = 0; i < kinds().size(); ++i)
        if (kinds().at(i).caption == tipo)
            index = i;
    if (index < 0) {
        show(ui, { QStringLiteral("Debe seleccionar una opción."), kTipo });
        return;
    }
    const QString concepto = field(kConcepto);
    if (concepto.trimmed().isEmpty()) {
        show(ui, { kBlank, kConcepto });
        return;
    }
    // Checked before FieldCheck, so "0" and "0.000" are refused with the blank message rather than
    // as bad amounts.
    if (noAmount(field(kValor))) {
        show(ui, { kBlank, kValor });
        return;
    }
    // The concept must fit GASTO.CONCEPTO, and the amount must pass FieldCheck's own rules. Either
    // check shows its own refusal and stops the save.
    FieldCheck check(m_db, ui);
    if (!check.text(QStringLiteral("GASTO"), QStringLiteral("CONCEPTO"), concepto, kConcepto))
        return;
    const std::optional<qint32> valor = check.amount(field(kValor), kValor);
    if (!valor)
        return;

    // kKindOrder[index] is safe because kinds() and kKindOrder list the same nine kinds in the
    // same order.
    const ExpenseRequest request { kKindOrder[index], concepto, *valor, expenseDate() };
    writeExpense(m_db, request);

    // The kind stays chosen while the concept and the amount are reset for the next entry.
    setField(kConcepto, QString());
    setField(kValor, QStringLiteral("0"));
    // The list moves to the saved expense's month, which can differ from the header's month when
    // m_date is unset.
    m_listedMonth = request.fecha.month();
    m_listedYear = request.fecha.year();
    refreshList();
    ui.message(QStringLiteral("Gasto Guardado"));
    // Refreshed after the save because the number just shown has now been taken.
    showNextNumber();
    Q_EMIT expensesWritten();
}

// Sums the list as it is shown rather than querying GASTO again, in a 64-bit total so that many
// 32-bit amounts cannot overflow it. Null VALOR cells are skipped.
void ExpensesPage::SumarColumnaDirectamente(Interaction& ui)
{
    m_policy.require(Privilege::GastosAdmin);
    const RowSet rows = list(kGastos);
    qint64 total = 0;
    for (int row = 0; row < rows.size(); ++row) {
        const QVariant value = rows.value(row, QStringLiteral("VALOR"));
        if (!value.isNull())
            total += toInt32(value);
    }
    ui.message(QStringLiteral("La suma de la columna Precio es: ") + formatMoneyTotal(total));
}

void ExpensesPage::deleteExpense(Interaction& ui)
{
    m_policy.require(Privilege::GastosAdmin);
    // The row's ID is read before asking for confirmation. The list does not change while the
    // question is open.
    const int row = selectedRow(kGastos);
    if (row < 0) {
        show(ui, { QStringLiteral("Seleccione en la lista el gasto que desea eliminar."), kGastos });
        return;
    }
    const int id = list(kGastos).value(row, QStringLiteral("ID")).toInt();
    if (!ui.ask(QStringLiteral("¿Estás seguro de que deseas eliminar este registro?")))
        return;
    // The list is refreshed whether or not the removal succeeded, but the signal is sent only when
    // a row was removed.
    const bool removed = m_table.remove(ui, id);
    refreshList();
    if (removed)
        Q_EMIT expensesWritten();
}

void ExpensesPage::ImprimirGastosMes(Interaction& ui)
{
    m_policy.require(Privilege::GastosAdmin);
    // The date is parsed in the same short format the activation wrote, after trimming.
    const QDate chosen = QDate::fromString(field(kFechaConsulta).trimmed(), m_settings.shortDateFormat());
    if (!chosen.isValid()) {
        show(ui,
            { QStringLiteral("La fecha a consultar no es válida. Elija una fecha en el calendario y vuelva a "
                             "intentarlo."),
                kFechaConsulta });
        return;
    }
    // Only fechai is set in AUX here. It carries the chosen date before the preview is built.
    AuxValues aux;
    aux.fechai = chosen;
    writeAux(m_db, aux);
    ui.preview(gastosMes(m_db, m_settings, m_clock.now()));
}
