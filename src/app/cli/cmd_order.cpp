/*
 * Registers four "order" commands. build makes an order from JSON and saves it, show prints it as
 * text or JSON, recalc reprices its included positions and saves it, and matlist prints its
 * material list. Each command parses its words with ParseCliCommand, giving the number of
 * positionals it needs, and opens a session before any order is built or loaded. build and recalc
 * save the order file while holding a TDocumentLock on its path. The exit code is 2 for a usage
 * error and 1 for any other failure.
 */
#include <QFileInfo>

#include "app/cli/cli_documents.h"
#include "app/cli/cli_session.h"
#include "app/cli/command.h"
#include "foundation/document_lock.h"
#include "foundation/error.h"
#include "foundation/messages.h"
#include "foundation/text_helpers.h"
#include "model/order.h"
#include "model/recalculation.h"

namespace {

// Options that every order command accepts, appended to each usage text.
const QString CommonOptions = QStringLiteral("[--config NAME] [--alternatives first|fail] [--convert] [--debug-mode]");

const QString BuildUsage = QStringLiteral("order build IN.json OUT.kfo370 ") + CommonOptions +
                           QStringLiteral("   заказ из JSON, рассчитанный и сохраненный");
const QString ShowUsage =
    QStringLiteral("order show FILE [--json] ") + CommonOptions + QStringLiteral("   заказ в виде текста или JSON");
const QString RecalcUsage = QStringLiteral("order recalc FILE ") + CommonOptions +
                            QStringLiteral("   пересчитывает включенные позиции и сохраняет");
const QString MatListUsage = QStringLiteral("order matlist FILE [--json|--csv] [--sort id|name] ") + CommonOptions +
                             QStringLiteral("   сводный список материалов");

QString Positions(int count)
{
    // Passes CountText three word forms so it can choose one to match the count.
    return CountText(count, QStringLiteral("позиция"), QStringLiteral("позиции"), QStringLiteral("позиций"));
}

int Build(const QStringList& args)
{
    TCliOptions options;
    if (!ParseCliCommand(args, {}, BuildUsage, 2, options))
        return 2;
    TCliSession session(options);
    QByteArray json;
    // The input file is read before the session opens, so a missing file fails without opening the
    // session.
    if (!ReadInputFile(options.Positional.at(0), json) || !session.Open())
        return 1;
    const TNewOrderDefaults defaults = Engine::NewOrderDefaults();
    TOrderInput input;
    try {
        // Unlike in demo, the input is read here with CatalogCodes() as well. Bad JSON throws, and
        // that error is shown with exit code 1.
        input = ReadOrderInput(json, defaults, CatalogCodes());
    } catch (const std::exception& e) {
        ShowError(ErrorText(e));
        return 1;
    }
    TokfOrder order;
    if (!BuildOrder(input, defaults, order))
        return 1;
    // The lock on the output path lives until the function returns, so it covers the save.
    TDocumentLock lock(options.Positional.at(1));
    lock.Acquire();
    if (!Reported(order.SaveToFile(options.Positional.at(1))))
        return 1;
    PrintOut(QStringLiteral("%1: %2, итого %3\n")
                 .arg(options.Positional.at(1), Positions(order.PositionCount()),
                      MoneyText(order.TotalWithNDS(), order.Currency)));
    return 0;
}

int Show(const QStringList& args)
{
    TCliOptions options;
    if (!ParseCliCommand(args, {QStringLiteral("--json")}, ShowUsage, 1, options))
        return 2;
    TCliSession session(options);
    if (!session.Open())
        return 1;
    TokfOrder order;
    if (!LoadOrder(options.Positional.at(0), order, OlderVersions(options)))
        return 1;
    // --json selects JSON output; otherwise the order is printed as text.
    if (options.Json)
        PrintJson(OrderToJson(order));
    else
        PrintOut(OrderText(order));
    return 0;
}

// The order window's recalculation without its question: every included position is repriced;
// the first failure restores that position, is reported with its number and nothing is saved.
int Recalc(const QStringList& args)
{
    TCliOptions options;
    if (!ParseCliCommand(args, {}, RecalcUsage, 1, options))
        return 2;
    TCliSession session(options);
    if (!session.Open())
        return 1;
    TokfOrder order;
    const QString path = options.Positional.at(0);
    // Held from the reading to the saving: another writer's change in between would be lost.
    // A path that is no file is left to the loader to name.
    TDocumentLock lock(path);
    if (QFileInfo(path).isFile())
        lock.Acquire();
    if (!LoadOrder(path, order, OlderVersions(options)))
        return 1;
    const TRecalculation recalculation = RecalculateIncluded(order);
    // On failure nothing is saved and the file keeps its earlier contents. The lock is released
    // when the function returns.
    if (!recalculation.Ok()) {
        ShowError(recalculation.Error);
        return 1;
    }
    if (!Reported(order.SaveToFile(path)))
        return 1;
    // Prints the number of repriced positions and the new total with tax.
    PrintOut(QStringLiteral("%1: пересчитано позиций: %2, итого %3\n")
                 .arg(path)
                 .arg(recalculation.Recalculated)
                 .arg(MoneyText(order.TotalWithNDS(), order.Currency)));
    return 0;
}

int MatList(const QStringList& args)
{
    TCliOptions options;
    if (!ParseCliCommand(args, {QStringLiteral("--json"), QStringLiteral("--csv"), QStringLiteral("--sort")},
                         MatListUsage, 1, options))
        return 2;
    TCliSession session(options);
    if (!session.Open())
        return 1;
    TokfOrder order;
    if (!LoadOrder(options.Positional.at(0), order, OlderVersions(options)))
        return 1;
    TokfMatList list;
    // Building the list and printing it can both throw, so both sit inside the try and an error in
    // either gives exit code 1 with its text.
    try {
        order.BuildMatList(list);
        PrintMatList(list, options.Sort, options.Json, options.Csv);
    } catch (const std::exception& e) {
        ShowError(ErrorText(e));
        return 1;
    }
    return 0;
}

const TCliCommand BuildCommand(QStringLiteral("order build"), BuildUsage, Build);
const TCliCommand ShowCommand(QStringLiteral("order show"), ShowUsage, Show);
const TCliCommand RecalcCommand(QStringLiteral("order recalc"), RecalcUsage, Recalc);
const TCliCommand MatListCommand(QStringLiteral("order matlist"), MatListUsage, MatList);

} // namespace
