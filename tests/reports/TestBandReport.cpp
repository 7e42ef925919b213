/*
 * Tests the banded report engine end to end: it renders reports to PDF, then reads back with the
 * pdf helpers the text in order, the page counts and sizes, the word boxes for overlaps and
 * margins, and the page pixels for colour. Templates are built in code from the text, paragraph,
 * rule and image builders. They are fed row sets directly or loaded from a TestDatabase through
 * loadReport. Every report is printed at the fixed kPrinted time, which the BeforePrinted
 * highlight compares against. The last test builds each shop document's template from settings and
 * inspects only its title band, without rendering it.
 */
#include "reports/BandReport.h"

#include "base/Settings.h"
#include "db/DbError.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "reports/AuxRow.h"
#include "reports/CatalogueDocuments.h"
#include "reports/ContractDocuments.h"
#include "reports/CreditDocuments.h"
#include "reports/ExpenseDocuments.h"
#include "reports/InventoryDocuments.h"
#include "reports/LayawayDocuments.h"
#include "reports/Letterhead.h"
#include "reports/MonthDocuments.h"
#include "reports/PaymentDocuments.h"
#include "reports/PortfolioDocuments.h"
#include "support/Seed.h"
#include "support/TestDatabase.h"

#include "PdfText.h"

#include <QBuffer>
#include <QtTest>

namespace {

// Print time passed to every BandReport here. The overdue rows of highlightPaintsInRed are dated
// one day before it, on its day and one day after it.
const QDateTime kPrinted(QDate(2026, 12, 13), QTime(10, 0));

// Each inner list must follow the order of columns. For example, { "Fila 1: …", 1000 } fills
// DETALLE and then VALOR.
RowSet rowSet(const QStringList& columns, const QList<QVariantList>& rows)
{
    RowSet set;
    set.columns = columns;
    set.rows = rows;
    return set;
}

// A list whose rows grow with their text: a detail paragraph that wraps, and a closing mark declared under
// it that has to move down with it.
ReportTemplate stretchingList()
{
    ReportTemplate list;
    list.title = QStringLiteral("Lista de prueba");
    list.margins = QMarginsF(12, 15, 12, 15);
    list.titleBand.height = 12;
    list.titleBand.elements << text(
        QRectF(0, 0, 150, 8), literal(QStringLiteral("LISTA DE PRUEBA")), ReportFont { 14, true });
    list.pageHeader.height = 7;
    list.pageHeader.elements << text(QRectF(0, 0, 10, 6), literal(QStringLiteral("No.")))
                             << text(QRectF(14, 0, 100, 6), literal(QStringLiteral("Detalle")))
                             << text(QRectF(140, 0, 50, 6), literal(QStringLiteral("Valor")), {},
                                    Qt::AlignRight | Qt::AlignVCenter);
    list.dataBand.height = 10;
    // The detail is declared 4 mm tall inside a 10 mm band. The stretch flag lets the paragraph,
    // and with it the row, grow with however many lines the wrapped text takes.
    ReportElement detail = paragraph(QRectF(14, 0, 110, 4), { ReportRun { column(QStringLiteral("DETALLE")), false } });
    detail.stretch = true;
    ReportElement value = text(QRectF(140, 0, 50, 4), column(QStringLiteral("VALOR"), FieldFormat::Money), {},
        Qt::AlignRight | Qt::AlignVCenter);
    value.highlight = Highlight::Negative;
    // The FIN mark sits at y 5, just under the detail's declared 4 mm. When the detail wraps, the
    // mark must move down with it, or the overlap check in
    // rowsBreakPagesAndStretchWithoutOverlapping finds text painted over text.
    list.dataBand.elements << text(QRectF(0, 0, 10, 4), lineNumber(), {}, Qt::AlignRight | Qt::AlignVCenter) << detail
                           << value
                           << text(QRectF(14, 5, 60, 4),
                                  ReportRuns { ReportRun { literal(QStringLiteral("FIN ")), false },
                                      ReportRun { lineNumber(), true } });
    list.summaryBand.height = 8;
    // The total reads SUMA from the totals row set, not from the data rows.
    list.summaryBand.elements << text(QRectF(14, 1, 60, 6), literal(QStringLiteral("Total")))
                              << text(QRectF(140, 1, 50, 6), total(QStringLiteral("SUMA")), {},
                                     Qt::AlignRight | Qt::AlignVCenter);
    list.pageFooter.height = 8;
    // "Hoja n de m" needs the page count, so the footer can only be filled once the whole report
    // has been laid out.
    list.pageFooter.elements << rule(0, 190, 1)
                             << text(QRectF(0, 2, 190, 5),
                                    ReportRuns { ReportRun { literal(QStringLiteral("Hoja ")), false },
                                        ReportRun { pageNumber(), false },
                                        ReportRun { literal(QStringLiteral(" de ")), false },
                                        ReportRun { pageCount(), false } },
                                    {}, Qt::AlignRight | Qt::AlignVCenter);
    return list;
}

// Pixel counts of a rendered page, used to tell red paint from dark text.
struct Pixels
{
    int red = 0;
    int ink = 0; // dark, not red
};

Pixels countPixels(const QImage& page)
{
    Pixels counted;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            const QColor pixel = page.pixelColor(x, y);
            // A strongly red pixel (red above 140, green and blue below 90) counts only as red.
            // Any other pixel with HSL lightness under 100 of 255 counts as ink. A pixel is never
            // counted twice, and the white background counts as neither.
            if (pixel.red() > 140 && pixel.green() < 90 && pixel.blue() < 90)
                ++counted.red;
            else if (pixel.lightness() < 100)
                ++counted.ink;
        }
    }
    return counted;
}

} // namespace

class TestBandReport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rowsBreakPagesAndStretchWithoutOverlapping();
    void pageSizeAndMarginsComeFromTheTemplate_data();
    void pageSizeAndMarginsComeFromTheTemplate();
    void highlightPaintsInRed_data();
    void highlightPaintsInRed();
    void picturesComeFromAFileOrTheRow_data();
    void picturesComeFromAFileOrTheRow();
    void loadingReadsEveryRowOnce();
    void everyDocumentCarriesTheShopsLetterhead();
};

void TestBandReport::rowsBreakPagesAndStretchWithoutOverlapping()
{
    constexpr int count = 45;
    QList<QVariantList> rows;
    qint64 sum = 0;
    for (int i = 1; i <= count; ++i) {
        // (i % 4) * 22 repeats of "palabra " give 0, 22, 44 or 66 words. Row 4 is only its label,
        // while rows 3, 7, 11 and so on carry 66 words that wrap over several lines.
        const QString words = QStringLiteral("palabra ").repeated((i % 4) * 22);
        rows << QVariantList { QStringLiteral("Fila %1: %2").arg(i).arg(words), i * 1000 };
        // 1000 + 2000 + … + 45000 = 1000 × 45 × 46 / 2 = 1,035,000, which the summary must print
        // as "Total $ 1.035.000,00".
        sum += i * 1000;
    }
    const BandReport report(stretchingList(), rowSet({ QStringLiteral("DETALLE"), QStringLiteral("VALOR") }, rows),
        rowSet({ QStringLiteral("SUMA") }, { { sum } }), {}, kPrinted);

    QTemporaryDir dir;
    const QString file = pdf::render(report, dir, QStringLiteral("estirable"));
    const int pages = pdf::info(file, QStringLiteral("Pages")).toInt();
    // Forty-five rows that stretch must spill onto at least three pages.
    QVERIFY(pages >= 3);

    QStringList expected { QStringLiteral("LISTA DE PRUEBA") };
    for (int i = 1; i <= count; ++i)
        expected << QStringLiteral("Fila %1:").arg(i) << QStringLiteral("FIN %1").arg(i);
    expected << QStringLiteral("Total $ 1.035.000,00");
    // Every row's label followed by its own FIN mark, in order, shows that no row is lost,
    // repeated or split from its mark at a page break.
    QVERIFY2(pdf::firstOutOfOrder(pdf::flat(pdf::text(file)), expected).isEmpty(),
        qPrintable(pdf::firstOutOfOrder(pdf::flat(pdf::text(file)), expected)));
    for (int page = 1; page <= pages; ++page) {
        const QString printed = pdf::flat(pdf::text(file, page));
        // The title band prints only on page 1. The page header opens every page, and the footer
        // closes each page with its own number and the total.
        QVERIFY(printed.startsWith(
            page == 1 ? QStringLiteral("LISTA DE PRUEBA No. Detalle Valor") : QStringLiteral("No. Detalle Valor")));
        QVERIFY(printed.endsWith(QStringLiteral("Hoja %1 de %2").arg(page).arg(pages)));
    }

    // Nothing painted over anything else, and the body stays above the footer.
    const QList<pdf::Word> words = pdf::words(file);
    QVERIFY2(pdf::firstOverlap(words).isEmpty(), qPrintable(pdf::firstOverlap(words)));
    // Letter height 279.4 mm minus the 15 mm bottom margin and the 8 mm footer is 256.4 mm, × 72 /
    // 25.4 ≈ 726.8 pt. Only footer words may reach below that line.
    const qreal footerTop = (279.4 - 15 - 8) / 25.4 * 72;
    for (const pdf::Word& word : words) {
        if (word.box.bottom() > footerTop)
            QVERIFY2(QRegularExpression(QStringLiteral("^(Hoja|de|\\d+)$")).match(word.text).hasMatch(),
                qPrintable(word.text));
    }
}

// pdfinfo rounds to whole points: 159.7 mm ≈ 452.7 pt prints as 453, and 130 mm ≈ 368.5 pt prints
// as 369. Only 612 × 792 carries the "(letter)" name.
void TestBandReport::pageSizeAndMarginsComeFromTheTemplate_data()
{
    QTest::addColumn<QSizeF>("size");
    QTest::addColumn<QMarginsF>("margins");
    QTest::addColumn<QString>("pdfSize");
    QTest::newRow("letter") << QSizeF(215.9, 279.4) << QMarginsF(10, 20, 10, 10)
                            << QStringLiteral("612 x 792 pts (letter)");
    QTest::newRow("invoice") << QSizeF(159.7, 215.9) << QMarginsF(8, 8, 8, 8) << QStringLiteral("453 x 612 pts");
    QTest::newRow("short sheet") << QSizeF(215.9, 130) << QMarginsF(15, 12, 10, 10) << QStringLiteral("612 x 369 pts");
}

void TestBandReport::pageSizeAndMarginsComeFromTheTemplate()
{
    QFETCH(QSizeF, size);
    QFETCH(QMarginsF, margins);
    QFETCH(QString, pdfSize);
    ReportTemplate sheet;
    sheet.pageSize = size;
    sheet.margins = margins;
    sheet.titleBand.height = 10;
    sheet.titleBand.elements << text(
        QRectF(0, 0, 100, 8), literal(QStringLiteral("ESQUINA")), ReportFont {}, Qt::AlignLeft | Qt::AlignTop);
    // With no rows at all, the title band still prints once, so exactly one word is expected.
    const BandReport report(sheet, {}, {}, {}, kPrinted);

    QTemporaryDir dir;
    const QString file = pdf::render(report, dir, QStringLiteral("hoja"));
    QCOMPARE(pdf::info(file, QStringLiteral("Page size")), pdfSize);
    const QList<pdf::Word> words = pdf::words(file);
    QCOMPARE(words.size(), 1);
    const qreal pointsPerMm = 72 / 25.4;
    // The title element sits at the band's origin, so its word should start at the margins
    // converted to points. For example, a 10 mm left margin is ≈ 28.3 pt. The top gets more slack
    // than the left.
    QVERIFY2(qAbs(words.first().box.left() - margins.left() * pointsPerMm) < 1.5,
        qPrintable(QString::number(words.first().box.left())));
    QVERIFY2(qAbs(words.first().box.top() - margins.top() * pointsPerMm) < 2.5,
        qPrintable(QString::number(words.first().box.top())));
}

void TestBandReport::highlightPaintsInRed_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("format");
    QTest::addColumn<int>("highlight");
    QTest::addColumn<bool>("red");
    const int money = static_cast<int>(FieldFormat::Money);
    const int date = static_cast<int>(FieldFormat::Date);
    const int negative = static_cast<int>(Highlight::Negative);
    // BeforePrinted reds only a date strictly before the print day: yesterday's date is red, while
    // today's and tomorrow's are not. Negative reds only values below zero, and only when the
    // element asks for it.
    const int overdue = static_cast<int>(Highlight::BeforePrinted);
    QTest::newRow("negative balance") << QVariant(-150000) << money << negative << true;
    QTest::newRow("positive balance") << QVariant(150000) << money << negative << false;
    QTest::newRow("negative, not asked") << QVariant(-150000) << money << static_cast<int>(Highlight::None) << false;
    QTest::newRow("grace date passed") << QVariant(kPrinted.date().addDays(-1)) << date << overdue << true;
    QTest::newRow("grace date today") << QVariant(kPrinted.date()) << date << overdue << false;
    QTest::newRow("grace date ahead") << QVariant(kPrinted.date().addDays(1)) << date << overdue << false;
}

void TestBandReport::highlightPaintsInRed()
{
    QFETCH(QVariant, value);
    QFETCH(int, format);
    QFETCH(int, highlight);
    QFETCH(bool, red);
    ReportTemplate sheet;
    sheet.dataBand.height = 12;
    // A 28-point bold value leaves enough pixels at the 50 dpi render to clear the 50-pixel
    // thresholds below.
    ReportElement element = text(QRectF(0, 0, 120, 12),
        column(QStringLiteral("SALDO"), static_cast<FieldFormat>(format), kShortDate), ReportFont { 28, true });
    element.highlight = static_cast<Highlight>(highlight);
    sheet.dataBand.elements << element;
    const BandReport report(sheet, rowSet({ QStringLiteral("SALDO") }, { { value } }), {}, {}, kPrinted);

    QTemporaryDir dir;
    const QImage page = pdf::pageImage(pdf::render(report, dir, QStringLiteral("color")), 1, dir);
    QVERIFY(!page.isNull());
    const Pixels pixels = countPixels(page);
    // The value is painted either all red or all dark, so the two counts are checked as opposites.
    QCOMPARE(pixels.red > 50, red);
    QCOMPARE(pixels.ink > 50, !red);
}

void TestBandReport::picturesComeFromAFileOrTheRow_data()
{
    QTest::addColumn<bool>("logoFile");
    QTest::addColumn<bool>("fromRow");
    QTest::addColumn<bool>("rowHasPicture");
    QTest::addColumn<bool>("red");
    QTest::addColumn<bool>("ink");
    // Expected colours per case: a logo file or a picture in the row paints the red square. With
    // neither, the drawn mark comes out in ink. A row column whose cell is empty paints nothing.
    QTest::newRow("logo file") << true << false << false << true << false;
    QTest::newRow("no logo: the drawn mark") << false << false << false << false << true;
    QTest::newRow("the row's picture") << false << true << true << true << false;
    QTest::newRow("a row without picture") << false << true << false << false << false;
}

void TestBandReport::picturesComeFromAFileOrTheRow()
{
    QFETCH(bool, logoFile);
    QFETCH(bool, fromRow);
    QFETCH(bool, rowHasPicture);
    QFETCH(bool, red);
    QFETCH(bool, ink);
    QTemporaryDir dir;
    // One red square, saved once as a file for the logo path and once as PNG bytes for the row's
    // FOTO column.
    QImage square(40, 40, QImage::Format_RGB32);
    square.fill(QColor(220, 0, 0));
    const QString logo = dir.filePath(QStringLiteral("logo.png"));
    QVERIFY(square.save(logo));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    square.save(&buffer, "PNG");

    ReportTemplate sheet;
    sheet.dataBand.height = 40;
    // With no file name and no imageColumn, the element falls back to a mark drawn from its "CV"
    // text.
    ReportElement picture = image(QRectF(0, 0, 40, 40), logoFile ? logo : QString(), QStringLiteral("CV"));
    if (fromRow)
        picture.imageColumn = QStringLiteral("FOTO");
    sheet.dataBand.elements << picture;
    const BandReport report(sheet,
        rowSet({ QStringLiteral("FOTO") }, { { rowHasPicture ? QVariant(bytes) : QVariant() } }), {}, {}, kPrinted);

    const Pixels pixels = countPixels(pdf::pageImage(pdf::render(report, dir, QStringLiteral("imagen")), 1, dir));
    QCOMPARE(pixels.red > 100, red);
    QCOMPARE(pixels.ink > 100, ink);
}

void TestBandReport::loadingReadsEveryRowOnce()
{
    TestDatabase test;
    Database& db = test.db();
    seedClient(db, QStringLiteral("52123456"), QStringLiteral("ANA"));
    // The contract's NOMBRES differs from the client's, so the printed name shows which table it
    // came from.
    execSql(db,
        QStringLiteral(
            "INSERT INTO RETROVENTA (REGISTRO, CEDULA, NOMBRES, CAPITAL) VALUES (15, '52123456', 'ANA P.', 900000)"));
    AuxValues aux;
    aux.reg = 15;
    aux.cedula = QStringLiteral("79000111");
    // AUX's CEDULA differs from the contract's, so the printed values show which table each CEDULA
    // column comes from.
    writeAux(db, aux);

    ReportTemplate sheet;
    sheet.rowsSql
        = QStringLiteral("SELECT * FROM RETROVENTA r, aux x, cliente c where r.REGISTRO= x.reg and c.cedula=r.cedula");
    sheet.dataBand.height = 6;
    // SELECT * over three tables repeats column names. As this line and the check at 493 expect,
    // RETROVENTA's columns keep their plain names, AUX's CEDULA becomes CEDULA_1 and CLIENTE's
    // becomes CEDULA_2, while CLIENTE's NOMBRES becomes NOMBRES_1.
    sheet.dataBand.elements << text(QRectF(0, 0, 190, 6),
        ReportRuns { ReportRun { column(QStringLiteral("NOMBRES")), false },
            ReportRun { literal(QStringLiteral(" / ")), false },
            ReportRun { column(QStringLiteral("CEDULA_2")), false },
            ReportRun { literal(QStringLiteral(" / ")), false },
            ReportRun { column(QStringLiteral("CEDULA_1")), false },
            ReportRun { literal(QStringLiteral(" / ")), false },
            ReportRun { column(QStringLiteral("CAPITAL"), FieldFormat::Money), false } });
    const std::shared_ptr<const BandReport> report = loadReport(db, sheet, kPrinted);
    QCOMPARE(report->rows().size(), 1);
    QVERIFY(report->rows().columns.contains(QStringLiteral("NOMBRES_1")));

    // No cursor is left open: a transaction commits, and the loaded report keeps what it read.
    {
        // Deleting every contract after the load must neither block on an open read nor change
        // what the already loaded report renders.
        Transaction transaction(db);
        Query(db, QStringLiteral("DELETE FROM RETROVENTA")).exec();
        transaction.commit();
    }
    QTemporaryDir dir;
    const QString printed = pdf::flat(pdf::text(pdf::render(*report, dir, QStringLiteral("cargado"))));
    QCOMPARE(printed, QStringLiteral("ANA P. / 52123456 / 79000111 / $ 900.000,00"));

    // A totals query against a missing table fails when the report loads, as a DbError, instead of
    // printing an empty total.
    sheet.totalsSql = QStringLiteral("SELECT SUM(NADA) FROM NINGUNA_TABLA");
    QVERIFY_THROWS_EXCEPTION(DbError, loadReport(db, sheet, kPrinted));
    // Writing into a folder that does not exist returns false rather than throwing.
    QVERIFY(!renderToPdf(*report, dir.filePath(QStringLiteral("no-existe/reporte.pdf"))));
}

// One letterhead from the settings on every document: the same mark and initials, the shop's name larger than the
// heading and title around it, its tax id under it.
void TestBandReport::everyDocumentCarriesTheShopsLetterhead()
{
    TestDatabase test;
    Settings& settings = test.settings();
    settings.setValue(QStringLiteral("business/name"), QStringLiteral("JOYERÍA EL DORADO"));
    settings.setValue(QStringLiteral("business/taxId"), QStringLiteral("NIT 900.123.456-7"));
    using Make = std::function<ReportTemplate(const Settings&)>;
    // Each entry builds one document's template from settings. The two builders that take an extra
    // argument are wrapped in lambdas to fit Make.
    const QList<std::pair<const char*, Make>> documents = {
        { "inventarioPorSubcategoria", inventarioPorSubcategoriaTemplate },
        { "inventarioPorCategoriaCartera", inventarioPorCategoriaCarteraTemplate },
        { "contratoOro", contratoOroTemplate },
        { "contratoArticulo", contratoArticuloTemplate },
        { "contratoVehiculo", contratoVehiculoTemplate },
        { "retroventasDelDia", retroventasDelDiaTemplate },
        { "facturaCredito", [](const Settings& s) { return facturaCreditoTemplate(s, 1); } },
        { "reciboCaja", [](const Settings& s) { return reciboCajaTemplate(s, 1); } },
        { "carteraPorCobrar", carteraPorCobrarTemplate },
        { "creditosDelDia", creditosDelDiaTemplate },
        { "gastosMes", gastosMesTemplate },
        { "comprasDelDia", comprasDelDiaTemplate },
        { "inventarioExistencia", inventarioExistenciaTemplate },
        { "ventasDelDia", ventasDelDiaTemplate },
        { "facturaVenta", facturaVentaTemplate },
        { "reciboPlan", reciboPlanTemplate },
        { "pagosPlan", pagosPlanTemplate },
        { "inventarioPlanSepare", inventarioPlanSepareTemplate },
        { "planesDelDia", planesDelDiaTemplate },
        { "ingresoProrroga", ingresoProrrogaTemplate },
        { "ingresoAbono", ingresoAbonoTemplate },
        { "retroventaMensual", retroventaMensualTemplate },
        { "ventasDirectasMensual", ventasDirectasMensualTemplate },
        { "comprasDirectasMensual", comprasDirectasMensualTemplate },
        { "historialCaja", historialCajaTemplate },
        { "consolidados", consolidadosTemplate },
        { "balancePorMes", balancePorMesTemplate },
        { "balanceMenor", balanceMenorTemplate },
        { "patrimonio", patrimonioTemplate },
        { "planSepareMes", planSepareMesTemplate },
        { "adicionesMes", adicionesMesTemplate },
        { "recibosCreditoMes", recibosCreditoMesTemplate },
        { "movimientoCajaMayor", movimientoCajaMayorTemplate },
        { "ingresosDelDia", ingresosDelDiaTemplate },
        { "adicionesDelDia", adicionesDelDiaTemplate },
        { "inventarioRetroventa", inventarioRetroventaTemplate },
        { "carteraVencida", carteraVencidaTemplate },
        { "carteraCastigada", carteraCastigadaTemplate },
    };
    for (const auto& [document, make] : documents) {
        const ReportBand head = make(settings).titleBand;
        QStringList marks;
        qreal nameSize = 0;
        qreal largestOther = 0;
        bool taxId = false;
        for (const ReportElement& element : head.elements) {
            // An element's text is its first run's field text, or empty when it has no runs.
            const QString text = element.runs.isEmpty() ? QString() : element.runs.first().field.text;
            // Every image in the title band counts as a mark. The check at 577 wants exactly one,
            // with the text "JD".
            if (element.kind == ReportElement::Kind::Image)
                marks << text;
            else if (text == QStringLiteral("JOYERÍA EL DORADO"))
                nameSize = std::max(nameSize, element.font.size); // a contract signs with it too
            // The heading and the title under it (a contract's amount further down may be larger).
            else if ((element.kind == ReportElement::Kind::Text || element.kind == ReportElement::Kind::Paragraph)
                && element.rect.top() < 30)
                largestOther = std::max(largestOther, element.font.size);
            // The tax id may be any element of the band, whatever its kind or place.
            taxId = taxId || text == QStringLiteral("NIT 900.123.456-7");
        }
        QVERIFY2(marks == QStringList { QStringLiteral("JD") }, document);
        QVERIFY2(nameSize == Letterhead::kNameSize, document);
        // Strictly smaller, so a heading the same size as the business name fails.
        QVERIFY2(largestOther < nameSize, document);
        QVERIFY2(taxId, document);
    }
}

QTEST_MAIN(TestBandReport)
#include "TestBandReport.moc"
