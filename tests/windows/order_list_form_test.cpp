/*
 * Drives the order registry window through its frame and grid: opening it empty and filled,
 * registering files through the orders dialog, marking and deleting rows, archiving, finding,
 * sorting, opening the current order and refreshing after another connection writes to the
 * registry. Every test starts from the fixture's registry, fills it with RegisterOrders or
 * RegisterOrderFiles, then opens the window with OpenRegistry. Input goes through frame actions,
 * menu items, title clicks or keys sent to the grid. The results are read back from Rows(), the
 * status panel, the scripted messages and the files on disk. Message boxes are answered by
 * TScriptedMessages, file and text prompts by hooks the tests set, so no test waits on a real
 * dialog.
 */
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

#include "platform/db/ui/navigator.h"
#include "windows/registry_grid_model.h"
#include "windows/registry_window_fixture.h"

namespace {

class OrderListFormTest : public TRegistryWindowFixture
{
protected:
    // The scripted message boxes: Answer sets the reply to the next question, Texts records what
    // was shown and Clear empties it between steps.
    TScriptedMessages& Messages() { return TScriptedMessages::Current(); }
    // The order number of the table's current record, which is where a find or a move leaves the
    // cursor.
    QString Current(TOrderListForm& form) { return form.Table().FieldByName(QStringLiteral("No")).AsString(); }
    // Moves the table to the record first, then puts the grid cursor on the matching row, because
    // keys go to the grid and must act on the same record; grid rows count from zero, so RecNo 3
    // gives row 2.
    void GoToRow(TOrderListForm& form, const QString& number, int column = TRegistryGridModel::colNo)
    {
        // An ASSERT in a void helper ends only the helper, so the calling test goes on with the
        // cursor where it was.
        ASSERT_TRUE(GoToRegistryRow(form.Table(), number));
        form.Grid()->setCurrentIndex(form.GridModel()->index(form.Table().RecNo() - 1, column));
    }
    void Key(TOrderListForm& form, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Sent to the grid rather than to the form, so the grid's own key handling is what gets
        // tested.
        QTest::keyClick(form.Grid(), static_cast<Qt::Key>(key), modifiers);
    }
};

TEST_F(OrderListFormTest, ShowsTheRegistryWithItsCommandsAndTheDetailsOfTheCurrentOrder)
{
    TOrderListForm* empty = OpenRegistry();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->windowTitle(), QStringLiteral("Реестр заказов"));
    EXPECT_EQ(Frame->StatusPanel(0), QStringLiteral("Заказов: 0"));
    // With no rows, the open and delete commands and the navigator are disabled, and the note
    // field cannot be edited.
    EXPECT_FALSE(empty->Item(QStringLiteral("OpenRegOrderItem"))->isEnabled());
    EXPECT_FALSE(Frame->DeleteRegOrderAction()->isEnabled());
    EXPECT_FALSE(Frame->OrderListNavigator()->isEnabled());
    EXPECT_TRUE(empty->Detail(QStringLiteral("NoteEdit"))->isReadOnly());
    // A second request brings the one registry window forward.
    Frame->OrderListItemClick();
    QCoreApplication::processEvents();
    // Still one child window, not a second registry.
    EXPECT_EQ(Frame->Children().size(), 1);
    Frame->CloseAllItemClick();
    QCoreApplication::processEvents();

    // The lower-case "a-7" is here so that the details below can show it upper-cased.
    RegisterOrders({QStringLiteral("a-7"), QStringLiteral("B-2"), QStringLiteral("C-3")});
    TOrderListForm* form = OpenRegistry();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->Tabs()->tabPosition(), QTabWidget::South);
    EXPECT_EQ(form->Tabs()->tabText(0), QStringLiteral("Реестр заказов"));
    EXPECT_EQ(form->Tabs()->tabText(1), QStringLiteral("Реквизиты"));
    QStringList titles;
    for (int c = 0; c < form->GridModel()->columnCount(); ++c)
        titles << form->GridModel()->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("[...]"), QStringLiteral("Номер заказа"), QStringLiteral("Дата"),
                                   QStringLiteral("Заказчик"), QStringLiteral("Объект"), QStringLiteral("Стоимость")}));
    EXPECT_TRUE(form->Grid()->alternatingRowColors());
    EXPECT_EQ(form->Grid()->selectionBehavior(), QAbstractItemView::SelectRows);
    // Cost shown with a decimal comma and two places, 100 as "100,00".
    EXPECT_EQ(form->GridModel()->index(0, TRegistryGridModel::colCost).data().toString(), QStringLiteral("100,00"));
    EXPECT_EQ(Frame->StatusPanel(0), QStringLiteral("Заказов: 3"));
    for (const char* name : {"OpenRegOrderItem", "DeleteRegOrderItem", "MoveToArchiveItem", "RefreshLinkItem"})
        EXPECT_TRUE(form->Item(QString::fromLatin1(name))->isEnabled()) << name;
    for (QAction* action : {Frame->OpenRegOrderAction(), Frame->DeleteRegOrderAction(), Frame->MoveToArchiveAction()})
        EXPECT_TRUE(action->isEnabled());
    EXPECT_TRUE(Frame->OrderLstToolBarBand()->isVisible());
    EXPECT_TRUE(Frame->OrderListNavigator()->isEnabled());
    // While the registry is the active window, no save command is enabled.
    for (QAction* action : {Frame->SaveAction(), Frame->SaveAsAction(), Frame->SaveAllAction(), Frame->SaveButAction()})
        EXPECT_FALSE(action->isEnabled());

    // The details show the current order: its number upper-cased; the note is edited in place.
    GoToRow(*form, QStringLiteral("a-7"));
    form->Tabs()->setCurrentIndex(1);
    EXPECT_EQ(form->Detail(QStringLiteral("NoEdit"))->text(), QStringLiteral("A-7"));
    EXPECT_EQ(form->Detail(QStringLiteral("CustomerEdit"))->text(), QStringLiteral("Иванов"));
    EXPECT_EQ(form->Detail(QStringLiteral("PhoneEdit"))->text(), QStringLiteral("123-45-67"));
    // The file field shows the stored name upper-cased, prefix included.
    EXPECT_EQ(form->Detail(QStringLiteral("OrderFileEdit"))->text(), QStringLiteral("%A-7.KFO370"));
    EXPECT_TRUE(form->Detail(QStringLiteral("CustomerEdit"))->isReadOnly());
    QLineEdit* note = form->Detail(QStringLiteral("NoteEdit"));
    EXPECT_FALSE(note->isReadOnly());
    note->setText(QStringLiteral("позвонить"));
    // setText does not emit editingFinished, so the test emits it itself; the note is written to
    // the registry only on that signal.
    emit note->editingFinished();
    form->Tabs()->setCurrentIndex(0);
    // Only one record holds the note; the other two stay empty.
    EXPECT_EQ(Stored(Registry(), QStringLiteral("Note")),
              (QStringList{QString(), QString(), QStringLiteral("позвонить")}));
}

TEST_F(OrderListFormTest, RegistersChosenFilesThroughTheOrdersDialog)
{
    TOrderListForm* form = OpenRegistry();
    ASSERT_NE(form, nullptr);
    const QString file = SaveOrder(QStringLiteral("Заказ 5.kfo370"), QStringLiteral("5"));
    QString title, directory;
    QStringList filters;
    QFileDialog::FileMode mode = QFileDialog::AnyFile;
    // The hook gets the prepared dialog in place of showing it, records how it was set up and
    // selects the file; returning true is taken as an accepted dialog.
    Frame->RunFileDialog = [&](QFileDialog& dialog) {
        title = dialog.windowTitle();
        filters = dialog.nameFilters();
        directory = QDir(dialog.directory()).absolutePath();
        mode = dialog.fileMode();
        dialog.selectFile(file);
        return true;
    };
    form->Tabs()->setCurrentIndex(1);
    Frame->RegistrateOrderAction()->trigger();
    EXPECT_EQ(title, QStringLiteral("Открыть заказ..."));
    EXPECT_EQ(filters, (QStringList{QStringLiteral("Заказ (*.kfo *.kfo370)"), QStringLiteral("Все файлы (*.*)")}));
    EXPECT_EQ(directory, QDir(OrdersDir()).absolutePath());
    EXPECT_EQ(mode, QFileDialog::ExistingFiles);
    EXPECT_EQ(form->Tabs()->currentIndex(), 0);
    EXPECT_EQ(Rows(), QStringList{QStringLiteral("5")});
    EXPECT_EQ(Frame->StatusPanel(0), QStringLiteral("Заказов: 1"));
    EXPECT_TRUE(Frame->OpenRegOrderAction()->isEnabled());

    // Registering it again tells that it is registered.
    Frame->RegistrateOrderAction()->trigger();
    // Exactly one message, and no duplicate row is added.
    EXPECT_EQ(Messages().Texts().size(), 1);
    EXPECT_EQ(Rows(), QStringList{QStringLiteral("5")});
}

// Marks: Space and the check box mark a row, Shift with an arrow extends them, the "[...]" title
// marks all or, with marks, none. Deleting takes the marked rows; the button asks, Ctrl+Delete
// does not; MoveToRecycled decides where the files go.
TEST_F(OrderListFormTest, DeletesMarkedRowsAskingFromTheButtonOnly)
{
    RegisterOrders({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")});
    TOrderListForm* form = OpenRegistry();
    ASSERT_NE(form, nullptr);
    TRegistryGridModel* model = form->GridModel();

    // No marks yet, so the "[...]" title marks all five; the second click, with marks present,
    // clears them.
    form->TitleClick(TRegistryGridModel::colMark);
    EXPECT_EQ(form->MarkedOrders().size(), 5);
    form->TitleClick(TRegistryGridModel::colMark);
    EXPECT_FALSE(form->HasMarkedRows());

    GoToRow(*form, QStringLiteral("4"));
    // Space marks "4"; then Shift+Down from "1" marks "1" and "2", and MarkedOrders keeps the
    // order of marking: 4, 1, 2.
    Key(*form, Qt::Key_Space);
    GoToRow(*form, QStringLiteral("1"));
    Key(*form, Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(form->MarkedOrders(), (QStringList{QStringLiteral("4"), QStringLiteral("1"), QStringLiteral("2")}));
    // Row 3 is order "4", and its mark column reports Qt::Checked.
    EXPECT_EQ(model->index(3, TRegistryGridModel::colMark).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_TRUE(form->HasMarkedRows());

    // Declined: nothing happens.
    Settings->MoveToRecycled = true;
    // Answer 0 declines the question, so all five rows stay; after Clear the same command asks
    // again and this time the three marked rows go.
    Messages().Answer(0);
    Frame->DeleteRegOrderAction()->trigger();
    EXPECT_EQ(Rows().size(), 5);
    Messages().Clear();
    Frame->DeleteRegOrderAction()->trigger();
    EXPECT_EQ(Messages().Texts(), QStringList{QStringLiteral("Удалить заказ?")});
    EXPECT_EQ(Rows(), (QStringList{QStringLiteral("3"), QStringLiteral("5")}));
    EXPECT_FALSE(form->HasMarkedRows());
    // With MoveToRecycled set, the files of the deleted rows are moved to the recycle folder.
    EXPECT_EQ(QDir(StartConfig().RecycleDir).entryList(QDir::Files),
              (QStringList{QStringLiteral("1.kfo"), QStringLiteral("2.kfo"), QStringLiteral("4.kfo")}));
    EXPECT_EQ(Frame->StatusPanel(0), QStringLiteral("Заказов: 2"));

    // Ctrl+Delete: the current row, no question; the file stays without MoveToRecycled.
    Settings->MoveToRecycled = false;
    Messages().Clear();
    GoToRow(*form, QStringLiteral("5"));
    // Ctrl+Delete takes only the current row, even though the button deletes the marked rows.
    Key(*form, Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(Messages().Texts().isEmpty());
    EXPECT_EQ(Rows(), QStringList{QStringLiteral("3")});
    // With MoveToRecycled off, the file of the deleted row stays in the orders folder.
    EXPECT_TRUE(QFileInfo::exists(InOrders(QStringLiteral("5.kfo370"))));
}

TEST_F(OrderListFormTest, ArchivesFromTheButtonAndTheMenuWithTheQuestion)
{
    RegisterOrders({QStringLiteral("A.12"), QStringLiteral("B")});
    TOrderListForm* form = OpenRegistry();
    ASSERT_NE(form, nullptr);
    GoToRow(*form, QStringLiteral("A.12"));
    // The frame action asks first; the dot in the number becomes an underscore in the archive file
    // name, so "A.12" gives "A_12.kfo".
    Frame->MoveToArchiveAction()->trigger();
    EXPECT_EQ(Messages().Texts(), QStringList{QStringLiteral("Поместить заказ в архив и удалить его из реестра?")});
    EXPECT_TRUE(QFileInfo::exists(QDir(StartConfig().ArchiveDir).filePath(QStringLiteral("A_12.kfo"))));
    GoToRow(*form, QStringLiteral("B"));
    // The form's own menu item archives too; once both rows are gone, the archive action is
    // disabled.
    form->Item(QStringLiteral("MoveToArchiveItem"))->trigger();
    EXPECT_TRUE(Rows().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(QDir(StartConfig().ArchiveDir).filePath(QStringLiteral("B.kfo"))));
    EXPECT_FALSE(Frame->MoveToArchiveAction()->isEnabled());
}

// The column of the cursor chooses what Ctrl+F looks for; the cost column looks for a number.
TEST_F(OrderListFormTest, FindsByTheCurrentColumnsField)
{
    QStringList paths;
    paths << SaveOrder(InOrders(QStringLiteral("1.kfo370")), {QStringLiteral("100"), QStringLiteral("Петров"), QStringLiteral("Школа")});
    paths << SaveOrder(InOrders(QStringLiteral("2.kfo370")), {QStringLiteral("205"), QStringLiteral("Иванов"), QStringLiteral("Баня")});
    paths << SaveOrder(InOrders(QStringLiteral("3.kfo370")), {QStringLiteral("300"), QStringLiteral("Сидоров"), QStringLiteral("Дача")});
    ASSERT_EQ(RegisterOrderFiles(Registry(), paths), 3);
    TOrderListForm* form = OpenRegistry();
    ASSERT_NE(form, nullptr);
    QString caption, label, answer;
    // Records the prompt's caption and label and hands back `answer`; returning true acts as a
    // confirmed prompt.
    form->AskText = [&](const QString& c, const QString& l, QString& text) {
        caption = c;
        label = l;
        text = answer;
        return true;
    };
    struct TCase
    {
        int Column;
        const char* Text;
        const char* Label;
        const char* Found;
    };
    // Each search starts from where the previous case left the cursor. "ив" finds Иванов although
    // the case differs. The cost and date columns search the order number, so "1" finds 100 and
    // "2" finds 205. "Я" matches no customer, so the cursor stays on 205.
    const TCase cases[] = {{TRegistryGridModel::colCustomer, "ив", "Заказчик", "205"},
                           {TRegistryGridModel::colObject, "дач", "Объект", "300"},
                           {TRegistryGridModel::colCost, "1", "Номер заказа", "100"},
                           {TRegistryGridModel::colDate, "2", "Номер заказа", "205"},
                           {TRegistryGridModel::colCustomer, "Я", "Заказчик", "205"}};
    for (const TCase& c : cases) {
        answer = QString::fromUtf8(c.Text);
        // Only the column changes; the row stays on the table's current record.
        form->Grid()->setCurrentIndex(form->GridModel()->index(form->Table().RecNo() - 1, c.Column));
        Key(*form, Qt::Key_F, Qt::ControlModifier);
        EXPECT_EQ(caption, QStringLiteral("Поиск"));
        EXPECT_EQ(label, QString::fromUtf8(c.Label)) << c.Text;
        EXPECT_EQ(Current(*form), QString::fromUtf8(c.Found)) << c.Text;
        // After a find, the grid row follows the table's record.
        EXPECT_EQ(form->Grid()->currentIndex().row(), form->Table().RecNo() - 1);
    }
}

TEST_F(OrderListFormTest, SortsFromTheMenuAndTheTitles)
{
    QStringList paths;
    // The dates are May, July and June, so sorting by date gives 1, 3, 2.
    paths << SaveOrder(InOrders(QStringLiteral("1.kfo370")), {QStringLiteral("1"), QStringLiteral("Петров"), QStringLiteral("Школа"), QDate(2026, 5, 1)});
    paths << SaveOrder(InOrders(QStringLiteral("2.kfo370")), {QStringLiteral("2"), QStringLiteral("Иванов"), QStringLiteral("Баня"), QDate(2026, 7, 1)});
    paths << SaveOrder(InOrders(QStringLiteral("3.kfo370")), {QStringLiteral("3"), QStringLiteral("Сидоров"), QStringLiteral("Дача"), QDate(2026, 6, 1)});
    ASSERT_EQ(RegisterOrderFiles(Registry(), paths), 3);
    TOrderListForm* form = OpenRegistry();
    ASSERT_NE(form, nullptr);
    const auto shown = [&] {
        QStringList numbers;
        for (int row = 0; row < form->GridModel()->rowCount(); ++row)
            numbers << form->GridModel()->index(row, TRegistryGridModel::colNo).data().toString();
        return numbers;
    };
    form->Item(QStringLiteral("SortDateItem"))->trigger();
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("1"), QStringLiteral("3"), QStringLiteral("2")}));
    // Customers sort as Иванов, Петров, Сидоров, giving 2, 1, 3, and the title click also checks
    // the matching menu item.
    form->TitleClick(TRegistryGridModel::colCustomer);
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("3")}));
    EXPECT_TRUE(form->Item(QStringLiteral("SortCustomerItem"))->isChecked());
    form->TitleClick(TRegistryGridModel::colObject);
    // Objects sort as Баня, Дача, Школа, giving 2, 3, 1.
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("1")}));
    // The cost title sorts by number and checks SortNoItem.
    form->TitleClick(TRegistryGridModel::colCost);
    EXPECT_EQ(shown(), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_TRUE(form->Item(QStringLiteral("SortNoItem"))->isChecked());
}

TEST_F(OrderListFormTest, OpensTheCurrentOrderAfterTheEventOrSaysItsFileIsGone)
{
    RegisterOrders({QStringLiteral("1"), QStringLiteral("2")});
    TOrderListForm* form = OpenRegistry();
    ASSERT_NE(form, nullptr);
    GoToRow(*form, QStringLiteral("2"));
    // Return only posts the open; it runs once the event queue is processed.
    Key(*form, Qt::Key_Return);
    EXPECT_TRUE(Opened.isEmpty()); // posted, not yet run
    QCoreApplication::processEvents();
    EXPECT_EQ(Opened, QStringList{InOrders(QStringLiteral("2.kfo370"))});

    // With its file gone, opening shows one message with the number and the path, and nothing new
    // opens.
    ASSERT_TRUE(QFile::remove(InOrders(QStringLiteral("1.kfo370"))));
    GoToRow(*form, QStringLiteral("1"));
    Frame->OpenRegOrderAction()->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(Opened.size(), 1);
    ASSERT_EQ(Messages().Texts().size(), 1);
    EXPECT_TRUE(Messages().Texts()[0].startsWith(QStringLiteral("Невозможно найти файл заказа № 1!\r\nФайл: ")));
}

// Another running copy registers an order: the navigator's refresh shows it, and so does the
// re-reading after any command of this window.
TEST_F(OrderListFormTest, AnotherCopysRegistrationsShowOnRefresh)
{
    RegisterOrders({QStringLiteral("1")});
    TOrderListForm* form = OpenRegistry();
    ASSERT_NE(form, nullptr);
    // A second connection to the same registry place writes rows the open window has not read yet.
    TDM other;
    other.ConnectRegistry(StartConfig().RegistryPlace());
    ASSERT_EQ(RegisterOrderFiles(other.T_OrderList, {SaveOrder(QStringLiteral("2.kfo370"), QStringLiteral("2"))}), 1);
    EXPECT_EQ(form->GridModel()->rowCount(), 1);
    // The navigator's refresh re-reads and shows the row from the other connection.
    Frame->OrderListNavigator()->Run(TNavButton::Refresh);
    EXPECT_EQ(form->GridModel()->rowCount(), 2);

    ASSERT_EQ(RegisterOrderFiles(other.T_OrderList, {SaveOrder(QStringLiteral("3.kfo370"), QStringLiteral("3"))}), 1);
    GoToRow(*form, QStringLiteral("1"));
    // The question that RefreshLinkItemClick raises is answered 1; the re-read after the command
    // then shows the third order and the status panel count.
    Messages().Answer(1);
    form->RefreshLinkItemClick();
    EXPECT_EQ(form->GridModel()->rowCount(), 3);
    EXPECT_EQ(Frame->StatusPanel(0), QStringLiteral("Заказов: 3"));
}

} // namespace
