// The order window's commands: its menus, positions (new, change, delete, clear, copy, paste,
// add from file), the recalculation, the header dialog and the command states.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <cmath>

#include "config/window_requests.h"
#include "export/ui/dealer_exports.h"
#include "foundation/error.h"
#include "foundation/messages.h"
#include "foundation/ui/progress_window.h"
#include "foundation/wait_guard.h"
#include "model/order.h"
#include "model/position_copies.h"
#include "windows/document_undo.h"
#include "model/recalculation.h"
#include "windows/command_items.h"
#include "windows/file_results.h"
#include "windows/main_form.h"
#include "windows/order_form.h"
#include "windows/position_list_model.h"

namespace {

// Positions go to the clipboard in their stored form under this format; Paste accepts clipboard
// data only if it carries this format.
const QString PositionsMimeType = QStringLiteral("application/x-diravir-positions");

// Positions as a workshop reads them when pasted into a text: number, name, size and pieces.
QString PositionsText(const TokfOrder& order, const QList<int>& rows)
{
    QStringList lines;
    for (int row : rows) {
        const TokfConstruction& p = order.Position(row);
        const TOverallSize size = p.OverallSize();
        // Each row gives tab-separated fields, with the overall size rounded to whole numbers; a
        // size of 1250.6 by 1400.4 shows as "1251 x 1400".
        lines << QStringLiteral("%1\t%2\t%3 x %4\t%5")
                     .arg(p.PosNo, p.Name)
                     .arg(std::lround(size.Width))
                     .arg(std::lround(size.Height))
                     .arg(p.Number);
    }
    // The lines are joined with newlines and no newline is added after the last one.
    return lines.join(u'\n');
}

} // namespace

void TOrderForm::CreateMenus()
{
    EditMenu = new QMenu(QStringLiteral("&Редактировать"), this);
    EditMenu->setObjectName(QStringLiteral("EditMenu"));
    CopyItem = AddItem(EditMenu, "CopyItem", QStringLiteral("&Копировать"), QKeySequence(Qt::CTRL | Qt::Key_C),
                       [this] { CopyItemClick(); });
    PasteItem = AddItem(EditMenu, "PasteItem", QStringLiteral("&Вставить"), QKeySequence(Qt::CTRL | Qt::Key_V),
                        [this] { PasteItemClick(); });
    SelectAllItem = AddItem(EditMenu, "SelectAllItem", QStringLiteral("&Выделить все"),
                            QKeySequence(Qt::CTRL | Qt::Key_A), [this] { SelectAllItemClick(); });
    EditMenu->addSeparator();
    ClearOrderItem = AddItem(EditMenu, "ClearOrderItem", QStringLiteral("Очистить "), {}, [this] { ClearOrderItemClick(); });
    EditMenu->addSeparator();
    MergeItem = AddItem(EditMenu, "MergeItem", QStringLiteral("&Добавить из файла..."), {}, [this] { MergeItemClick(); });

    OrderMenu = AddDocumentMenu(QStringLiteral("&Заказ"), "OrderMenu");
    NewPosItem = AddItem(OrderMenu, "NewPosItem", QStringLiteral("Новая позиция..."), QKeySequence(Qt::Key_Insert),
                         [this] { NewPosItemClick(); });
    EditPosItem = AddItem(OrderMenu, "EditPosItem", QStringLiteral("Изменить позицию ..."), {}, [this] { EditPosition(); });
    DeletePosItem = AddDeleteItem(OrderMenu);
    OrderMenu->addSeparator();
    RecalcItem = AddItem(OrderMenu, "RecalcItem", QStringLiteral("Пересчитать"), QKeySequence(Qt::CTRL | Qt::Key_R),
                         [this] { RecalcItemClick(); });
    RegistrateItem = AddItem(OrderMenu, "RegistrateItem", QStringLiteral("Зарегистрировать"), {},
                             [this] { RegistrateItemClick(); });
    OrderMenu->addSeparator();
    QMenu* sort = OrderMenu->addMenu(QStringLiteral("Сортировать"));
    sort->setObjectName(QStringLiteral("SortMenu"));
    SortPosItem = AddItem(sort, "SortPosItem", QStringLiteral("По позициям"), {}, [this] { SortPosItemClick(); });
    SortNameItem = AddItem(sort, "SortNameItem", QStringLiteral("По изделиям"), {}, [this] { SortNameItemClick(); });

    AddServiceMenu();

    // Clipboard changes re-evaluate the command states, so Paste becomes available as soon as
    // positions are copied, here or in another window.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, [this] { UpdateCommands(Frame); });
}

void TOrderForm::UpdateOwnCommands()
{
    // The selection governs Copy, Change and Delete; Recalculate needs at least one included
    // position, and Select All needs at least one position.
    const bool selected = SelectedRow() >= 0;
    CopyItem->setEnabled(selected);
    EditPosItem->setEnabled(selected);
    DeletePosItem->setEnabled(selected);
    PasteItem->setEnabled(ClipboardHasPositions());
    SelectAllItem->setEnabled(OrderObject->PositionCount() > 0);
    RecalcItem->setEnabled(OrderObject->AnyIncluded());
    NewPosItem->setEnabled(true);
    MergeItem->setEnabled(true);
}

void TOrderForm::Export(TExportFormat format) { RunDealerExport(format, *OrderObject, this); }

void TOrderForm::PositionsChanged(int current)
{
    // The index is stored before the list is rebuilt, so the rebuilt list selects it; the document
    // is also marked as changed.
    State.CurrentIndex = current;
    MarkChanged();
    RebuildList();
    Refresh();
}

void TOrderForm::NewPosItemClick()
{
    // The step object lives until the method returns, so it spans every exit, including the early
    // ones.
    TUndoStep step(History(), QStringLiteral("добавление позиции"));
    if (Busy)
        return;
    // Both dialogs must be set; if either one is missing, the command only reports that it is
    // unavailable.
    if (!PositionDialog || !FittingsDialog) {
        ShowInformation(QStringLiteral("Ввод новых позиций пока недоступен в этой версии программы."));
        return;
    }
    MakePricingContext();
    // The new position is built for this order but is added only if both dialogs confirm;
    // otherwise it is destroyed on return.
    auto position = std::make_unique<TokfConstruction>(OrderObject.get());
    try {
        if (PositionDialog(*position) && FittingsDialog(*position)) {
            OrderObject->AddPosition(std::move(position));
            // The new position is the last one, so index count − 1 becomes the current row.
            PositionsChanged(OrderObject->PositionCount() - 1);
            return;
        }
    } catch (const std::exception& e) {
        ShowError(ErrorText(e));
    }
    // Reached on cancel or on failure, when the list itself is unchanged.
    Refresh();
}

void TOrderForm::EditPosition()
{
    TUndoStep step(History(), QStringLiteral("изменение позиции"));
    const int row = SelectedRow();
    if (Busy || row < 0)
        return;
    if (!FittingsDialog) {
        ShowInformation(QStringLiteral("Изменение позиций пока недоступно в этой версии программы."));
        return;
    }
    MakePricingContext();
    // The dialog works on a copy; the position is replaced only when it confirms.
    try {
        auto copy = std::make_unique<TokfConstruction>(OrderObject.get());
        copy->Assign(OrderObject->Position(row));
        if (FittingsDialog(*copy)) {
            OrderObject->Replace(row, std::move(copy));
            // Only this row is redrawn, because the number of positions stays the same.
            Model->RowChanged(row);
            UpdateInfo();
            MarkChanged();
        }
    } catch (const std::exception& e) {
        ShowError(ErrorText(e));
    }
    Refresh();
}

void TOrderForm::DeletePosItemClick()
{
    TUndoStep step(History(), QStringLiteral("удаление позиции"));
    const int row = SelectedRow();
    if (Busy || row < 0 || !ShowConfirm(QStringLiteral("Удалить позицию?")))
        return;
    OrderObject->Delete(row);
    // The selection stays at the same index, or moves to the new last row; deleting row 4 of 5
    // leaves 4 rows, and min(4, 3) = 3 is selected. Deleting the only row gives −1, which means no
    // selection.
    PositionsChanged(qMin(row, OrderObject->PositionCount() - 1));
}

void TOrderForm::ClearOrderItemClick()
{
    TUndoStep step(History(), QStringLiteral("очистка заказа"));
    if (Busy || !ShowConfirm(QStringLiteral("Удалить все позиции?")))
        return;
    OrderObject->Clear();
    // −1 leaves nothing selected.
    PositionsChanged(-1);
}

void TOrderForm::RecalcItemClick()
{
    TUndoStep step(History(), QStringLiteral("пересчёт"));
    if (Busy || !ShowConfirm(QStringLiteral("Пересчитать выделенные изделия с текущими установками?")))
        return;
    MakePricingContext();
    MarkChanged();
    // While Busy is set, the commands that check it return at once; the progress window is scoped
    // so it closes before the list is refreshed.
    Busy = true;
    {
        TProgressWindow progress(QStringLiteral("Пересчет заказа..."), OrderObject->CountIncluded(), this);
        const TRecalculation result =
            RecalculateIncluded(*OrderObject, [&progress](int done) { return progress.Step(done); });
        if (!result.Ok()) {
            // The progress window is hidden first, so the error does not sit behind it.
            progress.hide();
            ShowError(result.Error);
        }
    }
    Busy = false;
    Model->RowsChanged();
    UpdateInfo();
    Refresh();
    // Called only after Busy has been cleared.
    RunWaiting();
}

bool TOrderForm::ExecuteHeaderDialog(bool& priceSettingsChanged)
{
    // A missing header dialog counts as cancelled.
    return HeaderDialog && HeaderDialog(*OrderObject, priceSettingsChanged);
}

void TOrderForm::HeaderDone(bool confirmed, bool priceSettingsChanged)
{
    // The warning comes only after a confirmed dialog that changed price settings on a non-empty
    // order; the posted request then runs the recalculation, which asks again before it starts.
    if (confirmed && priceSettingsChanged && OrderObject->PositionCount() > 0) {
        ShowWarning(QStringLiteral("Были изменены настройки, влияющие на цену изделий.\r\n"
                                   "Для корректной работы необходимо пересчитать заказ!"));
        Post(WM_RECALCULATE);
    }
}

void TOrderForm::MergeItemClick()
{
    TUndoStep step(History(), QStringLiteral("добавление из файла"));
    if (Busy)
        return;
    const QString path = Frame.ChooseOrderFile();
    // An empty path means the file choice was cancelled.
    if (path.isEmpty())
        return;
    TokfOrder source;
    // The file is loaded into a separate order; if loading fails, nothing is added.
    if (!LoadAsking(path, [&source](const QString& file, TOlderVersions older) { return source.LoadFromFile(file, older); }))
        return;
    try {
        AppendCopies(source);
    } catch (const std::exception& e) {
        ShowError(QStringLiteral("Ошибка добаления изделий из файла [%1]!\r\n(%2)").arg(path, ErrorText(e)));
        return;
    }
    // The warning depends only on the order having positions after the merge, not on how many were
    // added.
    if (OrderObject->PositionCount() > 0) {
        ShowWarning(QStringLiteral("Для корректной работы необходимо пересчитать заказ!"));
        Post(WM_RECALCULATE);
    }
}

void TOrderForm::AppendCopies(const TokfOrder& source)
{
    // Every copy is made before any is added, so a failure adds nothing.
    std::vector<std::unique_ptr<TokfConstruction>> copies;
    for (int i = 0; i < source.PositionCount(); ++i) {
        auto copy = std::make_unique<TokfConstruction>(OrderObject.get());
        copy->Assign(source.Position(i));
        copies.push_back(std::move(copy));
    }
    if (copies.empty())
        return;
    // Reached only when every copy has been made, so either all positions are added or none are.
    for (auto& copy : copies)
        OrderObject->AddPosition(std::move(copy));
    // The current row is kept; the new positions are not selected.
    PositionsChanged(State.CurrentIndex);
}

bool TOrderForm::ClipboardHasPositions() const
{
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    // The clipboard may hold no data at all, in which case there is nothing to paste.
    return mime && mime->hasFormat(PositionsMimeType);
}

void TOrderForm::CopyItemClick()
{
    const QList<int> rows = SelectedRows();
    if (rows.isEmpty())
        return;
    // The clipboard takes ownership of the mime data; plain text goes with it so other programs
    // receive readable lines.
    auto* mime = new QMimeData;
    mime->setData(PositionsMimeType, WritePositions(*OrderObject, rows));
    mime->setText(PositionsText(*OrderObject, rows));
    QApplication::clipboard()->setMimeData(mime);
    // Refreshes the command states at once, so Paste is enabled without waiting for the clipboard
    // signal.
    UpdateCommands(Frame);
}

void TOrderForm::PasteItemClick()
{
    TUndoStep step(History(), QStringLiteral("вставка позиций"));
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    if (Busy || !mime || !mime->hasFormat(PositionsMimeType))
        return;
    TPositionCopies copies = ReadPositions(mime->data(PositionsMimeType), *OrderObject);
    // If the data yields no positions, the order is left untouched and not marked as changed.
    if (copies.Positions.empty())
        return;
    // The first pasted position becomes the current row; for example, pasting into an order of 5
    // positions selects index 5.
    const int first = OrderObject->PositionCount();
    for (auto& position : copies.Positions)
        OrderObject->AddPosition(std::move(position));
    PositionsChanged(first);
    // Positions priced in another currency or at other rates are repriced on request.
    if (!copies.SamePricing) {
        ShowWarning(QStringLiteral("Для корректной работы необходимо пересчитать заказ!"));
        Post(WM_RECALCULATE);
    }
}
