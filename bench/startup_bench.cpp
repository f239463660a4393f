// Start-up of the application on the offscreen platform, from the process start to the main
// window shown, on a freshly installed demo configuration and optionally on a larger catalogue:
//   bench_startup [--store CATALOG.sqlite] [--runs N]
// Prints the wall and processor milliseconds of every run and their medians.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "catalog/catalog_schema.h"

namespace {
// Upper middle value for an even count; 0 for no values.
double Median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Runs a helper to the end and waits up to 600,000 ms. On a timeout or a non-zero exit it prints
// the helper's standard output and returns false. Its standard error goes straight to ours.
bool Run(const QString& program, const QStringList& args, const QProcessEnvironment& env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.start(program, args);
    if (!p.waitForFinished(600000) || p.exitCode() != 0) {
        std::fprintf(stderr, "%s failed: %s\n", qPrintable(program), p.readAllStandardOutput().constData());
        return false;
    }
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QString store;
    int runs = 3;
    const QStringList args = app.arguments();
    // Options are read in pairs, and a last option without a value is ignored. "--runs 0" gives
    // max(1, 0) = 1 run.
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--store"))
            store = args[i + 1];
        else if (args[i] == QLatin1String("--runs"))
            runs = std::max(1, args[i + 1].toInt());
    }
    // The programs are looked for in ../src, relative to this benchmark's own folder.
    const QString bin = QDir(app.applicationDirPath()).filePath(QStringLiteral("../src"));
    QTemporaryDir work;
    const QString root = work.filePath(QStringLiteral("root"));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The programs' DIRAVIR_REGISTRY points at a file in the temporary folder, which is removed
    // with it.
    env.insert(QStringLiteral("DIRAVIR_REGISTRY"), work.filePath(QStringLiteral("registry.ini")));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // A demo configuration is installed first; if that fails, nothing is measured.
    if (!Run(QDir(bin).filePath(QStringLiteral("diravir-cli")),
             {QStringLiteral("install"), QStringLiteral("--config"), QStringLiteral("Bench"), QStringLiteral("--root"), root,
              QStringLiteral("--catalog-from"), QStringLiteral(DIRAVIR_DATA_DIR "/catalog"), QStringLiteral("--default")},
             env))
        return 1;
    if (!store.isEmpty()) {
        // The installed catalogue store is replaced by the given file. The target is removed first
        // because QFile::copy does not overwrite an existing file.
        const QString target = QDir(root).filePath(QStringLiteral("Catalog/") + QString::fromLatin1(CatalogStoreFile));
        QFile::remove(target);
        if (!QFile::copy(store, target)) {
            std::fprintf(stderr, "cannot copy %s\n", qPrintable(store));
            return 1;
        }
    }
    // Set only after installation, so only the timed start-ups carry the probe variable.
    env.insert(QStringLiteral("DIRAVIR_STARTUP_PROBE"), QStringLiteral("1"));
    std::vector<double> wall, cpu;
    for (int r = 0; r < runs; ++r) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QElapsedTimer timer;
        timer.start();
        p.start(QDir(bin).filePath(QStringLiteral("diravir")));
        QByteArray line;
        // Reads until a full line arrives, the process ends or 120 s pass.
        while (!line.contains('\n') && p.state() != QProcess::NotRunning && timer.elapsed() < 120000) {
            p.waitForReadyRead(100);
            line += p.readAllStandardOutput();
        }
        // Wall time is taken when the line arrives, not when the process exits.
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        if (!line.startsWith("main_window_shown_cpu_ms ")) {
            std::fprintf(stderr, "the main window was not shown: %s\n", line.constData());
            p.kill();
            return 1;
        }
        wall.push_back(ms);
        // Skips the 25 characters of "main_window_shown_cpu_ms " and reads the number after them.
        cpu.push_back(line.mid(25).trimmed().toDouble());
        // The process gets 20 s to exit on its own before it is killed.
        if (!p.waitForFinished(20000))
            p.kill();
        std::printf("run %d: startup_ms %.1f startup_cpu_ms %.1f\n", r + 1, wall.back(), cpu.back());
    }
    // A JSON summary line; "demo" stands in the store field when no store was given.
    std::printf("{\"store\": \"%s\", \"startup_ms\": %.1f, \"startup_cpu_ms\": %.1f}\n",
                store.isEmpty() ? "demo" : qPrintable(store), Median(wall), Median(cpu));
    return 0;
}
