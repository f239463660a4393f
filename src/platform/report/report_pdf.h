#pragma once

#include <QString>

#include "platform/report/prepared_report.h"

// Writes every page into a PDF file: text stays text (searchable, copyable) and the fonts are
// embedded. Needs no window system. Throws TError when the file cannot be written.
void WriteReportPdf(const TPreparedReport& report, const QString& fileName);
