/*
 * Registers the "demo" command, which builds each reference order from its JSON file, saves it
 * into a temporary folder, loads it back and prints its text and material list. When no
 * configuration is named and TTemporaryDemo::Needed() is true, a temporary demo configuration is
 * installed for the run. A file that fails is counted and the loop goes on to the next one. The
 * exit code is 1 if any file failed.
 */
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "app/cli/cli_documents.h"
#include "app/cli/cli_session.h"
#include "app/cli/command.h"
#include "app/cli/temporary_demo.h"
#include "foundation/error.h"
#include "foundation/messages.h"
#include "model/order.h"

namespace {

const QString Usage = QStringLiteral(
    "demo [--orders DIR] [--config NAME] [--alternatives first|fail] [--debug-mode]   эталонные заказы, построенные и рассчитанные");

int Demo(const QStringList& args)
{
    QStringList rest;
    QString ordersDir;
    // --orders is picked out here and every other word is passed on to the common option parser.
    // That includes a trailing --orders that has no value after it.
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args.at(i) == QLatin1String("--orders") && i + 1 < args.size())
            ordersDir = args.at(++i);
        else
            rest << args.at(i);
    }
    TCliOptions options;
    if (!ParseCliOptions(rest, {}, Usage, options))
        return 2;
    if (!options.Positional.isEmpty())
        return UsageError(Usage);
    // Outlives the session, which still uses its catalogue while it closes.
    TTemporaryDemo demo;
    // The demo configuration is installed only when no configuration is named, so an explicit
    // --config always wins over it.
    if (options.ConfigName.isEmpty() && TTemporaryDemo::Needed()) {
        if (!demo.Install())
            return 1;
        options.ConfigName = demo.ConfigName();
    }
    TCliSession session(options);
    if (ordersDir.isEmpty())
        ordersDir = FindReferenceOrdersDir();
    const QStringList files = ReferenceOrderFiles(ordersDir);
    if (files.isEmpty()) {
        ShowError(QStringLiteral("Эталонные заказы (data/orders/ref-*.json) не найдены; укажите их папку через --orders"));
        return 1;
    }
    // The session opens only after the reference files are found, so a missing folder is reported
    // without opening it.
    if (!session.Open())
        return 1;
    QTemporaryDir work;
    if (!work.isValid()) {
        ShowError(QStringLiteral("Невозможно создать временную папку!\r\n(%1)").arg(work.errorString()));
        return 1;
    }
    // The defaults are read once and shared by every file in the loop.
    const TNewOrderDefaults defaults = Engine::NewOrderDefaults();
    int failures = 0;
    for (const QString& name : files) {
        PrintOut(QStringLiteral("=== %1\n").arg(QFileInfo(name).fileName()));
        QByteArray json;
        if (!ReadInputFile(name, json)) {
            ++failures;
            continue;
        }
        try {
            const TOrderInput input = ReadOrderInput(json, defaults);
            TokfOrder built;
            // The built order is saved under the input's base name with the .kfo370 suffix, so
            // ref-01.json becomes ref-01.kfo370 in the temporary folder.
            const QString path = work.filePath(QFileInfo(name).completeBaseName() + QStringLiteral(".kfo370"));
            TokfOrder order;
            // Saving the order and loading it back, with older versions refused, checks the round
            // trip through the file. What gets printed is the reloaded order, not the built one.
            if (!BuildOrder(input, defaults, built) || !Reported(built.SaveToFile(path)) || !LoadOrder(path, order, TOlderVersions::Refuse)) {
                ++failures;
                continue;
            }
            PrintOut(OrderText(order));
            TokfMatList list;
            order.BuildMatList(list);
            PrintOut(QStringLiteral("Спецификация заказа:\n"));
            PrintMatList(list, QStringLiteral("id"), false, false);
            PrintOut(QStringLiteral("\n"));
        } catch (const std::exception& e) {
            ShowError(ErrorText(e));
            ++failures;
        }
    }
    // Prints the total number of files and the number that failed.
    PrintOut(QStringLiteral("Заказов: %1, с ошибками: %2\n").arg(files.size()).arg(failures));
    return failures == 0 ? 0 : 1;
}

const TCliCommand DemoCommand(QStringLiteral("demo"), Usage, Demo);

} // namespace
