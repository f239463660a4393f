/*
 * Exercises the order properties dialog against one order, A-1, which SetUp fills, gives a
 * currency snapshot, registers in the order registry and opens in the dialog. Each test then
 * drives the dialog's widgets directly. CheckClose runs the checks made on OK, Apply copies the
 * values back into an order and into the shared settings, and Execute runs the modal path, driven
 * from inside through OnNextModal. Shown messages are read back through Boxes() and
 * TScriptedMessages. SetUp clears them after opening, so every test sees only the boxes it caused.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include "foundation/ole_date.h"
#include "foundation/ui/num_edit.h"
#include "model/order_numbers.h"
#include "model/order_registry.h"
#include "support/modal_helper.h"
#include "engine/ui/catalog_combo.h"
#include "windows/order_prop_dlg.h"
#include "windows/order_window_fixture.h"

namespace {

class OrderPropDlgTest : public OrderWindowTest
{
protected:
    void SetUp() override
    {
        // The base fixture runs first, so that Settings, Dm and the registry are in place before
        // the order is built and registered.
        OrderWindowTest::SetUp();
        Order.No = QStringLiteral("A-1");
        Order.Date = ToOleDate(QDate(2026, 3, 4));
        Order.Customer = QStringLiteral("Иванов");
        Order.FurnSys = QStringLiteral("100");
        Order.ProfSys = QStringLiteral("K9");
        Order.FurnColor = QStringLiteral("SR");
        Order.Handle = QStringLiteral("H100-OK");
        Order.FalzType = 101;
        Order.Material = 1;
        Order.Currency = 1;
        Order.NDSTax = 18;
        // Fills the order's currencies from the current rates. The dialog lists them as three
        // rows, and row 1 shows 98,5000.
        TakeSnapshot(Order.Currencies);
        // Registration comes before Open, which makes A-1 a taken number dated 04.03.2026.
        // NumberChecksOnOk relies on that entry when another order claims the number.
        RegisterOrder(Order, OrderPath("Orders", QStringLiteral("A-1.kfo370")), QString());
        Dialog.Open(Order);
        // Drops whatever Open reported, so that Boxes() in a test holds only that test's own
        // messages.
        TScriptedMessages::Current().Clear();
    }

    // The order the dialog is opened with in SetUp, and the one Apply writes back into.
    TokfOrder Order;
    // The dialog under test. Tests may reopen it with another order, which replaces what SetUp
    // loaded.
    TOrderPropDlg Dialog;
};

// Fields show names while keeping codes: the fittings system reads as a name but its Code() stays
// 100. Rates show with four decimals and the tax with two, both with a decimal comma.
TEST_F(OrderPropDlgTest, OpensOnTheFirstTabWithTheOrdersValuesAndNames)
{
    EXPECT_EQ(Dialog.windowTitle(), QStringLiteral("Заказ"));
    EXPECT_EQ(Dialog.Tabs->currentIndex(), 0);
    EXPECT_EQ(Dialog.Tabs->count(), 4);
    EXPECT_EQ(Dialog.OrderNoEdit->text(), QStringLiteral("A-1"));
    EXPECT_EQ(Dialog.RegDateEdit->date(), QDate(2026, 3, 4));
    EXPECT_TRUE(Dialog.RegDateCheck->isChecked());
    EXPECT_EQ(Dialog.RemEdit->maxLength(), 15);
    EXPECT_EQ(Dialog.FurnSysEdit->currentText(), QStringLiteral("Зеравед Классик"));
    EXPECT_EQ(Dialog.FurnSysEdit->Code(), QStringLiteral("100"));
    EXPECT_EQ(Dialog.FalzCombo->Code(), QStringLiteral("101"));
    EXPECT_EQ(Dialog.FurnColorEdit->Code(), QStringLiteral("SR"));
    EXPECT_EQ(Dialog.CurrencyCombo->currentText(), QStringLiteral("руб."));
    // Asserted rather than expected, because topLevelItem(1) below would be null with fewer rows.
    ASSERT_EQ(Dialog.ListView->topLevelItemCount(), 3);
    EXPECT_EQ(Dialog.ListView->topLevelItem(1)->text(1), QStringLiteral("98,5000"));
    EXPECT_EQ(Dialog.NDSTaxEdit->text(), QStringLiteral("18,00"));

    // The lists offer the rows of their filters: keeper systems of the 100 series only.
    const QStringList keepers = Dialog.ProfSysEdit->ListedCodes();
    EXPECT_FALSE(keepers.isEmpty());
    for (const QString& code : keepers)
        EXPECT_TRUE(code.startsWith(u'K')) << code.toStdString();
    EXPECT_EQ(Dialog.ProfSysEdit->Code(), QStringLiteral("K9"));
    // Filling the filtered list must not leave a filter on the shared table, which other windows
    // read as well.
    EXPECT_FALSE(Dm->T_SysProf.Filtered()); // the shared table is left unfiltered
}

TEST_F(OrderPropDlgTest, NumberChecksOnOk)
{
    // The order's own registered number, in any case, passes.
    EXPECT_TRUE(Dialog.CheckClose());
    // Only the letter case differs from the registered A-1, and the number still belongs to this
    // order, so the check passes.
    Dialog.OrderNoEdit->setText(QStringLiteral("a-1"));
    EXPECT_TRUE(Dialog.CheckClose());
    EXPECT_TRUE(Boxes().isEmpty());

    // Another order's number, in another case, is refused with its date.
    Dialog.Open(TokfOrder());
    Dialog.OrderNoEdit->setText(QStringLiteral("a-1"));
    // Leaving the third tab current shows that a refusal brings the user back to tab 0, where the
    // number field is.
    Dialog.Tabs->setCurrentIndex(2);
    EXPECT_FALSE(Dialog.CheckClose());
    EXPECT_EQ(Boxes(), QStringList{QStringLiteral("Заказ с номером a-1 был зарегистрирован 04.03.2026!\r\n"
                                                  "Укажите другой номер заказа.")});
    EXPECT_EQ(TScriptedMessages::Current().Shown().front().Kind, QStringLiteral("Warning"));
    EXPECT_EQ(Dialog.Tabs->currentIndex(), 0);

    TScriptedMessages::Current().Clear();
    Dialog.OrderNoEdit->clear();
    EXPECT_FALSE(Dialog.CheckClose());
    EXPECT_EQ(Boxes(), QStringList{QStringLiteral("Не указан номер заказа!")});

    // Blanks pass the check and are stored as an empty number, which saving refuses.
    TScriptedMessages::Current().Clear();
    // Whitespace alone is not an empty text to CheckClose. Apply trims it, though, and stores an
    // empty number.
    Dialog.OrderNoEdit->setText(QStringLiteral("   "));
    EXPECT_TRUE(Dialog.CheckClose());
    TokfOrder order;
    Dialog.Apply(order);
    EXPECT_EQ(order.No, QString());
}

// Typing stops at the 30 characters the registry keeps; a longer number of an older file is
// shown whole, not cut unseen, and OK asks to shorten it.
TEST_F(OrderPropDlgTest, ANumberLongerThanTheRegistryKeepsIsRefused)
{
    EXPECT_EQ(Dialog.OrderNoEdit->maxLength(), 30);
    TokfOrder older;
    // Thirty-one characters, one over the limit.
    older.No = QStringLiteral("1234567890123456789012345678901");
    Dialog.Open(older);
    // The whole number shows, though it is longer than maxLength.
    EXPECT_EQ(Dialog.OrderNoEdit->text(), older.No);
    Dialog.Tabs->setCurrentIndex(2);
    EXPECT_FALSE(Dialog.CheckClose());
    EXPECT_EQ(Boxes(), QStringList{QStringLiteral("Номер заказа длиннее 30 символов!\r\nРеестр заказов хранит номера не "
                                                  "длиннее 30 символов, сократите номер.")});
    EXPECT_EQ(Dialog.Tabs->currentIndex(), 0);
    TScriptedMessages::Current().Clear();
    // Cut to the 30 characters the registry keeps, the number passes.
    Dialog.OrderNoEdit->setText(older.No.left(30));
    EXPECT_TRUE(Dialog.CheckClose());
}

TEST_F(OrderPropDlgTest, ApplyTrimsStoresKeysAndReportsPriceSettings)
{
    Dialog.CustomerEdit->setText(QStringLiteral("  Петров  "));
    Dialog.Memo->setPlainText(QStringLiteral("первая\nвторая\n"));
    Dialog.RegDateCheck->setChecked(false);
    // A rate alone is no price setting.
    Dialog.show();
    Dialog.Tabs->setCurrentIndex(2);
    QApplication::processEvents();
    // Opens an inline TNumEdit named RateEdit over row 1's rate cell. The test finds it by that
    // name.
    Dialog.EditRate(1);
    auto* rate = Dialog.ListView->findChild<TNumEdit*>(QStringLiteral("RateEdit"));
    ASSERT_NE(rate, nullptr);
    rate->setText(QStringLiteral("100,5"));
    // Return commits the editor, and row 1 then reads 100,5000.
    QTest::keyClick(rate, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(Dialog.ListView->topLevelItem(1)->text(1), QStringLiteral("100,5000"));
    EXPECT_TRUE(Dialog.isVisible()); // Enter went to the editor, not to OK
    EXPECT_FALSE(Dialog.Apply(Order));
    EXPECT_EQ(Order.Customer, QStringLiteral("Петров"));
    // The trailing newline adds no empty last note: two lines of text give two notes.
    EXPECT_EQ(Order.Notes, (QStringList{QStringLiteral("первая"), QStringLiteral("вторая")}));
    EXPECT_FALSE(Order.DateChecked);
    EXPECT_FLOAT_EQ(Order.Currencies.Item(1).Rate, 100.5f);
    EXPECT_EQ(Order.FurnSys, QStringLiteral("100"));
    EXPECT_EQ(Order.FalzType, 101);
    EXPECT_EQ(Order.Material, 1);
    // The chosen values are the next order's defaults.
    EXPECT_EQ(Settings->DefFurnColor, QStringLiteral("SR"));
    EXPECT_EQ(Settings->DefFalzType, 101);
    EXPECT_FLOAT_EQ(Settings->NDSTax, 18);

    // Reopened before each change, so that each Apply is judged on one change alone.
    Dialog.Open(Order);
    Dialog.NDSTaxEdit->setText(QStringLiteral("20"));
    EXPECT_TRUE(Dialog.Apply(Order));
    EXPECT_FLOAT_EQ(Order.NDSTax, 20);
    EXPECT_FLOAT_EQ(Settings->NDSTax, 20);
    Dialog.Open(Order);
    // In this data, combo index 1 is currency 2, which both the order and the settings take.
    Dialog.CurrencyCombo->setCurrentIndex(1);
    EXPECT_TRUE(Dialog.Apply(Order));
    EXPECT_EQ(Order.Currency, 2);
    EXPECT_EQ(Settings->CurCurrency, 2);
}

TEST_F(OrderPropDlgTest, CurrentRatesDiscardAnEditedRateAndKeepTheOpenedCurrency)
{
    Dialog.show();
    // The window must be active, because moving focus to the combo is what commits the second
    // edit.
    Dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&Dialog));
    Dialog.Tabs->setCurrentIndex(2);
    // Currency 2 is picked here, yet after the current-rates button the combo shows руб. again,
    // the currency the dialog was opened with.
    Dialog.CurrencyCombo->setCurrentIndex(2);
    // Returns null when no editor appeared, so that each call can be asserted.
    auto editRate = [&](int row) {
        Dialog.EditRate(row);
        auto* rate = Dialog.ListView->findChild<TNumEdit*>(QStringLiteral("RateEdit"));
        if (rate)
            rate->setText(QStringLiteral("1,5"));
        return rate;
    };
    TNumEdit* rate = editRate(1);
    ASSERT_NE(rate, nullptr);
    QTest::keyClick(rate, Qt::Key_Escape); // discarded
    // Flushes the deletion of the discarded editor, so the next findChild finds the new editor and
    // not the old one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(Dialog.ListView->topLevelItem(1)->text(1), QStringLiteral("98,5000"));
    ASSERT_NE(editRate(2), nullptr);
    Dialog.CurrencyCombo->setFocus(); // leaving keeps it
    QApplication::processEvents();
    // WorkingRates holds the edited values before any Apply: row 2 has 1.5 and row 1 still has
    // 98.5.
    EXPECT_FLOAT_EQ(Dialog.WorkingRates().Item(2).Rate, 1.5f);
    EXPECT_FLOAT_EQ(Dialog.WorkingRates().Item(1).Rate, 98.5f);

    // Reloads the current rates over the edits. Row 2 goes from 1.5 to 91.2, and the list shows it
    // as 91,2000.
    Dialog.CurrencyBut->click();
    EXPECT_FLOAT_EQ(Dialog.WorkingRates().Item(2).Rate, 91.2f);
    EXPECT_EQ(Dialog.ListView->topLevelItem(2)->text(1), QStringLiteral("91,2000"));
    EXPECT_EQ(Dialog.CurrencyCombo->currentText(), QStringLiteral("руб."));
}

TEST_F(OrderPropDlgTest, LastNumberAndFailingListFilters)
{
    QTest::keyClick(Dialog.OrderNoEdit, Qt::Key_F4);
    EXPECT_EQ(Boxes(), QStringList{QStringLiteral("Номер последнего заказа: ???")});
    WriteLastNumber(QStringLiteral("Я-16"));
    QTest::keyClick(Dialog.OrderNoEdit, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(Boxes().last(), QStringLiteral("Номер последнего заказа: Я-16"));

    // A fittings system the system list does not hold: the handle list says so when it drops down.
    TScriptedMessages::Current().Clear();
    // P99 is not in the system list, so the lists filtered by the fittings system cannot be
    // filled.
    Dialog.FurnSysEdit->SetCode(QStringLiteral("P99"));
    Dialog.HandleEdit->showPopup();
    EXPECT_EQ(Boxes(), QStringList{QStringLiteral("В БД отсутствуют данные для системы [P99]!")});
    // The failed fill leaves the handle's code as it was.
    EXPECT_EQ(Dialog.HandleEdit->Code(), QStringLiteral("H100-OK"));
    Dialog.ProfSysEdit->showPopup();
    // The profile system list turns the fittings code into an integer, and P99 is refused with the
    // conversion's message.
    EXPECT_EQ(Boxes().last(), QStringLiteral("'P99' не является целым числом"));
    // The component table is left unfiltered even after a failed fill.
    EXPECT_FALSE(Dm->T_FrnComp.Filtered());

    // The clear key empties only the keeper system and the handle.
    Dialog.HandleEdit->setFocus();
    QTest::keyClick(Dialog.HandleEdit, Qt::Key_Delete);
    EXPECT_EQ(Dialog.HandleEdit->Code(), QString());
    // Delete has no effect on the material: its code stays 1.
    QTest::keyClick(Dialog.MaterialEdit, Qt::Key_Delete);
    EXPECT_EQ(Dialog.MaterialEdit->Code(), QStringLiteral("1"));
}

TEST_F(OrderPropDlgTest, EnterConfirmsAndEscapeCancels)
{
    TokfOrder order;
    order.No = QStringLiteral("B-7");
    TakeSnapshot(order.Currencies);
    bool changed = true;
    // Runs inside the modal loop that Execute starts, with the dialog as its argument.
    OnNextModal([](QWidget* modal) {
        auto* dialog = static_cast<TOrderPropDlg*>(modal);
        dialog->CustomerEdit->setText(QStringLiteral("Сидоров"));
        QTest::keyClick(dialog->CustomerEdit, Qt::Key_Escape);
    });
    // Escape cancels: Execute returns false and the typed customer never reaches the order.
    EXPECT_FALSE(Dialog.Execute(order, changed));
    EXPECT_EQ(order.Customer, QString());
    OnNextModal([](QWidget* modal) {
        auto* dialog = static_cast<TOrderPropDlg*>(modal);
        // Focus arrives with the window's activation, which a loaded machine may deliver late.
        EXPECT_TRUE(QTest::qWaitFor([dialog] { return dialog->OrderNoEdit->hasFocus(); }, 5000));
        dialog->CustomerEdit->setText(QStringLiteral("Сидоров"));
        QTest::keyClick(dialog->CustomerEdit, Qt::Key_Return);
    });
    EXPECT_TRUE(Dialog.Execute(order, changed));
    EXPECT_EQ(order.Customer, QStringLiteral("Сидоров"));
    // changed started true and ends false. Execute writes it, and a customer alone is no price
    // setting.
    EXPECT_FALSE(changed);
}

} // namespace

namespace {

// Typed as a keyboard layout types them (QTest's key clicks know ASCII only).
void Type(QWidget* widget, const QString& text)
{
    // Each character goes in as a key event with Key_unknown that carries the text, so non-ASCII
    // letters reach the widget as if typed.
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(widget, &press);
    }
}

// The header is kept in Windows-1251: characters it lacks are refused as they are typed.
TEST_F(OrderPropDlgTest, TextFieldsRefuseCharactersTheOrderFileCannotKeep)
{
    // The check mark is the character the encoding lacks. The test checks endsWith because the
    // field already holds the customer from SetUp.
    Type(Dialog.CustomerEdit, QStringLiteral("Ёж✓"));
    EXPECT_TRUE(Dialog.CustomerEdit->text().endsWith(QStringLiteral("Ёж"))) << Dialog.CustomerEdit->text().toStdString();
    // Cleared first, so that the memo can be compared whole.
    Dialog.Memo->clear();
    Type(Dialog.Memo, QStringLiteral("да✓"));
    EXPECT_EQ(Dialog.Memo->toPlainText(), QStringLiteral("да"));
}

} // namespace
