#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <functional>
#include <vector>

#include "config/window_requests.h"
#include "foundation/typed_stream.h"
#include "foundation/ui/qt_messages.h"
#include "foundation/ui/save_changes_dlg.h"
#include "model/construction.h"
#include "model/registry_commands.h"
#include "support/modal_helper.h"
#include "windows/help_viewer.h"
#include "windows/order_list_form.h"
#include "windows/order_window_fixture.h"
#include "windows/position_list_model.h"
#include "windows/position_sketch.h"

namespace {

TMoney M(const char* text)
{
    return TMoney::Parse(QString::fromLatin1(text));
}

// The sketch and the summary show the selected row however it was selected: a click moves the
// current row before it selects it, which left them one click behind.
TEST_F(OrderWindowTest, TheSketchShowsTheRowClickedOrReachedByKeys)
{
    TOrderForm* form = NewWindow();
    for (int i = 0; i < 4; ++i)
        form->NewPosItemClick();
    TEntryListView* list = form->ListView();
    const auto click = [&](int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const QRect cell = list->visualRect(form->ListModel()->index(row, TPositionListModel::colName));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, cell.center());
    };
    const auto shown = [&] { return form->PositionSketch()->Shown(); };
    for (int row : {0, 3, 1, 2}) {
        click(row);
        EXPECT_EQ(shown(), &form->Order().Position(row)) << row;
    }
    QTest::keyClick(list, Qt::Key_Up);
    EXPECT_EQ(shown(), &form->Order().Position(1));
    click(3, Qt::ControlModifier); // added to the selection, and the current row
    EXPECT_EQ(shown(), &form->Order().Position(3));
    QStringList complects;
    form->Order().Position(3).ComplectNames(complects);
    EXPECT_TRUE(form->ConstructionInfo()->toPlainText().endsWith(complects.join(u'\n')));
}

// The status bar labels the total with VAT and shows it as the offer prints it (lines rounded to
// the currency's two decimals first, VAT from the rounded net); the registry holds the same total,
// and the caption names the order by its number and customer.
TEST_F(OrderWindowTest, TheTotalIsLabelledAndAddsUpAsPrintedAndTheCaptionNamesTheOrder)
{
    TOrderForm* form = NewWindow();
    form->NewPosItemClick();
    form->NewPosItemClick();
    TokfOrder& order = form->Order();
    order.No = QStringLiteral("1207");
    order.Customer = QStringLiteral("Иванов");
    order.Position(0).Price = M("6299.535");
    order.Position(0).Number = 2;
    order.Position(1).Price = M("1234.565");
    order.Position(1).Number = 3;
    form->ToggleAllIncluded();
    form->ToggleAllIncluded(); // both included again, the window refreshed
    // 6 299,54 x 2 + 1 234,57 x 3 = 16 302,79; VAT 20 % = 3 260,56; together 19 563,35.
    EXPECT_EQ(Frame->StatusPanel(2), QStringLiteral("Всего с НДС: 19 563,35 руб."));
    EXPECT_EQ(Frame->ChildArea()->currentSubWindow()->windowTitle(), QStringLiteral("Заказ № 1207 — Иванов"));

    AnswerFileDialogs(OrderPath("Orders", QStringLiteral("1207.kfo370")));
    ASSERT_TRUE(Frame->SaveChild(form));
    form->RegistrateItemClick();
    const QStringList costs = RegistryColumn("Cost");
    ASSERT_EQ(costs.size(), 1);
    EXPECT_DOUBLE_EQ(costs.first().toDouble(), 19563.35);
}

// Ctrl+Tab and Ctrl+PgDn in a dialog opened over an order window move between the dialog's tabs;
// the order windows behind it stay as they were.
TEST_F(OrderWindowTest, CtrlTabInADialogMovesItsTabsNotTheWindowsBehind)
{
    TOrderForm* first = NewWindow();
    TOrderForm* second = NewWindow();
    ASSERT_NE(first, second);
    ASSERT_EQ(ActiveForm(), second);
    QDialog dialog(second);
    auto* tabs = new QTabWidget(&dialog);
    auto* edit = new QLineEdit;
    tabs->addTab(edit, QStringLiteral("Реквизиты"));
    tabs->addTab(new QLineEdit, QStringLiteral("Валюта"));
    tabs->addTab(new QLineEdit, QStringLiteral("Примечания"));
    (new QVBoxLayout(&dialog))->addWidget(tabs);
    QList<int> pages;
    OnNextModal([&](QWidget*) {
        edit->setFocus();
        for (const auto& [key, modifiers] :
             {std::pair{Qt::Key_Tab, Qt::KeyboardModifiers(Qt::ControlModifier)},
              std::pair{Qt::Key_PageDown, Qt::KeyboardModifiers(Qt::ControlModifier)},
              std::pair{Qt::Key_Tab, Qt::KeyboardModifiers(Qt::ControlModifier)},
              std::pair{Qt::Key_Backtab, Qt::KeyboardModifiers(Qt::ControlModifier | Qt::ShiftModifier)}}) {
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus && dialog.isAncestorOf(focus) ? focus : static_cast<QWidget*>(&dialog), key,
                            modifiers);
            pages << tabs->currentIndex();
        }
        dialog.accept();
    });
    dialog.exec();
    EXPECT_EQ(pages, (QList<int>{1, 2, 0, 2}));
    EXPECT_EQ(ActiveForm(), second);
}

// F1 opens the Russian user guide shipped with the program at the page of the active window.
TEST_F(OrderWindowTest, F1OpensTheGuideAtThePageOfTheActiveWindow)
{
    QAction* help = Frame->FindAction(QStringLiteral("HelpItem"));
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->shortcut(), QKeySequence(Qt::Key_F1));
    help->trigger();
    ASSERT_NE(Frame->HelpViewer(), nullptr);
    EXPECT_EQ(Frame->HelpViewer()->CurrentPage(), QStringLiteral("index.html"));
    NewWindow();
    help->trigger();
    EXPECT_EQ(Frame->HelpViewer()->CurrentPage(), QStringLiteral("order.html"));
    EXPECT_TRUE(Frame->HelpViewer()->Browser()->toPlainText().startsWith(QStringLiteral("Содержание\nОкно заказа")))
        << Frame->HelpViewer()->Browser()->toPlainText().left(80).toStdString();
    EXPECT_TRUE(Frame->HelpViewer()->isVisible());
    EXPECT_TRUE(Boxes().isEmpty());
}

// After a recalculation (its question and its progress window) Ctrl+S saves at once, whichever
// widget of the order window had the focus before.
TEST_F(OrderWindowTest, CtrlSSavesAtOnceAfterARecalculation)
{
    Frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Frame.get()));
    TOrderForm* form = NewWindow();
    form->NewPosItemClick();
    form->Order().No = QStringLiteral("77");
    AnswerFileDialogs(OrderPath("Orders", QStringLiteral("77.kfo370")));
    ASSERT_TRUE(Frame->SaveChild(form));
    for (QWidget* focus : {static_cast<QWidget*>(form->ListView()), static_cast<QWidget*>(form->ConstructionInfo())}) {
        focus->setFocus();
        form->Item(QStringLiteral("RecalcItem"))->trigger();
        QApplication::processEvents();
        EXPECT_FALSE(form->WindowState().Saved);
        EXPECT_EQ(QApplication::activeWindow(), Frame.get());
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_S, Qt::ControlModifier);
        EXPECT_TRUE(form->WindowState().Saved) << focus->objectName().toStdString();
    }
}

// "Изменить позицию ..." runs the position dialog on a copy and then the fittings dialog; Cancel in
// either keeps the position as it was.
TEST_F(OrderWindowTest, ChangingAPositionsSizesGoesThroughBothDialogsOnACopy)
{
    TOrderForm* form = NewWindow();
    form->NewPosItemClick();
    const auto stored = [&] {
        TSpecStream stream;
        form->Order().Position(0).Write(stream);
        return stream.Bytes();
    };
    const QByteArray before = stored();
    const double width = form->Order().Position(0).OverallSize().Width;
    int positionRuns = 0;
    const int fittingsBefore = FittingsRuns;
    form->PositionDialog = [&](TokfConstruction& p) {
        ++positionRuns;
        TOutlineShape shape = ShapeOf(p);
        shape.Width += 100;
        p.BuildOutline(shape, p.Flugel1.DornType);
        return true;
    };
    for (bool fittingsConfirmed : {false, true}) {
        Fittings = [&](TokfConstruction&) { return fittingsConfirmed; };
        form->Item(QStringLiteral("EditPosItem"))->trigger();
        if (!fittingsConfirmed) {
            EXPECT_EQ(stored(), before);
        }
    }
    EXPECT_EQ(positionRuns, 2);
    EXPECT_EQ(FittingsRuns - fittingsBefore, 2);
    EXPECT_EQ(form->Order().Position(0).OverallSize().Width, width + 100);
    EXPECT_FALSE(form->WindowState().Saved);
}

// An order whose window is open is not archived or deleted from the registry: the question names
// the window. A window whose file went away all the same asks before it writes the file again.
TEST_F(OrderWindowTest, AnOpenOrderStaysAndAWindowWhoseFileWentAwayAsksBeforeWriting)
{
    TOrderForm* order = NewWindow();
    order->NewPosItemClick();
    order->Order().No = QStringLiteral("1208");
    const QString file = OrderPath("Orders", QStringLiteral("1208.kfo370"));
    AnswerFileDialogs(file);
    ASSERT_TRUE(Frame->SaveChild(order));
    order->RegistrateItemClick();
    Frame->HandleDeferred(WM_OPENREGISTRY);
    auto* registry = dynamic_cast<TOrderListForm*>(Frame->ActiveChild());
    ASSERT_NE(registry, nullptr);
    ASSERT_TRUE(GoToRegistryRow(registry->Table(), QStringLiteral("1208")));
    TScriptedMessages::Current().Clear();
    for (const auto& command : std::vector<std::function<void()>>{[&] { registry->MoveToArchive(); },
                                                                  [&] { registry->DeleteRegOrderItemClick(false); }}) {
        command();
        EXPECT_EQ(Boxes().value(0), QStringLiteral("Заказ открыт в окне «Заказ № 1208».\r\nЗакройте это окно, прежде "
                                                   "чем удалять заказ или переносить его в архив."));
        TScriptedMessages::Current().Clear();
        EXPECT_TRUE(QFile::exists(file));
    }
    EXPECT_EQ(RegistryColumn("No"), QStringList{QStringLiteral("1208")}); // (closes the registry table)

    QFile::remove(file); // taken away by another program
    order->ToggleAllIncluded();
    TScriptedMessages::Current().Answer(0);
    EXPECT_FALSE(Frame->SaveChild(order));
    EXPECT_EQ(Boxes().value(0), QStringLiteral("Файла заказа %1 больше нет: заказ перенесен в архив или удален.\r\n"
                                               "Сохранить заказ снова?")
                                    .arg(QDir::toNativeSeparators(file)));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(Frame->SaveChild(order)); // asked again, and confirmed
    EXPECT_TRUE(QFile::exists(file));
}

// Exit asks once about every changed document before it closes any: "Отмена" closes nothing; a
// save that fails keeps the program open with that window active; in the real dialog an unticked
// document is not saved and the others are.
TEST_F(OrderWindowTest, ExitAsksOnceForEveryChangedDocumentBeforeClosingAny)
{
    TOrderForm* saved = NewWindow();
    saved->NewPosItemClick();
    saved->Order().No = QStringLiteral("5");
    AnswerFileDialogs(OrderPath("Orders", QStringLiteral("5.kfo370")));
    ASSERT_TRUE(Frame->SaveChild(saved));
    saved->ToggleAllIncluded();
    TOrderForm* fresh = NewWindow();
    fresh->NewPosItemClick();

    TScriptedMessages::Current().Clear();
    TScriptedMessages::Current().Answer(0);
    EXPECT_FALSE(Frame->close());
    EXPECT_EQ(Boxes(), QStringList{QStringLiteral("Сохранить изменения?\r\nЗаказ № 5\r\nНовый заказ")});
    EXPECT_EQ(Frame->Children().size(), 2);
    EXPECT_FALSE(saved->WindowState().Saved);

    TScriptedMessages::Current().Clear();
    TScriptedMessages::Current().Answer(1);
    AnswerFileDialogs(QString()); // the new order's save-as is cancelled
    EXPECT_FALSE(Frame->close());
    EXPECT_EQ(Frame->Children().size(), 2);
    EXPECT_EQ(ActiveForm(), fresh);
    EXPECT_TRUE(saved->WindowState().Saved);

    saved->ToggleAllIncluded();
    TScriptedMessages::Current().Clear();
    TQtMessages boxes;
    InstallMessageHandler(&boxes);
    QStringList listed;
    OnNextModal([&](QWidget* w) {
        auto* dialog = qobject_cast<TSaveChangesDlg*>(w);
        ASSERT_NE(dialog, nullptr);
        for (int i = 0; i < dialog->List->count(); ++i)
            listed << dialog->List->item(i)->text();
        dialog->List->item(1)->setCheckState(Qt::Unchecked);
        dialog->SaveBut->click();
    });
    const bool closed = Frame->close();
    InstallMessageHandler(&TScriptedMessages::Current());
    EXPECT_TRUE(closed);
    EXPECT_EQ(listed, (QStringList{QStringLiteral("Заказ № 5"), QStringLiteral("Новый заказ")}));
    EXPECT_TRUE(Boxes().isEmpty());
    TokfOrder reread;
    ASSERT_TRUE(reread.LoadFromFile(OrderPath("Orders", QStringLiteral("5.kfo370"))));
    EXPECT_TRUE(reread.Position(0).Included); // the last change (included again) was saved
}

} // namespace
