#include "platform/report/report_pdf.h"

#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

#include "foundation/error.h"

namespace {

QPageLayout LayoutOf(const TPreparedPage& page)
{
    return QPageLayout(page.Paper, page.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

} // namespace

void WriteReportPdf(const TPreparedReport& report, const QString& fileName)
{
    const QString failure = QStringLiteral("Не удалось создать файл %1").arg(fileName);
    {
        // QPdfWriter reports no failure to open its file; find out first.
        QFile probe(fileName);
        if (!probe.open(QIODevice::WriteOnly))
            throw TError(failure);
    }
    QPdfWriter writer(fileName);
    writer.setCreator(QStringLiteral("Diravir ФУРНИТУРА"));
    writer.setTitle(report.Title);
    if (!report.Pages.empty())
        writer.setPageLayout(LayoutOf(report.Pages.front()));
    const double perMm = writer.resolution() / 25.4;
    QPainter painter;
    if (!painter.begin(&writer))
        throw TError(failure);
    for (size_t i = 0; i < report.Pages.size(); ++i) {
        if (i > 0) {
            writer.setPageLayout(LayoutOf(report.Pages[i]));
            writer.newPage();
        }
        PaintReportPage(painter, report.Pages[i], perMm);
    }
    if (!painter.end())
        throw TError(failure);
}
