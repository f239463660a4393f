// Opens a 1,000-position order in the order window, scrolls its list from top to bottom and
// recalculates it with the progress window, over the demo catalogue. Prints the times and the
// longest the event loop waited during the recalculation (what the user would feel as a freeze).
// Usage: bench_order_window [DEMO_CATALOG_DIR]   (QT_QPA_PLATFORM=offscreen without a display)
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <memory>

#include "catalog/catalog_import.h"
#include "catalog/data_module.h"
#include "catalog/demo_generator.h"
#include "config/setup.h"
#include "engine/engine_hooks.h"
#include "engine/fittings_engine.h"
#include "foundation/error.h"
#include "foundation/messages.h"
#include "model/order.h"
#include "model/order_files.h"
#include "model/order_json.h"
#include "model/pricing.h"
#include "windows/child_factory.h"
#include "windows/main_form.h"
#include "windows/order_form.h"

namespace {

// CPU milliseconds used by the process so far; the difference of two calls gives the processor
// time of one step.
double CpuMs() { return 1000.0 * static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

// Every question answered yes; notices printed.
class TYesMessages final : public TMessageHandler
{
public:
    void Error(const QString& text) override { std::fprintf(stderr, "error: %s\n", qPrintable(text)); }
    void Warning(const QString& text) override { std::fprintf(stderr, "warning: %s\n", qPrintable(text)); }
    void Information(const QString&) override {}
    // Every confirmation returns true at once, so the run goes on without waiting for a user.
    bool Confirm(const QString&) override { return true; }
    bool ConfirmOrAbort(const QString&) override { return true; }
    // Answers 1 to every question without showing it.
    int Question(const QString&, const QString&, const QString&, const QString&) override { return 1; }
};

// The reference positions repeated up to 1,000, as diravir-cli bench builds its big order.
void BuildBigOrder(const QString& demo, TokfOrder& order)
{
    // The order's currencies are taken first, and the pricing context points at the order's own
    // currency list before any position is built.
    TakeSnapshot(order.Currencies);
    order.No = QStringLiteral("BENCH-1000");
    order.Currency = 1;
    order.NDSTax = 20;
    SetPricingContext({order.Currency, order.NDSTax, &order.Currencies});
    const QDir dir(demo + QStringLiteral("/../orders"));
    std::vector<TPositionInput> inputs;
    for (const QString& name : dir.entryList({QStringLiteral("ref-*.json")}, QDir::Files, QDir::Name)) {
        if (name.endsWith(QLatin1String(".expected.json")))
            continue;
        QFile file(dir.filePath(name));
        // Unlike the engine benchmark, an unreadable reference file here aborts with an error.
        if (!file.open(QIODevice::ReadOnly))
            throw TError(QStringLiteral("cannot read ") + name);
        for (const TPositionInput& p : ReadOrderInput(file.readAll(), {}).Positions)
            inputs.push_back(p);
    }
    if (inputs.empty())
        throw TError(QStringLiteral("no reference orders beside the demo catalogue"));
    // Each reference position is built only once, in a separate order. The 1,000 positions are
    // then copies of those, so no position is built twice.
    TokfOrder built;
    built.Currencies = order.Currencies;
    for (const TPositionInput& input : inputs)
        BuildPosition(built.AddPosition(), input);
    // The index is taken after AddPosition, so with 3 built positions the copies take positions 1,
    // 2, 0, 1, and so on. PosNo is the new count padded to four digits, running from "0001" to
    // "1000".
    while (order.PositionCount() < 1000) {
        TokfConstruction& copy = order.AddPosition();
        copy.Assign(built.Position(order.PositionCount() % built.PositionCount()));
        copy.PosNo = QStringLiteral("%1").arg(order.PositionCount(), 4, 10, QLatin1Char('0'));
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Falls back to the offscreen platform only when there is neither a display nor a chosen
    // platform.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString demo = argc > 1 ? QString::fromLocal8Bit(argv[1]) : FindDemoCatalogDir();
    if (demo.isEmpty()) {
        std::fprintf(stderr, "demo catalogue not found; pass its folder as the first argument\n");
        return 1;
    }
    TYesMessages messages;
    // Installed before anything can raise a message, and removed only after the try block.
    InstallMessageHandler(&messages);
    try {
        QTemporaryDir dir;
        ImportCatalog(demo, dir.filePath(QStringLiteral("cat")));
        TDM dm;
        dm.Connect(dir.filePath(QStringLiteral("cat")), dir.filePath(QStringLiteral("Registry")),
                   dir.filePath(QStringLiteral("Report")));
        dm.OpenCatalogTables();
        Engine::RegisterFittingsEngine();
        Engine::SetDebugModeSource([] { return false; });
        TokfSetup setup{TStartConfig()};
        setup.CurCurrency = 1;
        InstallSetup(&setup);
        SetOrdersFolder(dir.filePath(QStringLiteral("Orders")));

        const QString path = dir.filePath(QStringLiteral("big.kfo370"));
        {
            TokfOrder big;
            BuildBigOrder(demo, big);
            if (!big.SaveToFile(path))
                return 1;
        }

        TFrameSettings settings;
        settings.ConfigName = QStringLiteral("bench");
        TMainForm frame(settings);
        TAppChildFactory factory;
        frame.SetChildFactory(&factory);
        frame.resize(1280, 1000);
        frame.show();
        QApplication::processEvents();

        QElapsedTimer timer;
        // The file is first loaded without a window, so the CPU cost of decoding alone can be set
        // beside that of opening the window.
        double cpu = CpuMs();
        {
            TokfOrder alone;
            alone.LoadFromFile(path);
        }
        const double loadCpuMs = CpuMs() - cpu;
        timer.start();
        cpu = CpuMs();
        TOrderForm* form = NewOrderForm(frame);
        if (!form->LoadFile(path))
            return 1;
        frame.AddChild(form);
        // Letting the event loop run once means the open time includes the window's first layout
        // and paint.
        QApplication::processEvents();
        const double openMs = timer.nsecsElapsed() / 1e6;
        const double openCpuMs = CpuMs() - cpu;

        // Page by page to the end, each page painted.
        QScrollBar* bar = form->ListView()->verticalScrollBar();
        int pages = 0;
        timer.restart();
        cpu = CpuMs();
        // Steps a page at a time; qMax(1, ...) keeps the loop moving when the page step is 0. With
        // maximum 100 and page step 30, the values are 0, 30, 60 and 90, giving 4 pages.
        for (int value = 0; value <= bar->maximum(); value += qMax(1, bar->pageStep()), ++pages) {
            bar->setValue(value);
            // repaint paints at once, inside the timed loop, rather than leaving it to a later
            // turn of the event loop.
            form->ListView()->viewport()->repaint();
        }
        const double scrollMs = timer.nsecsElapsed() / 1e6;
        const double scrollCpuMs = CpuMs() - cpu;

        // The longest wait between two turns of the event loop during the recalculation.
        qint64 longestGapMs = 0;
        int ticks = 0;
        QElapsedTimer sinceTick;
        QTimer probe;
        probe.setInterval(5);
        // Each tick records the time since the previous tick; the first tick only starts the
        // clock. Ticks fire only when the recalculation lets the event loop turn, so with no turns
        // both the count and the gap stay 0.
        QObject::connect(&probe, &QTimer::timeout, [&] {
            if (ticks++ > 0)
                longestGapMs = qMax(longestGapMs, sinceTick.elapsed());
            sinceTick.restart();
        });
        probe.start();
        timer.restart();
        cpu = CpuMs();
        // Timed until it returns; the probe can fire only on event-loop turns inside this call.
        form->RecalcItemClick();
        const double recalcMs = timer.nsecsElapsed() / 1e6;
        const double recalcCpuMs = CpuMs() - cpu;
        probe.stop();

        // One JSON line, so scripts can read all the figures at once.
        std::printf("{\"positions\": %d, \"open_ms\": %.1f, \"open_cpu_ms\": %.1f, \"scroll_pages\": %d, "
                    "\"scroll_ms\": %.1f, \"scroll_cpu_ms\": %.1f, \"recalc_ms\": %.1f, \"recalc_cpu_ms\": %.1f, "
                    "\"recalc_event_loop_turns\": %d, \"recalc_longest_gap_ms\": %lld, \"file_load_cpu_ms\": %.1f}\n",
                    form->Order().PositionCount(), openMs, openCpuMs, pages, scrollMs, scrollCpuMs, recalcMs,
                    recalcCpuMs, ticks, longestGapMs, loadCpuMs);
        form->Order().Clear();
        frame.CloseAllItemClick();
        InstallSetup(nullptr);
        SetPricingContext({});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", qPrintable(ErrorText(e)));
        return 1;
    }
    InstallMessageHandler(nullptr);
    return 0;
}
