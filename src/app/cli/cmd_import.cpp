/*
 * Registers "import", which loads a catalogue from Paradox tables or CSV files in one folder into
 * a catalogue folder. Warnings go to standard error, and the imported and missing tables go to
 * standard output.
 */
#include <QStringList>

#include "app/cli/command.h"
#include "catalog/catalog_import.h"

namespace {

const QString Usage =
    QStringLiteral("import --from DIR --to CATALOG_DIR [--codepage N]   каталог из таблиц Paradox или файлов CSV");

int Import(const QStringList& args)
{
    QString from, to;
    // 0 stands for no code page given. The command line accepts only a positive number, so 0
    // reaches ImportCatalog only when the option is absent.
    int codepage = 0;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == QLatin1String("--from") && hasValue) {
            from = args[++i];
        } else if (args[i] == QLatin1String("--to") && hasValue) {
            to = args[++i];
        } else if (args[i] == QLatin1String("--codepage") && hasValue) {
            bool ok = false;
            codepage = args[++i].toInt(&ok);
            if (!ok || codepage <= 0)
                return UsageError(Usage);
        } else {
            return UsageError(Usage);
        }
    }
    if (from.isEmpty() || to.isEmpty())
        return UsageError(Usage);
    const TImportReport report = ImportCatalog(from, to, codepage);
    for (const QString& w : report.Warnings)
        PrintErr(QStringLiteral("предупреждение: ") + w + QLatin1Char('\n'));
    for (const QString& t : report.Tables)
        PrintOut(t + QLatin1Char('\n'));
    // Missing tables are listed on one comma-separated line but do not change the exit code, which
    // is 0 once ImportCatalog returns.
    if (!report.Missing.isEmpty())
        PrintOut(QStringLiteral("не найдены: ") + report.Missing.join(QStringLiteral(", ")) + QLatin1Char('\n'));
    return 0;
}

const TCliCommand ImportCommand(QStringLiteral("import"), Usage, Import);

} // namespace
