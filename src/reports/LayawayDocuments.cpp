#include "reports/LayawayDocuments.h"

#include "base/Settings.h"
#include "reports/BandReport.h"

#include <QStringList>

namespace {

// Only the columns the documents print: a SELECT * would drag the plans' photos along.
const QString kReciboSql = QStringLiteral("SELECT P.ID, P.CLIENTEID, P.NOMBRECL, P.ARTICULO, P.VENTA, P.MONTOTOTAL, "
                                          "P.SALDO "
                                          "FROM AUX A, PLANSEPARE P "
                                          "WHERE A.IDPLAN=P.ID");
// By date, then by number, in the list and in the opening payment: several payments may fall on one day. The
// engine takes the statement without a closing ";".
const QString kPagosSql = QStringLiteral("SELECT "
                                         "  PA.ID               AS IDPAGO, "
                                         "  PA.FECHAPAGO, "
                                         "  PA.PAGOANTERIOR, "
                                         "  PA.MONTO, "
                                         "  PA.SALDO, "
                                         "  P.VENTA             AS VALORVENTA, "
                                         "  (SELECT FIRST 1 MONTO "
                                         "     FROM PAGOSPLANSEPARE "
                                         "    WHERE IDPLAN = P.ID "
                                         "    ORDER BY FECHAPAGO, ID) AS PAGO_INICIAL, "
                                         "  C.NOMBRES           AS CLIENTE, "
                                         "  P.ARTICULO, "
                                         "  P.ID                AS IDPLAN, "
                                         "  A.ID                AS IDAUX "
                                         "FROM AUX A "
                                         "INNER JOIN PLANSEPARE P       ON A.IDPLAN = P.ID "
                                         "INNER JOIN PAGOSPLANSEPARE PA ON PA.IDPLAN = A.IDPLAN "
                                         "INNER JOIN CLIENTE C          ON P.CLIENTEID = C.CEDULA "
                                         "ORDER BY PA.FECHAPAGO, PA.ID");
const QString kInventarioSql = QStringLiteral("SELECT ID, ARTICULO, VENTA, SALDO "
                                              "FROM plansepare "
                                              "where  estado ='Abierto' "
                                              "order by fechainicio DESC, ID DESC");
const QString kInventarioTotalsSql = QStringLiteral("SELECT sum(saldo) AS SALDO, sum(venta) AS VENTA "
                                                    "FROM PLANSEPARE "
                                                    "where  estado ='Abierto'");
const QString kDelDiaSql = QStringLiteral("select a.ID, a.NOMBRECL, a.COSTO, a.GANACIA, a.MONTOTOTAL "
                                          "from plansepare a , aux x, cliente t "
                                          "where     a.fechainicio=x.fecha  and a.clienteid=t.cedula "
                                          "order by a.nombrecl, a.ID");
const QString kDelDiaTotalsSql
    = QStringLiteral("select sum(costo) AS COSTO, sum(ganacia) AS GANACIA, sum(montototal) AS MONTOTOTAL "
                     "from plansepare a , aux x "
                     "where a.fechainicio=x.fecha ");
const QString kDiaElegidoSql = QStringLiteral("SELECT FIRST 1 FECHA FROM AUX ORDER BY ID");

const QString kGracias = QStringLiteral("¡Gracias por su pago, Estamos  para servirle.!");
const QString kReciboTitulo = QStringLiteral("Recibo de Caja - Plan Separe.");

constexpr qreal kPageWidth = 216;
constexpr qreal kWidth = kPageWidth - 20; // less the two 10 mm margins
constexpr qreal kRowHeight = 6;
const QColor kBandGray(232, 232, 232);
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

ReportFont font(qreal size, bool bold = false, bool serif = false) { return ReportFont { size, bold, false, serif }; }
ReportRun plain(const QString& text) { return ReportRun { literal(text), false }; }
ReportRun plain(const ReportField& field) { return ReportRun { field, false }; }
ReportRun bold(const ReportField& field) { return ReportRun { field, true }; }

struct Business
{
    QString name;
    QString taxId;
    QString logo;

    static Business from(const Settings& settings)
    {
        auto get = [&](const char* key) { return settings.value(QLatin1String(key)).trimmed(); };
        return Business { get("business/name"), get("business/taxId"), get("business/logo") };
    }

    // The placeholder mark's letters: the first two words' initials.
    QString initials() const
    {
        QString letters;
        for (const QString& word : name.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (!word.at(0).isLetter())
                continue;
            letters += word.at(0).toUpper();
            if (letters.size() == 2)
                break;
        }
        return letters;
    }
};

// The business's name, the title and the moment of printing at the top right, the logo at the left or right.
void letterhead(ReportBand& head, const Business& business, const QString& title, bool logoRight)
{
    const qreal logo = 18;
    const qreal textLeft = logoRight ? 0 : logo + 4;
    head.elements << image(QRectF(logoRight ? kWidth - logo : 0, 0, logo, logo), business.logo, business.initials());
    head.elements << text(QRectF(textLeft, 0, kWidth - logo - 4, 7), literal(business.name), font(13, true, true));
    head.elements << text(QRectF(textLeft, 7.5, kWidth - logo - 4, 4.5), literal(business.taxId), font(9, true));
    head.elements << text(QRectF(textLeft, 12, 120, 6), literal(title), font(12, true, true));
    head.elements << text(QRectF(kWidth - logo - 74, 12, 70, 6),
        ReportRuns { plain(QStringLiteral("Fecha: ")), plain(printedAt(kLongDate)) }, font(9), kRight);
    head.elements << rule(0, kWidth, 20, 0.5);
}

// One column of a list: caption, the row's value, and the sum under it, if any.
struct Column
{
    qreal left;
    qreal width;
    QString caption;
    ReportField value;
    Qt::Alignment alignment;
    QString sum;
};

// The letterhead and title; captions on every page; one numbered line per row; the closing line with the sums.
ReportTemplate listReport(
    const Settings& settings, const QString& title, bool showsDay, const QList<Column>& columns, const QString& closing)
{
    const Business business = Business::from(settings);
    ReportTemplate list;
    list.title = title;
    list.pageSize = QSizeF(215.9, 279.4);
    list.margins = QMarginsF(10, 15, 10, 12);
    if (showsDay)
        list.selectionSql = kDiaElegidoSql;
    ReportBand& head = list.titleBand;
    head.height = showsDay ? 30 : 24;
    letterhead(head, business, title, false);
    if (showsDay)
        head.elements << text(QRectF(0, 22, 100, 5),
            ReportRuns { plain(QStringLiteral("Día: ")),
                bold(selection(QStringLiteral("FECHA"), FieldFormat::Date, kLongDate)) },
            font(10, true));

    const Column number { 0, 10, QStringLiteral("No."), lineNumber(), kRight, QString() };
    list.pageHeader.height = 8;
    list.pageHeader.elements << box(QRectF(0, 0, kWidth, 6.5), 0, kBandGray);
    list.dataBand.height = kRowHeight;
    for (const Column& column : QList<Column> { number } + columns) {
        const QRectF rect(column.left, 0, column.width, kRowHeight);
        list.pageHeader.elements << text(rect, literal(column.caption), font(9, true), column.alignment);
        list.dataBand.elements << text(rect, column.value, font(9), column.alignment);
    }
    list.summaryBand.height = 10;
    list.summaryBand.elements << rule(0, kWidth, 1, 0.5);
    list.summaryBand.elements << text(QRectF(12, 2.5, 60, kRowHeight), literal(closing), font(10, true));
    for (const Column& column : columns)
        if (!column.sum.isEmpty())
            list.summaryBand.elements << text(QRectF(column.left - 12, 2.5, column.width + 12, kRowHeight),
                total(column.sum, FieldFormat::Money), font(10, true), kRight);
    return list;
}

Column textColumn(qreal left, qreal width, const QString& caption, const QString& name)
{
    return Column { left, width, caption, column(name), kLeft, QString() };
}

Column numberColumn(qreal left, qreal width, const QString& caption, const QString& name, const QString& sum = {})
{
    return Column { left, width, caption, column(name, FieldFormat::Number), kRight, sum };
}

// The amounts a client is handed: "$" as on every receipt.
Column moneyColumn(qreal left, qreal width, const QString& caption, const QString& name)
{
    return Column { left, width, caption, column(name, FieldFormat::Money), kRight, QString() };
}

} // namespace

ReportTemplate reciboPlanTemplate(const Settings& settings)
{
    const Business business = Business::from(settings);
    ReportTemplate receipt;
    receipt.title = kReciboTitulo;
    receipt.pageSize = QSizeF(kPageWidth, 140);
    receipt.margins = QMarginsF(10, 10, 10, 10);
    receipt.rowsSql = kReciboSql;
    ReportBand& head = receipt.titleBand;
    head.height = 90;
    letterhead(head, business, kReciboTitulo, false);
    auto line = [&](qreal top, const QString& label, const ReportField& value) {
        head.elements << text(QRectF(0, top, kWidth, 6), ReportRuns { plain(label), bold(value) }, font(10));
    };
    line(24, QStringLiteral("ID_RECIBO:  "), column(QStringLiteral("ID"), FieldFormat::Plain));
    line(31, QStringLiteral("Identificacion    "), column(QStringLiteral("CLIENTEID"), FieldFormat::Plain));
    line(38, QStringLiteral("Cliente:         "), column(QStringLiteral("NOMBRECL")));
    line(47, QStringLiteral("Articulo: "), column(QStringLiteral("ARTICULO")));
    line(54, QStringLiteral("Valor articulo: "), column(QStringLiteral("VENTA"), FieldFormat::Money));
    line(61, QStringLiteral("Total Pagado:: "), column(QStringLiteral("MONTOTOTAL"), FieldFormat::Money));
    line(68, QStringLiteral("Saldo Restante: "), column(QStringLiteral("SALDO"), FieldFormat::Money));
    head.elements << rule(0, kWidth, 77, 0.25);
    head.elements << text(QRectF(0, 79, kWidth, 7), literal(kGracias), font(11, true), Qt::AlignCenter);
    return receipt;
}

ReportTemplate pagosPlanTemplate(const Settings& settings)
{
    const Business business = Business::from(settings);
    ReportTemplate receipt;
    receipt.title = kReciboTitulo;
    receipt.pageSize = QSizeF(kPageWidth, 150);
    receipt.margins = QMarginsF(10, 10, 10, 10);
    receipt.rowsSql = kPagosSql;
    ReportBand& head = receipt.titleBand;
    head.height = 44;
    letterhead(head, business, kReciboTitulo, true);
    head.elements << text(QRectF(0, 23, 90, 6),
        ReportRuns { plain(QStringLiteral("Recibo No: ")), bold(column(QStringLiteral("IDPAGO"), FieldFormat::Plain)) },
        font(10));
    head.elements << text(QRectF(0, 30, kWidth, 6), column(QStringLiteral("CLIENTE")), font(11, true));
    head.elements << text(QRectF(0, 37, 95, 6),
        ReportRuns {
            plain(QStringLiteral("Valor Articulo: ")), bold(column(QStringLiteral("VALORVENTA"), FieldFormat::Money)) },
        font(10));
    head.elements << text(QRectF(100, 37, kWidth - 100, 6),
        ReportRuns {
            plain(QStringLiteral("Pago Inicial: ")), bold(column(QStringLiteral("PAGO_INICIAL"), FieldFormat::Money)) },
        font(10));

    const QList<Column> columns = {
        textColumn(0, 70, QStringLiteral("ARTICULO"), QStringLiteral("ARTICULO")),
        Column { 72, 28, QStringLiteral("FECHA/PAGO"),
            column(QStringLiteral("FECHAPAGO"), FieldFormat::Date, kShortDate), kLeft, QString() },
        moneyColumn(102, 30, QStringLiteral("Pago/Ante"), QStringLiteral("PAGOANTERIOR")),
        moneyColumn(134, 30, QStringLiteral("Pago"), QStringLiteral("MONTO")),
        moneyColumn(166, kWidth - 166, QStringLiteral("SALDO"), QStringLiteral("SALDO")),
    };
    receipt.pageHeader.height = 8;
    receipt.pageHeader.elements << box(QRectF(0, 0, kWidth, 6.5), 0, kBandGray);
    receipt.dataBand.height = kRowHeight;
    for (const Column& column : columns) {
        const QRectF rect(column.left, 0, column.width, kRowHeight);
        receipt.pageHeader.elements << text(rect, literal(column.caption), font(9, true), column.alignment);
        receipt.dataBand.elements << text(rect, column.value, font(9), column.alignment);
    }
    receipt.pageFooter.height = 8;
    receipt.pageFooter.elements << rule(0, kWidth, 1, 0.25);
    receipt.pageFooter.elements << text(QRectF(0, 2, kWidth, 6), literal(kGracias), font(10, true), Qt::AlignCenter);
    return receipt;
}

ReportTemplate inventarioPlanSepareTemplate(const Settings& settings)
{
    ReportTemplate list = listReport(settings, QStringLiteral("Inventario de Plan Separe"), false,
        { textColumn(14, 100, QStringLiteral("Articulos"), QStringLiteral("ARTICULO")),
            numberColumn(116, 38, QStringLiteral("Valor/Venta"), QStringLiteral("VENTA"), QStringLiteral("VENTA")),
            numberColumn(
                156, kWidth - 156, QStringLiteral("Saldo"), QStringLiteral("SALDO"), QStringLiteral("SALDO")) },
        QStringLiteral("Total Inventario"));
    list.rowsSql = kInventarioSql;
    list.totalsSql = kInventarioTotalsSql;
    return list;
}

ReportTemplate planesDelDiaTemplate(const Settings& settings)
{
    ReportTemplate list = listReport(settings, QStringLiteral("Consulta de Ingreso del Dia"), true,
        { Column {
              12, 18, QStringLiteral("Registro"), column(QStringLiteral("ID"), FieldFormat::Plain), kRight, QString() },
            textColumn(34, 62, QStringLiteral("Clientes"), QStringLiteral("NOMBRECL")),
            Column { 98, 32, QStringLiteral("Capital"), column(QStringLiteral("COSTO"), FieldFormat::Money), kRight,
                QStringLiteral("COSTO") },
            Column { 132, 30, QStringLiteral("Ganancia"), column(QStringLiteral("GANACIA"), FieldFormat::Money), kRight,
                QStringLiteral("GANACIA") },
            Column { 164, kWidth - 164, QStringLiteral("Pago/Inicial"),
                column(QStringLiteral("MONTOTOTAL"), FieldFormat::Money), kRight, QStringLiteral("MONTOTOTAL") } },
        QStringLiteral("Total  "));
    list.rowsSql = kDelDiaSql;
    list.totalsSql = kDelDiaTotalsSql;
    return list;
}

ReportPtr reciboPlan(Database& db, const Settings& settings, const QDateTime& printedAt)
{
    return loadReport(db, reciboPlanTemplate(settings), printedAt);
}

ReportPtr pagosPlan(Database& db, const Settings& settings, const QDateTime& printedAt)
{
    return loadReport(db, pagosPlanTemplate(settings), printedAt);
}

ReportPtr inventarioPlanSepare(Database& db, const Settings& settings, const QDateTime& printedAt)
{
    return loadReport(db, inventarioPlanSepareTemplate(settings), printedAt);
}

ReportPtr planesDelDia(Database& db, const Settings& settings, const QDateTime& printedAt)
{
    return loadReport(db, planesDelDiaTemplate(settings), printedAt);
}
