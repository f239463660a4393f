#pragma once

#include <QString>
#include <optional>

#include "platform/report/prepared_report.h"

class QPrinter;
class QWidget;
class TReport;

// Prepares the report while a progress window tells the pages done and offers "Отмена" (shown
// only when preparing takes longer than a moment). Empty when the user cancelled; a fault of the
// template throws TReportError.
std::optional<TPreparedReport> PrepareReportWithProgress(TReport& report, QWidget* parent);

// Qt's print preview of the pages; its print button prints on the printer chosen there.
// printerName (the default printer when empty) is the one preselected.
void ShowReportPreview(const TPreparedReport& report, QWidget* parent, const QString& printerName = {});

// Prints on the named printer (the default one when empty) without a print dialog: every page
// `copies` times, not collated. Throws TError when the printer cannot be used.
void PrintReport(const TPreparedReport& report, const QString& printerName, int copies);

// Paints the pages on a printer already chosen: full pages, each in its own paper size and
// orientation. With copies > 0, every page that many times, not collated (the printer makes the
// copies when it can); with 0, as many as the printer was set up for.
void PaintReportOnPrinter(const TPreparedReport& report, QPrinter& printer, int copies = 0);
