/*
 * Drives the main frame window through a fake child factory and scripted message answers. Each
 * test builds a frame over temporary Orders and Selection folders, triggers menu, toolbar and
 * deferred commands, and checks the factory's log of calls made on the children. Deferred commands
 * take effect only once QApplication::processEvents runs. Child names in the expected logs carry
 * numbers that follow the order of creation within a test.
 */
#include <QDir>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

#include "foundation/ui/file_filters.h"
#include "platform/db/ui/navigator.h"
#include "support/scripted_messages.h"
#include "windows/main_form.h"
#include "windows/news_panel.h"
#include <QLabel>
#include <QPlainTextEdit>
#include "windows/test_child.h"

namespace {

// Each test gets a fresh temporary root, so files saved by one test never reach another.
class MainFormTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Answers queued by an earlier test would otherwise be consumed by the next one's
        // questions.
        TScriptedMessages::Current().Clear();
        ASSERT_TRUE(Folders.isValid());
        // The settings below point at these two folders, and the file dialogs are expected to open
        // in them.
        QDir(Folders.path()).mkpath(QStringLiteral("Orders"));
        QDir(Folders.path()).mkpath(QStringLiteral("Selection"));
    }

    // Builds and shows a frame. developer switches the developer-only items on, and childState is
    // what every new child window is asked to take; the test with 2 expects a maximized child.
    std::unique_ptr<TMainForm> Make(bool developer = false, int childState = 0)
    {
        TFrameSettings settings;
        settings.ConfigName = QStringLiteral("Демо");
        settings.DeveloperMode = developer;
        settings.OrdersFolder = Folders.path() + QStringLiteral("/Orders");
        settings.SelectionsFolder = Folders.path() + QStringLiteral("/Selection");
        settings.ChildWindowState = [childState] { return childState; };
        auto form = std::make_unique<TMainForm>(settings);
        // The factory is installed before the form is shown, so every child, including ones opened
        // by deferred commands, is made by Factory and logged.
        form->SetChildFactory(&Factory);
        form->show();
        return form;
    }

    QString OrdersDir() const { return Folders.path() + QStringLiteral("/Orders"); }
    QString SelectionsDir() const { return Folders.path() + QStringLiteral("/Selection"); }

    QTemporaryDir Folders;
    TTestFactory Factory;
};

// Top-level menu captions in menu-bar order; the merged-menu test compares against this list.
QStringList TopMenus(TMainForm& form)
{
    QStringList titles;
    for (QAction* a : form.menuBar()->actions())
        titles << a->text();
    return titles;
}

// Runs once without and once with developer mode, checking that the common items are identical in
// both and that only the three developer items change visibility.
TEST_F(MainFormTest, MenusShortcutsAndDeveloperItems)
{
    for (bool developer : {false, true}) {
        auto form = Make(developer);
        EXPECT_EQ(TopMenus(*form), (QStringList{QStringLiteral("&Файл"), QStringLiteral("&Установки"),
                                                QStringLiteral("&Окно"), QStringLiteral("&Помощь")}));
        // The frame's items by name, with the captions a user sees.
        const std::pair<const char*, const char*> always[] = {
            {"OrderListItem", "Реестр заказов..."},
            {"NewItem", "&Новый"},
            {"NewOrderItem", "Заказ\tCtrl+N"},
            {"NewSelectionItem", "Выборка"},
            {"OpenItem", "&Открыть..."},
            {"SaveItem", "Сохранить"},
            {"SaveAsItem", "&Сохранить как..."},
            {"SaveAllItem", "&Сохранить все"},
            {"CloseItem", "&Закрыть"},
            {"CloseAllItem", "З&акрыть все"},
            {"PrinterSetupItem", "&Настройка принтера..."},
            {"ExitItem", "&Выход"},
            {"FirmInfoItem", "Реквизиты фирмы..."},
            {"OptionsItem", "&Настройка параметров..."},
            {"PriceGroupItem", "Ценовые группы..."},
            {"CascadeItem", "&Каскад"},
            {"TileItem", "&Мозайка"},
            {"ArrangeIconsItem", "&Сортировать иконки"},
            {"MinimizeAllItem", "Минимизировать все"},
            {"PresentationItem", "О Нас..."},
            {"DebugItem", "Режим отладки"},
            {"AboutItem", "&О программе..."},
            {"ShowNewsItem", "Показывать панель новостей"},
            {"ShowPersonalItem", "Показывать панель персональных сообщений"},
            {"RequestNewsItem", "Запросить последние новости..."},
            {"OrderListBut", "Реестр"},
            {"NewBut", "Новый"},
            {"OpenBut", "Открыть"},
            {"SaveBut", "Сохранить "},
            {"PrintBut", "Печать"},
            {"OrderPropBut", "Реквизиты"},
            {"NewPosBut", "Добавить"},
            {"EditPosBut", "Изменить"},
            {"DeletePosBut", "Удалить"},
            {"RegistrateOrderBut", "Регистрация"},
            {"OpenRegOrderBut", "Открыть"},
            {"DeleteRegOrderBut", "Удалить"},
            {"MoveToArchiveBut", "В архив"}};
        // Each item is looked up by object name, so a renamed action fails here with its name in
        // the message.
        for (const auto& [name, caption] : always) {
            QAction* item = form->FindAction(QString::fromLatin1(name));
            ASSERT_NE(item, nullptr) << name;
            EXPECT_EQ(item->text(), QString::fromUtf8(caption)) << name;
            EXPECT_TRUE(item->isVisible()) << name;
        }
        for (const char* name : {"ReportDesignItem", "CatalogItem", "FtpSetupItem"}) {
            QAction* item = form->FindAction(QString::fromLatin1(name));
            ASSERT_NE(item, nullptr) << name;
            EXPECT_EQ(item->isVisible(), developer) << name;
        }
        EXPECT_EQ(form->FindAction(QStringLiteral("NewItem"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
        EXPECT_EQ(form->FindAction(QStringLiteral("OpenItem"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+O")));
        EXPECT_EQ(form->FindAction(QStringLiteral("SaveItem"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+S")));
        EXPECT_EQ(form->FindAction(QStringLiteral("ExitItem"))->shortcut(), QKeySequence(QStringLiteral("Alt+X")));
        EXPECT_EQ(form->FindAction(QStringLiteral("ExitItem"))->statusTip(), QStringLiteral("Exit application"));
        // The currency caption carries today's date, so the expectation is built at run time
        // rather than written out.
        EXPECT_EQ(form->FindAction(QStringLiteral("CurrencyItem"))->text(),
                  QStringLiteral("Курсы валют на ") + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
        EXPECT_TRUE(form->FindAction(QStringLiteral("ShowNewsItem"))->isChecked());
        EXPECT_FALSE(form->FindAction(QStringLiteral("ShowPersonalItem"))->isChecked());
        EXPECT_FALSE(form->PersonalInfoBand()->isVisible());
    }
}

// An item whose dialog nobody supplied is greyed, not silently inert; Ctrl+N is shown beside the
// item of what it creates, which follows the active child.
TEST_F(MainFormTest, ItemsWithoutTheirDialogAreGreyedAndCtrlNShowsWhatItCreates)
{
    // With no command callbacks installed, every dialog-backed item starts disabled.
    auto form = Make();
    const auto enabled = [&](const char* name) { return form->FindAction(QString::fromLatin1(name))->isEnabled(); };
    for (const char* name : {"PrinterSetupItem", "CurrencyItem", "FirmInfoItem", "OptionsItem", "PriceGroupItem",
                             "PresentationItem", "DebugItem", "AboutItem", "RequestNewsItem"})
        EXPECT_FALSE(enabled(name)) << name;
    // Supplying one callback and refreshing enables just that item; an unrelated item stays
    // greyed, so enabling is per callback.
    form->Commands().About = [] {};
    form->UpdateMenuItems();
    EXPECT_TRUE(enabled("AboutItem"));
    EXPECT_FALSE(enabled("FirmInfoItem"));

    const auto text = [&](const char* name) { return form->FindAction(QString::fromLatin1(name))->text(); };
    EXPECT_EQ(text("NewOrderItem"), QStringLiteral("Заказ\tCtrl+N"));
    EXPECT_EQ(text("NewSelectionItem"), QStringLiteral("Выборка"));
    // With a selection active, the Ctrl+N hint moves from the order item to the selection item.
    form->NewSelection();
    EXPECT_EQ(text("NewOrderItem"), QStringLiteral("Заказ"));
    EXPECT_EQ(text("NewSelectionItem"), QStringLiteral("Выборка\tCtrl+N"));
}

TEST_F(MainFormTest, CaptionMinimumSizeStatusPanelsAndBands)
{
    auto form = Make();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Diravir ФУРНИТУРА: [Демо]"));
    // Resizing below 640x480 is checked to leave the window at least that large.
    form->resize(300, 200);
    EXPECT_GE(form->width(), 640);
    EXPECT_GE(form->height(), 480);

    // A status tip event lands in status panel 0, the same panel an action's statusTip would
    // reach.
    QStatusTipEvent tip(QStringLiteral("Exit application"));
    QApplication::sendEvent(form.get(), &tip);
    EXPECT_EQ(form->StatusPanel(0), QStringLiteral("Exit application"));
    form->SetStatusPanel(2, QStringLiteral("Итого"));
    EXPECT_EQ(form->StatusPanel(2), QStringLiteral("Итого"));

    EXPECT_TRUE(form->MainToolBarBand()->isVisible());
    EXPECT_FALSE(form->OrderToolBarBand()->isVisible());
    EXPECT_FALSE(form->OrderLstToolBarBand()->isVisible());
    EXPECT_FALSE(form->SaveAction()->isEnabled());
    EXPECT_FALSE(form->PrintButAction()->isEnabled());
    EXPECT_FALSE(form->FindAction(QStringLiteral("CloseItem"))->isEnabled());

    // The order toolbar and Save appear only once an order child exists.
    form->NewOrder();
    EXPECT_TRUE(form->OrderToolBarBand()->isVisible());
    EXPECT_FALSE(form->OrderLstToolBarBand()->isVisible());
    EXPECT_TRUE(form->SaveAction()->isEnabled());
    EXPECT_TRUE(form->FindAction(QStringLiteral("CloseItem"))->isEnabled());
    // Opening the registry swaps the order toolbar for the registry toolbar.
    form->HandleDeferred(WM_OPENREGISTRY);
    EXPECT_FALSE(form->OrderToolBarBand()->isVisible());
    EXPECT_TRUE(form->OrderLstToolBarBand()->isVisible());
    EXPECT_EQ(form->OrderListNavigator()->Shown().size(), 8);
}

TEST_F(MainFormTest, ToolBarCommandsGoToTheActiveChildOfTheirKind)
{
    auto form = Make();
    form->NewOrder();
    for (QAction* a : {form->OrderPropAction(), form->NewPosAction(), form->EditPosAction(),
                       form->DeletePosAction(), form->PrintButAction(), form->RegistrateOrderAction()})
        a->trigger();
    // The first log entry is the child's creation, so mid(1) keeps only the command calls. The
    // register action is triggered on an order, yet no entry for it appears.
    EXPECT_EQ(Factory.Log.mid(1), (QStringList{QStringLiteral("order1 properties"), QStringLiteral("order1 add"),
                                               QStringLiteral("order1 edit"), QStringLiteral("order1 delete"),
                                               QStringLiteral("order1 print")}));

    Factory.Log.clear();
    form->NewSelection();
    for (QAction* a : {form->OrderPropAction(), form->NewPosAction(), form->EditPosAction(), form->DeletePosAction()})
        a->trigger();
    // A selection logs no "edit" although EditPos was triggered, so that command does not reach a
    // selection.
    EXPECT_EQ(Factory.Log.mid(1), (QStringList{QStringLiteral("selection2 properties"), QStringLiteral("selection2 add"),
                                               QStringLiteral("selection2 delete")}));

    Factory.Log.clear();
    form->HandleDeferred(WM_OPENREGISTRY);
    // With the registry active, NewPos and Save are also fired, and the expected log shows neither
    // reaching it.
    for (QAction* a : {form->RegistrateOrderAction(), form->OpenRegOrderAction(), form->DeleteRegOrderAction(),
                       form->MoveToArchiveAction(), form->NewPosAction()})
        a->trigger();
    form->SaveItemClick();
    EXPECT_EQ(Factory.Log.mid(1), (QStringList{QStringLiteral("registry3 register"),
                                               QStringLiteral("registry3 open registered"),
                                               QStringLiteral("registry3 delete registered"),
                                               QStringLiteral("registry3 archive")}));
}

TEST_F(MainFormTest, NewFollowsTheActiveChildAndHeaderDialogIsDeferred)
{
    // childState 2 is handed to every new child, and the single order is then expected to be
    // maximized.
    auto form = Make(false, 2);
    form->NewButClick();
    ASSERT_EQ(Factory.Made.size(), 1);
    EXPECT_EQ(Factory.Made[0]->Kind(), TChildKind::Order);
    EXPECT_TRUE(form->ChildArea()->subWindowList().first()->isMaximized()); // the only child takes the state
    // The header dialog is posted, not run, so its log entry appears only after the event loop
    // runs once.
    EXPECT_FALSE(Factory.Log.contains(QStringLiteral("order1 deferred 1424")));
    QApplication::processEvents();
    EXPECT_TRUE(Factory.Log.contains(QStringLiteral("order1 deferred 1424")));

    form->NewSelection();
    form->NewButClick(); // a selection is active: another selection
    EXPECT_EQ(Factory.Made.last()->Kind(), TChildKind::Selection);
    form->HandleDeferred(WM_OPENREGISTRY);
    // With the registry active, New falls back to creating an order.
    form->NewButClick(); // the registry is active: an order
    EXPECT_EQ(Factory.Made.last()->Kind(), TChildKind::Order);
}

TEST_F(MainFormTest, NewSelectionFromMarkedRegistryRowsAsksFirst)
{
    auto form = Make();
    form->HandleDeferred(WM_OPENREGISTRY);
    TTestChild* registry = Factory.Made.last();
    registry->Marked = true;
    // Answer 1 accepts the question, so the marked registry becomes the new selection's source.
    TScriptedMessages::Current().Answer(1);
    form->NewSelection();
    EXPECT_EQ(Factory.Sources.last(), registry);
    EXPECT_EQ(TScriptedMessages::Current().Texts(),
              QStringList{QStringLiteral("Создать выборку на основании выделенных заказов?")});

    // Creating the selection made it active; the registry, first in creation order, is reactivated
    // so the question is asked again.
    form->ChildArea()->setActiveSubWindow(form->ChildArea()->subWindowList(QMdiArea::CreationOrder).first());
    // Answer 0 declines, and the selection is made with no source (nullptr).
    TScriptedMessages::Current().Answer(0);
    form->NewSelection();
    EXPECT_EQ(Factory.Sources.last(), nullptr);

    // Without marked rows no question is asked at all.
    registry->Marked = false;
    form->ChildArea()->setActiveSubWindow(form->ChildArea()->subWindowList(QMdiArea::CreationOrder).first());
    TScriptedMessages::Current().Clear();
    form->NewSelection();
    EXPECT_TRUE(TScriptedMessages::Current().Shown().empty());
}

TEST_F(MainFormTest, RegistryCommandBringsAnOpenRegistryToTheFront)
{
    auto form = Make();
    // The registry command is deferred, so nothing exists until events are processed.
    form->OrderListItemClick();
    EXPECT_TRUE(Factory.Made.isEmpty()); // deferred
    QApplication::processEvents();
    ASSERT_EQ(Factory.Made.size(), 1);
    form->NewOrder();
    form->OrderListItemClick();
    QApplication::processEvents();
    // Two children in all, the first registry and the order: the second click made no new
    // registry.
    EXPECT_EQ(Factory.Made.size(), 2);
    // Instead it brought the existing registry, Made[0], back to the front.
    EXPECT_EQ(form->ActiveChild(), Factory.Made[0]);
}

// Snapshot of a file dialog's setup, taken inside RunFileDialog before the dialog goes away.
struct TSeenDialog
{
    QString Title;
    QStringList Filters;
    QString Filter;
    QString Directory;
    QString Suffix;
    QString File;
};

// The directory is made absolute to compare with OrdersDir(); value(0) yields an empty string when
// no file is selected.
TSeenDialog Look(QFileDialog& dialog)
{
    return {dialog.windowTitle(), dialog.nameFilters(), dialog.selectedNameFilter(),
            QDir(dialog.directory()).absolutePath(), dialog.defaultSuffix(),
            dialog.selectedFiles().value(0)};
}

// choose 0 cancels the dialog; any other value selects filters[choose - 1] and the listed files
// before accepting. For example, choose 3 picks "Выборка (*.kfs370)".
TEST_F(MainFormTest, OpenDialogPreselectsFilterAndFolderAndOpensByTheChosenFilter)
{
    auto form = Make();
    const QStringList filters = DialogFilters(OpenFilter);
    EXPECT_EQ(filters, (QStringList{QStringLiteral("Заказ 370 (*.kfo370)"), QStringLiteral("Заказ 317 (*.kfo)"),
                                    QStringLiteral("Выборка (*.kfs370)")}));
    TSeenDialog seen;
    int choose = 0;
    QStringList files;
    form->RunFileDialog = [&](QFileDialog& dialog) {
        seen = Look(dialog);
        if (choose == 0)
            return false;
        dialog.selectNameFilter(filters[choose - 1]);
        for (const QString& f : files)
            dialog.selectFile(f);
        return true;
    };

    form->OpenFiles(0);
    EXPECT_EQ(seen.Title, QStringLiteral("Открыть..."));
    EXPECT_EQ(seen.Filters, filters);
    EXPECT_EQ(seen.Filter, filters[0]);
    EXPECT_EQ(seen.Directory, OrdersDir());
    EXPECT_EQ(seen.Suffix, QStringLiteral("kfo370"));

    // The second entry of the open drop-down preselects the selection filter and folder.
    form->OpenPopupMenu()->actions().at(1)->trigger(); // "Выборка" of the drop-down
    EXPECT_EQ(seen.Filter, filters[2]);
    EXPECT_EQ(seen.Directory, SelectionsDir());

    // An order window is active, the user switches to the selection filter: the files open as selections.
    form->NewOrder();
    Factory.Log.clear();
    choose = 3;
    files = {SelectionsDir() + QStringLiteral("/a.kfs370")};
    form->OpenFiles(0);
    // Although an order window is active, the selection filter makes the file open as a new
    // selection, numbered 2 after order1.
    EXPECT_EQ(Factory.Log, (QStringList{QStringLiteral("new selection"),
                                        QStringLiteral("selection2 load ") + files[0]}));

    // The older order filter opens its files as orders, and a name typed with the other kind's
    // extension opens as that kind.
    Factory.Log.clear();
    choose = 2;
    files = {OrdersDir() + QStringLiteral("/old.kfo")};
    form->OpenFiles(0);
    EXPECT_EQ(Factory.Log, (QStringList{QStringLiteral("new order"), QStringLiteral("order3 load ") + files[0]}));
    Factory.Log.clear();
    choose = 1;
    files = {SelectionsDir() + QStringLiteral("/typed.kfs370")};
    form->OpenFiles(0);
    // The order filter is chosen but the typed name ends in .kfs370, so it still opens as a
    // selection.
    EXPECT_EQ(Factory.Log, (QStringList{QStringLiteral("new selection"), QStringLiteral("selection4 load ") + files[0]}));

    // A file that does not load leaves no window behind.
    Factory.Log.clear();
    choose = 1;
    files = {OrdersDir() + QStringLiteral("/b.kfo370")};
    const qsizetype before = form->ChildArea()->subWindowList().size();
    TTestFactory& factory = Factory;
    // Wraps the test factory so that each order window it makes fails its load, while selections
    // and registries pass through unchanged.
    struct TFailing : TChildFactory
    {
        TTestFactory& Inner;
        explicit TFailing(TTestFactory& inner) : Inner(inner) {}
        TChildWindow* NewOrderWindow(TMainForm& f) override
        {
            auto* c = static_cast<TTestChild*>(Inner.NewOrderWindow(f));
            c->LoadSucceeds = false;
            return c;
        }
        TChildWindow* NewSelectionWindow(TMainForm& f, TChildWindow* s) override { return Inner.NewSelectionWindow(f, s); }
        TChildWindow* NewRegistryWindow(TMainForm& f) override { return Inner.NewRegistryWindow(f); }
    } failing(factory);
    form->SetChildFactory(&failing);
    form->OpenFiles(1);
    // The count is unchanged, so the window made for the failed load was removed again.
    EXPECT_EQ(form->ChildArea()->subWindowList().size(), before);
}

TEST_F(MainFormTest, SaveAsUsesTheKindsDialogAndCancelMeansNotSaved)
{
    auto form = Make();
    form->NewOrder();
    TTestChild* order = Factory.Made.last();
    TSeenDialog seen;
    bool accept = false;
    form->RunFileDialog = [&](QFileDialog& dialog) {
        seen = Look(dialog);
        return accept;
    };
    // A new order has no file, so Save goes through Save As; cancelling it returns false.
    EXPECT_FALSE(form->SaveChild(order)); // new: save as, cancelled
    EXPECT_EQ(seen.Title, QStringLiteral("Сохранить заказ..."));
    EXPECT_EQ(seen.Filters, (QStringList{QStringLiteral("Заказ (*.kfo370)"), QStringLiteral("Все файлы (*.*)")}));
    EXPECT_EQ(seen.Filter, QStringLiteral("Заказ (*.kfo370)"));
    EXPECT_EQ(seen.Directory, OrdersDir());
    EXPECT_EQ(seen.Suffix, QStringLiteral("kfo370"));
    // The dialog proposes a file name inside the orders folder, ending in the kind's suffix.
    EXPECT_EQ(seen.File, OrdersDir() + QStringLiteral("/Заказ 17.kfo370"));

    accept = true;
    Factory.Log.clear();
    EXPECT_TRUE(form->SaveChild(order));
    EXPECT_EQ(Factory.Log, QStringList{QStringLiteral("order1 save ") + OrdersDir() + QStringLiteral("/Заказ 17.kfo370")});
    Factory.Log.clear();
    // Once saved, Save writes without a dialog; the logged save entry carries no path.
    form->SaveItemClick(); // saved once: to its own file, no dialog
    EXPECT_EQ(Factory.Log, QStringList{QStringLiteral("order1 save ")});

    form->NewSelection();
    form->SaveAsItemClick();
    EXPECT_EQ(seen.Title, QStringLiteral("Сохранить выборку..."));
    EXPECT_EQ(seen.Filter, QStringLiteral("Выборка (*.kfs370)"));
    EXPECT_EQ(seen.Directory, SelectionsDir());
    EXPECT_EQ(seen.Suffix, QStringLiteral("kfs370"));
}

// Children are order1, registry2 and selection3. Paths are set so neither asks for a file, and the
// expected log lists selection3 then order1, with no registry.
TEST_F(MainFormTest, SaveAllGoesFromLastToFirstAndSkipsTheRegistry)
{
    auto form = Make();
    form->RunFileDialog = [](QFileDialog&) { return true; };
    form->NewOrder();
    Factory.Made.last()->Path = QStringLiteral("/x/1.kfo370");
    form->HandleDeferred(WM_OPENREGISTRY);
    form->NewSelection();
    Factory.Made.last()->Path = QStringLiteral("/x/3.kfs370");
    Factory.Log.clear();
    form->SaveAllItemClick();
    EXPECT_EQ(Factory.Log, (QStringList{QStringLiteral("selection3 save "), QStringLiteral("order1 save ")}));
}

TEST_F(MainFormTest, ExitIsRefusedWhileAChildStaysOpenButEveryChildIsAsked)
{
    auto form = Make();
    form->NewOrder();
    form->NewOrder();
    form->NewOrder();
    // The middle order refuses, yet the log shows all three asked, newest first, and the frame
    // stays open.
    Factory.Made[1]->RefuseClose = true;
    Factory.Log.clear();
    EXPECT_FALSE(form->close());
    EXPECT_EQ(Factory.Log, (QStringList{QStringLiteral("order3 close"), QStringLiteral("order2 close"),
                                        QStringLiteral("order1 close")}));
    EXPECT_TRUE(form->isVisible());
    QApplication::processEvents();
    // Only the refusing child remains after the closed ones are cleaned up by the event loop.
    EXPECT_EQ(form->Children().size(), 1);

    Factory.Made[1]->RefuseClose = false;
    EXPECT_TRUE(form->close());
}

TEST_F(MainFormTest, DeferredActionsRunAfterTheCurrentEventInPostingOrder)
{
    auto form = Make();
    QStringList log;
    form->Commands().Presentation = [&] { log << QStringLiteral("presentation"); };
    form->Commands().Currency = [&](const QString& caption) { log << caption; };
    // Four posts, none of which runs before processEvents; they then run in posting order.
    form->PostDeferred(WM_OPENREGISTRY);
    form->PostDeferred(WM_PRESENTATION);
    form->PostDeferred(WM_CURRENCYDIALOG);
    form->PostDeferred(WM_NEWSPANEL);
    EXPECT_TRUE(Factory.Made.isEmpty());
    EXPECT_TRUE(log.isEmpty());
    QApplication::processEvents();
    ASSERT_EQ(Factory.Made.size(), 1);
    EXPECT_EQ(log, (QStringList{QStringLiteral("presentation"),
                                QStringLiteral("Курсы валют на ") + QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"))}));
    // WM_NEWSPANEL with no news source installed leaves the poll timer stopped.
    EXPECT_FALSE(form->NewsTimer()->isActive()); // no news source: no polling
}

// Fixed news source that counts requests and asks for a 3-second interval, below the frame's
// floor.
class TFakeNews : public TNewsSource
{
public:
    void Request() override { ++Requests; }
    QList<TItem> News() const override { return Items; }
    QList<TItem> Messages() const override { return Personal; }
    int IntervalSeconds() const override { return 3; }
    QList<TItem> Items;
    QList<TItem> Personal;
    int Requests = 0;
};

TEST_F(MainFormTest, NewsPanelShowsHeadlinesAndMessagesAndPollsNoFasterThanTenSeconds)
{
    auto form = Make();
    TFakeNews news;
    // Headline 7 appears twice but is expected only once in the panel.
    news.Items = {{7, QStringLiteral("Новые петли"), false}, {7, QStringLiteral("Новые петли"), false},
                  {6, QStringLiteral("Прайс"), false}};
    news.Personal = {{3, QStringLiteral("Счёт"), true}};
    form->SetNewsSource(&news);
    // The panel is switched off first, to show that arriving news turn it back on.
    form->FindAction(QStringLiteral("ShowNewsItem"))->setChecked(false);
    form->HandleDeferred(WM_NEWSPANEL);
    EXPECT_EQ(form->NewsPanel()->Memo()->toPlainText(),
              QStringLiteral("Новости #7. Новые петли. Просмотреть...>>>\nНовости #6. Прайс. Просмотреть...>>>"));
    EXPECT_TRUE(form->NewsPanel()->isVisible()); // arriving news switch the panel on
    EXPECT_TRUE(form->PersonalInfoBand()->isVisible());
    EXPECT_EQ(form->PersonalInfoBand()->findChild<QLabel*>()->text(),
              QStringLiteral("Вам поступило ВАЖНОЕ сообщение. Тема: Счёт. Просмотреть...>>>"));
    EXPECT_TRUE(form->NewsTimer()->isActive());
    // The asked 3 seconds is raised to 10, which is 10000 ms.
    EXPECT_EQ(form->NewsTimer()->interval(), 10000);
}

TEST_F(MainFormTest, ChildMenusAreMergedWhileTheChildIsActive)
{
    auto form = Make();
    auto* factoryMenu = new QMenu(QStringLiteral("&Заказ"), form.get());
    form->NewOrder();
    // Menus are set after creation, so the child is deactivated and reactivated to make the frame
    // merge them on activation.
    Factory.Made.last()->Menus = {factoryMenu};
    form->ChildArea()->setActiveSubWindow(nullptr);
    form->ChildArea()->setActiveSubWindow(form->ChildArea()->subWindowList().first());
    // The child's menu is inserted right after "&Файл".
    EXPECT_EQ(TopMenus(*form), (QStringList{QStringLiteral("&Файл"), QStringLiteral("&Заказ"),
                                            QStringLiteral("&Установки"), QStringLiteral("&Окно"),
                                            QStringLiteral("&Помощь")}));
    form->CloseAllItemClick();
    QApplication::processEvents();
    // Once the child is closed and events are processed, only the frame's four menus remain.
    EXPECT_EQ(TopMenus(*form).size(), 4);
}

} // namespace
