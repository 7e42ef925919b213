/*
 * Keeps the client's identity and details on the Tfmenu window: finds a client by identity,
 * inserts or updates the CLIENTE row, and clears the fields. A search fills the fields from the
 * exact match. When there is no exact match it opens the search window, and a choice there comes
 * back through takeClient. When the client has contracts and the operator agrees, the search emits
 * contractsRequested and then clientFound. Each change of the identity field is passed on as
 * identityChanged, so pages listing that client's data can react.
 */
#include "contracts/ClientPanel.h"

#include "base/Interaction.h"
#include "db/Database.h"
#include "db/FieldCheck.h"
#include "db/Query.h"

#include <optional>

namespace {

// The database compares VARCHARs blank-padded ("123456 " = "123456"): the row is fetched by the key and
// the exact match decided here.
const QString kFindClient
    = QStringLiteral("SELECT CEDULA, NOMBRES, EXP, TEL, RESIDENCIA, SEXO FROM CLIENTE WHERE CEDULA = :cedula");
// Any contract at all, redeemed or not, is enough for the question to be asked.
const QString kHasContracts = QStringLiteral("SELECT FIRST 1 REGISTRO FROM RETROVENTA WHERE CEDULA = :cedula");
// Blank-padded on purpose: the primary key would refuse such a twin anyway.
const QString kClientExists = QStringLiteral("SELECT COUNT(*) FROM CLIENTE WHERE CEDULA = :cedula");
const QString kInsertClient = QStringLiteral("INSERT INTO CLIENTE (CEDULA, NOMBRES, TEL, RESIDENCIA, EXP, SEXO) "
                                             "VALUES (:cedula, :nombres, :tel, :residencia, :exp, :sexo)");
const QString kUpdateClient = QStringLiteral("UPDATE CLIENTE SET NOMBRES = :nombres, TEL = :tel, "
                                             "RESIDENCIA = :residencia, EXP = :exp, SEXO = :sexo "
                                             "WHERE CEDULA = :cedula");

struct ClientRow
{
    QString nombres, exp, tel, residencia, sexo;
};

// Scans the rows the padded comparison returns and gives the first whose CEDULA text equals the
// typed identity exactly, or nullopt.
std::optional<ClientRow> findClient(Database& db, const QString& cedula)
{
    Query find(db, kFindClient);
    find.bind(QStringLiteral("cedula"), cedula).exec();
    while (find.next()) {
        if (toText(find.value(0)) != cedula)
            continue;
        return ClientRow { toText(find.value(1)), toText(find.value(2)), toText(find.value(3)), toText(find.value(4)),
            toText(find.value(5)) };
    }
    return std::nullopt;
}

// Every field against its CLIENTE column, before anything is written.
bool fitsColumns(Database& db, Interaction& ui, const ClientPanel& panel)
{
    // Each entry carries the column name, the field's text and the field label twice.
    QList<FieldCheck::TextEntry> texts;
    const std::pair<const char*, QString> columns[] = { { "CEDULA", ClientPanel::kIdentificacion },
        { "NOMBRES", ClientPanel::kCliente }, { "EXP", ClientPanel::kExp }, { "TEL", ClientPanel::kContacto },
        { "RESIDENCIA", ClientPanel::kResidencia }, { "SEXO", ClientPanel::kSexo } };
    for (const auto& [column, label] : columns)
        texts.append({ QString::fromLatin1(column), panel.field(label), label, label });
    return FieldCheck(db, ui).texts(QStringLiteral("CLIENTE"), texts);
}

// An empty field is stored as an empty text, not as NULL.
QString stored(const QString& text) { return text.isNull() ? QStringLiteral("") : text; }

} // namespace

ClientPanel::ClientPanel(Database& db, QObject* parent)
    : Page(QStringLiteral("Tfmenu"), QStringLiteral("Cliente"), parent)
    , m_db(db)
{
    // kSexo is declared like the others, although clearClient leaves it alone.
    for (const QString& label : { kIdentificacion, kExp, kCliente, kSexo, kResidencia, kContacto })
        declareField(label);
    addOperation(kBuscar, [this](Interaction& ui) { searchClient(ui); });
    addOperation(kNuevo, [this](Interaction& ui) { newClient(ui); });
    addOperation(kActualizar, [this](Interaction& ui) { updateClient(ui); });
    addOperation(kLimpiar, [this](Interaction& ui) { clearClient(ui); });
    // This fires on every change of the identity field, including the setField in takeClient.
    connect(this, &Page::fieldChanged, this, [this](const QString& label, const QString& value) {
        if (label == kIdentificacion)
            Q_EMIT identityChanged(value);
    });
}

void ClientPanel::searchClient(Interaction& ui) { search(ui); }

void ClientPanel::searchFromList(Interaction& ui)
{
    // ShownWithContracts already ran runAfterSearch inside search, so only the plain Shown case
    // runs it here, and it never runs twice.
    if (search(ui) == Outcome::Shown)
        runAfterSearch(ui);
}

ClientPanel::Outcome ClientPanel::search(Interaction& ui)
{
    // The identity is used untrimmed, so a trailing space makes the exact match fail.
    const QString cedula = field(kIdentificacion);
    const std::optional<ClientRow> client = findClient(m_db, cedula);
    if (!client) {
        // The search window finishes the search when a client is chosen there.
        Q_EMIT searchWindowOpening();
        ui.openWindow(QStringLiteral("Tfbuscar"), true);
        return Outcome::NotFound;
    }

    Query contracts(m_db, kHasContracts);
    contracts.bind(QStringLiteral("cedula"), cedula).exec();
    const bool hasContracts = contracts.next();
    // The result is released before the question dialog opens and before later queries run.
    contracts.raw().finish();
    // The question is asked only when a contract exists; without one, showThem is false without
    // asking.
    const bool showThem = hasContracts && ui.ask(QStringLiteral("¿Este cliente Tiene Prestamos Desea Verlos?"));
    // The contracts are requested before the detail fields are filled.
    if (showThem)
        Q_EMIT contractsRequested(cedula);

    setField(kCliente, client->nombres);
    setField(kResidencia, client->residencia);
    setField(kContacto, client->tel);
    setField(kExp, client->exp);
    setField(kSexo, client->sexo);

    if (!showThem)
        return Outcome::Shown;
    runAfterSearch(ui);
    return Outcome::ShownWithContracts;
}

void ClientPanel::runAfterSearch(Interaction& ui) { Q_EMIT clientFound(ui); }

void ClientPanel::takeClient(const QString& cedula, Interaction& ui)
{
    // Order matters: contracts first, then the identity (which emits identityChanged), then
    // clientFound.
    Q_EMIT contractsRequested(cedula);
    setField(kIdentificacion, cedula);
    Q_EMIT clientFound(ui);
}

void ClientPanel::newClient(Interaction& ui)
{
    const QString cedula = field(kIdentificacion);
    // Only the length is checked: 5 characters are refused and 6 to 10 are accepted, whatever the
    // characters are.
    if (cedula.size() < 6 || cedula.size() > 10) {
        ui.message(QStringLiteral("La identificación debe tener entre 6 y 10 dígitos."));
        ui.focus(kIdentificacion);
        return;
    }
    Query exists(m_db, kClientExists);
    exists.bind(QStringLiteral("cedula"), cedula).exec();
    // Any count above zero counts as already registered.
    const bool duplicate = exists.next() && exists.value(0).toInt() > 0;
    exists.raw().finish();
    if (duplicate) {
        ui.message(QStringLiteral("El Cliente ya esta Registrado"));
        ui.focus(kIdentificacion);
        return;
    }
    if (!fitsColumns(m_db, ui, *this))
        return;
    Query(m_db, kInsertClient)
        .bind(QStringLiteral("cedula"), cedula)
        .bind(QStringLiteral("nombres"), stored(field(kCliente)))
        .bind(QStringLiteral("tel"), stored(field(kContacto)))
        .bind(QStringLiteral("residencia"), stored(field(kResidencia)))
        .bind(QStringLiteral("exp"), stored(field(kExp)))
        .bind(QStringLiteral("sexo"), stored(field(kSexo)))
        .exec();
    ui.message(QStringLiteral("Registro Guardado"));
}

void ClientPanel::updateClient(Interaction& ui)
{
    const QString cedula = field(kIdentificacion);
    // An update only refuses an empty identity; the 6 to 10 length rule applies to new clients
    // only.
    if (cedula.isEmpty()) {
        ui.message(QStringLiteral("¿Digite la Identificacion del Cliente?"));
        ui.focus(kIdentificacion);
        return;
    }
    // The client must match exactly; a row equal only under blank padding counts as not
    // registered.
    if (!findClient(m_db, cedula)) {
        ui.message(QStringLiteral("¿El Cliente  no esta Registrado?"));
        return;
    }
    if (!fitsColumns(m_db, ui, *this))
        return;
    Query(m_db, kUpdateClient)
        .bind(QStringLiteral("nombres"), stored(field(kCliente)))
        .bind(QStringLiteral("tel"), stored(field(kContacto)))
        .bind(QStringLiteral("residencia"), stored(field(kResidencia)))
        .bind(QStringLiteral("exp"), stored(field(kExp)))
        .bind(QStringLiteral("sexo"), stored(field(kSexo)))
        .bind(QStringLiteral("cedula"), cedula)
        .exec();
    ui.message(QStringLiteral("Registro Actualizado (-\"-)"));
}

void ClientPanel::clearClient(Interaction&)
{
    // The sex chooser keeps its value.
    for (const QString& label : { kIdentificacion, kExp, kCliente, kResidencia, kContacto })
        setField(label, QString());
    // Emitted after the fields are emptied, so listeners see the cleared values.
    Q_EMIT cleared();
}
