#include <gtest/gtest.h>

#include "support/shared_fixtures.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "catalog/catalog_import.h"
#include "catalog/data_module.h"
#include "foundation/error.h"
#include "support/scripted_messages.h"

namespace {
void Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QString CopyMinimal(const QTemporaryDir& dir)
{
    static int copies = 0;
    const QString to = dir.filePath(QStringLiteral("src%1").arg(++copies));
    QDir().mkpath(to);
    const QDir from(QStringLiteral(DIRAVIR_TEST_DATA_DIR "/catalog_min"));
    for (const QString& f : from.entryList(QDir::Files))
        QFile::copy(from.filePath(f), QDir(to).filePath(f));
    return to;
}
} // namespace

TEST(CatalogImport, ReportsTablesAndUnknownColumns)
{
    QTemporaryDir dir;
    const QString src = CopyMinimal(dir);
    Write(QDir(src).filePath(QStringLiteral("COLORSET.csv")), "Name,Extra,Color\r\nWhite,x,W\r\n\"Black, deep\",,BL\r\n");
    int calls = 0;
    const TImportReport report = ImportCatalog(src, dir.filePath(QStringLiteral("cat")), 0,
                                               [&](const QString&, int index, int count) {
                                                   EXPECT_EQ(index, calls++);
                                                   EXPECT_EQ(count, 20);
                                               });
    EXPECT_EQ(calls, 20);
    EXPECT_EQ(report.Imported, 20);
    EXPECT_EQ(report.Tables.first(), QStringLiteral("COLORSET: 2"));
    EXPECT_TRUE(report.Tables.contains(QStringLiteral("FrnArt: 6")));
    EXPECT_TRUE(report.Missing.isEmpty());
    EXPECT_EQ(report.Warnings, QStringList({"COLORSET: неизвестный столбец Extra пропущен"}));

    TDM dm;
    dm.Connect(dir.filePath(QStringLiteral("cat")), dir.filePath(QStringLiteral("reg")), dir.filePath(QStringLiteral("rep")));
    TScriptedMessages::Current().Clear();
    EXPECT_TRUE(dm.OpenCatalogTables());
    EXPECT_TRUE(TScriptedMessages::Current().Texts().isEmpty());
    ASSERT_TRUE(dm.T_Color.Locate(QStringLiteral("Color"), QStringLiteral("BL")));
    EXPECT_EQ(dm.T_Color.FieldByName(QStringLiteral("Name")).AsString(), QStringLiteral("Black, deep"));
}

// An import is all or nothing: whatever would leave the catalogue unusable stops it with the file
// (and the line), the previous catalogue stays, and nothing of the new one is left behind.
TEST(CatalogImport, AFailedImportLeavesThePreviousCatalogue)
{
    REQUIRE_SHARED_FIXTURES(); // the damaged Paradox tables are made from one of them
    QTemporaryDir dir;
    const QString src = CopyMinimal(dir);
    const QString cat = dir.filePath(QStringLiteral("cat"));
    ImportCatalog(src, cat);
    const QByteArray damagedParadox = [] {
        QFile f(QStringLiteral(DIRAVIR_FIXTURES_DIR "/paradox/TypSammlung.DB"));
        QByteArray bytes = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray(4096, '\0');
        bytes[130] = '\x9d'; // an unknown field type
        return bytes;
    }();
    struct TCase
    {
        const char* File; // written into a copy of the good folder; "-" removes it
        QByteArray Content;
        const char* Says;
    } cases[] = {
        {"Material.csv", "ID,Name\n1,a\n2.5,b\n", "Material.csv, строка 3, столбец ID: \"2.5\" не целое число"},
        {"Material.csv", "ID,Name\n1,\"open\n", "Material.csv, строка 2: не закрыты кавычки"},
        {"Material.csv", "ID,Name\n1,a,b\n", "Material.csv, строка 2: значений больше"},
        {"Material.csv", "ID,Name\n99999999999,a\n", "вне допустимого диапазона"},
        {"FrnSide.csv", "ID,Side,MinAngle\nX,1,abc\n", "FrnSide.csv, строка 2, столбец MinAngle"},
        {"COLORSET.csv", "Color\nW\nW\n", "COLORSET.csv, строка 3"}, // duplicate key
        {"COLORSET.csv", "Color\n\xFF\xFE\n", "не в кодировке UTF-8"},
        {"SysList.db", QByteArray(2048, 'x'), "SysList.db: не является таблицей Paradox"},
        // A table the folder lacks: every build would fail.
        {"FrnItoI.csv", "-", "нет таблиц каталога: FrnItoI.DB"},
        // Cut inside the last row: the last value would go in shortened.
        {"Material.csv", "ID,Name\n1,a\n2,Дере", "Material.csv, строка 3: строка не завершена переводом строки"},
        {"Material.csv", "ID,Name\n1,a\n2\n", "Material.csv, строка 3: значений меньше, чем столбцов в заголовке (1 из 2)"},
        {"FrnArt.csv", "CatalogID,Key\nA100,1\n", "FrnArt.csv: нет ключевого столбца ID"},
        {"Currency.csv", "Name,Value\nруб,1\n", "Currency.csv: нет ключевого столбца ID"},
        {"Material.csv", "ID,Name\r1,a\r2,b\r", "Material.csv, строка 1: конец строки CR без LF"},
        {"Material.csv", QByteArray("ID,Name\n1,a\0b\n", 14), "Material.csv, строка 2: символ NUL в данных"},
        {"SysList.DB", damagedParadox, "SysList.DB: повреждён заголовок таблицы (поле 6: тип 157, размер 6)"},
        // A table in two files: which one holds the catalogue cannot be known.
        {"FrnItoI.DB", damagedParadox, "таблица FrnItoI есть и в файле FrnItoI.DB, и в файле FrnItoI.csv"},
    };
    for (const auto& c : cases) {
        const QString src2 = CopyMinimal(dir);
        const QString file = QDir(src2).filePath(QString::fromLatin1(c.File));
        if (c.Content == "-")
            QFile::remove(file);
        else
            Write(file, c.Content);
        if (QByteArray(c.File).startsWith("SysList."))
            QFile::remove(QDir(src2).filePath(QStringLiteral("SysList.csv")));
        try {
            ImportCatalog(src2, cat);
            ADD_FAILURE() << c.File << ": " << c.Says;
        } catch (const TError& e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.Says))) << e.Message().toStdString();
        }
        TDM dm;
        dm.Connect(cat, dir.filePath(QStringLiteral("reg")), dir.filePath(QStringLiteral("rep")));
        ASSERT_TRUE(dm.OpenCatalogTables());
        EXPECT_EQ(dm.T_Material.RecordCount(), 2);
        EXPECT_EQ(dm.T_Color.RecordCount(), 3);
        EXPECT_EQ(QDir(cat).entryList({QStringLiteral("Catalog.sqlite.new*")}, QDir::Files), QStringList()) << c.Says;
    }
    // A folder with one table only.
    QTemporaryDir lone;
    QFile::copy(QDir(src).filePath(QStringLiteral("Currency.csv")), lone.filePath(QStringLiteral("Currency.csv")));
    EXPECT_THROW(ImportCatalog(lone.path(), cat), TError);
}

// The maker's folder of Paradox tables that the start-up imports is taken as it is, as it was
// opened before: each missing table is reported when the tables are opened, the others work.
TEST(CatalogImport, ParadoxTablesGoInWithTheirCodePage)
{
    REQUIRE_SHARED_FIXTURES();
    QTemporaryDir dir;
    const QString src = dir.filePath(QStringLiteral("px"));
    QDir().mkpath(src);
    // A real Paradox table standing in for the system list: its Name column is known, its Area
    // column is renamed to the key ID, the rest are unknown.
    QFile country(QStringLiteral(DIRAVIR_FIXTURES_DIR "/paradox/country.db"));
    ASSERT_TRUE(country.open(QIODevice::ReadOnly));
    QByteArray bytes = country.readAll();
    const QByteArray names("Name\0Capital\0Continent\0Area\0Population\0", 39);
    const qsizetype at = bytes.indexOf(names);
    ASSERT_GT(at, 0);
    bytes.replace(at, names.size(), QByteArray("Name\0Capital\0Continent\0ID\0Population\0\0\0", 39));
    Write(QDir(src).filePath(QStringLiteral("syslist.DB")), bytes);
    EXPECT_TRUE(CatalogNeedsImport(src));
    try {
        ImportCatalog(src, dir.filePath(QStringLiteral("elsewhere")));
        ADD_FAILURE() << "a folder with one table imported";
    } catch (const TError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("нет таблиц каталога: COLORSET.DB, Currency.DB"))) << e.Message().toStdString();
    }
    const TImportReport report = ImportCatalog(src, dir.filePath(QStringLiteral("elsewhere")), 0, {}, TMissingTables::Report);
    EXPECT_EQ(report.Tables, QStringList({"SysList: 18"}));
    EXPECT_EQ(report.Warnings.size(), 3);
    EXPECT_EQ(report.Missing.size(), 19);
    // Connecting a folder of Paradox tables imports it first.
    TDM dm;
    QStringList progress;
    dm.Connect(src, dir.filePath(QStringLiteral("reg")), dir.filePath(QStringLiteral("rep")),
               [&](const QString& table, int, int) { progress << table; });
    EXPECT_EQ(progress, QStringList({"SysList"}));
    EXPECT_FALSE(CatalogNeedsImport(src));
    dm.T_SysList.Open();
    EXPECT_TRUE(dm.T_SysList.Locate(QStringLiteral("Name"), QStringLiteral("Venezuela")));
    TScriptedMessages::Current().Clear();
    dm.OpenCatalogTables();
    EXPECT_EQ(TScriptedMessages::Current().Texts().size(), 22); // one box for each table object not imported
}

TEST(CatalogImport, CommandLine)
{
    QTemporaryDir dir;
    QProcess cli;
    cli.start(QStringLiteral(DIRAVIR_CLI_PATH),
              {QStringLiteral("import"), QStringLiteral("--from"), QStringLiteral(DIRAVIR_TEST_DATA_DIR "/catalog_min"),
               QStringLiteral("--to"), dir.path()});
    ASSERT_TRUE(cli.waitForFinished(60000));
    EXPECT_EQ(cli.exitCode(), 0);
    const QString out = QString::fromUtf8(cli.readAllStandardOutput());
    EXPECT_TRUE(out.startsWith(QStringLiteral("COLORSET: 3\n"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("FrnItoI: 1\n")));

    cli.start(QStringLiteral(DIRAVIR_CLI_PATH), {QStringLiteral("import"), QStringLiteral("--from"), dir.filePath(QStringLiteral("none")),
                                                 QStringLiteral("--to"), dir.path()});
    ASSERT_TRUE(cli.waitForFinished(60000));
    EXPECT_EQ(cli.exitCode(), 1);
    cli.start(QStringLiteral(DIRAVIR_CLI_PATH), {QStringLiteral("import"), QStringLiteral("--from")});
    ASSERT_TRUE(cli.waitForFinished(60000));
    EXPECT_EQ(cli.exitCode(), 2);

    REQUIRE_SHARED_FIXTURES();
    cli.start(QStringLiteral(DIRAVIR_CLI_PATH), {QStringLiteral("paradox"), QStringLiteral("dump"),
                                                 QStringLiteral(DIRAVIR_FIXTURES_DIR "/paradox/of.db"),
                                                 QStringLiteral("--codepage"), QStringLiteral("866")});
    ASSERT_TRUE(cli.waitForFinished(60000));
    EXPECT_EQ(cli.exitCode(), 0);
    const QStringList lines = QString::fromUtf8(cli.readAllStandardOutput()).split(QLatin1Char('\n'));
    ASSERT_EQ(lines.size(), 2197 + 2); // header, rows, the empty text after the last line break
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("001370009,,4732,АП-Т УЗТ-ПЕРЕНОСНОЙ,1972-01-01,20,154,")));
}
