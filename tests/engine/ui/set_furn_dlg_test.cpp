/*
 * Exercises the fittings dialog TSetFurnDlg on positions built by TFittingsFixture: which controls
 * a sash layout enables, the filters the catalogue lists put on their tables while dropped down,
 * how the handle and lock choices depend on each other, the calculation done on OK, a separate
 * choice per sash, the specification page with corrections by hand, additional complects and
 * keyboard use. Run opens the dialog modally, gives it to a test lambda once it is active, and
 * rejects it if the lambda left it open. Drop, Shown, Stored and ItemIds turn combo contents,
 * message boxes, a written position and a sash's items into values that can be compared. Stored
 * bytes show that reopening and confirming changes nothing, and TearDown checks that each table
 * the dialog filters is left unfiltered.
 */
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <functional>

#include "engine/ui/catalog_combo.h"
#include "engine/ui/change_furn_dlg.h"
#include "engine/ui/fittings_fixture.h"
#include "engine/ui/property_inspector.h"
#include "engine/ui/select_complect_dlg.h"
#include "engine/ui/set_furn_dlg.h"
#include "foundation/formats.h"
#include "foundation/typed_stream.h"
#include "foundation/ui/num_edit.h"
#include "model/construction.h"
#include "model/order.h"
#include "model/position_proposal.h"
#include "platform/db/ui/data_grid.h"
#include "support/modal_helper.h"
#include "support/scripted_messages.h"

// Gives gtest a printer for QString so a failed comparison prints quoted UTF-8 text. The overload
// sits beside QString in the global namespace, which lets gtest's argument-dependent lookup find
// it.
static void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

namespace {

class FittingsDialogTest : public TFittingsFixture
{
protected:
    // The filter check runs before the base TearDown uninstalls the settings, while the dialog's
    // tables can still be inspected.
    void TearDown() override
    {
        for (TTable* t : {&Dm->T_SysList, &Dm->T_SysProf, &Dm->T_SysColor, &Dm->T_FrnComp, &Dm->T_SysProp})
            EXPECT_FALSE(t->Filtered()) << t->TableName().toStdString(); // nothing is left filtered
        TFittingsFixture::TearDown();
    }

    // Runs the dialog on the position; `act` works in it while it is open and closes it.
    bool Run(TokfConstruction& position, const std::function<void(TSetFurnDlg&)>& act)
    {
        // The dialog is declared before the callback because the lambda captures it by reference,
        // and Execute blocks until the callback has closed it.
        TSetFurnDlg dialog;
        OnNextModal([&](QWidget*) {
            // Waiting until the dialog is the active window makes focus-dependent steps work, such
            // as Tab order and QApplication::focusWidget.
            dialog.activateWindow();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
            act(dialog);
            // If act already accepted or rejected the dialog, nothing more is done. Otherwise
            // reject ends the modal loop, so Execute returns false.
            if (dialog.isVisible())
                dialog.reject();
        });
        // Execute returns true only when the dialog was accepted, and the tests assert on that
        // result.
        return dialog.Execute(&position);
    }
};

// What a dropped-down list shows: its table's filter while down, and the codes.
struct TDropped
{
    // Holds the table's filter only if the table was filtered while the list was down, and is
    // empty otherwise.
    QString Filter;
    std::string Codes; // "A, B, C"
};

TDropped Drop(TCatalogCombo* combo, TTable& table)
{
    // Dropping the list is what makes the combo filter its table and fill its items, so both are
    // read before hidePopup. After the popup closes and events are processed, the table must be
    // unfiltered again.
    combo->showPopup();
    QStringList codes;
    for (int i = 0; i < combo->count(); ++i)
        codes << combo->itemData(i).toString();
    // The filter text is read only when Filtered is true, so a stale filter string on an
    // unfiltered table reads as empty.
    const TDropped seen{table.Filtered() ? table.Filter() : QString(), codes.join(QStringLiteral(", ")).toStdString()};
    combo->hidePopup();
    QApplication::processEvents();
    EXPECT_FALSE(table.Filtered()) << combo->objectName().toStdString();
    return seen;
}

// The boxes shown so far, one per line.
std::string Shown() { return TScriptedMessages::Current().Texts().join(QLatin1Char('\n')).toStdString(); }

QByteArray Stored(const TokfConstruction& position)
{
    // The position is written with its own serialisation; equal bytes before and after a reopen
    // mean that nothing stored changed.
    TSpecStream stream;
    position.Write(stream);
    return stream.Bytes();
}

QStringList ItemIds(const TokfFlugel& flugel)
{
    QStringList ids;
    // A sash without a complect gives an empty list rather than a failure.
    if (flugel.Complect)
        for (int i = 0; i < flugel.Complect->ItemCount(); ++i)
            ids << flugel.Complect->Item(i).ID;
    return ids;
}

TEST_F(FittingsDialogTest, SingleSashDisablesTheSecondSashAndNeedsAMainComplect)
{
    // Figure 0 gives the single-sash layout, so every second-sash control below must be disabled.
    TokfConstruction& position = Position(0);
    EXPECT_FALSE(Run(position, [&](TSetFurnDlg& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Фурнитура"));
        for (QWidget* w : {static_cast<QWidget*>(d.LeftFlugelRadio), static_cast<QWidget*>(d.RightFlugelRadio),
                           static_cast<QWidget*>(d.StulpTypeCombo), static_cast<QWidget*>(d.StulpLab),
                           static_cast<QWidget*>(d.LatchCombo), static_cast<QWidget*>(d.LatchLab)})
            EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
        EXPECT_FALSE(d.LeftFlugelRadio->isChecked() || d.RightFlugelRadio->isChecked());
        // A position without fittings starts from the order and the settings.
        EXPECT_EQ(d.HandleCombo->Code(), QStringLiteral("H100-OK"));
        EXPECT_EQ(d.FurnSysCombo->Code(), QStringLiteral("100"));
        EXPECT_EQ(d.FalzCombo->IntCode(), 101);
        EXPECT_EQ(d.DornCombo->IntCode(), 203);
        // 70 is the DefProfWidth that the fixture put into the settings.
        EXPECT_EQ(d.WidthEdit->Value(), 70);
        EXPECT_EQ(d.FalzSizeLab->text(), QStringLiteral("700 x 1400"));
        // Return acts as OK. With no main complect the dialog refuses, stays open and shows one
        // message; Run then rejects it, so Execute returns false.
        QTest::keyClick(&d, Qt::Key_Return);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(Shown(), "Не указан комплект фурнитуры!");
    }));
    // A refused and then rejected dialog writes no complect into the position.
    EXPECT_FALSE(position.Flugel1.Complect);
}

TEST_F(FittingsDialogTest, TwoSashesNeedBothMainComplects)
{
    TokfConstruction& position = Position(2, 0, {1400.0, {}, {}, {}, {}}); // left sash main
    EXPECT_FALSE(Run(position, [&](TSetFurnDlg& d) {
        EXPECT_TRUE(d.LeftFlugelRadio->isChecked());
        EXPECT_EQ(d.LeftFlugelRadio->text(), QStringLiteral("Левая створка (Главная)"));
        EXPECT_EQ(d.RightFlugelRadio->text(), QStringLiteral("Правая створка"));
        EXPECT_TRUE(d.StulpTypeCombo->isEnabled() && d.LatchCombo->isEnabled());
        // Only the main, left sash gets a complect, so OK is refused with the message that names
        // the right sash.
        EXPECT_TRUE(Choose(d.ComplectCombo, QStringLiteral("K100-ST-A11")));
        d.OKBut->click();
        EXPECT_EQ(Shown(), "Не указан правый комплект фурнитуры!");
    }));
}

TEST_F(FittingsDialogTest, ListsFilterTheirTablesOnlyWhileDroppedDown)
{
    TokfConstruction& window = Position(0);
    Run(window, [&](TSetFurnDlg& d) {
        const struct
        {
            TCatalogCombo* Combo;
            TTable& Table;
            QString Filter;
        } cases[] = {
            {d.FurnSysCombo, Dm->T_SysList, "Group=1 and Use=1"},
            {d.ProfSysCombo, Dm->T_SysProf, "FurnSysID='100'"},
            {d.ColorCombo, Dm->T_SysColor, "System='100'"},
            {d.ComplectCombo, Dm->T_FrnComp,
             "(CommonGrp=100 or CommonGrp=100 or CommonGrp=0) and (Group=10 or Group=12) and (SubGroup=0 or "
             "SubGroup=0 or SubGroup=0) and Use=1 and (Material=1 or Material=0)"},
            {d.HandleCombo, Dm->T_FrnComp,
             "(CommonGrp=100 or CommonGrp=100 or CommonGrp=0) and (Group=30 or Group=32) and Use=1 and (Material=1 or "
             "Material=0)"},
            {d.HingeCombo, Dm->T_FrnComp,
             "(CommonGrp=100 or CommonGrp=100 or CommonGrp=0) and (Group=20 or Group=22) and Use=1 and (Material=1 or "
             "Material=0)"},
            {d.LockCombo, Dm->T_FrnComp,
             "(CommonGrp=100 or CommonGrp=100 or CommonGrp=0) and (Group=40 or Group=42) and Use=1 and (Material=1 or "
             "Material=0)"},
            {d.CylinderCombo, Dm->T_FrnComp,
             "(CommonGrp=100 or CommonGrp=100 or CommonGrp=0) and Group=45 and Use=1 and (Material=1 or Material=0)"},
            {d.DriveCombo, Dm->T_FrnComp,
             "(CommonGrp=100 or CommonGrp=100 or CommonGrp=0) and Group=50 and Use=1 and (Material=1 or Material=0)"},
            {d.LatchCombo, Dm->T_FrnComp, "(CommonGrp=100 or CommonGrp=100 or CommonGrp=0) and Group=46 and Use=1"},
        };
        // Each Drop also asserts that the table is unfiltered again once the list closes.
        for (const auto& c : cases)
            EXPECT_EQ(Drop(c.Combo, c.Table).Filter, c.Filter) << c.Combo->objectName().toStdString();
        // The main complects are those whose sides fit the 700 x 1400 sash.
        EXPECT_EQ(Drop(d.ComplectCombo, Dm->T_FrnComp).Codes, "K100-P-L, K100-P-R, K100-PO-L, K100-PO-R");
        // Another system: its common group decides the complects, and the keeper system goes.
        EXPECT_TRUE(Choose(d.FurnSysCombo, QStringLiteral("110")));
        EXPECT_TRUE(d.ProfSysCombo->Code().isEmpty());
        EXPECT_EQ(Drop(d.ProfSysCombo, Dm->T_SysProf).Filter, QStringLiteral("FurnSysID='100'"));
        EXPECT_EQ(Drop(d.ComplectCombo, Dm->T_FrnComp).Codes,
                  "K100-P-L, K100-P-R, K100-PO-L, K100-PO-R, K110-PO-L, K110-PO-R");
    });
}

TEST_F(FittingsDialogTest, DoorLocksFollowTheHandleAndAHandleChangeClearsTheLock)
{
    // Object type 1 is a door, so the handle list takes groups 31, 33, 34 and 32 instead of the
    // window groups 30 and 32.
    TokfConstruction& door = Position(0, 1);
    Run(door, [&](TSetFurnDlg& d) {
        EXPECT_EQ(Drop(d.HandleCombo, Dm->T_FrnComp).Filter,
                  QStringLiteral("(CommonGrp=100 or CommonGrp=100 or CommonGrp=0) and (Group=31 or Group=33 or "
                                 "Group=34 or Group=32) and Use=1 and (Material=1 or Material=0)"));
        EXPECT_EQ(Drop(d.LockCombo, Dm->T_FrnComp).Codes, "L100-41, L100-42, L100-43, L100-44");
        // Handle HD100-33 narrows the locks to groups 41, 43 and 42, which drops L100-44.
        EXPECT_TRUE(Choose(d.HandleCombo, QStringLiteral("HD100-33")));
        const TDropped locks = Drop(d.LockCombo, Dm->T_FrnComp);
        EXPECT_EQ(locks.Filter, QStringLiteral("(CommonGrp=100 or CommonGrp=100 or CommonGrp=0) and (Group=41 or "
                                               "Group=43 or Group=42) and Use=1 and (Material=1 or Material=0)"));
        EXPECT_EQ(locks.Codes, "L100-41, L100-42, L100-43");
        EXPECT_TRUE(Choose(d.LockCombo, QStringLiteral("L100-43")));
        // Changing the handle to HD100-34 clears the chosen lock L100-43, and that lock is no
        // longer offered (41, 42, 44).
        EXPECT_TRUE(Choose(d.HandleCombo, QStringLiteral("HD100-34")));
        EXPECT_TRUE(d.LockCombo->Code().isEmpty());
        EXPECT_EQ(Drop(d.LockCombo, Dm->T_FrnComp).Codes, "L100-41, L100-42, L100-44");
        // Delete empties a list.
        d.HandleCombo->setFocus();
        QTest::keyClick(d.HandleCombo, Qt::Key_Delete);
        EXPECT_TRUE(d.HandleCombo->Code().isEmpty());
    });
}

TEST_F(FittingsDialogTest, OkCalculatesTheFittingsAndReopeningChangesNothing)
{
    TokfConstruction& position = Position(0);
    ASSERT_TRUE(Run(position, [&](TSetFurnDlg& d) {
        // Choosing the main complect fills the scratch construction at once: the handle side is
        // already marked on side 2 while the item list is still empty.
        EXPECT_TRUE(Choose(d.ComplectCombo, QStringLiteral("K100-PO-L")));
        // The sketch shows the roles at once, without a calculation.
        ASSERT_TRUE(d.ScratchConstruction()->Flugel1.Complect);
        EXPECT_TRUE(d.ScratchConstruction()->Flugel1.Side(2).HandleSide);
        EXPECT_EQ(d.ScratchConstruction()->Flugel1.Complect->ItemCount(), 0);
        EXPECT_TRUE(Choose(d.HingeCombo, QStringLiteral("PH100-UN")));
        // Sets the property row "0=110"; the stored Properties checked after OK come from this and
        // the complect choices.
        d.DI->SetValue(QStringLiteral("0=110"), QStringLiteral("Есть"));
        // Ticking the box proposes 700, half the 1400 sash height, and this value is stored as
        // UserHandleHeight.
        d.UserDefineHeightCheck->click();
        EXPECT_EQ(d.UserDefineHeightEdit->text(), QStringLiteral("700")); // half the sash height
        d.OKBut->click();
    }));
    ASSERT_TRUE(position.Flugel1.Complect);
    const TokfFurnComp& complect = *position.Flugel1.Complect;
    EXPECT_EQ(complect.MainComplect, QStringLiteral("K100-PO-L"));
    // The handle was never touched, so it is the order default that the dialog showed on opening.
    EXPECT_EQ(complect.HandleComplect, QStringLiteral("H100-OK"));
    EXPECT_EQ(complect.HingeComplect, QStringLiteral("PH100-UN"));
    EXPECT_TRUE(complect.UserHeightSet);
    EXPECT_EQ(complect.UserHandleHeight, 700);
    EXPECT_EQ(complect.Properties.join(QLatin1Char(' ')).toStdString(), "0=112 0=121 0=131 1=141");
    EXPECT_TRUE(ItemIds(position.Flugel1).contains(QStringLiteral("ZV-65100"))); // the micro-lift chosen
    // A positive price depends on the pricing context that the fixture installs.
    EXPECT_GT(position.Price.ToDouble(), 0);
    EXPECT_EQ(position.ProfWidth, 70);
    EXPECT_EQ(Shown(), "");

    // Reopening and confirming with Return must reproduce the same choices and calculation, so the
    // stored bytes stay equal.
    const QByteArray before = Stored(position);
    ASSERT_TRUE(Run(position, [&](TSetFurnDlg& d) {
        EXPECT_EQ(d.DI->RowItem(QStringLiteral("0=110"))->text(1), QStringLiteral("Есть"));
        QTest::keyClick(&d, Qt::Key_Return);
    }));
    EXPECT_EQ(Stored(position), before);
}

TEST_F(FittingsDialogTest, EachSashKeepsItsOwnChoice)
{
    // Figure 1 with widths 1400 and 1500 makes the right sash the main one, and the dialog opens
    // on it.
    TokfConstruction& position = Position(1, 0, {1400.0, 1500.0, {}, {}, {}}); // right sash main
    ASSERT_TRUE(Run(position, [&](TSetFurnDlg& d) {
        EXPECT_EQ(d.CurrentSash(), 1);
        EXPECT_EQ(Drop(d.ComplectCombo, Dm->T_FrnComp).Codes, "K100-ST-A21");
        EXPECT_TRUE(Choose(d.ComplectCombo, QStringLiteral("K100-ST-A21")));
        d.LeftFlugelRadio->click();
        EXPECT_EQ(d.CurrentSash(), 0);
        EXPECT_TRUE(d.ComplectCombo->Code().isEmpty());
        // The order's handle was given only to the main right sash, so the left sash starts with
        // no handle.
        EXPECT_TRUE(d.HandleCombo->Code().isEmpty()); // the order's handle went to the main sash
        // The left sash is offered a different set of complects than the right one.
        EXPECT_EQ(Drop(d.ComplectCombo, Dm->T_FrnComp).Codes, "K100-ST-P12, K100-ST-P13, K100-ST-P14");
        EXPECT_TRUE(Choose(d.ComplectCombo, QStringLiteral("K100-ST-P13")));
        EXPECT_TRUE(Choose(d.LatchCombo, QStringLiteral("SP100-2")));
        d.RightFlugelRadio->click();
        EXPECT_EQ(d.ComplectCombo->Code(), QStringLiteral("K100-ST-A21"));
        EXPECT_EQ(d.HandleCombo->Code(), QStringLiteral("H100-OK"));
        // Store(0) keeps the left sash's latch while the right sash is shown.
        EXPECT_EQ(d.Store(0).LatchComplect, QStringLiteral("SP100-2"));
        d.OKBut->click();
    }));
    // Flugel1 takes the left sash's choice and Flugel2 the right one's.
    EXPECT_EQ(position.Flugel1.Complect->MainComplect, QStringLiteral("K100-ST-P13"));
    EXPECT_EQ(position.Flugel1.Complect->LatchComplect, QStringLiteral("SP100-2"));
    EXPECT_EQ(position.Flugel2.Complect->MainComplect, QStringLiteral("K100-ST-A21"));
    EXPECT_GT(position.Flugel1.Complect->ItemCount(), 0);
    EXPECT_GT(position.Flugel2.Complect->ItemCount(), 0);

    const QByteArray before = Stored(position);
    // On reopening, the dialog again starts on sash 1 and reloads the left choice from the
    // position.
    ASSERT_TRUE(Run(position, [&](TSetFurnDlg& d) {
        EXPECT_EQ(d.CurrentSash(), 1);
        EXPECT_EQ(d.Store(0).MainComplect, QStringLiteral("K100-ST-P13"));
        d.OKBut->click();
    }));
    EXPECT_EQ(Stored(position), before);
}

TEST_F(FittingsDialogTest, SpecificationListsBothSashesWithTheirCost)
{
    TokfConstruction& position = Position(1, 0, {1400.0, 1500.0, {}, {}, {}});
    Run(position, [&](TSetFurnDlg& d) {
        EXPECT_TRUE(Choose(d.ComplectCombo, QStringLiteral("K100-ST-A21")));
        d.LeftFlugelRadio->click();
        EXPECT_TRUE(Choose(d.ComplectCombo, QStringLiteral("K100-ST-P12")));
        // Entering the specification page calculates both sashes, so the position's item counts
        // are up to date below.
        d.PC->setCurrentWidget(d.TS_3);
        ASSERT_EQ(d.PC->currentWidget(), d.TS_3);
        const int left = position.Flugel1.Complect->ItemCount();
        const int right = position.Flugel2.Complect->ItemCount();
        // Rows are the left items, one blank separator row, then the right items.
        ASSERT_EQ(d.ItemListView->rowCount(), left + 1 + right);
        EXPECT_TRUE(d.ItemListView->item(left, 1) == nullptr || d.ItemListView->item(left, 1)->text().isEmpty());
        QStringList titles;
        for (int c = 0; c < d.ItemListView->columnCount(); ++c)
            titles << d.ItemListView->horizontalHeaderItem(c)->text();
        EXPECT_EQ(titles.join(QLatin1Char('|')).toStdString(),
                  "№|Артикул #1|Артикул #2|Длина, мм|Сторона №|Кол.|Наименование|Цена|Стоимость|Комплект|Комментарий");
        // Numbering restarts at "1." for each sash.
        EXPECT_EQ(d.ItemListView->item(0, 0)->text(), QStringLiteral("1."));
        EXPECT_EQ(d.ItemListView->item(left + 1, 0)->text(), QStringLiteral("1."));
        // The cost panel shows the position's price formatted with 4 decimals.
        EXPECT_EQ(d.CostPanel->text(), Formats().FormatFloat(position.Price.ToDouble(), 4));
        for (int row = 0; row < d.ItemListView->rowCount(); ++row) {
            if (row == left)
                continue;
            const TokfFurnItem& item = row < left ? position.Flugel1.Complect->Item(row)
                                                  : position.Flugel2.Complect->Item(row - left - 1);
            // A zero length is shown empty; any other length is shown with one decimal.
            EXPECT_EQ(d.ItemListView->item(row, 3)->text(),
                      item.Length == 0 ? QString() : Formats().FormatFloat(item.Length, 1));
            // The price column uses the comma decimal separator of Formats.
            EXPECT_TRUE(d.ItemListView->item(row, 7)->text().contains(QLatin1Char(',')));
            // Column 9 shows each item's ParentComplect.
            EXPECT_EQ(d.ItemListView->item(row, 9)->text(), item.ParentComplect);
        }
    });
}

TEST_F(FittingsDialogTest, CorrectionsByHandStayOnOkAndGoOnRecalculation)
{
    TokfConstruction& position = Position(0);
    QStringList calculated;
    ASSERT_TRUE(Run(position, [&](TSetFurnDlg& d) {
        EXPECT_TRUE(Choose(d.ComplectCombo, QStringLiteral("K100-PO-L")));
        d.PC->setCurrentWidget(d.TS_3);
        // The ids are taken right after the page calculated them, before any change by hand.
        calculated = ItemIds(position.Flugel1);
        d.ItemListView->selectRow(0);
        // Deleting a line by hand ticks NoRecalc at once, so OK keeps the edited list.
        d.DeleteArticleBut->click();
        EXPECT_TRUE(d.NoRecalcCheck->isChecked());
        EXPECT_EQ(d.ItemListView->rowCount(), calculated.size() - 1);
        // Entering the page again calculates again.
        d.PC->setCurrentWidget(d.TS_1);
        d.PC->setCurrentWidget(d.TS_3);
        EXPECT_EQ(ItemIds(position.Flugel1), calculated);
        d.ItemListView->selectRow(0);
        // The Delete key removes the selected row, as the button does.
        QTest::keyClick(d.ItemListView, Qt::Key_Delete);
        // The callback is installed before the Add click because the editor opens modally from it.
        // It adds ZV-91100 with count 3 and the comment.
        OnNextModal([](QWidget* w) {
            auto* editor = qobject_cast<TChangeFurnDlg*>(w);
            ASSERT_NE(editor, nullptr);
            editor->ArticleEdit->setText(QStringLiteral("ZV-91100"));
            editor->CountEdit->setText(QStringLiteral("3"));
            editor->CommentEdit->setText(QStringLiteral("по месту"));
            editor->OKBut->click();
        });
        d.AddArticleBut->click();
        // Editing a line keeps its complect code.
        const int last = d.ItemListView->rowCount() - 2;
        d.ItemListView->selectRow(last);
        const QString parent = d.ItemListView->item(last, 9)->text();
        OnNextModal([](QWidget* w) {
            auto* editor = qobject_cast<TChangeFurnDlg*>(w);
            ASSERT_NE(editor, nullptr);
            editor->CountEdit->setText(QStringLiteral("7"));
            editor->OKBut->click();
        });
        // Only the count is changed in the editor; the row's complect in column 9 must survive the
        // edit.
        d.EditArticleBut->click();
        EXPECT_EQ(d.ItemListView->item(last, 5)->text(), QStringLiteral("7"));
        EXPECT_EQ(d.ItemListView->item(last, 9)->text(), parent);
        d.PosNoEdit->setText(QStringLiteral("5b"));
        // The deletion stays after OK because NoRecalc is set: the expected list is the calculated
        // one without its first id, plus ZV-91100.
        d.OKBut->click();
    }));
    EXPECT_EQ(position.PosNo, QStringLiteral("5b"));
    QStringList expected = calculated.mid(1);
    expected << QStringLiteral("ZV-91100");
    EXPECT_EQ(ItemIds(position.Flugel1), expected);
    const TokfFurnItem& added = position.Flugel1.Complect->Item(position.Flugel1.Complect->ItemCount() - 1);
    EXPECT_EQ(added.Count, 3);
    EXPECT_EQ(added.Comment, QStringLiteral("по месту"));
    // MatList holds one entry per kept item, so the prices follow the edited list and not a
    // recalculation.
    EXPECT_EQ(position.Flugel1.MatList.Count(), expected.size()); // priced as they stand
}

TEST_F(FittingsDialogTest, AdditionalComplects)
{
    TokfConstruction& position = Position(0);
    // PH100-SR is a known complect and GONE-1 an unknown one, so one list shows both cases.
    TComplectChoice choice;
    choice.MainComplect = QStringLiteral("K100-PO-L");
    choice.ExtraComplects = QStringList({"PH100-SR", "GONE-1"});
    // The complect is set without a calculation, then its system, profile, colour and sizes are
    // set by hand so the dialog opens on them.
    position.Flugel1.SetComplectNoRecalc(choice);
    position.Flugel1.Complect->FurnSys = QStringLiteral("100");
    position.Flugel1.Complect->ProfSys = QStringLiteral("K9");
    position.Flugel1.Complect->Color = QStringLiteral("SR");
    position.ProfWidth = 70;
    position.ProfThickness = 68;
    position.Flugel1.Complect->ExtraComplects = choice.ExtraComplects;
    ASSERT_TRUE(Run(position, [&](TSetFurnDlg& d) {
        EXPECT_TRUE(d.DopCompExistsLab->isVisible());
        ASSERT_EQ(d.ComplectListView->count(), 2);
        EXPECT_EQ(d.ComplectListView->item(0)->text(), QStringLiteral("1. Петля средняя для высоких створок"));
        // An unknown code is listed with a warning text in place of its name.
        EXPECT_EQ(d.ComplectListView->item(1)->text(),
                  QStringLiteral("2. ------ НЕИЗВЕСТНЫЙ КОМПЛЕКТ: ПРОВЕРЬТЕ ДАННЫЕ ------"));
        // An unknown complect stops the calculation with the engine's message.
        d.PC->setCurrentWidget(d.TS_3);
        EXPECT_EQ(d.PC->currentWidget(), d.TS_1);
        d.ComplectListView->setCurrentRow(1);
        // The Delete key removes the unknown row, and the current row moves to the remaining row
        // 0.
        QTest::keyClick(d.ComplectListView, Qt::Key_Delete);
        ASSERT_EQ(d.ComplectListView->count(), 1);
        EXPECT_EQ(d.ComplectListView->currentRow(), 0);
        d.ComplectListView->setCurrentRow(0);
        // The button removes the last complect, and the label hides once the list is empty.
        d.DeleteComplectBut->click();
        EXPECT_EQ(d.ComplectListView->count(), 0);
        EXPECT_FALSE(d.DopCompExistsLab->isVisible());
        // Insert in the list opens the complect chooser; its choice is appended.
        OnNextModal([](QWidget* w) {
            auto* chooser = qobject_cast<TSelectComplectDlg*>(w);
            ASSERT_NE(chooser, nullptr);
            // Group 20 holds the complect added back here, shown again as "Петля средняя для
            // высоких створок".
            chooser->TreeView->setCurrentItem(chooser->NodeOf(20));
            QTest::keyClick(chooser->Grid, Qt::Key_Enter);
        });
        QTest::keyClick(d.ComplectListView, Qt::Key_Insert);
        ASSERT_EQ(d.ComplectListView->count(), 1);
        EXPECT_EQ(d.ComplectListView->item(0)->text(), QStringLiteral("1. Петля средняя для высоких створок"));
        EXPECT_TRUE(d.DopCompExistsLab->isVisible());
        d.OKBut->click();
    }));
    // Only the complect added back remains; GONE-1 was deleted in the dialog.
    EXPECT_EQ(position.Flugel1.Complect->ExtraComplects.join(QLatin1Char(' ')).toStdString(), "PH100-SR");
    EXPECT_EQ(Shown(), "Комплект фурнитуры [GONE-1] не найден в документации!");
}

TEST_F(FittingsDialogTest, KeyboardOnlyFromTheFirstFieldToOk)
{
    TokfConstruction& position = Position(0);
    ASSERT_TRUE(Run(position, [&](TSetFurnDlg& d) {
        d.PosNoEdit->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(d.PosNoEdit, QStringLiteral("7"));
        // The loop also stops at OK, so if the complect combo is not in the tab order the loop
        // still ends and the ASSERT below fails.
        while (QApplication::focusWidget() != d.ComplectCombo && QApplication::focusWidget() != d.OKBut)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), d.ComplectCombo);
        // Down on the closed combo picks the first complect that fits, K100-P-L.
        QTest::keyClick(d.ComplectCombo, Qt::Key_Down); // the first main complect that fits
        EXPECT_EQ(d.ComplectCombo->Code(), QStringLiteral("K100-P-L"));
        // Return on whichever widget has the focus accepts the dialog.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }));
    EXPECT_EQ(position.PosNo, QStringLiteral("7"));
    ASSERT_TRUE(position.Flugel1.Complect);
    EXPECT_EQ(position.Flugel1.Complect->MainComplect, QStringLiteral("K100-P-L"));
}

TEST_F(FittingsDialogTest, ProfileSizesBecomeTheDefaultsAndAMissingPositionIsRefused)
{
    TokfConstruction& position = Position(0);
    Run(position, [&](TSetFurnDlg& d) {
        d.WidthEdit->setFocus();
        d.WidthEdit->selectAll();
        QTest::keyClicks(d.WidthEdit, QStringLiteral("58"));
        // Leaving the field completes the value to "58,0".
        QTest::keyClick(d.WidthEdit, Qt::Key_Tab); // completed to "58,0" on leaving
        EXPECT_EQ(d.WidthEdit->text(), QStringLiteral("58,0"));
        // Escape cancels the dialog, yet the typed width has already become the default
        // DefProfWidth, while the thickness stays 68.
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    EXPECT_EQ(Settings->DefProfWidth, 58);
    EXPECT_EQ(Settings->DefProfThickness, 68);
    TSetFurnDlg dialog;
    // A null position is refused with a message, and Execute returns false.
    EXPECT_FALSE(dialog.Execute(nullptr));
    EXPECT_EQ(Shown(), "Указатель на текущий объект = nil!");
}

} // namespace
