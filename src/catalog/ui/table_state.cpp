#include "catalog/ui/table_state.h"

#include "platform/db/table.h"

TTableState::TTableState(TTable& table)
    : Table(table), Filter(table.Filter()), Filtered(table.Filtered()), IndexName(table.IndexName()),
      IndexFields(table.IndexFieldNames())
{
}

void TTableState::Restore() noexcept
{
    if (Restored)
        return;
    Restored = true;
    try {
        if (!Table.Active())
            return;
        // A row left in edit would refuse the change of filter and order.
        if (Table.State() != TDataSetState::Browse)
            Table.Cancel();
        const qint64 row = Table.Bookmark();
        const bool sameFilter = Table.Filter() == Filter && Table.Filtered() == Filtered;
        const bool sameOrder = Table.IndexName() == IndexName && Table.IndexFieldNames() == IndexFields;
        if (!sameFilter) {
            Table.SetFiltered(false);
            Table.SetFilter(Filter);
            Table.SetFiltered(Filtered);
        }
        if (!sameOrder) {
            if (!IndexName.isEmpty())
                Table.SetIndexName(IndexName);
            else
                Table.SetIndexFieldNames(IndexFields);
        }
        if (row != 0 && (!sameFilter || !sameOrder))
            Table.GotoBookmark(row);
    } catch (...) {
        // Nothing sensible is left to do: the table stays as the dialog left it.
    }
}

void RefreshForChooser(TTable& table)
{
    if (table.Active() && table.State() == TDataSetState::Browse)
        table.Refresh();
}
