#pragma once

#include "base/ReportDocument.h"

#include <QString>

// Writes the report to a PDF file on its own page layout. Returns false when the file can't be written.
bool renderToPdf(const ReportDocument& report, const QString& fileName);
