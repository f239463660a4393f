// The order registry window: creation with its grid and details, the menus, the command states,
// activation and the window's place in the frame.
#include "windows/order_list_form.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QFormLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QVBoxLayout>

#include "catalog/data_module.h"
#include "config/window_requests.h"
#include "foundation/error.h"
#include "foundation/messages.h"
#include "platform/db/database.h"
#include "platform/db/dataset_routines.h"
#include "platform/db/table.h"
#include "platform/db/ui/navigator.h"
#include "windows/child_placement.h"
#include "windows/main_form.h"
#include "windows/registry_grid_model.h"

// ---- grid ----

TRegistryGridModel* TOrderListGrid::Marks() const { return qobject_cast<TRegistryGridModel*>(model()); }

// Enter and Ctrl+Delete become signals for the window, Space toggles the current row's mark, and
// Shift+Up or Shift+Down extends the marks. Any other key goes to the base grid, which then
// decides for itself whether the event is accepted.
void TOrderListGrid::keyPressEvent(QKeyEvent* event)
{
    // Only Ctrl, Shift and Alt are compared, so other modifier bits do not stop a match. Enter on
    // the keypad carries the keypad flag, and it still counts as a plain Enter.
    const Qt::KeyboardModifiers mods = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    const int key = event->key();
    const int row = currentIndex().row();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && mods == Qt::NoModifier) {
        emit EnterPressed();
    } else if (key == Qt::Key_Delete && mods == Qt::ControlModifier) {
        emit DeletePressed();
    } else if (key == Qt::Key_Space && mods == Qt::NoModifier && Marks() && row >= 0) {
        Marks()->SetMarked(row, !Marks()->IsMarked(row));
    } else if ((key == Qt::Key_Up || key == Qt::Key_Down) && mods == Qt::ShiftModifier && Marks() && row >= 0) {
        // Shift extends the marks from the row left to the row reached.
        const int next = qBound(0, row + (key == Qt::Key_Down ? 1 : -1), model()->rowCount() - 1);
        Marks()->MarkRange(row, next);
        // The cursor keeps its column; an invalid column of -1 becomes 0, so the new index is
        // always valid.
        setCurrentIndex(model()->index(next, qMax(0, currentIndex().column())));
    } else {
        TDataGrid::keyPressEvent(event);
        return;
    }
    event->accept();
}

// Shift-click marks every row from the current row to the clicked one, and Ctrl-click toggles the
// clicked row's mark. Both move the cursor themselves and never reach the base grid, so its
// selection handling does not run for them.
void TOrderListGrid::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex at = indexAt(event->position().toPoint());
    const QModelIndex current = currentIndex();
    if (Marks() && at.isValid() && event->button() == Qt::LeftButton) {
        if (event->modifiers() & Qt::ShiftModifier) {
            // With no current row, the range starts at the clicked row, so only that row is
            // marked.
            Marks()->MarkRange(current.isValid() ? current.row() : at.row(), at.row());
            setCurrentIndex(at);
            event->accept();
            return;
        }
        if (event->modifiers() & Qt::ControlModifier) {
            Marks()->SetMarked(at.row(), !Marks()->IsMarked(at.row()));
            setCurrentIndex(at);
            event->accept();
            return;
        }
    }
    // Plain clicks, clicks outside any row and other mouse buttons get the base grid's usual
    // selection behaviour.
    TDataGrid::mousePressEvent(event);
}

// ---- window ----

TOrderListForm::TOrderListForm(TMainForm& frame, QWidget* parent) : QWidget(parent), Frame(frame)
{
    setObjectName(QStringLiteral("OrderListForm"));
    setWindowTitle(QStringLiteral("Реестр заказов"));
    // The pointer to the table opened here is kept, so that the destructor closes the dataset only
    // while the current data module still holds this same table.
    RegistryTableObject = &RegistryTable();
    OpenDataSet(Table());

    OrderGrid = new TOrderListGrid;
    OrderGrid->setObjectName(QStringLiteral("OrderGrid"));
    OrderGrid->KeyCommands = false;
    Model = new TRegistryGridModel(Table(), this);
    OrderGrid->SetTableModel(Model);
    OrderGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // One row at a time is selected; choosing several orders goes through the model's marks
    // instead.
    OrderGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    OrderGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    OrderGrid->setAlternatingRowColors(true);
    OrderGrid->horizontalHeader()->setSectionsClickable(true);
    OrderGrid->horizontalHeader()->setHighlightSections(false);
    // The cost keeps its width; a stretched last column would put the sums far from the names.
    OrderGrid->horizontalHeader()->setStretchLastSection(false);
    connect(OrderGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, &TOrderListForm::TitleClick);
    // A double-click on the mark column leaves the order closed, so clicking there quickly does
    // not open files.
    connect(OrderGrid, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.column() != TRegistryGridModel::colMark)
            OpenRegisteredOrder();
    });
    connect(OrderGrid, &TOrderListGrid::EnterPressed, this, &TOrderListForm::OpenRegisteredOrder);
    connect(OrderGrid, &TOrderListGrid::DeletePressed, this, [this] { DeleteRegOrderItemClick(false); });
    // Menu states are refreshed only while this window is the active child, but Changed is emitted
    // either way.
    connect(Model, &TRegistryGridModel::MarksChanged, this, [this] {
        if (Frame.ActiveChild() == this)
            Frame.UpdateMenuItems();
        emit Changed();
    });

    PageControl = new QTabWidget;
    PageControl->setObjectName(QStringLiteral("PageControl"));
    PageControl->setTabPosition(QTabWidget::South);
    PageControl->addTab(OrderGrid, QStringLiteral("Реестр заказов"));
    PageControl->addTab(CreateDetails(), QStringLiteral("Реквизиты"));
    // Going back to the list first writes pending edits of the file and note fields. Opening the
    // details reloads them from the current row.
    connect(PageControl, &QTabWidget::currentChanged, this, [this](int page) {
        if (page == 0) {
            StoreDetails();
            OrderGrid->setFocus();
        } else {
            UpdateDetails();
        }
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(PageControl);

    // The details follow the cursor, and they also follow a reset of the table's data.
    connect(&Table(), &TTable::CurrentChanged, this, [this] { UpdateDetails(); });
    connect(&Table(), &TTable::DataReset, this, [this] { UpdateDetails(); });

    // Returns whether the user accepted the dialog. The text passed in is the initial value, and
    // it is overwritten with the dialog's result even when the user cancels.
    AskText = [this](const QString& caption, const QString& label, QString& text) {
        bool ok = false;
        text = QInputDialog::getText(this, caption, label, QLineEdit::Normal, text, &ok);
        return ok;
    };

    CreateMenus();
    ShowList();
    UpdateDetails();
}

// The navigator is unbound so that it keeps no pointer to this window's grid once the grid is
// destroyed.
TOrderListForm::~TOrderListForm()
{
    if (Frame.OrderListNavigator())
        Frame.OrderListNavigator()->BindGrid(nullptr);
    if (TDM::Current() && &TDM::Current()->T_OrderList == RegistryTableObject)
        CloseDataSet(Table());
}

// The first five fields only show the current registry row. The file and note fields are written
// back to the row when editing finishes, each limited to 255 characters.
QWidget* TOrderListForm::CreateDetails()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("DetailsPage"));
    auto* form = new QFormLayout(page);
    const auto field = [&](const char* name, const QString& caption, bool readOnly) {
        auto* edit = new QLineEdit;
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(readOnly);
        form->addRow(caption, edit);
        // The read-only edits are collected so that UpdateDetails can scroll each of them back to
        // its start.
        if (readOnly)
            ReadOnlyDetails << edit;
        return edit;
    };
    field("NoEdit", QStringLiteral("Заказ"), true);
    field("CustomerEdit", QStringLiteral("Заказчик"), true);
    field("PhoneEdit", QStringLiteral("Телефон/Факс"), true);
    field("ObjectEdit", QStringLiteral("Объект"), true);
    field("AddressEdit", QStringLiteral("Адрес объекта"), true);
    OrderFileEdit = field("OrderFileEdit", QStringLiteral("Файл заказа"), false);
    NoteEdit = field("NoteEdit", QStringLiteral("Примечания"), false);
    OrderFileEdit->setMaxLength(255);
    NoteEdit->setMaxLength(255);
    connect(OrderFileEdit, &QLineEdit::editingFinished, this, [this] { StoreDetail(OrderFileEdit, QStringLiteral("OrderFile")); });
    connect(NoteEdit, &QLineEdit::editingFinished, this, [this] { StoreDetail(NoteEdit, QStringLiteral("Note")); });
    return page;
}

// Looks up the details edits by the object names given in CreateDetails; an unknown name yields
// null.
QLineEdit* TOrderListForm::Detail(const QString& objectName) const { return findChild<QLineEdit*>(objectName); }

void TOrderListForm::CreateMenus()
{
    RegistryMenu = new QMenu(QStringLiteral("&Реестр заказов"), this);
    RegistryMenu->setObjectName(QStringLiteral("RegistryMenu"));
    const auto item = [this](QMenu* menu, const char* name, const QString& caption, auto slot,
                             const QKeySequence& key = {}) {
        QAction* action = menu->addAction(caption);
        action->setObjectName(QString::fromLatin1(name));
        action->setShortcut(key);
        // Shortcuts belong to this window only: the frame's other children have their own.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        // Each action is added to the window as well as to its menu, so that its shortcut works in
        // this window's context while the menus are merged into the frame.
        addAction(action);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    RegistrateOrderItem = item(RegistryMenu, "RegistrateOrderItem", QStringLiteral("Зарегистрировать заказ"),
                               [this] { RegistrateOrderItemClick(); });
    OpenRegOrderItem = item(RegistryMenu, "OpenRegOrderItem", QStringLiteral("Открыть заказ"), [this] { OpenRegisteredOrder(); });
    DeleteRegOrderItem = item(RegistryMenu, "DeleteRegOrderItem", QStringLiteral("&Удалить заказ"),
                              [this] { DeleteRegOrderItemClick(true); });
    MoveToArchiveItem = item(RegistryMenu, "MoveToArchiveItem", QStringLiteral("Перенести в архив"), [this] { MoveToArchive(); });
    RegistryMenu->addSeparator();
    RefreshLinkItem = item(RegistryMenu, "RefreshLinkItem", QStringLiteral("Обновить данные"), [this] { RefreshLinkItemClick(); });
    ClearOrderListItem = item(RegistryMenu, "ClearOrderListItem", QStringLiteral("Очистить реестр"),
                              [this] { ClearOrderListItemClick(); });
    RegistryMenu->addSeparator();
    FindOrderItem = item(RegistryMenu, "FindOrderItem", QStringLiteral("Найти..."), [this] { FindOrderItemClick(); },
                         QKeySequence(Qt::CTRL | Qt::Key_F));

    SortMenu = new QMenu(QStringLiteral("Сортировать"), this);
    SortMenu->setObjectName(QStringLiteral("SortMenu"));
    SortGroup = new QActionGroup(this);
    SortGroup->setExclusive(true);
    // The sort items are created in the order of this table. The check at the end indexes them by
    // the numeric value of the current sort, so the table's rows must follow the enum's order.
    const struct
    {
        const char* Name;
        const char* Caption;
        TRegistrySort Sort;
    } sorts[] = {{"SortNoItem", "По номеру заказа", TRegistrySort::ByNo},
                 {"SortDateItem", "По дате", TRegistrySort::ByDate},
                 {"SortCustomerItem", "По Ф.И.О. заказчика", TRegistrySort::ByCustomer},
                 {"SortObjectItem", "По наименованию объекта", TRegistrySort::ByObject}};
    for (const auto& s : sorts) {
        const TRegistrySort sort = s.Sort;
        // The sort is copied into a local so that each action's lambda captures its own value.
        QAction* action = item(SortMenu, s.Name, QString::fromUtf8(s.Caption), [this, sort] { Sort(sort); });
        action->setCheckable(true);
        SortGroup->addAction(action);
        SortItems << action;
    }
    SortItems.at(static_cast<int>(RegistrySort(Table())))->setChecked(true);
}

QList<QMenu*> TOrderListForm::MergedMenus() { return {RegistryMenu, SortMenu}; }

// Searches both menus by object name and returns null when neither has the action.
QAction* TOrderListForm::Item(const QString& name) const
{
    for (QMenu* menu : {RegistryMenu, SortMenu})
        if (auto* action = menu->findChild<QAction*>(name))
            return action;
    return nullptr;
}

void TOrderListForm::ShowList()
{
    PageControl->setCurrentIndex(0);
    OrderGrid->setFocus();
}

// Gives an empty number when the table is closed or has no rows. FieldByName is called through a
// non-const reference.
QString TOrderListForm::CurrentNumber() const
{
    const TTable& table = Table();
    if (!table.Active() || table.IsEmpty())
        return {};
    return const_cast<TTable&>(table).FieldByName(QStringLiteral("No")).AsString();
}

QStringList TOrderListForm::MarkedOrders() const { return Model->Marks(); }

void TOrderListForm::ClearMarks() { Model->ClearMarks(); }

bool TOrderListForm::HasMarkedRows() const { return Model->AnyMarked(); }

// Marks take precedence over the cursor. With A and B marked and the cursor on C, the result is A
// and B; with no marks it is just C, and with no rows it is empty.
QStringList TOrderListForm::ChosenNumbers() const
{
    const QStringList marked = MarkedOrders();
    if (!marked.isEmpty())
        return marked;
    const QString current = CurrentNumber();
    return current.isEmpty() ? QStringList() : QStringList{current};
}

// DetailsNumber records which row the details show, and StoreDetail writes back to that row. The
// number is shown in upper case, but it is kept as stored.
void TOrderListForm::UpdateDetails()
{
    TTable& table = Table();
    const bool rows = table.Active() && !table.IsEmpty();
    const auto text = [&](const char* field) {
        return rows ? table.FieldByName(QString::fromLatin1(field)).AsString() : QString();
    };
    DetailsNumber = text("No");
    Detail(QStringLiteral("NoEdit"))->setText(DetailsNumber.toUpper());
    Detail(QStringLiteral("CustomerEdit"))->setText(text("Customer"));
    Detail(QStringLiteral("PhoneEdit"))->setText(text("Phone"));
    Detail(QStringLiteral("ObjectEdit"))->setText(text("Object"));
    Detail(QStringLiteral("AddressEdit"))->setText(text("Address"));
    OrderFileEdit->setText(text("OrderFile"));
    NoteEdit->setText(text("Note"));
    for (QLineEdit* edit : ReadOnlyDetails)
        edit->setCursorPosition(0);
}

// An edit of the details goes to the row they show, also when the cursor moved meanwhile.
void TOrderListForm::StoreDetail(QLineEdit* edit, const QString& field)
{
    TTable& table = Table();
    // Nothing is written for a read-only edit, when no row is shown, or when the table is closed.
    if (edit->isReadOnly() || DetailsNumber.isEmpty() || !table.Active())
        return;
    // Moving to the row shows its stored values in the details again.
    const QString text = edit->text();
    try {
        // In browse state the table goes back to the row shown and skips the write if the value is
        // unchanged. In an edit state the value goes into the record being edited.
        if (table.State() == TDataSetState::Browse) {
            if (!GoToRegistryRow(table, DetailsNumber) || table.FieldByName(field).AsString() == text)
                return;
            table.Edit();
        }
        table.FieldByName(field).SetAsString(text);
        table.Post();
    } catch (const std::exception& e) {
        ShowError(ErrorText(e));
        // With the server out of reach the typed text stays in the edit; the next command saves it.
        if (table.DatabaseObject() && table.DatabaseObject()->ConnectionLost())
            return;
        // For any other error the edit is cancelled, and the details reload the stored values,
        // dropping the typed text.
        table.Cancel();
        UpdateDetails();
    }
}

// Called when the list page is shown again and when the window closes, so typed file and note
// values reach the table.
void TOrderListForm::StoreDetails()
{
    StoreDetail(OrderFileEdit, QStringLiteral("OrderFile"));
    StoreDetail(NoteEdit, QStringLiteral("Note"));
}

void TOrderListForm::UpdateCommands(TMainForm&) { UpdateRegistryCommands(); }

// The record count is 0 for a closed table. Registering stays available with no rows, while the
// other commands, the editable details and the navigator need at least one row.
void TOrderListForm::UpdateRegistryCommands()
{
    const TTable& table = Table();
    const int count = table.Active() ? table.RecordCount() : 0;
    const bool rows = count > 0;
    for (QAction* action : {OpenRegOrderItem, DeleteRegOrderItem, MoveToArchiveItem, RefreshLinkItem, ClearOrderListItem,
                            FindOrderItem})
        action->setEnabled(rows);
    OrderFileEdit->setReadOnly(!rows);
    NoteEdit->setReadOnly(!rows);
    // The status panel, the frame's commands and the navigator belong to the active child only, so
    // a background registry window leaves them alone.
    if (Frame.ActiveChild() == this) {
        Frame.SetStatusPanel(0, QStringLiteral("Заказов: %1").arg(count));
        TChildCommands commands;
        commands.Register = true;
        commands.OpenRegistered = commands.DeleteRegistered = commands.MoveToArchive = rows;
        Frame.ShowChildCommands(commands);
        if (TNavigator* navigator = Frame.OrderListNavigator()) {
            navigator->BindGrid(OrderGrid);
            navigator->setEnabled(rows);
        }
    }
    emit Changed();
}

// Grid focus is restored only when the list page is showing, not the details page.
void TOrderListForm::Activate()
{
    UpdateRegistryCommands();
    if (PageControl->currentIndex() == 0)
        OrderGrid->setFocus();
}

// While active, the frame refreshes the menus; in the background, the window updates its own
// commands directly.
void TOrderListForm::AfterCommand()
{
    UpdateDetails();
    if (Frame.ActiveChild() == this)
        Frame.UpdateMenuItems();
    else
        UpdateRegistryCommands();
}

// Only the request to open the registered order is handled; any other message is ignored.
void TOrderListForm::Deferred(int message)
{
    if (message == WM_OPENREGISTEREDORDER)
        OpenRegisteredOrderNow();
}

void TOrderListForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The window is placed in the frame's corner at 980 by 640 only on its first show; later shows
    // keep where the user left it.
    if (!Placed)
        PlaceInFrameCorner(*this, QSize(980, 640));
    Placed = true;
}

void TOrderListForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The window state is stored on every resize.
    StoreChildWindowState(*this);
}

void TOrderListForm::closeEvent(QCloseEvent* event)
{
    // Pending edits of the details are written before the window goes. The navigator is then
    // unbound and disabled so that it drives no grid.
    StoreDetails();
    if (Frame.OrderListNavigator()) {
        Frame.OrderListNavigator()->BindGrid(nullptr);
        Frame.OrderListNavigator()->setEnabled(false);
    }
    Frame.SetStatusPanel(0, QString());
    event->accept();
}
