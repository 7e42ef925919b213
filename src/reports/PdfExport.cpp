/*
 * Paints a report into a PDF file at 600 dpi on the report's own page layout.
 */
#include "reports/PdfExport.h"

#include <QFile>
#include <QPdfWriter>

bool renderToPdf(const ReportDocument& report, const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    {
        QPdfWriter writer(&file);
        writer.setPageLayout(report.pageLayout());
        writer.setResolution(600);
        writer.setTitle(report.title());
        writer.setCreator(QStringLiteral("Valmora"));
        report.paint(writer);
    }
    file.close();
    return file.error() == QFileDevice::NoError;
}
