/*
 * Holds the single start-up record, the path helpers around it, and the currency reminder file.
 * Start-up fills the record through WritableStartConfig, ClearFolders and DeriveFolders, and other
 * code reads it through StartConfig. The reminder stores one day as the raw little-endian bits of
 * an OLE date double. It is read back as a date, with yesterday as the fallback.
 */
#include "config/start_config.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QtEndian>
#include <cmath>
#include <cstring>

#include "foundation/ole_date.h"
#include "foundation/text_helpers.h"

namespace {
TStartConfig& Record()
{
    // A function-local static, created on first use and shared by both accessors.
    static TStartConfig config;
    return config;
}
} // namespace

const TStartConfig& StartConfig() { return Record(); }
TStartConfig& WritableStartConfig() { return Record(); }

QString JoinPath(const QString& folder, const QString& name) { return folder + QDir::separator() + name; }

QString ExecutableDir()
{
    const QString dir = QCoreApplication::applicationDirPath();
    return QDir::toNativeSeparators(dir.isEmpty() ? QDir::currentPath() : dir);
}

void TStartConfig::ReadSwitches(const QStringList& arguments)
{
    DeveloperMode = HasSwitch(arguments, QStringLiteral("/developer"));
    ShowPresentation = !HasSwitch(arguments, QStringLiteral("/nopresentation"));
}

void TStartConfig::ClearFolders()
{
    for (QString* f : {&CatalogDir, &ServerDir, &ReportDir, &PrivateDir, &SettingsFile, &OrdersDir,
                       &SelectionsDir, &RecycleDir, &ArchiveDir, &RegistryDir, &RegistryUrl, &CatalogUrl, &ReportUrl})
        f->clear();
    // With an empty folder, JoinPath yields the separator followed by "Export" until DeriveFolders
    // sets the real path.
    ExportDir = JoinPath(QString(), QStringLiteral("Export"));
}

void TStartConfig::DeriveFolders()
{
    SettingsFile = JoinPath(CatalogDir, QStringLiteral("OKFurniture.ini"));
    OrdersDir = JoinPath(ServerDir, QStringLiteral("Orders"));
    SelectionsDir = JoinPath(ServerDir, QStringLiteral("Selection"));
    RecycleDir = JoinPath(ServerDir, QStringLiteral("Recycled"));
    ArchiveDir = JoinPath(ServerDir, QStringLiteral("Archive"));
    RegistryDir = JoinPath(ServerDir, QStringLiteral("Registry"));
    ExportDir = JoinPath(ServerDir, QStringLiteral("Export"));
}

QString CurrencyReminderFile(const TStartConfig& config)
{
    // With no server folder the file lies beside the executable.
    return JoinPath(config.ServerDir.isEmpty() ? ExecutableDir() : config.ServerDir, QStringLiteral("Diravir.lcu"));
}

QDate ReadCurrencyReminder(const TStartConfig& config, const QDate& today)
{
    const QDate yesterday = today.addDays(-1);
    QFile file(CurrencyReminderFile(config));
    if (!file.open(QIODevice::ReadOnly))
        return yesterday;
    const QByteArray bytes = file.read(8);
    if (bytes.size() != 8)
        return yesterday;
    // memcpy moves the eight bytes into the double bit for bit.
    const quint64 bits = qFromLittleEndian<quint64>(bytes.constData());
    double days = 0;
    std::memcpy(&days, &bits, sizeof days);
    // A damaged file must not stop the reminder for ever.
    const QDate date = OleDateToDate(std::floor(days));
    // Yesterday is always before today, so a missing or damaged file makes the reminder due.
    return date.isValid() ? date : yesterday;
}

void WriteCurrencyReminder(const TStartConfig& config, const QDate& today)
{
    const double days = ToOleDate(today);
    quint64 bits = 0;
    std::memcpy(&bits, &days, sizeof bits);
    QByteArray bytes(8, '\0');
    qToLittleEndian<quint64>(bits, bytes.data());
    QSaveFile file(CurrencyReminderFile(config));
    // Only a full 8-byte write is committed. Otherwise QSaveFile discards its temporary file and
    // the old one stays.
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == 8)
        file.commit();
}
