/*
 * Turns a TReport into a TPreparedReport behind a cancellable progress dialog, and paints prepared
 * pages on a QPrinter. During preparation, TProgressScope temporarily wraps the report's
 * OnProgress so that each progress report also updates the dialog and polls its Cancel button.
 * PaintReportOnPrinter is the single painting path: PrintReport calls it for a named printer, and
 * ShowReportPreview calls it from the preview dialog's paintRequested signal. Page size and
 * orientation come from each prepared page through LayoutOf.
 */
#include "platform/report/ui/report_preview.h"

#include <QApplication>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressDialog>
#include <QScreen>

#include "foundation/error.h"
#include "foundation/messages.h"
#include "platform/report/report.h"
#include "platform/report/report_error.h"

namespace {

// Zero margins match the full-page painting set up in PaintReportOnPrinter, so page coordinates
// start at the paper's edge.
QPageLayout LayoutOf(const TPreparedPage& page)
{
    return QPageLayout(page.Paper, page.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0));
}

// Restores the report's own progress handler however the preparation ends.
class TProgressScope
{
public:
    // The installed handler calls the given handler first and then the report's own saved one, if
    // any. Preparation goes on only while both return true. The lambda captures this, so copying
    // is deleted to keep the object where the handler expects it.
    TProgressScope(TReport& report, std::function<bool(int)> handler)
        : Report(report), Saved(std::move(report.OnProgress))
    {
        Report.OnProgress = [this, handler = std::move(handler)](int pages) {
            return handler(pages) && (!Saved || Saved(pages));
        };
    }
    // Restoring in the destructor puts the saved handler back even when Prepare throws.
    ~TProgressScope() { Report.OnProgress = std::move(Saved); }
    TProgressScope(const TProgressScope&) = delete;
    TProgressScope& operator=(const TProgressScope&) = delete;

private:
    TReport& Report;
    std::function<bool(int)> Saved;
};

} // namespace

std::optional<TPreparedReport> PrepareReportWithProgress(TReport& report, QWidget* parent)
{
    // A range of 0..0 makes the dialog a busy indicator. Turning off autoReset and autoClose keeps
    // the repeated setValue(0) calls from resetting or hiding it.
    QProgressDialog progress(QStringLiteral("Подготовка отчета..."), QStringLiteral("Отмена"), 0, 0, parent);
    progress.setWindowTitle(QStringLiteral("Подготовка отчета"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(400);
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    // progress is captured by reference. scope is declared after it, so scope is destroyed first
    // and the handler is removed before the dialog goes away.
    TProgressScope scope(report, [&progress](int pages) {
        progress.setLabelText(QStringLiteral("Подготовка отчета...\nСтраниц: %1").arg(pages));
        progress.setValue(0); // lets the dialog appear once the minimum duration has passed
        // Processing events here is what lets a click on "Отмена" be seen while preparation runs
        // on this thread.
        QCoreApplication::processEvents();
        return !progress.wasCanceled();
    });
    try {
        // Only TReportCancelled is turned into an empty result; any other exception, such as
        // TReportError, leaves this function.
        return report.Prepare();
    } catch (const TReportCancelled&) {
        return std::nullopt;
    }
}

void PaintReportOnPrinter(const TPreparedReport& report, QPrinter& printer, int copies)
{
    // An empty report returns before the painter begins, so nothing is sent to the printer.
    if (report.Pages.empty())
        return;
    printer.setFullPage(true);
    printer.setDocName(report.Title.isEmpty() ? QStringLiteral("Отчет") : report.Title);
    // With copies = 3 on a printer that makes its own copies, copyCount is 3 and each page is
    // painted once. Without that support, repeats is 3 and the order is page 1 three times, then
    // page 2 three times. With copies = 0 the printer's own settings are left alone.
    int repeats = 1;
    if (copies > 0) {
        printer.setCollateCopies(false);
        if (printer.supportsMultipleCopies())
            printer.setCopyCount(copies);
        else
            repeats = copies;
    }
    // The layout is set before painter.begin, because the first sheet takes the layout in force
    // when painting starts.
    printer.setPageLayout(LayoutOf(report.Pages.front()));
    QPainter painter;
    if (!painter.begin(&printer))
        throw TError(QStringLiteral("Не удалось начать печать на принтере «%1»").arg(printer.printerName()));
    bool first = true;
    for (const TPreparedPage& page : report.Pages)
        for (int copy = 0; copy < repeats; ++copy) {
            if (!first) {
                // Only PDF-based engines take a new paper mid-document; the preview keeps the first.
                if (const QPageLayout layout = LayoutOf(page); !printer.pageLayout().isEquivalentTo(layout))
                    printer.setPageLayout(layout);
                printer.newPage();
            }
            first = false;
            // printer.resolution()/25.4 converts to device pixels per millimetre; at 1200 dpi that
            // is about 47.24.
            PaintReportPage(painter, page, printer.resolution() / 25.4);
        }
    painter.end();
}

void PrintReport(const TPreparedReport& report, const QString& printerName, int copies)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!printerName.isEmpty())
        printer.setPrinterName(printerName);
    // An unknown printer name leaves the printer invalid, and the named printer is reported in the
    // error.
    if (!printer.isValid())
        throw TError(QStringLiteral("Принтер «%1» недоступен").arg(printerName));
    PaintReportOnPrinter(report, printer, copies);
}

void ShowReportPreview(const TPreparedReport& report, QWidget* parent, const QString& printerName)
{
    QPrinter printer(QPrinter::HighResolution);
    if (!printerName.isEmpty())
        printer.setPrinterName(printerName);
    if (!report.Pages.empty())
        printer.setPageLayout(LayoutOf(report.Pages.front()));
    QPrintPreviewDialog dialog(&printer, parent);
    dialog.setWindowTitle(report.Title.isEmpty() ? QStringLiteral("Предварительный просмотр")
                                                 : QStringLiteral("Предварительный просмотр: %1").arg(report.Title));
    // The handler captures report by reference, which holds because dialog.exec() blocks until the
    // dialog closes. A TError is shown to the user instead of leaving the signal handler.
    QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                     [&report](QPrinter* target) {
                         try {
                             PaintReportOnPrinter(report, *target);
                         } catch (const TError& e) {
                             ShowError(e.Message());
                         }
                     });
    // Sizes the dialog to 85% of the available area of the parent's screen, or of the primary
    // screen when there is no parent.
    if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
        dialog.resize(screen->availableSize() * 0.85);
    dialog.exec();
}
