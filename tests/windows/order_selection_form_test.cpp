/*
 * Tests the order selection window as the main frame creates and drives it, with a factory that
 * records each window and answers its dialogs. NewSelection has the frame make a window and run
 * its header dialog through Factory.HeaderAnswer; Number sets that answer for one run.
 * Factory.OrderFiles feeds the add-orders dialog. Save dialogs go through Frame->RunFileDialog,
 * which logs title, folder and proposed name into Dialogs and accepts SaveFile once. Scripted
 * messages take queued button indexes through Answer and list the texts asked. Order writes order
 * files with a given number of positions, and Cell and Column read the list model as displayed
 * text.
 */
#include <QDir>
#include <QFileDialog>
#include <QFile>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <gtest/gtest.h>

#include "engine/fittings_engine.h"
#include "foundation/formats.h"
#include "model/fittings_calculator.h"
#include "model/selection.h"
#include "platform/db/table.h"
#include "windows/entry_list_view.h"
#include "windows/registry_grid_model.h"
#include "windows/registry_window_fixture.h"
#include "windows/selection_list_model.h"

// Readable texts in failure output.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

class OrderSelectionFormTest : public TRegistryWindowFixture
{
protected:
    // The save dialogs record the name they propose and answer with SaveFile once.
    void SetUp() override
    {
        // The registry fixture comes first, so that StartConfig, Frame and Factory exist before
        // the hooks below use them.
        TRegistryWindowFixture::SetUp();
        // The currency snapshot and names come from the catalogue through the engine.
        Engine::RegisterFittingsEngine();
        // Saving into the selections folder needs the folder to exist.
        QDir().mkpath(StartConfig().SelectionsDir);
        Frame->RunFileDialog = [this](QFileDialog& dialog) {
            // Each entry reads title, folder name and proposed file name. For example, the S/1
            // selection is proposed as S_1.kfs370 in the Selection folder.
            Dialogs << QStringLiteral("%1 %2 %3").arg(dialog.windowTitle(), QDir(dialog.directory()).dirName(),
                                                      QFileInfo(dialog.selectedFiles().value(0)).fileName());
            // With no file queued, the dialog is cancelled and the save does not happen.
            if (SaveFile.isEmpty())
                return false;
            // std::exchange empties SaveFile, so each queued file answers one dialog only and a
            // second dialog is cancelled.
            dialog.selectFile(std::exchange(SaveFile, {}));
            return true;
        };
    }
    void TearDown() override
    {
        TRegistryWindowFixture::TearDown();
        // Runs after the fixture's own teardown and clears the calculator registration, so the
        // next test starts without one.
        RegisterFittingsCalculator(nullptr);
    }
    // The file the next save dialog picks. An empty value cancels that dialog.
    QString SaveFile;
    // One entry per save dialog shown, in order, as "title folder file".
    QStringList Dialogs;

    TScriptedMessages& Messages() { return TScriptedMessages::Current(); }

    // A new selection window as the frame makes it, its header dialog run (and declined).
    TOrderSelectionForm* NewSelection()
    {
        // The count is taken first, so a frame that made no window gives null rather than an older
        // selection.
        const int before = Factory.Selections.size();
        Frame->NewSelection();
        QCoreApplication::processEvents();
        return Factory.Selections.size() > before ? Factory.Selections.last().data() : nullptr;
    }
    // The header confirmed with a number and a name.
    void Number(TOrderSelectionForm& form, const QString& no, const QString& name = QStringLiteral("Декабрь"))
    {
        Factory.HeaderAnswer = [no, name](TokfOrderSelection& s) {
            s.No = no;
            s.Name = name;
            return true;
        };
        // The answer is reset after one run, so later header dialogs are declined again.
        form.PropertyItemClick();
        Factory.HeaderAnswer = nullptr;
    }
    // An order of `positions` positions in the orders folder, some of them excluded.
    QString Order(const QString& no, int positions, const QList<int>& excluded = {})
    {
        TOrderHeader header{no};
        header.Positions = positions;
        // Files are named in lower case. The list's File column shows them in upper case with a
        // leading %.
        const QString path = SaveOrder(InOrders(no.toLower() + QStringLiteral(".kfo370")), header);
        if (!excluded.isEmpty()) {
            TokfOrder order;
            EXPECT_TRUE(order.LoadFromFile(path));
            for (int i : excluded)
                order.Position(i).Included = false;
            EXPECT_TRUE(order.SaveToFile(path));
        }
        return path;
    }
    void Add(TOrderSelectionForm& form, const QStringList& paths)
    {
        // The order-open dialog answers with these paths when the add action runs.
        Factory.OrderFiles = paths;
        form.AddOrderItemClick();
    }
    static QString Cell(TOrderSelectionForm& form, int row, int column)
    {
        return form.ListModel()->index(row, column).data().toString();
    }
    static QStringList Column(TOrderSelectionForm& form, int column)
    {
        QStringList texts;
        for (int row = 0; row < form.ListModel()->rowCount(); ++row)
            texts << Cell(form, row, column);
        return texts;
    }
    static QList<bool> Included(TOrderSelectionForm& form)
    {
        QList<bool> flags;
        for (int i = 0; i < form.Selection().Count(); ++i)
            flags << form.Selection().Entry(i).Included;
        return flags;
    }
    QString Selections(const QString& name) { return QDir(StartConfig().SelectionsDir).filePath(name); }
};

TEST_F(OrderSelectionFormTest, ANewSelectionTakesTheSettingsAndAsksForItsHeader)
{
    // The selection takes its currency and tax from the settings at creation, so these are set
    // before the window exists.
    Settings->CurCurrency = 2;
    Settings->NDSTax = 20;
    TOrderSelectionForm* form = NewSelection();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(Factory.HeaderRuns, 1);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("NewSel.kfs370"));
    EXPECT_TRUE(form->IsNew());
    EXPECT_TRUE(form->WindowState().Saved);
    const TokfOrderSelection& s = form->Selection();
    EXPECT_EQ(s.Currency, 2);
    EXPECT_FLOAT_EQ(s.NDSTax, 20);
    EXPECT_EQ(s.PriceGroupNo, 0);
    // The new selection holds two currencies, taken from the catalogue through the engine
    // registered in SetUp.
    EXPECT_EQ(s.CurrencyCount(), 2);
    // Money is shown in the selection's currency while its window is active.
    EXPECT_EQ(Formats().CurrencySymbol(), QStringLiteral("EUR"));

    QStringList titles;
    for (int c = 0; c < TSelectionListModel::ColumnCount; ++c)
        titles << form->ListModel()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("[..]"), QStringLiteral("Заказ"), QStringLiteral("Позиция"),
                                   QStringLiteral("Ширина"), QStringLiteral("Высота"), QStringLiteral("Кол-во"),
                                   QStringLiteral("Наименование"), QStringLiteral("Файл")}));
    const QList<QMenu*> menus = form->MergedMenus();
    ASSERT_EQ(menus.size(), 2);
    EXPECT_EQ(menus[0]->title(), QStringLiteral("&Выборка"));
    // The second merged menu stays hidden while the dealer exports are off.
    EXPECT_FALSE(menus[1]->menuAction()->isVisible());
    // An unchanged new selection cannot be saved in place, only saved as.
    EXPECT_FALSE(Frame->SaveAction()->isEnabled());
    EXPECT_TRUE(Frame->SaveAsAction()->isEnabled());
    EXPECT_FALSE(Frame->EditPosAction()->isEnabled());
    EXPECT_FALSE(Frame->DeletePosAction()->isEnabled());

    Number(*form, QStringLiteral("В-1"), QStringLiteral("Неделя 50"));
    EXPECT_EQ(form->StatusText(0), QStringLiteral("В-1"));
    EXPECT_EQ(form->StatusText(1), QStringLiteral("Неделя 50"));
    // A confirmed header marks the selection as changed, which turns Save on.
    EXPECT_FALSE(form->WindowState().Saved);
    EXPECT_TRUE(Frame->SaveAction()->isEnabled());
    EXPECT_EQ(form->ProposedFileName(), QStringLiteral("В-1"));
}

// Every position comes in, excluded ones too, all included; taking the order in again updates
// its entries and keeps their flags. Sizes show whole in rows built with the list and with one
// decimal in rows rewritten in place.
TEST_F(OrderSelectionFormTest, AddsEveryPositionOfAnOrderAndUpdatesItsEntriesWhenAddedAgain)
{
    // Stands in for an order window's total, which the selection must clear when it becomes
    // active.
    Frame->SetStatusPanel(2, QStringLiteral("41 052,1852 руб.")); // an order window's total
    TOrderSelectionForm* form = NewSelection();
    ASSERT_NE(form, nullptr);
    const QString five = Order(QStringLiteral("A-5"), 5, {1, 3});
    Add(*form, {five});
    EXPECT_EQ(form->Selection().Count(), 5);
    EXPECT_EQ(Included(*form), (QList<bool>{true, true, true, true, true}));
    EXPECT_EQ(Column(*form, TSelectionListModel::colPosNo),
              (QStringList{QStringLiteral("001"), QStringLiteral("002"), QStringLiteral("003"), QStringLiteral("004"), QStringLiteral("005")}));
    EXPECT_EQ(Cell(*form, 0, TSelectionListModel::colOrderNo), QStringLiteral("A-5"));
    EXPECT_EQ(Cell(*form, 0, TSelectionListModel::colName), QStringLiteral("Окно 1"));
    EXPECT_EQ(Cell(*form, 0, TSelectionListModel::colNumber), QStringLiteral("1"));
    EXPECT_EQ(Cell(*form, 0, TSelectionListModel::colFile), QStringLiteral("%A-5.KFO370"));
    EXPECT_EQ(Column(*form, TSelectionListModel::colHeight).first(), QStringLiteral("1400"));
    EXPECT_EQ(Column(*form, TSelectionListModel::colWidth).first(), QStringLiteral("700"));
    // The cursor ends on the last added row, index 4 of 5.
    EXPECT_EQ(form->ListView()->currentIndex().row(), 4);
    EXPECT_FALSE(form->WindowState().Saved);
    EXPECT_EQ(Frame->StatusPanel(1), QStringLiteral("Позиций: 5"));
    EXPECT_EQ(Frame->StatusPanel(2), QString());

    // The user takes two out of the totals; the order is taken in again.
    form->ListModel()->setData(form->ListModel()->index(0, TSelectionListModel::colIncluded), Qt::Unchecked, Qt::CheckStateRole);
    QTest::keyClick(form->ListView(), Qt::Key_Space);
    EXPECT_EQ(Frame->StatusPanel(1), QStringLiteral("В расчете: 3 из 5"));
    const QString two = Order(QStringLiteral("B-2"), 2);
    // The five entries already taken from A-5 are updated, not duplicated, and B-2 appends two: 5
    // + 2 = 7. Rows 0 and 4 stay unchecked.
    Add(*form, {five, two});
    EXPECT_EQ(form->Selection().Count(), 7);
    EXPECT_EQ(Included(*form), (QList<bool>{false, true, true, true, false, true, true}));
    // Row 0 was rewritten in place and shows 1400,0. Row 5 was built with the list and shows 1400.
    EXPECT_EQ(Cell(*form, 0, TSelectionListModel::colHeight), QStringLiteral("1400,0"));
    EXPECT_EQ(Cell(*form, 5, TSelectionListModel::colHeight), QStringLiteral("1400"));
    EXPECT_EQ(form->ListView()->currentIndex().row(), 6);

    // Sorting rewrites every row in place.
    form->SortPosItemClick();
    // After sorting, every row shows the one-decimal form.
    EXPECT_EQ(Column(*form, TSelectionListModel::colHeight), QStringList(7, QStringLiteral("1400,0")));
}

// The "[..]" title flips every check box; the other titles and the menu sort, rows rewritten in
// place; a dragged row goes where it was dropped.
TEST_F(OrderSelectionFormTest, SortsByTheFourKeysTogglesAllAndMovesRows)
{
    TOrderSelectionForm* form = NewSelection();
    ASSERT_NE(form, nullptr);
    Add(*form, {Order(QStringLiteral("B"), 2), Order(QStringLiteral("A"), 1)});
    TokfOrderSelection& s = form->Selection();
    s.Entry(0).PosName = QStringLiteral("Дверь");
    s.Entry(0).OrderFile = QStringLiteral("%Z.KFO370");
    // Each entry as order/position, in list order.
    const auto keys = [&] {
        QStringList k;
        for (int i = 0; i < s.Count(); ++i)
            k << s.Entry(i).OrderNo + u'/' + s.Entry(i).PosNo;
        return k;
    };
    // The expected order for each key. Name sort puts Дверь ahead of Окно 1 and Окно 2, and file
    // sort puts %A and %B ahead of %Z.
    const struct
    {
        int Column;
        const char* Item;
        QStringList Expected;
    } sorts[] = {
        {TSelectionListModel::colOrderNo, "SortOrderItem", {"A/001", "B/001", "B/002"}},
        {TSelectionListModel::colPosNo, "SortPosItem", {"A/001", "B/001", "B/002"}},
        {TSelectionListModel::colName, "SortNameItem", {"B/001", "A/001", "B/002"}},
        {TSelectionListModel::colFile, "SortFileNameItem", {"A/001", "B/002", "B/001"}},
    };
    for (const auto& sort : sorts) {
        // Clicking a column title sorts by that column.
        form->ListView()->header()->sectionClicked(sort.Column);
        EXPECT_EQ(keys(), sort.Expected) << sort.Item;
        // Moves the last entry to the top, so that the menu action below must sort again to reach
        // the same order.
        form->MoveEntry(2, 0);
        form->Item(QString::fromLatin1(sort.Item))->trigger();
        EXPECT_EQ(keys(), sort.Expected) << sort.Item;
    }
    // From A/001, B/002, B/001, moving row 0 to index 2 gives B/002, B/001, A/001. The cursor
    // follows the moved row to index 2.
    form->MoveEntry(0, 2);
    EXPECT_EQ(keys(), (QStringList{QStringLiteral("B/002"), QStringLiteral("B/001"), QStringLiteral("A/001")}));
    EXPECT_EQ(form->ListView()->currentIndex().row(), 2);

    // The check-box column's title flips every flag: all are true before the first click and all
    // are false after it.
    form->ListView()->header()->sectionClicked(TSelectionListModel::colIncluded);
    EXPECT_EQ(Included(*form), (QList<bool>{false, false, false}));
    form->ListView()->header()->sectionClicked(TSelectionListModel::colIncluded);
    EXPECT_EQ(Included(*form), (QList<bool>{true, true, true}));
}

TEST_F(OrderSelectionFormTest, DeletesTheSelectedEntryAfterTheQuestion)
{
    TOrderSelectionForm* form = NewSelection();
    ASSERT_NE(form, nullptr);
    Add(*form, {Order(QStringLiteral("A"), 3)});
    form->ListView()->setCurrentIndex(form->ListModel()->index(1, TSelectionListModel::colOrderNo));
    EXPECT_TRUE(Frame->DeletePosAction()->isEnabled());
    Messages().Clear();
    // Answer 0 declines the delete question, so all three entries stay.
    Messages().Answer(0);
    Frame->DeletePosAction()->trigger();
    EXPECT_EQ(Messages().Texts(), QStringList{QStringLiteral("Удалить позицию?")});
    EXPECT_EQ(form->Selection().Count(), 3);
    // Ctrl+Delete removes row 1, position 002, and the cursor stays at index 1, now on 003.
    QTest::keyClick(form->ListView(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Column(*form, TSelectionListModel::colPosNo), (QStringList{QStringLiteral("001"), QStringLiteral("003")}));
    EXPECT_EQ(form->ListView()->currentIndex().row(), 1);
}

// The registry's marked rows start a selection: after its header the orders come in, a file
// that is gone is reported and the others still come; the marks are cleared.
TEST_F(OrderSelectionFormTest, TakesTheOrdersMarkedInTheRegistry)
{
    RegisterOrders({QStringLiteral("R-1"), QStringLiteral("R-2"), QStringLiteral("R-3")});
    // Removing R-2's file leaves its registry row in place with nothing to open.
    ASSERT_TRUE(QFile::remove(InOrders(QStringLiteral("R-2.kfo370"))));
    TOrderListForm* registry = OpenRegistry();
    ASSERT_NE(registry, nullptr);
    // Clicking the mark column's title marks every row of the registry.
    registry->TitleClick(TRegistryGridModel::colMark);

    Messages().Clear();
    TOrderSelectionForm* form = NewSelection();
    ASSERT_NE(form, nullptr);
    QCoreApplication::processEvents();
    // Two messages: the question about the marked orders, then the report for the missing file.
    // The other two orders still come in.
    ASSERT_EQ(Messages().Texts().size(), 2);
    EXPECT_EQ(Messages().Texts()[0], QStringLiteral("Создать выборку на основании выделенных заказов?"));
    EXPECT_TRUE(Messages().Texts()[1].startsWith(QStringLiteral("Невозможно найти файл заказа № R-2!\r\nФайл: ")));
    EXPECT_EQ(Column(*form, TSelectionListModel::colOrderNo), (QStringList{QStringLiteral("R-1"), QStringLiteral("R-3")}));
    EXPECT_FALSE(registry->HasMarkedRows());
    EXPECT_FALSE(form->HasSource());

    // Declining the question gives an empty selection.
    registry->TitleClick(TRegistryGridModel::colMark);
    // Reactivating the registry window returns the frame to the first run's state, with the
    // registry as the active window.
    Frame->ChildArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(registry->parentWidget()));
    Messages().Clear();
    // Answer 0 declines the question, so the selection starts empty and the registry keeps its
    // marks.
    Messages().Answer(0);
    TOrderSelectionForm* empty = NewSelection();
    ASSERT_NE(empty, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(empty->Selection().Count(), 0);
    EXPECT_TRUE(registry->HasMarkedRows());
}

// A refresh reads the order files again, whatever letter case their references are stored in;
// the list shows it, and only a change leaves the selection to be saved.
TEST_F(OrderSelectionFormTest, RefreshReadsTheOrderFilesAgain)
{
    TOrderSelectionForm* form = NewSelection();
    ASSERT_NE(form, nullptr);
    // A lower-case number gives a lower-case file name, yet the entry stores it as %A-1.KFO370.
    const QString path = Order(QStringLiteral("a-1"), 2);
    Add(*form, {path});
    Number(*form, QStringLiteral("S"));
    SaveFile = Selections(QStringLiteral("S.kfs370"));
    ASSERT_TRUE(Frame->SaveChild(form));
    EXPECT_EQ(form->Selection().Entry(0).OrderFile, QStringLiteral("%A-1.KFO370"));

    // The question is asked, and a refresh that finds nothing changed leaves the selection saved.
    form->RefreshSelectionItemClick();
    EXPECT_EQ(Messages().Texts().last(), QStringLiteral("Обновить данные выборки?"));
    EXPECT_TRUE(form->WindowState().Saved);

    TokfOrder order;
    ASSERT_TRUE(order.LoadFromFile(path));
    // Position(1) is the second entry in the list. A refresh takes both its new name and its
    // cleared flag.
    order.Position(1).Name = QStringLiteral("Балконная дверь");
    order.Position(1).Included = false;
    ASSERT_TRUE(order.SaveToFile(path));
    form->RefreshSelectionItemClick();
    EXPECT_EQ(Cell(*form, 1, TSelectionListModel::colName), QStringLiteral("Балконная дверь"));
    EXPECT_EQ(Included(*form), (QList<bool>{true, false}));
    EXPECT_FALSE(form->WindowState().Saved);
}

// Saving: a chosen path is kept wherever it is; without a number the header is asked for; a new
// number renames the file after the question, and a move onto an existing file asks first.
TEST_F(OrderSelectionFormTest, SavesWhereChosenAndRenamesOnANewNumber)
{
    TOrderSelectionForm* form = NewSelection();
    ASSERT_NE(form, nullptr);
    Add(*form, {Order(QStringLiteral("A"), 1)});

    Messages().Clear();
    Factory.HeaderRuns = 0;
    // This file is never offered: the save stops at the missing number before any dialog.
    SaveFile = Selections(QStringLiteral("none.kfs370"));
    EXPECT_FALSE(Frame->SaveChild(form));
    EXPECT_EQ(Messages().Texts(), QStringList{QStringLiteral("Не указан номер заказа!")});
    // The header dialog runs only once events are processed, after the save has already returned
    // false.
    QCoreApplication::processEvents();
    EXPECT_EQ(Factory.HeaderRuns, 1);

    Number(*form, QStringLiteral("S/1"));
    // A folder outside the selections folder. The chosen path is kept as it is.
    const QString outside = Dir.filePath(QStringLiteral("elsewhere/S1.kfs370"));
    QDir().mkpath(QFileInfo(outside).absolutePath());
    SaveFile = outside;
    ASSERT_TRUE(Frame->SaveChild(form));
    // The slash in S/1 becomes an underscore in the proposed name.
    EXPECT_EQ(Dialogs.last(), QStringLiteral("Сохранить выборку... Selection S_1.kfs370"));
    EXPECT_EQ(form->FileName(), QDir::toNativeSeparators(outside));
    EXPECT_TRUE(QFileInfo::exists(outside));
    EXPECT_FALSE(form->IsNew());
    EXPECT_TRUE(form->WindowState().Saved);
    EXPECT_EQ(form->windowTitle(), form->FileName());
    EXPECT_FALSE(Frame->SaveAction()->isEnabled());

    // A new number: declined, the file keeps its name.
    Number(*form, QStringLiteral("S-2"));
    Messages().Clear();
    // Answer 0 declines the rename, and the selection is saved under its old name.
    Messages().Answer(0);
    ASSERT_TRUE(Frame->SaveChild(form));
    EXPECT_EQ(Messages().Texts(), QStringList{QStringLiteral("Изменился номер выборки. Переименовать файл согласно нового номера?")});
    EXPECT_EQ(form->FileName(), QDir::toNativeSeparators(outside));

    // Confirmed, the save dialog cancelled: nothing is saved.
    Number(*form, QStringLiteral("S-3"));
    // No file is queued, so the save dialog is cancelled and the save returns false.
    EXPECT_FALSE(Frame->SaveChild(form));
    EXPECT_EQ(Dialogs.last(), QStringLiteral("Сохранить выборку... Selection S-3.kfs370"));
    EXPECT_FALSE(form->WindowState().Saved);

    // Confirmed onto an existing file: it is replaced only after its own question. Cancel keeps
    // the old name, whose file holds the selection, and the selection unsaved.
    const QString taken = Selections(QStringLiteral("S-3.kfs370"));
    QDir().mkpath(QFileInfo(taken).absolutePath());
    QFile(taken).open(QIODevice::WriteOnly);
    SaveFile = taken;
    Messages().Clear();
    // The answers are used in order: 1 confirms the rename, then 0 declines overwriting the
    // existing file.
    Messages().Answer(1);
    Messages().Answer(0);
    EXPECT_FALSE(Frame->SaveChild(form));
    EXPECT_EQ(Messages().Texts().last(),
              QStringLiteral("Файл %1 уже существует! Переписать поверх?").arg(QDir::toNativeSeparators(taken)));
    EXPECT_EQ(form->FileName(), QDir::toNativeSeparators(outside));
    EXPECT_FALSE(form->WindowState().Saved);
    // The declined target keeps its size of 0.
    EXPECT_EQ(QFileInfo(taken).size(), 0);
    TokfOrderSelection stored;
    // The old file holds the selection with its new number.
    ASSERT_TRUE(stored.LoadFromFile(outside));
    EXPECT_EQ(stored.No, QStringLiteral("S-3"));
    // OK replaces it.
    SaveFile = taken;
    ASSERT_TRUE(Frame->SaveChild(form));
    EXPECT_EQ(form->FileName(), QDir::toNativeSeparators(taken));
    // The move deletes the file at the old path.
    EXPECT_FALSE(QFileInfo::exists(outside));
    ASSERT_TRUE(stored.LoadFromFile(taken));
    EXPECT_EQ(stored.No, QStringLiteral("S-3"));

    // Confirmed onto a free name: the file moves there.
    Number(*form, QStringLiteral("S-4"));
    SaveFile = Selections(QStringLiteral("S-4.kfs370"));
    ASSERT_TRUE(Frame->SaveChild(form));
    EXPECT_EQ(form->FileName(), QDir::toNativeSeparators(Selections(QStringLiteral("S-4.kfs370"))));
    EXPECT_FALSE(QFileInfo::exists(taken));
}

TEST_F(OrderSelectionFormTest, LoadsASavedSelection)
{
    TokfOrderSelection saved;
    saved.No = QStringLiteral("L-1");
    saved.Name = QStringLiteral("Загруженная");
    saved.Currency = 1;
    TokfOrderSelectionItem& entry = saved.Add();
    entry.OrderNo = QStringLiteral("A");
    entry.PosNo = QStringLiteral("001");
    entry.Width = 1400;
    entry.Height = 1250.5f;
    entry.Included = false;
    const QString path = Selections(QStringLiteral("L-1.kfs370"));
    QDir().mkpath(QFileInfo(path).absolutePath());
    ASSERT_TRUE(saved.SaveToFile(path));

    // Made straight from the factory, without a header run, then added to the frame before loading
    // so that it can format as the active window.
    auto* form = dynamic_cast<TOrderSelectionForm*>(Factory.NewSelectionWindow(*Frame, nullptr));
    ASSERT_NE(form, nullptr);
    Frame->AddChild(form);
    ASSERT_TRUE(form->LoadFile(path));
    EXPECT_EQ(form->FileName(), QDir::toNativeSeparators(path));
    EXPECT_FALSE(form->IsNew());
    EXPECT_TRUE(form->WindowState().Saved);
    EXPECT_EQ(form->StatusText(0), QStringLiteral("L-1"));
    EXPECT_EQ(Cell(*form, 0, TSelectionListModel::colWidth), QStringLiteral("1400"));
    // The stored height of 1250.5 shows rounded to the whole 1251.
    EXPECT_EQ(Cell(*form, 0, TSelectionListModel::colHeight), QStringLiteral("1251"));
    EXPECT_EQ(form->ListModel()->index(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    // Currency 1 gives руб.
    EXPECT_EQ(Formats().CurrencySymbol(), QStringLiteral("руб."));
    EXPECT_EQ(form->focusWidget(), form->ListView());
}

// The currency's own decimals format money while the window is active; an unknown currency
// shows two.
TEST_F(OrderSelectionFormTest, MoneyTakesTheCurrencysOwnDecimals)
{
    TTable& currencies = Dm.T_Currency;
    ASSERT_TRUE(currencies.Locate(QStringLiteral("ID"), 2));
    currencies.Edit();
    // A negative decimals count for currency 2. The case table below expects it to format with 0
    // decimals.
    currencies.FieldByName(QStringLiteral("Dec")).SetAsInteger(-1);
    currencies.Post();
    TOrderSelectionForm* form = NewSelection();
    ASSERT_NE(form, nullptr);
    const struct
    {
        int Currency;
        QString Symbol;
        int Decimals;
    } cases[] = {{1, QStringLiteral("руб."), 2}, {2, QStringLiteral("EUR"), 0}, {99, QString(), 2}};
    for (const auto& c : cases) {
        // Captured by reference, and used within the same iteration by the header run below.
        Factory.HeaderAnswer = [&](TokfOrderSelection& s) {
            s.No = QStringLiteral("1");
            s.Currency = c.Currency;
            return true;
        };
        form->PropertyItemClick();
        EXPECT_EQ(Formats().CurrencySymbol(), c.Symbol) << c.Currency;
        EXPECT_EQ(Formats().CurrencyDecimals(), c.Decimals) << c.Currency;
    }
}

// Closing with changes asks: Cancel keeps the window, Yes saves first (and keeps the window when
// the save did not happen), No closes without saving.
TEST_F(OrderSelectionFormTest, ClosingWithChangesAsksToSave)
{
    TOrderSelectionForm* form = NewSelection();
    ASSERT_NE(form, nullptr);
    Number(*form, QStringLiteral("C-1"));
    QPointer<TOrderSelectionForm> window(form);
    const struct
    {
        int Answer;
        const char* SaveFile;
        bool Closed;
    } answers[] = {{0, "", false}, {1, "", false}, {1, "C-1.kfs370", true}};
    for (const auto& a : answers) {
        Messages().Clear();
        Messages().Answer(a.Answer);
        SaveFile = *a.SaveFile ? Selections(QString::fromUtf8(a.SaveFile)) : QString();
        Frame->CloseItemClick();
        // Deleting the closed window clears the QPointer, which the check below reads.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_EQ(Messages().Texts().value(0), QStringLiteral("Сохранить выборку?"));
        EXPECT_EQ(window.isNull(), a.Closed) << a.Answer << a.SaveFile;
    }
    EXPECT_TRUE(QFileInfo::exists(Selections(QStringLiteral("C-1.kfs370"))));

    TOrderSelectionForm* other = NewSelection();
    ASSERT_NE(other, nullptr);
    Number(*other, QStringLiteral("C-2"));
    QPointer<TOrderSelectionForm> second(other);
    // Answer 2 closes without saving, so C-2's file never appears.
    Messages().Answer(2);
    Frame->CloseItemClick();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(second.isNull());
    EXPECT_FALSE(QFileInfo::exists(Selections(QStringLiteral("C-2.kfs370"))));
}

} // namespace

namespace {

// The dealer exports stay out of sight until the options show them; then they ask before the dialog.
TEST_F(OrderSelectionFormTest, DealerExportsAppearWithTheSetting)
{
    TOrderSelectionForm* form = NewSelection();
    ASSERT_NE(form, nullptr);
    QMenu* service = form->MergedMenus().value(1);
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->title(), QStringLiteral("Сервис"));
    EXPECT_FALSE(service->menuAction()->isVisible());

    Settings->ShowDealerExports = true;
    // The menus are refreshed from the setting, and the hidden menu becomes visible.
    Frame->UpdateMenuItems();
    EXPECT_TRUE(service->menuAction()->isVisible());
    auto* tbm = service->findChild<QAction*>(QStringLiteral("ExportTBMItem"));
    ASSERT_NE(tbm, nullptr);
    EXPECT_FALSE(tbm->isEnabled()) << "an empty selection has nothing to send";

    // Adding an order gives the export something to send and enables it.
    Add(*form, {Order(QStringLiteral("Э-1"), 2)});
    EXPECT_TRUE(tbm->isEnabled());
    Messages().Clear();
    // Answer 0 declines, so the action stops at the question.
    Messages().Answer(0);
    tbm->trigger();
    EXPECT_EQ(Messages().Texts(), QStringList{QStringLiteral("Экспортировать данные в формат \"ТБМ Навигатор\"?")});
}

} // namespace
