// The selection window's commands: its menus, taking in orders (chosen files, the registry's
// marked rows), deleting, refreshing, sorting and moving entries, the header and command states.
#include <QAction>
#include <QMenu>
#include <memory>
#include <tuple>
#include <vector>

#include "config/window_requests.h"
#include "foundation/error.h"
#include "foundation/messages.h"
#include "foundation/ui/progress_window.h"
#include "foundation/wait_guard.h"
#include "model/registry_commands.h"
#include "model/selection.h"
#include "model/selection_orders.h"
#include "reports/ui/report_list_dlg.h"
#include "windows/command_items.h"
#include "windows/entry_list_view.h"
#include "windows/main_form.h"
#include "windows/order_list_form.h"
#include "windows/order_selection_form.h"
#include "windows/selection_list_model.h"

namespace {

// What a refresh may change in an entry, to tell whether it changed anything.
using TEntryValues = std::tuple<bool, QString, QString, float, float, std::int32_t, QString>;

std::vector<TEntryValues> EntryValues(const TokfOrderSelection& selection)
{
    std::vector<TEntryValues> values;
    for (int i = 0; i < selection.Count(); ++i) {
        const TokfOrderSelectionItem& e = selection.Entry(i);
        values.emplace_back(e.Included, e.OrderNo, e.PosNo, e.Width, e.Height, e.Number, e.PosName);
    }
    return values;
}

} // namespace

void TOrderSelectionForm::CreateMenus()
{
    SelectionMenu = new QMenu(QStringLiteral("&Выборка"), this);
    SelectionMenu->setObjectName(QStringLiteral("SelectionMenu"));
    // Its shortcuts work only within this window.
    const auto add = [this](QMenu* menu, const char* name, const QString& caption, const QKeySequence& keys,
                            std::function<void()> command) {
        return AddCommandItem(menu, name, caption, keys, std::move(command), this);
    };
    PropertyItem = add(SelectionMenu, "PropertyItem", QStringLiteral("&Реквизиты..."), {}, [this] { PropertyItemClick(); });
    SelectionMenu->addSeparator();
    AddOrderItem = add(SelectionMenu, "AddOrderItem", QStringLiteral("Добавить заказ..."), QKeySequence(Qt::Key_Insert),
                       [this] { AddOrderItemClick(); });
    DeletePosItem = add(SelectionMenu, "DeletePosItem", QStringLiteral("&Удалить позицию"),
                        QKeySequence(Qt::CTRL | Qt::Key_Delete), [this] { DeletePosItemClick(); });
    SelectionMenu->addSeparator();
    RefreshSelectionItem = add(SelectionMenu, "RefreshSelectionItem", QStringLiteral("Обновить данные"), {},
                               [this] { RefreshSelectionItemClick(); });
    SelectionMenu->addSeparator();
    QMenu* sort = SelectionMenu->addMenu(QStringLiteral("Сортировать позиции"));
    sort->setObjectName(QStringLiteral("SortMenu"));
    SortItems << add(sort, "SortOrderItem", QStringLiteral("По заказам"), {}, [this] { SortOrderItemClick(); })
              << add(sort, "SortPosItem", QStringLiteral("По позициям"), {}, [this] { SortPosItemClick(); })
              << add(sort, "SortNameItem", QStringLiteral("По изделиям"), {}, [this] { SortNameItemClick(); })
              << add(sort, "SortFileNameItem", QStringLiteral("По файлам"), {}, [this] { SortFileNameItemClick(); });

    ServiceMenu = new QMenu(QStringLiteral("Сервис"), this);
    ServiceMenu->setObjectName(QStringLiteral("ServiceMenu"));
    ExportItems = AddDealerExportItems(*ServiceMenu, [this](TExportFormat format) {
        RunDealerExport(format, *SelectionObject, this);
    });
}

QList<QMenu*> TOrderSelectionForm::MergedMenus() { return {SelectionMenu, ServiceMenu}; }

QAction* TOrderSelectionForm::Item(const QString& name) const
{
    for (QMenu* menu : {SelectionMenu, ServiceMenu})
        if (auto* action = menu->findChild<QAction*>(name))
            return action;
    return nullptr;
}

void TOrderSelectionForm::UpdateCommands(TMainForm& frame)
{
    const bool selected = SelectedRow() >= 0;
    DeletePosItem->setEnabled(selected);
    AddOrderItem->setEnabled(true);
    RefreshSelectionItem->setEnabled(SelectionObject->Count() > 0);
    for (QAction* sort : SortItems)
        sort->setEnabled(SelectionObject->Count() > 1);
    UpdateDealerExportItems(ExportItems, SelectionObject->AnyIncluded());
    if (frame.ActiveChild() != this)
        return;
    frame.SaveAction()->setEnabled(!State.Saved);
    frame.SaveAllAction()->setEnabled(!State.Saved);
    frame.SaveButAction()->setEnabled(!State.Saved);
    frame.SaveAsAction()->setEnabled(true);
    frame.PrintButAction()->setEnabled(SelectionObject->AnyIncluded());
    frame.OrderPropAction()->setEnabled(true);
    frame.NewPosAction()->setEnabled(true);
    frame.EditPosAction()->setEnabled(false);
    frame.DeletePosAction()->setEnabled(selected);
}

// Entries appended get rows of their own; entries that were there are rewritten in place. The
// current row follows the last entry touched.
void TOrderSelectionForm::TouchedEntries(const QList<int>& touched, int rowsBefore)
{
    if (touched.isEmpty())
        return;
    Model->RowsAppended();
    for (int index : touched)
        if (index < rowsBefore)
            Model->RowChanged(index);
    MarkChanged();
    SelectRow(touched.last());
}

void TOrderSelectionForm::AddOrderItemClick()
{
    const QStringList paths = ChooseOrderFiles ? ChooseOrderFiles() : QStringList();
    if (!paths.isEmpty())
        AddOrderFiles(paths);
    List->setFocus();
    Refresh();
}

void TOrderSelectionForm::AddOrderFiles(const QStringList& paths)
{
    TWaitGuard wait;
    // Many orders take a while to read: a bar shows how far it got, and "Отмена" keeps what is
    // already added.
    std::unique_ptr<TProgressWindow> progress;
    if (paths.size() > 1)
        progress = std::make_unique<TProgressWindow>(QStringLiteral("Добавление заказов..."), paths.size(), this);
    for (int i = 0; i < paths.size(); ++i) {
        if (progress && !progress->Step(i))
            break;
        const int before = SelectionObject->Count();
        TouchedEntries(AddOrderToSelection(*SelectionObject, paths[i]), before);
    }
    if (progress)
        progress->Step(paths.size());
    Refresh();
}

void TOrderSelectionForm::AddMarkedOrders()
{
    TOrderListForm* source = Source.data();
    Source.clear();
    if (!source)
        return;
    {
        TWaitGuard wait;
        const int before = SelectionObject->Count();
        // The registry is read afresh: another running copy may have changed the rows.
        TTable& registry = RegistryTable();
        if (ReloadRegistry(registry))
            TouchedEntries(AddRegistryOrdersToSelection(*SelectionObject, registry, source->MarkedOrders()), before);
        source->ClearMarks();
    }
    Refresh();
}

void TOrderSelectionForm::DeletePosItemClick()
{
    const int row = SelectedRow();
    if (row < 0 || !ShowConfirm(QStringLiteral("Удалить позицию?")))
        return;
    SelectionObject->Delete(row);
    Model->RowRemoved(row);
    MarkChanged();
    SelectRow(qMin(row, SelectionObject->Count() - 1));
    Refresh();
}

// The entries are read again from their order files. The list shows what the files hold now, and
// a refresh that changed anything leaves the selection to be saved.
void TOrderSelectionForm::RefreshSelectionItemClick()
{
    if (SelectionObject->Count() == 0 || !ShowConfirm(QStringLiteral("Обновить данные выборки?")))
        return;
    {
        TWaitGuard wait;
        const auto before = EntryValues(*SelectionObject);
        SelectionObject->Refresh(true);
        if (EntryValues(*SelectionObject) != before) {
            Model->RowsChanged();
            MarkChanged();
        }
    }
    Refresh();
}

void TOrderSelectionForm::Sorted()
{
    Model->RowsChanged();
    MarkChanged();
    SelectRow(State.CurrentIndex);
    Refresh();
}

void TOrderSelectionForm::SortOrderItemClick()
{
    SelectionObject->SortByOrderPos();
    Sorted();
}

void TOrderSelectionForm::SortPosItemClick()
{
    SelectionObject->SortByPosOrder();
    Sorted();
}

void TOrderSelectionForm::SortNameItemClick()
{
    SelectionObject->SortByNameOrderPos();
    Sorted();
}

void TOrderSelectionForm::SortFileNameItemClick()
{
    SelectionObject->SortByFileOrderPos();
    Sorted();
}

void TOrderSelectionForm::ToggleAllIncluded()
{
    TokfOrderSelection& selection = *SelectionObject;
    if (selection.Count() == 0)
        return;
    const bool included = !selection.Entry(0).Included;
    for (int i = 0; i < selection.Count(); ++i)
        selection.Entry(i).Included = included;
    Model->RowsChanged();
    MarkChanged();
    Refresh();
}

void TOrderSelectionForm::MoveEntry(int from, int to)
{
    const int count = SelectionObject->Count();
    if (from < 0 || from >= count || to < 0 || to >= count || from == to)
        return;
    SelectionObject->Move(from, to);
    Model->RowsChanged();
    SelectRow(to);
    MarkChanged();
    Refresh();
}

void TOrderSelectionForm::PropertyItemClick()
{
    bool priceSettingsChanged = false;
    // The dialog's price report is not used: the selection holds no prices of its own, its
    // material list is priced afresh whenever it is built.
    if (HeaderDialog && HeaderDialog(*SelectionObject, priceSettingsChanged)) {
        MakePricingContext();
        MarkChanged();
    }
    Refresh();
    if (!Source.isNull())
        Frame.PostDeferred(this, WM_ADDMARKEDORDERS);
}

void TOrderSelectionForm::Print()
{
    ExecuteReportList({nullptr, SelectionObject.get()}, this);
}

void TOrderSelectionForm::FillPrintMenu(QMenu& menu) { FillReportMenu(menu, {nullptr, SelectionObject.get()}, this); }
