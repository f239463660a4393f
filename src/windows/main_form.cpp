/*
 * The program's main window: an MDI area for child document windows, a menu bar, tool bars, a
 * four-panel status bar and a news panel below the area. Named actions are registered by object
 * name so FindAction can reach them. Items route to frame slots, to optional TFrameCommands hooks
 * in Dialogs that are greyed while unset, or through RunChildCommand to the active child of the
 * listed kinds. Activating a sub-window merges that child's menus in before the Setup menu and
 * refreshes item states. Each tick of Timer1 alternates between requesting news and showing what
 * arrived.
 */
#include "windows/main_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/formats.h"
#include "foundation/ui/icons.h"
#include "platform/db/ui/navigator.h"
#include "windows/news_panel.h"

namespace {
const QString AppCaption = QStringLiteral("Diravir ФУРНИТУРА");
}

// Started records the day the frame opened; the currency item in the Setup menu shows that date.
TMainForm::TMainForm(TFrameSettings settings, QWidget* parent)
    : QMainWindow(parent), Setup(std::move(settings)), Started(QDate::currentDate())
{
    setObjectName(QStringLiteral("MainForm"));
    // Kept as a member so how file dialogs are run can be replaced; by default a dialog counts as
    // accepted only when exec returns Accepted.
    RunFileDialog = [](QFileDialog& dialog) { return dialog.exec() == QDialog::Accepted; };

    setWindowTitle(QStringLiteral("%1: [%2]").arg(AppCaption, Setup.ConfigName));
    setMinimumSize(640, 480);
    // The frame opens at the top-left of the primary screen's usable area; with no primary screen
    // it stays where the system puts it.
    if (const QScreen* screen = QApplication::primaryScreen())
        move(screen->availableGeometry().topLeft());
    resize(640, 480);
    setContextMenuPolicy(Qt::PreventContextMenu);
    // A logo is set as the application icon only when none was set before, so an icon set earlier
    // at start-up is kept.
    if (QApplication::windowIcon().isNull())
        QApplication::setWindowIcon(QIcon(ProductLogo(64)));

    // The process-wide formats: decimal comma, blank thousands, dd.mm.yyyy.
    Formats().Reset();

    Area = new QMdiArea;
    Area->setObjectName(QStringLiteral("ChildArea"));
    Area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    Area->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto* central = new QWidget;
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Area, 1);
    setCentralWidget(central);

    // Order matters: CreateToolBars connects to ShowPersonalItem and CreateNewsPanel uses
    // ShowNewsItem, and both are made by CreateMenus, which in turn needs Area.
    CreateMenus();
    CreateToolBars();
    CreateStatusBar();
    CreateNewsPanel();
    layout->addWidget(GeneralNewsPanel);

    // On every activation, including a change to none, the child is told first, then the menus are
    // merged anew and item states refreshed; with no active child the merged menus are only
    // removed.
    connect(Area, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow*) {
        if (TChildWindow* child = ActiveChild())
            child->Activate();
        MergeMenus(ActiveChild());
        UpdateMenuItems();
    });
    // The child tool bars start hidden, and items are set up before any child exists.
    HideChildToolBars();
    UpdateMenuItems();
}

TMainForm::~TMainForm()
{
    // The child area outlives this part of the frame while QWidget tears it down: its signals
    // must not reach the frame any more.
    Area->disconnect(this);
    // Sub-windows are disconnected as well as the area itself.
    for (QMdiSubWindow* sub : Area->subWindowList())
        sub->disconnect(this);
}

// Registers the action under its object name, which FindAction looks up.
QAction* TMainForm::Named(QAction* action, const char* name)
{
    action->setObjectName(QLatin1String(name));
    Actions.insert(action->objectName(), action);
    return action;
}

QAction* TMainForm::AddItem(QMenu* menu, const char* name, const QString& caption, void (TMainForm::*slot)(),
                            const QKeySequence& shortcut)
{
    // A menu item bound to a member slot of the frame; the shortcut is set only when one is given.
    QAction* action = Named(menu->addAction(caption), name);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    connect(action, &QAction::triggered, this, [this, slot] { (this->*slot)(); });
    return action;
}

QAction* TMainForm::AddHook(QMenu* menu, const char* name, const QString& caption,
                            std::function<void()> TFrameCommands::*hook)
{
    QAction* action = Named(menu->addAction(caption), name);
    // hook points to a std::function member of TFrameCommands and is read from Dialogs when the
    // item fires, so a hook supplied after the menu was built still works; an unset hook does
    // nothing.
    connect(action, &QAction::triggered, this, [this, hook] {
        if (Dialogs.*hook)
            (Dialogs.*hook)();
    });
    // Greyed while no dialog is supplied for it, rather than doing nothing when chosen.
    HookItems.push_back({action, [this, hook] { return static_cast<bool>(Dialogs.*hook); }});
    return action;
}

void TMainForm::CreateMenus()
{
    FileMenu = menuBar()->addMenu(QStringLiteral("&Файл"));
    FileMenu->setObjectName(QStringLiteral("FileMenu"));
    OrderListItem =
        AddItem(FileMenu, "OrderListItem", QStringLiteral("Реестр заказов..."), &TMainForm::OrderListItemClick);
    NewMenu = FileMenu->addMenu(QStringLiteral("&Новый"));
    NewMenu->setObjectName(QStringLiteral("NewMenu"));
    // The submenu's own action is registered as NewItem and carries Ctrl+N below.
    Named(NewMenu->menuAction(), "NewItem");
    NewOrderItem = AddItem(NewMenu, "NewOrderItem", QStringLiteral("Заказ"), &TMainForm::NewOrder);
    NewSelectionItem = AddItem(NewMenu, "NewSelectionItem", QStringLiteral("Выборка"), &TMainForm::NewSelection);
    // Ctrl+N belongs to "&Новый" itself and creates what the active child suggests (as the tool
    // bar's "Новый"); a menu shows no shortcut beside a submenu, so the submenu shows it beside
    // the item that Ctrl+N would choose (ShowNewShortcut).
    NewMenu->menuAction()->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    // Triggering the submenu action, e.g. by Ctrl+N, runs NewButClick, the same handler as the
    // tool bar's New button.
    connect(NewMenu->menuAction(), &QAction::triggered, this, &TMainForm::NewButClick);
    OpenItem = Named(FileMenu->addAction(QStringLiteral("&Открыть...")), "OpenItem");
    OpenItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    // The plain Open item and button both pass 0; only the Open popup's items pass other values.
    connect(OpenItem, &QAction::triggered, this, [this] { OpenFiles(0); });
    SaveItem = AddItem(FileMenu, "SaveItem", QStringLiteral("Сохранить"), &TMainForm::SaveItemClick,
                       QKeySequence(Qt::CTRL | Qt::Key_S));
    SaveAsItem = AddItem(FileMenu, "SaveAsItem", QStringLiteral("&Сохранить как..."), &TMainForm::SaveAsItemClick);
    SaveAllItem = AddItem(FileMenu, "SaveAllItem", QStringLiteral("&Сохранить все"), &TMainForm::SaveAllItemClick);
    FileMenu->addSeparator();
    CloseItem = AddItem(FileMenu, "CloseItem", QStringLiteral("&Закрыть"), &TMainForm::CloseItemClick);
    CloseAllItem = AddItem(FileMenu, "CloseAllItem", QStringLiteral("З&акрыть все"), &TMainForm::CloseAllItemClick);
    FileMenu->addSeparator();
    AddHook(FileMenu, "PrinterSetupItem", QStringLiteral("&Настройка принтера..."), &TFrameCommands::PrinterSetup);
    ReportDesignItem =
        AddHook(FileMenu, "ReportDesignItem", QStringLiteral("Дизайнер отчетов..."), &TFrameCommands::ReportDesigner);
    FileMenu->addSeparator();
    QAction* exit = Named(FileMenu->addAction(QStringLiteral("&Выход")), "ExitItem");
    exit->setShortcut(QKeySequence(Qt::ALT | Qt::Key_X));
    exit->setStatusTip(QStringLiteral("Exit application"));
    // Exit goes through QWidget::close, so it takes the same path as closing the window by its
    // title bar.
    connect(exit, &QAction::triggered, this, &QWidget::close);

    SetupMenu = menuBar()->addMenu(QStringLiteral("&Установки"));
    SetupMenu->setObjectName(QStringLiteral("SetupMenu"));
    // The caption carries the start date, formatted by the process-wide formats reset above.
    CurrencyItem =
        Named(SetupMenu->addAction(QStringLiteral("Курсы валют на") + QLatin1Char(' ') + Formats().FormatDate(Started)),
              "CurrencyItem");
    // The currency dialog is handed to PostDeferred instead of being called here; the item is
    // greyed while Dialogs.Currency is unset.
    connect(CurrencyItem, &QAction::triggered, this, [this] { PostDeferred(WM_CURRENCYDIALOG); });
    HookItems.push_back({CurrencyItem, [this] { return static_cast<bool>(Dialogs.Currency); }});
    AddHook(SetupMenu, "FirmInfoItem", QStringLiteral("Реквизиты фирмы..."), &TFrameCommands::FirmInfo);
    AddHook(SetupMenu, "OptionsItem", QStringLiteral("&Настройка параметров..."), &TFrameCommands::Options);
    FtpItem = AddHook(SetupMenu, "FtpSetupItem", QStringLiteral("Настройка FTP..."), &TFrameCommands::FtpSetup);
    CatalogItem =
        AddHook(SetupMenu, "CatalogItem", QStringLiteral("Справочник комплектующих..."), &TFrameCommands::Catalog);
    AddHook(SetupMenu, "PriceGroupItem", QStringLiteral("Ценовые группы..."), &TFrameCommands::PriceGroups);

    WindowMenu = menuBar()->addMenu(QStringLiteral("&Окно"));
    WindowMenu->setObjectName(QStringLiteral("WindowMenu"));
    connect(Named(WindowMenu->addAction(QStringLiteral("&Каскад")), "CascadeItem"), &QAction::triggered, Area,
            &QMdiArea::cascadeSubWindows);
    connect(Named(WindowMenu->addAction(QStringLiteral("&Мозайка")), "TileItem"), &QAction::triggered, Area,
            &QMdiArea::tileSubWindows);
    connect(Named(WindowMenu->addAction(QStringLiteral("&Сортировать иконки")), "ArrangeIconsItem"),
            &QAction::triggered, this, [this] {
                // Minimised children in a row along the bottom edge of the area.
                int x = 0;
                // Minimised sub-windows are laid left to right in creation order, each with its
                // bottom on the viewport's bottom edge; e.g. two 160-pixel icons go to x = 0 and x
                // = 160.
                for (QMdiSubWindow* sub : Area->subWindowList(QMdiArea::CreationOrder)) {
                    if (!sub->isMinimized())
                        continue;
                    sub->move(x, Area->viewport()->height() - sub->height());
                    x += sub->width();
                }
            });
    AddItem(WindowMenu, "MinimizeAllItem", QStringLiteral("Минимизировать все"), &TMainForm::MinimizeAll);
    // The list of windows at the end of this menu is built again each time the menu opens.
    connect(WindowMenu, &QMenu::aboutToShow, this, &TMainForm::RebuildWindowMenu);

    HelpMenu = menuBar()->addMenu(QStringLiteral("&Помощь"));
    HelpMenu->setObjectName(QStringLiteral("HelpMenu"));
    QAction* presentation = Named(HelpMenu->addAction(QStringLiteral("О Нас...")), "PresentationItem");
    connect(presentation, &QAction::triggered, this, [this] { PostDeferred(WM_PRESENTATION); });
    HookItems.push_back({presentation, [this] { return static_cast<bool>(Dialogs.Presentation); }});
    DebugItem = Named(HelpMenu->addAction(QStringLiteral("Режим отладки")), "DebugItem");
    DebugItem->setCheckable(true);
    // The hook receives the item's new checked state.
    connect(DebugItem, &QAction::triggered, this, [this](bool on) {
        if (Dialogs.DebugMode)
            Dialogs.DebugMode(on);
    });
    HookItems.push_back({DebugItem, [this] { return static_cast<bool>(Dialogs.DebugMode); }});
    AddHook(HelpMenu, "AboutItem", QStringLiteral("&О программе..."), &TFrameCommands::About);
    HelpMenu->addSeparator();
    ShowNewsItem = Named(HelpMenu->addAction(QStringLiteral("Показывать панель новостей")), "ShowNewsItem");
    ShowNewsItem->setCheckable(true);
    ShowPersonalItem =
        Named(HelpMenu->addAction(QStringLiteral("Показывать панель персональных сообщений")), "ShowPersonalItem");
    ShowPersonalItem->setCheckable(true);
    QAction* requestNews =
        Named(HelpMenu->addAction(QStringLiteral("Запросить последние новости...")), "RequestNewsItem");
    connect(requestNews, &QAction::triggered, this, [this] {
        if (News) {
            News->Request();
            RefreshNews();
        }
    });
    // Requesting news is greyed while no news source is set.
    HookItems.push_back({requestNews, [this] { return News != nullptr; }});
    // Hooks are supplied after the frame is made: the items look again whenever a menu opens.
    for (QMenu* menu : {FileMenu, SetupMenu, HelpMenu})
        connect(menu, &QMenu::aboutToShow, this, &TMainForm::UpdateHookItems);
}

void TMainForm::UpdateHookItems()
{
    // Each recorded item asks its own predicate, so enabled states follow the hooks and News as
    // they are when the menu opens.
    for (const auto& [action, available] : HookItems)
        action->setEnabled(available());
}

// The item that Ctrl+N would choose shows the shortcut; the text after a tab is the shortcut
// column of a menu.
void TMainForm::ShowNewShortcut()
{
    // Ctrl+N is shown beside the selection item only while the active child is a selection;
    // otherwise, also with no child, it is shown beside the order item.
    const bool selection = ActiveChild() && ActiveChild()->Kind() == TChildKind::Selection;
    // NativeText gives the platform's own spelling of the shortcut.
    const QString shortcut = QLatin1Char('\t') + NewMenu->menuAction()->shortcut().toString(QKeySequence::NativeText);
    NewOrderItem->setText(QStringLiteral("Заказ") + (selection ? QString() : shortcut));
    NewSelectionItem->setText(QStringLiteral("Выборка") + (selection ? shortcut : QString()));
}

// A tool bar button: the action and its button carry the same name.
QAction* TMainForm::AddButton(QToolBar* bar, const char* name, TIcon icon, const QString& caption)
{
    QAction* action = Named(bar->addAction(FrameIcon(icon), caption), name);
    // widgetForAction gives the button the bar made for the action; naming it lets tests or
    // lookups find the button by the same name.
    bar->widgetForAction(action)->setObjectName(action->objectName());
    return action;
}

void TMainForm::CreateToolBars()
{
    MainToolBar = addToolBar(QStringLiteral("MainToolBar"));
    MainToolBar->setObjectName(QStringLiteral("MainToolBar"));
    MainToolBar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    MainToolBar->setIconSize(QSize(20, 20));
    OrderListButAct = AddButton(MainToolBar, "OrderListBut", TIcon::Registry, QStringLiteral("Реестр"));
    connect(OrderListButAct, &QAction::triggered, this, &TMainForm::OrderListItemClick);

    NewButAct = AddButton(MainToolBar, "NewBut", TIcon::New, QStringLiteral("Новый"));
    connect(NewButAct, &QAction::triggered, this, &TMainForm::NewButClick);
    NewPopup = new QMenu(this);
    connect(Named(NewPopup->addAction(QStringLiteral("Заказ")), "NewOrderPopupItem"), &QAction::triggered, this,
            &TMainForm::NewOrder);
    connect(Named(NewPopup->addAction(QStringLiteral("Выборка")), "NewSelectionPopupItem"), &QAction::triggered, this,
            &TMainForm::NewSelection);
    // In MenuButtonPopup mode the button's main part triggers NewButClick and its arrow opens the
    // popup of document kinds.
    NewBut = qobject_cast<QToolButton*>(MainToolBar->widgetForAction(NewButAct));
    NewBut->setMenu(NewPopup);
    NewBut->setPopupMode(QToolButton::MenuButtonPopup);

    OpenButAct = AddButton(MainToolBar, "OpenBut", TIcon::Open, QStringLiteral("Открыть"));
    connect(OpenButAct, &QAction::triggered, this, [this] { OpenFiles(0); });
    OpenPopup = new QMenu(this);
    connect(Named(OpenPopup->addAction(QStringLiteral("Заказ")), "OpenOrderPopupItem"), &QAction::triggered, this,
            [this] { OpenFiles(1); });
    connect(Named(OpenPopup->addAction(QStringLiteral("Выборка")), "OpenSelectionPopupItem"), &QAction::triggered, this,
            [this] { OpenFiles(3); });
    OpenBut = qobject_cast<QToolButton*>(MainToolBar->widgetForAction(OpenButAct));
    OpenBut->setMenu(OpenPopup);
    OpenBut->setPopupMode(QToolButton::MenuButtonPopup);

    SaveButAct = AddButton(MainToolBar, "SaveBut", TIcon::Save, QStringLiteral("Сохранить "));
    connect(SaveButAct, &QAction::triggered, this, &TMainForm::SaveItemClick);

    PrintButAct = AddButton(MainToolBar, "PrintBut", TIcon::Print, QStringLiteral("Печать"));
    // The kind list names the child kinds the command is meant for; RunChildCommand checks it
    // against the active child.
    connect(PrintButAct, &QAction::triggered, this,
            [this] { RunChildCommand(&TChildWindow::Print, {TChildKind::Order, TChildKind::Selection}); });
    PrintPopup = new QMenu(this);
    // The popup is refilled from the active child each time it opens; it stays empty for a
    // registry window or when no child is active.
    connect(PrintPopup, &QMenu::aboutToShow, this, [this] {
        PrintPopup->clear();
        if (TChildWindow* child = ActiveChild(); child && child->Kind() != TChildKind::Registry)
            child->FillPrintMenu(*PrintPopup);
    });
    PrintBut = qobject_cast<QToolButton*>(MainToolBar->widgetForAction(PrintButAct));
    PrintBut->setMenu(PrintPopup);
    PrintBut->setPopupMode(QToolButton::MenuButtonPopup);

    OrderToolBar = addToolBar(QStringLiteral("OrderToolBar"));
    OrderToolBar->setObjectName(QStringLiteral("OrderToolBar"));
    OrderToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    OrderToolBar->setIconSize(QSize(16, 16));
    OrderPropBut = AddButton(OrderToolBar, "OrderPropBut", TIcon::Properties, QStringLiteral("Реквизиты"));
    connect(OrderPropBut, &QAction::triggered, this,
            [this] { RunChildCommand(&TChildWindow::PropertyItemClick, {TChildKind::Order, TChildKind::Selection}); });
    NewPosBut = AddButton(OrderToolBar, "NewPosBut", TIcon::Add, QStringLiteral("Добавить"));
    connect(NewPosBut, &QAction::triggered, this,
            [this] { RunChildCommand(&TChildWindow::NewPosItemClick, {TChildKind::Order, TChildKind::Selection}); });
    EditPosBut = AddButton(OrderToolBar, "EditPosBut", TIcon::Edit, QStringLiteral("Изменить"));
    // Editing a position is offered for orders only, unlike the other buttons of this bar.
    connect(EditPosBut, &QAction::triggered, this,
            [this] { RunChildCommand(&TChildWindow::EditPosition, {TChildKind::Order}); });
    DeletePosBut = AddButton(OrderToolBar, "DeletePosBut", TIcon::Delete, QStringLiteral("Удалить"));
    connect(DeletePosBut, &QAction::triggered, this,
            [this] { RunChildCommand(&TChildWindow::DeletePosItemClick, {TChildKind::Order, TChildKind::Selection}); });

    OrderLstToolBar = addToolBar(QStringLiteral("OrderLstToolBar"));
    OrderLstToolBar->setObjectName(QStringLiteral("OrderLstToolBar"));
    OrderLstToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    OrderLstToolBar->setIconSize(QSize(16, 16));
    RegistrateOrderBut =
        AddButton(OrderLstToolBar, "RegistrateOrderBut", TIcon::Register, QStringLiteral("Регистрация"));
    connect(RegistrateOrderBut, &QAction::triggered, this,
            [this] { RunChildCommand(&TChildWindow::RegistrateOrderItemClick, {TChildKind::Registry}); });
    OpenRegOrderBut = AddButton(OrderLstToolBar, "OpenRegOrderBut", TIcon::Open, QStringLiteral("Открыть"));
    connect(OpenRegOrderBut, &QAction::triggered, this,
            [this] { RunChildCommand(&TChildWindow::OpenRegisteredOrder, {TChildKind::Registry}); });
    DeleteRegOrderBut = AddButton(OrderLstToolBar, "DeleteRegOrderBut", TIcon::Delete, QStringLiteral("Удалить"));
    connect(DeleteRegOrderBut, &QAction::triggered, this,
            [this] { RunChildCommand(&TChildWindow::DeleteRegisteredOrder, {TChildKind::Registry}); });
    MoveToArchiveBut = AddButton(OrderLstToolBar, "MoveToArchiveBut", TIcon::Archive, QStringLiteral("В архив"));
    connect(MoveToArchiveBut, &QAction::triggered, this,
            [this] { RunChildCommand(&TChildWindow::MoveToArchive, {TChildKind::Registry}); });
    OrderLstToolBar->addSeparator();
    OrderListNavy = new TNavigator({{TNavButton::First, QStringLiteral("Первая")},
                                    {TNavButton::Prior, QStringLiteral("Предыдущая")},
                                    {TNavButton::Next, QStringLiteral("Следующая")},
                                    {TNavButton::Last, QStringLiteral("Последняя")},
                                    {TNavButton::Edit, QStringLiteral("Редактировать")},
                                    {TNavButton::Post, QStringLiteral("Записать изменения")},
                                    {TNavButton::Cancel, QStringLiteral("Отменить изменения")},
                                    {TNavButton::Refresh, QStringLiteral("Обновить данные")}});
    OrderListNavy->setObjectName(QStringLiteral("OrderListNavy"));
    OrderListNavy->setEnabled(false);
    OrderLstToolBar->addWidget(OrderListNavy);

    // The personal band starts a new tool bar row below the others and starts hidden.
    addToolBarBreak();
    PersonalBand = addToolBar(QStringLiteral("UserPersonalInfoPanel"));
    PersonalBand->setObjectName(QStringLiteral("PersonalInfoBand"));
    PersonalPanel = new TPersonalInfoPanel;
    PersonalBand->addWidget(PersonalPanel);
    PersonalBand->hide();
    connect(PersonalPanel, &TPersonalInfoPanel::Clicked, this, [this] {
        if (News)
            News->ShowMessageList();
    });
    // setChecked(false) emits nothing while the item is already unchecked, which is why the band
    // is hidden explicitly above.
    connect(ShowPersonalItem, &QAction::toggled, PersonalBand, &QWidget::setVisible);
    ShowPersonalItem->setChecked(false);
}

void TMainForm::CreateStatusBar()
{
    // Four fixed-width sunken panels in order; panel 0 receives status tips (see event), and all
    // four can be set through SetStatusPanel.
    const int widths[] = {290, 135, 135, 50};
    for (int width : widths) {
        auto* panel = new QLabel;
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setFixedWidth(width);
        panel->setContentsMargins(3, 0, 3, 0);
        statusBar()->addWidget(panel);
        Panels << panel;
    }
}

void TMainForm::CreateNewsPanel()
{
    GeneralNewsPanel = new TNewsPanel;
    // Closing the panel unchecks ShowNewsItem, and the toggled connection below then hides it.
    connect(GeneralNewsPanel, &TNewsPanel::CloseClicked, this, [this] { ShowNewsItem->setChecked(false); });
    connect(GeneralNewsPanel, &TNewsPanel::MemoClicked, this, [this] {
        if (News)
            News->ShowNewsList();
    });
    connect(ShowNewsItem, &QAction::toggled, GeneralNewsPanel, &QWidget::setVisible);
    // Checked after the connection is made, so toggled fires and the panel is visible from the
    // start.
    ShowNewsItem->setChecked(true);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    connect(Timer1, &QTimer::timeout, this, &TMainForm::OnTimer);
}

void TMainForm::RefreshNews()
{
    if (!News)
        return;
    // When ShowNews returns true the news item is checked, which shows the panel; this never hides
    // it.
    if (GeneralNewsPanel->ShowNews(News->News()))
        ShowNewsItem->setChecked(true);
    const QList<TNewsSource::TItem> messages = News->Messages();
    // Only the first personal message is shown; an empty list leaves the band as it was.
    if (!messages.isEmpty()) {
        PersonalPanel->ShowMessage(messages.first());
        ShowPersonalItem->setChecked(true);
    }
}

void TMainForm::OnTimer()
{
    if (!News)
        return;
    // Ticks alternate: one asks the source for news, the next shows what has arrived, so each
    // result is shown one interval after its request.
    NewsTick = !NewsTick;
    if (NewsTick)
        News->Request();
    else
        RefreshNews();
}

bool TMainForm::event(QEvent* event)
{
    if (event->type() == QEvent::StatusTip) {
        // Status tips from hovered items go to the first panel instead of the status bar's own
        // message area.
        Panels[0]->setText(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

void TMainForm::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // Enforces the 640x480 minimum again after the resize, e.g. 600x500 becomes 640x500.
    if (width() < 640 || height() < 480)
        resize(qMax(width(), 640), qMax(height(), 480));
    ArrangeBands();
}

// The child's band goes beside the main band when both fit, else onto a row of its own, so that
// no button ends up in the overflow menu of a narrow window.
void TMainForm::ArrangeBands()
{
    int band = 0;
    if (OrderToolBar->isVisibleTo(this))
        band = OrderToolBar->sizeHint().width();
    else if (OrderLstToolBar->isVisibleTo(this))
        band = OrderLstToolBar->sizeHint().width();
    // Allows 24 pixels of slack; e.g. a 400-pixel main bar and a 300-pixel child bar wrap in a
    // 700-pixel frame (724 > 700) but not in an 800-pixel one.
    const bool wrap = MainToolBar->sizeHint().width() + band + 24 > width();
    // The break changes only when wrap differs from the current layout, so repeated resizes leave
    // the bars alone.
    if (wrap != toolBarBreak(OrderToolBar)) {
        if (wrap)
            insertToolBarBreak(OrderToolBar);
        else
            removeToolBarBreak(OrderToolBar);
    }
}

void TMainForm::SetStatusPanel(int index, const QString& text)
{
    // Indexes outside the four panels are ignored; StatusPanel returns an empty text for them.
    if (index >= 0 && index < Panels.size())
        Panels[index]->setText(text);
}

QString TMainForm::StatusPanel(int index) const
{
    return index >= 0 && index < Panels.size() ? Panels[index]->text() : QString();
}

int TMainForm::WindowStateCode() const
{
    // Codes: 2 maximised, 1 minimised, 0 otherwise; maximised wins when both flags are set.
    if (isMaximized())
        return 2;
    if (isMinimized())
        return 1;
    return 0;
}

void TMainForm::SetWindowStateCode(int state)
{
    // Other state flags, such as active, are kept, and full screen is cleared along with the two
    // set here; any code other than 1 or 2 gives a normal window.
    const Qt::WindowStates keep = windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
    setWindowState(keep | (state == 2 ? Qt::WindowMaximized : state == 1 ? Qt::WindowMinimized : Qt::WindowNoState));
}

QAction* TMainForm::FindAction(const QString& name) const
{
    return Actions.value(name);
}

void TMainForm::RebuildWindowMenu()
{
    // The items of the previous opening, separator included, are removed and scheduled for
    // deletion before the list is made again.
    for (QAction* action : WindowListItems)
        WindowMenu->removeAction(action), action->deleteLater();
    WindowListItems.clear();
    const QList<QMdiSubWindow*> subs = Area->subWindowList(QMdiArea::CreationOrder);
    if (subs.isEmpty())
        return;
    WindowListItems << WindowMenu->addSeparator();
    int number = 1;
    for (QMdiSubWindow* sub : subs) {
        // Entries are numbered from 1 after an &, so the digit acts as the accelerator; e.g. the
        // third window reads &3 followed by its title.
        QAction* item = WindowMenu->addAction(QStringLiteral("&%1 %2").arg(number++).arg(sub->windowTitle()));
        item->setCheckable(true);
        // The check mark shows which sub-window is current.
        item->setChecked(sub == Area->currentSubWindow());
        connect(item, &QAction::triggered, this, [this, sub] { Area->setActiveSubWindow(sub); });
        WindowListItems << item;
    }
}

void TMainForm::MergeMenus(TChildWindow* child)
{
    // Menus merged for the previous child come off the bar first; with no child nothing is added
    // back.
    for (QAction* action : MergedMenuActions)
        menuBar()->removeAction(action);
    MergedMenuActions.clear();
    if (!child)
        return;
    for (QMenu* menu : child->MergedMenus()) {
        // Each child menu goes in before the Setup menu, in the order MergedMenus gives, so the
        // child's menus sit between File and Setup.
        menuBar()->insertMenu(SetupMenu->menuAction(), menu);
        MergedMenuActions << menu->menuAction();
    }
}
