/*
 * Runs the general cash box behind an administrator login: recharges, transfers out and the
 * monthly movement print. unlock must succeed first, because each operation calls requireUnlocked,
 * which throws until m_unlocked is set. A recharge can also record the same amount as a withdrawal
 * from the daily box (CAJA). It then adds the amount to CAJAMAYOR and appends a MOVCAJAMAYOR row
 * whose running balance follows the previous row's. A transfer checks the live balance inside the
 * numbered block before subtracting and logging. Operations that touch the daily box emit
 * dailyBoxMoved.
 */
#include "cash/GeneralCashPage.h"

#include "access/AdminCheck.h"
#include "access/PageContext.h"
#include "base/Clock.h"
#include "base/DateText.h"
#include "base/Errors.h"
#include "base/Interaction.h"
#include "base/Money.h"
#include "base/Refusal.h"
#include "base/Settings.h"
#include "cash/CashBoxPage.h"
#include "db/Database.h"
#include "db/FieldCheck.h"
#include "db/NextId.h"
#include "db/Query.h"
#include "reports/AuxRow.h"
#include "reports/MonthDocuments.h"

#include <QRegularExpression>

namespace {

// The balance is the VALORCAJA of the CAJAMAYOR row with the highest ID, and 0 when it is null.
const QString kBalance
    = QStringLiteral("SELECT COALESCE(VALORCAJA, 0) AS SALDO FROM CAJAMAYOR ORDER BY ID DESC ROWS 1");
// Decides between updating the CAJA rows and inserting the first one.
const QString kCajaRows = QStringLiteral("SELECT COUNT(*) FROM CAJA");
// "Today" is the program's clock, bound, so that the box and the general cash agree on the day. The withdrawals
// add up from :desde, the open box's opening (today with no box open); an older total gives way to the new amount.
// The box counts RET by the row's date, so a box left open across midnight keeps every withdrawal it counted.
const QString kCajaUpdate = QStringLiteral(
    "UPDATE Caja SET   ret = CASE           WHEN CAST(fecha AS DATE) >= :desde THEN ret + :MONTO           ELSE "
    ":MONTO         END,   fecha = CASE             WHEN CAST(fecha AS DATE) = :hoy THEN fecha             ELSE "
    ":ahora           END");
// The first CAJA row is created here with the fixed ID 12 and the withdrawal in RET.
const QString kCajaInsert = QStringLiteral("INSERT INTO CAJA (ID, FECHA, RET) VALUES (12, :fecha, :monto)");
// Decides between adding to CAJAMAYOR and creating its row with ID 1.
const QString kMayorRows = QStringLiteral("SELECT COUNT(*) FROM CAJAMAYOR");
// Has no WHERE, so the amount is added to every CAJAMAYOR row.
const QString kMayorAdd = QStringLiteral("UPDATE CajaMayor  SET VALORCAJA = VALORCAJA + :MONTO ");
const QString kMayorInsert
    = QStringLiteral("INSERT INTO CAJAMAYOR (ID,VALORCAJA,FECHA,OBS) VALUES (:ID, :SALDO, :FECHA, :OBS)");
// The running balance of the latest movement, which the new movement's SALDOCAJAMAYOR adds to.
const QString kPrevious
    = QStringLiteral("SELECT COALESCE(SALDOCAJAMAYOR, 0) AS SALDO FROM MOVCAJAMAYOR ORDER BY ID DESC ROWS 1");
const QString kMovementInsert = QStringLiteral("INSERT INTO MOVCAJAMAYOR (ID, VALORCAJA, FECHA, OBS, SALDOCAJAMAYOR) "
                                               "VALUES (:IDCUENTA, :MONTO, :FECHA, :OBS, :SALDO)");
// The subtraction touches only the row with ID 1, the row kMayorInsert creates.
const QString kMayorSubtract = QStringLiteral("UPDATE CajaMayor SET VALORCAJA = VALORCAJA - :Monto WHERE ID = 1");
const QString kTransferInsert = QStringLiteral("INSERT INTO MOVCAJAMAYOR (ID, VALORCAJA, FECHA, OBS, SALDOCAJAMAYOR, "
                                               "CD) VALUES (:IDCUENTA, :MONTO, :FECHA, :OBS, :SALDO, :CD)");

// Returns the first column of the first row, and 0 when there is none.
qint32 countOf(Database& db, const QString& sql)
{
    Query query(db, sql);
    query.exec();
    return query.next() ? query.value(0).toInt() : 0;
}

// A positive whole amount, or nothing.
std::optional<qint32> positiveAmount(const QString& text)
{
    // Any ConversionError from readAmount is swallowed. Unparseable text, zero and negatives all
    // return nothing, and the caller shows its own message.
    try {
        const qint32 amount = readAmount(text);
        if (amount > 0)
            return amount;
    } catch (const ConversionError&) {
    }
    return std::nullopt;
}

// The observation boxes take capitals, digits, spaces, "Ñ" and at most one ".".
std::optional<Refusal> checkObservation(const QString& obs, const QString& field)
{
    // Length is measured after trimming, so "  AB  " is too short. The character check runs on the
    // untrimmed text, where spaces are allowed anyway.
    const QString trimmed = obs.trimmed();
    if (trimmed.isEmpty())
        return Refusal { QStringLiteral("Debe ingresar una observación."), field };
    if (trimmed.size() < 5)
        return Refusal { QStringLiteral("La observación debe tener al menos 5 caracteres."), field };
    static const QRegularExpression allowed(QStringLiteral("^[A-Z0-9 Ñ.]*$"));
    // For example, "PAGO 1.5" passes, while "PAGO..X" fails on its second dot.
    if (!allowed.match(obs.toUpper()).hasMatch() || obs.count(QLatin1Char('.')) > 1)
        return Refusal { QStringLiteral("La observación solo admite letras, números, espacios y un punto."), field };
    return std::nullopt;
}

} // namespace

// No field is filled until activate runs.
GeneralCashPage::GeneralCashPage(const PageContext& context, QObject* parent)
    : Page(kWindow, kCaption, parent)
    , m_db(context.db)
    , m_session(context.session)
    , m_settings(context.settings)
    , m_clock(context.clock)
{
    declareField(kLoginUsuario);
    declareField(kLoginPassword);
    declareField(kFecha);
    declareField(kSaldo, QStringLiteral("0"));
    declareField(kRecargaValor, QStringLiteral("0"));
    declareField(kRecargaObs);
    declareField(kDesdeCaja, QStringLiteral("0"));
    declareField(kTransferValor, QStringLiteral("0"));
    declareField(kTransferObs);
    declareField(kDestino);
    declareField(kMes);
    addOperation(kIngresar, [this](Interaction& ui) { unlock(ui); });
    addOperation(kActivar, [this](Interaction&) { activate(); });
    addOperation(kRecargar, [this](Interaction& ui) { RecargarCajaMayor(ui); });
    addOperation(kTransferir, [this](Interaction& ui) { TransferirCajaMayor(ui); });
    addOperation(kImprimir, [this](Interaction& ui) { ImprimirMovimientosMes(ui); });
}

// Returns 0 when CAJAMAYOR has no rows.
qint32 GeneralCashPage::readBalance(Database& db)
{
    Query query(db, kBalance);
    query.exec();
    return query.next() ? toInt32(query.value(0)) : 0;
}

bool GeneralCashPage::unlock(Interaction& ui)
{
    // m_unlocked is cleared first, so a failed attempt locks a page that was open before.
    m_unlocked = false;
    const QString user = field(kLoginUsuario);
    const QString password = field(kLoginPassword);
    // The password box is emptied before the check, so it never keeps the typed password, even on
    // success.
    setField(kLoginPassword, QString());
    if (const std::optional<Refusal> refusal = AdminCheck::check(m_db, user, password)) {
        show(ui, *refusal);
        return false;
    }
    m_unlocked = true;
    activate();
    ui.openWindow(kWindow, true);
    return true;
}

// Throws rather than showing a message. Each operation calls this first, before reading any field.
void GeneralCashPage::requireUnlocked() const
{
    if (!m_unlocked)
        throw AccessDenied();
}

QString GeneralCashPage::dateFormat() const { return m_settings.shortDateFormat(); }

void GeneralCashPage::activate()
{
    // Both the header date and the month to print start at today's date.
    const QString today = formatDateText(m_clock.today(), m_settings.shortDateFormat());
    setField(kFecha, today);
    setField(kMes, today);
    // The balance is read only once the page is unlocked.
    if (m_unlocked)
        showBalance();
}

void GeneralCashPage::showBalance() { setField(kSaldo, groupThousands(readBalance(m_db))); }

void GeneralCashPage::RecargarCajaMayor(Interaction& ui)
{
    requireUnlocked();
    // A zero, negative or unreadable amount is refused before any other check.
    const std::optional<qint32> monto = positiveAmount(field(kRecargaValor));
    if (!monto) {
        show(ui, { QStringLiteral("Ingrese un valor numérico válido."), kRecargaValor });
        return;
    }
    // The observation is upper-cased before the checks, so it is stored and validated in capitals.
    const QString obs = field(kRecargaObs).toUpper();
    if (const std::optional<Refusal> refusal = checkObservation(obs, kRecargaObs)) {
        show(ui, *refusal);
        return;
    }
    if (!FieldCheck(m_db, ui).text(
            QStringLiteral("MOVCAJAMAYOR"), QStringLiteral("OBS"), obs, QStringLiteral("Observaccion"), kRecargaObs))
        return;
    // The daily box is touched only when the box field holds exactly "1". The field is reset to
    // "0" after each recharge.
    const bool fromBox = field(kDesdeCaja) == QLatin1String("1");
    const QDateTime now = m_clock.now();
    QStringList messages;
    // messages is cleared at the start of the block, so that if runWithNumbers runs the block
    // again, only one run's messages are shown.
    runWithNumbers(m_db, [&] {
        messages.clear();
        if (fromBox) {
            const std::optional<QDate> opened = CashBoxPage::openedOn(m_db);
            // Withdrawals are counted from when the open box was opened, if that is before today,
            // and otherwise from today. For example, with a box opened yesterday and a CAJA row
            // dated yesterday night, RET grows by the amount and FECHA becomes now.
            const QDate desde = opened && *opened < now.date() ? *opened : now.date();
            if (countOf(m_db, kCajaRows) > 0)
                Query(m_db, kCajaUpdate)
                    .bind(QStringLiteral("desde"), desde)
                    .bind(QStringLiteral("hoy"), now.date())
                    .bind(QStringLiteral("MONTO"), *monto)
                    .bind(QStringLiteral("ahora"), now)
                    .exec();
            else
                Query(m_db, kCajaInsert)
                    .bind(QStringLiteral("fecha"), now)
                    .bind(QStringLiteral("monto"), *monto)
                    .exec();
        }
        // Before the update's SQL adds the amount on its own, checkedAdd is called on the current
        // balance and the amount.
        if (countOf(m_db, kMayorRows) > 0) {
            checkedAdd(readBalance(m_db), *monto);
            Query(m_db, kMayorAdd).bind(QStringLiteral("MONTO"), *monto).exec();
        } else {
            // The first CAJAMAYOR row starts with the recharge as its balance, under ID 1.
            Query(m_db, kMayorInsert)
                .bind(QStringLiteral("ID"), 1)
                .bind(QStringLiteral("SALDO"), *monto)
                .bind(QStringLiteral("FECHA"), now.date())
                .bind(QStringLiteral("OBS"), obs)
                .exec();
            messages << QStringLiteral("Saldo insertado correctamente.");
        }
        Query previous(m_db, kPrevious);
        previous.exec();
        // With no earlier movement, the previous balance is 0. For example, a previous balance of
        // 100000 and a recharge of 20000 record 120000.
        const qint32 anterior = previous.next() ? toInt32(previous.value(0)) : 0;
        Query(m_db, kMovementInsert)
            .bind(QStringLiteral("IDCUENTA"), takeId(m_db, KeyColumn::MovCajaMayorId))
            .bind(QStringLiteral("MONTO"), *monto)
            .bind(QStringLiteral("FECHA"), now)
            .bind(QStringLiteral("OBS"), obs)
            .bind(QStringLiteral("SALDO"), checkedAdd(anterior, *monto))
            .exec();
        messages << QStringLiteral("Registro insertado con saldo actualizado.");
    });
    // Messages are shown only after the block has finished, so a block that is run again shows
    // nothing twice.
    for (const QString& message : messages)
        ui.message(message);
    ui.message(QStringLiteral("Saldo e historial actualizados."));
    setField(kRecargaValor, QStringLiteral("0"));
    setField(kRecargaObs, QString());
    setField(kDesdeCaja, QStringLiteral("0"));
    showBalance();
    if (fromBox)
        Q_EMIT dailyBoxMoved();
}

void GeneralCashPage::TransferirCajaMayor(Interaction& ui)
{
    requireUnlocked();
    const QString destino = field(kDestino);
    // Any destination other than the two known ones is refused.
    if (destino != kCajaMenor && destino != kOtros) {
        show(ui, { QStringLiteral("Debe seleccionar una opción."), kDestino });
        return;
    }
    const std::optional<qint32> monto = positiveAmount(field(kTransferValor));
    if (!monto) {
        show(ui, { QStringLiteral("Ingrese un monto válido."), kTransferValor });
        return;
    }
    const QString obs = field(kTransferObs).toUpper();
    // Stored whole or not at all: a longer observation is refused, never cut.
    if (!FieldCheck(m_db, ui).text(
            QStringLiteral("MOVCAJAMAYOR"), QStringLiteral("OBS"), obs, QStringLiteral("Observaccion"), kTransferObs))
        return;
    const bool toBox = destino == kCajaMenor;
    std::optional<Refusal> refusal;
    runWithNumbers(m_db, [&] {
        // The refusal is reset at the start of each run of the block, so a refusal from an earlier
        // run cannot outlive a later one that succeeds.
        refusal.reset();
        // The balance as it stands now, not as the screen last showed it.
        const qint32 saldo = readBalance(m_db);
        // For example, a balance of 50000 and an amount of 60000 are refused, and nothing is
        // written because the return comes before either query.
        if (saldo < *monto) {
            refusal = Refusal { QStringLiteral("No puede Transferir no hay saldo disponoble para esa cantidad?"),
                kTransferValor };
            return;
        }
        // A transfer to the daily box needs an open box. A transfer to the other destination does
        // not.
        if (toBox && !CashBoxPage::HayCajaAbierta(m_db)) {
            refusal = Refusal { QStringLiteral("Debe abrir la caja para poder realizar la transacción") };
            return;
        }
        Query(m_db, kMayorSubtract).bind(QStringLiteral("Monto"), *monto).exec();
        // SALDO is the balance read at the start of this block minus the amount, so 50000 less
        // 20000 records 30000. CD is 1 for the daily box and a typed null for the other
        // destination.
        Query(m_db, kTransferInsert)
            .bind(QStringLiteral("IDCUENTA"), takeId(m_db, KeyColumn::MovCajaMayorId))
            .bind(QStringLiteral("MONTO"), *monto)
            .bind(QStringLiteral("FECHA"), m_clock.now())
            .bind(QStringLiteral("OBS"), obs)
            .bind(QStringLiteral("SALDO"), checkedSub(saldo, *monto))
            .bind(QStringLiteral("CD"), toBox ? QVariant(1) : QVariant(QMetaType::fromType<int>()))
            .exec();
    });
    // The refusal is shown after the block, outside the numbered work.
    if (refusal) {
        show(ui, *refusal);
        return;
    }
    ui.message(QStringLiteral("Registro insertado con saldo actualizado."));
    showBalance();
    setField(kTransferValor, QStringLiteral("0"));
    setField(kTransferObs, QString());
    // Only transfers into the daily box emit dailyBoxMoved.
    if (toBox)
        Q_EMIT dailyBoxMoved();
}

void GeneralCashPage::ImprimirMovimientosMes(Interaction& ui)
{
    requireUnlocked();
    // The month to print is parsed in the same short format that activate wrote.
    const QDate chosen = QDate::fromString(field(kMes).trimmed(), m_settings.shortDateFormat());
    if (!chosen.isValid()) {
        show(ui,
            { QStringLiteral("La fecha a consultar no es válida. Elija una fecha en el calendario y vuelva a "
                             "intentarlo."),
                kMes });
        return;
    }
    // AUX gets the chosen date's month, year and the date itself before the preview is built.
    AuxValues aux;
    aux.mes = chosen.month();
    aux.ano = chosen.year();
    aux.fecha = chosen;
    writeAux(m_db, aux);
    ui.preview(movimientoCajaMayor(m_db, m_settings, m_clock.now()));
}
