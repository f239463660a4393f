/*
 * Drives the program's start and end through TStartup, which reaches the window side through
 * TStartupShell and the stores through TStartupDatabase. Run fixes the order of steps. It reads
 * the switches and the previous private folder, deletes that folder, lets the user choose a
 * database configuration and fills the start-up record. It then loads the settings, builds the
 * splash, report module, database and main window, and runs the message loop. At exit it saves the
 * settings and tears everything down. The run's private folder is recorded in the registry at the
 * very end, so the next start can delete it.
 */
#include "config/startup.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <filesystem>

#include "foundation/error.h"
#include "foundation/file_save.h"
#include "foundation/messages.h"
#include "foundation/path_helpers.h"
#include "foundation/wait_guard.h"
#include "platform/registry/registry.h"

namespace {

const QString LastTempDirValue = QStringLiteral("OKFLastTempDir");

// What is wrong with a folder the configuration names, or nothing. Every folder of a run lies
// below these; a value damaged into a relative or missing path would otherwise have the program
// make fresh empty stores wherever it was started.
QString FolderFault(const QString& folder)
{
    // Returns empty when the folder is usable. Otherwise it returns the first fault found, in this
    // order: no value, relative path, not existing, not a folder.
    if (folder.isEmpty())
        return QStringLiteral("не задана");
    if (QDir::isRelativePath(QDir::fromNativeSeparators(folder)))
        return QStringLiteral("не является полным путем к папке");
    const QFileInfo info(folder);
    if (!info.exists())
        return QStringLiteral("не найдена");
    if (!info.isDir())
        return QStringLiteral("не является папкой");
    return {};
}

// The configuration's folder value as it must be to start; false after the message.
bool CheckedFolder(const QString& config, const QString& key, const QString& value, bool optional)
{
    // An optional value may be empty, but any non-empty value must pass every check.
    const QString fault = optional && value.isEmpty() ? QString() : FolderFault(value);
    if (fault.isEmpty())
        return true;
    ShowError(QStringLiteral("Конфигурация «%1»: папка %2=\"%3\" %4.\r\n"
                             "Исправьте значение в реестре или установите конфигурацию заново (diravir-cli install).")
                  .arg(config, key, value, fault));
    return false;
}

// The run's private folder below the configured root; false after the message.
bool MakePrivateFolder(const QString& config, const QString& root, const QString& folder)
{
    std::error_code ec;
    // An existing folder is accepted; otherwise every missing level is created.
    if (QFileInfo(folder).isDir() ||
        std::filesystem::create_directories(QFileInfo(folder).filesystemAbsoluteFilePath(), ec))
        return true;
    ShowError(
        QStringLiteral("Не удается создать рабочую папку %1: %2.\r\n"
                       "Проверьте папку OKFTempDir=\"%3\" конфигурации «%4»: она должна быть доступна для записи.")
            .arg(QDir::toNativeSeparators(folder), SystemErrorText(ec ? ec.value() : 0), root, config));
    return false;
}

} // namespace

TStartup::TStartup(TStartupShell& shell, TStartupDatabase& database) : Shell(shell), Database(database) {}

TStartup::~TStartup()
{
    // Uninstalls only when the installed settings are this object's, so settings installed
    // elsewhere stay.
    if (HasSetup() && &::Setup() == Setup.get())
        InstallSetup(nullptr);
}

void TStartup::InitProcess(const QStringList& arguments)
{
    TStartConfig& config = WritableStartConfig();
    config.ReadSwitches(arguments);
    // Cleared first so that a registry failure leaves no stale value. The error is only shown, and
    // start-up continues.
    config.LastPrivateDir.clear();
    try {
        TRegistry reg;
        reg.OpenKey(DbConfigKey, true);
        config.LastPrivateDir = reg.ReadString(LastTempDirValue);
    } catch (const std::exception& e) {
        ShowError(ErrorText(e));
    }
}

void TStartup::DeletePreviousPrivateFolder()
{
    const QString folder = StartConfig().LastPrivateDir;
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return;
    // Private folders are named by a number; a value edited by hand to point at anything else
    // (a catalogue, a home folder) must not be wiped with all its contents.
    bool numbered = false;
    const int number = QFileInfo(folder).fileName().toInt(&numbered);
    // Names come from bounded(1000000), so 0..999999 is the whole range a real private folder can
    // have. E.g. "123456" passes, while "Documents" or "-1" does not.
    if (!numbered || number < 0 || number > 999999)
        return;
    QString failure;
    // A failed delete is only reported, and start-up goes on.
    if (!DeleteFolder(folder, &failure))
        Shell.PlainMessage(failure + QStringLiteral("\r\n") + folder);
}

bool TStartup::ChooseConfiguration()
{
    TStartConfig& config = WritableStartConfig();
    // Cleared first so that any failed return below leaves no folders from an earlier choice.
    config.ClearFolders();

    QStringList names;
    QString defaultConfig;
    try {
        TRegistry reg;
        if (reg.OpenKey(DbConfigKey, false)) {
            names = reg.GetKeyNames();
            if (reg.ValueExists(QStringLiteral("DefaultConfig")))
                defaultConfig = reg.ReadString(QStringLiteral("DefaultConfig"));
        }
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("Ошибка чтения системного реестра!\r\n(%1)").arg(ErrorText(e)));
        return false;
    }
    // A registry failure or an empty list of configurations ends the start.
    if (names.isEmpty()) {
        ShowError(QStringLiteral("В системе не установлены пути доступа к базам данных!\r\nИнсталлируйте заново программу!"));
        return false;
    }
    int preselected = 0;
    // The default name is matched ignoring letter case. With no match, the first configuration is
    // preselected.
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(defaultConfig, Qt::CaseInsensitive) == 0) {
            preselected = i;
            break;
        }
    const int chosen = Shell.ChooseConfiguration(names, preselected);
    // An index outside the list ends the start.
    if (chosen < 0 || chosen >= names.size())
        return false;
    const QString name = names[chosen];

    try {
        TRegistry reg;
        if (!reg.OpenKey(DbConfigKey + QLatin1Char('\\') + name, false)) {
            ShowError(QStringLiteral("Ошибка открытия конфигурации %1!\r\nУказанная конфигурация не числиться в списке.").arg(name));
            return false;
        }
        config.CatalogDir = TrimFolder(reg.ReadString(QStringLiteral("OKFCatalogDir")));
        config.ServerDir = TrimFolder(reg.ReadString(QStringLiteral("OKFServerName")));
        config.ReportDir = TrimFolder(reg.ReadString(QStringLiteral("OKFReportDir")));
        config.RegistryUrl = reg.ReadString(QStringLiteral("OKFRegistryURL")).trimmed();
        config.CatalogUrl = reg.ReadString(QStringLiteral("OKFCatalogURL")).trimmed();
        config.ReportUrl = reg.ReadString(QStringLiteral("OKFReportURL")).trimmed();
        // The temporary root is optional; when it is empty, the private folder goes beside the
        // executable.
        const QString tempRoot = TrimFolder(reg.ReadString(QStringLiteral("OKFTempDir")));
        if (!CheckedFolder(name, QStringLiteral("OKFCatalogDir"), config.CatalogDir, false) ||
            !CheckedFolder(name, QStringLiteral("OKFServerName"), config.ServerDir, false) ||
            !CheckedFolder(name, QStringLiteral("OKFReportDir"), config.ReportDir, false) ||
            !CheckedFolder(name, QStringLiteral("OKFTempDir"), tempRoot, true)) {
            // The values read so far are discarded, so nothing uses a configuration that failed
            // its checks.
            config.ClearFolders();
            return false;
        }
        config.DeriveFolders();

        // A random number from 0 to 999999 names the folder, the same range
        // DeletePreviousPrivateFolder accepts.
        const QString number = QString::number(QRandomGenerator::global()->bounded(1000000));
        config.PrivateDir = JoinPath(tempRoot.isEmpty() ? ExecutableDir() : tempRoot, number);
        if (!MakePrivateFolder(name, tempRoot.isEmpty() ? ExecutableDir() : tempRoot, config.PrivateDir)) {
            config.ClearFolders();
            return false;
        }
        // From here on LastPrivateDir is this run's folder, which RecordPrivateFolder saves at the
        // end.
        config.LastPrivateDir = config.PrivateDir;
        Database.SetPrivateDir(config.PrivateDir);
        config.ConfigName = name;
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("Ошибка чтения системного реестра!\r\n(%1)").arg(ErrorText(e)));
        return false;
    }
    return true;
}

void TStartup::MainWindowStartup()
{
    const TStartConfig& config = StartConfig();
    Database.Connect(config.CatalogPlace(), config.RegistryPlace(), config.ReportPlace());
    // The tables take most of the start with a large catalogue; the bar moves on with each.
    Database.TableOpened = [this](int opened, int total) { Shell.SetSplashProgress(40 + 55 * opened / std::max(total, 1)); };
    Database.OpenCatalogTables();
    // The callback captures this, so it is dropped as soon as the tables are open.
    Database.TableOpened = nullptr;
    Shell.SetMainWindowState(Setup->MainWinState);
    if (Setup->AutoOpenReg)
        Shell.PostDeferred(WM_OPENREGISTRY);
    if (config.ShowPresentation)
        Shell.PostDeferred(WM_PRESENTATION);
    // Posted only when today lies after the stored day. A missing file reads as yesterday, so the
    // dialog then comes up.
    if (Setup->AutoLoadCurrency && QDate::currentDate() > ReadCurrencyReminder())
        Shell.PostDeferred(WM_CURRENCYDIALOG);
    Shell.PostDeferred(WM_NEWSPANEL);
}

void TStartup::CurrencyDialogClosed(bool ok)
{
    // Only a confirmed dialog moves the reminder to today, so after a cancelled one the dialog
    // comes up again at the next start.
    if (ok && HasSetup() && ::Setup().AutoLoadCurrency)
        WriteCurrencyReminder();
}

void TStartup::RecordPrivateFolder()
{
    TWaitGuard wait;
    try {
        TRegistry reg;
        reg.OpenKey(DbConfigKey, true);
        // Also written when no configuration was chosen; the value is then the one read at start.
        reg.WriteString(LastTempDirValue, StartConfig().LastPrivateDir);
    } catch (const std::exception& e) {
        ShowError(ErrorText(e));
    }
}

bool TStartup::Run(const QStringList& arguments)
{
    InitProcess(arguments);
    DeletePreviousPrivateFolder();
    bool started = false;
    if (ChooseConfiguration()) {
        try {
            // A bad settings value throws from the constructor. The error is shown, Setup stays
            // empty, and the program does not start.
            Setup = std::make_unique<TokfSetup>(StartConfig());
        } catch (const std::exception& e) {
            ShowError(ErrorText(e));
        }
        // A setup whose settings file was not found is discarded after the warning.
        if (Setup && !Setup->Loaded) {
            ShowWarning(QStringLiteral("Не найден файл конфигурации! Переустановите программу или произведите настройку вручную!"));
            Setup.reset();
        }
        started = Setup != nullptr;
    }
    if (started) {
        // Installed for the whole run and uninstalled right after Save.
        InstallSetup(Setup.get());
        bool splash = false;
        try {
            Shell.ShowSplash();
            splash = true;
            Shell.SetSplashProgress(0);
            Shell.SetSplashStatus(QStringLiteral("Загрузка системы..."));
            Shell.SetSplashProgress(2);
            Shell.SetApplicationTitle(QStringLiteral("Diravir ФУРНИТУРА"));
            Shell.CreateReportModule();
            Database.Create();
            Shell.SetSplashProgress(20);
            Shell.CreateMainWindow();
            Shell.SetSplashProgress(40);
            Shell.CreateExportFilters();
            MainWindowStartup();
            Shell.SetSplashProgress(100);
            Shell.CloseSplash();
            splash = false;
        } catch (const std::exception& e) {
            // A failed step closes the splash if it is up. The message loop still runs with
            // whatever was built.
            ShowError(ErrorText(e));
            if (splash)
                Shell.CloseSplash();
        }
        Shell.RunMessageLoop();
        // Taken before Save, so the registry gets the window state at exit.
        Setup->MainWinState = Shell.MainWindowState();
        Setup->Save();
        InstallSetup(nullptr);
        Setup.reset();
        Database.Disconnect();
        Shell.DestroyAll();
    }
    // Runs whether or not the start succeeded.
    RecordPrivateFolder();
    return started;
}
