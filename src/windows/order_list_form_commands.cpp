// The order registry window's commands: registering order files, opening, refreshing, deleting
// and archiving registered orders, finding, sorting and clearing. The rules are the registry's
// own (model/registry_commands); the window asks the questions and shows the result.
#include <QFileInfo>

#include "config/setup.h"
#include "config/window_requests.h"
#include "foundation/messages.h"
#include "foundation/wait_guard.h"
#include "platform/db/table.h"
#include "windows/main_form.h"
#include "windows/order_files_dialog.h"
#include "windows/order_list_form.h"
#include "windows/registry_grid_model.h"

void TOrderListForm::RegistrateOrderItemClick()
{
    ShowList();
    const QStringList files = ChooseOrderFiles(Frame, this);
    if (files.isEmpty())
        return;
    RegisterOrderFiles(Table(), files, {}, [](const QString& failure) {
        return ShowConfirmOrAbort(failure + QStringLiteral("\r\n\r\nПродолжать регистрацию?"));
    });
    AfterCommand();
}

// The order is not opened inside the current call: the frame posts WM_OPENREGISTEREDORDER back to
// this window through PostDeferred, and Deferred receives it later.
void TOrderListForm::OpenRegisteredOrder() { Frame.PostDeferred(this, WM_OPENREGISTEREDORDER); }

void TOrderListForm::OpenRegisteredOrderNow()
{
    const QString number = CurrentNumber();
    if (number.isEmpty())
        return;
    // The file name is read from the OrderFile field of the table's current record, so the table
    // cursor must stand on the current row when this runs.
    const QString path = RegisteredOrderPath(Table().FieldByName(QStringLiteral("OrderFile")).AsString());
    if (!QFileInfo(path).isFile()) {
        ShowError(QStringLiteral("Невозможно найти файл заказа № %1!\r\nФайл: %2.").arg(number, path));
        return;
    }
    // With no OpenOrder set, a file that exists is simply not opened; the wait guard spans only
    // the opening call.
    if (OpenOrder) {
        TWaitGuard wait;
        OpenOrder(path);
    }
}

void TOrderListForm::RefreshLinkItemClick()
{
    const QString number = CurrentNumber();
    if (number.isEmpty() || !ShowConfirm(QStringLiteral("Обновить данные по заказу?")))
        return;
    // Pending edits in the detail fields are stored before the registry changes, so they reach the
    // row they were typed for (DetailsNumber) and not whichever row the refresh leaves current.
    StoreDetails();
    RefreshRegistryRow(Table(), number);
    AfterCommand();
}

void TOrderListForm::RemoveRows(TRegistryFiles files, const QString& question)
{
    const QStringList numbers = ChosenNumbers();
    // An empty question skips the confirmation; DeleteRegOrderItemClick(false) uses this for
    // Ctrl+Delete.
    if (numbers.isEmpty() || (!question.isEmpty() && !ShowConfirm(question)))
        return;
    StoreDetails();
    DeleteRegistryRows(Table(), numbers, files);
    // The marks are cleared because they may name orders that the deletion has just removed.
    Model->ClearMarks();
    AfterCommand();
}

void TOrderListForm::DeleteRegOrderItemClick(bool ask)
{
    // Without a setup, deleted orders keep their files (Keep); with MoveToRecycled set, the files
    // are recycled.
    const bool recycle = HasSetup() && Setup().MoveToRecycled;
    RemoveRows(recycle ? TRegistryFiles::Recycle : TRegistryFiles::Keep, ask ? QStringLiteral("Удалить заказ?") : QString());
}

void TOrderListForm::MoveToArchive()
{
    RemoveRows(TRegistryFiles::Archive, QStringLiteral("Поместить заказ в архив и удалить его из реестра?"));
}

void TOrderListForm::ClearOrderListItemClick()
{
    // With no current row there is nothing to clear, and the question is not asked.
    if (CurrentNumber().isEmpty() || !ShowConfirm(QStringLiteral("Очистить реестр заказов не удаляя файлы заказов?")))
        return;
    StoreDetails();
    ClearRegistry(Table());
    Model->ClearMarks();
    AfterCommand();
}

// The column the cursor is in chooses the field: customer, object, or else the number.
void TOrderListForm::FindOrderItemClick()
{
    if (CurrentNumber().isEmpty())
        return;
    ShowList();
    // The column is -1 when the grid has no current index; qMax(0, column) below then places the
    // cursor in the first column.
    const int column = OrderGrid->currentIndex().column();
    TRegistryField field = TRegistryField::No;
    QString label = QStringLiteral("Номер заказа");
    if (column == TRegistryGridModel::colCustomer) {
        field = TRegistryField::Customer;
        label = QStringLiteral("Заказчик");
    } else if (column == TRegistryGridModel::colObject) {
        field = TRegistryField::Object;
        label = QStringLiteral("Объект");
    }
    QString text;
    if (!AskText || !AskText(QStringLiteral("Поиск"), label, text) || text.isEmpty())
        return;
    if (FindRegistryRow(Table(), field, text))
        OrderGrid->setCurrentIndex(Model->index(Table().RecNo() - 1, qMax(0, column)));
}

void TOrderListForm::Sort(TRegistrySort sort)
{
    const QString number = CurrentNumber();
    StoreDetails();
    SortRegistry(Table(), sort);
    // SortItems is indexed by the enum's value, so its order must follow TRegistrySort.
    SortItems.at(static_cast<int>(sort))->setChecked(true);
    // The cursor stays on its order wherever the new order puts it.
    if (GoToRegistryRow(Table(), number))
        OrderGrid->setCurrentIndex(Model->index(Table().RecNo() - 1, qMax(0, OrderGrid->currentIndex().column())));
    emit Changed();
}

void TOrderListForm::TitleClick(int column)
{
    // With at least one row marked, a click on the mark column unmarks all, and with none marked
    // it marks all. Any column not listed, the number column included, sorts by number.
    switch (column) {
    case TRegistryGridModel::colMark:
        if (Model->AnyMarked())
            Model->ClearMarks();
        else
            Model->MarkAll();
        break;
    case TRegistryGridModel::colDate: Sort(TRegistrySort::ByDate); break;
    case TRegistryGridModel::colCustomer: Sort(TRegistrySort::ByCustomer); break;
    case TRegistryGridModel::colObject: Sort(TRegistrySort::ByObject); break;
    default: Sort(TRegistrySort::ByNo); break;
    }
}
