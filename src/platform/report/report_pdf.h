#pragma once

#include <QByteArray>
#include <QString>

#include "platform/report/prepared_report.h"

// Every page as a PDF document: text stays text (searchable, copyable) and the fonts are
// embedded. Needs no window system. Throws TError when the document could not be made whole.
QByteArray ReportPdfBytes(const TPreparedReport& report);

// Writes the document beside the file first and renames it over the file once every byte is on
// the disk: a full disk or a missing folder throws TError saying so and leaves an earlier file as
// it was. A scratch file of an older, killed run is removed.
void WriteReportPdf(const TPreparedReport& report, const QString& fileName);
