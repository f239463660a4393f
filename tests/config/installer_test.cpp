/*
 * Tests for installing a configuration: InstallConfiguration builds folders under a root, fills
 * them from catalogue and report sources, and registers the folders under DbConfigKey. Each test
 * reads the result back through Registered, the way start-up does, and then opens it with the real
 * data module or checks its files and settings. Cli runs the separate command-line program against
 * the fixture's own registry.ini, so values it registers are visible to TRegistry in the test
 * process. The cases cover a full install, rollback after a failure, an install without a
 * catalogue, the shipped demo with its reports, and command-line exit codes, overwrite protection
 * and listing.
 */
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include "catalog/data_module.h"
#include "config/installer.h"
#include "config/report_install.h"
#include "config/setup.h"
#include "config_fixture.h"
#include "foundation/error.h"
#include "platform/registry/registry.h"

namespace {

class InstallerTest : public ConfigFixture
{
public:
    // Runs diravir-cli with this test's registry; returns the exit code and fills the output.
    int Cli(const QStringList& args, QString* out = nullptr)
    {
        QProcess p;
        auto env = QProcessEnvironment::systemEnvironment();
        // The child reads its registry from this variable, so it shares the fixture's registry.ini
        // instead of the user's registry.
        env.insert(QStringLiteral("DIRAVIR_REGISTRY"), Path(QStringLiteral("registry.ini")));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(DIRAVIR_CLI_PATH), args);
        // Waits up to 60 seconds; on a timeout the expectation fails, but the exit code is still
        // returned so the caller's own check reports too.
        EXPECT_TRUE(p.waitForFinished(60000));
        // Standard error is appended after standard output. QStandardPaths warning lines are
        // stripped so the exact comparison of "config list" output in CommandLine does not depend
        // on the environment.
        if (out)
            *out = QString::fromUtf8(p.readAllStandardOutput())
                 + QString::fromUtf8(p.readAllStandardError()).remove(QRegularExpression(QStringLiteral("QStandardPaths:[^\n]*\n")));
        return p.exitCode();
    }

    // The configuration as start-up reads it from the registry.
    TStartConfig Registered(const QString& name)
    {
        TRegistry reg;
        // The configuration must already be registered; the expectation fails otherwise.
        EXPECT_TRUE(reg.OpenKey(DbConfigKey + QLatin1Char('\\') + name, false));
        TStartConfig c;
        c.CatalogDir = reg.ReadString(QStringLiteral("OKFCatalogDir"));
        // The server folder is stored under the value name OKFServerName.
        c.ServerDir = reg.ReadString(QStringLiteral("OKFServerName"));
        c.ReportDir = reg.ReadString(QStringLiteral("OKFReportDir"));
        // The remaining folders are built from these three, e.g. OrdersDir as ServerDir plus
        // "Orders".
        c.DeriveFolders();
        return c;
    }
};

const QString MinCatalog = QStringLiteral(DIRAVIR_TEST_DATA_DIR "/catalog_min");

TEST_F(InstallerTest, TheInstalledConfigurationOpensEveryTable)
{
    TInstallOptions options;
    options.ConfigName = QStringLiteral("Демо");
    options.Root = Path(QStringLiteral("root"));
    options.CatalogFrom = MinCatalog;
    options.MakeDefault = true;
    // MakeDefault also writes DefaultConfig, checked at the end of this test.
    InstallConfiguration(options);

    const TStartConfig c = Registered(QStringLiteral("Демо"));
    {
        // Scoped so the data module is gone before the folder and file checks below.
        TDM dm;
        dm.Connect(c.CatalogDir, c.RegistryDir, c.ReportDir);
        EXPECT_TRUE(dm.OpenCatalogTables());
        dm.Disconnect();
    }
    // Any message box raised while the tables opened fails the test; the streamed texts show
    // which.
    EXPECT_TRUE(TScriptedMessages::Current().Texts().isEmpty()) << TScriptedMessages::Current().Texts().join(u'|').toStdString();
    for (const QString& folder : {c.OrdersDir, c.SelectionsDir, c.RecycleDir, c.ArchiveDir, c.ExportDir})
        EXPECT_TRUE(QDir(folder).exists()) << folder.toStdString();
    EXPECT_TRUE(QFile::exists(c.RegistryDir + QStringLiteral("/Registry.sqlite")));
    EXPECT_TRUE(QFile::exists(c.ReportDir + QStringLiteral("/Report.sqlite")));
    // Rates just installed count as confirmed today, so the first start does not ask for them.
    EXPECT_EQ(ReadCurrencyReminder(c), QDate::currentDate());

    // The settings point at codes of the catalogue.
    TokfSetup setup(c);
    ASSERT_TRUE(setup.Loaded);
    // The catalogue's own settings give 20; an empty settings file would give the default of 18.
    EXPECT_FLOAT_EQ(setup.NDSTax, 20.0f);
    EXPECT_EQ(setup.DefFurnSys, QStringLiteral("1"));
    EXPECT_EQ(setup.DefFurnColor, QStringLiteral("SI"));
    EXPECT_EQ(setup.DefProfSys, QStringLiteral("2"));
    EXPECT_EQ(setup.DefFalzType, 101);
    EXPECT_EQ(setup.CurCurrency, 1);
    // Index 9 is the tenth price group name.
    EXPECT_EQ(setup.PriceGroupNames[9], QStringLiteral("Группа 10"));

    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(DbConfigKey, false));
    EXPECT_EQ(reg.ReadString(QStringLiteral("DefaultConfig")), QStringLiteral("Демо"));
}

// A failed installation takes back the folders it made: the place is as it was, and nothing is
// registered.
TEST_F(InstallerTest, AFailedInstallationLeavesNoFolders)
{
    // "kept" exists beforehand, so rollback must empty it but must not remove it.
    QDir().mkpath(Path(QStringLiteral("kept")));
    // One root whose parents do not exist yet, and one inside an existing folder.
    for (const QString& root : {Path(QStringLiteral("new/deeper/root")), Path(QStringLiteral("kept/root"))}) {
        TInstallOptions options;
        options.ConfigName = QStringLiteral("Сбой");
        options.Root = root;
        options.CatalogFrom = Path(QStringLiteral("no-such-catalogue"));
        // A catalogue source that does not exist makes the install throw TError after folders were
        // already made.
        EXPECT_THROW(InstallConfiguration(options), TError) << root.toStdString();
    }
    // The whole new chain is removed, not only the root folder itself.
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("new"))));
    EXPECT_TRUE(QDir(Path(QStringLiteral("kept"))).isEmpty());
    EXPECT_FALSE(TRegistry().KeyExists(DbConfigKey + QStringLiteral("\\Сбой")));
}

TEST_F(InstallerTest, WithoutACatalogueTheTablesOpenEmpty)
{
    TInstallOptions options;
    options.ConfigName = QStringLiteral("Пустая");
    options.Root = Path(QStringLiteral("root"));
    // No CatalogFrom is set, so the tables are created empty.
    InstallConfiguration(options);
    const TStartConfig c = Registered(QStringLiteral("Пустая"));
    TDM dm;
    dm.Connect(c.CatalogDir, c.RegistryDir, c.ReportDir);
    EXPECT_TRUE(dm.OpenCatalogTables());
    EXPECT_TRUE(TScriptedMessages::Current().Texts().isEmpty());
    dm.Disconnect();
    // Without a catalogue the settings name no default furniture system.
    EXPECT_TRUE(TokfSetup(c).DefFurnSys.isEmpty());
}

TEST_F(InstallerTest, TheShippedDemoComesWithItsReportsAndTheirLogo)
{
    // InstallShippedDemo returns its log lines; an empty log means no demo catalogue came with the
    // build.
    const QStringList log = InstallShippedDemo(QStringLiteral("Демо"), Path(QStringLiteral("demo")), false);
    ASSERT_FALSE(log.isEmpty()) << "no demo catalogue shipped";
    const TStartConfig c = Registered(QStringLiteral("Демо"));
    EXPECT_TRUE(log.contains(QStringLiteral("зарегистрирован отчет \"Коммерческое предложение\""))) << log.join(u'|').toStdString();
    EXPECT_TRUE(QFile::exists(c.ReportDir + QStringLiteral("/offer.xml")));
    // Printing looks for the logo the settings name in the catalogue folder.
    const QString logo = c.CatalogDir + QStringLiteral("/firm-logo.png");
    ASSERT_TRUE(QFile::exists(logo));

    // Installing the templates again keeps the workshop's own logo and its own settings.
    WriteFile(logo, QStringLiteral("свой"));
    TInstallOptions again;
    again.ConfigName = QStringLiteral("Демо");
    again.Root = Path(QStringLiteral("demo"));
    again.ReportsFrom = QDir(QStringLiteral(DIRAVIR_DATA_DIR)).filePath(QStringLiteral("reports"));
    // Installing again with only ReportsFrom set reinstalls the report templates over an existing
    // configuration.
    InstallConfiguration(again);
    EXPECT_EQ(ReadFile(logo), QStringLiteral("свой"));

    // A logo named by a full path, or one the folder lacks, is not looked for there.
    for (const QString& named : {QStringLiteral("/elsewhere/logo.png"), QStringLiteral("missing.png")}) {
        WriteFile(c.SettingsFile, QStringLiteral("[Report]\nLogo=%1\n").arg(named));
        // InstallReportLogo returns an empty result and does not even create its target folder.
        EXPECT_TRUE(InstallReportLogo(again.ReportsFrom, c.SettingsFile, Path(QStringLiteral("empty"))).isEmpty());
        EXPECT_FALSE(QDir(Path(QStringLiteral("empty"))).exists());
    }
}

TEST_F(InstallerTest, CommandLine)
{
    const QString root = Path(QStringLiteral("root"));
    QString out;
    // The first run registers "Demo" as the default and fills its catalogue from MinCatalog.
    ASSERT_EQ(Cli({"install", "--config", "Demo", "--root", root, "--catalog-from", MinCatalog, "--default"}, &out), 0)
        << out.toStdString();
    EXPECT_TRUE(out.contains(QStringLiteral("FrnArt: "))) << out.toStdString();

    // A second run keeps the catalogue and the edited settings.
    const TStartConfig c = Registered(QStringLiteral("Demo"));
    WriteFile(c.SettingsFile, QStringLiteral("[Firm]\nName=Своя\n"));
    // "demo" matches the existing "Demo" regardless of case, as the two-key count at the end
    // confirms.
    ASSERT_EQ(Cli({"install", "--config", "demo", "--root", root}, &out), 0) << out.toStdString();
    // The settings text survives, rewritten with CRLF line endings.
    EXPECT_EQ(ReadFile(c.SettingsFile), QStringLiteral("[Firm]\r\nName=Своя\r\n"));
    // Giving a catalogue source for an existing configuration is refused with exit code 1 unless
    // --force is passed.
    EXPECT_EQ(Cli({"install", "--config", "Demo", "--root", root, "--catalog-from", MinCatalog}, &out), 1);
    EXPECT_TRUE(out.contains(QStringLiteral("--force"))) << out.toStdString();
    EXPECT_EQ(Cli({"install", "--config", "Demo", "--root", root, "--catalog-from", MinCatalog, "--force"}), 0);
    // Without --config the command exits with 2.
    EXPECT_EQ(Cli({"install", "--root", root}), 2);

    ASSERT_EQ(Cli({"install", "--config", "Second", "--root", Path(QStringLiteral("two"))}), 0);
    ASSERT_EQ(Cli({"config", "list"}, &out), 0);
    // Each configuration is listed by its registered name, with "(default)" after the default one,
    // followed by its four folder values indented by two spaces.
    EXPECT_EQ(out, QStringLiteral("Demo (default)\n  OKFCatalogDir=%1\n  OKFServerName=%2\n  OKFReportDir=%3\n"
                                  "  OKFTempDir=%4\nSecond\n  OKFCatalogDir=%5\n  OKFServerName=%6\n  OKFReportDir=%7\n"
                                  "  OKFTempDir=%8\n")
                       .arg(root + QStringLiteral("/Catalog"), root + QStringLiteral("/Server"),
                            root + QStringLiteral("/Report"), root + QStringLiteral("/Temp"),
                            Path(QStringLiteral("two/Catalog")), Path(QStringLiteral("two/Server")),
                            Path(QStringLiteral("two/Report")), Path(QStringLiteral("two/Temp"))));
    // Registering "demo" again did not add a second key.
    EXPECT_EQ(RegisteredConfigurations().size(), 2u);
}

} // namespace
