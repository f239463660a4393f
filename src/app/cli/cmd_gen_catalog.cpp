/*
 * Registers "gen-catalog", which copies the demo catalogue N times into a new folder for
 * measurements and prints the number of copies and the row count of each table.
 */
#include <QDir>

#include "app/cli/command.h"
#include "catalog/demo_generator.h"
#include "foundation/text_helpers.h"

namespace {

const QString Usage =
    QStringLiteral("gen-catalog --scale N --to DIR [--from DEMO_DIR]   увеличенный каталог для замеров");

int GenCatalog(const QStringList& args)
{
    int scale = 0;
    QString to;
    QString from;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--scale") && hasValue) {
            bool ok = false;
            scale = args.at(++i).toInt(&ok);
            // A bad scale, or one below 1, is reported with its own message and exit code 2 before
            // any later option is read.
            if (!ok || scale < 1) {
                PrintErr(QStringLiteral("--scale: ожидается целое число не меньше 1\n"));
                return 2;
            }
        } else if (a == QLatin1String("--to") && hasValue) {
            to = args.at(++i);
        } else if (a == QLatin1String("--from") && hasValue) {
            from = args.at(++i);
        } else {
            PrintErr(QStringLiteral("gen-catalog: неизвестный параметр %1\n").arg(a));
            return 2;
        }
    }
    // scale stays 0 when --scale was never given, so this check catches that case along with a
    // missing --to.
    if (scale < 1 || to.isEmpty())
        return UsageError(Usage);
    // Without --from the demo catalogue is searched for, and an empty result means none was found.
    if (from.isEmpty())
        from = FindDemoCatalogDir();
    if (from.isEmpty()) {
        PrintErr(QStringLiteral("Демо-каталог (data/catalog) не найден; укажите его через --from\n"));
        return 1;
    }
    const TScaledCatalogReport report = GenerateScaledCatalog(from, scale, to);
    QString text = QStringLiteral("%1: %2 демо-каталога\n")
                       .arg(QDir(to).absolutePath(), CountText(report.Copies, QStringLiteral("копия"),
                                                               QStringLiteral("копии"), QStringLiteral("копий")));
    // Prints one line per table with its row count, in the order that report.Rows holds them.
    for (const auto& [table, rows] : report.Rows)
        text += QStringLiteral("%1: %2\n").arg(table).arg(rows);
    PrintOut(text);
    return 0;
}

const TCliCommand GenCatalogCommand(QStringLiteral("gen-catalog"), Usage, GenCatalog);

} // namespace
