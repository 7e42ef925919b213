#pragma once

#include "base/ReportDocument.h"
#include "base/RowSet.h"
#include "reports/ReportTemplate.h"

#include <QDateTime>

class Database;
class QPaintDevice;

// A template filled with its rows: lays the bands out on the device it paints on (so the same report
// previews, prints and exports alike), breaks pages when the data band overflows and repeats the page
// header and footer on every page.
class BandReport : public ReportDocument
{
public:
    // Where a value is printed: the main query's row and line number, and the page.
    struct Position
    {
        int row = 0;
        int line = 0;
        int page = 1;
        int pages = 1;
    };

    BandReport(ReportTemplate reportTemplate, RowSet rows, RowSet totals, RowSet selection, QDateTime printedAt);

    QString title() const override { return m_template.title; }
    QPageLayout pageLayout() const override;
    void paint(QPagedPaintDevice& device) const override;

    const ReportTemplate& reportTemplate() const { return m_template; }
    const RowSet& rows() const { return m_rows; }
    QDateTime printedAt() const { return m_printedAt; }

    QVariant fieldValue(const ReportField& field, const Position& position) const;
    QString fieldText(const ReportField& field, const Position& position) const;
    QString runsText(const ReportRuns& runs, const Position& position) const;
    // The pages the report takes on this device.
    int pageCount(QPaintDevice& device) const;

private:
    ReportTemplate m_template;
    RowSet m_rows;
    RowSet m_totals;
    RowSet m_selection;
    QDateTime m_printedAt;
};

// Runs the template's queries once, reads every row (no cursor is left open) and returns the filled
// report. Throws DbError when a query fails.
std::shared_ptr<const BandReport> loadReport(
    Database& db, const ReportTemplate& reportTemplate, const QDateTime& printedAt);

// A joined SELECT * repeats column names (CEDULA of the contract, of AUX and of the client): the second
// and later occurrences become NAME_1, NAME_2…
void numberRepeatedColumns(RowSet& rows);
