/*
 * Tests ClientPanel's Nuevo, Actualizar, Limpiar and Buscar actions and its text-length checks
 * against CLIENTE. Each test uses a fresh TestDatabase held by Pages, with a ClientSearchPage
 * linked to the panel. Helpers insert clients and contracts directly with SQL and read a client
 * back as six strings, so each test compares the table before and after run() as well as what
 * ScriptedInteraction recorded. For Buscar, the search page's mode shows whether the search window
 * opened, and handlers on contractsRequested and clientFound log what the other pages would be
 * told, in order.
 */
#include "app/ScriptedInteraction.h"
#include "contracts/ClientPanel.h"
#include "contracts/ClientSearchPage.h"
#include "db/Query.h"
#include "support/TestDatabase.h"

#include <QtTest>

namespace {

// Identity of the client that most tests store before acting. The other client, 5551235, differs
// only in its last digit, so its contract must not count for this one.
const QString kRegistered = QStringLiteral("5551234");

// Stores a full client whose EXP, TEL, RESIDENCIA and SEXO match what updateClient later puts in
// the panel, so the "nothing changed" row writes back identical values.
void addClient(Database& db, const QString& cedula, const QString& nombres)
{
    Query(db,
        QStringLiteral("INSERT INTO CLIENTE (CEDULA, NOMBRES, EXP, TEL, RESIDENCIA, SEXO) "
                       "VALUES (:c, :n, 'Bogota', '3001112233', 'Calle 1', 'M')"))
        .bind(QStringLiteral("c"), cedula)
        .bind(QStringLiteral("n"), nombres)
        .exec();
}

// Sets only REGISTRO, CEDULA and PAGO, which are all the search checks need from a contract.
void addContract(Database& db, int registro, const QString& cedula, const QString& pago)
{
    Query(db, QStringLiteral("INSERT INTO RETROVENTA (REGISTRO, CEDULA, PAGO) VALUES (:r, :c, :p)"))
        .bind(QStringLiteral("r"), registro)
        .bind(QStringLiteral("c"), cedula)
        .bind(QStringLiteral("p"), pago)
        .exec();
}

// CEDULA, NOMBRES, EXP, TEL, RESIDENCIA, SEXO of one stored client; NULLs read as "<null>".
QStringList storedClient(Database& db, const QString& cedula)
{
    Query q(db, QStringLiteral("SELECT CEDULA, NOMBRES, EXP, TEL, RESIDENCIA, SEXO FROM CLIENTE WHERE CEDULA = :c"));
    q.bind(QStringLiteral("c"), cedula).exec();
    QStringList values;
    // Returns an empty list when no client has that identity, which is how refused new clients
    // compare equal to the earlier state.
    if (q.next()) {
        for (int i = 0; i < 6; ++i)
            values << (q.value(i).isNull() ? QStringLiteral("<null>") : q.value(i).toString());
    }
    return values;
}

// The arguments follow a different order from storedClient's columns: exp comes before nombres,
// and tel comes last.
void fillPanel(ClientPanel& panel, const QString& cedula, const QString& exp, const QString& nombres,
    const QString& sexo, const QString& residencia, const QString& tel)
{
    panel.setField(ClientPanel::kIdentificacion, cedula);
    panel.setField(ClientPanel::kExp, exp);
    panel.setField(ClientPanel::kCliente, nombres);
    panel.setField(ClientPanel::kSexo, sexo);
    panel.setField(ClientPanel::kResidencia, residencia);
    panel.setField(ClientPanel::kContacto, tel);
}

// The two pages on their own, without the other pages' reactions to the panel; the search window is put in menu
// mode as the start-up wiring does.
struct Pages
{
    // search is the connection's context object, so the connection lasts exactly as long as
    // search. Every opening of the search window switches its mode back to Menu.
    Pages()
    {
        QObject::connect(&panel, &ClientPanel::searchWindowOpening, &search,
            [this]() { search.setMode(ClientSearchPage::Mode::Menu); });
    }

    // Declared before panel and search, which are built on its database, so it exists when they
    // are constructed and outlives them.
    TestDatabase test;
    ClientPanel panel { test.db() };
    ClientSearchPage search { test.db(), panel };
    Database& db() { return test.db(); }
};

} // namespace

class TestClientPanel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void newClient_data();
    void newClient();
    void updateClient_data();
    void updateClient();
    void clearKeepsSexoAndResetsThePages();
    void searchClient_data();
    void searchClient();
    void textLongerThanItsColumnIsRefused_data();
    void textLongerThanItsColumnIsRefused();
};

// Each row gives whether a client is stored first (Actualizar) or not (Nuevo), the field to fill,
// its text, and whether the save must succeed. The rows show the limit is counted in characters:
// 200 four-byte characters pass in the name while 201 plain letters fail, and 201 "ñ", two bytes
// each in UTF-8, fail in the address. A 41-digit telephone is over its limit.
void TestClientPanel::textLongerThanItsColumnIsRefused_data()
{
    QTest::addColumn<bool>("update");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    // A character outside the basic plane takes four bytes in UTF8 and two units in a QString: the column counts
    // it as one.
    const QString face = QString::fromUcs4(U"\U0001F600");
    QTest::newRow("new, name of 250 four-byte characters")
        << false << ClientPanel::kCliente << face.repeated(250) << false;
    QTest::newRow("new, name of 200 four-byte characters")
        << false << ClientPanel::kCliente << face.repeated(200) << true;
    QTest::newRow("new, name of 201 letters")
        << false << ClientPanel::kCliente << QStringLiteral("a").repeated(201) << false;
    QTest::newRow("new, address of 201 accented letters")
        << false << ClientPanel::kResidencia << QStringLiteral("ñ").repeated(201) << false;
    QTest::newRow("new, telephone of 41 digits")
        << false << ClientPanel::kContacto << QStringLiteral("3").repeated(41) << false;
    QTest::newRow("update, name of 250 four-byte characters")
        << true << ClientPanel::kCliente << face.repeated(250) << false;
    QTest::newRow("update, place of issue of 100 four-byte characters")
        << true << ClientPanel::kExp << face.repeated(100) << true;
}

void TestClientPanel::textLongerThanItsColumnIsRefused()
{
    QFETCH(bool, update);
    QFETCH(QString, label);
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    Pages p;
    // Only the update rows store a client first, so before is empty for new rows and must stay
    // empty after a refusal.
    if (update)
        addClient(p.db(), kRegistered, QStringLiteral("Ana"));
    const QStringList before = storedClient(p.db(), kRegistered);
    fillPanel(p.panel, kRegistered, QStringLiteral("Bogota"), QStringLiteral("Ana Ríos"), QStringLiteral("F"),
        QStringLiteral("Calle 2"), QStringLiteral("3001112233"));
    // The field under test overrides the value fillPanel gave it.
    p.panel.setField(label, text);
    ScriptedInteraction ui;
    QVERIFY(p.panel.run(update ? ClientPanel::kActualizar : ClientPanel::kNuevo, ui));
    const QStringList stored = storedClient(p.db(), kRegistered);
    if (accepted) {
        QVERIFY2(ui.errors().isEmpty(), qPrintable(ui.errors().join(QLatin1Char('\n'))));
        // Index into storedClient's list: 1 is NOMBRES and 2 is EXP. Accepted rows use only these
        // two fields.
        const int column = label == ClientPanel::kCliente ? 1 : 2;
        QCOMPARE(stored.value(column), text); // whole, not cut
        return;
    }
    // A refusal reports one message that quotes the field's label and mentions characters, puts
    // the focus on that field, and still lets run() return true.
    QCOMPARE(ui.messages().size(), 1);
    QVERIFY2(
        ui.messages().first().contains(QLatin1Char('"') + label + QLatin1Char('"')), qPrintable(ui.messages().first()));
    QVERIFY2(ui.messages().first().contains(QStringLiteral("caracteres")), qPrintable(ui.messages().first()));
    QCOMPARE(ui.lastFocus(), label);
    QCOMPARE(stored, before); // nothing written
}

void TestClientPanel::newClient_data()
{
    QTest::addColumn<QString>("cedula");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("saved");
    // The identity must have 6 to 10 characters, and leading zeros count, so "000123" is accepted
    // as six. Duplicate identities are refused with a message, not an error, and leave the stored
    // client untouched.
    const QString length = QStringLiteral("La identificación debe tener entre 6 y 10 dígitos.");
    const QString duplicate = QStringLiteral("El Cliente ya esta Registrado");
    QTest::newRow("5 characters") << "12345" << length << false;
    QTest::newRow("11 characters") << "12345678901" << length << false;
    QTest::newRow("empty") << "" << length << false;
    QTest::newRow("6 with leading zeros") << "000123"
                                          << "Registro Guardado" << true;
    QTest::newRow("10 characters") << "0123456789"
                                   << "Registro Guardado" << true;
    QTest::newRow("already registered") << kRegistered << duplicate << false;
    // The database takes the trailing blank as nothing: still the same client, refused with the message.
    QTest::newRow("registered plus a blank") << kRegistered + QLatin1Char(' ') << duplicate << false;
}

void TestClientPanel::newClient()
{
    QFETCH(QString, cedula);
    QFETCH(QString, message);
    QFETCH(bool, saved);

    Pages pages;
    Database& db = pages.db();
    addClient(db, kRegistered, QStringLiteral("Previo"));
    const QStringList before = storedClient(db, kRegistered);

    ClientPanel& panel = pages.panel;
    fillPanel(panel, cedula, QString(), QStringLiteral("Ana Pérez"), QStringLiteral("F"),
        QStringLiteral("Cra 7 # 12-30"), QStringLiteral("3105551234"));
    ScriptedInteraction ui;
    QVERIFY(panel.run(ClientPanel::kNuevo, ui));
    QCOMPARE(ui.messages(), QStringList { message });
    QCOMPARE(ui.errors(), QStringList());
    // A successful save sets no focus; a refusal returns the focus to the identity field.
    QCOMPARE(ui.lastFocus(), saved ? QString() : ClientPanel::kIdentificacion);
    QCOMPARE(countRows(db, QStringLiteral("CLIENTE")), saved ? 2 : 1);
    // The earlier client is checked in every row, including the duplicate rows that must not
    // overwrite it.
    QCOMPARE(storedClient(db, kRegistered), before);
    if (saved) {
        // The empty "Exp. Cedula" is stored as an empty text.
        QCOMPARE(storedClient(db, cedula),
            (QStringList { cedula, QStringLiteral("Ana Pérez"), QString(), QStringLiteral("3105551234"),
                QStringLiteral("Cra 7 # 12-30"), QStringLiteral("F") }));
    }
}

void TestClientPanel::updateClient_data()
{
    QTest::addColumn<QString>("cedula");
    QTest::addColumn<QString>("nombres");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("updated");
    // An empty identity is asked for and gets the focus. An unknown identity, including the
    // registered one plus a blank, gets the "not registered" message with no focus. A known
    // identity is rewritten and reported the same way, whether or not any value differs.
    const QString done = QStringLiteral("Registro Actualizado (-\"-)");
    const QString missing = QStringLiteral("¿El Cliente  no esta Registrado?");
    QTest::newRow("empty identity") << ""
                                    << "Nuevo Nombre"
                                    << "¿Digite la Identificacion del Cliente?" << ClientPanel::kIdentificacion
                                    << false;
    QTest::newRow("not registered") << "999999"
                                    << "Nuevo Nombre" << missing << "" << false;
    QTest::newRow("registered plus a blank")
        << kRegistered + QLatin1Char(' ') << "Nuevo Nombre" << missing << "" << false;
    QTest::newRow("new values") << kRegistered << "Nuevo Nombre" << done << "" << true;
    QTest::newRow("nothing changed") << kRegistered << "Previo" << done << "" << true;
}

void TestClientPanel::updateClient()
{
    QFETCH(QString, cedula);
    QFETCH(QString, nombres);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    QFETCH(bool, updated);

    Pages pages;
    Database& db = pages.db();
    addClient(db, kRegistered, QStringLiteral("Previo"));
    const QStringList before = storedClient(db, kRegistered);

    ClientPanel& panel = pages.panel;
    // The phone is emptied in every row except "nothing changed", so "new values" also proves TEL
    // is overwritten with an empty text, not kept and not set to NULL.
    const QString tel = nombres == QLatin1String("Previo") ? QStringLiteral("3001112233") : QString();
    fillPanel(panel, cedula, QStringLiteral("Bogota"), nombres, QStringLiteral("M"), QStringLiteral("Calle 1"), tel);
    ScriptedInteraction ui;
    QVERIFY(panel.run(ClientPanel::kActualizar, ui));
    QCOMPARE(ui.messages(), QStringList { message });
    QCOMPARE(ui.lastFocus(), focus);
    // Actualizar never adds a row, not even for an unknown identity.
    QCOMPARE(countRows(db, QStringLiteral("CLIENTE")), 1);
    const QStringList expected = updated ? QStringList { kRegistered, nombres, QStringLiteral("Bogota"), tel,
        QStringLiteral("Calle 1"), QStringLiteral("M") }
                                         : before;
    QCOMPARE(storedClient(db, kRegistered), expected);
}

void TestClientPanel::clearKeepsSexoAndResetsThePages()
{
    Pages pages;
    ClientPanel& panel = pages.panel;
    // The two handlers add 1 and 10, so a total of 11 proves each ran exactly once.
    int cleared = 0;
    QObject::connect(&panel, &ClientPanel::cleared, [&cleared]() { ++cleared; });
    QObject::connect(&panel, &ClientPanel::cleared, [&cleared, &panel]() {
        // The other pages see an empty panel.
        QVERIFY(panel.field(ClientPanel::kIdentificacion).isEmpty());
        cleared += 10;
    });
    fillPanel(panel, kRegistered, QStringLiteral("Bogota"), QStringLiteral("Ana"), QStringLiteral("F"),
        QStringLiteral("Calle 1"), QStringLiteral("300"));
    ScriptedInteraction ui;
    QVERIFY(panel.run(ClientPanel::kLimpiar, ui));
    for (const QString& label : { ClientPanel::kIdentificacion, ClientPanel::kExp, ClientPanel::kCliente,
             ClientPanel::kResidencia, ClientPanel::kContacto })
        QVERIFY2(panel.field(label).isEmpty(), qPrintable(label));
    // Sexo keeps its "F" while the other five fields are emptied.
    QCOMPARE(panel.field(ClientPanel::kSexo), QStringLiteral("F"));
    QCOMPARE(cleared, 11);
    // Clearing shows the user nothing and asks nothing.
    QVERIFY(ui.events().isEmpty());
}

// Each row gives the identity typed, the contracts seeded as "cedula:pago", the queued answer, and
// whether the client is found, the question is asked and the hooks fire. An unknown or
// blank-padded identity opens the search window. A found client with no contract of its own gets
// no question. Any contract of its own, open or paid off, brings the question, and only Yes fires
// the hooks.
void TestClientPanel::searchClient_data()
{
    QTest::addColumn<QString>("cedula");
    QTest::addColumn<QStringList>("contracts"); // "cedula:pago" rows of RETROVENTA
    QTest::addColumn<bool>("answer");
    QTest::addColumn<bool>("found");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("hooks");
    const QString open = kRegistered + QStringLiteral(":n");
    QTest::newRow("not registered opens the search")
        << "777777" << QStringList { open } << true << false << false << false;
    QTest::newRow("registered plus a blank is not found")
        << kRegistered + QLatin1Char(' ') << QStringList { open } << true << false << false << false;
    QTest::newRow("empty identity opens the search") << "" << QStringList() << true << false << false << false;
    QTest::newRow("no contracts") << kRegistered << QStringList() << true << true << false << false;
    QTest::newRow("another client's contract")
        << kRegistered << QStringList { QStringLiteral("5551235:n") } << true << true << false << false;
    QTest::newRow("open contract, No") << kRegistered << QStringList { open } << false << true << true << false;
    QTest::newRow("open contract, Yes") << kRegistered << QStringList { open } << true << true << true << true;
    QTest::newRow("only paid off, Yes") << kRegistered << QStringList { kRegistered + QStringLiteral(":s") } << true
                                        << true << true << true;
}

void TestClientPanel::searchClient()
{
    QFETCH(QString, cedula);
    QFETCH(QStringList, contracts);
    QFETCH(bool, answer);
    QFETCH(bool, found);
    QFETCH(bool, asked);
    QFETCH(bool, hooks);

    Pages pages;
    Database& db = pages.db();
    addClient(db, kRegistered, QStringLiteral("Ana Pérez"));
    addClient(db, QStringLiteral("5551235"), QStringLiteral("Otro"));
    // Contracts get REGISTRO 1, 2 and so on in row order; section() splits each "cedula:pago" at
    // the colon.
    int registro = 0;
    for (const QString& contract : contracts)
        addContract(db, ++registro, contract.section(QLatin1Char(':'), 0, 0), contract.section(QLatin1Char(':'), 1));

    ClientPanel& panel = pages.panel;
    QStringList log;
    // Qt calls the two clientFound handlers in the order they are connected. The expected log also
    // needs contractsRequested to be emitted before clientFound.
    QObject::connect(&panel, &ClientPanel::contractsRequested,
        [&log](const QString& shown) { log << QStringLiteral("contratos ") + shown; });
    QObject::connect(&panel, &ClientPanel::clientFound,
        [&log, &panel](Interaction&) { log << QStringLiteral("adiciones ") + panel.field(ClientPanel::kCliente); });
    QObject::connect(&panel, &ClientPanel::clientFound, [&log](Interaction&) { log << QStringLiteral("pagos"); });
    // Credit mode is set first and stays Credit only if the search window never opens, because
    // opening it switches the mode to Menu through the Pages connection.
    pages.search.setMode(ClientSearchPage::Mode::Credit);
    panel.setField(ClientPanel::kIdentificacion, cedula);
    // A stale name that a miss must leave in place and a hit must replace.
    panel.setField(ClientPanel::kCliente, QStringLiteral("anterior"));

    ScriptedInteraction ui;
    // An answer is queued in every row but is read only when the question is asked.
    ui.queueAnswer(answer);
    QVERIFY(panel.run(ClientPanel::kBuscar, ui));
    QCOMPARE(ui.errors(), QStringList());
    QCOMPARE(ui.messages(), QStringList());
    QCOMPARE(ui.questions(),
        asked ? QStringList { QStringLiteral("¿Este cliente Tiene Prestamos Desea Verlos?") } : QStringList());
    QCOMPARE(ui.texts(QStringLiteral("openWindow")),
        found ? QStringList() : QStringList { QStringLiteral("Tfbuscar (modal)") });
    QCOMPARE(pages.search.mode(), found ? ClientSearchPage::Mode::Credit : ClientSearchPage::Mode::Menu);
    QCOMPARE(log,
        hooks ? (QStringList { QStringLiteral("contratos ") + kRegistered, QStringLiteral("adiciones Ana Pérez"),
            QStringLiteral("pagos") })
              : QStringList());
    // The identity stays exactly as typed, trailing blank included.
    QCOMPARE(panel.field(ClientPanel::kIdentificacion), cedula);
    if (!found) {
        QCOMPARE(panel.field(ClientPanel::kCliente), QStringLiteral("anterior"));
        return;
    }
    // On a hit every field is filled from the stored client, SEXO "M" included.
    QCOMPARE(panel.field(ClientPanel::kCliente), QStringLiteral("Ana Pérez"));
    QCOMPARE(panel.field(ClientPanel::kExp), QStringLiteral("Bogota"));
    QCOMPARE(panel.field(ClientPanel::kContacto), QStringLiteral("3001112233"));
    QCOMPARE(panel.field(ClientPanel::kResidencia), QStringLiteral("Calle 1"));
    QCOMPARE(panel.field(ClientPanel::kSexo), QStringLiteral("M"));
}

QTEST_GUILESS_MAIN(TestClientPanel)
#include "TestClientPanel.moc"
