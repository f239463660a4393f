/*
 * Registers "install", which fills TInstallOptions from the command line, passes them to
 * InstallConfiguration and prints each line it returns. Only --config and --root are required, and
 * any option not given keeps the default it has in TInstallOptions. The word "none" for a URL is
 * passed on here as plain text.
 */
#include <QStringList>

#include "app/cli/command.h"
#include "config/installer.h"

namespace {

const QString Usage = QStringLiteral(
    "install --config NAME --root DIR [--catalog-from DIR] [--reports-from DIR] [--codepage N] [--default] [--force]\n"
    "        [--registry-url URL|none] [--catalog-url URL|none] [--report-url URL|none]   регистрирует "
    "конфигурацию базы данных с ее папками");

int Install(const QStringList& args)
{
    TInstallOptions options;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Options that take a value need a following word, so one given as the last word ends in
        // the usage error. --default and --force need no value.
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--config") && hasValue) {
            options.ConfigName = args[++i];
        } else if (a == QLatin1String("--root") && hasValue) {
            options.Root = args[++i];
        } else if (a == QLatin1String("--catalog-from") && hasValue) {
            options.CatalogFrom = args[++i];
        } else if (a == QLatin1String("--reports-from") && hasValue) {
            options.ReportsFrom = args[++i];
        } else if (a == QLatin1String("--codepage") && hasValue) {
            bool ok = false;
            options.Codepage = args[++i].toInt(&ok);
            // The code page is stored before it is checked, but a rejected value ends the command
            // at once.
            if (!ok || options.Codepage <= 0)
                return UsageError(Usage);
        } else if (a == QLatin1String("--default")) {
            options.MakeDefault = true;
        } else if (a == QLatin1String("--registry-url") && hasValue) {
            options.RegistryUrl = args[++i];
        } else if (a == QLatin1String("--catalog-url") && hasValue) {
            options.CatalogUrl = args[++i];
        } else if (a == QLatin1String("--report-url") && hasValue) {
            options.ReportUrl = args[++i];
        } else if (a == QLatin1String("--force")) {
            options.Force = true;
        } else {
            return UsageError(Usage);
        }
    }
    // The other fields may stay empty, but these two must be given.
    if (options.ConfigName.isEmpty() || options.Root.isEmpty())
        return UsageError(Usage);
    // The exit code is 0 once InstallConfiguration returns, whatever lines it reports.
    for (const QString& line : InstallConfiguration(options))
        PrintOut(line + QLatin1Char('\n'));
    return 0;
}

const TCliCommand InstallCommand(QStringLiteral("install"), Usage, Install);

} // namespace
