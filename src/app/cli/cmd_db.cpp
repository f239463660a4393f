// Puts a configuration's databases on a PostgreSQL server that several seats share.
#include <QStringList>

#include "app/cli/command.h"
#include "catalog/store_copy.h"

namespace {
const QString InitUsage =
    QStringLiteral("db init --url postgresql://USER@HOST:PORT/DB   создает таблицы на сервере PostgreSQL");
const QString CopyUsage = QStringLiteral("db copy --from FOLDER --to postgresql://USER@HOST:PORT/DB [--force]   "
                                         "переносит хранилища конфигурации на сервер");

int Init(const QStringList& args)
{
    // Only exactly two words are accepted, "--url" and then its value in that order; anything
    // else, including extra words, is a usage error.
    if (args.size() != 2 || args[0] != QLatin1String("--url"))
        return UsageError(InitUsage);
    // Each line that InitDatabase returns is printed on a line of its own, and the exit code is 0
    // whatever those lines say.
    for (const QString& line : InitDatabase(args[1]))
        PrintOut(line + QLatin1Char('\n'));
    return 0;
}

int Copy(const QStringList& args)
{
    QString from, to;
    bool force = false;
    // Options may come in any order, and a repeated --from or --to keeps the last value. A --from
    // or --to given as the last word, with nothing after it, falls through to the usage error.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == QLatin1String("--from") && hasValue)
            from = args[++i];
        else if (args[i] == QLatin1String("--to") && hasValue)
            to = args[++i];
        else if (args[i] == QLatin1String("--force"))
            force = true;
        else
            return UsageError(CopyUsage);
    }
    if (from.isEmpty() || to.isEmpty())
        return UsageError(CopyUsage);
    // Progress for each table goes to standard error, so standard output carries only the final
    // log lines.
    const QStringList log = CopyStores(from, to, force, [](const QString& table) {
        PrintErr(QStringLiteral("копируется %1...\n").arg(table));
    });
    for (const QString& line : log)
        PrintOut(line + QLatin1Char('\n'));
    return 0;
}

TCliCommand init(QStringLiteral("db init"), InitUsage, Init);
TCliCommand copy(QStringLiteral("db copy"), CopyUsage, Copy);
} // namespace
