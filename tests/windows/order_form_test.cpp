/*
 * Drives order windows inside the fixture's frame and checks what a user would see: window titles,
 * list cells, status panels, message-box texts, file locks and files on disk. Each test makes
 * windows with NewWindow or Frame->OpenFiles. It queues answers for message boxes with
 * TScriptedMessages::Current().Answer and for file dialogs with AnswerFileDialogs, then reads
 * Boxes() for the texts shown. Answers are queued before the call that asks and are taken in queue
 * order. Posted work, such as a header run or a recalculation question, shows up only after
 * QApplication::processEvents.
 */
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTest>

#include "config/window_requests.h"
#include "model/order_numbers.h"
#include "model/order_registry.h"
#include "foundation/document_lock.h"
#include "foundation/ole_date.h"
#include "windows/order_window_fixture.h"
#include "windows/position_list_model.h"

namespace {

// Reads the cell through the model's display role, so it sees the same formatted text the list
// view shows rather than the raw field.
QString Cell(TOrderForm* form, int row, int column)
{
    return form->ListModel()->index(row, column).data().toString();
}
// The inclusion box lives in column 0 only, so the row's check state is read there; anything other
// than Qt::Checked, a partial state included, counts as unchecked.
bool Checked(TOrderForm* form, int row)
{
    return form->ListModel()->index(row, 0).data(Qt::CheckStateRole).toInt() == Qt::Checked;
}

// A fresh window counts as saved, so closing it asks nothing. Once a position is added, closing
// asks first, and both a Cancel and a cancelled save-as dialog keep the window open.
TEST_F(OrderWindowTest, ANewWindowClosesSilentlyUntilItChangesAndARefusalKeepsTheFrameOpen)
{
    TOrderForm* form = NewWindow();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->WindowState().FileName, QStringLiteral("NewOrder.kfo370"));
    EXPECT_TRUE(form->WindowState().IsNew);
    EXPECT_TRUE(form->WindowState().Saved);
    EXPECT_EQ(Frame->ChildArea()->currentSubWindow()->windowTitle(), QStringLiteral("NewOrder.kfo370"));
    // The settings' defaults with the systems' base colours and a snapshot of the rates.
    EXPECT_EQ(form->Order().FurnSys, QStringLiteral("100"));
    EXPECT_EQ(form->Order().FurnColor, QStringLiteral("SR"));
    EXPECT_EQ(form->Order().Currencies.Count(), 3);
    // Save and Print stay disabled for an unchanged empty order; adding a position later enables
    // Save.
    EXPECT_FALSE(Frame->SaveAction()->isEnabled());
    EXPECT_FALSE(Frame->PrintButAction()->isEnabled());
    // With Saved still true the close goes through without any question, so Boxes() stays empty.
    Frame->CloseItemClick();
    EXPECT_TRUE(Frame->Children().isEmpty());
    EXPECT_TRUE(Boxes().isEmpty());
    EXPECT_EQ(PricingContext().Rates, nullptr); // no context points at a freed order
    // Money outside any document shows the plain defaults again.
    EXPECT_EQ(Formats().CurrencySymbol(), QString());
    EXPECT_EQ(Formats().CurrencyDecimals(), 2);

    form = NewWindow();
    // Adding a position marks the window changed, which both enables Save and makes the next close
    // ask.
    form->NewPosItemClick();
    ASSERT_EQ(form->Order().PositionCount(), 1);
    EXPECT_FALSE(form->WindowState().Saved);
    EXPECT_TRUE(Frame->SaveAction()->isEnabled());
    // Cancel keeps the window, and with it the frame: the application keeps running.
    TScriptedMessages::Current().Answer(0);
    // QWidget::close returns false when the close event is ignored, which is how a child's refusal
    // shows at the frame.
    EXPECT_FALSE(Frame->close());
    EXPECT_EQ(Boxes(), QStringList{QStringLiteral("Сохранить заказ?")});
    EXPECT_EQ(TScriptedMessages::Current().Shown().front().Kind, QStringLiteral("YesNoCancel"));
    EXPECT_EQ(Frame->Children().size(), 1);
    // Yes on a new order runs save-as; a cancelled dialog keeps the window too.
    AnswerFileDialogs(QString());
    // Answer 1 is queued before the close so that the question takes it and then runs save-as,
    // which gets the empty path.
    TScriptedMessages::Current().Answer(1);
    Frame->CloseItemClick();
    EXPECT_EQ(Frame->Children().size(), 1);
    // With answer 2 the window closes, leaving the frame with no children.
    TScriptedMessages::Current().Answer(2);
    Frame->CloseItemClick();
    EXPECT_TRUE(Frame->Children().isEmpty());
}

TEST_F(OrderWindowTest, TheListShowsWholeSizesMoneyInTheOrderCurrencyAndTheCurrentPosition)
{
    Frame->SetStatusPanel(0, QStringLiteral("Заказов: 4")); // left by the registry window
    Frame->SetStatusPanel(3, QStringLiteral("чужой текст")); // another child's
    TOrderForm* form = NewWindow();
    for (int i = 0; i < 3; ++i)
        form->NewPosItemClick();
    ASSERT_EQ(form->Order().PositionCount(), 3);
    // Each added position becomes the current one, so after three additions the current index is
    // the last row, 2.
    EXPECT_EQ(form->WindowState().CurrentIndex, 2);
    // Position numbers are zero-padded to three digits, so row 1 shows 002.
    EXPECT_EQ(Cell(form, 1, TPositionListModel::colPosNo), QStringLiteral("002"));
    // Sizes and quantity are shown as whole numbers with no decimal part.
    EXPECT_EQ(Cell(form, 1, TPositionListModel::colWidth), QStringLiteral("700"));
    EXPECT_EQ(Cell(form, 1, TPositionListModel::colHeight), QStringLiteral("1400"));
    EXPECT_EQ(Cell(form, 1, TPositionListModel::colNumber), QStringLiteral("1"));
    const TokfConstruction& second = form->Order().Position(1);
    // The price cell must match FormatMoney with four decimals and the order's currency symbol,
    // the same values the global formats take while this window is active.
    EXPECT_EQ(Cell(form, 1, TPositionListModel::colPrice),
              Formats().FormatMoney(second.Price, 4, QStringLiteral("руб.")));
    EXPECT_TRUE(Cell(form, 1, TPositionListModel::colCost).endsWith(QStringLiteral(" руб.")));
    // The part after the decimal comma must be four digits plus the symbol: a cost such as 12,3400
    // руб. passes, while 12,34 руб. would not.
    EXPECT_EQ(Cell(form, 1, TPositionListModel::colCost).section(u',', 1).size(), QStringLiteral("0000 руб.").size());
    EXPECT_TRUE(Checked(form, 1));
    EXPECT_EQ(Formats().CurrencySymbol(), QStringLiteral("руб."));
    EXPECT_EQ(Formats().CurrencyDecimals(), 4);
    // Panel 1 counts the positions. Panels 0 and 3, filled earlier by other windows, are cleared
    // once the order window takes the status bar.
    EXPECT_EQ(Frame->StatusPanel(1), QStringLiteral("Позиций: 3"));
    EXPECT_EQ(Frame->StatusPanel(0), QString());
    EXPECT_EQ(Frame->StatusPanel(3), QString());

    const QStringList info = form->ConstructionInfo()->toPlainText().split(u'\n');
    ASSERT_GE(info.size(), 8);
    EXPECT_EQ(info[0], QStringLiteral("Фурнитура: Зеравед Классик"));
    EXPECT_EQ(info[1], QStringLiteral("Профиль: Планки ПВХ, ось цапфы 13 мм"));
    EXPECT_TRUE(info[4].startsWith(QStringLiteral("Дорнмасс (ств 1 / ств 2): "))) << info[4].toStdString();

    // Header replaces the header dialog: it edits the order in place, leaves the price flag alone
    // and returns true, as an accepted dialog would.
    Header = [](TokfOrder& order, bool&) {
        order.No = QStringLiteral("17");
        order.Customer = QStringLiteral("Петров");
        return true;
    };
    form->PropertyItemClick();
    // After the header is accepted, status field 0 shows the number and field 1 the customer, and
    // the proposed file name follows the number.
    EXPECT_EQ(form->StatusText(0), QStringLiteral("17"));
    EXPECT_EQ(form->StatusText(1), QStringLiteral("Петров"));
    EXPECT_EQ(form->ProposedFileName(), QStringLiteral("17"));
}

TEST_F(OrderWindowTest, IncludedFlagsTheHeaderToggleSortingAndMovingRows)
{
    TOrderForm* form = NewWindow();
    // Emitting sectionClicked directly acts like a click on the header of the included column.
    form->ListView()->header()->sectionClicked(TPositionListModel::colIncluded);
    EXPECT_TRUE(form->WindowState().Saved); // an empty list: nothing to toggle

    for (int i = 0; i < 3; ++i)
        form->NewPosItemClick();
    TokfOrder& order = form->Order();
    // Numbers and names are set directly on the order, bypassing the model. Their text order then
    // differs from their numeric order or their order without regard to case, which the sorts
    // below rely on.
    order.Position(0).PosNo = QStringLiteral("9");
    order.Position(1).PosNo = QStringLiteral("10");
    order.Position(2).PosNo = QStringLiteral("1");
    order.Position(0).Name = QStringLiteral("б");
    order.Position(1).Name = QStringLiteral("Б");
    order.Position(2).Name = QStringLiteral("a");

    // Writing the check state through the model clears the position's Included flag, so the view
    // and the order share one state.
    form->ListModel()->setData(form->ListModel()->index(1, 0), Qt::Unchecked, Qt::CheckStateRole);
    EXPECT_FALSE(order.Position(1).Included);
    // "[..]": every row gets the opposite of the first row's state.
    form->ListView()->header()->sectionClicked(TPositionListModel::colIncluded);
    // Row 0 was checked, so all three rows become unchecked, including row 1, which already was.
    EXPECT_FALSE(Checked(form, 0) || Checked(form, 1) || Checked(form, 2));
    EXPECT_FALSE(order.AnyIncluded());
    // From all unchecked, the same rule checks all three.
    form->ToggleAllIncluded();
    EXPECT_EQ(order.CountIncluded(), 3);

    // Space on the current row ticks its box.
    form->ListView()->setFocus();
    // The current row is still the last one added, so Space unticks it and the count drops from 3
    // to 2.
    QTest::keyClick(form->ListView(), Qt::Key_Space);
    EXPECT_EQ(order.CountIncluded(), 2);

    // Reads one column for all three rows, top to bottom, after each reordering.
    auto column = [&](int c) {
        return QStringList{Cell(form, 0, c), Cell(form, 1, c), Cell(form, 2, c)};
    };
    form->ListView()->header()->sectionClicked(TPositionListModel::colPosNo); // as text: "10" before "9"
    EXPECT_EQ(column(TPositionListModel::colPosNo), (QStringList{QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("9")}));
    form->SortNameItemClick(); // byte-wise: Latin, then "Б" (0xC1) before "б" (0xE1)
    EXPECT_EQ(column(TPositionListModel::colName), (QStringList{QStringLiteral("a"), QStringLiteral("Б"), QStringLiteral("б")}));

    // Moving row 0 to index 2 takes "a" from the front and puts it last, shifting the other two
    // rows up.
    form->MoveEntry(0, 2);
    EXPECT_EQ(column(TPositionListModel::colName), (QStringList{QStringLiteral("Б"), QStringLiteral("б"), QStringLiteral("a")}));
    EXPECT_EQ(form->WindowState().CurrentIndex, 2);

    // Select all selects whole rows, so selectedRows counts three, one per position.
    form->SelectAllItemClick();
    EXPECT_EQ(form->ListView()->selectionModel()->selectedRows().size(), 3);
}

TEST_F(OrderWindowTest, ARecalculationErrorRestoresThePositionAndStopsTheRun)
{
    TOrderForm* form = NewWindow();
    for (int i = 0; i < 5; ++i)
        form->NewPosItemClick();
    TokfOrder& order = form->Order();
    std::vector<TMoney> computed;
    // The prices computed at creation are kept, then every price is overwritten with 1.2345, so a
    // recalculated position can be told apart from one that was left alone.
    for (int i = 0; i < 5; ++i) {
        computed.push_back(order.Position(i).Price);
        order.Position(i).Price = TMoney::Parse(QStringLiteral("1.2345"));
    }
    // An unknown article id in the first item of Flugel1's complect makes the third position's
    // recalculation fail.
    order.Position(2).Flugel1.Complect->Item(0).ID = QStringLiteral("NO-SUCH-ARTICLE");
    TScriptedMessages::Current().Clear();

    // Two boxes: the confirmation, then the error, whose text ends with the failing position's
    // number after CRLF.
    form->RecalcItemClick();
    ASSERT_EQ(Boxes().size(), 2);
    EXPECT_EQ(Boxes()[0], QStringLiteral("Пересчитать выделенные изделия с текущими установками?"));
    EXPECT_TRUE(Boxes()[1].endsWith(QStringLiteral("\r\n[Позиция: 003]"))) << Boxes()[1].toStdString();
    // Positions 0 and 1 were recalculated before the failure and hold their computed prices again.
    EXPECT_EQ(order.Position(0).Price, computed[0]);
    EXPECT_EQ(order.Position(1).Price, computed[1]);
    // The third is back as it was, item included; the rest were not reached.
    EXPECT_EQ(order.Position(2).Price, TMoney::Parse(QStringLiteral("1.2345")));
    EXPECT_EQ(order.Position(2).Flugel1.Complect->Item(0).ID, QStringLiteral("NO-SUCH-ARTICLE"));
    EXPECT_EQ(order.Position(3).Price, TMoney::Parse(QStringLiteral("1.2345")));
    // The list refreshes after the stopped run, and row 0 shows the recalculated price in the
    // usual price format.
    EXPECT_EQ(Cell(form, 0, TPositionListModel::colPrice), Formats().FormatMoney(computed[0], 4, QStringLiteral("руб.")));

    // Nothing included: no price changes, yet the order counts as changed.
    ClearRegistry();
    // With all five included, the toggle unticks every row, so the run that follows has nothing to
    // recalculate.
    form->ToggleAllIncluded();
    order.Position(2).Flugel1.Complect->Item(0).ID = QString();
    TScriptedMessages::Current().Clear();
    form->RecalcItemClick();
    // Only the confirmation is shown, with no error box, since no position is recalculated.
    EXPECT_EQ(Boxes().size(), 1);
    EXPECT_EQ(order.Position(3).Price, TMoney::Parse(QStringLiteral("1.2345")));
}

TEST_F(OrderWindowTest, AHeaderChangingThePriceSettingsAsksForARecalculation)
{
    TOrderForm* form = NewWindow();
    // This header switches the order to currency 2 and reports a change that affects prices.
    Header = [](TokfOrder& order, bool& priceChanged) {
        order.Currency = 2;
        priceChanged = true;
        return true;
    };
    form->PropertyItemClick(); // no positions: nothing to recalculate
    EXPECT_TRUE(Boxes().isEmpty());
    // The pricing context and the money formats follow the new currency at once, and the change
    // alone marks the window unsaved.
    EXPECT_EQ(PricingContext().Currency, 2);
    EXPECT_EQ(Formats().CurrencySymbol(), QStringLiteral("EUR"));
    EXPECT_FALSE(form->WindowState().Saved);

    form->NewPosItemClick();
    TScriptedMessages::Current().Clear();
    TScriptedMessages::Current().Answer(1); // the warning
    TScriptedMessages::Current().Answer(0); // the recalculation's question, declined
    // With a position present the header change shows the warning. The recalculation question is
    // posted rather than asked inside PropertyItemClick, so only the warning is in Boxes() until
    // events run.
    form->PropertyItemClick();
    EXPECT_EQ(Boxes(), QStringList{QStringLiteral("Были изменены настройки, влияющие на цену изделий.\r\n"
                                                  "Для корректной работы необходимо пересчитать заказ!")});
    QApplication::processEvents(); // the posted recalculation
    EXPECT_EQ(Boxes().last(), QStringLiteral("Пересчитать выделенные изделия с текущими установками?"));

    // A new order window runs its header once it is shown.
    HeaderRuns = 0;
    Header = {};
    NewWindow();
    QApplication::processEvents();
    EXPECT_EQ(HeaderRuns, 1);
}

TEST_F(OrderWindowTest, ARegisteredNumberIsRefusedForANewOrderWithItsDateAndTheHeaderReopens)
{
    TokfOrder registered;
    registered.No = QStringLiteral("A-1");
    registered.Date = ToOleDate(QDate(2026, 3, 4));
    RegisterOrder(registered, OrderPath("Orders", QStringLiteral("A-1.kfo370")), QString());

    TOrderForm* form = NewWindow();
    QApplication::processEvents();
    HeaderRuns = 0;
    // The dialog answer would save under a-1; the number check must stop the save before any file
    // is written.
    AnswerFileDialogs(OrderPath("Orders", QStringLiteral("a-1.kfo370")));
    EXPECT_FALSE(Frame->SaveChild(form)); // no number yet
    // Lowercase a-1 still collides with the registered A-1, so the comparison ignores case, and
    // the box gives the registered date as 04.03.2026.
    form->Order().No = QStringLiteral("a-1");
    EXPECT_FALSE(Frame->SaveChild(form));
    EXPECT_EQ(Boxes(), (QStringList{QStringLiteral("Не указан номер заказа!"),
                                    QStringLiteral("Заказ с номером a-1 был зарегистрирован 04.03.2026!\r\n"
                                                   "Укажите другой номер заказа.")}));
    // Each refusal reopens the header as posted work, so two runs are counted once events are
    // processed, and the window stays new.
    QApplication::processEvents();
    EXPECT_EQ(HeaderRuns, 2);
    EXPECT_FALSE(QFile::exists(OrderPath("Orders", QStringLiteral("a-1.kfo370"))));
    EXPECT_TRUE(form->WindowState().IsNew);

    // The registered order itself saves under its number.
    const QString path = WriteOrderFile(OrderPath("Orders", QStringLiteral("A-1.kfo370")), QStringLiteral("A-1"), 1);
    AnswerFileDialogs(path);
    Frame->OpenFiles(1);
    TOrderForm* own = ActiveForm();
    ASSERT_NE(own, form);
    TScriptedMessages::Current().Clear();
    EXPECT_TRUE(Frame->SaveChild(own));
    EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join(u'|').toStdString();
}

TEST_F(OrderWindowTest, SaveAsWritesIntoTheOrdersFolderWhateverFolderWasChosen)
{
    TOrderForm* form = NewWindow();
    form->Order().No = QStringLiteral("Ш/12");
    form->NewPosItemClick();
    // The slash in Ш/12 becomes an underscore in the proposed file name.
    EXPECT_EQ(form->ProposedFileName(), QStringLiteral("Ш_12"));
    // The dialog returns a path in Foreign, yet the file must land in Orders under the same name.
    AnswerFileDialogs(OrderPath("Foreign", QStringLiteral("Ш_12.kfo370")));
    EXPECT_TRUE(Frame->SaveChild(form));
    EXPECT_EQ(DialogTitles, QStringList{QStringLiteral("Сохранить заказ...")});
    const QString target = OrderPath("Orders", QStringLiteral("Ш_12.kfo370"));
    EXPECT_EQ(form->WindowState().FileName, target);
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_FALSE(QFile::exists(OrderPath("Foreign", QStringLiteral("Ш_12.kfo370"))));
    EXPECT_FALSE(form->WindowState().IsNew);
    EXPECT_TRUE(form->WindowState().Saved);
    EXPECT_FALSE(Frame->SaveAction()->isEnabled());
    EXPECT_EQ(Frame->ChildArea()->currentSubWindow()->windowTitle(), target);
    // The last-number store and SavedNumber keep the order number with its slash, not the file
    // name.
    EXPECT_EQ(ReadLastNumber(), QStringLiteral("Ш/12"));
    EXPECT_EQ(form->WindowState().SavedNumber, QStringLiteral("Ш/12"));
    EXPECT_TRUE(RegistryColumn("No").isEmpty()); // AutoReg is off

    TokfOrder back;
    // Reading the written file back shows that the single position reached the disk.
    ASSERT_TRUE(back.LoadFromFile(target));
    EXPECT_EQ(back.PositionCount(), 1);
}

// One row of the rename table: the answers queued for the two questions, whether the target
// already exists, and the expected save result and file.
struct TRenameCase
{
    const char* Name;
    int Rename;            // the answer to the rename question
    // When set, 8.kfo370 exists before the save and holds an order numbered "other" with two
    // positions.
    bool TargetExists;
    int Overwrite;         // the answer to the overwrite question
    // What SaveChild must return, and also the window's Saved flag afterwards.
    bool Saved;
    const char* FileAfter; // the window's file afterwards
};

// Lets gtest print a failing parameter by its case name.
void PrintTo(const TRenameCase& c, std::ostream* os) { *os << c.Name; }

// The window fixture combined with the case table, so each TRenameCase runs the same test body.
class RenameOnSave : public OrderWindowTest, public ::testing::WithParamInterface<TRenameCase>
{
};

TEST_P(RenameOnSave, FollowsTheQuestions)
{
    const TRenameCase c = GetParam();
    // The window opens 7.kfo370, then its number changes to 8, which makes the save ask about
    // renaming.
    const QString old = WriteOrderFile(OrderPath("Orders", QStringLiteral("7.kfo370")), QStringLiteral("7"), 1);
    const QString renamed = OrderPath("Orders", QStringLiteral("8.kfo370"));
    if (c.TargetExists)
        WriteOrderFile(renamed, QStringLiteral("other"), 2);
    AnswerFileDialogs(old);
    Frame->OpenFiles(1);
    TOrderForm* form = ActiveForm();
    ASSERT_NE(form, nullptr);
    Header = [](TokfOrder& order, bool&) {
        order.No = QStringLiteral("8");
        return true;
    };
    form->PropertyItemClick();
    AnswerFileDialogs(OrderPath("Foreign", QStringLiteral("8.kfo370"))); // the rename dialog
    TScriptedMessages::Current().Clear();
    // Both answers are always queued; the overwrite answer matters only when the rename finds
    // 8.kfo370 taken.
    TScriptedMessages::Current().Answer(c.Rename);
    TScriptedMessages::Current().Answer(c.Overwrite);
    EXPECT_EQ(Frame->SaveChild(form), c.Saved) << c.Name;
    EXPECT_EQ(Boxes().value(0), QStringLiteral("Изменился номер заказа. Переименовать файл согласно нового номера?"));
    // The window ends on 8.kfo370 when the rename goes through, and stays on 7.kfo370 when the
    // rename is declined or overwriting is refused.
    EXPECT_EQ(form->WindowState().FileName, OrderPath("Orders", QString::fromLatin1(c.FileAfter))) << c.Name;
    EXPECT_EQ(form->WindowState().Saved, c.Saved) << c.Name;
    // The window holds the lock of the file it shows, and of no other.
    EXPECT_FALSE(DocumentLockHolder(form->WindowState().FileName).isEmpty()) << c.Name;
    // Whichever of the two files the window does not show must have no lock holder.
    const QString left = form->WindowState().FileName == old ? renamed : old;
    EXPECT_TRUE(DocumentLockHolder(left).isEmpty()) << c.Name;
    TokfOrder atOld;
    if (QFile::exists(old)) {
        ASSERT_TRUE(atOld.LoadFromFile(old));
        EXPECT_EQ(atOld.No, QStringLiteral("8")) << c.Name; // written before any move
    }
    TokfOrder atNew;
    if (QFile::exists(renamed)) {
        ASSERT_TRUE(atNew.LoadFromFile(renamed));
        // 8.kfo370 holds the new order only after both yes answers; otherwise it still holds the
        // "other" order written before the save.
        EXPECT_EQ(atNew.No, c.Rename && c.Overwrite ? QStringLiteral("8") : QStringLiteral("other")) << c.Name;
    }
    // The last number becomes 8 only when the save succeeds; in the kept case nothing is stored.
    EXPECT_EQ(ReadLastNumber(), c.Saved ? std::optional<QString>(QStringLiteral("8")) : std::nullopt) << c.Name;
}

// Four cases: the rename declined, a rename to a free name, a rename over an existing file, and a
// rename refused at the overwrite question, which is the only case where the save fails. The last
// lambda names each instance after its case.
INSTANTIATE_TEST_SUITE_P(
    Cases, RenameOnSave,
    ::testing::Values(TRenameCase{"declined", 0, false, 1, true, "7.kfo370"},
                      TRenameCase{"accepted", 1, false, 1, true, "8.kfo370"},
                      TRenameCase{"overwritten", 1, true, 1, true, "8.kfo370"},
                      TRenameCase{"kept", 1, true, 0, false, "7.kfo370"}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(OrderWindowTest, AnOrderFromTheArchiveGoesBackToTheOrdersFolderWhenSaved)
{
    const QString archived = WriteOrderFile(OrderPath("Archive", QStringLiteral("5.kfo370")), QStringLiteral("5"), 1);
    AnswerFileDialogs(archived);
    Frame->OpenFiles(1);
    TOrderForm* form = ActiveForm();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->WindowState().FileName, archived);
    // Saving moves the order from Archive to Orders. The archived file is gone and the window
    // follows the new path, while the last number stays unset because the number itself did not
    // change.
    EXPECT_TRUE(Frame->SaveChild(form));
    EXPECT_EQ(form->WindowState().FileName, OrderPath("Orders", QStringLiteral("5.kfo370")));
    EXPECT_FALSE(QFile::exists(archived));
    EXPECT_TRUE(QFile::exists(OrderPath("Orders", QStringLiteral("5.kfo370"))));
    EXPECT_EQ(ReadLastNumber(), std::nullopt); // the number did not change
}

TEST_F(OrderWindowTest, AutoRegRegistersOnSaveAndARenumberedOrderUpdatesItsRow)
{
    // With AutoReg on, a successful save also writes the order's row into the registry.
    Settings->AutoReg = true;
    TOrderForm* form = NewWindow();
    form->Order().No = QStringLiteral("R-1");
    form->Order().Customer = QStringLiteral("Сидоров");
    form->NewPosItemClick();
    AnswerFileDialogs(OrderPath("Orders", QStringLiteral("R-1.kfo370")));
    ASSERT_TRUE(Frame->SaveChild(form));
    EXPECT_EQ(RegistryColumn("No"), QStringList{QStringLiteral("R-1")});
    // The stored file name is the bare file name, upper-cased and prefixed with %, without its
    // folder.
    EXPECT_EQ(RegistryColumn("OrderFile"), QStringList{QStringLiteral("%R-1.KFO370")});
    EXPECT_EQ(RegistryColumn("Customer"), QStringList{QStringLiteral("Сидоров")});
    TTable& registry = Dm->T_OrderList;
    registry.Open();
    // The registry's Cost equals the order's total with NDS, which is non-zero here because the
    // order has a priced position.
    EXPECT_EQ(registry.FieldByName(QStringLiteral("Cost")).AsCurrency(), form->Order().TotalWithNDS());
    EXPECT_FALSE(form->Order().TotalWithNDS().IsZero());
    registry.Close();

    // Renumbering a saved order asks about renaming, and answer 0 keeps the file. The registry row
    // then changes to R-2 rather than a second row being added.
    form->Order().No = QStringLiteral("R-2");
    TScriptedMessages::Current().Answer(0); // keep the file name
    ASSERT_TRUE(Frame->SaveChild(form));
    EXPECT_EQ(RegistryColumn("No"), QStringList{QStringLiteral("R-2")});
    EXPECT_EQ(form->WindowState().SavedNumber, QStringLiteral("R-2"));

    // The menu's registration asks first and refuses an order without a file.
    TScriptedMessages::Current().Clear();
    // Registration from the menu asks its question first.
    form->RegistrateItemClick();
    EXPECT_EQ(Boxes(), QStringList{QStringLiteral("Зарегистрировать заказ / обновить данные в реестре?")});
    TOrderForm* fresh = NewWindow();
    fresh->Order().No = QStringLiteral("R-3");
    TScriptedMessages::Current().Clear();
    // A window that was never saved has no file, so registration shows an error box and the
    // registry keeps its single R-2 row.
    fresh->RegistrateItemClick();
    EXPECT_EQ(TScriptedMessages::Current().Shown().front().Kind, QStringLiteral("Error"));
    EXPECT_EQ(RegistryColumn("No"), QStringList{QStringLiteral("R-2")});
}

TEST_F(OrderWindowTest, AFailedWriteStopsTheSaveBeforeAnythingElse)
{
    Settings->AutoReg = true;
    // The order comes from Archive, so a successful save would move it to Orders and register it;
    // the failed write must do neither.
    const QString path = WriteOrderFile(OrderPath("Archive", QStringLiteral("9.kfo370")), QStringLiteral("9"), 1);
    AnswerFileDialogs(path);
    Frame->OpenFiles(1);
    TOrderForm* form = ActiveForm();
    ASSERT_NE(form, nullptr);
    // Toggling the flags marks the window changed, so SaveChild really writes.
    form->ToggleAllIncluded();
    // The file's place is taken by a folder: the order cannot be written there.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path));
    TScriptedMessages::Current().Clear();
    EXPECT_FALSE(Frame->SaveChild(form));
    // A single error box, beginning with the failure text and then the reason in parentheses after
    // CRLF.
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_TRUE(Boxes()[0].startsWith(QStringLiteral("Ошибка сохранения заказа!\r\n("))) << Boxes()[0].toStdString();
    EXPECT_FALSE(form->WindowState().Saved);
    EXPECT_EQ(form->WindowState().FileName, path);
    EXPECT_FALSE(QFile::exists(OrderPath("Orders", QStringLiteral("9.kfo370"))));
    EXPECT_TRUE(RegistryColumn("No").isEmpty());
}

TEST_F(OrderWindowTest, OpeningTwiceActivatesTheWindowAndABrokenFileLeavesNone)
{
    const QString path = WriteOrderFile(OrderPath("Orders", QStringLiteral("1.kfo370")), QStringLiteral("1"), 2);
    AnswerFileDialogs(path);
    Frame->OpenFiles(1);
    TOrderForm* first = ActiveForm();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Order().PositionCount(), 2);
    EXPECT_TRUE(first->WindowState().Saved);
    // A second window becomes active. Opening the same path again then brings the first window
    // forward instead of adding a third.
    NewWindow();
    Frame->OpenFiles(1);
    EXPECT_EQ(Frame->Children().size(), 2);
    EXPECT_EQ(ActiveForm(), first);

    const QString broken = OrderPath("Orders", QStringLiteral("broken.kfo370"));
    // A file whose text is not an order makes the load fail; no window is added and the last box
    // reports the load error.
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("not an order");
    f.close();
    AnswerFileDialogs(broken);
    TScriptedMessages::Current().Clear();
    Frame->OpenFiles(1);
    EXPECT_EQ(Frame->Children().size(), 2);
    ASSERT_FALSE(Boxes().isEmpty());
    EXPECT_TRUE(Boxes().last().startsWith(QStringLiteral("Ошибка загрузки заказа!"))) << Boxes().last().toStdString();
}

// Returns the whole file, or an empty array when the file cannot be opened, so a missing file
// compares equal to an empty one.
QByteArray Bytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An order file is the window's while it shows it; one that another program holds (another
// window program, a command-line rebuild) is only read and never written over.
TEST_F(OrderWindowTest, AFileHeldElsewhereOpensReadOnlyAndAWindowHoldsItsOwnFile)
{
    const QString mine = WriteOrderFile(OrderPath("Orders", QStringLiteral("2.kfo370")), QStringLiteral("2"), 1);
    AnswerFileDialogs(mine);
    Frame->OpenFiles(1);
    TOrderForm* own = ActiveForm();
    ASSERT_NE(own, nullptr);
    EXPECT_FALSE(own->WindowState().ReadOnly);
    // A second lock on the same path fails while the window holds it, and opening the file showed
    // no box.
    EXPECT_FALSE(TDocumentLock(mine).TryAcquire());
    EXPECT_TRUE(Boxes().isEmpty());

    const QString held = WriteOrderFile(OrderPath("Orders", QStringLiteral("3.kfo370")), QStringLiteral("3"), 1);
    const QByteArray before = Bytes(held);
    // This lock plays the other program's hold on 3.kfo370; reset releases it later.
    auto other = std::make_unique<TDocumentLock>(held);
    ASSERT_TRUE(other->TryAcquire());
    AnswerFileDialogs(held);
    Frame->OpenFiles(1);
    TOrderForm* form = ActiveForm();
    ASSERT_NE(form, own);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(form->WindowState().ReadOnly);
    ASSERT_EQ(Boxes().size(), 1);
    // Only the start of the box is compared: the file path and the words before the holding
    // process's name.
    EXPECT_TRUE(Boxes()[0].startsWith(QStringLiteral("Файл %1 открыт только для чтения: его изменяет процесс ").arg(held)))
        << Boxes()[0].toStdString();
    // The title carries the read-only mark after the path.
    EXPECT_EQ(Frame->ChildArea()->currentSubWindow()->windowTitle(), held + QStringLiteral(" [только чтение]"));

    // Changed, it is not saved over the file, not even when the other program let go meanwhile.
    form->ToggleAllIncluded();
    TScriptedMessages::Current().Clear();
    EXPECT_FALSE(Frame->SaveChild(form));
    // Even with the other lock released, save-as to the same path fails, because a read-only
    // window never writes over the file it opened.
    other.reset();
    AnswerFileDialogs(held);
    EXPECT_FALSE(Frame->SaveChildAs(form));
    EXPECT_EQ(Boxes().size(), 2);
    // After the two attempts, each of which showed one box, the file's bytes are unchanged and the
    // window is still unsaved.
    EXPECT_EQ(Bytes(held), before);
    EXPECT_FALSE(form->WindowState().Saved);

    // Saved as another file, the window owns that file from then on; a file another window
    // holds is refused with the holder's name.
    AnswerFileDialogs(mine);
    TScriptedMessages::Current().Clear();
    // mine is locked by the first window, so save-as to it is refused with a box about another
    // process.
    EXPECT_FALSE(Frame->SaveChildAs(form));
    ASSERT_EQ(Boxes().size(), 1);
    EXPECT_TRUE(Boxes()[0].contains(QStringLiteral("изменяет другой процесс"))) << Boxes()[0].toStdString();
    const QString copy = OrderPath("Orders", QStringLiteral("3-копия.kfo370"));
    AnswerFileDialogs(copy);
    // Saving to a free path clears ReadOnly, retitles the window and moves the lock: the copy is
    // now held and 3.kfo370 can be locked again.
    EXPECT_TRUE(Frame->SaveChildAs(form));
    EXPECT_FALSE(form->WindowState().ReadOnly);
    EXPECT_EQ(Frame->ChildArea()->currentSubWindow()->windowTitle(), copy);
    EXPECT_FALSE(TDocumentLock(copy).TryAcquire());
    EXPECT_TRUE(TDocumentLock(held).TryAcquire());

    // A closed window lets its file go.
    Frame->CloseAllItemClick();
    EXPECT_TRUE(TDocumentLock(mine).TryAcquire());
    EXPECT_TRUE(TDocumentLock(copy).TryAcquire());
}

TEST_F(OrderWindowTest, PositionsCopiedToAnotherWindowAndAddedFromAFile)
{
    TOrderForm* source = NewWindow();
    for (int i = 0; i < 3; ++i)
        source->NewPosItemClick();
    source->ListView()->selectionModel()->select(source->ListModel()->index(0, 0),
                                                QItemSelectionModel::Select | QItemSelectionModel::Rows);
    // Copy is enabled once a row is selected.
    ASSERT_TRUE(source->Item(QStringLiteral("CopyItem"))->isEnabled());
    source->CopyItemClick();

    TOrderForm* target = NewWindow();
    target->NewPosItemClick();
    EXPECT_TRUE(target->Item(QStringLiteral("PasteItem"))->isEnabled());
    TScriptedMessages::Current().Clear();
    target->PasteItemClick();
    // After the paste the target has three positions; the pasted ones keep the numbers 001 and 003
    // and the prices they had in the source.
    ASSERT_EQ(target->Order().PositionCount(), 3);
    EXPECT_EQ(target->Order().Position(1).PosNo, QStringLiteral("001"));
    EXPECT_EQ(target->Order().Position(2).PosNo, QStringLiteral("003"));
    EXPECT_EQ(target->Order().Position(2).Price, source->Order().Position(2).Price);
    EXPECT_TRUE(Boxes().isEmpty()); // same currency and rates: nothing to recalculate

    const QString file = WriteOrderFile(OrderPath("Foreign", QStringLiteral("other.kfo370")), QStringLiteral("other"), 2);
    AnswerFileDialogs(file);
    TScriptedMessages::Current().Answer(1); // the warning
    TScriptedMessages::Current().Answer(0); // the posted recalculation, declined
    // Merging appends the file's two positions after the three, keeping their numbers and pointing
    // their Order back at the target order.
    target->MergeItemClick();
    ASSERT_EQ(target->Order().PositionCount(), 5);
    EXPECT_EQ(target->Order().Position(3).PosNo, QStringLiteral("001"));
    EXPECT_EQ(target->Order().Position(3).Order, &target->Order());
    // A merge shows only the second sentence of the price warning; the recalculation question
    // follows once events run.
    EXPECT_EQ(Boxes(), QStringList{QStringLiteral("Для корректной работы необходимо пересчитать заказ!")});
    QApplication::processEvents();
    EXPECT_EQ(Boxes().last(), QStringLiteral("Пересчитать выделенные изделия с текущими установками?"));
}

TEST_F(OrderWindowTest, TheWindowMenusJoinTheFrameAndTheRegistryOpensItsOrdersInOrderWindows)
{
    NewWindow();
    QStringList titles;
    // Only visible top-level menu actions are listed, so a menu that stays hidden, such as Сервис
    // below, is left out.
    for (QAction* a : Frame->menuBar()->actions())
        if (a->isVisible())
            titles << a->text();
    EXPECT_EQ(titles, (QStringList{QStringLiteral("&Файл"), QStringLiteral("&Редактировать"), QStringLiteral("&Заказ"),
                                   QStringLiteral("&Установки"), QStringLiteral("&Окно"), QStringLiteral("&Помощь")}));
    EXPECT_EQ(Frame->FindAction(QStringLiteral("NewItem"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
    EXPECT_EQ(ActiveForm()->Item(QStringLiteral("RecalcItem"))->shortcut(), QKeySequence(QStringLiteral("Ctrl+R")));
    // Recalculation is disabled while the order has no positions.
    EXPECT_FALSE(ActiveForm()->Item(QStringLiteral("RecalcItem"))->isEnabled());

    // Ctrl+N in the frame makes another order window.
    Frame->activateWindow();
    // The key reaches the frame's shortcuts only once the frame is the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(Frame.get()));
    QTest::keyClick(Frame.get(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(Frame->Children().size(), 2);

    // The application's factory makes selection windows too.
    TChildWindow* selection = Factory.App.NewSelectionWindow(*Frame, nullptr);
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->Kind(), TChildKind::Selection);
    delete selection->Widget();

    // "Реестр" opens the registry window, whose order opens in an order window of its own.
    const QString path = WriteOrderFile(OrderPath("Orders", QStringLiteral("31.kfo370")), QStringLiteral("31"), 1);
    TokfOrder registered;
    ASSERT_TRUE(registered.LoadFromFile(path));
    RegisterOrder(registered, path, QString());
    Frame->OrderListItemClick();
    QApplication::processEvents();
    // Two order windows and the registry window.
    ASSERT_EQ(Frame->Children().size(), 3);
    ASSERT_NE(Frame->ActiveChild(), nullptr);
    EXPECT_EQ(Frame->ActiveChild()->Kind(), TChildKind::Registry);
    // The registry's open action opens its current order, the only registered one, in a new order
    // window.
    Frame->OpenRegOrderAction()->trigger();
    QApplication::processEvents();
    ASSERT_NE(ActiveForm(), nullptr);
    EXPECT_EQ(ActiveForm()->WindowState().FileName, path);
    // Asked again, the registry brings the same window forward.
    TChildWindow* opened = ActiveForm();
    Frame->OrderListItemClick();
    QApplication::processEvents();
    Frame->OpenRegOrderAction()->trigger();
    QApplication::processEvents();
    // Four children: the registry window was brought forward rather than made again, and the order
    // window opened from it was reused.
    EXPECT_EQ(Frame->Children().size(), 4);
    EXPECT_EQ(Frame->ActiveChild(), opened);
    EXPECT_TRUE(Boxes().isEmpty()) << Boxes().join(u'|').toStdString();
}

// The dealer exports stay out of sight until the options show them; with a position included
// they ask for the format before the dialog.
TEST_F(OrderWindowTest, DealerExportsAppearWithTheSettingAndNeedAnIncludedPosition)
{
    TOrderForm* form = NewWindow();
    // The merged menus are checked by index, with Сервис third, hidden until the setting is on.
    QMenu* service = form->MergedMenus().value(2);
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->title(), QStringLiteral("Сервис"));
    EXPECT_FALSE(service->menuAction()->isVisible());

    Settings->ShowDealerExports = true;
    // UpdateMenuItems applies the setting and the order's state to the menu actions.
    Frame->UpdateMenuItems();
    EXPECT_TRUE(service->menuAction()->isVisible());
    auto* vorne = service->findChild<QAction*>(QStringLiteral("ExportVorneItem"));
    ASSERT_NE(vorne, nullptr);
    EXPECT_FALSE(vorne->isEnabled()) << "an empty order has nothing to send";

    form->NewPosItemClick();
    Frame->UpdateMenuItems();
    EXPECT_TRUE(vorne->isEnabled());
    TScriptedMessages::Current().Clear();
    // Answer 0 declines, and only the question's text is checked.
    TScriptedMessages::Current().Answer(0);
    vorne->trigger();
    EXPECT_EQ(Boxes().value(0), QStringLiteral("Экспортировать данные в формат \"Ворне Бела\"?"))
        << Boxes().join(u'|').toStdString();
}

// The window's shortcuts work while the focus is within it, and not from elsewhere in the frame,
// where another child may use the same keys.
TEST_F(OrderWindowTest, ShortcutsWorkWithinTheWindow)
{
    TOrderForm* form = NewWindow();
    form->NewPosItemClick();
    // Each of these actions uses WidgetWithChildrenShortcut, so its key fires only while the focus
    // is in the form or one of its children.
    for (const char* name : {"CopyItem", "PasteItem", "SelectAllItem", "NewPosItem", "DeletePosItem", "RecalcItem"})
        EXPECT_EQ(form->Item(QString::fromLatin1(name))->shortcutContext(), Qt::WidgetWithChildrenShortcut) << name;
    Frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Frame.get()));
    TScriptedMessages::Current().Clear();
    Frame->ChildArea()->setFocus();
    // Ctrl+Delete with focus on the MDI area itself reaches no order action, so no box appears.
    QTest::keyClick(Frame->ChildArea(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_TRUE(Boxes().isEmpty());
    form->ListView()->setFocus();
    TScriptedMessages::Current().Answer(1);
    // With focus in the list the same keys ask about deleting, and answer 1 removes the only
    // position.
    QTest::keyClick(form->ListView(), Qt::Key_Delete, Qt::ControlModifier);
    EXPECT_EQ(Boxes(), QStringList{QStringLiteral("Удалить позицию?")});
    EXPECT_EQ(form->Order().PositionCount(), 0);
}

// A new window takes the top-left corner at its preferred size, but never more than the area.
TEST_F(OrderWindowTest, ANewWindowFitsASmallArea)
{
    QMdiArea area;
    // The sub-window must sit at 0,0 and fit within the viewport, which excludes the area's frame
    // and scroll bars.
    area.resize(380, 250);
    area.show();
    // The form is added to this area rather than to the fixture's frame area, so only this area's
    // size decides the placement.
    QMdiSubWindow* sub = area.addSubWindow(NewOrderForm(*Frame));
    sub->show();
    EXPECT_EQ(sub->pos(), QPoint(0, 0));
    EXPECT_LE(sub->width(), area.viewport()->width());
    EXPECT_LE(sub->height(), area.viewport()->height());
}

// An order of an older version opens only after the conversion question, and then as changed.
TEST_F(OrderWindowTest, AnOlderOrderOpensConvertedAfterTheQuestion)
{
    // The file is written with no positions, then its version string is replaced; the count check
    // makes sure exactly one occurrence is swapped.
    const QString path = WriteOrderFile(OrderPath("Orders", QStringLiteral("41.kfo370")), QStringLiteral("41"), 0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QByteArray bytes = file.readAll();
    file.close();
    ASSERT_EQ(bytes.count("26.12.2019"), 1);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes.replace("26.12.2019", "06.10.2015"));
    file.close();

    AnswerFileDialogs(path);
    TScriptedMessages::Current().Clear();
    // Answer 0 declines the conversion, so no window opens.
    TScriptedMessages::Current().Answer(0);
    Frame->OpenFiles(1);
    EXPECT_EQ(Boxes(), QStringList{QStringLiteral("Необходимо конвертировать файл заказа!\r\nЗагружаемая версия: "
                                                  "06.10.2015\r\nТекущая версия: 26.12.2019")});
    EXPECT_EQ(ActiveForm(), nullptr);

    TScriptedMessages::Current().Clear();
    // Opened again with no answer queued, the file converts and opens after the same single
    // question, still numbered 41 but marked as changed.
    Frame->OpenFiles(1);
    ASSERT_NE(ActiveForm(), nullptr);
    EXPECT_EQ(Boxes().size(), 1);
    EXPECT_EQ(ActiveForm()->Order().No, QStringLiteral("41"));
    EXPECT_FALSE(ActiveForm()->WindowState().Saved);
}

} // namespace
