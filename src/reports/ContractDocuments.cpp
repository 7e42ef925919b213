/*
 * Builds the three retroventa contract templates (gold, articles, vehicles) and the day's contract
 * list, each filled through loadReport. A contract is one tall title band stacked by Sheet: the
 * title block at fixed positions, clause 1, the goods clause drawn per kind, every other clause in
 * ascending number, then the signatures; only the footer repeats. Clause wording comes from
 * contractClauses, and clauseFields turns its {MARKERS} into client columns or the shop's
 * letterhead data. The day's list uses a grey caption strip and numbered lines, with a summary
 * band that prints the queried total.
 */
#include "reports/ContractDocuments.h"

#include "base/Settings.h"
#include "reports/BandReport.h"
#include "reports/ContractClauses.h"
#include "reports/Letterhead.h"

#include <QRegularExpression>
#include <QStringList>

namespace {

// AUX.reg picks the contract; SELECT * over three tables repeats names such as CEDULA, which
// numberRepeatedColumns renames, so the client's copy arrives as CEDULA_2.
const QString kContratoSql
    = QStringLiteral("SELECT * FROM RETROVENTA r, aux x, cliente c where r.REGISTRO= x.reg and c.cedula=r.cedula");
// AUX.fecha picks the day; one row per contract started that day, joined with its client's
// columns.
const QString kRetroventasDelDiaSql = QStringLiteral(
    "select * from retroventa a , aux x, cliente t where     a.fechai=x.fecha  and a.cedula=t.cedula ");
// One row; the summary band reads its value as total("SUM").
const QString kTotalDelDiaSql = QStringLiteral("select sum(capital) from retroventa a , aux x where a.fechai=x.fecha ");
// The day the list is about, for its title, even when no contract was made that day.
const QString kDiaElegidoSql = QStringLiteral("SELECT FIRST 1 FECHA FROM AUX ORDER BY ID");

// RETROVENTA, AUX and CLIENTE each have a CEDULA; the contract prints the client's copy, the third one.
const QString kCedulaCliente = QStringLiteral("CEDULA_2");

constexpr qreal kWidth = 215.9 - 20; // Letter less the two 10 mm margins
const QColor kInk(40, 40, 40);
const QColor kRuleGray(170, 170, 170);
const QColor kBandGray(232, 232, 232);

// The shop's name and tax id on one line, for a page footer.
QString identityLine(const Letterhead& business)
{
    // Empty parts are skipped so no separator dangles; with both empty the line is empty.
    QStringList parts;
    for (const QString& part : { business.name, business.taxId })
        if (!part.isEmpty())
            parts << part;
    return parts.join(QStringLiteral("   ·   "));
}

ReportRun plainRun(const QString& text) { return ReportRun { literal(text), false }; }
ReportRun plainRun(const ReportField& field) { return ReportRun { field, false }; }
ReportRun boldRun(const ReportField& field) { return ReportRun { field, true }; }

ReportFont font(qreal size, bool bold = false, bool serif = false) { return ReportFont { size, bold, false, serif }; }

const ReportFont kBody = font(9);

// Stacks the contract's blocks from the top; paragraphs stretch and push the rest down.
class Sheet
{
public:
    // Elements are placed at absolute y; adding one never moves the cursor, so callers skip past
    // what they add.
    void add(const ReportElement& element) { m_band.elements << element; }
    qreal y() const { return m_y; }
    void skip(qreal mm) { m_y += mm; }

    void paragraphAt(qreal x, qreal width, const ReportRuns& runs, const ReportFont& face = kBody)
    {
        // The frame is one line (kLine) tall at the cursor; the cursor itself is left where it
        // was.
        ReportElement element = paragraph(QRectF(x, m_y, width, kLine), runs, face);
        element.stretch = true;
        add(element);
    }

    // A full-width paragraph, then the gap to the next block.
    void flow(const ReportRuns& runs, qreal gap = 1.6)
    {
        paragraphAt(0, kWidth, runs);
        // Advances by one line plus the gap whatever the text's length; longer wording depends on
        // the element's stretch.
        m_y += kLine + gap;
    }

    ReportBand band() const
    {
        // The band is as tall as the cursor has moved, so the last skip sets the space under the
        // final block.
        ReportBand result = m_band;
        result.height = m_y;
        return result;
    }

    static constexpr qreal kLine = 3.6;

private:
    ReportBand m_band;
    qreal m_y = 0;
};

// The clause number in bold, the rest as the clause file wrote it.
ReportRuns clauseRuns(const QString& wording, const QHash<QString, ReportField>& fields)
{
    ReportRuns runs = runsFromMarkup(wording, fields, true);
    static const QRegularExpression number(QStringLiteral("^(\\d+\\.)"));
    // Only a literal first run can carry the number: "3. El vendedor…" becomes a bold "3." and a
    // plain " El vendedor…". Wording that opens with a marker or a space keeps no bold number.
    if (!runs.isEmpty() && runs.first().field.source == FieldSource::Literal) {
        const QRegularExpressionMatch match = number.match(runs.first().field.text);
        if (match.hasMatch()) {
            const QString rest = runs.first().field.text.mid(match.capturedLength());
            runs.first().field.text = rest;
            runs.prepend(ReportRun { literal(match.captured(1)), true });
        }
    }
    return runs;
}

QHash<QString, ReportField> clauseFields(const Letterhead& business)
{
    // The seller is the client (its columns, with CEDULA taken from the client's copy) and the
    // buyer is the shop, whose name, tax id and town are fixed into the template as literals.
    return {
        { QStringLiteral("VENDEDOR"), column(QStringLiteral("NOMBRES")) },
        { QStringLiteral("CEDULA"), column(kCedulaCliente, FieldFormat::Plain) },
        { QStringLiteral("EXPEDIDA"), column(QStringLiteral("EXP")) },
        { QStringLiteral("RESIDENCIA"), column(QStringLiteral("RESIDENCIA")) },
        { QStringLiteral("TELEFONO"), column(QStringLiteral("TEL")) },
        { QStringLiteral("COMPRADOR"), literal(business.name) },
        { QStringLiteral("NIT"), literal(business.taxId) },
        { QStringLiteral("CIUDAD"), literal(business.town) },
        { QStringLiteral("PRECIO"), column(QStringLiteral("CAPITAL"), FieldFormat::Money) },
        { QStringLiteral("PRECIO_RETROVENTA"), column(QStringLiteral("PRESTAMO"), FieldFormat::Money) },
    };
}

enum class Goods { Oro, Articulo, Vehiculo };

// The shop's letterhead under the documents' own heading, which is printed smaller than the shop's name.
qreal addLetterhead(Sheet& sheet, const Settings& settings, qreal width)
{
    // Built in a scratch band and copied over, so the sheet's cursor is untouched; the
    // letterhead's bottom edge is returned for callers that stack under it.
    ReportBand band;
    const qreal bottom = Letterhead::from(settings).addTo(band, width, QStringLiteral("Valmora COMPRAVENTA"));
    for (const ReportElement& element : band.elements)
        sheet.add(element);
    return bottom;
}

void addTitleBlock(Sheet& sheet, const Settings& settings, Goods goods)
{
    // The letterhead stops 50 mm short of the right edge, leaving room for the 48 mm term frame at
    // kWidth - 48.
    addLetterhead(sheet, settings, kWidth - 50);

    // Articles print "TERMINO: n"; gold and vehicles print "TERMINO n Meses".
    ReportElement term = goods == Goods::Articulo
        ? text(QRectF(kWidth - 48, 19, 48, 5.5),
            ReportRuns {
                plainRun(QStringLiteral("TERMINO: ")), boldRun(column(QStringLiteral("PLAZO"), FieldFormat::Plain)) },
            font(10, true), Qt::AlignRight | Qt::AlignVCenter)
        : text(QRectF(kWidth - 48, 19, 48, 5.5),
            ReportRuns { plainRun(QStringLiteral("TERMINO ")),
                boldRun(column(QStringLiteral("PLAZO"), FieldFormat::Plain)), plainRun(QStringLiteral(" Meses")) },
            font(10, true), Qt::AlignRight | Qt::AlignVCenter);
    sheet.add(term);
    // A thick and a thin rule 0.9 mm apart close the heading.
    sheet.add(rule(0, kWidth, 26, 0.7));
    sheet.add(rule(0, kWidth, 26.9, 0.2));

    sheet.add(text(QRectF(0, 29, kWidth, 5.5),
        literal(QStringLiteral("CONTRATO DE COMPRA CON PACTO DE RETROVENTA POR VALOR DE")), font(10.5, true),
        Qt::AlignHCenter | Qt::AlignVCenter));
    sheet.add(text(QRectF(0, 34.5, kWidth, 7.5), column(QStringLiteral("CAPITAL"), FieldFormat::Money), font(15, true),
        Qt::AlignHCenter | Qt::AlignVCenter));

    // Both date lines are fixed-height paragraphs 140 mm wide, leaving the right side to the
    // contract-number frame.
    sheet.add(paragraph(QRectF(0, 44, 140, 4.5),
        { plainRun(QStringLiteral("      FECHA DE INICIACION: ")),
            boldRun(column(QStringLiteral("FECHAI"), FieldFormat::Date, kLongDate)) },
        font(9), Qt::AlignLeft));
    sheet.add(paragraph(QRectF(0, 49, 140, 4.5),
        { plainRun(QStringLiteral("    FECHA DE VENCIMIENTO:")), plainRun(QStringLiteral(" ")),
            boldRun(column(QStringLiteral("FECHAF"), FieldFormat::Date, kLongDate)) },
        font(9), Qt::AlignLeft));
    // The contract number, stamped in a frame level with the due date.
    sheet.add(box(QRectF(kWidth - 44, 45, 44, 10), 0.5));
    ReportRuns number;
    // Only the gold contract prefixes the number with a label.
    if (goods == Goods::Oro)
        number << plainRun(QStringLiteral("IDReg: "));
    number << boldRun(column(QStringLiteral("REGISTRO"), FieldFormat::Plain));
    sheet.add(text(QRectF(kWidth - 44, 47, 44, 6), number, font(12, true), Qt::AlignCenter));
    sheet.add(rule(0, kWidth, 58, 0.25));
    // Everything above sits at fixed positions from y = 0, so this block must come first on a
    // fresh Sheet; 60 puts the cursor 2 mm under the rule at 58.
    sheet.skip(60);
}

// Clause 2: what is being sold, per kind of goods.
void addGoods(Sheet& sheet, Goods goods)
{
    const ReportField descripcion = column(QStringLiteral("DESCRIPCION"));
    switch (goods) {
    case Goods::Oro: {
        // The two weights share a line side by side (x 12–100 and 100–195.9); these paragraphs
        // aren't stretched, and the skip of 4.5 + 1.6 clears one line of them.
        sheet.flow({ boldRun(literal(QStringLiteral("2.      DETALLES:   "))), boldRun(descripcion) }, 1.2);
        ReportElement bruto = paragraph(QRectF(12, sheet.y(), 88, 4.5),
            { plainRun(QStringLiteral("TOTAL, GRAMOS (P.T.) :")), plainRun(QStringLiteral(" ")),
                boldRun(column(QStringLiteral("CUALIDA"), FieldFormat::Number)) },
            kBody, Qt::AlignLeft);
        ReportElement libre = paragraph(QRectF(100, sheet.y(), 95.9, 4.5),
            { plainRun(QStringLiteral("TOTAL GRAMOS LIBRES (P.L.) :")), plainRun(QStringLiteral(" ")),
                boldRun(column(QStringLiteral("PESO"), FieldFormat::Number)) },
            kBody, Qt::AlignLeft);
        sheet.add(bruto);
        sheet.add(libre);
        sheet.skip(4.5 + 1.6);
        break;
    }
    case Goods::Articulo:
        // Articles read their description from DES, not DESCRIPCION, and separate the number with
        // a tab.
        sheet.flow({ boldRun(literal(QStringLiteral("2. ") + QLatin1Char('\t') + QStringLiteral("DETALLES:   "))),
            boldRun(column(QStringLiteral("DES"))) });
        break;
    case Goods::Vehiculo: {
        sheet.flow({ boldRun(literal(QStringLiteral("2.  DETALLES:   "))), boldRun(descripcion) }, 1.2);
        struct Item
        {
            const char* label;
            const char* column;
            int row;
            qreal x;
            qreal width;
        };
        // Left to right, row by row; the numbers that run long get the wide places.
        constexpr qreal a = 12;
        // Grid columns start at 12, 68 and 124 mm; the last runs to 195.9 (71.9 mm wide) and the
        // chassis number spans the first two (112 mm).
        constexpr qreal b = a + 56;
        constexpr qreal c = b + 56;
        constexpr qreal end = kWidth;
        const Item items[] = {
            { "TIPO VEHICULO:", "TVEHICULO", 0, a, b - a },
            { "CARROSERIA:", "CARROSERIA", 0, b, c - b },
            { "LINEA:", "CONBUSTIBLE", 0, c, end - c },
            { "MARCA: ", "MARCA", 1, a, b - a },
            { "CON PLACA:  ", "PLACA", 1, b, c - b },
            { "MODELO:", "MODELO", 1, c, end - c },
            { "COLOR: ", "COLOR", 2, a, b - a },
            { "CILINDRAJE: ", "CILINDRO", 2, b, c - b },
            { "NUMERO DE MOTOR: ", "MOTOR", 2, c, end - c },
            { "NUMERO DE CHASIS: ", "CHASI", 3, a, c - a },
            { "PROPIEDAD DE:", "PROPIEDAD", 3, c, end - c },
        };
        constexpr qreal rowHeight = 4.2;
        const qreal top = sheet.y();
        for (const Item& item : items) {
            const QString label = QString::fromUtf8(item.label);
            ReportRuns runs { plainRun(label) };
            // Labels that already end in a space get no second one before the bold value.
            if (!label.endsWith(QLatin1Char(' ')))
                runs << plainRun(QStringLiteral(" "));
            runs << boldRun(column(QString::fromUtf8(item.column)));
            // Each cell is 2 mm narrower than its slot as a gutter, placed at top + row × 4.6; row
            // 3 (chassis, owner) sits at top + 13.8.
            ReportElement element
                = paragraph(QRectF(item.x, top + item.row * (rowHeight + 0.4), item.width - 2, rowHeight), runs, kBody,
                    Qt::AlignLeft);
            element.stretch = true;
            sheet.add(element);
        }
        // Four rows of 4.6 mm each (18.4 mm), then the same 1.2 mm gap used after the heading
        // line.
        sheet.skip(4 * (rowHeight + 0.4));
        sheet.skip(1.2);
        break;
    }
    }
}

void addSignatures(Sheet& sheet, const Letterhead& business)
{
    sheet.skip(3);
    const qreal top = sheet.y();
    constexpr qreal width = 72;
    const qreal right = kWidth - width;
    const ReportFont caption = font(8.5, true);
    sheet.add(text(QRectF(0, top, width, 4.5), literal(QStringLiteral("FIRMA VENDEDOR")), caption, Qt::AlignCenter));
    sheet.add(
        text(QRectF(right, top, width, 4.5), literal(QStringLiteral("FIRMA COMPRADOR")), caption, Qt::AlignCenter));
    const qreal line = top + 20;
    sheet.add(rule(0, width, line, 0.3));
    sheet.add(rule(right, kWidth, line, 0.3));
    sheet.add(text(QRectF(0, line + 0.8, width, 4),
        ReportRuns { plainRun(QStringLiteral("C.C. ")), plainRun(column(kCedulaCliente, FieldFormat::Plain)) }, font(8),
        Qt::AlignCenter));
    // The buyer's name and tax id each on a line of their own: one line of both is cut at this width.
    sheet.add(text(QRectF(right, line + 0.8, width, 4), literal(business.name), font(8), Qt::AlignCenter));
    sheet.add(text(QRectF(right, line + 4.6, width, 4), literal(business.taxId), font(8), Qt::AlignCenter));

    // The fingerprint box between the two signatures.
    constexpr qreal side = 26;
    // Centred: x = (195.9 − 26) / 2 = 84.95, 28 mm tall, with its caption in the bottom 4.5 mm.
    const QRectF print((kWidth - side) / 2, top, side, side + 2);
    sheet.add(box(print, 0.4));
    ReportElement label = text(QRectF(print.left(), print.bottom() - 4.5, side, 4), literal(QStringLiteral("Huella")),
        font(7), Qt::AlignCenter);
    label.color = QColor(110, 110, 110);
    sheet.add(label);
    // Skips the taller of the fingerprint box (28) and the signature block (20 + 8.6 = 28.6), so
    // here 28.6 mm.
    sheet.skip(std::max<qreal>(side + 2, line + 8.6 - top));
}

ReportBand contractFooter()
{
    // Repeated on every page: the contract number on the left, the time and date of printing on
    // the right.
    ReportBand footer;
    footer.height = 7;
    footer.elements << rule(0, kWidth, 1, 0.25);
    footer.elements << text(QRectF(0, 2, 80, 4.5),
        ReportRuns {
            plainRun(QStringLiteral("IDREG:  ")), boldRun(column(QStringLiteral("REGISTRO"), FieldFormat::Plain)) },
        font(8.5, true));
    footer.elements << text(QRectF(kWidth - 110, 2, 110, 4.5),
        ReportRuns { plainRun(QStringLiteral("Impreso: ")), plainRun(printedAt(QStringLiteral("h:mm ap"))),
            plainRun(QStringLiteral("   ")), plainRun(printedAt(kLongDate)) },
        font(8), Qt::AlignRight | Qt::AlignVCenter);
    return footer;
}

ReportTemplate contractTemplate(const Settings& settings, Goods goods, const QString& title)
{
    const Letterhead business = Letterhead::from(settings);
    // Read from the settings' clause file over the built-in wording each time a template is built.
    const ContractClauses clauses = contractClauses(settings);
    const QHash<QString, ReportField> fields = clauseFields(business);

    Sheet sheet;
    addTitleBlock(sheet, settings, goods);
    // A missing clause 1 yields an empty QString, which still takes a line and its gap.
    sheet.flow(clauseRuns(clauses.value(1), fields));
    addGoods(sheet, goods);
    // QMap iterates in ascending key order, so clauses print 3, 4, 5…; a clause 2 in the file is
    // skipped because addGoods draws it.
    for (auto it = clauses.constBegin(); it != clauses.constEnd(); ++it) {
        if (it.key() != 1 && it.key() != 2)
            sheet.flow(clauseRuns(it.value(), fields));
    }
    addSignatures(sheet, business);

    ReportTemplate contract;
    contract.title = title;
    // Left, top, right, bottom in mm: the vehicle contract gets a 10 mm top margin, the others 20.
    contract.margins = QMarginsF(10, goods == Goods::Vehiculo ? 10 : 20, 10, 10);
    contract.rowsSql = kContratoSql;
    // The whole contract is the title band; no data band is set here.
    contract.titleBand = sheet.band();
    contract.pageFooter = contractFooter();
    return contract;
}

} // namespace

// The three contract templates differ only in the kind of goods and the title.
ReportTemplate contratoOroTemplate(const Settings& settings)
{
    return contractTemplate(settings, Goods::Oro, QStringLiteral("Contrato de Retroventa - Oro"));
}

ReportTemplate contratoArticuloTemplate(const Settings& settings)
{
    return contractTemplate(settings, Goods::Articulo, QStringLiteral("Contrato de Retroventa - Artículos"));
}

ReportTemplate contratoVehiculoTemplate(const Settings& settings)
{
    return contractTemplate(settings, Goods::Vehiculo, QStringLiteral("Contrato de Retroventa - Vehículos"));
}

ReportTemplate retroventasDelDiaTemplate(const Settings& settings)
{
    const Letterhead business = Letterhead::from(settings);
    ReportTemplate list;
    list.title = QStringLiteral("Retroventa del Dia");
    list.margins = QMarginsF(10, 15, 10, 12);
    list.rowsSql = kRetroventasDelDiaSql;
    // totalsSql feeds total() in the summary band; selectionSql feeds selection() in the title.
    list.totalsSql = kTotalDelDiaSql;
    list.selectionSql = kDiaElegidoSql;

    Sheet title;
    // Title content stacks under the letterhead's bottom edge plus 1 mm.
    const qreal below = addLetterhead(title, settings, kWidth) + 1;
    title.add(rule(0, kWidth, below, 0.5));
    title.add(text(QRectF(0, below + 2, kWidth, 8), literal(QStringLiteral("Retroventa del Dia")), font(13, true, true),
        Qt::AlignHCenter | Qt::AlignVCenter));
    title.add(text(QRectF(0, below + 11, 100, 5),
        ReportRuns { plainRun(QStringLiteral("Impreso: ")), plainRun(printedAt(kLongDate)),
            plainRun(QStringLiteral("  ")), plainRun(printedAt(QStringLiteral("h:mm ap"))) },
        font(8.5)));
    title.add(text(QRectF(kWidth - 90, below + 11, 90, 5),
        ReportRuns { plainRun(QStringLiteral("Día: ")),
            boldRun(selection(QStringLiteral("FECHA"), FieldFormat::Date, kLongDate)) },
        font(10, true), Qt::AlignRight | Qt::AlignVCenter));
    // The date rows end at below + 16; skipping to below + 19 leaves 3 mm under them.
    title.skip(below + 19);
    list.titleBand = title.band();

    // Columns: line number, contract, client, amount.
    const QRectF number(0, 0, 10, 6);
    // These rects serve both bands; the captions use them shifted 0.25 mm down (adjusted moves top
    // and bottom alike, keeping 6 mm), and the amount column stops 1.5 mm short of the right edge.
    const QRectF registro(14, 0, 26, 6);
    const QRectF cliente(42, 0, 110, 6);
    const QRectF capital(152, 0, kWidth - 152 - 1.5, 6);

    list.pageHeader.height = 8;
    list.pageHeader.elements << box(QRectF(0, 0, kWidth, 6.5), 0, kBandGray);
    list.pageHeader.elements << rule(0, kWidth, 6.5, 0.4);
    const ReportFont head = font(9, true);
    list.pageHeader.elements << text(
        number.adjusted(0, 0.25, 0, 0.25), literal(QStringLiteral("No.")), head, Qt::AlignRight | Qt::AlignVCenter);
    list.pageHeader.elements << text(registro.adjusted(0, 0.25, 0, 0.25), literal(QStringLiteral("Registro")), head);
    list.pageHeader.elements << text(cliente.adjusted(0, 0.25, 0, 0.25), literal(QStringLiteral("Clientes")), head);
    list.pageHeader.elements << text(capital.adjusted(0, 0.25, 0, 0.25), literal(QStringLiteral("Total/Pago")), head,
        Qt::AlignRight | Qt::AlignVCenter);

    list.dataBand.height = 6;
    const ReportFont cell = font(9);
    list.dataBand.elements << text(number, lineNumber(), cell, Qt::AlignRight | Qt::AlignVCenter);
    list.dataBand.elements << text(registro, column(QStringLiteral("REGISTRO"), FieldFormat::Plain), cell);
    list.dataBand.elements << text(cliente, column(QStringLiteral("NOMBRES")), cell);
    list.dataBand.elements << text(
        capital, column(QStringLiteral("CAPITAL"), FieldFormat::Money), cell, Qt::AlignRight | Qt::AlignVCenter);
    ReportElement separator = rule(0, kWidth, 6, 0.1);
    separator.color = kRuleGray;
    list.dataBand.elements << separator;

    list.summaryBand.height = 10;
    list.summaryBand.elements << rule(0, kWidth, 1, 0.5);
    list.summaryBand.elements << text(
        QRectF(cliente.left(), 2.5, cliente.width(), 6), literal(QStringLiteral("Total Retroventa")), font(10, true));
    // The total's frame reaches 20 mm further left than the amount column to fit the larger bold
    // figure; right alignment keeps its last digit under the column's.
    list.summaryBand.elements << text(QRectF(capital.left() - 20, 2.5, capital.width() + 20, 6),
        total(QStringLiteral("SUM"), FieldFormat::Money), font(10, true), Qt::AlignRight | Qt::AlignVCenter);

    list.pageFooter.height = 7;
    list.pageFooter.elements << rule(0, kWidth, 1.5, 0.25);
    // The shop's identity on the left and the page count on the right, on every page.
    list.pageFooter.elements << text(QRectF(0, 2.5, 120, 4), literal(identityLine(business)), font(7.5));
    list.pageFooter.elements << text(QRectF(kWidth - 50, 2.5, 50, 4),
        ReportRuns { plainRun(QStringLiteral("Página ")), plainRun(pageNumber()), plainRun(QStringLiteral(" de ")),
            plainRun(pageCount()) },
        font(7.5), Qt::AlignRight | Qt::AlignVCenter);
    return list;
}

// Each report runs its template's queries through loadReport, which throws DbError on a failing
// query.
ReportPtr contratoOro(Database& db, const Settings& settings, const QDateTime& printedAt)
{
    return loadReport(db, contratoOroTemplate(settings), printedAt);
}

ReportPtr contratoArticulo(Database& db, const Settings& settings, const QDateTime& printedAt)
{
    return loadReport(db, contratoArticuloTemplate(settings), printedAt);
}

ReportPtr contratoVehiculo(Database& db, const Settings& settings, const QDateTime& printedAt)
{
    return loadReport(db, contratoVehiculoTemplate(settings), printedAt);
}

ReportPtr retroventasDelDia(Database& db, const Settings& settings, const QDateTime& printedAt)
{
    return loadReport(db, retroventasDelDiaTemplate(settings), printedAt);
}
