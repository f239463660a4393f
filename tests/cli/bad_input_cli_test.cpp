/*
 * Each test starts the program as a separate process through the fixture's Run and checks three
 * things: exit code 1, a message found in standard error, and that files which existed before are
 * byte for byte unchanged while new targets do not appear. The disk-full case needs a real full
 * file system, so TFullDisk mounts a small tmpfs and fills it; where mounting is not possible that
 * test skips. Orders are first built from a reference JSON by BuiltOrder, and the bad inputs are
 * then written beside them in the suite's work folder.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStorageInfo>
#include <QTemporaryDir>

#include "cli/cli_fixture.h"

// diravir-cli as a hostile user drives it: outputs that cannot be written, a full disk, a failed
// build, a file another process is changing, files that are no orders. Each fails with one clear
// message and exit code 1, and leaves what was on disk as it was.

namespace {

// Short form of QString::fromUtf8, used for every literal because the expected messages hold
// Cyrillic text.
QString S(const char* text) { return QString::fromUtf8(text); }

// Reads the whole file, or returns an empty array when it cannot be opened, so a missing file
// compares equal to an empty one.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A small file system of its own, mounted for the test and filled up but for a few bytes; where
// mounting is not allowed (not root, no tmpfs) the test is skipped.
class TFullDisk
{
public:
    // Mounts a 256 KiB tmpfs over the temporary folder; Mounted is set only when mount exits with
    // 0, and an invalid temporary folder leaves it false, so the test skips instead of filling the
    // real disk.
    TFullDisk()
    {
        if (!Dir.isValid())
            return;
        Mounted = QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                                               QStringLiteral("size=256k"), QStringLiteral("tmpfs"), Dir.path()}) == 0;
    }
    // A destructor body runs before the members are destroyed, so the file system is unmounted
    // first and the QTemporaryDir member then removes the folder from the disk beneath.
    ~TFullDisk()
    {
        if (Mounted)
            QProcess::execute(QStringLiteral("umount"), {Dir.path()});
    }
    // Read by the test to decide whether to skip; false when the folder could not be made or mount
    // failed.
    bool Mounted = false;
    // With an empty name this gives the mount folder itself, which the last check of the disk test
    // lists.
    QString File(const QString& name) const { return Dir.filePath(name); }
    // Fills the disk up to the last few hundred bytes.
    void Fill()
    {
        // Writes 4 KiB blocks until one write comes back short or a flush fails; the flush is
        // needed because QFile buffers, and without it a write could report success into memory
        // before the disk refused it.
        QFile filler(File(QStringLiteral("filler")));
        filler.open(QIODevice::WriteOnly | QIODevice::Append);
        const QByteArray block(4096, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        filler.close();
        // A second file then takes single bytes, using up the space smaller than a block that the
        // first loop left.
        QFile small(File(QStringLiteral("filler2")));
        small.open(QIODevice::WriteOnly | QIODevice::Append);
        while (small.write("x", 1) == 1 && small.flush()) {
        }
    }

private:
    QTemporaryDir Dir;
};

} // namespace

class BadInputCli : public CliTest
{
protected:
    // A built reference order in the work folder.
    static QString BuiltOrder(const QString& name)
    {
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions that
        // return void; a failed build is reported and the path is still returned.
        const QString out = Work(name);
        const TCliRun build = Run({S("order"), S("build"), ReferenceOrder(S("ref-02-tt-700x1400.json")), out});
        EXPECT_EQ(build.Exit, 0) << build.Err.toStdString();
        return out;
    }
};

TEST_F(BadInputCli, StandardOutputThatCannotBeWrittenFailsTheCommand)
{
    if (!QFileInfo::exists(S("/dev/full")))
        GTEST_SKIP() << "no /dev/full on this system";
    // The order and the selection are made first with normal output, so each command below has
    // real input and can fail only at writing.
    const QString order = BuiltOrder(S("out-full.kfo370"));
    // The %1 puts the built order's path into the selection's Orders list.
    const QString selectionJson = WriteFile(S("sel-full.json"), QStringLiteral(R"({"No": "S1", "Orders": ["%1"]})").arg(order).toUtf8());
    const QString selection = Work(S("sel-full.kfs370"));
    ASSERT_EQ(Run({S("selection"), S("build"), selectionJson, selection}).Exit, 0);
    // Every command here prints its result to standard output, the build included.
    const QStringList commands[] = {
        {S("order"), S("show"), order},
        {S("order"), S("show"), order, S("--json")},
        {S("order"), S("matlist"), order, S("--csv")},
        {S("order"), S("recalc"), order},
        {S("order"), S("build"), ReferenceOrder(S("ref-02-tt-700x1400.json")), Work(S("out-full2.kfo370"))},
        {S("selection"), S("show"), selection},
        {S("selection"), S("matlist"), selection, S("--json")},
        {S("paradox"), S("dump"), QStringLiteral(DIRAVIR_FIXTURES_DIR "/paradox/country.db")},
    };
    for (const QStringList& args : commands) {
        // Standard output goes to /dev/full, where every write fails with "no space left on
        // device"; the command's own work can succeed, yet it must exit with 1 and say that the
        // output could not be written.
        const TCliRun run = Run(args, S("/dev/full"));
        EXPECT_EQ(run.Exit, 1) << args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(run.Err.contains(S("Ошибка записи в стандартный вывод: нет места на диске"))) << run.Err.toStdString();
    }
}

TEST_F(BadInputCli, AFullDiskFailsTheSaveAndKeepsThePreviousFile)
{
    // The object lives to the end of the test, so the small file system stays mounted for every
    // step and is unmounted on any return, a skip included.
    TFullDisk disk;
    if (!disk.Mounted)
        GTEST_SKIP() << "a small file system cannot be mounted here (needs root and tmpfs)";
    // The order lives in the normal work folder; only the outputs go to the small disk.
    const QString order = BuiltOrder(S("out-disk.kfo370"));
    // The picture is saved before the disk is filled, so a previous file exists for the failed
    // sketch later to overwrite.
    const QString png = disk.File(S("sketch.png"));
    ASSERT_EQ(Run({S("sketch"), order, S("001"), S("--png"), png}).Exit, 0);
    const QByteArray picture = ReadAll(png);
    ASSERT_FALSE(picture.isEmpty());
    const QString selectionJson = WriteFile(S("sel-disk.json"), QStringLiteral(R"({"No": "S1", "Orders": ["%1"]})").arg(order).toUtf8());
    disk.Fill();

    // Neither the output nor its lock file may remain after the failed save.
    const TCliRun selection = Run({S("selection"), S("build"), selectionJson, disk.File(S("s.kfs370"))});
    EXPECT_EQ(selection.Exit, 1);
    EXPECT_TRUE(selection.Err.contains(S("нет места на диске"))) << selection.Err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(disk.File(S("s.kfs370.lock"))));
    EXPECT_FALSE(QFileInfo::exists(disk.File(S("s.kfs370"))));

    const TCliRun build = Run({S("order"), S("build"), ReferenceOrder(S("ref-02-tt-700x1400.json")), disk.File(S("o.kfo370"))});
    EXPECT_EQ(build.Exit, 1);
    EXPECT_TRUE(build.Err.contains(S("нет места на диске"))) << build.Err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(disk.File(S("o.kfo370"))));

    // Both forms at 2000x2000, larger than the first picture, so the output cannot fit in what
    // Fill left; the PNG target is the existing picture.
    for (const char* option : {"--png", "--pdf"}) {
        const QString target = QString::fromLatin1(option) == S("--png") ? png : disk.File(S("sketch.pdf"));
        const TCliRun sketch = Run({S("sketch"), order, S("001"), QString::fromLatin1(option), target, S("--size"), S("2000x2000")});
        EXPECT_EQ(sketch.Exit, 1) << option;
        EXPECT_TRUE(sketch.Err.contains(S("нет места на диске"))) << sketch.Err.toStdString();
    }
    // The failed PNG save must leave the earlier picture's bytes as they were.
    EXPECT_EQ(ReadAll(png), picture);
    EXPECT_FALSE(QFileInfo::exists(disk.File(S("sketch.pdf"))));
    // Any count above three would mean that a temporary, partial or lock file stayed on the disk.
    EXPECT_EQ(QDir(disk.File(QString())).entryList(QDir::Files).size(), 3); // the picture and the two fillers
}

// A failed build or recalculation writes nothing: an earlier file stays as it was.
TEST_F(BadInputCli, AFailedBuildWritesNothing)
{
    // The order is built once, and each bad case then tries to build into the same path.
    const QString out = BuiltOrder(S("out-failed.kfo370"));
    const QByteArray before = ReadAll(out);
    // Each case is a label for the failure messages, a JSON input and a part of the expected
    // message: a VAT rate far out of range, an unknown fittings system, and a customer name whose
    // character the message must name with its code point.
    struct TCase
    {
        const char* What;
        QByteArray Json;
        const char* Says;
    } cases[] = {
        {"VAT rate", QByteArray(R"({"NDSTax": 1e308})"), "NDSTax: ставка НДС должна быть от 0 до 100"},
        {"fittings system", QByteArray(R"({"FurnSys": "NOSUCH"})"), "FurnSys: система фурнитуры «NOSUCH» не найдена"},
        {"text", QByteArray(R"({"Customer": "Zoë 中文 😀"})"), "Customer: символ «ë» (U+00EB)"},
    };
    for (const TCase& c : cases) {
        // bad.json is rewritten for each case, and the output path is the order already built.
        const TCliRun run = Run({S("order"), S("build"), WriteFile(S("bad.json"), c.Json), out});
        EXPECT_EQ(run.Exit, 1) << c.What;
        EXPECT_TRUE(run.Err.contains(QString::fromUtf8(c.Says))) << c.What << ": " << run.Err.toStdString();
        // The failed build must leave the earlier file byte for byte as it was.
        EXPECT_EQ(ReadAll(out), before) << c.What;
    }
}

// Whoever changes a document holds its lock from reading to saving; a second writer is told who
// holds it and changes nothing.
TEST_F(BadInputCli, ASecondWriterIsToldWhoHoldsTheFile)
{
    const QString order = BuiltOrder(S("out-locked.kfo370"));
    const QByteArray before = ReadAll(order);
    {
        // The same lock-file name the program uses beside a document; the check at the end shows
        // that the program removes it after a successful save.
        QLockFile lock(order + S(".lock"));
        // A timeout of 0 takes the lock at once or fails, without waiting.
        ASSERT_TRUE(lock.tryLock(0));
        for (const QStringList& args : {QStringList{S("order"), S("recalc"), order},
                                        QStringList{S("order"), S("build"), ReferenceOrder(S("ref-01-tt-500x600.json")), order}}) {
            const TCliRun run = Run(args);
            EXPECT_EQ(run.Exit, 1) << args.join(QLatin1Char(' ')).toStdString();
            // QLockFile records the holder's process id in the lock file, so the message must give
            // this test's own pid.
            EXPECT_TRUE(run.Err.contains(S("изменяет другой процесс: процесс %1").arg(QCoreApplication::applicationPid())))
                << run.Err.toStdString();
        }
        // Neither refused writer may have touched the order while the lock was held.
        EXPECT_EQ(ReadAll(order), before);
    }
    // Leaving the block destroyed the QLockFile and released the lock, so the same recalculation
    // now succeeds.
    EXPECT_EQ(Run({S("order"), S("recalc"), order}).Exit, 0);
    EXPECT_FALSE(QFileInfo::exists(order + S(".lock")));
}

// A file that is no order says what it is, once.
TEST_F(BadInputCli, FilesThatAreNoOrdersSaySo)
{
    // A JSON order under the saved-order extension, so the refusal has to come from the content,
    // not from the name.
    const QString json = WriteFile(S("looks.kfo370"), ReadAll(ReferenceOrder(S("ref-02-tt-700x1400.json"))));
    // A folder named like an order file.
    QDir().mkpath(Work(S("folder.kfo370")));
    struct TCase
    {
        QString Path;
        const char* Says;
    } cases[] = {
        {json, "Ошибка загрузки заказа!\n(Файл не является файлом заказа)"},
        {Work(S("folder.kfo370")), "это папка, а не файл"},
        {S("/dev/null"), "не является обычным файлом"},
        {Work(S("none.kfo370")), "файл не найден"},
    };
    // For each of the four paths, the missing file included, the load-error headline must appear
    // exactly once, with its reason after it.
    for (const TCase& c : cases) {
        const TCliRun run = Run({S("order"), S("show"), c.Path});
        EXPECT_EQ(run.Exit, 1);
        EXPECT_TRUE(run.Err.contains(QString::fromUtf8(c.Says))) << run.Err.toStdString();
        EXPECT_EQ(run.Err.count(S("Ошибка загрузки заказа!")), 1) << run.Err.toStdString();
    }
}

// A folder value of the configuration damaged in the per-user registry stops every command with
// the configuration's name, the key and the value; nothing is made where the command was started
// and nothing is registered there a second time.
TEST_F(BadInputCli, ADamagedFolderValueStopsEveryCommand)
{
    // The suite's registry as written by install in SetUpTestSuite; each damaged copy is made from
    // it.
    QFile good(Work(S("registry.ini")));
    ASSERT_TRUE(good.open(QIODevice::ReadOnly));
    const QString settings = QString::fromUtf8(good.readAll());
    const QString order = BuiltOrder(S("out-damaged-config.kfo370"));
    // A relative name, text shaped like format specifiers, and -2147483649, one below the smallest
    // 32-bit int.
    for (const QString& value : {S("srv-typo"), S("%s%n"), S("-2147483649")}) {
        QString damaged = settings;
        // In multiline mode the pattern matches the whole OKFServerName line, and \1 keeps
        // everything up to the equals sign, so only the value is replaced.
        damaged.replace(QRegularExpression(S("(?m)^(.*OKFServerName=).*$")), S("\\1") + value);
        // Were the key missing, the replacement would change nothing and the case would test the
        // good registry.
        ASSERT_NE(damaged, settings);
        const QString registry = WriteFile(S("damaged.ini"), damaged.toUtf8());
        for (const QStringList& args :
             {QStringList{S("registry"), S("list")}, QStringList{S("registry"), S("add"), order},
              QStringList{S("order"), S("show"), order}}) {
            // The damaged registry is passed as the third argument, with standard output read
            // back.
            const TCliRun run = Run(args, {}, registry);
            EXPECT_EQ(run.Exit, 1) << args.join(u' ').toStdString();
            EXPECT_TRUE(run.Err.contains(
                S("Конфигурация «Демо»: папка OKFServerName=\"%1\" не является полным путем к папке.").arg(value)))
                << run.Err.toStdString();
            // The failure must come before anything is printed.
            EXPECT_TRUE(run.Out.isEmpty()) << run.Out.toStdString();
        }
        // The run's working folder is the work folder, so a relative value taken as a folder would
        // appear there as Work(value).
        EXPECT_FALSE(QFileInfo::exists(Work(value))) << value.toStdString();
        EXPECT_FALSE(QFileInfo::exists(Work(S("Orders"))));
    }
}

// What the registry would cut or the catalogue lacks is refused at the door, with the limit.
TEST_F(BadInputCli, NumbersAndColoursTheStoreCannotKeepAreRefused)
{
    // None of the cases may create this file.
    const QString out = Work(S("out-refused.kfo370"));
    // The long order number has 33 characters, as the message says; its UTF-8 bytes would count
    // far more, since each Cyrillic letter takes two, so the limit is counted in characters.
    struct TCase
    {
        const char* What;
        QStringList Args;
        const char* Says;
    } const cases[] = {
        {"long number in JSON",
         {S("order"), S("build"), WriteFile(S("long.json"), R"({"No": "ЗАКАЗ-2026-0001-ИВАНОВ-ДОМ-ОКНА-1"})"), out},
         "No: номер заказа длиннее 30 символов (33), реестр заказов хранит не более 30"},
        {"inner profile colour",
         {S("order"), S("build"), WriteFile(S("colour.json"), R"({"InnerProfColor": "NOPE"})"), out},
         "InnerProfColor: цвет «NOPE» не найден в каталоге"},
        {"outer profile colour",
         {S("order"), S("build"), WriteFile(S("colour2.json"), R"({"OuterProfColor": "NOPE"})"), out},
         "OuterProfColor: цвет «NOPE» не найден в каталоге"},
        {"long number to delete",
         {S("registry"), S("delete"), S("ЗАКАЗ-2026-0001-ИВАНОВ-ДОМ-ОКНА-1")},
         "Номер заказа длиннее 30 символов (33): реестр заказов хранит номера не длиннее 30."},
    };
    for (const TCase& c : cases) {
        const TCliRun run = Run(c.Args);
        EXPECT_EQ(run.Exit, 1) << c.What;
        EXPECT_TRUE(run.Err.contains(QString::fromUtf8(c.Says))) << c.What << ": " << run.Err.toStdString();
        // For the registry delete case no file is involved and this holds trivially; the build
        // cases must be refused before anything is written.
        EXPECT_FALSE(QFileInfo::exists(out)) << c.What;
    }
}
