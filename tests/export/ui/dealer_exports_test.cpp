/*
 * Tests the dealer export menu items and the questions RunDealerExport asks before opening its
 * dialog. SetUp installs settings with no file behind them, turns on AlertIfNotFull, and builds an
 * order of two positions with one GEAR line each. TearDown uninstalls the settings before the
 * fixture destroys them. Scripted answers are queued with Answer: 1 continues past a question and
 * 0 refuses it, as the second test shows. OnNextModal handles the dialog when the questions let it
 * open.
 */
#include "export/ui/dealer_exports.h"

#include <QAction>
#include <QMenu>
#include <QTest>

#include "config/setup.h"
#include "export/export_fixture.h"
#include "export/ui/export_dlg.h"
#include "model/order.h"
#include "model/selection.h"
#include "support/demo_order.h"
#include "support/modal_helper.h"

namespace {

class DealerExports : public TExportTest
{
protected:
    void SetUp() override
    {
        TExportTest::SetUp();
        // The settings path points at a folder that does not exist, so only defaults and the
        // fields set here apply.
        Settings = FilelessSettings(Path(QStringLiteral("nosettings")));
        Settings->AlertIfNotFull = true;
        InstallSetup(Settings.get());
        Order.No = QStringLiteral("12-345");
        for (int i = 0; i < 2; ++i)
            Order.AddPosition().Flugel1.MatList.Add(Line("GEAR", 1));
    }

    void TearDown() override
    {
        // The installed pointer would dangle once the fixture's Settings member is destroyed after
        // TearDown.
        InstallSetup(nullptr);
        TExportTest::TearDown();
    }

    std::unique_ptr<TokfSetup> Settings;
    TokfOrder Order;
};

TEST_F(DealerExports, TheCommandsAreShownOnlyWhenTheSettingAsks)
{
    QMenu service(QStringLiteral("Сервис"));
    QList<TExportFormat> run;
    // The callback records each format whose item is triggered, so the order of the triggers can
    // be compared.
    const TDealerExportItems items = AddDealerExportItems(service, [&](TExportFormat f) { run << f; });
    const QList<QAction*> all = {items.ExportTBMItem, items.ExportVorneItem, items.ExportXMLItem};
    // With ShowDealerExports off, the Service menu itself is hidden along with all three items.
    EXPECT_FALSE(service.menuAction()->isVisible());
    for (QAction* item : all)
        EXPECT_FALSE(item->isVisible());

    Settings->ShowDealerExports = true;
    // The second argument enables or disables the items. false leaves them visible but disabled.
    UpdateDealerExportItems(items, false);
    EXPECT_TRUE(service.menuAction()->isVisible());
    for (QAction* item : all) {
        EXPECT_TRUE(item->isVisible());
        EXPECT_FALSE(item->isEnabled()) << "nothing included, nothing to send";
    }
    UpdateDealerExportItems(items, true);
    for (QAction* item : all)
        item->trigger();
    EXPECT_EQ(run, (QList<TExportFormat>{TExportFormat::Tbm, TExportFormat::Vorne, TExportFormat::Xml}));
    EXPECT_EQ(items.ExportVorneItem->text(), QStringLiteral("Формат \"ВорнеБела\""));
}

// The questions come before the dialog; refusing either one opens no dialog.
TEST_F(DealerExports, QuestionsBeforeTheDialog)
{
    TScriptedMessages& messages = TScriptedMessages::Current();
    messages.Answer(0);
    EXPECT_FALSE(RunDealerExport(TExportFormat::Vorne, Order, nullptr));
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Экспортировать данные в формат \"Ворне Бела\"?")});

    // Excluding one position makes the order partial. The first answer, 1, accepts the format
    // question; the second, 0, refuses the incomplete-order question.
    Order.Position(1).Included = false;
    messages.Clear();
    messages.Answer(1);
    messages.Answer(0);
    EXPECT_FALSE(RunDealerExport(TExportFormat::Xml, Order, nullptr));
    EXPECT_EQ(messages.Texts(), (QStringList{QStringLiteral("Экспортировать данные в формат \"XML\"?"),
                                              QStringLiteral("Заказ включен в расчет не полностью!\r\nПродолжать работу с выборкой?")}));

    // Without the alert the part of the order goes straight to the dialog.
    Settings->AlertIfNotFull = false;
    messages.Clear();
    // With the alert off, only the format question is asked. The dialog then opens, and Escape
    // cancels it, so the result is false.
    OnNextModal([](QWidget* modal) {
        EXPECT_EQ(modal->windowTitle(), QStringLiteral("Экспорт \"ТБМ Навигатор\""));
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    EXPECT_FALSE(RunDealerExport(TExportFormat::Tbm, Order, nullptr));
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Экспортировать данные в формат \"ТБМ Навигатор\"?")});

    // Nothing included: nothing asked.
    Order.Position(0).Included = false;
    messages.Clear();
    // With nothing included, RunDealerExport returns false before asking anything.
    EXPECT_FALSE(RunDealerExport(TExportFormat::Tbm, Order, nullptr));
    EXPECT_TRUE(messages.Texts().isEmpty());
}

TEST_F(DealerExports, ASelectionAsksItsOwnIncompleteQuestion)
{
    TokfOrderSelection selection;
    selection.No = QStringLiteral("SEL-7");
    selection.Add();
    selection.Add().Included = false;
    TScriptedMessages& messages = TScriptedMessages::Current();
    messages.Answer(1);
    messages.Answer(0);
    // value(1) is the second question, which a selection words differently from an order.
    EXPECT_FALSE(RunDealerExport(TExportFormat::Tbm, selection, nullptr));
    EXPECT_EQ(messages.Texts().value(1),
              QStringLiteral("Выборка включена в расчет не полностью!\r\nПродолжать работу с частью позиций?"));
}

} // namespace
