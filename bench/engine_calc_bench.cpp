// Recalculates the demo reference positions over a scaled copy of the demo catalogue and prints
// how many sashes the engine calculates per second, with the tables' index narrowing on and off.
// Usage: bench_engine_calc [SCALE [DEMO_CATALOG_DIR]]   (SCALE 100 = at least 100,000 FrnArt rows)
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

#include "catalog/catalog_import.h"
#include "catalog/data_module.h"
#include "catalog/demo_generator.h"
#include "engine/engine_hooks.h"
#include "engine/fittings_engine.h"
#include "foundation/error.h"
#include "model/construction.h"
#include "model/currency_list.h"
#include "model/order.h"
#include "model/order_json.h"
#include "model/pricing.h"

namespace {

using TClock = std::chrono::steady_clock;

double Seconds(TClock::time_point from) { return std::chrono::duration<double>(TClock::now() - from).count(); }
double CpuSeconds() { return static_cast<double>(std::clock()) / CLOCKS_PER_SEC; }

class TCountingChooser final : public TArticleChooser
{
public:
    int Questions = 0;
    bool Choose(TTable&, const QString&, const QStringList&, const QString&, const QString&) override
    {
        ++Questions;
        return true;
    }
};

// One reference position, ready to be set on a construction of a given catalogue copy.
struct TReference
{
    TOutlineShape Shape;
    std::uint8_t Arrangement = arSingle;
    int DornType = 0;
    TFittingsChoice Choice;
    QString Inner, Outer;
};

// The positions of the reference documents, read as diravir-cli reads them.
std::vector<TReference> ReadReferences(const QString& ordersDir)
{
    std::vector<TReference> refs;
    const QDir dir(ordersDir);
    // Files are listed in name order, so the sequence of references, and with it the order in
    // which Run cycles through them, is the same on every run.
    for (const QString& name : dir.entryList({QStringLiteral("ref-*.json")}, QDir::Files, QDir::Name)) {
        // Names ending in .expected.json also match the ref-*.json pattern but are not inputs, so
        // they are skipped.
        if (name.endsWith(QStringLiteral(".expected.json")))
            continue;
        QFile f(dir.filePath(name));
        // An unreadable file is skipped without a message; if no file yields a position, the list
        // stays empty and main stops with an error.
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const TOrderInput order = ReadOrderInput(f.readAll(), {});
        for (const TPositionInput& pos : order.Positions) {
            TReference r;
            r.Shape = pos.Shape;
            r.Arrangement = pos.Arrangement;
            // Dorn type and both profile colours come from the order header, so every position of
            // one reference file shares them.
            r.DornType = order.Header[QStringLiteral("DornType")].toInt();
            r.Inner = order.Header[QStringLiteral("InnerProfColor")].toString();
            r.Outer = order.Header[QStringLiteral("OuterProfColor")].toString();
            r.Choice = pos.Fittings;
            refs.push_back(r);
        }
    }
    return refs;
}

// The same choice in catalogue copy c: complect codes suffixed, the fittings system shifted.
TComplectChoice InCopy(TComplectChoice c, int copy)
{
    // Copy 0 is the demo catalogue itself, whose codes carry no suffix.
    if (copy == 0)
        return c;
    // For copy 3 the suffix is ".3", so a complect code "X" becomes "X.3".
    const QString suffix = QStringLiteral(".%1").arg(copy);
    for (QString* code : {&c.MainComplect, &c.HingeComplect, &c.HandleComplect, &c.LockComplect, &c.CylinderComplect,
                          &c.CloserComplect, &c.LatchComplect})
        if (!code->isEmpty())
            *code += suffix;
    for (QString& extra : c.ExtraComplects)
        if (!extra.isEmpty())
            extra += suffix;
    return c;
}

struct TRunResult
{
    int Sashes = 0;
    int Failures = 0;
    double Wall = 0;
    double Cpu = 0;
    QString FirstFailure;
};

// Sets `positions` fittings one after another, each on a fresh construction of one shared order,
// and returns the sashes calculated, the failures and the wall and CPU time. Position k takes
// reference k mod refs.size(), so refs must not be empty.
TRunResult Run(const std::vector<TReference>& refs, int positions, int copies)
{
    TRunResult result;
    TokfOrder order;
    const TClock::time_point start = TClock::now();
    const double cpu = CpuSeconds();
    for (int k = 0; k < positions; ++k) {
        const TReference& r = refs[static_cast<size_t>(k) % refs.size()];
        // Multiplying by 37 spreads neighbouring positions over the copies instead of walking
        // through them in turn. With 100 copies, positions 0, 1 and 2 land on copies 0, 37 and 74.
        // The long long cast keeps k * 37 from overflowing int.
        const int copy = static_cast<int>((static_cast<long long>(k) * 37) % copies);
        order.InnerProfColor = r.Inner;
        order.OuterProfColor = r.Outer;
        // A new construction for each position, so nothing from the previous calculation carries
        // over; the order is shared only for the profile colours set just above.
        TokfConstruction c(&order);
        c.Arrangement = r.Arrangement;
        c.BuildOutline(r.Shape, r.DornType);
        TFittingsChoice choice = r.Choice;
        // The fittings system number moves by 1000 per copy: system "110" in copy 2 becomes
        // "2110". Copy 0 keeps the original string.
        if (copy > 0)
            choice.FurnSys = QString::number(choice.FurnSys.toInt() + copy * 1000);
        choice.First = InCopy(choice.First, copy);
        choice.Second = InCopy(choice.Second, copy);
        try {
            c.SetFittings(choice);
            // Sashes are counted only after SetFittings returns. Failed positions therefore add
            // nothing, and the rates cover successful calculations only: one sash for arSingle,
            // two for any other arrangement.
            result.Sashes += r.Arrangement == arSingle ? 1 : 2;
        } catch (const TError& e) {
            // Only the first failure's message is kept; later failures just raise the count.
            if (result.Failures++ == 0)
                result.FirstFailure = e.Message();
        }
    }
    result.Wall = Seconds(start);
    result.Cpu = CpuSeconds() - cpu;
    return result;
}

void Print(const char* label, const TRunResult& r)
{
    // Rates divide the run's sashes by its wall or CPU seconds. Those seconds include building the
    // outlines, not SetFittings alone.
    std::printf("%-26s %6d sashes in %7.3f s wall, %7.3f s cpu: %9.0f sashes/s (cpu %9.0f/s), %d failed\n", label,
                r.Sashes, r.Wall, r.Cpu, r.Sashes / r.Wall, r.Sashes / r.Cpu, r.Failures);
    if (r.Failures)
        std::printf("  first failure: %s\n", qPrintable(r.FirstFailure));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // SCALE defaults to 100; std::atoi gives 0 for text that is not a number.
    const int scale = argc > 1 ? std::atoi(argv[1]) : 100;
    // Without a second argument the folder is looked up; an empty result means none was found.
    const QString demo = argc > 2 ? QString::fromLocal8Bit(argv[2]) : FindDemoCatalogDir();
    if (demo.isEmpty()) {
        std::fprintf(stderr, "demo catalogue not found; pass its folder as the second argument\n");
        return 1;
    }
    try {
        // The generated CSV files and the imported catalogue both live in this temporary
        // directory, which is removed when the try block ends.
        QTemporaryDir dir;
        const QString csv = dir.filePath(QStringLiteral("csv"));
        const QString cat = dir.filePath(QStringLiteral("cat"));
        QDir().mkpath(csv);
        TClock::time_point t = TClock::now();
        // The report's copy count later bounds the copy numbers Run spreads the positions over.
        const TScaledCatalogReport report = GenerateScaledCatalog(demo, scale, csv);
        std::printf("scaled catalogue: %d copies, %lld FrnArt, %lld FrnSet, %lld Catalog rows (%.1f s)\n", report.Copies,
                    report.RowsOf(QStringLiteral("FrnArt")), report.RowsOf(QStringLiteral("FrnSet")),
                    report.RowsOf(QStringLiteral("Catalog")), Seconds(t));
        t = TClock::now();
        ImportCatalog(csv, cat);
        std::printf("import: %.1f s\n", Seconds(t));
        auto dm = std::make_unique<TDM>();
        t = TClock::now();
        dm->ConnectCatalog(cat);
        dm->OpenCatalogTables();
        std::printf("open: %.2f s\n", Seconds(t));

        // The engine, the counting chooser and a debug source that reports false on every query
        // are all in place before the first calculation.
        Engine::RegisterFittingsEngine();
        TCountingChooser chooser;
        Engine::SetArticleChooser(&chooser);
        Engine::SetDebugModeSource([] { return false; });
        TokfCurrencyList rates;
        TakeSnapshot(rates);
        // The same three fields that order_window_bench fills from an order's Currency, NDSTax and
        // Currencies. Here they are currency 1, tax 0 and the snapshot just taken.
        SetPricingContext({1, 0, &rates});

        // The reference orders are read from the orders folder beside the demo catalogue folder.
        const std::vector<TReference> refs = ReadReferences(demo + QStringLiteral("/../orders"));
        if (refs.empty())
            throw TError(QStringLiteral("no reference positions beside the demo catalogue"));
        std::printf("%zu reference positions, spread over the %d catalogue copies\n", refs.size(), report.Copies);

        // The result is discarded. These 50 positions build the equality indexes, so the timed run
        // that follows does not pay for them.
        Run(refs, 50, report.Copies); // warm-up: builds the equality indexes
        // The scanned run below covers only 80 positions. The comparison uses rates, not totals,
        // so the two runs need not be the same length.
        const TRunResult narrowed = Run(refs, 4000, report.Copies);
        Print("index narrowing on:", narrowed);
        // Narrowing stays off on every catalogue table for the rest of the program, so this must
        // come after the narrowed run.
        for (TTable* table : dm->CatalogTables())
            table->SetIndexNarrowing(false);
        const TRunResult scanned = Run(refs, 80, report.Copies);
        Print("index narrowing off:", scanned);
        // A ratio of CPU rates: for example, 2000 sashes/s with narrowing on against 50 with it
        // off prints 40.0.
        std::printf("ratio on/off (cpu): %.1f\n", (narrowed.Sashes / narrowed.Cpu) / (scanned.Sashes / scanned.Cpu));
        std::printf("chooser questions: %d\n", chooser.Questions);

        // Clears the hooks set above while the chooser and rates they were given are still alive,
        // and before the data module is destroyed.
        SetPricingContext({});
        Engine::SetArticleChooser(nullptr);
        Engine::SetDebugModeSource({});
        RegisterFittingsCalculator(nullptr);
        dm.reset();
    } catch (const TError& e) {
        std::fprintf(stderr, "%s\n", qPrintable(e.Message()));
        return 1;
    }
    return 0;
}
