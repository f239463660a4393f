/*
 * Looks up and writes rows of the data module's order table, each call wrapping its work in
 * TRegistryScope. The scope opens or refreshes the table, drops its filter and remembers the
 * current row. On leaving it cancels any unfinished edit and puts back the open state, filter and
 * row. Number look-ups ignore letter case, and an empty number never matches.
 */
#include "model/order_registry.h"

#include "catalog/data_module.h"
#include "foundation/error.h"
#include "foundation/ole_date.h"
#include "model/document_totals.h"
#include "model/order.h"
#include "model/order_files.h"

namespace {

// The registry table opened if needed, unfiltered, for one look-up or write; put back as it was
// on every way out.
class TRegistryScope
{
public:
    explicit TRegistryScope(TTable& table)
        : Table(table),
          WasOpen(table.Active()),
          OldFilter(table.Filter()),
          OldFiltered(table.Filtered())
    {
        // A closed table is opened fresh; an open one is refreshed only while browsing.
        if (!WasOpen)
            Table.Open();
        else if (Table.State() == TDataSetState::Browse)
            Table.Refresh(); // another seat may have changed the registry since it was read
        Mark = Table.Bookmark();
        Table.DisableControls();
        // The look-up must see every row, not only those the current filter shows.
        Table.SetFiltered(false);
    }
    ~TRegistryScope()
    {
        try {
            // A row appended or edited but never posted because of a failure is dropped, so the
            // table never stays in edit after the scope.
            if (Table.State() == TDataSetState::Edit || Table.State() == TDataSetState::Insert)
                Table.Cancel();
            if (!WasOpen) {
                Table.Close();
            } else {
                Table.SetFilter(OldFilter);
                Table.SetFiltered(OldFiltered);
                Table.GotoBookmark(Mark);
            }
        } catch (...) {
            // The state before was valid; a failure to return to it leaves the table usable.
        }
        Table.EnableControls();
    }
    TRegistryScope(const TRegistryScope&) = delete;
    TRegistryScope& operator=(const TRegistryScope&) = delete;

private:
    TTable& Table;
    bool WasOpen;
    QString OldFilter;
    bool OldFiltered;
    qint64 Mark = 0;
};

bool FindNumber(TTable& table, const QString& number)
{
    return !number.isEmpty() && table.Locate(QStringLiteral("No"), number, loCaseInsensitive);
}

} // namespace

std::optional<QDate> RegistrationDate(const QString& number)
{
    TDM* dm = TDM::Current();
    if (!dm || number.isEmpty())
        return std::nullopt;
    TTable& table = dm->T_OrderList;
    TRegistryScope scope(table);
    if (!FindNumber(table, number))
        return std::nullopt;
    return table.FieldByName(QStringLiteral("RegDate")).AsDate();
}

void RegisterOrder(const TokfOrder& order, const QString& fileName, const QString& previousNumber)
{
    TDM* dm = TDM::Current();
    if (!dm)
        throw TError(QStringLiteral("Реестр заказов не подключен!"));
    if (order.No.isEmpty())
        throw TError(QStringLiteral("Заказ не имеет номера!\r\nДля учета заказа необходимо наличие номера."));
    TTable& table = dm->T_OrderList;
    TRegistryScope scope(table);
    // Renumbered means a previous number was given and differs from the current one beyond letter
    // case; e.g. previous "a-12" with current "A-12" is no renumbering.
    const bool renumbered = !previousNumber.isEmpty() && previousNumber.compare(order.No, Qt::CaseInsensitive) != 0;
    // The previous number's row wins while it exists, so a renumbering rewrites that row instead
    // of adding a second one; otherwise a row holding the current number is edited, and only when
    // neither exists is a row appended.
    if ((renumbered && FindNumber(table, previousNumber)) || FindNumber(table, order.No))
        table.Edit();
    else
        table.Append();
    auto field = [&](const char* name) -> TField& { return table.FieldByName(QString::fromLatin1(name)); };
    field("No").SetAsString(order.No);
    field("RegDate").SetAsDate(OleDateToDate(order.Date));
    field("Customer").SetAsString(order.Customer);
    field("Phone").SetAsString(order.Phone);
    field("Object").SetAsString(order.Object);
    field("Address").SetAsString(order.Address);
    field("Cost").SetAsCurrency(PrintedTotals(order).Total);
    field("Currency").SetAsInteger(order.Currency);
    field("OrderFile").SetAsString(OrderFileReference(fileName));
    table.Post();
}
