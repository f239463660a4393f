// Order registry figures on each engine: re-reading a registry of 10,000 orders, and rows
// registered per second by one writer and by two writers at once (separate processes, as two
// seats are). SQLite always; PostgreSQL when a URL is given (or DIRAVIR_TEST_PG_URL is set, as
// scripts/with-postgres.sh does):
//   bash scripts/with-postgres.sh build/bench/bench_registry
//   build/bench/bench_registry --url postgresql://diravir@127.0.0.1:5432/bench
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "catalog/data_module.h"
#include "foundation/error.h"
#include "platform/db/database.h"

namespace {

// Appends `count` rows numbered PREFIX-0, PREFIX-1, ..., each its own save, as registering does.
void Register(TTable& table, const QString& prefix, int count)
{
    // Each Append and Post is its own save. Figures wraps its 10,000 rows in one transaction,
    // while the writer processes do not.
    for (int i = 0; i < count; ++i) {
        table.Append();
        // With prefix "W1" and i = 5 the number is "W1-5".
        table.FieldByName(QStringLiteral("No")).SetAsString(QStringLiteral("%1-%2").arg(prefix).arg(i));
        table.FieldByName(QStringLiteral("Customer")).SetAsString(QStringLiteral("Заказчик %1").arg(i));
        // i % 97 gives 97 different objects, repeated.
        table.FieldByName(QStringLiteral("Object")).SetAsString(QStringLiteral("Объект %1").arg(i % 97));
        // Dates cycle over 365 consecutive days from a fixed start.
        table.FieldByName(QStringLiteral("RegDate")).SetAsDate(QDate(2026, 1, 1).addDays(i % 365));
        table.FieldByName(QStringLiteral("Cost")).SetAsFloat(1000 + i);
        // arg fills the lowest placeholder %1, and the extra leading % stays as written: prefix
        // "R" and i = 3 give "%R-3.KFO370".
        table.FieldByName(QStringLiteral("OrderFile")).SetAsString(QStringLiteral("%%1-%2.KFO370").arg(prefix).arg(i));
        table.Post();
    }
}

// Body of a child process: main runs it for --writer PLACE PREFIX COUNT. A TError thrown here
// reaches main, which exits with 1, and the parent then treats the writer as failed.
int Writer(const QString& place, const QString& prefix, int count)
{
    TDM dm;
    dm.ConnectRegistry(place);
    dm.T_OrderList.Open();
    Register(dm.T_OrderList, prefix, count);
    return 0;
}

void ClearRegistry(const QString& place)
{
    TDM dm;
    dm.ConnectRegistry(place);
    // Deletes every row, so each measurement starts from an empty registry.
    dm.DB_Registry.Exec(QStringLiteral("DELETE FROM \"OrderLst\""));
}

// Rows per second of `writers` processes registering `each` rows at once.
double WritersRate(const QString& place, int writers, int each)
{
    // The registry is emptied first, so the writers insert into an empty table.
    ClearRegistry(place);
    std::vector<std::unique_ptr<QProcess>> processes;
    QElapsedTimer clock;
    clock.start();
    // All writers are started before any is awaited, so they run at the same time; the clock also
    // covers their process start-up.
    for (int w = 0; w < writers; ++w) {
        auto p = std::make_unique<QProcess>();
        p->setProcessChannelMode(QProcess::ForwardedChannels);
        // The benchmark starts itself again in writer mode; each writer gets its own prefix W0, W1
        // and so on, so their order numbers differ.
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--writer"), place, QStringLiteral("W%1").arg(w), QString::number(each)});
        processes.push_back(std::move(p));
    }
    for (auto& p : processes)
        if (!p->waitForFinished(-1) || p->exitCode() != 0)
            throw TError(QStringLiteral("a writer failed"));
    // For example, 2 writers × 1000 rows in 4000 ms give 500 rows/s; the max with 1 avoids
    // dividing by zero under a millisecond.
    return writers * each * 1000.0 / std::max<qint64>(1, clock.elapsed());
}

void Figures(const QString& engine, const QString& place)
{
    const int orders = 10000;
    ClearRegistry(place);
    TDM dm;
    dm.ConnectRegistry(place);
    TTable& table = dm.T_OrderList;
    table.Open();
    // The 10,000 rows go in under one transaction; only the refreshes below are timed.
    dm.DB_Registry.BeginTransaction();
    Register(table, QStringLiteral("R"), orders);
    dm.DB_Registry.Commit();
    std::vector<qint64> times;
    // Seven refreshes; after sorting, element 3 is the median.
    for (int round = 0; round < 7; ++round) {
        QElapsedTimer clock;
        clock.start();
        table.Refresh();
        times.push_back(clock.nsecsElapsed());
    }
    std::sort(times.begin(), times.end());
    std::printf("%-10s refresh of %d orders: %.1f ms (median of %zu)\n", qPrintable(engine), table.RecordCount(),
                times[times.size() / 2] / 1e6, times.size());
    // The table is closed and the connection dropped before the writer processes start, so this
    // process holds no connection while they write.
    table.Close();
    dm.Disconnect();
    for (int writers : {1, 2})
        std::printf("%-10s %d writer(s), 1000 registrations each: %.0f registrations/s\n", qPrintable(engine), writers,
                    WritersRate(place, writers, 1000));
    ClearRegistry(place);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    try {
        // Exactly four arguments beginning with --writer switch to writer mode.
        if (args.size() == 4 && args[0] == QLatin1String("--writer"))
            return Writer(args[1], args[2], args[3].toInt());
        QString url = qEnvironmentVariable("DIRAVIR_TEST_PG_URL");
        // A --url on the command line overrides the environment variable.
        if (args.size() == 2 && args[0] == QLatin1String("--url"))
            url = args[1];
        QTemporaryDir dir;
        Figures(QStringLiteral("SQLite"), dir.filePath(QStringLiteral("Registry")));
        if (!url.isEmpty())
            Figures(QStringLiteral("PostgreSQL"), url);
        else
            std::printf("PostgreSQL: no URL given (--url or DIRAVIR_TEST_PG_URL)\n");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
