// The frame's commands: creating, opening, saving and closing child windows, and the routing of
// the tool bar commands to the active child.
#include <QCloseEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTimer>
#include <QUndoGroup>
#include <QToolBar>

#include "foundation/error.h"
#include "foundation/messages.h"
#include "foundation/ui/file_filters.h"
#include "foundation/ui/guarded.h"
#include "foundation/wait_guard.h"
#include "windows/main_form.h"
#include "windows/news_panel.h"

namespace {

// Property name under which each sub-window keeps a raw pointer to its TChildWindow; AddChild sets
// it, and ChildOf reads it back to map area windows to children.
const char* ChildProperty = "diravirChild";

} // namespace

// Null for a null sub-window; a sub-window that never got the property yields an empty variant,
// whose void* value is null, so it also maps to no child.
TChildWindow* TMainForm::ChildOf(QMdiSubWindow* sub) const
{
    if (!sub)
        return nullptr;
    return static_cast<TChildWindow*>(sub->property(ChildProperty).value<void*>());
}

// Linear search over the area's windows; null when the child is not shown in this frame.
QMdiSubWindow* TMainForm::SubWindowOf(TChildWindow* child) const
{
    for (QMdiSubWindow* sub : Area->subWindowList())
        if (ChildOf(sub) == child)
            return sub;
    return nullptr;
}

QList<TChildWindow*> TMainForm::Children() const
{
    QList<TChildWindow*> children;
    // CreationOrder keeps the list in the order children were added, not the activation order;
    // sub-windows without a child are skipped.
    for (QMdiSubWindow* sub : Area->subWindowList(QMdiArea::CreationOrder))
        if (TChildWindow* child = ChildOf(sub))
            children << child;
    return children;
}

// Null when no sub-window is current, which every command below checks before acting.
TChildWindow* TMainForm::ActiveChild() const { return ChildOf(Area->currentSubWindow()); }

void TMainForm::AddChild(TChildWindow* child)
{
    QWidget* widget = child->Widget();
    QMdiSubWindow* sub = Area->addSubWindow(widget);
    // The sub-window takes the child's widget, and closing it deletes both, so a closed child's
    // widget must not be used afterwards.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->setProperty(ChildProperty, QVariant::fromValue<void*>(child));
    // The child's history joins the frame's undo group, so the frame's undo and redo items act on
    // whichever stack the group has active.
    if (QUndoStack* history = child->UndoStack())
        Undo->addStack(history);
    // A closed child leaves the frame's commands in step with what remains.
    connect(sub, &QObject::destroyed, this, [this] { QMetaObject::invokeMethod(this, &TMainForm::UpdateMenuItems, Qt::QueuedConnection); });
    // Windows without a size of their own open at a workable size rather than a bare title bar.
    if (sub->width() < 400 || sub->height() < 300) {
        // Example: a 300×200 widget in a 1000×800 viewport gives room 850×680, so the window
        // becomes 720×480; in a 400×300 viewport the room is 340×255, raised to the 400×300 floor.
        const QSize room = Area->viewport()->size() * 0.85;
        sub->resize(QSize(qMin(720, room.width()), qMin(480, room.height())).expandedTo(QSize(400, 300)));
    }
    // The stored child state applies only to the first window in an empty area; every later
    // window, and any window when no state function is set, opens in normal state.
    const bool only = Area->subWindowList().size() == 1;
    const int state = only && Setup.ChildWindowState ? Setup.ChildWindowState() : 0;
    if (state == 2)
        sub->showMaximized();
    else if (state == 1)
        sub->showMinimized();
    else
        sub->show();
    // Activating first makes ActiveChild return this child, so the menu merge and the command
    // refresh see the new window.
    Area->setActiveSubWindow(sub);
    MergeMenus(ActiveChild());
    UpdateMenuItems();
}

void TMainForm::RunChildCommand(void (TChildWindow::*command)(), std::initializer_list<TChildKind> kinds)
{
    // Does nothing when there is no active child or its kind is not among `kinds`, so a registry
    // command never reaches an order window.
    TChildWindow* child = ActiveChild();
    if (!child || std::find(kinds.begin(), kinds.end(), child->Kind()) == kinds.end())
        return;
    Guarded([&] { (child->*command)(); });
}

void TMainForm::NewButClick()
{
    // Only an active selection leads to a new selection; no child, an order or a registry all lead
    // to a new order.
    TChildWindow* child = ActiveChild();
    if (child && child->Kind() == TChildKind::Selection)
        NewSelection();
    else
        NewOrder();
}

void TMainForm::NewOrder()
{
    if (!Factory)
        return;
    Guarded([&] {
        TChildWindow* child = nullptr;
        {
            // The wait guard is scoped to creation only, so it has ended before the header dialog
            // runs; that dialog is posted to the child and opens after the current event.
            TWaitGuard wait;
            child = Factory->NewOrderWindow(*this);
            if (child)
                AddChild(child);
        }
        if (child)
            PostDeferred(child, WM_HEADERDIALOG);
    });
}

void TMainForm::NewSelection()
{
    if (!Factory)
        return;
    Guarded([&] {
        TChildWindow* source = nullptr;
        TChildWindow* active = ActiveChild();
        // A registry becomes the source only when it has marked rows and the user confirms;
        // otherwise the selection starts with no source.
        if (active && active->Kind() == TChildKind::Registry && active->HasMarkedRows() &&
            ShowConfirm(QStringLiteral("Создать выборку на основании выделенных заказов?")))
            source = active;
        TChildWindow* child = nullptr;
        {
            TWaitGuard wait;
            child = Factory->NewSelectionWindow(*this, source);
            if (child)
                AddChild(child);
        }
        if (child)
            PostDeferred(child, WM_HEADERDIALOG);
    });
}

void TMainForm::OrderListItemClick()
{
    // Brings forward the first registry found; only when none is open is one created, later
    // through HandleDeferred, so this command opens at most one registry.
    for (QMdiSubWindow* sub : Area->subWindowList())
        if (TChildWindow* child = ChildOf(sub); child && child->Kind() == TChildKind::Registry) {
            Area->setActiveSubWindow(sub);
            return;
        }
    PostDeferred(WM_OPENREGISTRY);
}

void TMainForm::PrepareOpenDialog(QFileDialog& dialog, int filterIndex)
{
    const QStringList filters = DialogFilters(OpenFilter);
    dialog.setWindowTitle(QStringLiteral("Открыть..."));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setDefaultSuffix(DefaultSuffix(OrderExtension));
    dialog.setNameFilters(filters);
    // filterIndex is 1-based; an index outside the list selects an empty filter name, since
    // QStringList::value returns an empty string for it.
    dialog.selectNameFilter(filters.value(filterIndex - 1));
    // Index 3 starts in the selections folder, every other index in the orders folder.
    dialog.setDirectory(filterIndex == 3 ? Setup.SelectionsFolder : Setup.OrdersFolder);
}

QMdiSubWindow* TMainForm::WindowOfFile(TChildKind kind, const QString& path) const
{
    // A path that does not exist has no canonical path, so the search is skipped; comparing
    // canonical paths matches the same file reached through different spellings or links.
    const QString wanted = QFileInfo(path).canonicalFilePath();
    if (wanted.isEmpty())
        return nullptr;
    for (QMdiSubWindow* sub : Area->subWindowList())
        if (TChildWindow* child = ChildOf(sub); child && child->Kind() == kind && !child->IsNew()
            && QFileInfo(child->FileName()).canonicalFilePath() == wanted)
            return sub;
    return nullptr;
}

void TMainForm::OpenFiles(int filterIndex)
{
    // 0 resolves to 3 when a selection is active, otherwise to 1.
    if (filterIndex == 0) {
        TChildWindow* active = ActiveChild();
        filterIndex = active && active->Kind() == TChildKind::Selection ? 3 : 1;
    }
    QFileDialog dialog(this);
    PrepareOpenDialog(dialog, filterIndex);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    if (!RunFileDialog(dialog))
        return;

    // The kind follows the filter chosen when the dialog closed. Files of the older order filter
    // open as orders too: the reader converts an older version or says why it cannot, and the
    // recycle and archive folders keep current orders under that extension. A name typed with the
    // other kind's extension opens as that kind instead of failing as the wrong one.
    const int chosen = static_cast<int>(DialogFilters(OpenFilter).indexOf(dialog.selectedNameFilter())) + 1;
    if (!Factory)
        return;
    const TChildKind filterKind = chosen == 3 ? TChildKind::Selection : TChildKind::Order;
    TWaitGuard wait;
    for (const QString& path : dialog.selectedFiles()) {
        const QString suffix = QFileInfo(path).suffix().toLower();
        // Example: "a.kfs370" opens as a selection whatever the filter; "b.KFO" is lowercased and
        // opens as an order; "c.txt" follows the filter, a selection only if filter 3 was chosen.
        const TChildKind kind = suffix == QLatin1String("kfs370")                             ? TChildKind::Selection
                                : suffix == QLatin1String("kfo370") || suffix == QLatin1String("kfo") ? TChildKind::Order
                                                                                                       : filterKind;
        OpenDocument(kind, path);
    }
}

void TMainForm::OpenDocument(TChildKind kind, const QString& path)
{
    // A document is edited in one window only: opening it again brings that window forward.
    if (QMdiSubWindow* open = WindowOfFile(kind, path)) {
        // The existing window is activated and passed to RememberFile again rather than being
        // loaded a second time.
        Area->setActiveSubWindow(open);
        RememberFile(ChildOf(open));
        return;
    }
    if (!Factory)
        return;
    Guarded([&] {
        // Order kinds get an order window; any other kind gets a selection window with no source.
        TChildWindow* child =
            kind == TChildKind::Order ? Factory->NewOrderWindow(*this) : Factory->NewSelectionWindow(*this, nullptr);
        if (!child)
            return;
        bool loaded = false;
        // LoadFile runs inside its own Guarded so that a throw leaves `loaded` false and the
        // unused window is deleted, rather than skipping the cleanup.
        Guarded([&] { loaded = child->LoadFile(path); });
        // A file that did not load leaves no empty window behind.
        if (loaded) {
            AddChild(child);
            RememberFile(child);
        } else
            delete child->Widget();
    });
}

QString TMainForm::ChooseOrderFile()
{
    QFileDialog dialog(this);
    // Filter 1 in the orders folder, with a single existing file required.
    PrepareOpenDialog(dialog, 1);
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (!RunFileDialog(dialog) || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

QString TMainForm::ChooseSaveFile(TChildWindow* child, const QString& name)
{
    // Orders get the order save filter, suffix and folder; any other kind gets the selection ones.
    const bool order = child->Kind() == TChildKind::Order;
    const QStringList filters = DialogFilters(order ? SaveOrderFilter : SaveSelectionFilter);
    QFileDialog dialog(this, order ? QStringLiteral("Сохранить заказ...") : QStringLiteral("Сохранить выборку..."));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(DefaultSuffix(order ? OrderExtension : SelectionExtension));
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(filters.first());
    dialog.setDirectory(order ? Setup.OrdersFolder : Setup.SelectionsFolder);
    dialog.selectFile(name);
    if (!RunFileDialog(dialog) || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

bool TMainForm::SaveChildAs(TChildWindow* child)
{
    // A null child or a registry has nothing to save and reports false.
    if (!child || child->Kind() == TChildKind::Registry)
        return false;
    // A new document proposes the child's own suggested name; a saved one proposes its current
    // file.
    const QString path = ChooseSaveFile(child, child->IsNew() ? child->ProposedFileName() : child->FileName());
    if (path.isEmpty())
        return false;
    bool saved = false;
    TWaitGuard wait;
    Guarded([&] { saved = child->SaveDocument(path); });
    if (saved)
        RememberFile(child);
    return saved;
}

bool TMainForm::SaveChild(TChildWindow* child)
{
    // A null child or a registry reports true, so callers treat it as saved; a new document needs
    // a file name first and goes through the save dialog.
    if (!child || child->Kind() == TChildKind::Registry)
        return true;
    if (child->IsNew())
        return SaveChildAs(child);
    bool saved = false;
    // Passes no path, unlike SaveChildAs, which passes the chosen one.
    Guarded([&] { saved = child->SaveDocument(QString()); });
    if (saved)
        RememberFile(child);
    return saved;
}

void TMainForm::SaveItemClick()
{
    if (TChildWindow* child = ActiveChild())
        SaveChild(child);
}

void TMainForm::SaveAsItemClick()
{
    if (TChildWindow* child = ActiveChild())
        SaveChildAs(child);
}

void TMainForm::SaveAllItemClick()
{
    QList<TChildWindow*> children = Children();
    // Saves the newest child first; each result is ignored, so one failure or cancelled dialog
    // does not stop the rest, and every new document shows its own dialog.
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        if ((*it)->Kind() != TChildKind::Registry)
            SaveChild(*it);
}

void TMainForm::CloseItemClick()
{
    // The close can be refused by the child, in which case the window stays.
    if (QMdiSubWindow* sub = Area->currentSubWindow())
        sub->close();
}

void TMainForm::CloseAllItemClick()
{
    // Closes from newest to oldest; a refusal leaves that window open and the loop goes on.
    QList<QMdiSubWindow*> subs = Area->subWindowList(QMdiArea::CreationOrder);
    for (auto it = subs.rbegin(); it != subs.rend(); ++it)
        (*it)->close();
}

void TMainForm::MinimizeAll()
{
    QList<QMdiSubWindow*> subs = Area->subWindowList(QMdiArea::CreationOrder);
    for (auto it = subs.rbegin(); it != subs.rend(); ++it)
        (*it)->showMinimized();
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // Every child is asked, last to first, even after one refused; one refusal keeps the frame open.
    bool refused = false;
    QList<QMdiSubWindow*> subs = Area->subWindowList(QMdiArea::CreationOrder);
    for (auto it = subs.rbegin(); it != subs.rend(); ++it)
        if (!(*it)->close())
            refused = true;
    if (refused) {
        event->ignore();
        return;
    }
    // The news timer stops only once the close is accepted; after a refusal it keeps running.
    Timer1->stop();
    event->accept();
    emit Closed();
}

void TMainForm::UpdateMenuItems()
{
    const bool any = !Area->subWindowList().isEmpty();
    CloseItem->setEnabled(any);
    CloseAllItem->setEnabled(any);
    // The New and Open buttons mirror the state of the New menu and the Open item.
    NewButAct->setEnabled(NewMenu->menuAction()->isEnabled());
    OpenButAct->setEnabled(OpenItem->isEnabled());

    TChildWindow* child = ActiveChild();
    if (!child) {
        SaveItem->setEnabled(false);
        SaveAsItem->setEnabled(false);
        SaveAllItem->setEnabled(false);
        SaveButAct->setEnabled(false);
        PrintButAct->setEnabled(false);
        // With no active child every save and print command is off and both child bars are hidden.
        HideChildToolBars();
    } else {
        const bool document = child->Kind() != TChildKind::Registry;
        SaveItem->setEnabled(document);
        SaveAsItem->setEnabled(document);
        // Save All is enabled for any active child, including a registry, before the child's own
        // refresh runs.
        SaveAllItem->setEnabled(true);
        PrintButAct->setEnabled(document);
        if (document)
            ShowOrderToolBar();
        else
            ShowRegistryToolBar();
        // The child's refresh runs after the frame's defaults, so its settings win over them.
        Guarded([&] { child->UpdateCommands(*this); });
        // Copied after the child's refresh so the save button matches the final state of the Save
        // item.
        SaveButAct->setEnabled(SaveItem->isEnabled());
    }
    ReportDesignItem->setVisible(Setup.DeveloperMode);
    CatalogItem->setVisible(Setup.DeveloperMode);
    FtpItem->setVisible(Setup.DeveloperMode);
    UpdateHookItems();
    ShowNewShortcut();
}

void TMainForm::ShowChildCommands(const TChildCommands& commands)
{
    // One Save flag drives Save, Save All and the save button together.
    for (QAction* save : {SaveItem, SaveAllItem, SaveButAct})
        save->setEnabled(commands.Save);
    SaveAsItem->setEnabled(commands.SaveAs);
    PrintButAct->setEnabled(commands.Print);
    OrderPropBut->setEnabled(commands.Header);
    NewPosBut->setEnabled(commands.NewPosition);
    EditPosBut->setEnabled(commands.EditPosition);
    DeletePosBut->setEnabled(commands.DeletePosition);
    RegistrateOrderBut->setEnabled(commands.Register);
    OpenRegOrderBut->setEnabled(commands.OpenRegistered);
    DeleteRegOrderBut->setEnabled(commands.DeleteRegistered);
    MoveToArchiveBut->setEnabled(commands.MoveToArchive);
}

void TMainForm::ShowOrderToolBar()
{
    // Showing one child bar always hides the other, and the bands are rearranged for the one now
    // shown.
    OrderLstToolBar->hide();
    OrderToolBar->show();
    ArrangeBands();
}

void TMainForm::ShowRegistryToolBar()
{
    OrderToolBar->hide();
    OrderLstToolBar->show();
    ArrangeBands();
}

void TMainForm::HideChildToolBars()
{
    OrderToolBar->hide();
    OrderLstToolBar->hide();
}

// A deferred action that shows a modal window runs a nested event loop; the actions posted after
// it wait until it is done, so they run one after the other in posting order.
void TMainForm::PostDeferred(int message)
{
    // Each post queues one call of RunDeferred; the first drains the whole queue, and the later
    // ones find it empty or are stopped by the guard.
    Deferred.enqueue(message);
    QMetaObject::invokeMethod(this, &TMainForm::RunDeferred, Qt::QueuedConnection);
}

void TMainForm::RunDeferred()
{
    // Re-entry guard: a modal action's nested loop delivers later queued calls, which return here.
    // Example: A (modal) and B posted; while A runs, the second call returns, and B is handled
    // after A.
    if (RunningDeferred)
        return;
    RunningDeferred = true;
    while (!Deferred.isEmpty())
        HandleDeferred(Deferred.dequeue());
    RunningDeferred = false;
}

void TMainForm::PostDeferred(TChildWindow* child, int message)
{
    // These messages bypass the frame's queue; the QPointer makes a message for a window closed in
    // the meantime do nothing.
    QPointer<QWidget> widget = child->Widget();
    QMetaObject::invokeMethod(
        widget.data(),
        [widget, child, message] {
            if (widget)
                Guarded([&] { child->Deferred(message); });
        },
        Qt::QueuedConnection);
}

void TMainForm::HandleDeferred(int message)
{
    Guarded([&] {
        switch (message) {
        case WM_OPENREGISTRY:
            if (Factory) {
                TWaitGuard wait;
                // The registry window is created under the wait guard and added like any other
                // child.
                if (TChildWindow* child = Factory->NewRegistryWindow(*this))
                    AddChild(child);
            }
            break;
        case WM_PRESENTATION:
            if (Dialogs.Presentation)
                Dialogs.Presentation();
            break;
        case WM_CURRENCYDIALOG:
            // The currency dialog receives the menu item's caption.
            if (Dialogs.Currency)
                Dialogs.Currency(CurrencyItem->text());
            break;
        case WM_NEWSPANEL:
            if (News) {
                RefreshNews();
                // Refreshes now, then repeats at least every 10 s: an interval of 3 gives 10000
                // ms, 60 gives 60000 ms.
                Timer1->start(qMax(10, News->IntervalSeconds()) * 1000);
            }
            break;
        // Unknown messages are ignored.
        default:
            break;
        }
    });
}
