/*
 * Tests the three intake sub-pages (gold, vehicle, appliance) together with the client panel and
 * the retroventa band. Calcular turns price, term and rate into charges and dates and enables
 * Guardar. Guardar writes a RETROVENTA contract, three BALANCE rows and an AUX row, sets session
 * flags, and resets the page; Eliminar on the band undoes only the contract this terminal saved
 * last. Every test builds a fresh Fixture with a fixed date, a registered client and seeded
 * categories, and the save helper always runs Calcular before Guardar, because the tests show that
 * a save is refused until the current entries have been computed. Category upkeep, printed reports
 * and input limits are covered as well.
 */
#include "app/Core.h"
#include "app/ScriptedInteraction.h"
#include "base/Session.h"
#include "contracts/ClientPanel.h"
#include "contracts/IntakeSubPage.h"
#include "contracts/RetroventaPage.h"
#include "db/Query.h"
#include "reports/PdfExport.h"
#include "support/Seed.h"
#include "support/TestDatabase.h"

#include <QProcess>

#include <QtTest>

namespace {

using Kind = IntakeSubPage::Kind;

// The fixture's clock defaults to 13 December 2026, and most worked dates below count from it.
struct Fixture
{
    explicit Fixture(const QDate& today = QDate(2026, 12, 13))
        : test(today)
        , core(test.settings(), test.clock())
    {
        core.openDatabase();
        seedClient(core.database(), QStringLiteral("0012345678"), QStringLiteral("María Peña"));
        // Categories 1 and 2 are described ORO and category 3 VEHICULO. The tests show the gold
        // page listing the two ORO rows and the vehicle page listing one.
        execSql(
            core.database(), QStringLiteral("INSERT INTO CATEGORIA (ID, CATEGORIA, DES) VALUES (1, 'ANILLOS', 'ORO')"));
        execSql(
            core.database(), QStringLiteral("INSERT INTO CATEGORIA (ID, CATEGORIA, DES) VALUES (2, 'CADENAS', 'ORO')"));
        execSql(core.database(),
            QStringLiteral("INSERT INTO CATEGORIA (ID, CATEGORIA, DES) VALUES (3, 'MOTOS', 'VEHICULO')"));
        // ORO 18K is the only subcategory and sits under CADENAS. The gold save test picks it as
        // TIPO.
        execSql(core.database(),
            QStringLiteral("INSERT INTO CATEGORIA1 (IDCATEGORIA, SUBCATEGORIA) VALUES (2, 'ORO 18K')"));
        core.menu().activate();
        core.menu().firstDisplay(ui);
        // Messages from the first display are cleared, so each test sees only what its own actions
        // produce.
        ui.clear();
        panel().setField(ClientPanel::kIdentificacion, QStringLiteral("0012345678"));
        panel().setField(ClientPanel::kCliente, QStringLiteral("María Peña"));
    }

    ClientPanel& panel() { return core.clientPanel(); }
    RetroventaPage& band() { return core.retroventa(); }
    // Oro and Vehiculo map to their own pages; any other kind, such as Electrodomestico, gets the
    // article page.
    IntakeSubPage& page(Kind kind)
    {
        return kind == Kind::Oro     ? core.intakeOro()
            : kind == Kind::Vehiculo ? core.intakeVehiculo()
                                     : core.intakeArticulo();
    }
    Database& db() { return core.database(); }

    // Computes and saves a contract of the given kind and price.
    void save(Kind kind, const QString& price, const QString& description = QStringLiteral("Anillo 18k"))
    {
        IntakeSubPage& p = page(kind);
        p.setField(IntakeSubPage::kPrecio, price);
        if (kind == Kind::Vehiculo)
            p.setField(IntakeSubPage::kDescripcionVehiculo, description);
        else
            p.setField(IntakeSubPage::kDescripcion, description);
        QVERIFY(p.run(IntakeSubPage::kCalcular, ui));
        QVERIFY(p.run(IntakeSubPage::kGuardar, ui));
    }

    TestDatabase test;
    Core core;
    ScriptedInteraction ui;
};

// Debit and credit stay QVariant so a NULL side can be told apart from zero. The other columns go
// through toInt, which turns NULL into 0.
struct LedgerRow
{
    int cuenta;
    QVariant debito;
    QVariant credito;
    int saldo;
    int referencia;
    int n;
    QString ref;
};

QList<LedgerRow> ledger(Database& db)
{
    // Rows come back ordered by ID, so the tests can index the three postings in the order they
    // were inserted.
    Query q(db,
        QStringLiteral("SELECT NUMERO_CUENTA, DEBITO, CREDITO, SALDO, REFERENCIA, N, REF FROM BALANCE ORDER BY ID"));
    q.exec();
    QList<LedgerRow> rows;
    while (q.next())
        rows << LedgerRow { q.value(0).toInt(), q.value(1), q.value(2), q.value(3).toInt(), q.value(4).toInt(),
            q.value(5).toInt(), q.value(6).toString() };
    return rows;
}

} // namespace

class TestIntakeSubPage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void computesChargesAndDates_data();
    void computesChargesAndDates();
    void computeRefusals_data();
    void computeRefusals();
    void computeOverflowWritesNothing();
    void goldSaveWritesContractLedgerAndSelection();
    void saveTakesTheNextFreeNumber();
    void saveChecksDifferByKind_data();
    void saveChecksDifferByKind();
    void vehicleWithoutDescriptionComposesIt();
    void applianceSaveResetsAndThanks();
    void aFailedPostingLeavesNothingWritten();
    void eliminarRemovesTheContractSavedLast();
    void eliminarTouchesNoOtherContract_data();
    void eliminarTouchesNoOtherContract();
    void categoriesAndSubcategories();
    void subcategoriesOfTheShownCategory_data();
    void subcategoriesOfTheShownCategory();
    void printsTheContractJustSavedAndTheDayList();
    void savedDatesComeFromTheClock_data();
    void savedDatesComeFromTheClock();
    void goldGramsMustFitTheirColumn_data();
    void goldGramsMustFitTheirColumn();
    void changedEntriesMustBeComputedAgain_data();
    void changedEntriesMustBeComputedAgain();
    void textLongerThanItsColumnIsRefused_data();
    void textLongerThanItsColumnIsRefused();
};

// The worked numbers assume the fixture's default rate of 10 %. In the first row, 1.000.000 × 10 /
// 100 = 100000 a month, × 4 = 400000, and the sale price is 1.000.000 + 400.000 = 1.400.000.
// Payment falls 4 months after today and grace 5 days after that.
void TestIntakeSubPage::computesChargesAndDates_data()
{
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QString>("price");
    QTest::addColumn<QString>("term");
    QTest::addColumn<QString>("pago");
    QTest::addColumn<QString>("gracia");
    QTest::addColumn<QString>("mensual");
    QTest::addColumn<QString>("total");
    QTest::addColumn<QString>("precioVenta");
    QTest::newRow("15 January, 1.000.000 for 4 months") << QDate(2026, 1, 15) << "1.000.000"
                                                        << "4"
                                                        << "15/05/2026"
                                                        << "20/05/2026"
                                                        << "100000"
                                                        << "400000"
                                                        << "1.400.000";
    // 31 October plus 4 months has no 31 February, so the date clamps to 28/02/2027. Grace is 5
    // days later, on 05/03/2027.
    QTest::newRow("31 October runs to the end of February") << QDate(2026, 10, 31) << "500.000"
                                                            << "4"
                                                            << "28/02/2027"
                                                            << "05/03/2027"
                                                            << "50000"
                                                            << "200000"
                                                            << "700.000";
    // In a leap year the same clamp lands on 29/02/2028, and five days later is again 5 March.
    QTest::newRow("leap year February") << QDate(2027, 10, 31) << "500.000"
                                        << "4"
                                        << "29/02/2028"
                                        << "05/03/2028"
                                        << "50000"
                                        << "200000"
                                        << "700.000";
    // 155555 × 10 / 100 = 15555.5, and integer division keeps 15555. Six months give 93330, and
    // the sale price is 155555 + 93330 = 248885.
    QTest::newRow("the remainder of the charge is dropped") << QDate(2026, 12, 13) << "155.555"
                                                            << "6"
                                                            << "13/06/2027"
                                                            << "18/06/2027"
                                                            << "15555"
                                                            << "93330"
                                                            << "248.885";
}

void TestIntakeSubPage::computesChargesAndDates()
{
    QFETCH(QDate, today);
    QFETCH(QString, price);
    QFETCH(QString, term);
    Fixture f(today);
    IntakeSubPage& oro = f.page(Kind::Oro);
    f.band().setField(RetroventaPage::kPlazo, term);
    oro.setField(IntakeSubPage::kPrecio, price);
    // A successful Calcular raises no events, fills the band fields, enables Guardar and disables
    // Calcular, but only on the page that computed.
    QVERIFY(oro.run(IntakeSubPage::kCalcular, f.ui));
    QVERIFY(f.ui.events().isEmpty());
    QTEST(f.band().field(RetroventaPage::kFechaPago), "pago");
    QTEST(f.band().field(RetroventaPage::kPlazoExtra), "gracia");
    QTEST(f.band().field(RetroventaPage::kProrrogaMensual), "mensual");
    QTEST(f.band().field(RetroventaPage::kProrrogaTotal), "total");
    QTEST(f.band().field(RetroventaPage::kPrecioVenta), "precioVenta");
    QVERIFY(oro.isEnabled(IntakeSubPage::kGuardar));
    QVERIFY(!oro.isEnabled(IntakeSubPage::kCalcular));
    // Only this sub-page is ready to save.
    QVERIFY(!f.page(Kind::Vehiculo).isEnabled(IntakeSubPage::kGuardar));
}

// answer is the reply queued for any yes/no question. The two "no term" rows show that a missing
// term raises a question: yes fills the term with 4 and computes silently, while no leaves it
// empty and focuses Plazo:. Prices above 999.999.999, terms above 120, and zero or negative values
// are each refused with their own message.
void TestIntakeSubPage::computeRefusals_data()
{
    QTest::addColumn<QString>("rate");
    QTest::addColumn<QString>("cedula");
    QTest::addColumn<QString>("term");
    QTest::addColumn<QString>("price");
    QTest::addColumn<bool>("answer");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<QString>("termAfter");
    QTest::newRow("rate 0") << "0"
                            << "0012345678"
                            << "4"
                            << "1.000" << false << "No es un numero valido"
                            << "Prorroga(%)"
                            << "4";
    QTest::newRow("rate empty") << ""
                                << "0012345678"
                                << "4"
                                << "1.000" << false << "No es un numero valido"
                                << "Prorroga(%)"
                                << "4";
    QTest::newRow("no client") << "10"
                               << ""
                               << "4"
                               << "1.000" << false << "La Identificaccion del Cliente"
                               << "Identificacion"
                               << "4";
    QTest::newRow("no term, yes") << "10"
                                  << "0012345678"
                                  << ""
                                  << "1.000" << true << ""
                                  << ""
                                  << "4";
    QTest::newRow("no term, no") << "10"
                                 << "0012345678"
                                 << ""
                                 << "1.000" << false << "Digite el Plazo?"
                                 << "Plazo:"
                                 << "";
    QTest::newRow("price 0") << "10"
                             << "0012345678"
                             << "4"
                             << "0" << false << "Digite el precio de compra?"
                             << "Oro/Precio/Compra"
                             << "4";
    QTest::newRow("negative price")
        << "10"
        << "0012345678"
        << "4"
        << "-100.000" << false
        << "El valor de \"Precio/Compra\" debe ser mayor que cero. Corríjalo y vuelva a intentarlo."
        << "Oro/Precio/Compra"
        << "4";
    QTest::newRow("price beyond 32 bits")
        << "10"
        << "0012345678"
        << "4"
        << "99.999.999.999" << false
        << "El valor de \"Precio/Compra\" es demasiado grande: el máximo es 999.999.999. Corríjalo y vuelva a "
           "intentarlo."
        << "Oro/Precio/Compra"
        << "4";
    QTest::newRow("negative term") << "10"
                                   << "0012345678"
                                   << "-5"
                                   << "1.000" << false
                                   << "El valor de \"Plazo:\" debe ser mayor que cero. Corríjalo y vuelva a intentarlo."
                                   << "Plazo:"
                                   << "-5";
    QTest::newRow("term of a thousand months")
        << "10"
        << "0012345678"
        << "1000"
        << "1.000" << false
        << "El valor de \"Plazo:\" es demasiado grande: el máximo es 120. Corríjalo y vuelva a intentarlo."
        << "Plazo:"
        << "1000";
    QTest::newRow("negative rate")
        << "-10"
        << "0012345678"
        << "4"
        << "1.000" << false << "El valor de \"Prorroga(%)\" debe ser mayor que cero. Corríjalo y vuelva a intentarlo."
        << "Prorroga(%)"
        << "4";
}

// run's return value is not checked here. Every row must leave the sale price empty and Guardar
// disabled, and termAfter shows whether the term was changed.
void TestIntakeSubPage::computeRefusals()
{
    QFETCH(QString, rate);
    QFETCH(QString, cedula);
    QFETCH(QString, term);
    QFETCH(QString, price);
    QFETCH(bool, answer);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    Fixture f;
    IntakeSubPage& oro = f.page(Kind::Oro);
    f.band().setField(RetroventaPage::kProrroga, rate);
    f.band().setField(RetroventaPage::kPlazo, term);
    f.panel().setField(ClientPanel::kIdentificacion, cedula);
    oro.setField(IntakeSubPage::kPrecio, price);
    f.ui.queueAnswer(answer);
    oro.run(IntakeSubPage::kCalcular, f.ui);
    QCOMPARE(f.ui.messages(), message.isEmpty() ? QStringList() : QStringList { message });
    QCOMPARE(f.ui.lastFocus(), focus);
    QTEST(f.band().field(RetroventaPage::kPlazo), "termAfter");
    QVERIFY(f.band().field(RetroventaPage::kPrecioVenta).isEmpty());
    QVERIFY(!oro.isEnabled(IntakeSubPage::kGuardar));
}

void TestIntakeSubPage::computeOverflowWritesNothing()
{
    Fixture f;
    IntakeSubPage& oro = f.page(Kind::Oro);
    oro.setField(IntakeSubPage::kPrecio, QStringLiteral("250.000.000"));
    QVERIFY(!oro.run(IntakeSubPage::kCalcular, f.ui));
    QCOMPARE(f.ui.errors().size(), 1);
    QVERIFY(f.ui.errors().first().contains(QStringLiteral("Desbordamiento")));
    QVERIFY(!oro.isEnabled(IntakeSubPage::kGuardar));
    QVERIFY(f.band().field(RetroventaPage::kPrecioVenta).isEmpty());
}

void TestIntakeSubPage::goldSaveWritesContractLedgerAndSelection()
{
    Fixture f;
    IntakeSubPage& oro = f.page(Kind::Oro);
    QCOMPARE(f.band().field(RetroventaPage::kRegistro), QStringLiteral("1"));
    // Row 1 is CADENAS, the only category with a subcategory, so row 0 of the subcategory list is
    // ORO 18K.
    oro.selectRow(IntakeSubPage::kCategorias, 1); // CADENAS
    oro.selectRow(IntakeSubPage::kSubcategorias, 0);
    // Grams accept a decimal comma, 12,5 read as 12.5. In free grams the point is a decimal point,
    // 10.25, not a thousand separator as in prices.
    oro.setField(IntakeSubPage::kGramos, QStringLiteral("12,5"));
    oro.setField(IntakeSubPage::kGramosLibres, QStringLiteral("10.25"));
    f.save(Kind::Oro, QStringLiteral("1.000.000"), QStringLiteral("Cadena ñandú 18k"));
    QVERIFY(f.ui.messages().isEmpty());

    Query row(f.db(),
        QStringLiteral("SELECT REGISTRO, PLAZO, TAZA, CEDULA, NOMBRES, CATEGORIA, TIPO, DESCRIPCION, DES, "
                       "CUALIDA, PESO, CAPITAL, CAP, EVALUO, GANACIA, PRESTAMO, FECHA, FECHAI, FECHAF, "
                       "FECHAGRACIA, PAGO, MES, ANO, REFERENCIA, MARCA FROM RETROVENTA"));
    row.exec();
    QVERIFY(row.next());
    QCOMPARE(row.value(0).toInt(), 1);
    QCOMPARE(row.value(1).toInt(), 4);
    QCOMPARE(row.value(2).toInt(), 10);
    QCOMPARE(row.value(3).toString(), QStringLiteral("0012345678"));
    QCOMPARE(row.value(4).toString(), QStringLiteral("María Peña"));
    QCOMPARE(row.value(5).toString(), QStringLiteral("CADENAS"));
    QCOMPARE(row.value(6).toString(), QStringLiteral("ORO 18K"));
    QCOMPARE(row.value(7).toString(), QStringLiteral("Cadena ñandú 18k"));
    QCOMPARE(row.value(8).toString(), QStringLiteral("Cadena ñandú 18k"));
    QCOMPARE(row.value(9).toDouble(), 12.5);
    QCOMPARE(row.value(10).toDouble(), 10.25);
    QCOMPARE(row.value(11).toInt(), 1000000);
    QCOMPARE(row.value(12).toInt(), 1000000);
    QCOMPARE(row.value(13).toInt(), 100000);
    QCOMPARE(row.value(14).toInt(), 400000);
    QCOMPARE(row.value(15).toInt(), 1400000);
    QCOMPARE(row.value(16).toDate(), QDate(2026, 12, 13));
    QCOMPARE(row.value(17).toDate(), QDate(2026, 12, 13));
    QCOMPARE(row.value(18).toDate(), QDate(2027, 4, 13));
    QCOMPARE(row.value(19).toDate(), QDate(2027, 4, 18));
    QCOMPARE(row.value(20).toString(), QStringLiteral("n"));
    QCOMPARE(row.value(21).toInt(), 12);
    QCOMPARE(row.value(22).toInt(), 2026);
    QVERIFY(row.value(23).isNull());
    QVERIFY(row.value(24).isNull());

    const QList<LedgerRow> rows = ledger(f.db());
    // Three postings: account 1100 is credited with the price and shows a positive balance, while
    // accounts 1400 and 1200 show -1000000. All three reference contract 1 with N 0 and the
    // description as REF.
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows[0].cuenta, 1100);
    QVERIFY(rows[0].debito.isNull());
    QCOMPARE(rows[0].credito.toInt(), 1000000);
    QCOMPARE(rows[0].saldo, 1000000); // the gold row's credit carries a positive balance
    QCOMPARE(rows[1].cuenta, 1400);
    QCOMPARE(rows[1].saldo, -1000000);
    QCOMPARE(rows[2].cuenta, 1200);
    QCOMPARE(rows[2].saldo, -1000000);
    for (const LedgerRow& r : rows) {
        QCOMPARE(r.referencia, 1);
        QCOMPARE(r.n, 0);
        QCOMPARE(r.ref, QStringLiteral("Cadena ñandú 18k"));
    }
    // The save also leaves one AUX row for the contract, records it in session().regventa and sets
    // swretro.
    QCOMPARE(countRows(f.db(), QStringLiteral("AUX"), QStringLiteral("REG = 1")), 1);
    QCOMPARE(f.core.session().regventa, 1);
    QVERIFY(f.core.session().swretro);

    // The page is ready for the next contract.
    QCOMPARE(f.band().field(RetroventaPage::kRegistro), QStringLiteral("2"));
    QVERIFY(oro.field(IntakeSubPage::kDescripcion).isEmpty());
    QVERIFY(oro.field(IntakeSubPage::kPrecio).isEmpty());
    QVERIFY(oro.field(IntakeSubPage::kGramos).isEmpty());
    QVERIFY(oro.isEnabled(IntakeSubPage::kCalcular));
    QVERIFY(!oro.isEnabled(IntakeSubPage::kGuardar));
    QCOMPARE(f.panel().field(ClientPanel::kIdentificacion), QStringLiteral("0012345678")); // gold keeps the client
    QCOMPARE(f.band().list(RetroventaPage::kContratos).size(), 1);
}

void TestIntakeSubPage::saveTakesTheNextFreeNumber()
{
    Fixture f;
    execSql(f.db(), QStringLiteral("INSERT INTO RETROVENTA (REGISTRO, PAGO) VALUES (1, 'n')"));
    execSql(f.db(), QStringLiteral("INSERT INTO RETROVENTA (REGISTRO, PAGO) VALUES (7, 'n')"));
    // REGISTRO is not re-read from the page. Contracts 1 and 7 already exist, so the save takes 7
    // + 1 = 8, leaving numbers 2 to 6 unused, and the page then shows 9.
    QCOMPARE(f.band().field(RetroventaPage::kRegistro), QStringLiteral("1")); // shown before the others saved
    f.save(Kind::Oro, QStringLiteral("300.000"));
    QCOMPARE(countRows(f.db(), QStringLiteral("RETROVENTA"), QStringLiteral("REGISTRO = 8 AND CAPITAL = 300000")), 1);
    QCOMPARE(countRows(f.db(), QStringLiteral("BALANCE"), QStringLiteral("REFERENCIA = 8")), 3);
    QCOMPARE(f.band().field(RetroventaPage::kRegistro), QStringLiteral("9"));
}

void TestIntakeSubPage::saveChecksDifferByKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("cedula");
    QTest::addColumn<bool>("noCategory");
    QTest::addColumn<QString>("message");
    QTest::newRow("gold without category") << int(Kind::Oro) << "0012345678" << true << "Digite LA Categoria ?";
    QTest::newRow("appliance without category")
        << int(Kind::Electrodomestico) << "0012345678" << true << "Registro Guradado";
    QTest::newRow("gold, unregistered client")
        << int(Kind::Oro) << "999999" << false << "El Cliente No  esta Registrado";
    QTest::newRow("appliance, unregistered client")
        << int(Kind::Electrodomestico) << "999999" << false << "El Cliente No  esta Registrado";
    QTest::newRow("vehicle, unregistered client") << int(Kind::Vehiculo) << "999999" << true << "Registro Guardado";
    QTest::newRow("vehicle, identity 0") << int(Kind::Vehiculo) << "0" << true << "La Identificaccion del Cliente";
}

void TestIntakeSubPage::saveChecksDifferByKind()
{
    QFETCH(int, kind);
    QFETCH(QString, cedula);
    QFETCH(bool, noCategory);
    QFETCH(QString, message);
    Fixture f;
    IntakeSubPage& p = f.page(Kind(kind));
    if (noCategory)
        p.selectRow(IntakeSubPage::kCategorias, -1);
    p.setField(IntakeSubPage::kPrecio, QStringLiteral("200.000"));
    QVERIFY(p.run(IntakeSubPage::kCalcular, f.ui));
    f.panel().setField(ClientPanel::kIdentificacion, cedula);
    QVERIFY(p.run(IntakeSubPage::kGuardar, f.ui));
    QCOMPARE(f.ui.messages(), QStringList { message });
    // Only a success message starts with "Registro", and a success writes one contract and its
    // three postings.
    const bool saved = message.startsWith(QStringLiteral("Registro"));
    QCOMPARE(countRows(f.db(), QStringLiteral("RETROVENTA")), saved ? 1 : 0);
    QCOMPARE(countRows(f.db(), QStringLiteral("BALANCE")), saved ? 3 : 0);
}

void TestIntakeSubPage::vehicleWithoutDescriptionComposesIt()
{
    Fixture f;
    IntakeSubPage& v = f.page(Kind::Vehiculo);
    v.setField(IntakeSubPage::kLinea, QStringLiteral("NKD 125"));
    v.setField(IntakeSubPage::kMarca, QStringLiteral("AKT"));
    v.setField(IntakeSubPage::kPlacas, QStringLiteral("ABC12D"));
    v.setField(IntakeSubPage::kTipoVehiculo, QStringLiteral("MOTOCICLETA"));
    v.setField(IntakeSubPage::kColor, QStringLiteral("ROJO"));
    f.save(Kind::Vehiculo, QStringLiteral("2.000.000"), QString());
    Query row(
        f.db(), QStringLiteral("SELECT DESCRIPCION, DES, CONBUSTIBLE, MARCA, PLACA, TVEHICULO, COLOR FROM RETROVENTA"));
    row.exec();
    QVERIFY(row.next());
    // With no description typed, one is built as "LINEA: line MARCA:brand  PLACA:plate", with two
    // spaces before PLACA, and stored in both DESCRIPCION and DES.
    const QString composed = QStringLiteral("LINEA: NKD 125 MARCA:AKT  PLACA:ABC12D");
    QCOMPARE(row.value(0).toString(), composed);
    QCOMPARE(row.value(1).toString(), composed);
    // CONBUSTIBLE receives the line. The ledger REF joins line and brand with no space and the
    // plate after one space. For a vehicle, the first posting is a debit, whereas gold's first
    // posting is a credit.
    QCOMPARE(row.value(2).toString(), QStringLiteral("NKD 125"));
    QCOMPARE(row.value(6).toString(), QStringLiteral("ROJO"));
    QCOMPARE(ledger(f.db()).first().ref, QStringLiteral("NKD 125AKT ABC12D"));
    QCOMPARE(ledger(f.db()).first().debito.toInt(), 2000000);
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("Registro Guardado") });
    // The client and the plate go; the type, line and body stay for the next vehicle.
    QVERIFY(f.panel().field(ClientPanel::kIdentificacion).isEmpty());
    QVERIFY(v.field(IntakeSubPage::kPlacas).isEmpty());
    QVERIFY(v.field(IntakeSubPage::kColor).isEmpty());
    QCOMPARE(v.field(IntakeSubPage::kLinea), QStringLiteral("NKD 125"));
    QCOMPARE(v.field(IntakeSubPage::kTipoVehiculo), QStringLiteral("MOTOCICLETA"));
}

void TestIntakeSubPage::applianceSaveResetsAndThanks()
{
    Fixture f;
    IntakeSubPage& a = f.page(Kind::Electrodomestico);
    a.setField(IntakeSubPage::kReferencia, QStringLiteral("REF-55"));
    f.save(Kind::Electrodomestico, QStringLiteral("450.000"), QStringLiteral("Televisor LG"));
    Query row(f.db(), QStringLiteral("SELECT DESCRIPCION, DES, REFERENCIA, CUALIDA FROM RETROVENTA"));
    row.exec();
    QVERIFY(row.next());
    QCOMPARE(row.value(0).toString(), QStringLiteral("Televisor LG"));
    // For an appliance, DES is the description, one space and the reference, while DESCRIPCION
    // keeps the description alone. No grams are written to CUALIDA.
    QCOMPARE(row.value(1).toString(), QStringLiteral("Televisor LG REF-55"));
    QCOMPARE(row.value(2).toString(), QStringLiteral("REF-55"));
    QVERIFY(row.value(3).isNull());
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("Registro Guradado") });
    // After an appliance save, the client, the payment date and the reference are all cleared.
    QVERIFY(f.panel().field(ClientPanel::kIdentificacion).isEmpty());
    QVERIFY(f.band().field(RetroventaPage::kFechaPago).isEmpty());
    QVERIFY(a.field(IntakeSubPage::kReferencia).isEmpty());
}

void TestIntakeSubPage::aFailedPostingLeavesNothingWritten()
{
    Fixture f;
    // Renaming a BALANCE column makes the ledger posting fail. The contract, the AUX row and the
    // session flags must all be absent afterwards, so none of the save persists.
    execSql(f.db(), QStringLiteral("ALTER TABLE BALANCE ALTER COLUMN DESCR TO DESCR_ROTO"));
    IntakeSubPage& oro = f.page(Kind::Oro);
    oro.setField(IntakeSubPage::kPrecio, QStringLiteral("1.000.000"));
    QVERIFY(oro.run(IntakeSubPage::kCalcular, f.ui));
    QVERIFY(!oro.run(IntakeSubPage::kGuardar, f.ui));
    QCOMPARE(f.ui.errors().size(), 1);
    QCOMPARE(countRows(f.db(), QStringLiteral("RETROVENTA")), 0);
    QCOMPARE(countRows(f.db(), QStringLiteral("AUX")), 0);
    QVERIFY(!f.core.session().swretro);
    QCOMPARE(f.core.session().regventa, 0);
    QVERIFY(oro.isEnabled(IntakeSubPage::kGuardar)); // still ready to save once the fault is mended
}

void TestIntakeSubPage::eliminarRemovesTheContractSavedLast()
{
    Fixture f;
    f.save(Kind::Oro, QStringLiteral("100.000"));
    f.save(Kind::Oro, QStringLiteral("200.000"));
    QCOMPARE(f.band().field(RetroventaPage::kRegistro), QStringLiteral("3"));

    // Answering no to the confirmation deletes nothing.
    f.ui.queueAnswer(false);
    f.band().run(RetroventaPage::kEliminar, f.ui);
    QCOMPARE(countRows(f.db(), QStringLiteral("RETROVENTA")), 2);

    f.ui.clear();
    f.ui.queueAnswer(true);
    QVERIFY(f.band().run(RetroventaPage::kEliminar, f.ui));
    // The confirmation question names the contract's number and description.
    QCOMPARE(f.ui.questions(),
        QStringList { QStringLiteral("¿Está seguro de borrar el registro?\nContrato 2: Anillo 18k") });
    QCOMPARE(countRows(f.db(), QStringLiteral("RETROVENTA")), 1);
    QCOMPARE(countRows(f.db(), QStringLiteral("RETROVENTA"), QStringLiteral("REGISTRO = 2")), 0);
    // Only contract 2 goes, with its three postings and its EGRESOCAJA row; contract 1 keeps its
    // postings and its 100000 cash-out row.
    QCOMPARE(countRows(f.db(), QStringLiteral("BALANCE"), QStringLiteral("REFERENCIA = 2")), 0);
    QCOMPARE(countRows(f.db(), QStringLiteral("BALANCE"), QStringLiteral("REFERENCIA = 1")), 3);
    // What the drawer paid for it is back in the drawer: the box no longer counts it.
    QCOMPARE(countRows(f.db(), QStringLiteral("EGRESOCAJA"), QStringLiteral("REFERENCIA = 2")), 0);
    QCOMPARE(countRows(f.db(), QStringLiteral("EGRESOCAJA"), QStringLiteral("REFERENCIA = 1 AND VALOR = 100000")), 1);
    // The shown number falls back to 2, yet the next save below stores 3.
    QCOMPARE(f.band().field(RetroventaPage::kRegistro), QStringLiteral("2"));
    // The removed contract must leave the cloud too: its node is emptied and sent again at the next upload.
    QVERIFY(f.core.session().swretro);
    QVERIFY(f.core.session().swretro1);
    QCOMPARE(f.band().list(RetroventaPage::kContratos).size(), 1);

    // The deleted contract's number is not handed out again: its papers may have been printed.
    f.save(Kind::Oro, QStringLiteral("250.000"));
    QCOMPARE(countRows(f.db(), QStringLiteral("RETROVENTA"), QStringLiteral("REGISTRO = 3 AND CAPITAL = 250000")), 1);
}

void TestIntakeSubPage::eliminarTouchesNoOtherContract_data()
{
    // Each row leaves this terminal's last save no longer undoable, so Eliminar must delete
    // nothing. kContratoConPagos takes the contract number as its argument.
    QTest::addColumn<QString>("after"); // what happens between the save of contract 2 and "Eliminar"
    QTest::addColumn<QString>("message");
    // Written off (or moved out of custody) meanwhile: no contract 2, so its ledger rows stay for the month's books.
    QTest::newRow("contract gone") << QStringLiteral("DELETE FROM RETROVENTA WHERE REGISTRO = 2")
                                   << RetroventaPage::kNadaQueEliminar;
    QTest::newRow("a payment names it") << QStringLiteral("INSERT INTO ABONOS (IDABONO, IDREG, REG) VALUES (1, 1, 2)")
                                        << RetroventaPage::kContratoConPagos.arg(2);
    QTest::newRow("an addition names it")
        << QStringLiteral("INSERT INTO ADICION (ID, IDREG, REGISTRO) VALUES (1, 1, 2)")
        << RetroventaPage::kContratoConPagos.arg(2);
    QTest::newRow("redeemed") << QStringLiteral("UPDATE RETROVENTA SET PAGO = 's' WHERE REGISTRO = 2")
                              << RetroventaPage::kContratoConPagos.arg(2);
    // The page shows the next free number; another terminal's contract 3 is not this terminal's to undo.
    QTest::newRow("this terminal saved something else since")
        << QStringLiteral("purchase") << RetroventaPage::kNadaQueEliminar;
    QTest::newRow("signed in afresh: nothing saved") << QStringLiteral("forget") << RetroventaPage::kNadaQueEliminar;
}

void TestIntakeSubPage::eliminarTouchesNoOtherContract()
{
    QFETCH(QString, after);
    QFETCH(QString, message);
    Fixture f;
    f.save(Kind::Oro, QStringLiteral("100.000"), QStringLiteral("Anillo"));
    f.save(Kind::Oro, QStringLiteral("120.000"), QStringLiteral("Cadena"));
    // Another terminal's contract, saved after this one: "Registro:" now reads 4.
    seedContract(f.db(),
        { 3, QStringLiteral("0012345678"), QStringLiteral("María Peña"), QDate(2026, 12, 13), QStringLiteral("n"),
            50000 });
    // The shown number is refreshed after contract 3 is seeded, so it reads 4.
    f.band().refreshRegistro();
    // "purchase" replaces the remembered last save with a record of another kind, "forget" clears
    // it, and any other value is run as SQL against contract 2.
    if (after == QLatin1String("purchase"))
        f.core.session().rememberSaved(RecordKind::Purchase, 7);
    else if (after == QLatin1String("forget"))
        f.core.session().forgetSaved();
    else
        execSql(f.db(), after);
    // Contracts are counted after the change, so "contract gone" expects two rows to remain.
    const int contracts = countRows(f.db(), QStringLiteral("RETROVENTA"));

    f.ui.clear();
    f.ui.queueAnswer(true);
    QVERIFY(f.band().run(RetroventaPage::kEliminar, f.ui));
    QCOMPARE(f.ui.messages(), QStringList { message });
    QCOMPARE(countRows(f.db(), QStringLiteral("RETROVENTA")), contracts);
    // The postings of contracts 1 and 2 survive even when contract 2's row has been deleted, as do
    // both cash-out rows and the other terminal's contract 3.
    QCOMPARE(countRows(f.db(), QStringLiteral("BALANCE"), QStringLiteral("N = 0 AND REFERENCIA = 2")), 3);
    QCOMPARE(countRows(f.db(), QStringLiteral("BALANCE"), QStringLiteral("N = 0 AND REFERENCIA = 1")), 3);
    QCOMPARE(countRows(f.db(), QStringLiteral("EGRESOCAJA"), QStringLiteral("ORIGEN = 'RETROVENTA'")), 2);
    QCOMPARE(countRows(f.db(), QStringLiteral("RETROVENTA"), QStringLiteral("REGISTRO = 3")), 1);
}

void TestIntakeSubPage::categoriesAndSubcategories()
{
    Fixture f;
    IntakeSubPage& oro = f.page(Kind::Oro);
    IntakeSubPage& vehiculo = f.page(Kind::Vehiculo);
    // Gold shows its first category, vehicles none; subcategories wait for a change of category.
    QCOMPARE(oro.field(IntakeSubPage::kCategoria), QStringLiteral("ANILLOS"));
    QCOMPARE(vehiculo.list(IntakeSubPage::kCategorias).size(), 1);
    QVERIFY(vehiculo.field(IntakeSubPage::kCategoria).isEmpty());
    QVERIFY(oro.list(IntakeSubPage::kSubcategorias).isEmpty());

    vehiculo.run(IntakeSubPage::kNuevaCategoria, f.ui); // no subcategory without a category
    f.ui.clear();
    QVERIFY(vehiculo.run(QStringLiteral("NUEVA SUBCATEGORIA"), f.ui));
    QCOMPARE(f.ui.messages(), QStringList { QStringLiteral("Seleccione una categoría primero.") });

    f.ui.clear();
    f.ui.queuePrompt(QStringLiteral("  relojes "));
    // The prompt answer "  relojes " is trimmed and upper-cased to RELOJES. It gets ID 4, one
    // above the seeded 3, and DES ORO, the page's own kind.
    QVERIFY(oro.run(IntakeSubPage::kNuevaCategoria, f.ui));
    QCOMPARE(f.ui.messages().first(), QStringLiteral("Categoría añadida correctamente."));
    QCOMPARE(countRows(f.db(), QStringLiteral("CATEGORIA"),
                 QStringLiteral("ID = 4 AND CATEGORIA = 'RELOJES' AND DES = 'ORO'")),
        1);
    // Only the ORO categories are listed, ANILLOS, CADENAS and RELOJES, so MOTOS does not appear.
    QCOMPARE(oro.list(IntakeSubPage::kCategorias).size(), 3);

    oro.selectRow(IntakeSubPage::kCategorias, 2); // RELOJES
    f.ui.clear();
    f.ui.queuePrompt(QStringLiteral("  de pulso "));
    f.ui.queuePrompt(QStringLiteral("pared"));
    f.ui.queuePrompt(QStringLiteral("   "));
    // The page keeps prompting for subcategories, trimming and upper-casing each answer. A blank
    // answer, here "   ", ends the loop with "Proceso terminado.".
    QVERIFY(oro.run(QStringLiteral("NUEVA SUBCATEGORIA"), f.ui));
    QCOMPARE(f.ui.messages(),
        (QStringList { QStringLiteral("Subcategoría \"DE PULSO\" añadida."),
            QStringLiteral("Subcategoría \"PARED\" añadida."), QStringLiteral("Proceso terminado.") }));
    QCOMPARE(countRows(f.db(), QStringLiteral("CATEGORIA1"), QStringLiteral("IDCATEGORIA = 4")), 2);

    // Choosing another category and then RELOJES again reloads that category's subcategory list.
    oro.selectRow(IntakeSubPage::kCategorias, 0);
    oro.selectRow(IntakeSubPage::kCategorias, 2);
    QCOMPARE(oro.list(IntakeSubPage::kSubcategorias).size(), 2);
    QCOMPARE(oro.field(IntakeSubPage::kCategoria), QStringLiteral("RELOJES"));
}

void TestIntakeSubPage::subcategoriesOfTheShownCategory_data()
{
    QTest::addColumn<bool>("addThroughThePage");
    QTest::newRow("new subcategory") << true;
    QTest::newRow("shown category chosen again") << false;
}

// The gold chooser shows its first category without the operator choosing it: a subcategory added to it
// must still become choosable, without first choosing another category.
void TestIntakeSubPage::subcategoriesOfTheShownCategory()
{
    QFETCH(bool, addThroughThePage);
    Fixture f;
    IntakeSubPage& oro = f.page(Kind::Oro);
    QCOMPARE(oro.field(IntakeSubPage::kCategoria), QStringLiteral("ANILLOS"));
    QVERIFY(oro.list(IntakeSubPage::kSubcategorias).isEmpty());
    const int before = countRows(f.db(), QStringLiteral("CATEGORIA1"));

    // The subcategory arrives either through the page's prompt, ended by an empty answer, or by
    // direct SQL followed by choosing the shown category again.
    if (addThroughThePage) {
        f.ui.queuePrompt(QStringLiteral("sello"));
        f.ui.queuePrompt(QString());
        QVERIFY(oro.run(QStringLiteral("NUEVA SUBCATEGORIA"), f.ui));
    } else {
        execSql(f.db(),
            QStringLiteral("INSERT INTO CATEGORIA1 (IDCATEGORIA, SUBCATEGORIA) SELECT ID, 'SELLO' FROM CATEGORIA "
                           "WHERE CATEGORIA = 'ANILLOS' AND DES = 'ORO'"));
        QVERIFY(oro.run(IntakeSubPage::kElegirCategoria, f.ui));
    }
    QCOMPARE(countRows(f.db(), QStringLiteral("CATEGORIA1")), before + 1);

    const RowSet subcategories = oro.list(IntakeSubPage::kSubcategorias);
    int sello = -1;
    // The test scans for SELLO instead of assuming where it lands in the list.
    for (int row = 0; row < subcategories.size(); ++row)
        if (toText(subcategories.value(row, QStringLiteral("SUBCATEGORIA"))) == QLatin1String("SELLO"))
            sello = row;
    QVERIFY(sello >= 0);
    oro.selectRow(IntakeSubPage::kSubcategorias, sello);
    // subcategoryLabel() names the field that shows the chosen subcategory.
    QCOMPARE(oro.field(oro.subcategoryLabel()), QStringLiteral("SELLO"));
}

namespace {
QString pdfText(const ReportPtr& report, const QString& dir)
{
    // The report is rendered to report.pdf in the given directory, then pdftotext -layout writes
    // its text to standard output ("-"). If rendering fails, or pdftotext cannot run, the result
    // is empty and the content checks fail.
    const QString pdf = dir + QStringLiteral("/report.pdf");
    if (!renderToPdf(*report, pdf))
        return {};
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
    pdftotext.waitForFinished();
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}
} // namespace

void TestIntakeSubPage::printsTheContractJustSavedAndTheDayList()
{
    Fixture f;
    f.save(Kind::Oro, QStringLiteral("1.000.000"), QStringLiteral("Cadena de oro"));
    f.save(Kind::Oro, QStringLiteral("500.000"), QStringLiteral("Pulsera de oro"));
    // Imprimir prints only the contract saved last: the bracelet, not the chain.
    QVERIFY(f.page(Kind::Oro).run(IntakeSubPage::kImprimir, f.ui));
    QCOMPARE(f.ui.reports().size(), 1);
    const QString contract = pdfText(f.ui.reports().first(), f.test.dir());
    QVERIFY2(contract.contains(QStringLiteral("Pulsera de oro")), qPrintable(contract));
    QVERIFY(!contract.contains(QStringLiteral("Cadena de oro")));
    QVERIFY(contract.contains(QStringLiteral("IDReg:")));

    f.band().setField(RetroventaPage::kFechaDia, QStringLiteral("13/12/2026"));
    // The day list for 13/12/2026 totals 1.000.000 + 500.000 and shows it as 1.500.000,00.
    QVERIFY(f.band().run(RetroventaPage::kDelDia, f.ui));
    QCOMPARE(f.ui.reports().size(), 2);
    const QString day = pdfText(f.ui.reports().last(), f.test.dir());
    QVERIFY2(day.contains(QStringLiteral("1.500.000,00")), qPrintable(day));
    QVERIFY(day.contains(QStringLiteral("María Peña")));
}

void TestIntakeSubPage::savedDatesComeFromTheClock_data()
{
    QTest::addColumn<QString>("format");
    QTest::newRow("two-digit year") << "dd/MM/yy";
    QTest::newRow("no year") << "dd/MM";
    QTest::newRow("short day and month") << "d/M/yyyy";
}

void TestIntakeSubPage::savedDatesComeFromTheClock()
{
    QFETCH(QString, format);
    Fixture f;
    // The menu is activated again after the short date format changes. Whatever the format, with a
    // two-digit year, no year, or a short day and month, the stored dates and MES/ANO must match
    // the clock.
    f.test.settings().setValue(QStringLiteral("ui/shortDateFormat"), format);
    f.core.menu().activate();
    f.save(Kind::Oro, QStringLiteral("100.000"));
    Query q(f.db(), QStringLiteral("SELECT FECHA, FECHAI, FECHAF, FECHAGRACIA, MES, ANO FROM RETROVENTA"));
    q.exec();
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toDate(), QDate(2026, 12, 13));
    QCOMPARE(q.value(1).toDate(), QDate(2026, 12, 13));
    QCOMPARE(q.value(2).toDate(), QDate(2027, 4, 13));
    QCOMPARE(q.value(3).toDate(), QDate(2027, 4, 18));
    QCOMPARE(q.value(4).toInt(), 12);
    QCOMPARE(q.value(5).toInt(), 2026);
    // finish() closes this query's open result before countRows runs another query on the same
    // database.
    q.raw().finish();
    QCOMPARE(countRows(f.db(), QStringLiteral("BALANCE"), QStringLiteral("FECHA = '2026-12-13'")), 3);
}

void TestIntakeSubPage::goldGramsMustFitTheirColumn_data()
{
    QTest::addColumn<QString>("grams");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<double>("stored");
    QTest::newRow("decimal comma") << "12,5" << true << 12.5;
    // Unlike prices, a point here is a decimal point: 7.125 is stored as 7.125, not 7125.
    QTest::newRow("decimal point, three decimals") << "7.125" << true << 7.125;
    // Fifteen nines are accepted. Sixteen-digit values, exponent forms, nan, inf, negatives and
    // four decimal places are all refused.
    QTest::newRow("the largest the column holds") << "999999999999999" << true << 999999999999999.0;
    QTest::newRow("1e16") << "1e16" << false << 0.0;
    QTest::newRow("ten to the sixteenth, in digits") << "10000000000000000" << false << 0.0;
    QTest::newRow("twenty digits") << "12345678901234567890" << false << 0.0;
    QTest::newRow("nan") << "nan" << false << 0.0;
    QTest::newRow("inf") << "inf" << false << 0.0;
    QTest::newRow("negative") << "-3" << false << 0.0;
    QTest::newRow("four decimals") << "1,2345" << false << 0.0;
}

void TestIntakeSubPage::goldGramsMustFitTheirColumn()
{
    QFETCH(QString, grams);
    QFETCH(bool, accepted);
    QFETCH(double, stored);
    Fixture f;
    IntakeSubPage& oro = f.page(Kind::Oro);
    oro.setField(IntakeSubPage::kGramos, grams);
    f.save(Kind::Oro, QStringLiteral("100.000"));
    if (!accepted) {
        // A refusal names the field, focuses it, and writes neither the contract nor its postings.
        QVERIFY(f.ui.messages().last().contains(QStringLiteral("\"Total GR (P.T.)\" debe ser un número sin signo")));
        QCOMPARE(f.ui.lastFocus(), QStringLiteral("Oro/Total GR (P.T.)"));
        QCOMPARE(countRows(f.db(), QStringLiteral("RETROVENTA")), 0);
        QCOMPARE(countRows(f.db(), QStringLiteral("BALANCE")), 0);
        return;
    }
    Query q(f.db(), QStringLiteral("SELECT CUALIDA FROM RETROVENTA"));
    q.exec();
    QVERIFY(q.next());
    QCOMPARE(q.value(0).toDouble(), stored);
}

void TestIntakeSubPage::changedEntriesMustBeComputedAgain_data()
{
    QTest::addColumn<QString>("changed");
    QTest::addColumn<QString>("value");
    QTest::newRow("price") << IntakeSubPage::kPrecio << "900.000";
    QTest::newRow("term") << RetroventaPage::kPlazo << "2";
    QTest::newRow("rate") << RetroventaPage::kProrroga << "5";
}

void TestIntakeSubPage::changedEntriesMustBeComputedAgain()
{
    QFETCH(QString, changed);
    QFETCH(QString, value);
    Fixture f;
    IntakeSubPage& oro = f.page(Kind::Oro);
    oro.setField(IntakeSubPage::kPrecio, QStringLiteral("100.000"));
    oro.setField(IntakeSubPage::kDescripcion, QStringLiteral("Anillo"));
    QVERIFY(oro.run(IntakeSubPage::kCalcular, f.ui));
    QVERIFY(oro.isEnabled(IntakeSubPage::kGuardar));
    // The price lives on the sub-page, while term and rate live on the band.
    if (changed == IntakeSubPage::kPrecio)
        oro.setField(changed, value);
    else
        f.band().setField(changed, value);
    // Back to "compute first": the window cannot save, and the core refuses a save asked for anyway.
    QVERIFY(!oro.isEnabled(IntakeSubPage::kGuardar));
    QVERIFY(oro.isEnabled(IntakeSubPage::kCalcular));
    QVERIFY(f.band().field(RetroventaPage::kPrecioVenta).isEmpty());
    f.ui.clear();
    // Guardar is called directly, bypassing the disabled button, to check that the page itself
    // refuses with kCalcularDeNuevo.
    oro.Guardar(f.ui);
    QCOMPARE(f.ui.messages(), QStringList { IntakeSubPage::kCalcularDeNuevo });
    QCOMPARE(countRows(f.db(), QStringLiteral("RETROVENTA")), 0);

    // Computed again, the save stores the figures of the entries as they now read.
    QVERIFY(oro.run(IntakeSubPage::kCalcular, f.ui));
    QVERIFY(oro.run(IntakeSubPage::kGuardar, f.ui));
    Query q(f.db(), QStringLiteral("SELECT CAPITAL, PLAZO, TAZA, EVALUO, GANACIA, PRESTAMO, FECHAF FROM RETROVENTA"));
    q.exec();
    QVERIFY(q.next());
    const qint32 capital = q.value(0).toInt();
    const int plazo = q.value(1).toInt();
    const int taza = q.value(2).toInt();
    QCOMPARE(capital, changed == IntakeSubPage::kPrecio ? 900000 : 100000);
    QCOMPARE(plazo, changed == RetroventaPage::kPlazo ? 2 : 4);
    QCOMPARE(taza, changed == RetroventaPage::kProrroga ? 5 : 10);
    // For example, with the price changed to 900000, term 4 and rate 10: EVALUO 90000, GANACIA
    // 360000, PRESTAMO 1260000 and FECHAF 13/04/2027. With term 2: 10000, 20000, 120000 and
    // 13/02/2027.
    QCOMPARE(q.value(3).toInt(), capital * taza / 100);
    QCOMPARE(q.value(4).toInt(), plazo * (capital * taza / 100));
    QCOMPARE(q.value(5).toInt(), capital + plazo * (capital * taza / 100));
    QCOMPARE(q.value(6).toDate(), QDate(2026, 12, 13).addMonths(plazo));
}

void TestIntakeSubPage::textLongerThanItsColumnIsRefused_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("focus");
    // U+1F600 is one code point, two UTF-16 units and four UTF-8 bytes. The rows use it to show
    // that limits are counted in characters, not bytes.
    const QString face = QString::fromUcs4(U"\U0001F600");
    QTest::newRow("gold description of 1001 letters")
        << int(Kind::Oro) << IntakeSubPage::kDescripcion << QStringLiteral("x").repeated(1001)
        << IntakeSubPage::kDescripcion << "Oro/Descripcion:";
    // 1000 such characters are accepted and stored unchanged, while 1001 single-byte letters are
    // refused. An empty named column marks an accepted row.
    QTest::newRow("gold description of 1000 four-byte characters")
        << int(Kind::Oro) << IntakeSubPage::kDescripcion << face.repeated(1000) << QString() << QString();
    // Joined with a space, the 900-letter appliance description forced below and a 150-letter
    // reference give 1051 characters in DES. The message names both fields together.
    QTest::newRow("appliance description and reference together")
        << int(Kind::Electrodomestico) << IntakeSubPage::kReferencia << QStringLiteral("r").repeated(150)
        << QStringLiteral("Descripcion: y Referencia:")
        << "Electrodomesticos/Dispositivos electricos/Accesorios/Herramientas/Descripcion:";
    QTest::newRow("vehicle plate of 101 four-byte characters")
        << int(Kind::Vehiculo) << IntakeSubPage::kPlacas << face.repeated(101) << IntakeSubPage::kPlacas
        << "Vehiculos/Placas:";
    QTest::newRow("client name of 250 four-byte characters")
        << int(Kind::Oro) << ClientPanel::kCliente << face.repeated(250) << ClientPanel::kCliente << "Cliente";
}

void TestIntakeSubPage::textLongerThanItsColumnIsRefused()
{
    QFETCH(int, kind);
    QFETCH(QString, label);
    QFETCH(QString, text);
    QFETCH(QString, named);
    QFETCH(QString, focus);
    Fixture f;
    IntakeSubPage& p = f.page(Kind(kind));
    QString description = QStringLiteral("Anillo 18k");
    // The client name goes to the panel, a description is passed to the save helper, and any other
    // field is set on the sub-page.
    if (label == ClientPanel::kCliente)
        f.panel().setField(label, text);
    else if (label == IntakeSubPage::kDescripcion)
        description = text;
    else
        p.setField(label, text);
    if (Kind(kind) == Kind::Electrodomestico)
        description = QStringLiteral("d").repeated(900);
    f.save(Kind(kind), QStringLiteral("100.000"), description);
    // For an accepted row, DESCRIPCION and DES both keep the full text.
    if (named.isEmpty()) {
        Query q(f.db(), QStringLiteral("SELECT DESCRIPCION, DES FROM RETROVENTA"));
        q.exec();
        QVERIFY(q.next());
        QCOMPARE(q.value(0).toString(), text);
        QCOMPARE(q.value(1).toString(), text);
        return;
    }
    // For a refused row, the last message quotes the field and mentions "caracteres", the field
    // gets focus, and no contract or posting is written.
    const QString message = f.ui.messages().last();
    QVERIFY2(message.contains(QLatin1Char('"') + named + QLatin1Char('"')), qPrintable(message));
    QVERIFY2(message.contains(QStringLiteral("caracteres")), qPrintable(message));
    QCOMPARE(f.ui.lastFocus(), focus);
    QCOMPARE(countRows(f.db(), QStringLiteral("RETROVENTA")), 0);
    QCOMPARE(countRows(f.db(), QStringLiteral("BALANCE")), 0);
}

QTEST_MAIN(TestIntakeSubPage)
#include "TestIntakeSubPage.moc"
