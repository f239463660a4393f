/*
 * Checks the order window's undo history through the frame's Undo and Redo actions. The fixture
 * subclass writes a three-position order to disk. The first test reopens that file for every
 * command in a table and runs the command. It then compares the window's document bytes, modified
 * flag, caption and action texts after the command, after undo and after redo. Finally it undoes
 * once more and closes, to show that no save question follows. The second test saves partway
 * through the history and checks where the actions sit in the edit menu and which keys they answer
 * to.
 */
#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QUndoStack>

#include "windows/order_window_fixture.h"
#include "windows/position_list_model.h"

namespace {

class OrderUndoTest : public OrderWindowTest
{
protected:
    // Three positions numbered backwards and named forwards, so that both sorts change the order.
    QString WriteUnsorted(const QString& path)
    {
        // The order is built outside any window, so the saved file is the fixed starting state
        // that each case opens again.
        TokfOrder order;
        order.No = QStringLiteral("1207");
        order.Customer = QStringLiteral("Петров");
        order.Currency = 1;
        order.NDSTax = 20;
        // The currency snapshot is taken before AddReferencePositions, which points the pricing
        // context at order.Currencies.
        TakeSnapshot(order.Currencies);
        AddReferencePositions(order, 3);
        const char* numbers[] = {"3", "2", "1"};
        const char* names[] = {"Балкон", "Витрина", "Дверь"};
        for (int i = 0; i < 3; ++i) {
            order.Position(i).PosNo = QString::fromLatin1(numbers[i]);
            order.Position(i).Name = QString::fromUtf8(names[i]);
        }
        EXPECT_TRUE(order.SaveToFile(path));
        return path;
    }
    // Reads the title of the MDI area's current subwindow, where the " *" modified mark is
    // expected.
    QString Caption() const { return Frame->ChildArea()->currentSubWindow()->windowTitle(); }
};

TEST_F(OrderUndoTest, EveryCommandIsUndoneAndRedoneToItsBytesAndTheSavedStateFollows)
{
    // The second order, in Foreign, is the file that the merge command's dialog picks.
    const QString file = WriteUnsorted(OrderPath("Orders", QStringLiteral("1207.kfo370")));
    const QString other = WriteOrderFile(OrderPath("Foreign", QStringLiteral("77.kfo370")), QStringLiteral("77"), 1);
    // Scripted answers: the fittings dialog accepts after setting Number to 7, and the header
    // dialog accepts after changing the customer. Commands that run them therefore have a change
    // to record.
    Fittings = [](TokfConstruction& p) {
        p.Number = 7;
        return true;
    };
    Header = [](TokfOrder& order, bool&) {
        order.Customer = QStringLiteral("Сидоров");
        return true;
    };
    // The step name must match the text of the undo and redo actions word for word.
    struct TCase
    {
        const char* Step;
        std::function<void(TOrderForm&)> Run;
    };
    // Makes row 0 current and selects it as a whole row, for commands that act on the selected
    // position.
    const auto first = [](TOrderForm& f) {
        f.ListView()->selectionModel()->setCurrentIndex(
            f.ListModel()->index(0, 1), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    };
    const TCase cases[] = {
        {"добавление позиции", [](TOrderForm& f) { f.NewPosItemClick(); }},
        {"изменение позиции",
         [&](TOrderForm& f) {
             first(f);
             f.EditPosition();
         }},
        {"удаление позиции",
         [&](TOrderForm& f) {
             first(f);
             f.DeletePosItemClick();
         }},
        {"очистка заказа", [](TOrderForm& f) { f.ClearOrderItemClick(); }},
        {"включение в расчёт",
         [](TOrderForm& f) {
             QAbstractItemModel* m = f.ListModel();
             // The check state is cleared through the model rather than through a form method.
             m->setData(m->index(1, 0), Qt::Unchecked, Qt::CheckStateRole);
         }},
        {"включение всех позиций в расчёт", [](TOrderForm& f) { f.ToggleAllIncluded(); }},
        {"сортировка по позициям", [](TOrderForm& f) { f.SortPosItemClick(); }},
        {"сортировка по изделиям", [](TOrderForm& f) { f.SortNameItemClick(); }},
        {"перемещение позиции", [](TOrderForm& f) { f.MoveEntry(0, 2); }},
        {"изменение реквизитов", [](TOrderForm& f) { f.PropertyItemClick(); }},
        {"добавление из файла", [](TOrderForm& f) { f.MergeItemClick(); }},
    };
    // Each case reopens the same file, so every command starts from the same bytes with an empty
    // history, and Undo is disabled.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Step);
        // Set again for every case so that the merge command's file dialog selects the foreign
        // order.
        AnswerFileDialogs(other);
        Frame->OpenDocument(TChildKind::Order, file);
        TOrderForm* form = ActiveForm();
        ASSERT_TRUE(form);
        // These bytes are the exact state that undo must restore.
        const QByteArray before = form->DocumentBytes();
        EXPECT_FALSE(Frame->UndoAction()->isEnabled());

        c.Run(*form);
        const QByteArray after = form->DocumentBytes();
        EXPECT_FALSE(after == before) << "the command changed nothing";
        EXPECT_EQ(Frame->UndoAction()->text(), QStringLiteral("&Отменить: ") + QString::fromUtf8(c.Step));
        EXPECT_TRUE(form->IsModified());
        EXPECT_EQ(Caption(), file + QStringLiteral(" *"));

        // Back at the opened state, the window must also be unmodified, show no " *" and have Save
        // disabled.
        Frame->UndoAction()->trigger();
        EXPECT_TRUE(form->DocumentBytes() == before);
        EXPECT_FALSE(form->IsModified());
        EXPECT_EQ(Caption(), file);
        EXPECT_FALSE(Frame->SaveAction()->isEnabled());
        EXPECT_EQ(Frame->RedoAction()->text(), QStringLiteral("&Повторить: ") + QString::fromUtf8(c.Step));

        Frame->RedoAction()->trigger();
        EXPECT_TRUE(form->DocumentBytes() == after);
        EXPECT_TRUE(form->IsModified());
        EXPECT_EQ(Caption(), file + QStringLiteral(" *"));

        // Undone to its file, the window closes without the save question.
        Frame->UndoAction()->trigger();
        // Clears the recorded boxes, so the filter below sees only what closing produced.
        TScriptedMessages::Current().Clear();
        Frame->CloseItemClick();
        EXPECT_TRUE(Boxes().filter(QStringLiteral("Сохранить заказ?")).isEmpty());
        // An empty child list shows that the close went through without stopping for an answer.
        EXPECT_TRUE(Frame->Children().isEmpty());
    }
}

TEST_F(OrderUndoTest, SavingMovesTheSavedStateAndTheMenuNamesTheSteps)
{
    const QString file = WriteUnsorted(OrderPath("Orders", QStringLiteral("1207.kfo370")));
    Frame->OpenDocument(TChildKind::Order, file);
    TOrderForm* form = ActiveForm();
    ASSERT_TRUE(form);
    // A single sorting step gives a history of one command to save over.
    form->SortPosItemClick();
    // After the save, the sorted state is the saved one, so undoing to the file's original bytes
    // now counts as a change.
    ASSERT_TRUE(Frame->SaveChild(form));
    EXPECT_FALSE(form->IsModified());
    // Undoing past the save is a change again, redoing back to it is not.
    Frame->UndoAction()->trigger();
    EXPECT_TRUE(form->IsModified());
    Frame->RedoAction()->trigger();
    EXPECT_FALSE(form->IsModified());
    EXPECT_EQ(Caption(), file);

    // The items lead the window's "&Редактировать"; Ctrl+Y and Ctrl+Shift+Z both redo.
    QMenu* editMenu = nullptr;
    // Menus are matched by title; if titles repeat, the last match is kept.
    for (QMenu* menu : form->MergedMenus())
        if (menu->title() == QStringLiteral("&Редактировать"))
            editMenu = menu;
    ASSERT_TRUE(editMenu);
    EXPECT_EQ(editMenu->actions().value(0), Frame->UndoAction());
    EXPECT_EQ(editMenu->actions().value(1), Frame->RedoAction());
    // shortcut() returns only the first key sequence, so redo is checked with shortcuts() for both
    // of its keys.
    EXPECT_EQ(Frame->UndoAction()->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Z));
    EXPECT_EQ(Frame->RedoAction()->shortcuts(), (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Y),
                                                                     QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}));
    EXPECT_EQ(Frame->UndoAction()->text(), QStringLiteral("&Отменить: сортировка по позициям"));
}

} // namespace
