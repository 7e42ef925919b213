#pragma once

#include "base/ReportDocument.h"

#include <QRect>

class QWidget;

// The report preview: zoom, print, page setup and export to PDF.
void showReportPreview(QWidget* parent, ReportPtr report);

// Where the preview opens on a screen whose free area is `available`: its usual 1000 × 800, made smaller where
// that would not fit with its frame, and centred.
QRect previewGeometry(const QRect& available);
