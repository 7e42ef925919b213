/*
 * Checks the pass that moves overdue contracts from RETROVENTA into CARTERA, and the notice pass
 * that only lists them. Each test builds its own Fixture, whose TestDatabase is pinned to kToday
 * and whose Core opens that database at once. contract() then inserts rows shaped like the
 * intake's, and the test runs a page action and reads tables back through Query and countRows. The
 * cases cover which rows qualify, the columns and picture carried over, CARTERA ids, a failure in
 * the middle of a pass, and the notice texts.
 */
#include "app/Core.h"
#include "app/ScriptedInteraction.h"
#include "contracts/OverdueTransfer.h"
#include "contracts/PortfolioPage.h"
#include "db/Query.h"
#include "support/TestDatabase.h"

#include <QtTest>

namespace {

// Every grace date below is set relative to this day; the fixture hands it to TestDatabase so the
// passes see it as today.
const QDate kToday(2026, 12, 13);

// Members are built in declaration order, so test exists before core reads its settings and clock;
// moving core above test would hand Core an unbuilt object.
struct Fixture
{
    Fixture()
        : test(kToday)
        , core(test.settings(), test.clock())
    {
        core.openDatabase();
    }

    Database& db() { return core.database(); }
    PortfolioPage& portfolio() { return core.portfolio(); }

    // A contract as the intake writes it; PAGO and the picture vary.
    void contract(int registro, const QDate& gracia, const QVariant& pago = QStringLiteral("n"),
        const QByteArray& foto = {}, const QString& nombres = QStringLiteral("María Peña"))
    {
        // Several columns share one parameter: FECHA and FECHAI take :fi, CAPITAL and CAP take
        // :capital, and DES and DESCRIPCION take :descripcion.
        Query insert(db(),
            QStringLiteral("INSERT INTO RETROVENTA (REGISTRO, FECHA, FECHAI, FECHAF, FECHAGRACIA, PLAZO, TAZA, CEDULA, "
                           "NOMBRES, CATEGORIA, TIPO, DESCRIPCION, DES, CAPITAL, CAP, EVALUO, GANACIA, PRESTAMO, PAGO, "
                           "MES, ANO, FOTO) VALUES (:r, :fi, :fi, :ff, :fg, 4, 10, '0012345678', :nombres, 'ANILLOS', "
                           "'ORO 18K', :descripcion, :descripcion, :capital, :capital, :evaluo, :ganacia, :prestamo, "
                           ":pago, 8, 2026, :foto)"));
        // Figures scale with registro so contracts are told apart. For registro 3, CAPITAL is
        // 300000, EVALUO 30000, GANACIA 120000 and PRESTAMO 420000, the values the column test
        // expects. FECHAF is bound five days before the grace date.
        const int capital = 100000 * registro;
        // An empty picture binds a null QByteArray variant, so FOTO is stored as NULL rather than
        // as an empty blob; the column test checks that with isNull().
        insert.bind(QStringLiteral("r"), registro)
            .bind(QStringLiteral("fi"), QDate(2026, 8, 10))
            .bind(QStringLiteral("ff"), gracia.addDays(-5))
            .bind(QStringLiteral("fg"), gracia)
            .bind(QStringLiteral("nombres"), nombres)
            .bind(QStringLiteral("descripcion"), QStringLiteral("Anillo %1").arg(registro))
            .bind(QStringLiteral("capital"), capital)
            .bind(QStringLiteral("evaluo"), capital / 10)
            .bind(QStringLiteral("ganacia"), capital * 4 / 10)
            .bind(QStringLiteral("prestamo"), capital * 14 / 10)
            .bind(QStringLiteral("pago"), pago)
            .bind(QStringLiteral("foto"), foto.isEmpty() ? QVariant(QMetaType::fromType<QByteArray>()) : QVariant(foto))
            .exec();
    }

    // Returns the page's own success flag, so tests can tell a stopped pass (false) from a
    // finished one.
    bool runTransfer() { return portfolio().run(PortfolioPage::kPasarVencidos, ui); }

    TestDatabase test;
    Core core;
    ScriptedInteraction ui;
};

// The column name is pasted into the SQL because names cannot be bound; callers pass only
// literals. It returns an invalid QVariant when no CARTERA row has that IDREG.
QVariant carteraValue(Database& db, int idreg, const QString& column)
{
    Query q(db, QStringLiteral("SELECT ") + column + QStringLiteral(" FROM CARTERA WHERE IDREG = :r"));
    q.bind(QStringLiteral("r"), idreg).exec();
    return q.next() ? q.value(0) : QVariant();
}

} // namespace

class TestOverdueTransfer : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void movesWhatIsOverdueAndNotRedeemed_data();
    void movesWhatIsOverdueAndNotRedeemed();
    void carriesTheContractsColumnsAndPicture();
    void consecutiveIdsAfterTheLargest();
    void aFailureMidMoveLeavesTheContractInOneTable_data();
    void aFailureMidMoveLeavesTheContractInOneTable();
    void noticesPerOverdueContract();
};

void TestOverdueTransfer::movesWhatIsOverdueAndNotRedeemed_data()
{
    // A grace date of today still counts as overdue, and PAGO "s" blocks the move however late. An
    // empty PAGO is treated as not redeemed, while a null PAGO is not moved.
    QTest::addColumn<QDate>("gracia");
    QTest::addColumn<QVariant>("pago");
    QTest::addColumn<bool>("moved");
    QTest::newRow("grace date yesterday") << kToday.addDays(-1) << QVariant(QStringLiteral("n")) << true;
    QTest::newRow("grace date today") << kToday << QVariant(QStringLiteral("n")) << true;
    QTest::newRow("grace date tomorrow") << kToday.addDays(1) << QVariant(QStringLiteral("n")) << false;
    QTest::newRow("redeemed, long overdue") << kToday.addMonths(-3) << QVariant(QStringLiteral("s")) << false;
    QTest::newRow("redemption undone (empty PAGO)") << kToday.addDays(-1) << QVariant(QStringLiteral("")) << true;
    QTest::newRow("no PAGO at all") << kToday.addDays(-1) << QVariant(QMetaType::fromType<QString>()) << false;
}

void TestOverdueTransfer::movesWhatIsOverdueAndNotRedeemed()
{
    QFETCH(QDate, gracia);
    QFETCH(QVariant, pago);
    QFETCH(bool, moved);
    Fixture f;
    f.contract(7, gracia, pago);
    QVERIFY(f.runTransfer());
    QVERIFY(f.ui.events().isEmpty()); // the pass shows nothing either way
    QCOMPARE(countRows(f.db(), QStringLiteral("RETROVENTA"), QStringLiteral("REGISTRO = 7")), moved ? 0 : 1);
    QCOMPARE(countRows(f.db(), QStringLiteral("CARTERA"), QStringLiteral("IDREG = 7")), moved ? 1 : 0);
    // The page lists what it moved.
    QCOMPARE(f.portfolio().list(PortfolioPage::kCartera).size(), moved ? 1 : 0);
    // A contract that left custody must leave the cloud too.
    QCOMPARE(f.core.session().swretro1, moved);
    // The state file lives in the test directory; its key is written as "0", not left out, when
    // nothing moved.
    QCOMPARE(QSettings(f.test.dir() + QStringLiteral("/valmora-estado.ini"), QSettings::IniFormat)
                 .value(QStringLiteral("cloud/emptyContractsNode"))
                 .toString(),
        moved ? "1" : "0");
}

void TestOverdueTransfer::carriesTheContractsColumnsAndPicture()
{
    Fixture f;
    // 8 header bytes plus 5000 filler bytes, 5008 in all, compared byte for byte after the move;
    // contract 4 gets no picture.
    const QByteArray picture = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(5000, '\x07');
    f.contract(3, kToday.addDays(-2), QStringLiteral("n"), picture);
    f.contract(4, kToday.addDays(-2), QStringLiteral("n"));
    QVERIFY(f.runTransfer());

    Query row(f.db(),
        QStringLiteral("SELECT IDREG, CLIENTE, DESCRIPCION, CAPITAL, CEDULA, EVALUO, PRESTAMO, FECHAI, TIPO, "
                       "FECHAGRACIA, CATEGORIA, FECHATRPASO FROM CARTERA WHERE IDREG = 3"));
    row.exec();
    QVERIFY(row.next());
    // Listed in the SELECT's column order: CLIENTE takes the contract's NOMBRES, and FECHATRPASO
    // is the day of the pass.
    const QVariantList expected { 3, QStringLiteral("María Peña"), QStringLiteral("Anillo 3"), 300000,
        QStringLiteral("0012345678"), 30000, 420000, QDate(2026, 8, 10), QStringLiteral("ORO 18K"), kToday.addDays(-2),
        QStringLiteral("ANILLOS"), kToday };
    // Both sides go through toText, so a number read back from the database still matches an int
    // literal.
    for (int i = 0; i < expected.size(); ++i)
        QCOMPARE(toText(row.value(i)), toText(expected.at(i)));
    QCOMPARE(carteraValue(f.db(), 3, QStringLiteral("FOTO")).toByteArray(), picture);
    QVERIFY(carteraValue(f.db(), 4, QStringLiteral("FOTO")).isNull());
    QCOMPARE(countRows(f.db(), QStringLiteral("BALANCE")), 0); // no postings
}

void TestOverdueTransfer::consecutiveIdsAfterTheLargest()
{
    Fixture f;
    // An existing CARTERA row with ID 41 sets the base the new ids must continue from.
    execSql(f.db(), QStringLiteral("INSERT INTO CARTERA (ID, IDREG, CLIENTE) VALUES (41, 1, 'Antiguo')"));
    // Inserted out of order, with grace dates 12, 10 and 11 days back; contract 13 is still three
    // days short and stays.
    for (const int registro : { 12, 10, 11 })
        f.contract(registro, kToday.addDays(-registro));
    f.contract(13, kToday.addDays(3));
    QVERIFY(f.runTransfer());
    // Ids 42, 43 and 44 go to registros 10, 11 and 12, not in insertion order.
    QCOMPARE(carteraValue(f.db(), 10, QStringLiteral("ID")).toInt(), 42);
    QCOMPARE(carteraValue(f.db(), 11, QStringLiteral("ID")).toInt(), 43);
    QCOMPARE(carteraValue(f.db(), 12, QStringLiteral("ID")).toInt(), 44);
    QCOMPARE(countRows(f.db(), QStringLiteral("RETROVENTA")), 1);
}

void TestOverdueTransfer::aFailureMidMoveLeavesTheContractInOneTable_data()
{
    // A trigger refuses one step for contract 2: its copy into the portfolio, or its removal from the
    // contracts after the copy was made.
    QTest::addColumn<QString>("trigger");
    QTest::newRow("copy refused") << QStringLiteral(
        "CREATE TRIGGER T_ROTO FOR CARTERA BEFORE INSERT AS BEGIN IF (NEW.IDREG = 2) THEN EXCEPTION E_ROTO; END");
    QTest::newRow("removal refused") << QStringLiteral(
        "CREATE TRIGGER T_ROTO FOR RETROVENTA BEFORE DELETE AS BEGIN IF (OLD.REGISTRO = 2) THEN EXCEPTION E_ROTO; END");
}

void TestOverdueTransfer::aFailureMidMoveLeavesTheContractInOneTable()
{
    QFETCH(QString, trigger);
    Fixture f;
    for (const int registro : { 1, 2, 3 })
        f.contract(registro, kToday.addDays(-1));
    // The exception is created first because both triggers raise it.
    Query::execDirect(f.db(), QStringLiteral("CREATE EXCEPTION E_ROTO 'paso roto'"));
    Query::execDirect(f.db(), trigger);

    // The pass reports failure with one error carrying the exception's text. Contract 1, handled
    // before 2, is fully moved, contract 2 sits only in RETROVENTA whichever step was refused, and
    // contract 3 is untouched.
    QVERIFY(!f.runTransfer());
    QCOMPARE(f.ui.errors().size(), 1);
    QVERIFY2(f.ui.errors().first().contains(QStringLiteral("paso roto")), qPrintable(f.ui.errors().first()));
    // Contract 1 moved before the failure; contract 2 is still only a contract; the pass stopped there.
    QCOMPARE(countRows(f.db(), QStringLiteral("CARTERA"), QStringLiteral("IDREG = 1")), 1);
    QCOMPARE(countRows(f.db(), QStringLiteral("RETROVENTA"), QStringLiteral("REGISTRO = 1")), 0);
    QCOMPARE(countRows(f.db(), QStringLiteral("CARTERA"), QStringLiteral("IDREG = 2")), 0);
    QCOMPARE(countRows(f.db(), QStringLiteral("RETROVENTA"), QStringLiteral("REGISTRO = 2")), 1);
    QCOMPARE(countRows(f.db(), QStringLiteral("RETROVENTA"), QStringLiteral("REGISTRO = 3")), 1);

    // Mended, the next pass finishes the job.
    Query::execDirect(f.db(), QStringLiteral("DROP TRIGGER T_ROTO"));
    f.ui.clear();
    QVERIFY(f.runTransfer());
    // All three end in CARTERA, so a retry needs no manual cleanup after the stopped pass.
    QCOMPARE(countRows(f.db(), QStringLiteral("CARTERA")), 3);
    QCOMPARE(countRows(f.db(), QStringLiteral("RETROVENTA")), 0);
}

void TestOverdueTransfer::noticesPerOverdueContract()
{
    Fixture f;
    f.contract(5, kToday.addDays(-1), QStringLiteral("n"), {}, QStringLiteral("Luis Ñáñez"));
    f.contract(9, kToday);
    f.contract(6, kToday.addDays(1));
    f.contract(8, kToday.addDays(-20), QStringLiteral("s"));

    // Only 5 (a day late) and 9 (due today) qualify: 6 is due tomorrow and 8 is redeemed although
    // 20 days late.
    QVERIFY(f.portfolio().run(PortfolioPage::kNotificar, f.ui));
    const QStringList notices = f.ui.texts(QStringLiteral("notify"));
    // Each notice starts with DeadlineNotification_ and the registro, then the description, then
    // the grace date in dd/MM/yyyy and the client name.
    QCOMPARE(notices.size(), 2);
    QCOMPARE(notices.at(0),
        QStringLiteral("DeadlineNotification_5|Anillo 5|¡La fecha límite de Pago 12/12/2026 ha sido alcanzada!, Ya "
                       "puede Proceder a Pasar el Articulo a Inventario para Ventas Directas del cliente   Luis Ñáñez  "
                       "Del registro Numero  5"));
    QVERIFY(notices.at(1).startsWith(
        QStringLiteral("DeadlineNotification_9|Anillo 9|¡La fecha límite de Pago 13/12/2026 ")));
    // Notices move nothing.
    QCOMPARE(countRows(f.db(), QStringLiteral("CARTERA")), 0);
}

QTEST_GUILESS_MAIN(TestOverdueTransfer)
#include "TestOverdueTransfer.moc"
