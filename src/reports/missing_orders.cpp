/*
 * The constructor scans a selection's included entries, unticks those whose order file is not
 * found, keeps them and warns once with their distinct order numbers; the destructor ticks them
 * back.
 */
#include "reports/missing_orders.h"

#include <QStringList>

#include "foundation/messages.h"
#include "model/selection.h"

TMissingOrdersLeftOut::TMissingOrdersLeftOut(const TReportDocument& document)
{
    TokfOrderSelection* selection = document.Selection;
    if (!selection)
        return;
    QStringList numbers;
    for (int i = 0; i < selection->Count(); ++i) {
        TokfOrderSelectionItem& entry = selection->Entry(i);
        if (!entry.Included || selection->OrderFileFound(entry))
            continue;
        LeftOut.push_back(&entry);
        entry.Included = false;
        // Several entries can share one order, so each number is listed only once.
        if (!numbers.contains(entry.OrderNo))
            numbers << entry.OrderNo;
    }
    if (!LeftOut.empty())
        ShowWarning(QStringLiteral("Не найдены файлы заказов: № %1.\r\nОтчет будет подготовлен без их позиций.")
                        .arg(numbers.join(QStringLiteral(", "))));
}

TMissingOrdersLeftOut::~TMissingOrdersLeftOut()
{
    // Only the entries this object unticked are restored, so entries that were already excluded
    // stay excluded.
    for (TokfOrderSelectionItem* entry : LeftOut)
        entry->Included = true;
}
