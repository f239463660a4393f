/*
 * Copies positions of orders into a selection. Entries are matched by order number and position
 * number, so adding an order again updates its entries in place. The file overload loads the order
 * and passes its absolute path on. The registry overload finds each number's row and resolves its
 * stored reference before adding that file.
 */
#include "model/selection_orders.h"

#include <QFileInfo>

#include "foundation/messages.h"
#include "model/construction.h"
#include "model/order.h"
#include "model/registry_commands.h"
#include "model/selection.h"
#include "platform/db/table.h"

// The included flag is left alone; the callers decide it.
void FillSelectionEntry(TokfOrderSelectionItem& entry, const TokfOrder& order, const TokfConstruction& position,
                        const QString& path)
{
    entry.OrderNo = order.No;
    entry.PosNo = position.PosNo;
    const TOverallSize size = position.OverallSize();
    entry.Width = static_cast<float>(size.Width);
    entry.Height = static_cast<float>(size.Height);
    entry.Number = position.Number;
    entry.PosName = position.Name;
    // The file reference is stored relative to the orders folder when the path lies inside it.
    entry.SetOrderPath(path);
}

QList<int> AddOrderToSelection(TokfOrderSelection& selection, const TokfOrder& order, const QString& path)
{
    QList<int> touched;
    for (int i = 0; i < order.PositionCount(); ++i) {
        const TokfConstruction& position = order.Position(i);
        // An entry already holding this order and position (in any letter case) is updated in
        // place, so it keeps its place and its included flag.
        int index = selection.IndexOf(order.No, position.PosNo);
        if (index < 0) {
            selection.Add().Included = true;
            index = selection.Count() - 1;
        }
        FillSelectionEntry(selection.Entry(index), order, position, path);
        // If two positions of one order differ only in letter case, the second finds the entry
        // filled by the first, and the index is listed twice.
        touched << index;
    }
    return touched;
}

QList<int> AddOrderToSelection(TokfOrderSelection& selection, const QString& path)
{
    TokfOrder order;
    if (const TFileResult result = order.LoadFromFile(path); !result) {
        ShowError(result.Message);
        return {};
    }
    // The absolute path makes the stored reference independent of the current directory.
    return AddOrderToSelection(selection, order, QFileInfo(path).absoluteFilePath());
}

QList<int> AddRegistryOrdersToSelection(TokfOrderSelection& selection, TTable& registry, const QStringList& numbers)
{
    QList<int> touched;
    for (const QString& number : numbers) {
        // A number with no registry row is skipped without a message.
        if (!GoToRegistryRow(registry, number))
            continue;
        const QString path = RegisteredOrderPath(registry.FieldByName(QStringLiteral("OrderFile")).AsString());
        // A missing file and a directory are both reported, and the next number follows.
        if (!QFileInfo(path).isFile()) {
            ShowError(QStringLiteral("Невозможно найти файл заказа № %1!\r\nФайл: %2.").arg(number, path));
            continue;
        }
        // The touched indexes of several orders are joined in row order; a file that fails to load
        // adds none.
        touched << AddOrderToSelection(selection, path);
    }
    return touched;
}
