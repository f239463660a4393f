/*
 * Registers "paradox dump", which prints one Paradox table as CSV: a header of field names, then
 * one line per record with each value turned into text by ExchangeText.
 */
#include <QStringList>

#include "app/cli/command.h"
#include "platform/db/csv.h"
#include "platform/db/paradox_table.h"
#include "platform/db/value_text.h"

namespace {

const QString Usage = QStringLiteral("paradox dump FILE [--codepage N]   таблица Paradox в виде CSV");

int Dump(const QStringList& args)
{
    QString file;
    int codepage = 0;
    for (qsizetype i = 0; i < args.size(); ++i) {
        // codepage stays 0 when the option is not given.
        if (args[i] == QLatin1String("--codepage") && i + 1 < args.size()) {
            bool ok = false;
            codepage = args[++i].toInt(&ok);
            if (!ok || codepage <= 0) {
                PrintErr(QStringLiteral("--codepage takes a code page number, such as 866 or 1251\n"));
                return 2;
            }
        } else if (file.isEmpty() && !args[i].startsWith(QLatin1String("--"))) {
            file = args[i];
        } else {
            return UsageError(Usage);
        }
    }
    if (file.isEmpty())
        return UsageError(Usage);
    TParadoxTable table(file, codepage);
    QStringList names;
    for (const auto& f : table.Fields())
        names.append(f.Name);
    QString out = CsvRecord(names) + QLatin1Char('\n');
    for (int r = 0; r < table.RecordCount(); ++r) {
        QStringList cells;
        for (const QVariant& v : table.Record(r))
            cells.append(ExchangeText(v));
        out += CsvRecord(cells) + QLatin1Char('\n');
        // Output is printed in parts once it passes 1 << 20 (1,048,576) UTF-16 units, so a large
        // table is never held whole. The last part is printed after the loop.
        if (out.size() > (1 << 20)) {
            PrintOut(out);
            out.clear();
        }
    }
    PrintOut(out);
    return 0;
}

const TCliCommand DumpCommand(QStringLiteral("paradox dump"), Usage, Dump);

} // namespace
