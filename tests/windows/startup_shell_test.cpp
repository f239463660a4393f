/*
 * Runs the whole start-up sequence end to end against a registry file in a temporary directory and
 * a demo configuration installed from the test catalogue. TRecordingShell wraps the Qt shell so
 * that splash progress, splash closing and main-window creation all land in one Log in the order
 * they happen. The fixture's Start runs TStartup with that shell and a TDMStartupDatabase.
 * Meanwhile a 10 ms timer answers every modal dialog and, once the frame has settled, records its
 * caption, child titles and currency row count, then closes it. Each test compares these records
 * with the expected dialog order, log and scripted messages.
 */
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "catalog/data_module.h"
#include "config/dm_startup.h"
#include "config/installer.h"
#include "config/start_config.h"
#include "config/startup.h"
#include "config/ui/config_list_dlg.h"
#include "config/ui/splash_form.h"
#include "platform/registry/registry.h"
#include "support/scripted_messages.h"
#include "windows/main_form.h"
#include "windows/qt_startup_shell.h"

namespace {

// The Qt shell with a record of the splash's progress and of what happened around it.
class TRecordingShell : public TQtStartupShell
{
public:
    // The base runs first, so the logged status is the splash text after this update; nothing is
    // logged while no splash exists.
    void SetSplashProgress(int percent) override
    {
        TQtStartupShell::SetSplashProgress(percent);
        if (Splash())
            Log << QStringLiteral("progress %1 %2").arg(percent).arg(Splash()->Status());
    }
    // Splash() is checked before delegating, so a close is logged only when a splash was actually
    // still open.
    void CloseSplash() override
    {
        if (Splash())
            Log << QStringLiteral("splash closed");
        TQtStartupShell::CloseSplash();
    }
    // The entry is added after the base returns; the first test expects it between progress 20 and
    // progress 40.
    void CreateMainWindow() override
    {
        TQtStartupShell::CreateMainWindow();
        Log << QStringLiteral("main window");
    }
    // One list for all three kinds of event, so the tests can check their relative order.
    QStringList Log;
};

class StartupShell : public ::testing::Test
{
protected:
    // Each test gets its own registry file through DIRAVIR_REGISTRY, and earlier scripted messages
    // are dropped so Texts() and Shown() reflect only this test.
    void SetUp() override
    {
        ASSERT_TRUE(Dir.isValid());
        qputenv("DIRAVIR_REGISTRY", Dir.filePath(QStringLiteral("registry.ini")).toLocal8Bit());
        TScriptedMessages::Current().Clear();
    }
    void TearDown() override { qunsetenv("DIRAVIR_REGISTRY"); }

    // Installs the demo catalogue as the default configuration and backdates the currency reminder
    // by one day, so the currency dialog is due on the next start.
    void Install()
    {
        TInstallOptions options;
        options.ConfigName = QStringLiteral("Демо");
        options.Root = Dir.filePath(QStringLiteral("demo"));
        options.CatalogFrom = QStringLiteral(DIRAVIR_TEST_DATA_DIR "/catalog_min");
        options.MakeDefault = true;
        InstallConfiguration(options);
        // A day later: the daily currency reminder is due again.
        TStartConfig installed;
        // at(0) relies on the installation having just registered exactly this configuration; only
        // ServerDir is needed to write the reminder.
        installed.ServerDir = RegisteredConfigurations().at(0).ServerDir;
        WriteCurrencyReminder(installed, QDate::currentDate().addDays(-1));
    }
    // Valid only after Install, since it reads the first registered configuration.
    QString CatalogDir() const { return RegisteredConfigurations().at(0).CatalogDir; }

    // Starts the application; every modal window is answered by `answer` (OK by default) and
    // the frame is closed once it is running and no modal window is left.
    bool Start(const QStringList& arguments = {QStringLiteral("diravir")})
    {
        Seen.clear();
        // The lambda captures idle by reference; that is sound because the timer only fires while
        // Run spins the event loop, and it is deleted before Start returns.
        auto* driver = new QTimer;
        driver->setInterval(10);
        int idle = 0;
        QObject::connect(driver, &QTimer::timeout, [&, driver] {
            // Any modal window resets the idle count and is recorded by class name; only QDialog
            // subclasses get accepted or rejected.
            if (QWidget* modal = QApplication::activeModalWidget()) {
                idle = 0;
                Seen << QString::fromLatin1(modal->metaObject()->className());
                // The chooser's selection is read before the dialog is answered.
                if (Seen.last() == QStringLiteral("TConfigListDlg"))
                    Chosen = static_cast<TConfigListDlg*>(modal)->Chosen();
                // True only if the splash had already been destroyed when the presentation
                // appeared.
                if (Seen.last() == QStringLiteral("TPresentationRotoDlg"))
                    SplashGoneBeforePresentation = Shell.Splash() == nullptr;
                if (auto* dialog = qobject_cast<QDialog*>(modal))
                    Answer == QDialog::Accepted ? dialog->accept() : dialog->reject();
                return;
            }
            TMainForm* main = Shell.MainForm();
            // Requires six ticks in a row (about 60 ms) with a visible frame and no modal window,
            // so deferred dialogs opened after the frame still get seen. Each modal window sets
            // idle back to 0.
            if (main && main->isVisible() && ++idle > 5) {
                Caption = main->windowTitle();
                Children.clear();
                for (TChildWindow* child : main->Children())
                    Children << child->Widget()->windowTitle();
                // -1 when there is no data module or the currency table is not open, as in the
                // unreachable-catalogue case.
                Rows = TDM::Current() && TDM::Current()->T_Currency.Active() ? TDM::Current()->T_Currency.RecordCount() : -1;
                // The timer is stopped before closing, so no further tick touches a closing frame.
                driver->stop();
                main->close();
            }
        });
        driver->start();
        TDMStartupDatabase database;
        TStartup startup(Shell, database);
        const bool started = startup.Run(arguments);
        delete driver;
        return started;
    }

    QTemporaryDir Dir;
    TRecordingShell Shell;
    QStringList Seen;
    QString Chosen;
    QString Caption;
    QStringList Children;
    int Rows = -1;
    bool SplashGoneBeforePresentation = false;
    // Applies to every dialog of the run, the chooser included.
    int Answer = QDialog::Accepted;
};

TEST_F(StartupShell, ReachesTheMainWindowAndRunsTheDeferredActionsAfterTheSplash)
{
    Install();
    ASSERT_TRUE(Start());
    EXPECT_EQ(Chosen, QStringLiteral("Демо"));
    EXPECT_EQ(Caption, QStringLiteral("Diravir ФУРНИТУРА: [Демо]"));
    EXPECT_EQ(Rows, 2);
    // Between 40 and 100 the bar moves on with each catalogue table opened.
    QStringList log, tableSteps;
    for (const QString& line : Shell.Log) {
        // Non-progress lines get -1 and stay in log, together with progress 0, 2, 20, 40 and 100.
        const int percent = line.startsWith(QLatin1String("progress ")) ? line.section(QLatin1Char(' '), 1, 1).toInt() : -1;
        (percent > 40 && percent < 100 ? tableSteps : log) << line;
    }
    EXPECT_GE(tableSteps.size(), 10);
    // The table steps must directly follow "progress 40" in one unbroken run; for example, if that
    // entry is at index 4, they must fill indices 5 onward.
    EXPECT_EQ(Shell.Log.mid(Shell.Log.indexOf(QStringLiteral("progress 40 Загрузка системы...")) + 1, tableSteps.size()), tableSteps);
    EXPECT_EQ(log, (QStringList{QStringLiteral("progress 0 Загрузка..."),
                                      QStringLiteral("progress 2 Загрузка системы..."),
                                      QStringLiteral("progress 20 Загрузка системы..."), QStringLiteral("main window"),
                                      QStringLiteral("progress 40 Загрузка системы..."),
                                      QStringLiteral("progress 100 Загрузка системы..."),
                                      QStringLiteral("splash closed")}));
    // The registry opened by the start-up option; the presentation, then the currency dialog.
    EXPECT_EQ(Children, QStringList{QStringLiteral("Реестр заказов")});
    EXPECT_EQ(Seen, (QStringList{QStringLiteral("TConfigListDlg"), QStringLiteral("TPresentationRotoDlg"),
                                 QStringLiteral("TCurrencyDlg")}));
    EXPECT_TRUE(SplashGoneBeforePresentation);
    EXPECT_TRUE(TScriptedMessages::Current().Shown().empty()) << TScriptedMessages::Current().Texts().join(u'|').toStdString();
    // Accepting the currency dialog moves the reminder to today.
    EXPECT_EQ(ReadCurrencyReminder(), QDate::currentDate());

    // Same day again, without the presentation: only the chooser.
    ASSERT_TRUE(Start({QStringLiteral("diravir"), QStringLiteral("-X/NoPresentation")}));
    // The reminder is now dated today and the option skips the presentation, so only the chooser
    // remains.
    EXPECT_EQ(Seen, QStringList{QStringLiteral("TConfigListDlg")});
}

TEST_F(StartupShell, CancelledChooserOrNoConfigurationEndsBeforeAnyWindow)
{
    // With nothing installed, start-up fails before any modal window and reports only the missing
    // database paths.
    ASSERT_FALSE(Start());
    EXPECT_TRUE(Seen.isEmpty());
    EXPECT_EQ(TScriptedMessages::Current().Texts(),
              QStringList{QStringLiteral("В системе не установлены пути доступа к базам данных!\r\n"
                                         "Инсталлируйте заново программу!")});
    Install();
    // Drops the message from the first run, so the check below covers only the rejected chooser.
    TScriptedMessages::Current().Clear();
    Answer = QDialog::Rejected;
    EXPECT_FALSE(Start());
    EXPECT_EQ(Seen, QStringList{QStringLiteral("TConfigListDlg")});
    EXPECT_EQ(Shell.MainForm(), nullptr);
    EXPECT_TRUE(TScriptedMessages::Current().Shown().empty());
}

TEST_F(StartupShell, MissingSettingsFileStopsWithItsWarning)
{
    Install();
    ASSERT_TRUE(QFile::remove(CatalogDir() + QStringLiteral("/OKFurniture.ini")));
    EXPECT_FALSE(Start());
    EXPECT_EQ(TScriptedMessages::Current().Texts(),
              QStringList{QStringLiteral("Не найден файл конфигурации! Переустановите программу или произведите "
                                         "настройку вручную!")});
    EXPECT_FALSE(Shell.Log.contains(QStringLiteral("main window")));
}

TEST_F(StartupShell, MissingTableIsReportedAloneAndStartUpGoesOn)
{
    Install();
    {
        // The scoped block destroys the connection handle before removeDatabase, which Qt requires
        // for a connection to be removed cleanly.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("drop"));
        db.setDatabaseName(CatalogDir() + QStringLiteral("/Catalog.sqlite"));
        ASSERT_TRUE(db.open());
        QSqlQuery(db).exec(QStringLiteral("DROP TABLE FrnDop"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("drop"));
    ASSERT_TRUE(Start({QStringLiteral("diravir"), QStringLiteral("/nopresentation")}));
    const QStringList texts = TScriptedMessages::Current().Texts();
    ASSERT_EQ(texts.size(), 1) << texts.join(u'|').toStdString();
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Ошибка открытия файла [FrnDop.DB]\r\n("))) << texts[0].toStdString();
    // Currency still holds its two rows although FrnDop is missing.
    EXPECT_EQ(Rows, 2); // the other tables opened
    EXPECT_TRUE(Seen.contains(QStringLiteral("TCurrencyDlg")));
}

TEST_F(StartupShell, UnreachableCatalogueLeavesTheFrameWithoutDeferredActions)
{
    Install();
    // Exactly one message appears, the caption is still set, no deferred dialog opens and the
    // splash is still closed.
    ASSERT_TRUE(QFile::remove(CatalogDir() + QStringLiteral("/Catalog.sqlite")));
    ASSERT_TRUE(Start());
    EXPECT_EQ(TScriptedMessages::Current().Shown().size(), 1u);
    EXPECT_EQ(Caption, QStringLiteral("Diravir ФУРНИТУРА: [Демо]"));
    EXPECT_EQ(Seen, QStringList{QStringLiteral("TConfigListDlg")}); // neither presentation nor currency
    EXPECT_TRUE(Shell.Log.contains(QStringLiteral("splash closed")));
}

} // namespace
