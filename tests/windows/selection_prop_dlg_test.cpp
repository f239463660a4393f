/*
 * Tests the selection properties dialog against a selection with every field set. It checks the
 * values the dialog shows, what Apply writes back, and when Apply reports a change to a price
 * setting. It also covers the refusal of a blank number, the current-rates button, and Enter and
 * Escape through Execute. Each test starts with a dialog already opened on the fixture's
 * selection. Apply and Execute take the selection to write into, so a near-empty one shows exactly
 * which fields the dialog fills.
 */
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "engine/fittings_engine.h"
#include "foundation/ole_date.h"
#include "foundation/ui/num_edit.h"
#include "model/fittings_calculator.h"
#include "model/pricing.h"
#include "model/selection.h"
#include "support/catalog_fixture.h"
#include "support/modal_helper.h"
#include "windows/currency_rates_editor.h"
#include "windows/selection_prop_dlg.h"

namespace {

class SelectionPropDlgTest : public TCatalogFixture
{
protected:
    void SetUp() override
    {
        TCatalogFixture::SetUp();
        Engine::RegisterFittingsEngine();
        Selection.No = QStringLiteral("S-1");
        Selection.Name = QStringLiteral("Неделя 49");
        Selection.Date = ToOleDate(QDate(2026, 12, 5));
        Selection.Currency = 2;
        Selection.NDSTax = 18;
        Selection.PriceGroupNo = 3;
        Selection.RoundMode = 1;
        Selection.Note = {QStringLiteral("первая"), QStringLiteral("вторая")};
        // The snapshot fills the selection's currency list. The rate of item 1 is then set to 90
        // so that the current-rates button visibly replaces it later (98,5000 is expected
        // afterwards).
        TakeSnapshot(Selection.Currencies);
        Selection.CurrencyItem(1).Rate = 90;
        Dialog.Open(Selection);
    }
    // Unregisters the fittings calculator so that later tests start without one.
    void TearDown() override { RegisterFittingsCalculator(nullptr); }
    TokfOrderSelection Selection;
    TSelectionPropDlg Dialog;
};

TEST_F(SelectionPropDlgTest, OpensWithTheSelectionsValuesAndStoresThemOnApply)
{
    EXPECT_EQ(Dialog.windowTitle(), QStringLiteral("Выборка"));
    EXPECT_EQ(Dialog.Tabs->tabText(0), QStringLiteral("Реквизиты"));
    EXPECT_EQ(Dialog.Tabs->tabText(1), QStringLiteral("Примечания"));
    EXPECT_EQ(Dialog.SelectionNoEdit->text(), QStringLiteral("S-1"));
    EXPECT_EQ(Dialog.RegDateEdit->date(), QDate(2026, 12, 5));
    EXPECT_EQ(Dialog.NameEdit->text(), QStringLiteral("Неделя 49"));
    // The tax of 18 is shown with two decimals and a comma separator.
    EXPECT_EQ(Dialog.NDSTaxEdit->text(), QStringLiteral("18,00"));
    EXPECT_EQ(Dialog.RoundModeCombo->currentText(), QStringLiteral("До мин. торговой величины"));
    // Currency 2 is shown as EUR. Choosing combo index 0 below stores Currency 1, so the combo's
    // index is one less than the stored number.
    EXPECT_EQ(Dialog.Rates->CurrencyCombo->currentText(), QStringLiteral("EUR"));
    ASSERT_EQ(Dialog.Rates->ListView->topLevelItemCount(), 2);
    EXPECT_EQ(Dialog.Rates->ListView->topLevelItem(1)->text(1), QStringLiteral("90,0000"));
    EXPECT_TRUE(Dialog.PriceGrpNoCombo->isHidden());
    EXPECT_EQ(Dialog.Memo->toPlainText(), QStringLiteral("первая\nвторая"));

    // Nothing changed: no price setting reported, the values as they were.
    TokfOrderSelection same;
    // A blank selection that gets only the fixture's price settings. Apply therefore sees no price
    // change and returns false, yet it still fills the number, date and note from the dialog.
    same.PriceGroupNo = 3;
    same.RoundMode = 1;
    same.Currency = 2;
    same.NDSTax = 18;
    EXPECT_FALSE(Dialog.Apply(same));
    EXPECT_EQ(same.No, QStringLiteral("S-1"));
    EXPECT_EQ(OleDateToDate(same.Date), QDate(2026, 12, 5));
    EXPECT_EQ(same.Note, Selection.Note);
    EXPECT_EQ(same.PriceGroupNo, 3); // the hidden list keeps the number it cannot show

    // The spaces around the number and the name check that Apply trims both.
    Dialog.SelectionNoEdit->setText(QStringLiteral("  S-2 "));
    Dialog.NameEdit->setText(QStringLiteral(" Декабрь "));
    Dialog.RoundModeCombo->setCurrentIndex(0);
    // With the trailing newline, the note is still stored as one line, not as a line plus an empty
    // one.
    Dialog.Memo->setPlainText(QStringLiteral("одна\n"));
    // A rate edited in place and the currency chosen; OK stores the working copy.
    Dialog.show();
    QApplication::processEvents();
    Dialog.Rates->EditRate(1);
    auto* rate = Dialog.Rates->ListView->findChild<TNumEdit*>(QStringLiteral("RateEdit"));
    ASSERT_NE(rate, nullptr);
    rate->setText(QStringLiteral("100,5"));
    QTest::keyClick(rate, Qt::Key_Return);
    QApplication::processEvents(); // the view takes the edit after the key event
    EXPECT_EQ(Dialog.Rates->ListView->topLevelItem(1)->text(1), QStringLiteral("100,5000"));
    Dialog.Rates->CurrencyCombo->setCurrentIndex(0);
    // True now, because the round mode and the currency, both price settings, have changed.
    EXPECT_TRUE(Dialog.Apply(Selection));
    EXPECT_EQ(Selection.No, QStringLiteral("S-2"));
    EXPECT_EQ(Selection.Name, QStringLiteral("Декабрь"));
    EXPECT_EQ(Selection.RoundMode, 0);
    EXPECT_EQ(Selection.Currency, 1);
    // The edited rate reaches the selection's own currency list, not only the view.
    EXPECT_FLOAT_EQ(Selection.CurrencyItem(1).Rate, 100.5f);
    EXPECT_EQ(Selection.Note, QStringList{QStringLiteral("одна")});
}

TEST_F(SelectionPropDlgTest, RefusesAnEmptyNumberAndTakesTheCurrentRates)
{
    // Starts on the notes tab to show that the refusal switches back to the tab holding the
    // number.
    Dialog.Tabs->setCurrentIndex(1);
    Dialog.SelectionNoEdit->setText(QStringLiteral("  "));
    // A number made only of spaces counts as empty, so the check trims before testing.
    EXPECT_FALSE(Dialog.CheckClose());
    EXPECT_EQ(TScriptedMessages::Current().Texts(), QStringList{QStringLiteral("Не указан номер выборки!")});
    EXPECT_EQ(Dialog.Tabs->currentIndex(), 0);

    Dialog.Rates->CurrencyBut->click();
    // The current-rates button replaces the 90 set in SetUp.
    EXPECT_EQ(Dialog.Rates->ListView->topLevelItem(1)->text(1), QStringLiteral("98,5000"));
    Dialog.ClearBut->click();
    EXPECT_TRUE(Dialog.Memo->toPlainText().isEmpty());
}

// Enter confirms (after the check) and Escape cancels, leaving the selection as it was.
TEST_F(SelectionPropDlgTest, EnterConfirmsAndEscapeCancels)
{
    // The flag starts true to show that Execute resets it. A changed number alone is no price
    // setting, so the flag stays false even when Enter stores S-9.
    bool changed = true;
    // The handler runs once the dialog's modal loop is up. Escape in the number field cancels, so
    // the typed S-9 never reaches the selection.
    OnNextModal([](QWidget* dialog) {
        auto* number = dialog->findChild<QLineEdit*>(QStringLiteral("SelectionNoEdit"));
        number->setText(QStringLiteral("S-9"));
        QTest::keyClick(number, Qt::Key_Escape);
    });
    EXPECT_FALSE(Dialog.Execute(Selection, changed));
    EXPECT_EQ(Selection.No, QStringLiteral("S-1"));
    EXPECT_FALSE(changed);

    OnNextModal([](QWidget* dialog) {
        auto* number = dialog->findChild<QLineEdit*>(QStringLiteral("SelectionNoEdit"));
        number->setText(QStringLiteral("S-9"));
        QTest::keyClick(number, Qt::Key_Return);
    });
    EXPECT_TRUE(Dialog.Execute(Selection, changed));
    EXPECT_EQ(Selection.No, QStringLiteral("S-9"));
    EXPECT_FALSE(changed);
}

} // namespace
