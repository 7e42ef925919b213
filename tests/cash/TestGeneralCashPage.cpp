/*
 * Drives GeneralCashPage, which adds to the CAJAMAYOR balance through recharges, takes from it
 * through transfers and logs each move in MOVCAJAMAYOR. The Fixture seeds one admin and one seller
 * and signs the session in as admin. The session alone does not unlock the page: login runs
 * kIngresar with a user and password checked against USUARIO, and the recharge, transfer and print
 * actions tested here are refused until isUnlocked is true. Recharges may be drawn from the open
 * cash box, which keeps a running withdrawal in CAJA that CashBoxPage counts, and transfers may go
 * into that box. Results are read back from the tables through column and rows, from the page's
 * fields, and from the ScriptedInteraction's messages, errors and reports.
 */
#include "access/PasswordHasher.h"
#include "app/Core.h"
#include "app/ScriptedInteraction.h"
#include "base/Session.h"
#include "cash/CashBoxPage.h"
#include "cash/GeneralCashPage.h"
#include "db/Query.h"
#include "reports/PdfText.h"
#include "support/TestDatabase.h"

#include <QSqlRecord>
#include <QtTest>

namespace {

// Fixed starting date of the test clock; recharge_from_the_box_twice_then_next_day moves the clock
// forward from it.
const QDate kToday(2026, 12, 13);

struct Fixture
{
    Fixture()
        : test(kToday)
        , core(test.settings(), test.clock())
    {
        core.openDatabase();
        // One admin with CEDULA 20 and one Vendedor with CEDULA 30; only the admin can unlock the
        // page.
        addUser(QStringLiteral("20"), QStringLiteral("gerente"), QStringLiteral("clave123"), QStringLiteral("admin"));
        addUser(QStringLiteral("30"), QStringLiteral("cajero"), QStringLiteral("clave456"), QStringLiteral("Vendedor"));
        Session& session = core.session();
        // The session is signed in as admin, but the page keeps its own lock, as
        // operations_need_the_administrator_check shows.
        session.role = QStringLiteral("admin");
        session.userLabel = QStringLiteral("Usuario. ANA PEREZ");
        session.signedIn = true;
    }

    Database& db() { return core.database(); }
    GeneralCashPage& page() { return core.generalCash(); }

    // Inserts a USUARIO row whose password is stored as PasswordHasher's hash, so a login has to
    // hash the typed password to match it; EMPLEADO is the same for every user.
    void addUser(const QString& cedula, const QString& usuario, const QString& password, const QString& rol)
    {
        Query(db(),
            QStringLiteral("INSERT INTO USUARIO (CEDULA, EMPLEADO, USUARIO, PASSWORD, ROL) VALUES (:c, 'EMPLEADO', "
                           ":u, :p, :r)"))
            .bind(QStringLiteral("c"), cedula)
            .bind(QStringLiteral("u"), usuario)
            .bind(QStringLiteral("p"), PasswordHasher::hash(password, 1000))
            .bind(QStringLiteral("r"), rol)
            .exec();
    }

    // Returns whether the page ended up unlocked, not run's result, so a refused login reads as
    // false and its reason is in ui's messages.
    bool login(const QString& usuario, const QString& password)
    {
        page().setField(GeneralCashPage::kLoginUsuario, usuario);
        page().setField(GeneralCashPage::kLoginPassword, password);
        ui.clear();
        page().run(GeneralCashPage::kIngresar, ui);
        return page().isUnlocked();
    }

    // fromBox sets kDesdeCaja to 1 or 0, and 1 draws the recharge from the open cash box; the
    // default observation passes the length and character checks.
    bool recharge(const QString& amount, bool fromBox = false, const QString& obs = QStringLiteral("RECARGA SEMANAL"))
    {
        page().setField(GeneralCashPage::kRecargaValor, amount);
        page().setField(GeneralCashPage::kRecargaObs, obs);
        page().setField(GeneralCashPage::kDesdeCaja, fromBox ? QStringLiteral("1") : QStringLiteral("0"));
        ui.clear();
        return page().run(GeneralCashPage::kRecargar, ui);
    }

    // Every transfer carries the observation PARA CAMBIO; destino picks where the money goes, such
    // as kOtros or kCajaMenor.
    bool transfer(const QString& amount, const QString& destino)
    {
        page().setField(GeneralCashPage::kTransferValor, amount);
        page().setField(GeneralCashPage::kTransferObs, QStringLiteral("PARA CAMBIO"));
        page().setField(GeneralCashPage::kDestino, destino);
        ui.clear();
        return page().run(GeneralCashPage::kTransferir, ui);
    }

    // Opens the cash box with its starting amount through CashBoxPage, as the tests that recharge
    // from the box or transfer into it need.
    void openBox(const QString& amount)
    {
        core.cashBox().setField(CashBoxPage::kValorInicial, amount);
        QVERIFY(core.cashBox().run(CashBoxPage::kAbrir, ui));
    }

    // First column of the first row, or an invalid QVariant when the query returns nothing.
    QVariant column(const QString& sql)
    {
        Query query(db(), sql);
        query.exec();
        return query.next() ? query.value(0) : QVariant();
    }

    // Each row becomes its cells joined by bars, over every column of the result, so the query's
    // column list sets the shape of the expected strings.
    QStringList rows(const QString& sql)
    {
        Query query(db(), sql);
        query.exec();
        QStringList result;
        while (query.next()) {
            QStringList cells;
            for (int i = 0; i < query.raw().record().count(); ++i)
                cells << toText(query.value(i));
            result << cells.join(QLatin1Char('|'));
        }
        return result;
    }

    TestDatabase test;
    Core core;
    ScriptedInteraction ui;
};

} // namespace

class TestGeneralCashPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void administrator_check_data();
    void administrator_check();
    void several_administrators_with_one_name_take_the_first_by_identity();
    void operations_need_the_administrator_check();
    void first_recharge_creates_the_balance();
    void recharge_from_the_box_twice_then_next_day();
    void recharge_refusals_data();
    void recharge_refusals();
    void transfer_data();
    void transfer();
    void transfer_into_the_box_tests_its_open_flag();
    void transfer_reads_the_balance_now();
    void an_observation_longer_than_its_column_is_refused_whole();
    void month_print_lists_the_chosen_month_with_each_balance();
};

void TestGeneralCashPage::administrator_check_data()
{
    QTest::addColumn<QString>("usuario");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<QString>("message");
    QTest::newRow("admin") << QStringLiteral("gerente") << QStringLiteral("clave123") << true << QString();
    // The password is trimmed before the check but the user name is not: a leading space makes the
    // name unknown.
    QTest::newRow("password padded") << QStringLiteral("gerente") << QStringLiteral("  clave123 ") << true << QString();
    QTest::newRow("user padded") << QStringLiteral(" gerente") << QStringLiteral("clave123") << false
                                 << QStringLiteral("No se encontró un administrador con ese usuario.");
    QTest::newRow("wrong password") << QStringLiteral("gerente") << QStringLiteral("clave124") << false
                                    << QStringLiteral("Usuario o contraseña incorrectos.");
    // A seller with the right password is not found, because only admin rows are searched.
    QTest::newRow("seller") << QStringLiteral("cajero") << QStringLiteral("clave456") << false
                            << QStringLiteral("No se encontró un administrador con ese usuario.");
    // The password is filled in at run time with the stored hash itself and is refused, which
    // shows the typed text is hashed before it is compared, not compared with the stored value.
    QTest::newRow("the stored hash typed")
        << QStringLiteral("gerente") << QString() << false << QStringLiteral("Usuario o contraseña incorrectos.");
}

void TestGeneralCashPage::administrator_check()
{
    QFETCH(QString, usuario);
    QFETCH(QString, password);
    QFETCH(bool, opens);
    QFETCH(QString, message);
    Fixture f;
    // Only this row needs the database to build its input, so the tag is checked once the fixture
    // exists.
    if (QString(QTest::currentDataTag()) == QLatin1String("the stored hash typed"))
        password = f.column(QStringLiteral("SELECT PASSWORD FROM USUARIO WHERE CEDULA = '20'")).toString();
    QCOMPARE(f.login(usuario, password), opens);
    // A successful login leaves no message.
    QCOMPARE(f.ui.messages(), message.isEmpty() ? QStringList {} : QStringList { message });
}

void TestGeneralCashPage::several_administrators_with_one_name_take_the_first_by_identity()
{
    Fixture f;
    // Two admins share the name jefe1; only the one with CEDULA 10, added first, is checked, so
    // its password opens the page and the other's does not.
    f.addUser(QStringLiteral("10"), QStringLiteral("jefe1"), QStringLiteral("primera"), QStringLiteral("admin"));
    f.addUser(QStringLiteral("11"), QStringLiteral("jefe1"), QStringLiteral("segunda"), QStringLiteral("admin"));
    QVERIFY(!f.login(QStringLiteral("jefe1"), QStringLiteral("segunda")));
    QVERIFY(f.login(QStringLiteral("jefe1"), QStringLiteral("primera")));
}

void TestGeneralCashPage::operations_need_the_administrator_check()
{
    Fixture f;
    // Without kIngresar the recharge returns false with one error even though the session is
    // signed in as admin; the transfer is refused too and no movement is logged.
    QVERIFY(!f.recharge(QStringLiteral("100.000")));
    QCOMPARE(f.ui.errors().size(), 1);
    QVERIFY(!f.transfer(QStringLiteral("1"), GeneralCashPage::kOtros));
    QCOMPARE(f.column(QStringLiteral("SELECT COUNT(*) FROM MOVCAJAMAYOR")).toInt(), 0);
}

void TestGeneralCashPage::first_recharge_creates_the_balance()
{
    Fixture f;
    QVERIFY(f.login(QStringLiteral("gerente"), QStringLiteral("clave123")));
    // The first recharge also creates the CAJAMAYOR row, hence three messages; later recharges
    // update it and give two.
    QVERIFY(f.recharge(QStringLiteral("500.000")));
    QCOMPARE(f.ui.messages(),
        (QStringList { QStringLiteral("Saldo insertado correctamente."),
            QStringLiteral("Registro insertado con saldo actualizado."),
            QStringLiteral("Saldo e historial actualizados.") }));
    QVERIFY(f.recharge(QStringLiteral("200.000")));
    QCOMPARE(f.ui.messages(),
        (QStringList { QStringLiteral("Registro insertado con saldo actualizado."),
            QStringLiteral("Saldo e historial actualizados.") }));
    // A single balance row holds 500000 + 200000 = 700000, and each movement records the balance
    // it left in SALDOCAJAMAYOR.
    QCOMPARE(f.rows(QStringLiteral("SELECT ID, VALORCAJA FROM CAJAMAYOR")), QStringList { QStringLiteral("1|700000") });
    QCOMPARE(f.rows(QStringLiteral("SELECT ID, VALORCAJA, OBS, SALDOCAJAMAYOR FROM MOVCAJAMAYOR ORDER BY ID")),
        (QStringList {
            QStringLiteral("1|500000|RECARGA SEMANAL|500000"), QStringLiteral("2|200000|RECARGA SEMANAL|700000") }));
    // The balance field shows 700.000, with dots between groups of three.
    QCOMPARE(f.page().field(GeneralCashPage::kSaldo), QStringLiteral("700.000"));
    // A recharge not drawn from the box leaves CAJA empty.
    QCOMPARE(f.column(QStringLiteral("SELECT COUNT(*) FROM CAJA")).toInt(), 0);
}

// CAJA keeps one row: the withdrawals from the open box add up, past midnight too, so the box loses none of them;
// once a new box is opened, its first withdrawal starts again from its amount.
void TestGeneralCashPage::recharge_from_the_box_twice_then_next_day()
{
    Fixture f;
    f.openBox(QStringLiteral("300.000"));
    QVERIFY(f.login(QStringLiteral("gerente"), QStringLiteral("clave123")));
    QVERIFY(f.recharge(QStringLiteral("50.000"), true));
    QVERIFY(f.recharge(QStringLiteral("30.000"), true));
    // The 50000 and 30000 drawn from the box sit in CAJA's single row as RET 80000, so the box
    // expects 300000 - 80000 = 220000.
    QCOMPARE(f.rows(QStringLiteral("SELECT ID, CAST(FECHA AS DATE), RET FROM CAJA")),
        QStringList { QStringLiteral("12|2026-12-13|80000") });
    QCOMPARE(f.core.cashBox().figures().value(QStringLiteral("CAJA GENERAL DE EFECTIVO")), 80000);
    QCOMPARE(f.core.cashBox().expectedCash(), 220000);
    // Moves the clock to 9:00 the next day, with the same box still open.
    f.test.clock().set(QDateTime(kToday.addDays(1), QTime(9, 0)));
    QVERIFY(f.recharge(QStringLiteral("10.000"), true));
    // The withdrawal keeps adding on the same row: RET becomes 90000 and its date moves to the
    // 14th, the balance is 90000, and after RecalcularCaja the box expects 300000 - 90000 =
    // 210000.
    QCOMPARE(f.rows(QStringLiteral("SELECT ID, CAST(FECHA AS DATE), RET FROM CAJA")),
        QStringList { QStringLiteral("12|2026-12-14|90000") });
    QCOMPARE(f.column(QStringLiteral("SELECT VALORCAJA FROM CAJAMAYOR")).toInt(), 90000);
    f.core.cashBox().RecalcularCaja();
    QCOMPARE(f.core.cashBox().figures().value(QStringLiteral("CAJA GENERAL DE EFECTIVO")), 90000);
    QCOMPARE(f.core.cashBox().expectedCash(), 210000);

    f.core.cashBox().setField(CashBoxPage::kObservacion, QString());
    f.ui.queueAnswer(true);
    // Closing the box needs a yes to its confirmation; the observation is emptied first.
    QVERIFY(f.core.cashBox().run(CashBoxPage::kCierre, f.ui));
    f.test.clock().set(QDateTime(kToday.addDays(2), QTime(9, 0)));
    // A new box of 100000 two days later: its first withdrawal of 5000 replaces RET instead of
    // adding to 90000, so the box expects 95000.
    f.openBox(QStringLiteral("100.000"));
    QVERIFY(f.recharge(QStringLiteral("5.000"), true));
    QCOMPARE(f.rows(QStringLiteral("SELECT ID, CAST(FECHA AS DATE), RET FROM CAJA")),
        QStringList { QStringLiteral("12|2026-12-15|5000") });
    f.core.cashBox().RecalcularCaja();
    QCOMPARE(f.core.cashBox().expectedCash(), 95000);
}

void TestGeneralCashPage::recharge_refusals_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("obs");
    QTest::addColumn<QString>("message");
    // 12a is not a number, and 0 gets the same message, so a recharge must be more than zero.
    QTest::newRow("not a number") << QStringLiteral("12a") << QStringLiteral("RECARGA")
                                  << QStringLiteral("Ingrese un valor numérico válido.");
    QTest::newRow("zero") << QStringLiteral("0") << QStringLiteral("RECARGA")
                          << QStringLiteral("Ingrese un valor numérico válido.");
    // The observation is trimmed first: spaces only leaves it empty, and " ABCD " leaves 4
    // characters, one under the minimum of 5.
    QTest::newRow("no observation") << QStringLiteral("1.000") << QStringLiteral("   ")
                                    << QStringLiteral("Debe ingresar una observación.");
    QTest::newRow("short observation") << QStringLiteral("1.000") << QStringLiteral(" ABCD ")
                                       << QStringLiteral("La observación debe tener al menos 5 caracteres.");
    // # is outside the letters, digits, spaces and dot that the observation allows.
    QTest::newRow("bad characters") << QStringLiteral("1.000") << QStringLiteral("RECARGA #1")
                                    << QStringLiteral(
                                           "La observación solo admite letras, números, espacios y un punto.");
}

void TestGeneralCashPage::recharge_refusals()
{
    QFETCH(QString, amount);
    QFETCH(QString, obs);
    QFETCH(QString, message);
    Fixture f;
    QVERIFY(f.login(QStringLiteral("gerente"), QStringLiteral("clave123")));
    // The refusal returns true and leaves no row in either table, so a failed first recharge does
    // not create the balance row.
    QVERIFY(f.recharge(amount, false, obs));
    QCOMPARE(f.ui.messages(), QStringList { message });
    QCOMPARE(f.column(QStringLiteral("SELECT COUNT(*) FROM MOVCAJAMAYOR")).toInt(), 0);
    QCOMPARE(f.column(QStringLiteral("SELECT COUNT(*) FROM CAJAMAYOR")).toInt(), 0);
}

void TestGeneralCashPage::transfer_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("message");
    QTest::addColumn<int>("balance");
    // Transferring exactly the balance is allowed and leaves 0; one peso more is refused and
    // leaves 100000.
    QTest::newRow("exactly the balance") << QStringLiteral("100.000")
                                         << QStringLiteral("Registro insertado con saldo actualizado.") << 0;
    QTest::newRow("one peso more") << QStringLiteral("100.001")
                                   << QStringLiteral("No puede Transferir no hay saldo disponoble para esa cantidad?")
                                   << 100000;
}

void TestGeneralCashPage::transfer()
{
    QFETCH(QString, amount);
    QFETCH(QString, message);
    QFETCH(int, balance);
    Fixture f;
    QVERIFY(f.login(QStringLiteral("gerente"), QStringLiteral("clave123")));
    QVERIFY(f.recharge(QStringLiteral("100.000")));
    QVERIFY(f.transfer(amount, GeneralCashPage::kOtros));
    QCOMPARE(f.ui.messages(), QStringList { message });
    QCOMPARE(f.column(QStringLiteral("SELECT VALORCAJA FROM CAJAMAYOR")).toInt(), balance);
    // One movement from the recharge, plus one more only when the transfer went through.
    QCOMPARE(f.column(QStringLiteral("SELECT COUNT(*) FROM MOVCAJAMAYOR")).toInt(), balance == 0 ? 2 : 1);
    // Movement 2 records the amount and the 0 it left; a transfer to kOtros leaves CD empty.
    if (balance == 0)
        QCOMPARE(f.rows(QStringLiteral("SELECT VALORCAJA, SALDOCAJAMAYOR, CD FROM MOVCAJAMAYOR WHERE ID = 2")),
            QStringList { QStringLiteral("100000|0|") });
}

void TestGeneralCashPage::transfer_into_the_box_tests_its_open_flag()
{
    Fixture f;
    QVERIFY(f.login(QStringLiteral("gerente"), QStringLiteral("clave123")));
    QVERIFY(f.recharge(QStringLiteral("100.000")));
    // The box is not open yet, so a transfer into it is refused.
    QVERIFY(f.transfer(QStringLiteral("40.000"), GeneralCashPage::kCajaMenor));
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("Debe abrir la caja para poder realizar la transacción") });
    // Open, holding exactly 0: still open.
    f.openBox(QStringLiteral("10.000"));
    // A 10000 expense uses up the 10000 the box was just opened with, so expectedCash is 0 while
    // the box stays open.
    execSql(f.db(),
        QStringLiteral("INSERT INTO GASTO (ID, IDREG, VALOR, FECHA, FECHAI) VALUES (1, 1, 10000, '2026-12-13', "
                       "'2026-12-13')"));
    QVERIFY(f.core.cashBox().RecalcularCaja());
    QCOMPARE(f.core.cashBox().expectedCash(), 0);
    // The transfer is accepted because the check is on the box being open, not on what it holds:
    // movement 2 logs 40000, leaves 100000 - 40000 = 60000 with CD 1, and the box then expects 0 +
    // 40000.
    QVERIFY(f.transfer(QStringLiteral("40.000"), GeneralCashPage::kCajaMenor));
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("Registro insertado con saldo actualizado.") });
    QCOMPARE(f.rows(QStringLiteral("SELECT VALORCAJA, SALDOCAJAMAYOR, CD FROM MOVCAJAMAYOR WHERE ID = 2")),
        QStringList { QStringLiteral("40000|60000|1") });
    QCOMPARE(f.core.cashBox().expectedCash(), 40000);
    // An empty destination is refused with its own message.
    QVERIFY(f.transfer(QStringLiteral("1"), QString()));
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("Debe seleccionar una opción.") });
}

// The screen showed 100 000; another terminal took 70 000 since.
void TestGeneralCashPage::transfer_reads_the_balance_now()
{
    Fixture f;
    QVERIFY(f.login(QStringLiteral("gerente"), QStringLiteral("clave123")));
    QVERIFY(f.recharge(QStringLiteral("100.000")));
    // Writes the balance directly to stand for another terminal's withdrawal; the page's field
    // keeps showing the old 100.000.
    execSql(f.db(), QStringLiteral("UPDATE CAJAMAYOR SET VALORCAJA = 30000"));
    QCOMPARE(f.page().field(GeneralCashPage::kSaldo), QStringLiteral("100.000"));
    // The transfer checks the 30000 now in CAJAMAYOR, not the figure on screen, so 50000 is
    // refused and the balance stays 30000.
    QVERIFY(f.transfer(QStringLiteral("50.000"), GeneralCashPage::kOtros));
    QCOMPARE(f.ui.messages(),
        QStringList { QStringLiteral("No puede Transferir no hay saldo disponoble para esa cantidad?") });
    QCOMPARE(f.column(QStringLiteral("SELECT VALORCAJA FROM CAJAMAYOR")).toInt(), 30000);
}

// Two movements in November and one in December; the picker on any day of November prints November's, oldest
// first, each with the balance it left. The print needs the administrator check like the rest.
// MOVCAJAMAYOR.OBS holds 1000 characters: a longer observation is refused, never cut, and nothing moves.
void TestGeneralCashPage::an_observation_longer_than_its_column_is_refused_whole()
{
    Fixture f;
    QVERIFY(f.login(QStringLiteral("gerente"), QStringLiteral("clave123")));
    QVERIFY(f.recharge(QStringLiteral("100.000")));
    // The message names the field Observaccion; the limit is 1000 characters and 1001 are given.
    const QString message = QStringLiteral(
        "El campo \"Observaccion\" admite hasta 1000 caracteres y tiene 1001. Acórtelo y vuelva a intentarlo.");
    // A recharge with a 1001-character observation is refused with that message.
    QVERIFY(f.recharge(QStringLiteral("5.000"), false, QString(1001, QLatin1Char('A'))));
    QCOMPARE(f.ui.messages(), QStringList { message });
    f.page().setField(GeneralCashPage::kTransferValor, QStringLiteral("5.000"));
    f.page().setField(GeneralCashPage::kTransferObs, QString(1001, QLatin1Char('B')));
    f.page().setField(GeneralCashPage::kDestino, GeneralCashPage::kOtros);
    f.ui.clear();
    // A transfer with a 1001-character observation gets the same refusal; the balance stays 100000
    // and only the first recharge is logged.
    QVERIFY(f.page().run(GeneralCashPage::kTransferir, f.ui));
    QCOMPARE(f.ui.messages(), QStringList { message });
    QCOMPARE(f.column(QStringLiteral("SELECT VALORCAJA FROM CAJAMAYOR")).toInt(), 100000);
    QCOMPARE(f.column(QStringLiteral("SELECT COUNT(*) FROM MOVCAJAMAYOR")).toInt(), 1);
}

void TestGeneralCashPage::month_print_lists_the_chosen_month_with_each_balance()
{
    Fixture f;
    // Three movements are inserted directly, two in November and one on the first of December,
    // each with its balance set by hand.
    execSql(f.db(),
        QStringLiteral("INSERT INTO MOVCAJAMAYOR (ID, VALORCAJA, FECHA, OBS, SALDOCAJAMAYOR) VALUES "
                       "(1, 250000, '2026-11-03 09:00:00', 'RECARGA INICIAL', 250000)"));
    execSql(f.db(),
        QStringLiteral("INSERT INTO MOVCAJAMAYOR (ID, VALORCAJA, FECHA, OBS, SALDOCAJAMAYOR, CD) VALUES "
                       "(2, 40000, '2026-11-28 17:30:00', 'PARA CAMBIO', 210000, 1)"));
    execSql(f.db(),
        QStringLiteral("INSERT INTO MOVCAJAMAYOR (ID, VALORCAJA, FECHA, OBS, SALDOCAJAMAYOR) VALUES "
                       "(3, 10000, '2026-12-01 08:00:00', 'PAGO ARRIENDO', 200000)"));
    f.page().setField(GeneralCashPage::kMes, QStringLiteral("15/11/2026"));
    // Before the administrator check the print returns false with one error and makes no report.
    QVERIFY(!f.page().run(GeneralCashPage::kImprimir, f.ui));
    QCOMPARE(f.ui.errors().size(), 1);
    QVERIFY(f.ui.reports().isEmpty());

    QVERIFY(f.login(QStringLiteral("gerente"), QStringLiteral("clave123")));
    // Logging in resets the month picker to today.
    QCOMPARE(f.page().field(GeneralCashPage::kMes), QStringLiteral("13/12/2026"));
    f.page().setField(GeneralCashPage::kMes, QStringLiteral("15/11/2026"));
    // Any day in November selects the whole month: the report lists the two November movements,
    // RECARGA INICIAL before PARA CAMBIO, shows the balance 210000 as $ 210.000,00 and leaves out
    // December's movement.
    QVERIFY(f.page().run(GeneralCashPage::kImprimir, f.ui));
    QCOMPARE(f.ui.reports().size(), 1);
    QTemporaryDir dir;
    // Renders the report to a PDF in a temporary directory and flattens its text so the checks
    // below can search it.
    const QString text = pdf::flat(pdf::text(pdf::render(*f.ui.reports().first(), dir, QStringLiteral("mayor"))));
    QVERIFY2(text.contains(QStringLiteral("Movimiento de Caja Mayor por mes")), qPrintable(text));
    for (const char* caption : { "Valor", "Fecha", "observa..", "Saldo/Total" })
        QVERIFY2(text.contains(QString::fromUtf8(caption)), caption);
    const qsizetype first = text.indexOf(QStringLiteral("RECARGA INICIAL"));
    const qsizetype second = text.indexOf(QStringLiteral("PARA CAMBIO"));
    QVERIFY(first >= 0 && second > first);
    QVERIFY(text.contains(QStringLiteral("$ 210.000,00")));
    QVERIFY(!text.contains(QStringLiteral("PAGO ARRIENDO")));

    // 31/02/2026 is not a date: the print returns true, makes no report and puts the focus back on
    // the month field.
    f.page().setField(GeneralCashPage::kMes, QStringLiteral("31/02/2026"));
    f.ui.clear();
    QVERIFY(f.page().run(GeneralCashPage::kImprimir, f.ui));
    QVERIFY(f.ui.reports().isEmpty());
    QCOMPARE(f.ui.lastFocus(), GeneralCashPage::kMes);
}

// Runs the tests under the application type that QTEST_MAIN chooses from the Qt modules linked in.
QTEST_MAIN(TestGeneralCashPage)
#include "TestGeneralCashPage.moc"
