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
#include "windows/document_undo.h"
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
    SelectionMenu = AddDocumentMenu(QStringLiteral("&Выборка"), "SelectionMenu");
    AddOrderItem = AddItem(SelectionMenu, "AddOrderItem", QStringLiteral("Добавить заказ..."), QKeySequence(Qt::Key_Insert),
                       [this] { AddOrderItemClick(); });
    DeletePosItem = AddDeleteItem(SelectionMenu);
    SelectionMenu->addSeparator();
    RefreshSelectionItem = AddItem(SelectionMenu, "RefreshSelectionItem", QStringLiteral("Обновить данные"), {},
                               [this] { RefreshSelectionItemClick(); });
    SelectionMenu->addSeparator();
    QMenu* sort = SelectionMenu->addMenu(QStringLiteral("Сортировать позиции"));
    sort->setObjectName(QStringLiteral("SortMenu"));
    SortItems << AddItem(sort, "SortOrderItem", QStringLiteral("По заказам"), {}, [this] { SortOrderItemClick(); })
              << AddItem(sort, "SortPosItem", QStringLiteral("По позициям"), {}, [this] { SortPosItemClick(); })
              << AddItem(sort, "SortNameItem", QStringLiteral("По изделиям"), {}, [this] { SortNameItemClick(); })
              << AddItem(sort, "SortFileNameItem", QStringLiteral("По файлам"), {}, [this] { SortFileNameItemClick(); });

    AddServiceMenu();
}

QList<QMenu*> TOrderSelectionForm::MergedMenus() { return {SelectionMenu, ServiceMenu}; }

void TOrderSelectionForm::UpdateOwnCommands()
{
    DeletePosItem->setEnabled(SelectedRow() >= 0);
    AddOrderItem->setEnabled(true);
    RefreshSelectionItem->setEnabled(SelectionObject->Count() > 0);
    for (QAction* sort : SortItems)
        sort->setEnabled(SelectionObject->Count() > 1);
}

void TOrderSelectionForm::Export(TExportFormat format) { RunDealerExport(format, *SelectionObject, this); }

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
    TUndoStep step(History(), QStringLiteral("добавление заказов"));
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
    TUndoStep step(History(), QStringLiteral("добавление заказов из реестра"));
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
    TUndoStep step(History(), QStringLiteral("удаление позиции"));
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
    TUndoStep step(History(), QStringLiteral("обновление данных"));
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
    TUndoStep step(History(), QStringLiteral("сортировка по заказам"));
    SelectionObject->SortByOrderPos();
    Sorted();
}

void TOrderSelectionForm::SortPosItemClick()
{
    TUndoStep step(History(), QStringLiteral("сортировка по позициям"));
    SelectionObject->SortByPosOrder();
    Sorted();
}

void TOrderSelectionForm::SortNameItemClick()
{
    TUndoStep step(History(), QStringLiteral("сортировка по изделиям"));
    SelectionObject->SortByNameOrderPos();
    Sorted();
}

void TOrderSelectionForm::SortFileNameItemClick()
{
    TUndoStep step(History(), QStringLiteral("сортировка по файлам"));
    SelectionObject->SortByFileOrderPos();
    Sorted();
}

void TOrderSelectionForm::MoveInDocument(int from, int to) { SelectionObject->Move(from, to); }

// The dialog's price report is not used: the selection holds no prices of its own, its material
// list is priced afresh whenever it is built.
bool TOrderSelectionForm::ExecuteHeaderDialog(bool& priceSettingsChanged)
{
    return HeaderDialog && HeaderDialog(*SelectionObject, priceSettingsChanged);
}

void TOrderSelectionForm::HeaderDone(bool, bool)
{
    if (!Source.isNull())
        Post(WM_ADDMARKEDORDERS);
}
