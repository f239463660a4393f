#include "model/selection_orders.h"

#include <QFileInfo>

#include "foundation/messages.h"
#include "model/construction.h"
#include "model/order.h"
#include "model/registry_commands.h"
#include "model/selection.h"
#include "platform/db/table.h"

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
    entry.SetOrderPath(path);
}

int AddOrderToSelection(TokfOrderSelection& selection, const TokfOrder& order, const QString& path)
{
    int last = -1;
    for (int i = 0; i < order.PositionCount(); ++i) {
        const TokfConstruction& position = order.Position(i);
        last = selection.IndexOf(order.No, position.PosNo);
        if (last < 0) {
            selection.Add().Included = true;
            last = selection.Count() - 1;
        }
        FillSelectionEntry(selection.Entry(last), order, position, path);
    }
    return last;
}

int AddOrderToSelection(TokfOrderSelection& selection, const QString& path)
{
    TokfOrder order;
    if (!order.LoadFromFile(path))
        return -1;
    return AddOrderToSelection(selection, order, QFileInfo(path).absoluteFilePath());
}

int AddRegistryOrdersToSelection(TokfOrderSelection& selection, TTable& registry, const QStringList& numbers)
{
    int last = -1;
    for (const QString& number : numbers) {
        if (!GoToRegistryRow(registry, number))
            continue;
        const QString path = RegisteredOrderPath(registry.FieldByName(QStringLiteral("OrderFile")).AsString());
        if (!QFileInfo(path).isFile()) {
            ShowError(QStringLiteral("Невозможно найти файл заказа № %1!\r\nФайл: %2.").arg(number, path));
            continue;
        }
        if (const int touched = AddOrderToSelection(selection, path); touched >= 0)
            last = touched;
    }
    return last;
}
