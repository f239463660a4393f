/*
 * Sets up a named configuration under one root folder and registers it for the current user.
 * InstallConfiguration checks its input, makes the folders, and imports or creates the catalogue.
 * It then writes a settings file whose defaults it reads from that catalogue, lets a TDM create
 * the registry and report stores, installs report templates and writes the configuration's
 * registry key. Folders it makes are recorded in a TMadeFolders, which removes them again if any
 * step raises; Keep comes only after the key is written. InstallShippedDemo runs it over the
 * shipped demo catalogue, and RegisteredConfigurations reads back what the keys hold.
 */
#include "config/installer.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlQuery>
#include <QVariant>

#include "catalog/catalog_import.h"
#include "catalog/catalog_schema.h"
#include "catalog/data_module.h"
#include "catalog/demo_generator.h"
#include "config/ini_file.h"
#include "config/report_install.h"
#include "config/start_config.h"
#include "foundation/error.h"
#include "platform/db/database.h"
#include "platform/registry/registry.h"

namespace {

struct TFolders
{
    QString Catalog, Server, Report, Temp;
};

TFolders FoldersOf(const QString& root)
{
    // Made absolute first, so the paths written to the registry do not depend on the working
    // directory.
    const QString r = QDir::toNativeSeparators(QDir(root).absolutePath());
    return {JoinPath(r, QStringLiteral("Catalog")), JoinPath(r, QStringLiteral("Server")),
            JoinPath(r, QStringLiteral("Report")), JoinPath(r, QStringLiteral("Temp"))};
}

// The folders an installation makes. Until it is kept, its destruction takes away every folder
// it made, with whatever the failed installation put into them: a second attempt, or the user,
// finds the place as it was.
class TMadeFolders
{
public:
    TMadeFolders() = default;
    TMadeFolders(const TMadeFolders&) = delete;
    TMadeFolders& operator=(const TMadeFolders&) = delete;
    ~TMadeFolders()
    {
        // Taken newest first, so a folder recorded later inside an earlier one goes before it.
        for (auto it = Made.crbegin(); it != Made.crend(); ++it)
            QDir(*it).removeRecursively();
    }

    void Make(const QString& path)
    {
        // A folder that already exists is never recorded, so a rerun never removes what was there
        // before.
        if (QFileInfo(path).isDir())
            return;
        // Walks up to the highest missing ancestor. With /w existing, /w/a/b gives /w/a, so
        // undoing removes the whole new chain. The loop also stops at the file-system root, whose
        // parent is itself.
        QString topmost = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
        for (QString parent = QFileInfo(topmost).path(); parent != topmost && !QFileInfo::exists(parent);
             parent = QFileInfo(parent).path())
            topmost = parent;
        const bool made = QDir().mkpath(path);
        // Recorded even when mkpath fails halfway, so the part it made is still undone; only then
        // does it raise.
        if (QFileInfo(topmost).isDir())
            Made << topmost;
        if (!made)
            throw TError(QStringLiteral("Не удалось создать папку %1").arg(path));
    }
    // After Keep the destructor removes nothing.
    void Keep() { Made.clear(); }

private:
    QStringList Made;
};

// An empty catalogue with every table, so that a configuration without a maker's catalogue
// still starts and opens its tables.
void CreateEmptyCatalog(const QString& catalogDir)
{
    TDatabase db(QStringLiteral("OMDB_CatalogInstall"));
    db.Open(QDir(catalogDir).filePath(QString::fromLatin1(CatalogStoreFile)), true);
    for (const auto& def : CatalogTableDefs())
        db.EnsureTable(def);
    db.Close();
}

// The first value of a column in the catalogue, or empty.
QString FirstValue(TDatabase& db, const QString& table, const QString& column, const QString& where,
                   const QString& order)
{
    // Gives empty rather than failing when the table is missing, the query fails or no row
    // matches. `where` and `order` are spliced in as SQL, so callers quote identifiers themselves.
    if (!db.HasTable(table))
        return {};
    QSqlQuery q(db.Handle());
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(TDatabase::Quote(column), TDatabase::Quote(table));
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    // ORDER BY with LIMIT 1 picks the lowest row by the given order, for example the smallest ID.
    sql += QStringLiteral(" ORDER BY ") + order + QStringLiteral(" LIMIT 1");
    if (!q.exec(sql) || !q.next())
        return {};
    return q.value(0).toString().trimmed();
}

// Defaults for new orders that point at codes the catalogue holds: the first window fittings
// system, its keeper system and base colours, the first rebate and backset codes and the
// currency whose rate is 1.
void WriteDefaults(TIniFile& ini, const QString& catalogDir)
{
    QString furnSys, profSys, furnColor, profColor, falz, dorn, currency;
    const QString store = QDir(catalogDir).filePath(QString::fromLatin1(CatalogStoreFile));
    // Without a catalogue store every code stays empty, and the rebate, backset and currency codes
    // are then written as "0".
    if (QFileInfo::exists(store)) {
        TDatabase db(QStringLiteral("OMDB_CatalogDefaults"));
        db.Open(store, false);
        const QString id = TDatabase::Quote(QStringLiteral("ID"));
        furnSys = FirstValue(db, QStringLiteral("SysList"), QStringLiteral("ID"),
                             TDatabase::Quote(QStringLiteral("Group")) + QStringLiteral(" = 1"), id);
        // Colours and the keeper system are looked up only for a fittings system that was found.
        if (!furnSys.isEmpty()) {
            furnColor = FirstValue(db, QStringLiteral("SysList"), QStringLiteral("BaseColor"),
                                   id + QStringLiteral(" = '%1'").arg(furnSys), id);
            // The keeper system is the lowest SchlSysID paired with the fittings system in
            // SysProf; its base colour serves as both the inner and the outer profile colour.
            profSys = FirstValue(db, QStringLiteral("SysProf"), QStringLiteral("SchlSysID"),
                                 QStringLiteral("\"FurnSysID\" = '%1'").arg(furnSys), QStringLiteral("\"SchlSysID\""));
            if (!profSys.isEmpty())
                profColor = FirstValue(db, QStringLiteral("SysList"), QStringLiteral("BaseColor"),
                                       id + QStringLiteral(" = '%1'").arg(profSys), id);
        }
        // The lowest ID from 100 to 199 goes to the rebate, and the lowest from 200 to 299 to the
        // backset.
        falz = FirstValue(db, QStringLiteral("ParamList"), QStringLiteral("ID"),
                          id + QStringLiteral(" BETWEEN 100 AND 199"), id);
        dorn = FirstValue(db, QStringLiteral("ParamList"), QStringLiteral("ID"),
                          id + QStringLiteral(" BETWEEN 200 AND 299"), id);
        currency = FirstValue(db, QStringLiteral("Currency"), QStringLiteral("ID"),
                              TDatabase::Quote(QStringLiteral("Value")) + QStringLiteral(" = 1"), id);
        // When no currency has a rate of 1, the lowest currency ID serves instead.
        if (currency.isEmpty())
            currency = FirstValue(db, QStringLiteral("Currency"), QStringLiteral("ID"), {}, id);
        db.Close();
    }
    const QString d = QStringLiteral("Defaults");
    ini.WriteString(d, QStringLiteral("DefProfSys"), profSys);
    ini.WriteString(d, QStringLiteral("DefFurnSys"), furnSys);
    ini.WriteInteger(d, QStringLiteral("DefFurnSysGroup"), 0);
    ini.WriteString(d, QStringLiteral("DefInnerProfColor"), profColor);
    ini.WriteString(d, QStringLiteral("DefOuterProfColor"), profColor);
    ini.WriteString(d, QStringLiteral("DefFurnColor"), furnColor);
    ini.WriteString(d, QStringLiteral("DefHandle"), QString());
    ini.WriteInteger(d, QStringLiteral("DefMaterial"), 1);
    ini.WriteString(d, QStringLiteral("DefFalzType"), falz.isEmpty() ? QStringLiteral("0") : falz);
    ini.WriteString(d, QStringLiteral("DefDornType"), dorn.isEmpty() ? QStringLiteral("0") : dorn);
    ini.WriteInteger(d, QStringLiteral("DefStulpFalzType"), 0);
    ini.WriteInteger(d, QStringLiteral("DefFlugelType"), 0);
    ini.WriteInteger(d, QStringLiteral("DefProfWidth"), 0);
    ini.WriteInteger(d, QStringLiteral("DefProfThickness"), 0);
    ini.WriteInteger(d, QStringLiteral("UserDefineHeight"), 1);
    ini.WriteString(QStringLiteral("Money"), QStringLiteral("CurCurrency"), currency.isEmpty() ? QStringLiteral("0") : currency);
}

void WriteSettingsFile(const QString& file, const QString& catalogDir)
{
    TIniFile ini(file);
    // Firm details start blank except for a placeholder name.
    const QString firm = QStringLiteral("Firm");
    ini.WriteString(firm, QStringLiteral("Name"), QStringLiteral("Наименование фирмы"));
    for (const char* key : {"Logo", "Address", "JustAddress", "ZipCode", "Phone1", "Phone2", "Phone3", "Fax",
                            "EMail", "Internet", "INN", "Account", "Director", "BookKeeper"})
        ini.WriteString(firm, QString::fromLatin1(key), QString());
    const QString tax = QStringLiteral("Tax");
    ini.WriteInteger(tax, QStringLiteral("NDSTax"), 20);
    ini.WriteInteger(tax, QStringLiteral("TotalNDS"), 1);
    ini.WriteInteger(tax, QStringLiteral("ShowIncludingNDS"), 1);
    ini.WriteInteger(tax, QStringLiteral("PriceGrpNo"), 0);
    // Ten price groups, named with their numbers 1 to 10.
    for (int i = 1; i <= 10; ++i)
        ini.WriteString(QStringLiteral("PriceGroupNames"), QString::number(i), QStringLiteral("Группа %1").arg(i));
    // Reads the catalogue, so the catalogue must already be in place when this runs.
    WriteDefaults(ini, catalogDir);
    ini.WriteString(QStringLiteral("Report"), QStringLiteral("Logo"), QString());
    const QString ftp = QStringLiteral("FTP");
    ini.WriteString(ftp, QStringLiteral("ftpHost"), QString());
    ini.WriteInteger(ftp, QStringLiteral("ftpPort"), 21);
    ini.WriteString(ftp, QStringLiteral("ftpUserName"), QString());
    ini.WriteString(ftp, QStringLiteral("ftpPassword"), QString());
    ini.WriteString(ftp, QStringLiteral("ftpDir"), QString());
    ini.WriteInteger(ftp, QStringLiteral("ftpUpload"), 0);
    ini.UpdateFile();
}

} // namespace

QStringList InstallConfiguration(const TInstallOptions& options)
{
    // The name becomes a subkey under DbConfigKey joined with a backslash, so a slash of either
    // kind would split it or put it in the wrong place.
    const QString name = options.ConfigName.trimmed();
    if (name.isEmpty() || name.contains(QLatin1Char('\\')) || name.contains(QLatin1Char('/')))
        throw TError(QStringLiteral("Недопустимое имя конфигурации \"%1\"").arg(options.ConfigName));
    if (options.Root.trimmed().isEmpty())
        throw TError(QStringLiteral("Не указана папка установки"));

    // A URL is checked before anything is written: one with a password is refused.
    for (const QString* url : {&options.RegistryUrl, &options.CatalogUrl, &options.ReportUrl})
        if (!url->isEmpty() && url->trimmed() != TInstallOptions::NoUrl)
            TDatabaseUrl::Parse(*url);
    // Installing again without a URL keeps the one recorded.
    TRegistry recorded;
    // Opened without creating: known is false for a new configuration, and then nothing recorded
    // is read.
    const bool known = recorded.OpenKey(DbConfigKey + QLatin1Char('\\') + name, false);
    // NoUrl (after trimming) gives empty, which later deletes the registry value; any other given
    // text wins. With an empty argument over a known key, the recorded value is kept: a reinstall
    // that names no registry URL keeps OKFRegistryURL.
    const auto url = [&](const QString& given, const char* value) {
        if (given.trimmed() == TInstallOptions::NoUrl)
            return QString();
        return !given.isEmpty() || !known ? given.trimmed() : recorded.ReadString(QString::fromLatin1(value)).trimmed();
    };
    const QString registryUrl = url(options.RegistryUrl, "OKFRegistryURL");
    const QString catalogUrl = url(options.CatalogUrl, "OKFCatalogURL");
    const QString reportUrl = url(options.ReportUrl, "OKFReportURL");

    QStringList log;
    TMadeFolders made;
    // Each folder is made before anything is written and recorded in `made`, so a later failure
    // removes it.
    const TFolders f = FoldersOf(options.Root);
    TStartConfig config;
    config.CatalogDir = f.Catalog;
    config.ServerDir = f.Server;
    config.ReportDir = f.Report;
    // Fills in the other folders made below from the three set just above.
    config.DeriveFolders();
    for (const QString& folder : {f.Catalog, f.Server, config.OrdersDir, config.SelectionsDir, config.RecycleDir,
                                  config.ArchiveDir, config.RegistryDir, config.ExportDir, f.Report, f.Temp})
        made.Make(folder);

    const QString store = QDir(f.Catalog).filePath(QString::fromLatin1(CatalogStoreFile));
    const bool hasCatalog = QFileInfo::exists(store);
    if (!options.CatalogFrom.isEmpty()) {
        // A catalogue already in place is replaced only with Force; without CatalogFrom it is kept
        // as it is.
        if (hasCatalog && !options.Force)
            throw TError(QStringLiteral("В папке %1 уже есть каталог; чтобы заменить его, укажите --force").arg(f.Catalog));
        const TImportReport report = ImportCatalog(options.CatalogFrom, f.Catalog, options.Codepage);
        log << report.Tables;
        for (const QString& w : report.Warnings)
            log << QStringLiteral("предупреждение: ") + w;
        if (!report.Missing.isEmpty())
            log << QStringLiteral("не найдены: ") + report.Missing.join(QStringLiteral(", "));
    } else if (!hasCatalog && !CatalogNeedsImport(f.Catalog)) {
        // Created only when the folder has neither a store nor anything CatalogNeedsImport reports
        // as needing import.
        CreateEmptyCatalog(f.Catalog);
        log << QStringLiteral("создан пустой каталог в %1").arg(f.Catalog);
    }

    // An existing settings file is kept, so a rerun leaves the user's settings alone.
    if (!QFileInfo::exists(config.SettingsFile)) {
        WriteSettingsFile(config.SettingsFile, f.Catalog);
        log << QStringLiteral("записан файл настроек %1").arg(config.SettingsFile);
    }

    // The rates were installed with the catalogue just now: the first start need not ask for them.
    if (!QFileInfo::exists(CurrencyReminderFile(config)))
        WriteCurrencyReminder(config);

    {
        // Creates the registry and report stores with their tables when they are missing.
        TDM dm;
        // An empty URL falls back to the folder's store.
        dm.ConnectRegistry(registryUrl.isEmpty() ? config.RegistryDir : registryUrl);
        dm.ConnectReport(reportUrl.isEmpty() ? f.Report : reportUrl);
        if (!options.ReportsFrom.isEmpty()) {
            // The templates are registered through the report store just connected, so this stays
            // inside the TDM's scope.
            log << InstallReportTemplates(options.ReportsFrom, f.Report, dm.DB_Report);
            log << InstallReportLogo(options.ReportsFrom, config.SettingsFile, f.Catalog);
        }
        dm.Disconnect();
    }

    TRegistry reg;
    // Created when missing; every value below goes into it.
    reg.OpenKey(DbConfigKey + QLatin1Char('\\') + name, true);
    reg.WriteString(QStringLiteral("OKFCatalogDir"), f.Catalog);
    reg.WriteString(QStringLiteral("OKFServerName"), f.Server);
    reg.WriteString(QStringLiteral("OKFReportDir"), f.Report);
    reg.WriteString(QStringLiteral("OKFTempDir"), f.Temp);
    const std::pair<const char*, QString> urls[] = {
        {"OKFRegistryURL", registryUrl}, {"OKFCatalogURL", catalogUrl}, {"OKFReportURL", reportUrl}};
    // An empty URL deletes its value, so the folder's store serves again; only the URLs that are
    // written get logged.
    for (const auto& [value, text] : urls) {
        if (text.isEmpty()) {
            reg.DeleteValue(QString::fromLatin1(value));
        } else {
            reg.WriteString(QString::fromLatin1(value), text);
            log << QStringLiteral("%1=%2").arg(QString::fromLatin1(value), text);
        }
    }
    if (options.MakeDefault) {
        // DefaultConfig sits on the parent key, which exists because the subkey was just made
        // under it.
        reg.OpenKey(DbConfigKey, false);
        reg.WriteString(QStringLiteral("DefaultConfig"), name);
    }
    log << QStringLiteral("конфигурация %1 зарегистрирована").arg(name);
    // Only now, with the key written, are the made folders kept; an exception before this point
    // leaves them to be removed.
    made.Keep();
    return log;
}

QStringList InstallShippedDemo(const QString& name, const QString& root, bool makeDefault)
{
    // Returns empty with nothing done when no demo catalogue is found.
    const QString catalog = FindDemoCatalogDir();
    if (catalog.isEmpty())
        return {};
    // The demo's settings go in first: the installer keeps a settings file it finds.
    const QString settings = QDir(catalog).absoluteFilePath(QStringLiteral("../OKFurniture.ini"));
    const QString target = QDir(root).filePath(QStringLiteral("Catalog/OKFurniture.ini"));
    // The settings folder is recorded, so a failing InstallConfiguration removes it along with the
    // copied file. That call then finds the folder already there and does not record it itself.
    TMadeFolders made;
    if (QFileInfo::exists(settings) && !QFileInfo::exists(target)) {
        made.Make(QFileInfo(target).absolutePath());
        QFile::copy(settings, target);
    }
    TInstallOptions options;
    options.ConfigName = name;
    options.Root = root;
    options.CatalogFrom = catalog;
    // The shipped templates lie beside the demo catalogue: without them the demo could print nothing.
    const QString reports = QDir(catalog).absoluteFilePath(QStringLiteral("../reports"));
    // Templates are passed on only when reports.csv lies in that folder.
    if (QFileInfo::exists(reports + QStringLiteral("/reports.csv")))
        options.ReportsFrom = QDir::cleanPath(reports);
    options.MakeDefault = makeDefault;
    QStringList log = InstallConfiguration(options);
    // Reached only when InstallConfiguration returned, since it raises otherwise.
    made.Keep();
    return log;
}

std::vector<TConfigurationInfo> RegisteredConfigurations()
{
    std::vector<TConfigurationInfo> result;
    TRegistry reg;
    // With no configuration key yet, the list is empty.
    if (!reg.OpenKey(DbConfigKey, false))
        return result;
    const QString defaultConfig = reg.ReadString(QStringLiteral("DefaultConfig"));
    for (const QString& name : reg.GetKeyNames()) {
        TRegistry key;
        // A subkey that cannot be opened is skipped.
        if (!key.OpenKey(DbConfigKey + QLatin1Char('\\') + name, false))
            continue;
        // Fields follow TConfigurationInfo's order; the default name matches regardless of letter
        // case.
        result.push_back({name, key.ReadString(QStringLiteral("OKFCatalogDir")),
                          key.ReadString(QStringLiteral("OKFServerName")), key.ReadString(QStringLiteral("OKFReportDir")),
                          key.ReadString(QStringLiteral("OKFTempDir")), key.ReadString(QStringLiteral("OKFRegistryURL")),
                          key.ReadString(QStringLiteral("OKFCatalogURL")), key.ReadString(QStringLiteral("OKFReportURL")),
                          name.compare(defaultConfig, Qt::CaseInsensitive) == 0});
    }
    return result;
}
