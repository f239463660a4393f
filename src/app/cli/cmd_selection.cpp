/*
 * Implements the "selection" commands: building a selection file from JSON input, showing one as
 * text or JSON, and printing the material list of its included positions. Build reads the input,
 * fills the header, adds whole orders and then single positions, each loaded from its order file,
 * and saves under a document lock. If any order fails to load, Build returns before saving, so no
 * file is written. Show and MatList load an existing selection after opening the session. Every
 * handler returns 2 for wrong usage and 1 for a failure.
 */
#include <QFileInfo>

#include "app/cli/cli_documents.h"
#include "app/cli/cli_session.h"
#include "app/cli/command.h"
#include "config/setup.h"
#include "foundation/document_lock.h"
#include "foundation/error.h"
#include "foundation/messages.h"
#include "foundation/text_helpers.h"
#include "model/order.h"
#include "model/order_files.h"
#include "model/pricing.h"
#include "model/selection.h"
#include "model/selection_orders.h"

namespace {

const QString CommonOptions = QStringLiteral("[--config NAME] [--convert]");

// Each usage holds the synopsis, three blanks and a description; the dispatcher splits at the
// three blanks for the usage line and the help.
const QString BuildUsage = QStringLiteral("selection build IN.json OUT.kfs370 ") + CommonOptions +
                           QStringLiteral("   выборка позиций заказов");
const QString ShowUsage = QStringLiteral("selection show FILE [--json] ") + CommonOptions +
                          QStringLiteral("   выборка в виде текста или JSON");
const QString MatListUsage = QStringLiteral("selection matlist FILE [--json|--csv] [--sort id|name] ") + CommonOptions +
                             QStringLiteral("   список материалов включенных позиций");

// A path as given, or a stored reference ("%...") resolved against the orders folder.
QString OrderPathOf(const QString& given)
{
    // A leading "%" marks a stored reference, resolved through the orders folder. Anything else
    // becomes absolute, so the path recorded in the selection does not depend on the working
    // folder.
    if (given.startsWith(QLatin1Char('%')))
        return LocateStoredFile(OrderFilePath(given));
    return QFileInfo(given).absoluteFilePath();
}

// Adds a whole order through AddOrderToSelection under its resolved path; false when the order
// cannot be loaded.
bool AddOrder(TokfOrderSelection& selection, const QString& given, TOlderVersions older)
{
    TokfOrder order;
    const QString path = OrderPathOf(given);
    if (!LoadOrder(path, order, older))
        return false;
    AddOrderToSelection(selection, order, path);
    return true;
}

// Adds one position, found by its number in the order file, with the input's Included flag.
bool AddEntry(TokfOrderSelection& selection, const TSelectionEntryInput& in, TOlderVersions older)
{
    const QString path = OrderPathOf(in.OrderFile);
    TokfOrder order;
    if (!LoadOrder(path, order, older))
        return false;
    const TokfConstruction* position = order.FindByPosNo(in.PosNo);
    // A missing position is reported with the order number, the position and the path.
    if (!position) {
        ShowError(QStringLiteral("В заказе № %1 нет позиции %2!\r\nФайл: %3.").arg(order.No, in.PosNo, path));
        return false;
    }
    // The entry is created only after the position is found, so a failure leaves no empty item
    // behind.
    TokfOrderSelectionItem& entry = selection.Add();
    entry.Included = in.Included;
    FillSelectionEntry(entry, order, *position, path);
    return true;
}

int Build(const QStringList& args)
{
    TCliOptions options;
    if (!ParseCliCommand(args, {}, BuildUsage, 2, options))
        return 2;
    TCliSession session(options);
    QByteArray json;
    // The input file is read before the session opens. When reading fails, the short-circuit means
    // the session is never opened.
    if (!ReadInputFile(options.Positional.at(0), json) || !session.Open())
        return 1;
    TSelectionInput input;
    try {
        // Parse errors from ReadSelectionInput are thrown and end the command with 1.
        input = ReadSelectionInput(json, CatalogCodes());
    } catch (const std::exception& e) {
        ShowError(ErrorText(e));
        return 1;
    }
    TokfOrderSelection selection;
    TakeSnapshot(selection.Currencies);
    // The header takes the input together with Setup's current currency and NDS tax, after the
    // currency snapshot is stored.
    ApplySelectionHeader(selection, input, Setup().CurCurrency, Setup().NDSTax);
    // A selection number is required before any order is loaded.
    if (selection.No.isEmpty()) {
        ShowError(QStringLiteral("Не указан номер выборки!"));
        return 1;
    }
    // Whole orders are added first, then single entries; the first failure stops the build.
    for (const QString& order : input.Orders)
        if (!AddOrder(selection, order, OlderVersions(options)))
            return 1;
    for (const TSelectionEntryInput& entry : input.Entries)
        if (!AddEntry(selection, entry, OlderVersions(options)))
            return 1;
    // The lock lives until Build returns, so it covers the save and the report of its result.
    TDocumentLock lock(options.Positional.at(1));
    lock.Acquire();
    if (!Reported(selection.SaveToFile(options.Positional.at(1))))
        return 1;
    PrintOut(QStringLiteral("%1: %2\n")
                 .arg(options.Positional.at(1), CountText(selection.Count(), QStringLiteral("позиция"),
                                                          QStringLiteral("позиции"), QStringLiteral("позиций"))));
    return 0;
}

int Show(const QStringList& args)
{
    TCliOptions options;
    // Only "--json" is accepted beyond the common options, and exactly one file is expected.
    if (!ParseCliCommand(args, {QStringLiteral("--json")}, ShowUsage, 1, options))
        return 2;
    TCliSession session(options);
    if (!session.Open())
        return 1;
    TokfOrderSelection selection;
    if (!LoadSelection(options.Positional.at(0), selection, OlderVersions(options)))
        return 1;
    if (options.Json)
        PrintJson(SelectionToJson(selection));
    else
        PrintOut(SelectionText(selection));
    return 0;
}

int MatList(const QStringList& args)
{
    TCliOptions options;
    // "--sort" takes id or name; "--json" and "--csv" choose the output format.
    if (!ParseCliCommand(args, {QStringLiteral("--json"), QStringLiteral("--csv"), QStringLiteral("--sort")},
                         MatListUsage, 1, options))
        return 2;
    TCliSession session(options);
    if (!session.Open())
        return 1;
    TokfOrderSelection selection;
    if (!LoadSelection(options.Positional.at(0), selection, OlderVersions(options)))
        return 1;
    TokfMatList list;
    try {
        selection.BuildMatList(list);
        // Printing is inside the try as well, so errors while building or printing the list both
        // end with 1.
        PrintMatList(list, options.Sort, options.Json, options.Csv);
    } catch (const std::exception& e) {
        ShowError(ErrorText(e));
        return 1;
    }
    // An order that could not be read was skipped with its message: the list is incomplete.
    return session.Reported() ? 1 : 0;
}

const TCliCommand BuildCommand(QStringLiteral("selection build"), BuildUsage, Build);
const TCliCommand ShowCommand(QStringLiteral("selection show"), ShowUsage, Show);
const TCliCommand MatListCommand(QStringLiteral("selection matlist"), MatListUsage, MatList);

} // namespace
