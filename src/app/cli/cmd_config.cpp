/*
 * Registers the "config list" command, which prints each registered database configuration: its
 * name with a default mark, its four folder settings, and each of its three URLs only when that
 * URL is set.
 */
#include <QStringList>

#include "app/cli/command.h"
#include "config/installer.h"

namespace {

const QString Usage = QStringLiteral("config list   зарегистрированные конфигурации баз данных");

int List(const QStringList& args)
{
    // The command takes no arguments, so any word after it is a usage error.
    if (!args.isEmpty())
        return UsageError(Usage);
    for (const TConfigurationInfo& c : RegisteredConfigurations()) {
        PrintOut(c.Name + (c.IsDefault ? QStringLiteral(" (default)") : QString()) + QLatin1Char('\n'));
        PrintOut(QStringLiteral("  OKFCatalogDir=") + c.CatalogDir + QLatin1Char('\n'));
        PrintOut(QStringLiteral("  OKFServerName=") + c.ServerDir + QLatin1Char('\n'));
        PrintOut(QStringLiteral("  OKFReportDir=") + c.ReportDir + QLatin1Char('\n'));
        PrintOut(QStringLiteral("  OKFTempDir=") + c.TempDir + QLatin1Char('\n'));
        // Pairs each printed key with its value so that the empty check is written once; an empty
        // URL prints no line at all.
        const std::pair<const char*, QString> urls[] = {
            {"OKFRegistryURL", c.RegistryUrl}, {"OKFCatalogURL", c.CatalogUrl}, {"OKFReportURL", c.ReportUrl}};
        for (const auto& [value, url] : urls)
            if (!url.isEmpty())
                PrintOut(QStringLiteral("  %1=%2\n").arg(QString::fromLatin1(value), url));
    }
    return 0;
}

const TCliCommand ListCommand(QStringLiteral("config list"), Usage, List);

} // namespace
