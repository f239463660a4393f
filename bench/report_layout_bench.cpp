// A 1,000-position order's fittings report (about 30 A4 pages) laid out and written to PDF: the
// time of each step and the peak memory; and what a preview waits for before its first page shows:
// the layout, every page recorded as Qt's print preview records them, the first page drawn on
// the screen. Usage: bench_report_layout [rows] [repetitions]
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <sys/resource.h>
#include <vector>

#include "platform/report/report.h"
#include "platform/report/report_pdf.h"

namespace {

// The order as the report data module would offer it: one row per position.
class TPositions : public TReportDataSource
{
public:
    // Row is the current row's index: rows run from 0 to Count - 1, and Eof holds once Row reaches
    // Count.
    explicit TPositions(int count) : Count(count) {}
    void First() override { Row = 0; }
    void Next() override { ++Row; }
    bool Eof() const override { return Row >= Count; }

    // Answers the five _POS_ fields for the current row, matching names without regard to case.
    // Any other name returns false and leaves value untouched.
    bool Value(const QString& name, TExprValue& value) const
    {
        const QString upper = name.toUpper();
        if (upper == QLatin1String("_POS_NO"))
            value = QString::number(Row + 1);
        else if (upper == QLatin1String("_POS_NAME"))
            value = Row % 7 == 0 ? QStringLiteral("Окно двустворчатое с поворотно-откидной створкой и микропроветриванием, "
                                                  "ручка с ключом, цвет белый")
                                 : QStringLiteral("Окно одностворчатое, %1 x %2 мм").arg(600 + Row % 900).arg(900 + Row % 700);
        else if (upper == QLatin1String("_POS_FURNSYS"))
            value = QStringLiteral("Roto NT");
        else if (upper == QLatin1String("_POS_NUMBER"))
            value = 1 + Row % 4;
        else if (upper == QLatin1String("_POS_PRICE"))
            value = 1000.0 + (Row * 37) % 9000 + 0.25;
        else
            return false;
        return true;
    }

private:
    int Count;
    int Row = 0;
};

// A title band, a page header skipped on the first page, a repeated column header, and one
// stretching data row per record of source frdOrderPosSpec. It ends with a total footer and a page
// footer that needs TOTALPAGES.
const QByteArray Template = R"(<diravir-report version="1" title="Спецификация заказа">
  <page size="A4" margins="15 10 10 10">
    <band kind="report-title" height="18">
      <memo left="0" top="0" width="185" height="9" font="Arial 14 bold" align="center">Спецификация заказа № 2024-117</memo>
      <memo left="0" top="9" width="185" height="6" align="center">Заказчик: ООО «Окна и двери», объект: ул. Садовая, 12</memo>
    </band>
    <band kind="page-header" height="6" on-first-page="false">
      <memo left="0" top="0" width="185" height="5" font="Arial 8 italic" align="right">Спецификация заказа № 2024-117</memo>
    </band>
    <band kind="master-header" height="7" repeat="true">
      <memo left="0" top="0" width="12" height="7" frame="all" fill="#e0e0e0" align="center" valign="center" font="Arial 9 bold">№</memo>
      <memo left="12" top="0" width="88" height="7" frame="all" fill="#e0e0e0" valign="center" font="Arial 9 bold">Наименование</memo>
      <memo left="100" top="0" width="25" height="7" frame="all" fill="#e0e0e0" valign="center" font="Arial 9 bold">Система</memo>
      <memo left="125" top="0" width="12" height="7" frame="all" fill="#e0e0e0" align="center" valign="center" font="Arial 9 bold">Кол.</memo>
      <memo left="137" top="0" width="24" height="7" frame="all" fill="#e0e0e0" align="right" valign="center" font="Arial 9 bold">Цена</memo>
      <memo left="161" top="0" width="24" height="7" frame="all" fill="#e0e0e0" align="right" valign="center" font="Arial 9 bold">Сумма</memo>
    </band>
    <band kind="master-data" name="Positions" source="frdOrderPosSpec" height="7" stretch="true">
      <memo left="0" top="0" width="12" height="7" frame="all" align="center" stretch="true" font="Arial 9">[_POS_NO]</memo>
      <memo left="12" top="0" width="88" height="7" frame="all" stretch="true" font="Arial 9">[_POS_NAME]</memo>
      <memo left="100" top="0" width="25" height="7" frame="all" stretch="true" font="Arial 9">[_POS_FURNSYS]</memo>
      <memo left="125" top="0" width="12" height="7" frame="all" align="center" stretch="true" font="Arial 9">[_POS_NUMBER]</memo>
      <memo left="137" top="0" width="24" height="7" frame="all" align="right" stretch="true" font="Arial 9">[_POS_PRICE #N2]</memo>
      <memo left="161" top="0" width="24" height="7" frame="all" align="right" stretch="true" font="Arial 9">[_POS_PRICE * _POS_NUMBER #N2]</memo>
    </band>
    <band kind="master-footer" height="8">
      <memo left="100" top="1" width="61" height="6" font="Arial 9 bold">Итого позиций: [COUNT]</memo>
      <memo left="137" top="1" width="48" height="6" align="right" font="Arial 9 bold">[SUM(_POS_PRICE * _POS_NUMBER) #N2]</memo>
    </band>
    <band kind="page-footer" height="7">
      <memo left="0" top="2" width="185" height="5" font="Arial 8" align="right">Страница [PAGE] из [TOTALPAGES]</memo>
    </band>
  </page>
</diravir-report>
)";

// Peak resident set size so far, as getrusage reports it (kilobytes on Linux). Being a peak, it
// never falls, so the last reading covers the highest point of any repetition.
long PeakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Sorts its own copy; for an even count it returns the upper of the two middle values.
double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    // Offscreen is forced every time, so the benchmark runs the same with or without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int rows = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int repetitions = argc > 2 ? std::atoi(argv[2]) : 5;

    TPositions positions(rows);
    TReport report;
    report.LoadFromText(Template, QStringLiteral("bench.xml"));
    // The name matches the data band's source attribute in the template.
    report.SetDataSource(QStringLiteral("frdOrderPosSpec"), &positions);
    // Field values reach the report through this callback, which forwards to the positions' Value.
    report.OnGetValue = [&positions](const QString& name, TExprValue& value) { return positions.Value(name, value); };
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("bench.pdf"));
    // Taken before any layout, so the final peak can be set against it.
    const long baseline = PeakKilobytes();

    std::vector<double> layout, writing, recording, firstPage;
    int pages = 0;
    for (int i = 0; i < repetitions; ++i) {
        QElapsedTimer timer;
        timer.start();
        const TPreparedReport prepared = report.Prepare();
        layout.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        pages = prepared.PageCount();
        timer.restart();
        WriteReportPdf(prepared, pdf);
        writing.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);

        // The print preview records every page (at the printer's 1200 dpi) before it shows one.
        timer.restart();
        // One picture per page, all recorded before the first one is shown, as the preview does.
        std::vector<QPicture> recorded(prepared.Pages.size());
        for (std::size_t p = 0; p < prepared.Pages.size(); ++p) {
            QPainter painter(&recorded[p]);
            // 1200 / 25.4 ≈ 47.24 device pixels per millimetre, that is, 1200 dpi.
            PaintReportPage(painter, prepared.Pages[p], 1200 / 25.4);
        }
        recording.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        timer.restart();
        QImage screen(794, 1123, QImage::Format_RGB32); // an A4 page at 96 dpi
        screen.fill(Qt::white);
        QPainter painter(&screen);
        // Scales the 1200 dpi recording down to 96 dpi, a factor of 0.08.
        painter.scale(96.0 / 1200, 96.0 / 1200);
        // Only the first page is drawn; front() needs at least one recorded page.
        recorded.front().play(&painter);
        painter.end();
        firstPage.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    // The PDF size is that of the last repetition's file, since every repetition writes the same
    // path.
    std::printf("positions: %d, pages: %d, PDF: %lld KiB\n", rows, pages,
                static_cast<long long>(QFileInfo(pdf).size() / 1024));
    std::printf("layout (two passes for TOTALPAGES): median %.1f ms of %d runs\n", Median(layout), repetitions);
    std::printf("PDF writing:                        median %.1f ms\n", Median(writing));
    // A sum of separate medians, not the median of per-run sums.
    std::printf("layout + PDF:                       median %.1f ms\n", Median(layout) + Median(writing));
    std::printf("preview: pages recorded             median %.1f ms\n", Median(recording));
    std::printf("preview: first page on the screen   median %.1f ms\n", Median(firstPage));
    std::printf("preview: first page after           median %.1f ms (layout + recording + drawing)\n",
                Median(layout) + Median(recording) + Median(firstPage));
    std::printf("peak memory: %.1f MiB (%.1f MiB before the report)\n", PeakKilobytes() / 1024.0, baseline / 1024.0);
    return 0;
}
