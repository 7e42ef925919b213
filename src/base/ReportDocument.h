#pragma once

#include <QPageLayout>
#include <QString>
#include <memory>

class QPagedPaintDevice;

// A report filled with its data and ready to paint: the preview window shows it, prints it and
// exports it; tests render it to PDF.
class ReportDocument
{
public:
    virtual ~ReportDocument() = default;
    virtual QString title() const = 0;
    virtual QPageLayout pageLayout() const = 0;
    // Paints every page on the device (which starts on the first page), calling newPage() between pages.
    virtual void paint(QPagedPaintDevice& device) const = 0;
};

using ReportPtr = std::shared_ptr<const ReportDocument>;
