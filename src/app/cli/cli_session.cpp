/*
 * Sets up a windowless session for command-line use. The session's constructor installs a message
 * handler that prints every box to standard error and, with --alternatives fail, a chooser that
 * turns an ambiguous article into an exception. Open() then runs start-up's configuration choice
 * through a shell whose window steps do nothing, loads and installs the configuration's settings,
 * connects the catalogue and registers the engine. The destructor undoes these steps in reverse
 * order and deletes the configuration's private folder. ParseCliOptions and ParseCliCommand fill
 * TCliOptions from the arguments.
 */
#include "app/cli/cli_session.h"

#include <QFileInfo>

#include "app/cli/command.h"
#include "catalog/data_module.h"
#include "config/dm_startup.h"
#include "config/setup.h"
#include "config/startup.h"
#include "engine/engine_hooks.h"
#include "engine/fittings_engine.h"
#include "foundation/error.h"
#include "foundation/messages.h"
#include "foundation/path_helpers.h"
#include "model/pricing.h"
#include "platform/db/table.h"
#include "platform/registry/registry.h"

namespace {

// The system's boxes as lines on standard error; questions get the answers of the options.
class TPrintingMessages final : public TMessageHandler
{
public:
    explicit TPrintingMessages(const TCliOptions& options) : Options(options) {}

    // Errors and warnings set Reported; information is printed without setting it.
    void Error(const QString& text) override { Print(text, true); }
    void Warning(const QString& text) override { Print(text, true); }
    void Information(const QString& text) override { Print(text, false); }
    // Every confirmation is printed and answered false, so nothing waits for input.
    bool Confirm(const QString& text) override
    {
        Print(text, true);
        return false;
    }
    bool ConfirmOrAbort(const QString& text) override
    {
        Print(text, true);
        return false;
    }
    // Questions are printed and always answered with 0.
    int Question(const QString& text, const QString&, const QString&, const QString&) override
    {
        Print(text, true);
        return 0;
    }

    bool Reported = false;

private:
    void Print(const QString& text, bool failure)
    {
        // Reported stays true once set; a later information line does not clear it.
        Reported = Reported || failure;
        PrintErr(text + QLatin1Char('\n'));
    }

    const TCliOptions& Options;
};

// Several articles fit an element: the first one, as the dialog starts on it, or a failure that
// names the element and the candidates.
class TCliChooser final : public TArticleChooser
{
public:
    // Never returns normally: it collects every candidate's key, puts the cursor back on the first
    // row and throws. The element is empty when the table has no ID field.
    bool Choose(TTable& table, const QString& keyField, const QStringList&, const QString&, const QString&) override
    {
        QString element;
        if (TField* id = table.FindField(QStringLiteral("ID")))
            element = id->AsString();
        QStringList candidates;
        for (table.First(); !table.Eof(); table.Next())
            candidates << table.FieldByName(keyField).AsString();
        table.First();
        throw TError(QStringLiteral("Для элемента фурнитуры [%1] подходят несколько артикулов: %2")
                         .arg(element, candidates.join(QStringLiteral(", "))));
    }
};

// Start-up's configuration step without windows: the configuration is named, never chosen.
class TCliShell final : public TStartupShell
{
public:
    explicit TCliShell(QString wanted) : Wanted(std::move(wanted)) {}

    // Without --config, the preselected configuration is accepted only when it is the only one or
    // matches the registry's DefaultConfig regardless of case. For example, names {"Main",
    // "Test"}, preselected 1 and DefaultConfig "test" give 1. Any other case prints the list and
    // gives -1.
    int ChooseConfiguration(const QStringList& names, int preselected) override
    {
        if (Wanted.isEmpty()) {
            QString defaultConfig;
            TRegistry reg;
            if (reg.OpenKey(DbConfigKey, false) && reg.ValueExists(QStringLiteral("DefaultConfig")))
                defaultConfig = reg.ReadString(QStringLiteral("DefaultConfig"));
            if (names.size() == 1 || (!defaultConfig.isEmpty() &&
                                      names.at(preselected).compare(defaultConfig, Qt::CaseInsensitive) == 0))
                return preselected;
            ShowError(QStringLiteral("Зарегистрировано несколько конфигураций и ни одна не выбрана по умолчанию; "
                                     "укажите --config: %1")
                          .arg(names.join(QStringLiteral(", "))));
            return -1;
        }
        // A named configuration is matched regardless of case, and the first match wins.
        for (int i = 0; i < names.size(); ++i)
            if (names.at(i).compare(Wanted, Qt::CaseInsensitive) == 0)
                return i;
        ShowError(QStringLiteral("Ошибка открытия конфигурации %1!\r\nУказанная конфигурация не числиться в списке.")
                      .arg(Wanted));
        return -1;
    }
    // Plain start-up messages are shown as errors.
    void PlainMessage(const QString& text) override { ShowError(text); }
    void ShowSplash() override {}
    void SetSplashStatus(const QString&) override {}
    void SetSplashProgress(int) override {}
    void CloseSplash() override {}
    void SetApplicationTitle(const QString&) override {}
    void CreateReportModule() override {}
    void CreateMainWindow() override {}
    void CreateExportFilters() override {}
    void SetMainWindowState(int) override {}
    void PostDeferred(TWindowRequest) override {}
    void RunMessageLoop() override {}
    int MainWindowState() override { return 0; }
    void DestroyAll() override {}

private:
    QString Wanted;
};

} // namespace

// Members are built in declaration order, so Shell takes the configuration name from the
// constructor's argument.
struct TCliSession::TImpl
{
    explicit TImpl(const TCliOptions& options) : Options(options), Printer(options), Shell(options.ConfigName) {}

    TCliOptions Options;
    TPrintingMessages Printer;
    TCliChooser Chooser;
    TCliShell Shell;
    TDMStartupDatabase Database;
    std::unique_ptr<TStartup> Startup;
    std::unique_ptr<TokfSetup> Settings;
    // Set before Connect is called, so a connection that throws part-way is still disconnected by
    // the destructor.
    bool Connected = false;
};

TCliSession::TCliSession(const TCliOptions& options) : Impl(std::make_unique<TImpl>(options))
{
    InstallMessageHandler(&Impl->Printer);
    if (options.FailOnAlternatives)
        Engine::SetArticleChooser(&Impl->Chooser);
}

TCliSession::~TCliSession()
{
    Engine::SetArticleChooser(nullptr);
    SetPricingContext({});
    RegisterFittingsCalculator(nullptr);
    // Uninstalls the setup only when the installed one is this session's, leaving anyone else's
    // setup in place.
    if (HasSetup() && &Setup() == Impl->Settings.get())
        InstallSetup(nullptr);
    if (Impl->Connected)
        Impl->Database.Disconnect();
    // The private folder is removed only after the database is disconnected.
    const QString privateDir = StartConfig().PrivateDir;
    if (!privateDir.isEmpty() && QFileInfo(privateDir).isDir())
        DeleteFolder(privateDir);
    InstallMessageHandler(nullptr);
}

bool TCliSession::Reported() const
{
    return Impl->Printer.Reported;
}

bool TCliSession::Open()
{
    // Built here rather than in the constructor, so the choice runs only when Open is called and
    // uses this session's shell and database.
    Impl->Startup = std::make_unique<TStartup>(Impl->Shell, Impl->Database);
    if (!Impl->Startup->ChooseConfiguration())
        return false;
    try {
        Impl->Settings = std::make_unique<TokfSetup>(StartConfig());
    } catch (const std::exception& e) {
        ShowError(ErrorText(e));
        return false;
    }
    if (!Impl->Settings->Loaded) {
        ShowWarning(QStringLiteral("Не найден файл конфигурации! Переустановите программу или произведите настройку вручную!"));
        return false;
    }
    // --debug-mode can switch debug mode on but never switches off a configuration that already
    // has it on.
    if (Impl->Options.DebugMode)
        Impl->Settings->DebugMode = true;
    InstallSetup(Impl->Settings.get());
    try {
        Impl->Database.Create();
        Impl->Connected = true;
        const TStartConfig& config = StartConfig();
        Impl->Database.Connect(config.CatalogPlace(), config.RegistryPlace(), config.ReportPlace());
        Impl->Database.OpenCatalogTables();
        // The engine is registered only after the catalogue tables are open.
        Engine::RegisterFittingsEngine();
    } catch (const std::exception& e) {
        ShowError(ErrorText(e));
        return false;
    }
    return true;
}

// A value option takes the next argument only when one exists and, for --alternatives and --sort,
// only when it is one of the accepted words. Otherwise the option falls through to the "--" branch
// and fails; "--sort size", for example, prints the usage. Command-specific options missing from
// `allowed` fail the same way. Any argument not starting with "--" is positional.
bool ParseCliOptions(const QStringList& args, const QStringList& allowed, const QString& usage, TCliOptions& options)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--config") && hasValue) {
            options.ConfigName = args.at(++i);
        } else if (a == QLatin1String("--alternatives") && hasValue &&
                   (args.at(i + 1) == QLatin1String("first") || args.at(i + 1) == QLatin1String("fail"))) {
            options.FailOnAlternatives = args.at(++i) == QLatin1String("fail");
        } else if (a == QLatin1String("--convert")) {
            options.Convert = true;
        } else if (a == QLatin1String("--debug-mode")) {
            options.DebugMode = true;
        } else if (a == QLatin1String("--json") && allowed.contains(a)) {
            options.Json = true;
        } else if (a == QLatin1String("--recycle") && allowed.contains(a)) {
            options.Recycle = true;
        } else if (a == QLatin1String("--csv") && allowed.contains(a)) {
            options.Csv = true;
        } else if (a == QLatin1String("--sort") && allowed.contains(a) && hasValue &&
                   (args.at(i + 1) == QLatin1String("id") || args.at(i + 1) == QLatin1String("name"))) {
            options.Sort = args.at(++i);
        } else if (a.startsWith(QLatin1String("--"))) {
            UsageError(usage);
            return false;
        } else {
            options.Positional << a;
        }
    }
    // --json and --csv exclude each other, even when both are allowed.
    if (options.Json && options.Csv) {
        UsageError(usage);
        return false;
    }
    return true;
}

bool ParseCliCommand(const QStringList& args, const QStringList& allowed, const QString& usage, qsizetype positional,
                     TCliOptions& options)
{
    if (!ParseCliOptions(args, allowed, usage, options))
        return false;
    // The count must match exactly: one positional too many or too few prints the usage and gives
    // false.
    if (options.Positional.size() == positional)
        return true;
    UsageError(usage);
    return false;
}
