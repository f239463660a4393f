// Reads arbitrary bytes as a report template and, when they are one, writes it back, reads that
// again and lays it out with a few rows in every data band: nothing may crash, hang or leak;
// failures are TError only, and what the writer stores reads back to the same text.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "platform/report/report.h"
#include "platform/report/report_error.h"
#include "platform/report/report_xml.h"
#include "reports/okf_fr_draw_view.h"

namespace {

QGuiApplication* App = nullptr;
TokfFRDrawObject* Sketches = nullptr;

} // namespace

// Fontconfig keeps its font caches until the process ends (Qt never calls FcFini): not a leak of ours.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    App = new QGuiApplication(*argc, *argv);
    Sketches = new TokfFRDrawObject;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > 16384)
        return 0;
    const QByteArray xml(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    TReportTemplate design;
    try {
        design = ReadReportTemplate(xml, QStringLiteral("fuzz.xml"), QStringLiteral("/nonexistent"));
    } catch (const TError& e) {
        if (e.Message().isEmpty())
            std::abort();
        return 0;
    }
    const QByteArray written = WriteReportTemplate(design);
    try {
        if (WriteReportTemplate(ReadReportTemplate(written, QStringLiteral("written.xml"), QStringLiteral("/nonexistent")))
            != written)
            std::abort();
    } catch (const TError&) {
        std::abort(); // what the writer stores must read back
    }

    TReport report;
    report.SetTemplate(std::move(design), QStringLiteral("fuzz.xml"));
    auto rows = std::make_shared<std::vector<std::unique_ptr<TReportRowsSource>>>();
    report.OnFindDataSource = [rows](const QString&) {
        rows->push_back(std::make_unique<TReportRowsSource>(3));
        return rows->back().get();
    };
    report.OnGetValue = [](const QString& name, TExprValue& value) {
        if (name.startsWith(QLatin1Char('_')))
            value = name.size() % 2 ? TExprValue(QStringLiteral("текст ").repeated(name.size())) : TExprValue(name.size() * 1.5);
        return name.startsWith(QLatin1Char('_'));
    };
    int calls = 0;
    report.OnProgress = [&calls](int pages) { return pages <= 30 && ++calls <= 60; };
    try {
        const TPreparedReport prepared = report.Prepare();
        if (!prepared.Pages.empty())
            (void)RenderReportPage(prepared.Pages.front(), 10);
    } catch (const TError& e) {
        if (e.Message().isEmpty())
            std::abort();
    }
    return 0;
}
