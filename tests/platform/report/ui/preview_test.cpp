/*
 * Tests printing, cancellable preparation and the preview dialog for a two-page report loaded from
 * inline template text. The printing test writes a PDF and reads its text back page by page,
 * skipping or failing when the text extraction tool is missing. The preview test answers the modal
 * dialog through OnNextModal before ShowReportPreview blocks on it.
 */
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QProgressDialog>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QWidget>
#include <gtest/gtest.h>

#include "platform/report/report.h"
#include "platform/report/ui/report_preview.h"
#include "support/modal_helper.h"
#include "support/pdf_text.h"
#include "support/requirement.h"

namespace {

// Two pages, each telling its number.
void LoadTwoPages(TReport& report)
{
    // rows="2" with start-new-page puts each row on its own page, and [PAGE] prints that page's
    // number.
    report.LoadFromText(QByteArrayLiteral(
        "<diravir-report title=\"Проба\"><page size=\"A5\">"
        "<band kind=\"master-data\" rows=\"2\" height=\"10\" start-new-page=\"true\">"
        "<memo left=\"0\" top=\"0\" width=\"80\" height=\"10\">Лист [PAGE]</memo></band>"
        "</page></diravir-report>"));
}

QString PdfText(const QString& pdf)
{
    return PdfToText(pdf, {});
}

// A printer that cannot make copies itself gets every page as often as asked, one after the
// other (not collated).
TEST(ReportPrinting, CopiesAreNotCollated)
{
    if (!HavePdfToText())
        SKIP_OR_FAIL_WITHOUT("poppler-utils not installed");
    TReport report;
    LoadTwoPages(report);
    const TPreparedReport prepared = report.Prepare();
    QTemporaryDir dir;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("copies.pdf")));
    // Asks for two copies of every page.
    PaintReportOnPrinter(prepared, printer, 2);
    // The extracted text separates pages with form feeds; empty pieces after the last one are
    // dropped.
    const QStringList pages = PdfText(printer.outputFileName()).split(QLatin1Char('\f'), Qt::SkipEmptyParts);
    QStringList texts;
    for (const QString& page : pages)
        texts << page.trimmed();
    EXPECT_EQ(texts, (QStringList{"Лист 1", "Лист 1", "Лист 2", "Лист 2"}));
}

TEST(ReportPrinting, PreparingCanBeCancelled)
{
    TReport report;
    LoadTwoPages(report);
    QWidget parent;
    auto prepared = PrepareReportWithProgress(report, &parent);
    ASSERT_TRUE(prepared.has_value());
    EXPECT_EQ(prepared->PageCount(), 2);

    // The handler cancels the progress dialog created under parent at the first progress call, so
    // preparation stops and returns no value.
    report.OnProgress = [&parent](int) {
        if (auto* progress = parent.findChild<QProgressDialog*>())
            progress->cancel();
        return true;
    };
    EXPECT_FALSE(PrepareReportWithProgress(report, &parent).has_value());
    EXPECT_TRUE(report.OnProgress); // the report's own handler is back
}

TEST(ReportPrinting, PreviewShowsEveryPage)
{
    TReport report;
    LoadTwoPages(report);
    const TPreparedReport prepared = report.Prepare();
    QString title;
    int pages = -1;
    // Registered before the call, since the preview dialog runs modally and would otherwise block
    // the test.
    OnNextModal([&](QWidget* modal) {
        title = modal->windowTitle();
        if (auto* preview = modal->findChild<QPrintPreviewWidget*>()) {
            // Lays the pages out so that pageCount reports them.
            preview->updatePreview();
            pages = preview->pageCount();
        }
        modal->close();
    });
    ShowReportPreview(prepared, nullptr);
    EXPECT_EQ(title, QStringLiteral("Предварительный просмотр: Проба"));
    EXPECT_EQ(pages, 2);
}

} // namespace
