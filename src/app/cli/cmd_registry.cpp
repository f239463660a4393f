// The order registry of the configuration from the command line: the registry window's commands
// with its messages, for batch work and for several running copies at once.
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

#include "app/cli/cli_documents.h"
#include "app/cli/cli_session.h"
#include "app/cli/command.h"
#include "foundation/error.h"
#include "foundation/messages.h"
#include "foundation/text_helpers.h"
#include "model/registry_commands.h"
#include "platform/db/table.h"

namespace {

// Options shared by every registry command.
const QString CommonOptions = QStringLiteral("[--config NAME] [--convert]");
const QString AddUsage = QStringLiteral("registry add FILE... ") + CommonOptions +
                         QStringLiteral("   регистрирует файлы заказов в реестре заказов");
const QString ListUsage =
    QStringLiteral("registry list [--json] ") + CommonOptions + QStringLiteral("   зарегистрированные заказы");
const QString FindUsage = QStringLiteral("registry find No|Customer|Object PREFIX [--json] ") + CommonOptions +
                          QStringLiteral("   первый заказ, поле которого начинается с префикса");
const QString ArchiveUsage =
    QStringLiteral("registry archive NO ") + CommonOptions + QStringLiteral("   переносит файл заказа в архив");
const QString DeleteUsage = QStringLiteral("registry delete NO [--recycle] ") + CommonOptions +
                            QStringLiteral("   удаляет заказ из реестра; файл остается или переносится в корзину");

// Opens the session and reads the registry afresh; null after the message.
TTable* OpenRegistry(TCliSession& session)
{
    if (!session.Open())
        return nullptr;
    // Exceptions from getting or reloading the table become a shown message, so callers only need
    // to test for null.
    try {
        TTable& table = RegistryTable();
        return ReloadRegistry(table) ? &table : nullptr;
    } catch (const std::exception& e) {
        ShowError(ErrorText(e));
        return nullptr;
    }
}

// Turns the current row into one JSON object. The cost becomes a double, the currency stays an
// integer code, and the text fields are taken as they are.
QJsonObject RowJson(TTable& table)
{
    const auto text = [&](const char* field) { return table.FieldByName(QString::fromLatin1(field)).AsString(); };
    // An empty or invalid registration date gives an empty string.
    const QDate date = table.FieldByName(QStringLiteral("RegDate")).AsDate();
    return {{QStringLiteral("No"), text("No")},
            {QStringLiteral("RegDate"), date.isValid() ? date.toString(Qt::ISODate) : QString()},
            {QStringLiteral("Customer"), text("Customer")},
            {QStringLiteral("Object"), text("Object")},
            {QStringLiteral("Address"), text("Address")},
            {QStringLiteral("Phone"), text("Phone")},
            {QStringLiteral("Cost"), table.FieldByName(QStringLiteral("Cost")).AsCurrency().ToDouble()},
            {QStringLiteral("Currency"), table.FieldByName(QStringLiteral("Currency")).AsInteger()},
            {QStringLiteral("OrderFile"), text("OrderFile")},
            {QStringLiteral("Note"), text("Note")}};
}

// One line per row as the registry grid shows it: number, date, customer, object, cost, file.
QString RowText(TTable& table)
{
    // Reads the named field of whichever row the table currently stands on.
    const auto text = [&](const char* field) { return table.FieldByName(QString::fromLatin1(field)).AsString(); };
    // Pads the fields to fixed widths so the rows line up: number 16, date 10, customer 24, object
    // 24, and cost right-aligned in 18. The file name comes last and is not padded.
    return QStringLiteral("%1 %2 %3 %4 %5 %6\n")
        .arg(PadRight(text("No"), 16),
             table.FieldByName(QStringLiteral("RegDate"))
                 .AsDate()
                 .toString(QStringLiteral("dd.MM.yyyy"))
                 .leftJustified(10),
             PadRight(text("Customer"), 24), PadRight(text("Object"), 24),
             PadLeft(MoneyText(table.FieldByName(QStringLiteral("Cost")).AsCurrency(),
                               table.FieldByName(QStringLiteral("Currency")).AsInteger()),
                     18),
             text("OrderFile"));
}

// Collects either JSON or text, never both. With currentOnly set, only the row the table stands on
// is printed, which is the row that Find leaves it on.
void PrintRows(TTable& table, bool json, bool currentOnly)
{
    QJsonArray rows;
    QString text;
    const auto take = [&] {
        if (json)
            rows.append(RowJson(table));
        else
            text += RowText(table);
    };
    if (currentOnly) {
        take();
    } else {
        // Walks from the first row to the end, which moves the table's current row as it goes.
        for (table.First(); !table.Eof(); table.Next())
            take();
    }
    // JSON output wraps the array under "Rows", so an empty registry prints an empty array; text
    // output for an empty registry prints an empty string.
    if (json)
        PrintJson(QJsonObject{{QStringLiteral("Rows"), rows}});
    else
        PrintOut(text);
}

// Moves to the row of a number, any letter case; false after the message.
bool GoToNumber(TTable& table, const QString& number)
{
    // A number longer than the stored field width cannot be in the table, so it is refused with
    // its own message rather than "not found". For example, a width of 10 and a 12-character
    // number gives a message naming 10 and 12. A width of 0 skips this check.
    if (const int kept = table.FieldByName(QStringLiteral("No")).Size(); kept > 0 && number.size() > kept) {
        ShowError(QStringLiteral("Номер заказа длиннее %1 символов (%2): реестр заказов хранит номера не длиннее %1.")
                      .arg(kept)
                      .arg(number.size()));
        return false;
    }
    // On success the table stands on the found row, and Remove then reads the number stored in
    // that row.
    if (table.Locate(QStringLiteral("No"), number, loCaseInsensitive))
        return true;
    ShowError(QStringLiteral("Заказ № %1 не найден в реестре заказов.").arg(number));
    return false;
}

int Add(const QStringList& args)
{
    TCliOptions options;
    if (!ParseCliOptions(args, {}, AddUsage, options))
        return 2;
    // At least one file is required.
    if (options.Positional.isEmpty())
        return UsageError(AddUsage);
    TCliSession session(options);
    TTable* table = OpenRegistry(session);
    if (!table)
        return 1;
    QStringList paths;
    // The paths are made absolute so that what gets registered does not depend on the working
    // directory.
    for (const QString& file : options.Positional)
        paths << QFileInfo(file).absoluteFilePath();
    // A row the store refuses stops the run: nobody is there to say whether to go on.
    const int added = RegisterOrderFiles(*table, paths);
    PrintOut(QStringLiteral("Зарегистрировано заказов: %1 из %2\n").arg(added).arg(paths.size()));
    // The exit code is 0 only when every file was added. For example, 3 added out of 4 prints "3
    // из 4" and exits with 1.
    return added == paths.size() ? 0 : 1;
}

int List(const QStringList& args)
{
    TCliOptions options;
    // The command takes no positionals.
    if (!ParseCliCommand(args, {QStringLiteral("--json")}, ListUsage, 0, options))
        return 2;
    TCliSession session(options);
    TTable* table = OpenRegistry(session);
    if (!table)
        return 1;
    PrintRows(*table, options.Json, false);
    return 0;
}

int Find(const QStringList& args)
{
    TCliOptions options;
    if (!ParseCliCommand(args, {QStringLiteral("--json")}, FindUsage, 2, options))
        return 2;
    const QString name = options.Positional.at(0);
    TRegistryField field = TRegistryField::No;
    // The field name may be in any letter case. "No" keeps the default field and any other name is
    // a usage error.
    if (name.compare(QLatin1String("Customer"), Qt::CaseInsensitive) == 0)
        field = TRegistryField::Customer;
    else if (name.compare(QLatin1String("Object"), Qt::CaseInsensitive) == 0)
        field = TRegistryField::Object;
    else if (name.compare(QLatin1String("No"), Qt::CaseInsensitive) != 0)
        return UsageError(FindUsage);
    TCliSession session(options);
    TTable* table = OpenRegistry(session);
    if (!table)
        return 1;
    // On success the table stands on the found row, which PrintRows then prints on its own.
    if (!FindRegistryRow(*table, field, options.Positional.at(1))) {
        ShowError(QStringLiteral("Заказ не найден: %1 начинается с «%2».").arg(RegistryFieldName(field), options.Positional.at(1)));
        return 1;
    }
    PrintRows(*table, options.Json, true);
    return 0;
}

// "delete" and "archive": the row of the number leaves the registry and its file is kept, moved
// to the recycle folder or to the archive folder.
int Remove(const QStringList& args, bool archive)
{
    const QString& usage = archive ? ArchiveUsage : DeleteUsage;
    TCliOptions options;
    // --recycle is accepted only for delete; archive takes no extra flag.
    if (!ParseCliCommand(args, archive ? QStringList() : QStringList{QStringLiteral("--recycle")}, usage, 1, options))
        return 2;
    TCliSession session(options);
    TTable* table = OpenRegistry(session);
    if (!table || !GoToNumber(*table, options.Positional.at(0)))
        return 1;
    // archive sends the file to the archive folder, while delete keeps it or, with --recycle,
    // moves it to the recycle folder.
    const TRegistryFiles files = archive ? TRegistryFiles::Archive
                                         : (options.Recycle ? TRegistryFiles::Recycle : TRegistryFiles::Keep);
    // Passes the number as stored in the row, not as typed, so a match found without regard to
    // case deletes by its exact value; typed "a12" that matched "A12" passes "A12".
    const int deleted = DeleteRegistryRows(*table, {table->FieldByName(QStringLiteral("No")).AsString()}, files);
    if (deleted > 0)
        PrintOut(QStringLiteral("Удален из реестра заказ № %1\n").arg(options.Positional.at(0)));
    // Exit code 0 needs both a deleted row and no message reported by the session, so a problem
    // raised after the row left the registry still shows in the exit code.
    return deleted > 0 && !session.Reported() ? 0 : 1;
}

const TCliCommand AddCommand(QStringLiteral("registry add"), AddUsage, Add);
const TCliCommand ListCommand(QStringLiteral("registry list"), ListUsage, List);
const TCliCommand FindCommand(QStringLiteral("registry find"), FindUsage, Find);
// archive and delete share Remove and differ only in the flag they pass.
const TCliCommand ArchiveCommand(QStringLiteral("registry archive"), ArchiveUsage,
                                 [](const QStringList& args) { return Remove(args, true); });
const TCliCommand DeleteCommand(QStringLiteral("registry delete"), DeleteUsage,
                                [](const QStringList& args) { return Remove(args, false); });

} // namespace
