/*
 * Tests for TStartup, which runs the program's start through two interfaces: TStartupShell for
 * choosing the configuration, the splash, windows and deferred window requests, and
 * TStartupDatabase for the data module. TScriptedShell implements both and records every call in
 * one Log, so a test can compare the exact order of steps. StartupTest registers configurations in
 * the fixture's registry and writes the settings file, then calls Run, or only
 * ChooseConfiguration. The chosen configuration lands in the process-wide StartConfig, which SetUp
 * resets. The cases cover the full order, splash progress, the chooser and default preselection,
 * folder derivation and private folders, switches, runs that stop early, damaged folder values, a
 * failing connect, the deferred requests and the daily currency reminder.
 */
#include <functional>

#include "config/dm_startup.h"
#include "config/installer.h"
#include "config/startup.h"
#include "catalog/data_module.h"
#include "config_fixture.h"
#include "foundation/error.h"
#include "platform/registry/registry.h"

namespace {

// Records what start-up asks of the windows and the data module, in one log.
class TScriptedShell final : public TStartupShell, public TStartupDatabase
{
public:
    // Both interfaces log here, so window and database steps interleave in true call order.
    QStringList Log;
    QStringList ChooserNames;
    int ChooserPreselected = -1;
    // By default the chooser confirms whatever start-up preselected; returning -1 cancels the
    // start.
    std::function<int(const QStringList&, int)> Choose = [](const QStringList&, int pre) { return pre; };
    // When set, Connect throws TError with this text.
    QString FailConnect;
    // What MainWindowState reports at the end, which start-up saves as the last window state.
    int FinalState = wsNormal;
    // With 0 OpenCatalogTables reports nothing, so the splash is never advanced per table.
    int TablesReported = 0; // tables the data module says it opened, one call each

    int ChooseConfiguration(const QStringList& names, int preselected) override
    {
        ChooserNames = names;
        ChooserPreselected = preselected;
        Log << QStringLiteral("chooser");
        return Choose(names, preselected);
    }
    void PlainMessage(const QString& text) override { Log << QStringLiteral("plain: ") + text; }
    void ShowSplash() override { Log << QStringLiteral("splash"); }
    void SetSplashStatus(const QString& text) override { Log << QStringLiteral("status ") + text; }
    void SetSplashProgress(int percent) override { Log << QStringLiteral("progress %1").arg(percent); }
    void CloseSplash() override { Log << QStringLiteral("close splash"); }
    void SetApplicationTitle(const QString& title) override { Log << QStringLiteral("title ") + title; }
    void CreateReportModule() override { Log << QStringLiteral("report module"); }
    void CreateMainWindow() override { Log << QStringLiteral("main window"); }
    void CreateExportFilters() override { Log << QStringLiteral("export filters"); }
    void SetMainWindowState(int state) override { Log << QStringLiteral("state %1").arg(state); }
    // The request is logged as its numeric value; tests compare those numbers.
    void PostDeferred(TWindowRequest action) override { Log << QStringLiteral("post %1").arg(int(action)); }
    void RunMessageLoop() override { Log << QStringLiteral("loop"); }
    int MainWindowState() override { return FinalState; }
    void DestroyAll() override { Log << QStringLiteral("destroy"); }

    void SetPrivateDir(const QString&) override { Log << QStringLiteral("private dir"); }
    void Create() override { Log << QStringLiteral("data module"); }
    void Connect(const QString& catalogDir, const QString& registryDir, const QString&) override
    {
        Log << QStringLiteral("connect");
        if (!FailConnect.isEmpty())
            throw TError(FailConnect);
        // Start-up must connect with the folders of the configuration it chose.
        EXPECT_EQ(catalogDir, StartConfig().CatalogDir);
        EXPECT_EQ(registryDir, StartConfig().RegistryDir);
    }
    void OpenCatalogTables() override
    {
        Log << QStringLiteral("tables");
        // Calls the base class's TableOpened callback once per table with its index and the total,
        // only if start-up set a callback.
        for (int i = 1; i <= TablesReported && TableOpened; ++i)
            TableOpened(i, TablesReported);
    }
    void Disconnect() override { Log << QStringLiteral("disconnect"); }

    QStringList Posted() const { return Log.filter(QStringLiteral("post ")); }
};

class StartupTest : public ConfigFixture
{
public:
    void SetUp() override
    {
        ConfigFixture::SetUp();
        // StartConfig is process-wide, so it is cleared before each test.
        WritableStartConfig() = TStartConfig();
        // The installation made these; start-up only checks them.
        for (const QString& folder : {Config.ServerDir, Config.ReportDir, Path(QStringLiteral("Temp"))})
            QDir().mkpath(folder);
    }

    // A configuration as the installer registers it.
    void Register(const QString& name, const QString& catalog, const QString& server, const QString& temp)
    {
        TRegistry reg;
        // The key is created if missing; the report folder is always the fixture's.
        ASSERT_TRUE(reg.OpenKey(DbConfigKey + QLatin1Char('\\') + name, true));
        reg.WriteString(QStringLiteral("OKFCatalogDir"), catalog);
        reg.WriteString(QStringLiteral("OKFServerName"), server);
        reg.WriteString(QStringLiteral("OKFReportDir"), Config.ReportDir);
        reg.WriteString(QStringLiteral("OKFTempDir"), temp);
    }
    void RegisterDefault(const QString& name = QStringLiteral("Demo"))
    {
        Register(name, Config.CatalogDir, Config.ServerDir, Path(QStringLiteral("Temp")));
        // An empty settings file makes the setup load with defaults, which a run requires.
        WriteFile(Config.SettingsFile, QString());
    }
    static void SetDbConfigValue(const QString& name, const QString& value)
    {
        TRegistry reg;
        reg.OpenKey(DbConfigKey, true);
        reg.WriteString(name, value);
    }
    QStringList Boxes() const { return TScriptedMessages::Current().Texts(); }

    TScriptedShell Shell;
};

TEST_F(StartupTest, TheFullRunInItsOrder)
{
    RegisterDefault();
    TStartup startup(Shell, Shell);
    Shell.FinalState = wsMaximized;
    // Run returns true once the message loop has ended and everything is torn down.
    ASSERT_TRUE(startup.Run({QStringLiteral("diravir")}));
    // Progress steps through 0, 2, 20, 40 and 100; the catalogue is connected only after the
    // export filters, and the deferred requests are posted after the window state is set.
    EXPECT_EQ(Shell.Log, (QStringList{
        "chooser", "private dir", "splash", "progress 0", "status Загрузка системы...", "progress 2",
        "title Diravir ФУРНИТУРА", "report module", "data module", "progress 20", "main window", "progress 40",
        "export filters", "connect", "tables", "state 0", "post 1426", "post 1523", "post 1430", "post 1524",
        "progress 100", "close splash", "loop", "disconnect", "destroy"}));
    EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join(u'|').toStdString();
    EXPECT_EQ(StartConfig().ConfigName, QStringLiteral("Demo"));

    // The settings were saved with the main window's last state.
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(RegistryBaseKey, false));
    // The window state saved is the one the main window reported at the end, not the one at start.
    EXPECT_EQ(reg.ReadInteger(QStringLiteral("TechnologMainWinState")), wsMaximized);
    ASSERT_TRUE(reg.OpenKey(DbConfigKey, false));
    // OKFLastTempDir records this start's private folder so the next start can delete it.
    EXPECT_EQ(reg.ReadString(QStringLiteral("OKFLastTempDir")), StartConfig().PrivateDir);
    // The setup is uninstalled again by the end of the run.
    EXPECT_FALSE(HasSetup());
}

// Opening a large catalogue takes most of the start: the splash moves on with each table, between
// the main window's 40 and the finished 100.
TEST_F(StartupTest, TheSplashFollowsTheCatalogueTables)
{
    RegisterDefault();
    TStartup startup(Shell, Shell);
    // Four tables reported while the catalogue opens.
    Shell.TablesReported = 4;
    ASSERT_TRUE(startup.Run({QStringLiteral("diravir")}));
    const qsizetype from = Shell.Log.indexOf(QStringLiteral("tables"));
    ASSERT_GE(from, 0);
    // Each table's step is 40 plus 55·i/4, rounded down: 53, 67, 81, 95, leaving 100 for the end.
    EXPECT_EQ(Shell.Log.mid(from + 1, 4), (QStringList{"progress 53", "progress 67", "progress 81", "progress 95"}));
    EXPECT_LT(Shell.Log.indexOf(QStringLiteral("tables")), Shell.Log.indexOf(QStringLiteral("progress 100")));
}

TEST_F(StartupTest, OneConfigurationStillShowsTheChooser)
{
    RegisterDefault(QStringLiteral("Единственная"));
    TStartup startup(Shell, Shell);
    // ChooseConfiguration returns true once a configuration is chosen and loaded.
    ASSERT_TRUE(startup.ChooseConfiguration());
    EXPECT_EQ(Shell.ChooserNames, QStringList{QStringLiteral("Единственная")});
    // Even a single configuration goes through the chooser, preselected at index 0.
    EXPECT_EQ(Shell.ChooserPreselected, 0);
}

TEST_F(StartupTest, DefaultConfigPreselectsWithoutCaseAndFallsBackToTheFirst)
{
    RegisterDefault(QStringLiteral("Alpha"));
    RegisterDefault(QStringLiteral("Beta"));
    struct TCase
    {
        const char* Default;
        const char* Expected;
    } const cases[] = {{"beta", "Beta"}, {"Gone", "Alpha"}, {"", "Alpha"}};
    for (const auto& c : cases) {
        SetDbConfigValue(QStringLiteral("DefaultConfig"), QString::fromUtf8(c.Default));
        TStartup startup(Shell, Shell);
        ASSERT_TRUE(startup.ChooseConfiguration());
        EXPECT_EQ(StartConfig().ConfigName, QString::fromUtf8(c.Expected)) << c.Default;
    }
}

TEST_F(StartupTest, FolderValuesAreTrimmedAndTheFoldersDerived)
{
    const QString sep = QDir::separator();
    // Blanks around a value and a trailing separator are removed before use.
    Register(QStringLiteral("Demo"), QStringLiteral("  ") + Config.CatalogDir + sep + QStringLiteral(" "),
             Config.ServerDir + sep, Path(QStringLiteral("Temp")) + sep);
    TStartup startup(Shell, Shell);
    ASSERT_TRUE(startup.ChooseConfiguration());
    const TStartConfig& c = StartConfig();
    EXPECT_EQ(c.CatalogDir, Config.CatalogDir);
    // The settings file lies in the catalogue folder; the working folders are derived from the
    // server folder.
    EXPECT_EQ(c.SettingsFile, Config.CatalogDir + sep + QStringLiteral("OKFurniture.ini"));
    EXPECT_EQ(c.OrdersDir, Config.ServerDir + sep + QStringLiteral("Orders"));
    EXPECT_EQ(c.SelectionsDir, Config.ServerDir + sep + QStringLiteral("Selection"));
    EXPECT_EQ(c.RecycleDir, Config.ServerDir + sep + QStringLiteral("Recycled"));
    EXPECT_EQ(c.ArchiveDir, Config.ServerDir + sep + QStringLiteral("Archive"));
    EXPECT_EQ(c.RegistryDir, Config.ServerDir + sep + QStringLiteral("Registry"));
    EXPECT_EQ(c.ExportDir, Config.ServerDir + sep + QStringLiteral("Export"));
    EXPECT_EQ(c.ReportDir, Config.ReportDir);
    EXPECT_TRUE(c.PrivateDir.startsWith(Path(QStringLiteral("Temp")) + sep));
    // The private folder is the temp folder plus a number from 0 to 999999, created by start-up.
    const int number = c.PrivateDir.mid(Path(QStringLiteral("Temp")).size() + 1).toInt();
    EXPECT_TRUE(number >= 0 && number <= 999999);
    EXPECT_TRUE(QFileInfo(c.PrivateDir).isDir());
    // LastPrivateDir is updated to this start's folder.
    EXPECT_EQ(c.LastPrivateDir, c.PrivateDir);
}

TEST_F(StartupTest, EachStartDeletesThePreviousPrivateFolder)
{
    // Without OKFTempDir the private folders lie beside the executable.
    Register(QStringLiteral("Demo"), Config.CatalogDir, Config.ServerDir, QStringLiteral("  "));
    WriteFile(Config.SettingsFile, QString());
    TStartup first(Shell, Shell);
    ASSERT_TRUE(first.Run({}));
    const QString previous = StartConfig().PrivateDir;
    EXPECT_EQ(QFileInfo(previous).absolutePath(), QFileInfo(ExecutableDir() + QStringLiteral("/x")).absolutePath());
    ASSERT_TRUE(QFileInfo(previous).isDir());
    // A file inside the folder must not stop the next start from removing it.
    WriteFile(previous + QStringLiteral("/Paradox.lck"), QStringLiteral("x"));

    TStartup second(Shell, Shell);
    ASSERT_TRUE(second.Run({}));
    EXPECT_FALSE(QFileInfo::exists(previous));
    EXPECT_TRUE(QFileInfo(StartConfig().PrivateDir).isDir());
    // This folder lies beside the executable, outside the fixture's folder, so it is removed by
    // hand.
    QDir(StartConfig().PrivateDir).removeRecursively();
}

TEST_F(StartupTest, OnlyANumberedPrivateFolderIsDeleted)
{
    RegisterDefault();
    const QString precious = Path(QStringLiteral("Orders"));
    QDir().mkpath(precious);
    // The recorded previous folder is not a numbered private folder, so it must survive.
    SetDbConfigValue(QStringLiteral("OKFLastTempDir"), precious);
    TStartup startup(Shell, Shell);
    ASSERT_TRUE(startup.Run({}));
    EXPECT_TRUE(QFileInfo(precious).isDir());
}

TEST_F(StartupTest, SwitchesAreFoundInsideAnyParameter)
{
    struct TCase
    {
        QStringList Args;
        bool Developer;
        bool Presentation;
    } const cases[] = {
        {{}, false, true},
        {{QStringLiteral("x"), QStringLiteral("-run/DEVELOPERmode")}, true, true},
        {{QStringLiteral("/NoPresentation")}, false, false},
        {{QStringLiteral("/developer/nopresentation")}, true, false},
        {{QStringLiteral("developer")}, false, true},
    };
    for (const auto& c : cases) {
        TStartConfig config;
        config.ReadSwitches(c.Args);
        EXPECT_EQ(config.DeveloperMode, c.Developer) << c.Args.join(u' ').toStdString();
        EXPECT_EQ(config.ShowPresentation, c.Presentation) << c.Args.join(u' ').toStdString();
    }
}

TEST_F(StartupTest, StartsThatEndBeforeTheMainWindow)
{
    struct TCase
    {
        const char* What;
        std::function<void(StartupTest&)> Prepare;
        QStringList Boxes;
    };
    const TCase cases[] = {
        {"nothing registered", [](StartupTest&) {},
         {"В системе не установлены пути доступа к базам данных!\r\nИнсталлируйте заново программу!"}},
        {"chooser cancelled", [](StartupTest& t) {
             t.RegisterDefault();
             t.Shell.Choose = [](const QStringList&, int) { return -1; };
         }, {}},
        {"configuration gone meanwhile", [](StartupTest& t) {
             t.RegisterDefault(QStringLiteral("Старая"));
             // Deleting the key from inside the chooser simulates the configuration disappearing
             // between listing and opening.
             t.Shell.Choose = [](const QStringList&, int pre) {
                 TRegistry reg;
                 reg.OpenKey(DbConfigKey, false);
                 reg.DeleteKey(QStringLiteral("Старая"));
                 return pre;
             };
         }, {"Ошибка открытия конфигурации Старая!\r\nУказанная конфигурация не числиться в списке."}},
        {"folder value not a string", [](StartupTest& t) {
             t.RegisterDefault();
             TRegistry reg;
             reg.OpenKey(DbConfigKey + QStringLiteral("\\Demo"), false);
             // Binary data where a string is expected makes the registry read fail.
             reg.WriteBinary(QStringLiteral("OKFServerName"), QByteArray("\x01\x02", 2));
         }, {"Ошибка чтения системного реестра!\r\n(Invalid data type for 'OKFServerName')"}},
        {"settings file missing", [](StartupTest& t) {
             t.RegisterDefault();
             QFile::remove(t.Config.SettingsFile);
         }, {"Не найден файл конфигурации! Переустановите программу или произведите настройку вручную!"}},
        {"NDSTax no number", [](StartupTest& t) {
             t.RegisterDefault();
             WriteFile(t.Config.SettingsFile, QStringLiteral("[Tax]\nNDSTax=abc\n"));
         },
         {QStringLiteral(
              "Файл настроек %1: значение [Tax] NDSTax=\"abc\" неверно, ожидается ставка НДС в процентах "
              "от 0 до 100, например 20.\r\nИсправьте значение в файле или задайте его заново в настройках программы.")
              .arg(QDir::toNativeSeparators(Config.SettingsFile))}},
        {"FTP name not stored as hex",
         [](StartupTest& t) {
             t.RegisterDefault();
             WriteFile(t.Config.SettingsFile, QStringLiteral("[FTP]\nftpUserName=admin\n"));
         },
         {QStringLiteral("Файл настроек %1: значение [FTP] ftpUserName=\"admin\" неверно, ожидаются шестнадцатеричные "
                         "цифры (так программа хранит его).\r\nИсправьте значение в файле или задайте его заново в "
                         "настройках программы.")
              .arg(QDir::toNativeSeparators(Config.SettingsFile))}},
    };
    for (const auto& c : cases) {
        // The registry file may have been replaced by a folder, so both forms are removed to give
        // each case an empty registry.
        QDir(Path(QStringLiteral("registry.ini"))).removeRecursively();
        QFile::remove(Path(QStringLiteral("registry.ini")));
        TScriptedMessages::Current().Clear();
        // Fresh log and default chooser for each case.
        Shell = TScriptedShell();
        c.Prepare(*this);
        TStartup startup(Shell, Shell);
        // Each case returns false before the splash, so nothing is loaded and no loop runs.
        EXPECT_FALSE(startup.Run({})) << c.What;
        EXPECT_EQ(Boxes(), c.Boxes) << c.What << ": " << Boxes().join(u'|').toStdString();
        EXPECT_TRUE(Shell.Log.filter(QStringLiteral("splash")).isEmpty()) << c.What;
        EXPECT_TRUE(Shell.Log.filter(QStringLiteral("loop")).isEmpty()) << c.What;
    }
    // Nothing was saved: the settings registry branch never came into being.
    EXPECT_FALSE(TRegistry().KeyExists(RegistryBaseKey + QStringLiteral("\\TechnologMainWinState")));
    EXPECT_FALSE(ReadFile(Config.SettingsFile).contains(QStringLiteral("[Firm]")));
}

// A folder value damaged by hand or by a broken installer is refused by its configuration, key
// and value; nothing is made from it, neither beside the program nor where it was started.
TEST_F(StartupTest, ADamagedFolderValueIsRefusedWithItsKey)
{
    // An ordinary file, to be given where a folder is expected.
    QFile plain(Path(QStringLiteral("plain")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    const QString missing = Path(QStringLiteral("gone"));
    struct TCase
    {
        const char* Key;
        QString Value;
        const char* Fault;
    } const cases[] = {
        {"OKFServerName", QStringLiteral("srv-typo"), "не является полным путем к папке"},
        {"OKFServerName", QStringLiteral("%s%n"), "не является полным путем к папке"},
        {"OKFCatalogDir", QStringLiteral("-2147483649"), "не является полным путем к папке"},
        {"OKFReportDir", QString(), "не задана"},
        {"OKFCatalogDir", missing, "не найдена"},
        {"OKFServerName", plain.fileName(), "не является папкой"},
        {"OKFTempDir", QStringLiteral("tmp"), "не является полным путем к папке"},
    };
    for (const auto& c : cases) {
        RegisterDefault();
        TRegistry reg;
        reg.OpenKey(DbConfigKey + QStringLiteral("\\Demo"), false);
        reg.WriteString(QString::fromLatin1(c.Key), c.Value);
        TScriptedMessages::Current().Clear();
        TStartup startup(Shell, Shell);
        EXPECT_FALSE(startup.ChooseConfiguration()) << c.Key;
        EXPECT_EQ(Boxes(), QStringList{QStringLiteral("Конфигурация «Demo»: папка %1=\"%2\" %3.\r\n"
                                                      "Исправьте значение в реестре или установите конфигурацию заново "
                                                      "(diravir-cli install).")
                                           .arg(QString::fromLatin1(c.Key), c.Value, QString::fromUtf8(c.Fault))})
            << c.Key;
        // No private folder is made for a refused configuration.
        EXPECT_TRUE(StartConfig().PrivateDir.isEmpty()) << c.Key;
    }
    // Apart from the plain file made above, none of the values exists as a path, so nothing was
    // created from a relative value.
    for (const auto& c : cases)
        EXPECT_FALSE(!c.Value.isEmpty() && QFileInfo::exists(c.Value) && c.Value != plain.fileName()) << c.Key;
}

TEST_F(StartupTest, ADatabaseThatCannotConnectPostsNothing)
{
    RegisterDefault();
    Shell.FailConnect = QStringLiteral("Path not found: Catalog");
    TStartup startup(Shell, Shell);
    // A connect failure is shown but does not stop the run: the loop still runs and teardown still
    // happens.
    ASSERT_TRUE(startup.Run({}));
    EXPECT_EQ(Boxes(), QStringList{QStringLiteral("Path not found: Catalog")});
    EXPECT_TRUE(Shell.Posted().isEmpty());
    // After the failed connect no tables are opened and nothing is posted.
    EXPECT_EQ(Shell.Log.mid(Shell.Log.indexOf(QStringLiteral("connect"))),
              (QStringList{"connect", "close splash", "loop", "disconnect", "destroy"}));
}

TEST_F(StartupTest, OptionsAndSwitchesDecideTheDeferredActions)
{
    RegisterDefault();
    {
        TRegistry reg;
        reg.OpenKey(RegistryBaseKey, true);
        reg.WriteInteger(QStringLiteral("AutoOpenReg"), 0);
        reg.WriteInteger(QStringLiteral("TechnologMainWinState"), wsMaximized);
    }
    Shell.FinalState = wsMaximized;
    TStartup startup(Shell, Shell);
    // AutoOpenReg off and /nopresentation together remove the first two requests posted by the
    // full run.
    ASSERT_TRUE(startup.Run({QStringLiteral("/nopresentation")}));
    EXPECT_EQ(Shell.Posted(), (QStringList{"post 1430", "post 1524"}));
    // The stored maximized state is applied to the main window at start.
    EXPECT_TRUE(Shell.Log.contains(QStringLiteral("state 2")));
}

TEST_F(StartupTest, TheCurrencyDialogComesOnceADayAfterOk)
{
    RegisterDefault();
    const auto posted = [this](bool closeWith) {
        // Each call is a fresh start with a fresh log.
        Shell = TScriptedShell();
        TStartup startup(Shell, Shell);
        startup.Run({});
        // The lambda treats request 1430 as the currency dialog.
        const bool shown = Shell.Posted().contains(QStringLiteral("post 1430"));
        if (shown) {
            TokfSetup setup(StartConfig());
            // CurrencyDialogClosed works on the installed setup, so one is installed around the
            // call and removed after.
            InstallSetup(&setup);
            TStartup::CurrencyDialogClosed(closeWith);
            InstallSetup(nullptr);
        }
        return shown;
    };
    EXPECT_FALSE(QFile::exists(CurrencyReminderFile(StartConfig())));
    // Cancel records nothing, so the dialog comes again on the next start.
    EXPECT_TRUE(posted(false));  // first start, closed with Cancel
    EXPECT_TRUE(posted(true));   // shown again, closed with OK
    EXPECT_FALSE(posted(true));  // not again today
    // The reminder file holds one 8-byte value.
    EXPECT_EQ(QFileInfo(CurrencyReminderFile(StartConfig())).size(), 8);
    EXPECT_EQ(ReadCurrencyReminder(), QDate::currentDate());
    // Read with a later day as today, it still returns the day stored.
    EXPECT_EQ(ReadCurrencyReminder(StartConfig(), QDate::currentDate().addDays(1)), QDate::currentDate());
}

TEST_F(StartupTest, CurrencyReminderFileFormat)
{
    TStartConfig config;
    config.ServerDir = Path(QStringLiteral("Server"));
    QDir().mkpath(config.ServerDir);
    // With no file, the reminder reads as the day before the given today, so the dialog is due.
    EXPECT_EQ(ReadCurrencyReminder(config, QDate(2024, 3, 1)), QDate(2024, 2, 29));
    WriteCurrencyReminder(config, QDate(2024, 3, 5));
    QFile f(CurrencyReminderFile(config));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The file holds the date as a day count in an 8-byte double; the written date gives 45356.
    const double days = 45356.0;
    EXPECT_EQ(f.readAll(), QByteArray(reinterpret_cast<const char*>(&days), 8)); // little-endian host
    // Reading on a later day returns the stored date.
    EXPECT_EQ(ReadCurrencyReminder(config, QDate(2024, 3, 9)), QDate(2024, 3, 5));
}

TEST_F(StartupTest, AnInstalledConfigurationStartsWithTheDataModule)
{
    TInstallOptions options;
    options.ConfigName = QStringLiteral("Демо");
    options.Root = Path(QStringLiteral("root"));
    options.CatalogFrom = QStringLiteral(DIRAVIR_TEST_DATA_DIR "/catalog_min");
    // A real install also writes the currency reminder for today.
    InstallConfiguration(options);
    TDMStartupDatabase database;
    TStartup startup(Shell, database);
    ASSERT_TRUE(startup.Run({QStringLiteral("/nopresentation")}));
    EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join(u'|').toStdString();
    // Installed today, so the rates count as confirmed: no currency dialog on the first start.
    EXPECT_EQ(Shell.Posted(), (QStringList{"post 1426", "post 1524"}));
    ASSERT_NE(database.Module(), nullptr);
    // The data module still exists after the run, but its catalogue connection is closed.
    EXPECT_FALSE(database.Module()->DB_Catalog.Connected());
}

} // namespace
