/*
 * Tests the sale-with-repurchase contract documents (gold, article, vehicle) and the day's
 * contract list. Each test seeds CLIENTE and RETROVENTA, chooses a contract or a day through the
 * AUX row, renders with the pdf helpers and reads the text back in order. documentNamed and
 * layoutNamed map the short names oro, articulo and vehiculo to the document builders and their
 * templates. The checks cover one letter page without overlaps, empty fields when nothing matches,
 * exact spacing taken straight from the templates' literals, clauses and identity replaced from
 * settings, and the day list's lines, totals and page breaks.
 */
#include "db/Query.h"
#include "reports/AuxRow.h"
#include "reports/BandReport.h"
#include "reports/ContractClauses.h"
#include "reports/ContractDocuments.h"
#include "support/TestDatabase.h"

#include "PdfText.h"

#include <QtTest>
#include <functional>

namespace {

using Document = std::function<ReportPtr(Database&, const Settings&, const QDateTime&)>;
using Layout = std::function<ReportTemplate(const Settings&)>;

// Any name other than the three contract names falls back to the day list, so a misspelt name
// quietly tests retroventasDelDia.
Document documentNamed(const QString& name)
{
    if (name == QLatin1String("oro"))
        return contratoOro;
    if (name == QLatin1String("articulo"))
        return contratoArticulo;
    if (name == QLatin1String("vehiculo"))
        return contratoVehiculo;
    return retroventasDelDia;
}

Layout layoutNamed(const QString& name)
{
    if (name == QLatin1String("oro"))
        return contratoOroTemplate;
    if (name == QLatin1String("articulo"))
        return contratoArticuloTemplate;
    if (name == QLatin1String("vehiculo"))
        return contratoVehiculoTemplate;
    return retroventasDelDiaTemplate;
}

// SEXO is always 'F'. Every other column is bound by name from the arguments.
void insertCliente(Database& db, const QString& cedula, const QString& nombres, const QString& exp, const QString& tel,
    const QString& residencia)
{
    Query(db,
        QStringLiteral("INSERT INTO CLIENTE (CEDULA, NOMBRES, EXP, TEL, RESIDENCIA, SEXO) "
                       "VALUES (:cedula, :nombres, :exp, :tel, :residencia, 'F')"))
        .bind(QStringLiteral("cedula"), cedula)
        .bind(QStringLiteral("nombres"), nombres)
        .bind(QStringLiteral("exp"), exp)
        .bind(QStringLiteral("tel"), tel)
        .bind(QStringLiteral("residencia"), residencia)
        .exec();
}

// A contract as the intake writes it; extra holds the goods' own columns.
void insertContrato(Database& db, int registro, const QString& cedula, const QString& nombres, const QDate& fechai,
    int plazo, qint32 capital, const QVariantMap& extra = {})
{
    // Derived columns follow a fixed pattern. With capital 1,500,000 and plazo 4: EVALUO =
    // 150,000, GANACIA = 4 × 150,000 = 600,000 and PRESTAMO = 2,100,000. FECHAF is plazo months
    // after FECHAI, and FECHAGRACIA is five days after that. capital / 10 is integer division.
    QVariantMap columns {
        { QStringLiteral("REGISTRO"), registro },
        { QStringLiteral("CEDULA"), cedula },
        { QStringLiteral("NOMBRES"), nombres },
        { QStringLiteral("FECHA"), fechai },
        { QStringLiteral("FECHAI"), fechai },
        { QStringLiteral("FECHAF"), fechai.addMonths(plazo) },
        { QStringLiteral("FECHAGRACIA"), fechai.addMonths(plazo).addDays(5) },
        { QStringLiteral("PLAZO"), plazo },
        { QStringLiteral("TAZA"), 10 },
        { QStringLiteral("CAPITAL"), capital },
        { QStringLiteral("CAP"), capital },
        { QStringLiteral("EVALUO"), capital / 10 },
        { QStringLiteral("GANACIA"), plazo * (capital / 10) },
        { QStringLiteral("PRESTAMO"), capital + plazo * (capital / 10) },
        { QStringLiteral("PAGO"), QStringLiteral("n") },
    };
    // Extra columns override the defaults with the same key.
    for (auto it = extra.constBegin(); it != extra.constEnd(); ++it)
        columns.insert(it.key(), it.value());
    QStringList names;
    QStringList params;
    // QVariantMap iterates in key order, so names and placeholders line up pair by pair. Each
    // placeholder is the lowercased column name, which is the name bound at 673.
    for (auto it = columns.constBegin(); it != columns.constEnd(); ++it) {
        names << it.key();
        params << QLatin1Char(':') + it.key().toLower();
    }
    Query insert(db,
        QStringLiteral("INSERT INTO RETROVENTA (") + names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
            + params.join(QStringLiteral(", ")) + QLatin1Char(')'));
    for (auto it = columns.constBegin(); it != columns.constEnd(); ++it)
        insert.bind(it.key().toLower(), it.value());
    insert.exec();
}

const QDate kToday(2026, 12, 13);

// Three contracts of one client, one per kind of goods; the client renamed herself since the first.
void seedContracts(Database& db)
{
    // The CLIENTE name differs from the NOMBRES stored on each contract.
    // printsTheSelectedContractInOrder expects the contract's own name and never the client's.
    insertCliente(db, QStringLiteral("52123456"), QStringLiteral("ANA MARIA PEREZ GOMEZ"), QStringLiteral("Bogotá"),
        QStringLiteral("3001234567"), QStringLiteral("Chapinero"));
    insertContrato(db, 15, QStringLiteral("52123456"), QStringLiteral("ANA MARÍA PÉREZ"), kToday, 4, 1500000,
        { { QStringLiteral("DESCRIPCION"), QStringLiteral("CADENA ORO 18K CON DIJE") },
            { QStringLiteral("DES"), QStringLiteral("CADENA ORO 18K CON DIJE") }, { QStringLiteral("CUALIDA"), 12.5 },
            { QStringLiteral("PESO"), 10.25 } });
    insertContrato(db, 16, QStringLiteral("52123456"), QStringLiteral("ANA MARÍA PÉREZ"), kToday, 6, 800000,
        { { QStringLiteral("DESCRIPCION"), QStringLiteral("TELEVISOR LED 50 PULGADAS") },
            { QStringLiteral("REFERENCIA"), QStringLiteral("UN50TU7000") },
            { QStringLiteral("DES"), QStringLiteral("TELEVISOR LED 50 PULGADAS UN50TU7000") } });
    // Vehicle contract 17: 4,200,000 + 4 × 420,000 gives PRESTAMO 5,880,000, the repurchase sum
    // the vehicle row expects.
    insertContrato(db, 17, QStringLiteral("52123456"), QStringLiteral("ANA MARÍA PÉREZ"), kToday, 4, 4200000,
        { { QStringLiteral("DESCRIPCION"), QStringLiteral("MOTOCICLETA YAMAHA FZ 2.0") },
            { QStringLiteral("DES"), QStringLiteral("FZ YAMAHA ABC12D") },
            { QStringLiteral("TVEHICULO"), QStringLiteral("MOTOCICLETA") },
            { QStringLiteral("CARROSERIA"), QStringLiteral("SIN CARROCERIA") },
            { QStringLiteral("CONBUSTIBLE"), QStringLiteral("FZ") },
            { QStringLiteral("MARCA"), QStringLiteral("YAMAHA") },
            { QStringLiteral("PLACA"), QStringLiteral("ABC12D") }, { QStringLiteral("MODELO"), QStringLiteral("2019") },
            { QStringLiteral("COLOR"), QStringLiteral("NEGRO MATE") },
            { QStringLiteral("CILINDRO"), QStringLiteral("149") },
            { QStringLiteral("MOTOR"), QStringLiteral("G3E4E-1234567") },
            { QStringLiteral("CHASI"), QStringLiteral("9FKRG2110K2001234") },
            { QStringLiteral("PROPIEDAD"), QStringLiteral("ANA MARÍA PÉREZ") } });
}

// Without a cedula, no new CEDULA is written, so AUX keeps whatever an earlier write left there,
// as TestAuxRow shows.
void selectContract(Database& db, int registro, const QString& cedula = {})
{
    AuxValues aux;
    aux.reg = registro;
    if (!cedula.isEmpty())
        aux.cedula = cedula;
    writeAux(db, aux);
}

void selectDay(Database& db, const QDate& day)
{
    AuxValues aux;
    aux.fecha = day;
    writeAux(db, aux);
}

// The letterhead lines the default settings print, in order.
const QStringList kLetterhead = {
    QStringLiteral("Valmora COMPRAVENTA"),
    QStringLiteral("COMPRAVENTA VALMORA"),
    QStringLiteral("NIT. 900.000.000-0"),
    QStringLiteral("Calle 10 # 5-20, Barrio Centro, Bogotá D.C."),
    QStringLiteral("Tel. 601 000 0000"),
};

// Fragments of clauses 3 to 10 and the two signature captions, in print order. A test row drops
// the leading items that an earlier expected string has already matched past.
QStringList clauses3To10()
{
    return {
        QStringLiteral("3. Los contratantes hemos pactado el precio de compra en la suma de (COP):"),
        QStringLiteral("(4) meses"),
        QStringLiteral("Retroventa la suma de"),
        QStringLiteral("pesos m/cte. Artículo 1939 del C.C."),
        QStringLiteral("4."),
        QStringLiteral("5."),
        QStringLiteral("6."),
        QStringLiteral("fuerza mayor"),
        QStringLiteral("7."),
        QStringLiteral("1942"),
        QStringLiteral("8. No realizamos mutuo con intereses."),
        QStringLiteral("9."),
        QStringLiteral("912 del Código de Comercio"),
        QStringLiteral("1879 del Código Civil"),
        QStringLiteral("10."),
        QStringLiteral("portador"),
        QStringLiteral("FIRMA VENDEDOR"),
        QStringLiteral("FIRMA COMPRADOR"),
    };
}

// A '|' stands for each non-literal run and follows each element. A quoted text can then only
// match within one element's consecutive literal runs, never across a field value or into the next
// element.
QString literalsOf(const ReportTemplate& layout)
{
    QString all;
    for (const ReportBand* band :
        { &layout.titleBand, &layout.pageHeader, &layout.dataBand, &layout.summaryBand, &layout.pageFooter }) {
        for (const ReportElement& element : band->elements) {
            for (const ReportRun& run : element.runs)
                all += run.field.source == FieldSource::Literal ? run.field.text : QStringLiteral("|");
            all += QLatin1Char('|');
        }
    }
    return all;
}

} // namespace

class TestContractDocuments : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void printsTheSelectedContractInOrder_data();
    void printsTheSelectedContractInOrder();
    void keepsTheFixedTextsExactly_data();
    void keepsTheFixedTextsExactly();
    void fitsOneLetterPageWithoutOverlaps_data();
    void fitsOneLetterPageWithoutOverlaps();
    void noMatchingContractPrintsEmptyFields_data();
    void noMatchingContractPrintsEmptyFields();
    void theBusinessReplacesClausesAndIdentity();
    void dayListTotalsTheDaysContracts();
    void dayWithoutContractsHasNoLinesAndAnEmptyTotal();
    void longDayListBreaksPagesAndRepeatsTheHeader();
};

void TestContractDocuments::printsTheSelectedContractInOrder_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("registro");
    QTest::addColumn<QStringList>("expected");

    const QString seller
        = QStringLiteral("1. Yo ANA MARÍA PÉREZ mayor de edad, identificado con número de cédula 52123456 "
                         "expedida en: Bogotá residente en Chapinero con número de teléfono 3001234567");
    const QString sold
        = QStringLiteral("Expresamente manifiesto que he vendido con pacto de retroventa a COMPRAVENTA VALMORA");

    // "(COP): $ 1.500.000,00" already lies past clause 3's opening, so mid(1) resumes at "(4)
    // meses". The maturity date is four months after kToday.
    QTest::newRow("gold") << QStringLiteral("oro") << 15
                          << kLetterhead
            + QStringList { QStringLiteral("TERMINO 4 Meses"),
                  QStringLiteral("CONTRATO DE COMPRA CON PACTO DE RETROVENTA POR VALOR DE"),
                  QStringLiteral("$ 1.500.000,00"), QStringLiteral("FECHA DE INICIACION: diciembre 13, 2026"),
                  QStringLiteral("FECHA DE VENCIMIENTO: abril 13, 2027"), QStringLiteral("IDReg: 15"), seller, sold,
                  QStringLiteral("2. DETALLES: CADENA ORO 18K CON DIJE"),
                  QStringLiteral("TOTAL, GRAMOS (P.T.) : 12,50"), QStringLiteral("TOTAL GRAMOS LIBRES (P.L.) : 10,25"),
                  QStringLiteral("(COP): $ 1.500.000,00") }
            + clauses3To10().mid(1) + QStringList { QStringLiteral("IDREG: 15") };

    // Clause 3 keeps its four months whatever the contract's own term says.
    QTest::newRow("article, six months") << QStringLiteral("articulo") << 16
                                         << kLetterhead
            + QStringList { QStringLiteral("TERMINO: 6"), QStringLiteral("$ 800.000,00"),
                  QStringLiteral("FECHA DE VENCIMIENTO: junio 13, 2027"), QStringLiteral("16"), seller, sold,
                  QStringLiteral("2. DETALLES: TELEVISOR LED 50 PULGADAS UN50TU7000") }
            + clauses3To10() + QStringList { QStringLiteral("IDREG: 16") };

    // "Retroventa la suma de $ 5.880.000,00 pesos m/cte." already covers clause 3's first four
    // items, so mid(4) resumes at "4.".
    QTest::newRow("vehicle") << QStringLiteral("vehiculo") << 17
                             << kLetterhead
            + QStringList { QStringLiteral("TERMINO 4 Meses"), QStringLiteral("$ 4.200.000,00"), QStringLiteral("17"),
                  seller, QStringLiteral("2. DETALLES: MOTOCICLETA YAMAHA FZ 2.0"),
                  QStringLiteral("TIPO VEHICULO: MOTOCICLETA"), QStringLiteral("CARROSERIA: SIN CARROCERIA"),
                  QStringLiteral("LINEA: FZ"), QStringLiteral("MARCA: YAMAHA"), QStringLiteral("CON PLACA: ABC12D"),
                  QStringLiteral("MODELO: 2019"), QStringLiteral("COLOR: NEGRO MATE"),
                  QStringLiteral("CILINDRAJE: 149"), QStringLiteral("NUMERO DE MOTOR: G3E4E-1234567"),
                  QStringLiteral("NUMERO DE CHASIS: 9FKRG2110K2001234"),
                  QStringLiteral("PROPIEDAD DE: ANA MARÍA PÉREZ"),
                  QStringLiteral("Retroventa la suma de $ 5.880.000,00 pesos m/cte.") }
            + clauses3To10().mid(4) + QStringList { QStringLiteral("IDREG: 17") };

    // The layouts don't check the kind of goods: gold prints a vehicle contract as it is.
    QTest::newRow("gold layout, vehicle contract")
        << QStringLiteral("oro") << 17
        << QStringList { QStringLiteral("$ 4.200.000,00"), QStringLiteral("IDReg: 17"),
               QStringLiteral("2. DETALLES: MOTOCICLETA YAMAHA FZ 2.0"), QStringLiteral("TOTAL, GRAMOS (P.T.) :"),
               QStringLiteral("IDREG: 17") };
}

void TestContractDocuments::printsTheSelectedContractInOrder()
{
    QFETCH(QString, layout);
    QFETCH(int, registro);
    QFETCH(QStringList, expected);

    TestDatabase test(kToday);
    seedContracts(test.db());
    // The additions page leaves another client's identity in AUX: the contract still prints its own.
    selectContract(test.db(), registro, QStringLiteral("79000111"));
    const ReportPtr report = documentNamed(layout)(test.db(), test.settings(), test.clock().now());

    QTemporaryDir dir;
    const QString file = pdf::render(*report, dir, QStringLiteral("contrato-") + layout + QString::number(registro));
    const QString printed = pdf::flat(pdf::text(file));
    QVERIFY2(pdf::firstOutOfOrder(printed, expected).isEmpty(),
        qPrintable(QStringLiteral("missing or out of order: «%1» in\n%2")
                       .arg(pdf::firstOutOfOrder(printed, expected), printed)));
    QVERIFY(!printed.contains(QStringLiteral("79000111")));
    QVERIFY(!printed.contains(QStringLiteral("ANA MARIA PEREZ GOMEZ")));
    // The print time comes from the test clock passed to the document.
    QVERIFY(printed.contains(QStringLiteral("Impreso: 10:00")));
}

void TestContractDocuments::keepsTheFixedTextsExactly_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<QStringList>("quoted");

    // Literal fragments every contract layout shares, each with its exact runs of spaces.
    const QStringList shared = {
        QStringLiteral("Valmora COMPRAVENTA"),
        QStringLiteral("CONTRATO DE COMPRA CON PACTO DE RETROVENTA POR VALOR DE"),
        QStringLiteral("      FECHA DE INICIACION: "),
        QStringLiteral("    FECHA DE VENCIMIENTO:"),
        QStringLiteral("1.   Yo"),
        QStringLiteral("   mayor de edad, identificado con número de cédula "),
        QStringLiteral("expedida en:  "),
        QStringLiteral("      residente en  "),
        QStringLiteral(" con número de teléfono"),
        QStringLiteral("     Expresamente manifiesto que he vendido con pacto de retroventa a"),
        QStringLiteral("   Los contratantes hemos pactado el precio de compra en la suma de (COP): "),
        QStringLiteral("(4) meses"),
        QStringLiteral("Retroventa la suma de"),
        QStringLiteral("pesos m/cte. Artículo 1939 del C.C."),
        QStringLiteral("No realizamos mutuo con intereses."),
        QStringLiteral("FIRMA VENDEDOR"),
        QStringLiteral("FIRMA COMPRADOR"),
        QStringLiteral("IDREG:  "),
    };
    QTest::newRow("gold") << QStringLiteral("oro")
                          << shared
            + QStringList { QStringLiteral("TERMINO "), QStringLiteral(" Meses"), QStringLiteral("IDReg:"),
                  QStringLiteral("2.      DETALLES:   "), QStringLiteral("TOTAL, GRAMOS (P.T.) :"),
                  QStringLiteral("TOTAL GRAMOS LIBRES (P.L.) :") };
    // The article layout writes its details label with a tab where the others use spaces.
    QTest::newRow("article") << QStringLiteral(
        "articulo") << shared + QStringList { QStringLiteral("TERMINO:"), QStringLiteral("2. \tDETALLES:   ") };
    QTest::newRow("vehicle") << QStringLiteral("vehiculo")
                             << shared
            + QStringList { QStringLiteral("TERMINO "), QStringLiteral(" Meses"), QStringLiteral("2.  DETALLES:   "),
                  QStringLiteral("TIPO VEHICULO:"), QStringLiteral("CARROSERIA:"), QStringLiteral("LINEA:"),
                  QStringLiteral("MARCA: "), QStringLiteral("CON PLACA:  "), QStringLiteral("MODELO:"),
                  QStringLiteral("COLOR: "), QStringLiteral("CILINDRAJE: "), QStringLiteral("NUMERO DE MOTOR: "),
                  QStringLiteral("NUMERO DE CHASIS: "), QStringLiteral("PROPIEDAD DE:") };
}

// A PDF can't show how many blanks a text had; the templates themselves must hold them.
void TestContractDocuments::keepsTheFixedTextsExactly()
{
    QFETCH(QString, layout);
    QFETCH(QStringList, quoted);
    TestDatabase test(kToday);
    const QString literals = literalsOf(layoutNamed(layout)(test.settings()));
    for (const QString& text : quoted)
        QVERIFY2(literals.contains(text), qPrintable(QStringLiteral("«%1»").arg(text)));
    // Clause 3 opens with a tab and three spaces in every layout.
    QVERIFY(literals.contains(QStringLiteral("3.\t   Los contratantes")));
    // Only the gold layout carries the mixed-case "IDReg:" label.
    QVERIFY2(!literals.contains(QStringLiteral("IDReg:")) || layout == QLatin1String("oro"), "IDReg: is gold's alone");
}

void TestContractDocuments::fitsOneLetterPageWithoutOverlaps_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<int>("registro");
    QTest::newRow("gold") << QStringLiteral("oro") << 15;
    QTest::newRow("article") << QStringLiteral("articulo") << 16;
    QTest::newRow("vehicle") << QStringLiteral("vehiculo") << 17;
    // 999 matches no contract, so the layout must hold on one page with every field empty.
    QTest::newRow("gold, nothing selected") << QStringLiteral("oro") << 999;
}

// Long names, places and descriptions must wrap inside their blocks and keep the contract on one page.
void TestContractDocuments::fitsOneLetterPageWithoutOverlaps()
{
    QFETCH(QString, layout);
    QFETCH(int, registro);
    TestDatabase test(kToday);
    seedContracts(test.db());
    // The 51-character phrase repeated four times gives a 204-character description that must wrap
    // inside its block.
    const QString longText = QStringLiteral("MUY LARGO CON VARIAS PALABRAS PARA LLENAR LA LINEA ").repeated(4);
    execSql(test.db(),
        QStringLiteral("UPDATE RETROVENTA SET NOMBRES = 'MARÍA DE LOS ÁNGELES RODRÍGUEZ VILLAMIZAR DE CASTAÑEDA', "
                       "DESCRIPCION = '%1', DES = '%1', PROPIEDAD = 'INVERSIONES Y TRANSPORTES DEL ORIENTE S.A.S.', "
                       "CAPITAL = 2000000000, PRESTAMO = 2000000000")
            .arg(longText));
    execSql(test.db(),
        QStringLiteral("UPDATE CLIENTE SET RESIDENCIA = 'Carrera 100 # 45-67 Sur, Barrio Ciudad Bolívar, Bogotá', "
                       "EXP = 'San José de Cúcuta', CEDULA = '1098765432'"));
    // The cedula changes in both tables so that the contract still finds its client.
    execSql(test.db(), QStringLiteral("UPDATE RETROVENTA SET CEDULA = '1098765432'"));
    selectContract(test.db(), registro);

    QTemporaryDir dir;
    const ReportPtr report = documentNamed(layout)(test.db(), test.settings(), test.clock().now());
    const QString file = pdf::render(*report, dir, QStringLiteral("largo-") + layout + QString::number(registro));
    QCOMPARE(pdf::info(file, QStringLiteral("Pages")), QStringLiteral("1"));
    QVERIFY(pdf::info(file, QStringLiteral("Page size")).startsWith(QStringLiteral("612 x 792 pts (letter)")));

    const QList<pdf::Word> words = pdf::words(file);
    // More than 300 words shows the page really rendered, so the overlap and margin checks below
    // have something to catch.
    QVERIFY(words.size() > 300);
    QVERIFY2(pdf::firstOverlap(words).isEmpty(), qPrintable(pdf::firstOverlap(words)));
    // 10 mm ≈ 28.35 pt, and each side gets 1 pt of slack. The left edge is ≈ 27.3, the right ≈
    // 584.7 and the bottom ≈ 764.7. The top starts at 0, so the top margin is not checked.
    const QRectF inside(QPointF(10 / 25.4 * 72 - 1, 0), QPointF(612 - 10 / 25.4 * 72 + 1, 792 - 10 / 25.4 * 72 + 1));
    for (const pdf::Word& word : words)
        QVERIFY2(inside.contains(word.box), qPrintable(word.text));
    // The description must print whole, not clipped. Its trailing blank is trimmed so that the
    // comparison does not depend on it.
    if (registro != 999)
        QVERIFY(pdf::flat(pdf::text(file)).contains(longText.trimmed()));
}

void TestContractDocuments::noMatchingContractPrintsEmptyFields_data()
{
    QTest::addColumn<int>("registro");
    QTest::addColumn<bool>("clientKnown");
    // Registro 0 skips selectContract, so AUX has no row at all.
    QTest::newRow("no AUX row yet") << 0 << true;
    QTest::newRow("deleted contract") << 999 << true;
    QTest::newRow("client missing from CLIENTE") << 15 << false;
}

void TestContractDocuments::noMatchingContractPrintsEmptyFields()
{
    QFETCH(int, registro);
    QFETCH(bool, clientKnown);
    TestDatabase test(kToday);
    seedContracts(test.db());
    // With CLIENTE empty, the contract row exists, yet the checks at 997 expect its own fields to
    // print empty as well.
    if (!clientKnown)
        execSql(test.db(), QStringLiteral("DELETE FROM CLIENTE"));
    if (registro != 0)
        selectContract(test.db(), registro);

    QTemporaryDir dir;
    for (const QString& layout : { QStringLiteral("oro"), QStringLiteral("articulo"), QStringLiteral("vehiculo") }) {
        const ReportPtr report = documentNamed(layout)(test.db(), test.settings(), test.clock().now());
        const QString file = pdf::render(*report, dir, QStringLiteral("vacio-") + layout);
        QCOMPARE(pdf::info(file, QStringLiteral("Pages")), QStringLiteral("1"));
        const QString printed = pdf::flat(pdf::text(file));
        // Labels are expected back to back. For example, "FECHA DE INICIACION: FECHA DE
        // VENCIMIENTO:" only matches when the start date prints empty.
        const QStringList labels = kLetterhead
            + QStringList { QStringLiteral(
                                "CONTRATO DE COMPRA CON PACTO DE RETROVENTA POR VALOR DE FECHA DE INICIACION: "
                                "FECHA DE VENCIMIENTO:"),
                  QStringLiteral("1. Yo mayor de edad, identificado con número de cédula expedida en: residente en con "
                                 "número de teléfono") }
            + clauses3To10();
        QVERIFY2(pdf::firstOutOfOrder(printed, labels).isEmpty(), qPrintable(pdf::firstOutOfOrder(printed, labels)));
        for (const QString& data : { QStringLiteral("ANA"), QStringLiteral("52123456"), QStringLiteral("$"),
                 QStringLiteral("CADENA"), QStringLiteral("MOTOCICLETA"), QStringLiteral("12,50") })
            QVERIFY2(!printed.contains(data), qPrintable(layout + QLatin1Char(' ') + data));
        // IDREG followed directly by the print time shows the register number printed empty.
        QVERIFY(printed.contains(QStringLiteral("IDREG: Impreso: 10:00")));
    }
}

void TestContractDocuments::theBusinessReplacesClausesAndIdentity()
{
    TestDatabase test(kToday);
    seedContracts(test.db());
    selectContract(test.db(), 15);
    const QString clauseFile = QDir(test.dir()).filePath(QStringLiteral("mis-clausulas.txt"));
    QFile own(clauseFile);
    QVERIFY(own.open(QIODevice::WriteOnly));
    // In the clause file, "[n]" opens clause n. The expected text at 1028 shows {COMPRADOR} and
    // {CIUDAD} becoming the business name and town.
    own.write("# Texto propio del negocio\n[8]\n8.   No realizamos mutuo con intereses. Cláusula propia de\n"
              "{COMPRADOR} en {CIUDAD}.\n\n[11]\n11.  Cláusula adicional del negocio.\n");
    own.close();
    Settings& settings = test.settings();
    settings.setValue(QStringLiteral("contracts/clausesFile"), clauseFile);
    settings.setValue(QStringLiteral("business/name"), QStringLiteral("JOYERÍA EL DORADO"));
    settings.setValue(QStringLiteral("business/town"), QStringLiteral("Medellín"));

    const ContractClauses clauses = contractClauses(settings);
    // The file replaces clause 8 and adds clause 11, while the other clauses stay built in.
    // Neither set has a clause 2.
    QCOMPARE(clauses.keys(), (QList<int> { 1, 3, 4, 5, 6, 7, 8, 9, 10, 11 }));
    QCOMPARE(builtInContractClauses().keys(), (QList<int> { 1, 3, 4, 5, 6, 7, 8, 9, 10 }));

    QTemporaryDir dir;
    const QString file
        = pdf::render(*contratoOro(test.db(), settings, test.clock().now()), dir, QStringLiteral("propio"));
    const QString printed = pdf::flat(pdf::text(file));
    const QStringList expected = { QStringLiteral("JOYERÍA EL DORADO"),
        QStringLiteral("vendido con pacto de retroventa a JOYERÍA EL DORADO"), QStringLiteral("7."),
        QStringLiteral("8. No realizamos mutuo con intereses. Cláusula propia de JOYERÍA EL DORADO en Medellín."),
        QStringLiteral("9."), QStringLiteral("912 del Código de Comercio"),
        QStringLiteral("11. Cláusula adicional del negocio."), QStringLiteral("FIRMA VENDEDOR") };
    QVERIFY2(pdf::firstOutOfOrder(printed, expected).isEmpty(), qPrintable(pdf::firstOutOfOrder(printed, expected)));
    // The business name replaces the built-in buyer everywhere, letterhead included.
    QVERIFY(!printed.contains(QStringLiteral("COMPRAVENTA VALMORA")));

    // A file that can't be read leaves the built-in wording.
    settings.setValue(
        QStringLiteral("contracts/clausesFile"), QDir(test.dir()).filePath(QStringLiteral("no-existe.txt")));
    // An unreadable clause file yields exactly the built-in clauses.
    QCOMPARE(contractClauses(settings), builtInContractClauses());
}

void TestContractDocuments::dayListTotalsTheDaysContracts()
{
    TestDatabase test(kToday);
    insertCliente(test.db(), QStringLiteral("1001"), QStringLiteral("CLIENTE UNO"), {}, {}, {});
    insertCliente(test.db(), QStringLiteral("1002"), QStringLiteral("CLIENTE DOS"), {}, {}, {});
    insertContrato(test.db(), 31, QStringLiteral("1001"), QStringLiteral("PEDRO GÓMEZ"), kToday, 4, 1000000);
    insertContrato(test.db(), 32, QStringLiteral("1002"), QStringLiteral("LUCÍA ÑUSTES"), kToday, 4, 500000);
    // Two contracts fall on kToday and one on the day before. Only the first two may print, as the
    // checks at 1064 and 1065 expect.
    insertContrato(test.db(), 33, QStringLiteral("1001"), QStringLiteral("PEDRO GÓMEZ"), kToday.addDays(-1), 4, 700000);
    selectDay(test.db(), kToday);

    QTemporaryDir dir;
    const ReportPtr report = retroventasDelDia(test.db(), test.settings(), test.clock().now());
    QCOMPARE(report->title(), QStringLiteral("Retroventa del Dia"));
    const QString file = pdf::render(*report, dir, QStringLiteral("dia"));
    QVERIFY(pdf::info(file, QStringLiteral("Page size")).startsWith(QStringLiteral("612 x 792 pts (letter)")));
    const QString printed = pdf::text(file);
    // Each line shows the line number, REGISTRO, the contract's own NOMBRES and the capital. The
    // total is 1,000,000 + 500,000 = 1,500,000.
    const QStringList expected = { QStringLiteral("Retroventa del Dia"), QStringLiteral("Impreso: diciembre 13, 2026"),
        QStringLiteral("diciembre 13, 2026"), QStringLiteral("Registro Clientes Total/Pago"),
        QStringLiteral("1 31 PEDRO GÓMEZ $ 1.000.000,00"), QStringLiteral("2 32 LUCÍA ÑUSTES $ 500.000,00"),
        QStringLiteral("Total Retroventa $ 1.500.000,00"), QStringLiteral("Página 1 de 1") };
    QVERIFY2(pdf::firstOutOfOrder(pdf::flat(printed), expected).isEmpty(),
        qPrintable(pdf::firstOutOfOrder(pdf::flat(printed), expected) + QLatin1Char('\n') + printed));
    QVERIFY(!printed.contains(QStringLiteral("700.000")));
    QVERIFY(!printed.contains(QStringLiteral("CLIENTE UNO")));
}

void TestContractDocuments::dayWithoutContractsHasNoLinesAndAnEmptyTotal()
{
    TestDatabase test(kToday);
    insertCliente(test.db(), QStringLiteral("1001"), QStringLiteral("CLIENTE UNO"), {}, {}, {});
    insertContrato(test.db(), 31, QStringLiteral("1001"), QStringLiteral("PEDRO GÓMEZ"), kToday, 4, 1000000);
    // The selected day, kToday plus one, has no contracts.
    selectDay(test.db(), kToday.addDays(1));

    QTemporaryDir dir;
    const QString file = pdf::render(
        *retroventasDelDia(test.db(), test.settings(), test.clock().now()), dir, QStringLiteral("dia-vacio"));
    const QString printed = pdf::text(file);
    QVERIFY(pdf::flat(printed).contains(QStringLiteral("diciembre 14, 2026")));
    QVERIFY(pdf::flat(printed).contains(QStringLiteral("Registro Clientes Total/Pago Total Retroventa")));
    // No '$' anywhere: the total prints empty rather than as zero.
    QVERIFY(!printed.contains(QLatin1Char('$')));
    QVERIFY(!printed.contains(QStringLiteral("PEDRO")));
}

void TestContractDocuments::longDayListBreaksPagesAndRepeatsTheHeader()
{
    TestDatabase test(kToday);
    insertCliente(test.db(), QStringLiteral("1001"), QStringLiteral("CLIENTE UNO"), {}, {}, {});
    constexpr int count = 75;
    for (int i = 1; i <= count; ++i) {
        // Capital 10,000 × i makes each line's amount identify its row.
        insertContrato(test.db(), 100 + i, QStringLiteral("1001"), QStringLiteral("CLIENTE NUMERO %1").arg(i), kToday,
            4, 10000 * i);
    }
    selectDay(test.db(), kToday);

    QTemporaryDir dir;
    const QString file = pdf::render(
        *retroventasDelDia(test.db(), test.settings(), test.clock().now()), dir, QStringLiteral("dia-largo"));
    const int pages = pdf::info(file, QStringLiteral("Pages")).toInt();
    QVERIFY(pages >= 2);

    // Every line once, in order, across the pages; each page under the captions and with its number.
    static const QRegularExpression line(
        QStringLiteral("^\\s*(\\d+)\\s+(\\d+)\\s+CLIENTE NUMERO (\\d+)\\s+\\$ ([\\d.]+),00\\s*$"),
        QRegularExpression::MultilineOption);
    int next = 1;
    for (int page = 1; page <= pages; ++page) {
        const QString printed = pdf::text(file, page);
        QVERIFY2(pdf::flat(printed).contains(QStringLiteral("Registro Clientes Total/Pago")), qPrintable(printed));
        QVERIFY(pdf::flat(printed).contains(QStringLiteral("Página %1 de %2").arg(page).arg(pages)));
        // The title shows only on page 1, and the total only on the last page.
        QCOMPARE(printed.contains(QStringLiteral("Retroventa del Dia")), page == 1);
        QCOMPARE(printed.contains(QStringLiteral("Total Retroventa")), page == pages);
        int onPage = 0;
        // Each match captures the line number, REGISTRO, the client number and the amount's
        // integer part. All three numbers must keep counting from the previous page, so no line is
        // skipped or repeated at a break.
        for (auto it = line.globalMatch(printed); it.hasNext(); ++onPage) {
            const QRegularExpressionMatch match = it.next();
            QCOMPARE(match.captured(1).toInt(), next);
            QCOMPARE(match.captured(2).toInt(), 100 + next);
            QCOMPARE(match.captured(3).toInt(), next);
            ++next;
        }
        // Every page carries at least one line, so no page holds only captions.
        QVERIFY(onPage > 0);
    }
    QCOMPARE(next, count + 1);
    // 10,000 × (1 + … + 75) = 10,000 × 2,850 = 28,500,000.
    QVERIFY(pdf::flat(pdf::text(file, pages)).contains(QStringLiteral("Total Retroventa $ 28.500.000,00")));
}

QTEST_MAIN(TestContractDocuments)
#include "TestContractDocuments.moc"
