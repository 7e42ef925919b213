#include "ui/ReportPreview.h"

#include <QPrintPreviewDialog>
#include <QPrinter>

void showReportPreview(QWidget* parent, ReportPtr report)
{
    if (!report)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(report->pageLayout());
    printer.setDocName(report->title());
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(report->title());
    QObject::connect(
        &dialog, &QPrintPreviewDialog::paintRequested, &dialog, [report](QPrinter* target) { report->paint(*target); });
    dialog.exec();
}
