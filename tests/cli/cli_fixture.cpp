/*
 * Sets up, once per test suite, a temporary work folder with a demo configuration installed by the
 * program itself, and starts the program for each command through Run with its registry pointed
 * into that folder. Work, WriteFile and Run dereference Dir, so they may only be called between
 * SetUpTestSuite and TearDownTestSuite. PrintedTotal and PrintedListTotal redo the printed totals
 * in whole kopecks, so tests compare exact sums instead of floating ones.
 */
#include "cli/cli_fixture.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <cmath>

// Static, so every test of a suite shares one folder and one install; each suite gets new ones in
// SetUpTestSuite.
std::unique_ptr<QTemporaryDir> CliTest::Dir;
std::unique_ptr<TTestDatabase> CliTest::Server;

void CliTest::SetUpTestSuite()
{
    Dir = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(Dir->isValid());
    // The demo settings go in first: the installer keeps a settings file it finds.
    ASSERT_TRUE(QDir().mkpath(Work(QStringLiteral("root/Catalog"))));
    ASSERT_TRUE(QFile::copy(QStringLiteral(DIRAVIR_DATA_DIR "/OKFurniture.ini"),
                            Work(QStringLiteral("root/Catalog/OKFurniture.ini"))));
    // The database is made before install, so its URL can be passed when the registry runs on
    // PostgreSQL.
    Server = std::make_unique<TTestDatabase>();
    QStringList args{QStringLiteral("install"),
                     QStringLiteral("--config"),
                     QStringLiteral("Демо"),
                     QStringLiteral("--root"),
                     Work(QStringLiteral("root")),
                     QStringLiteral("--catalog-from"),
                     QStringLiteral(DIRAVIR_DATA_DIR "/catalog"),
                     QStringLiteral("--default")};
    if (TTestDatabase::Postgres())
        args << QStringLiteral("--registry-url") << Server->Url();
    // Install runs through Run, so it writes the suite's registry.ini that later commands read.
    const TCliRun install = Run(args);
    ASSERT_EQ(install.Exit, 0) << install.Err.toStdString();
}

void CliTest::TearDownTestSuite()
{
    // Released in the reverse order of creation.
    Server.reset();
    Dir.reset();
}

QString CliTest::Work(const QString& name)
{
    return Dir->filePath(name);
}

// QFile opened WriteOnly truncates, so an existing file is replaced; the path is returned even
// when open failed, the failure being reported by EXPECT.
QString CliTest::WriteFile(const QString& name, const QByteArray& bytes)
{
    QFile file(Work(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return file.fileName();
}

QString CliTest::ReferenceOrder(const QString& name)
{
    return QStringLiteral(DIRAVIR_DATA_DIR "/orders/") + name;
}

double CliTest::PrintedTotal(const QJsonObject& order)
{
    // Rounds a ruble amount to kopecks in two steps: first to hundredths of a kopeck, which
    // absorbs binary error, then half up. For 12.345: 123450, plus 50 gives 123500, divided by 100
    // gives 1235 kopecks.
    const auto kopecks = [](double amount) { return (std::llround(amount * 10000) + 50) / 100; };
    long long net = 0;
    for (const QJsonValue& value : order[QStringLiteral("Positions")].toArray()) {
        const QJsonObject position = value.toObject();
        if (position[QStringLiteral("Included")].toBool())
            net += kopecks(position[QStringLiteral("Price")].toDouble()) * position[QStringLiteral("Number")].toInt();
    }
    // 20 per cent becomes 2000.
    const long long rate = std::llround(order[QStringLiteral("NDSTax")].toDouble() * 100); // hundredths of a per cent
    // Dividing by 10000 undoes both hundredths: a net of 100000 kopecks at 2000 gives (200000000 +
    // 5000) / 10000 = 20000 kopecks. VAT is added only when TotalNDS is set.
    const long long vat = order[QStringLiteral("TotalNDS")].toBool() ? (net * rate + 5000) / 10000 : 0;
    return static_cast<double>(net + vat) / 100;
}

double CliTest::PrintedListTotal(const QJsonObject& list)
{
    long long total = 0;
    for (const QJsonValue& value : list[QStringLiteral("Lines")].toArray()) {
        const QJsonObject line = value.toObject();
        const long long price = (std::llround(line[QStringLiteral("Price")].toDouble() * 10000) + 50) / 100;
        // Quantity can be fractional, so each line's product is rounded to kopecks before it is
        // summed.
        total += std::llround(static_cast<double>(price) * line[QStringLiteral("Quantity")].toDouble());
    }
    return static_cast<double>(total) / 100;
}

// Gives an empty object when the text is not a JSON object; on a parse error the first 400
// characters are shown.
QJsonObject CliTest::ParseJson(const QString& text)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << text.left(400).toStdString();
    return doc.object();
}

TCliRun CliTest::Run(const QStringList& args, const QString& standardOutput, const QString& registry)
{
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without a registry argument the suite's own one, so every command sees the configuration
    // installed for the suite.
    env.insert(QStringLiteral("DIRAVIR_REGISTRY"),
               registry.isEmpty() ? Work(QStringLiteral("registry.ini")) : registry);
    // The offscreen platform lets commands that draw, such as sketch, run without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    // Relative paths the program makes land in the work folder, which the damaged-configuration
    // test checks.
    process.setWorkingDirectory(Dir->path());
    // Output sent to a file is not read back, so Out stays empty.
    if (!standardOutput.isEmpty())
        process.setStandardOutputFile(standardOutput);
    process.start(QStringLiteral(DIRAVIR_CLI_PATH), args);
    TCliRun run;
    // After three minutes, or when the program could not start, Exit stays -1 with empty output.
    if (!process.waitForFinished(180000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // A crash gives -1 too, apart from any real exit code.
    run.Exit = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.Out = QString::fromUtf8(process.readAllStandardOutput());
    run.Err = QString::fromUtf8(process.readAllStandardError());
    return run;
}
