#pragma once

#include "reports/ReportDocument.h"

class QWidget;

// The report preview: zoom, print, page setup and export to PDF.
void showReportPreview(QWidget* parent, ReportPtr report);
