/*
 * Renders a prepared report into PDF bytes in memory and saves them to a file. ReportPdfBytes
 * paints every page with one QPainter on a QPdfWriter that writes into a buffer, giving each page
 * its own paper and orientation. WriteReportPdf passes those bytes to SaveFileAtomically.
 */
#include "platform/report/report_pdf.h"

#include <QBuffer>
#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include "foundation/error.h"
#include "foundation/file_save.h"

namespace {

QPageLayout LayoutOf(const TPreparedPage& page)
{
    // Zero margins give the painter the whole sheet to paint on.
    return QPageLayout(page.Paper, page.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

} // namespace

QByteArray ReportPdfBytes(const TPreparedReport& report)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The writer lives only in this scope, so it is destroyed before buffer.data() is read
        // below.
        QPdfWriter writer(&buffer);
        writer.setCreator(QStringLiteral("Diravir ФУРНИТУРА"));
        writer.setTitle(report.Title);
        if (!report.Pages.empty())
            writer.setPageLayout(LayoutOf(report.Pages.front()));
        // Device pixels per millimetre. For example, at 1200 dpi this is 1200 / 25.4 ≈ 47.24.
        const double perMm = writer.resolution() / 25.4;
        QPainter painter;
        if (!painter.begin(&writer))
            throw TError(QStringLiteral("Не удалось начать документ PDF"));
        for (size_t i = 0; i < report.Pages.size(); ++i) {
            if (i > 0) {
                // The layout is set before newPage so that the new page takes this page's paper.
                // The first page's layout was set before begin.
                writer.setPageLayout(LayoutOf(report.Pages[i]));
                writer.newPage();
            }
            PaintReportPage(painter, report.Pages[i], perMm);
        }
        if (!painter.end())
            throw TError(QStringLiteral("Не удалось завершить документ PDF"));
    }
    const QByteArray bytes = buffer.data();
    // The writer tells of no failure of its own; a document without its head or tail is one.
    if (!bytes.startsWith("%PDF-") || !bytes.trimmed().endsWith("%%EOF"))
        throw TError(QStringLiteral("Документ PDF собран не полностью"));
    return bytes;
}

void WriteReportPdf(const TPreparedReport& report, const QString& fileName)
{
    // A scratch file left by an earlier run that was killed half way.
    QFile::remove(fileName + QStringLiteral(".part~"));
    SaveFileAtomically(fileName, ReportPdfBytes(report));
}
