/*
 * Opens a report in Qt's print preview and adds an export-to-PDF action to the preview's toolbar.
 * The preview's size and position come from previewGeometry, applied to the parent's screen or the
 * primary screen. The report paints itself every time the preview asks for pages. Exporting asks
 * for a file name, with a suggestion built from the report title in the Documents folder, and
 * warns when writing fails.
 */
#include "ui/ReportPreview.h"

#include "reports/PdfExport.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QIcon>
#include <QMessageBox>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QToolBar>

namespace {

// Characters that are not allowed in Windows file names become '-', so "Caja/Bancos" becomes
// "Caja-Bancos.pdf". A title that is blank after trimming falls back to "Reporte".
QString suggestedPdfName(const QString& title)
{
    QString name = title;
    static const QString forbidden = QStringLiteral("\\/:*?\"<>|");
    for (QChar& c : name) {
        if (forbidden.contains(c))
            c = QLatin1Char('-');
    }
    if (name.trimmed().isEmpty())
        name = QStringLiteral("Reporte");
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(folder).filePath(name.trimmed() + QStringLiteral(".pdf"));
}

void exportToPdf(QWidget* parent, const ReportDocument& report)
{
    QString fileName = QFileDialog::getSaveFileName(parent, QStringLiteral("Exportar a PDF"),
        suggestedPdfName(report.title()), QStringLiteral("Documentos PDF (*.pdf)"));
    // An empty name means the dialog was cancelled, and nothing is written.
    if (fileName.isEmpty())
        return;
    // ".pdf" is added only when missing. The check ignores case, so "cierre.PDF" is kept as it is.
    if (!fileName.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
        fileName += QStringLiteral(".pdf");
    if (!renderToPdf(report, fileName)) {
        QMessageBox::warning(parent, QStringLiteral("Exportar a PDF"),
            QStringLiteral("No se pudo escribir el archivo %1").arg(fileName));
    }
}

} // namespace

QRect previewGeometry(const QRect& available)
{
    // Room for the window manager's title bar and borders, which the geometry does not include.
    const QMargins frame(8, 32, 8, 8);
    // Example: an available area of 1366 × 728 leaves 1350 × 688 inside the frame. The size is
    // bounded to 1000 × 688 and centred in that space.
    const QRect inside = available.marginsRemoved(frame);
    const QSize size = QSize(1000, 800).boundedTo(inside.size());
    return QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, inside);
}

void showReportPreview(QWidget* parent, ReportPtr report)
{
    // A null report opens nothing.
    if (!report)
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(report->pageLayout());
    printer.setDocName(report->title());
    // The printer and dialog live on the stack. exec() below blocks until the preview closes, so
    // both outlive every paint and export.
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(report->title());
    QObject::connect(
        &dialog, &QPrintPreviewDialog::paintRequested, &dialog, [report](QPrinter* target) { report->paint(*target); });

    // The dialog brings zoom, page setup and print; exporting goes next to them.
    if (QToolBar* toolBar = dialog.findChild<QToolBar*>()) {
        toolBar->addSeparator();
        QAction* exportAction = toolBar->addAction(QIcon::fromTheme(QStringLiteral("document-save-as"),
                                                       dialog.style()->standardIcon(QStyle::SP_DialogSaveButton)),
            QStringLiteral("Exportar a PDF"));
        exportAction->setObjectName(QStringLiteral("exportarPdfAction"));
        exportAction->setToolTip(QStringLiteral("Guardar el reporte como documento PDF"));
        QObject::connect(
            exportAction, &QAction::triggered, &dialog, [&dialog, report]() { exportToPdf(&dialog, *report); });
    }
    // The parent's screen is preferred. Without a parent or screen, the primary screen is used.
    // With no screen at all, the dialog just takes the default 1000 × 800 size.
    const QScreen* screen = parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen)
        dialog.setGeometry(previewGeometry(screen->availableGeometry()));
    else
        dialog.resize(1000, 800);
    dialog.exec();
}
