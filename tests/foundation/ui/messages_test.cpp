/*
 * Drives the Qt message boxes, the wait cursors and the two-button dialog through the free message
 * functions. The fixture installs a TQtMessages as the message handler for each test and puts the
 * scripted handler back afterwards. Press registers, before a box is shown, a callback that
 * receives the next modal widget, records what the box shows into a TSeen and clicks a chosen
 * button. The show call then returns what that button means, and the test compares the record with
 * what each kind of box should look like.
 */
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

#include "foundation/ui/btn_dlg2.h"
#include "foundation/ui/qt_messages.h"
#include "support/modal_helper.h"
#include "support/scripted_messages.h"

namespace {

// Installs the real boxes for one test and puts the scripted ones back afterwards.
class QtMessagesTest : public ::testing::Test
{
protected:
    void SetUp() override { InstallMessageHandler(&Boxes); }
    void TearDown() override
    {
        // Clears any wait cursor a test left on before the scripted handler comes back.
        Boxes.EndWait();
        InstallMessageHandler(&TScriptedMessages::Current());
    }
    TQtMessages Boxes;
};

struct TSeen
{
    QString Title;
    QString Text;
    // Cursor is meaningful only when HadOverride is true, because the override shape can be read
    // only while an override is set.
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    QList<QMessageBox::StandardButton> Buttons;
    QStringList ButtonTexts;
    QWidget* Parent = nullptr;
    Qt::CursorShape Cursor = Qt::ArrowCursor;
    bool HadOverride = false;
};

// Must be called before the box is shown; `which` must be one of the box's buttons, since button()
// is clicked without a check.
void Press(QMessageBox::StandardButton which, TSeen& seen)
{
    OnNextModal([which, &seen](QWidget* w) {
        auto* box = qobject_cast<QMessageBox*>(w);
        ASSERT_NE(box, nullptr);
        seen.Title = box->windowTitle();
        seen.Text = box->text();
        seen.Icon = box->icon();
        for (QAbstractButton* b : box->buttons()) {
            seen.Buttons << box->standardButton(b);
            seen.ButtonTexts << b->text();
        }
        seen.Parent = box->parentWidget();
        seen.HadOverride = QApplication::overrideCursor() != nullptr;
        if (seen.HadOverride)
            seen.Cursor = QApplication::overrideCursor()->shape();
        box->button(which)->click();
    });
}

TEST_F(QtMessagesTest, BoxesHaveTheirCaptionsIconsButtonsAndResults)
{
    struct TCase
    {
        std::function<bool()> Show;
        QMessageBox::StandardButton Press;
        const char* Title;
        QMessageBox::Icon Icon;
        int ButtonCount;
        bool Result;
    };
    // Info boxes return nothing, so their lambdas return true and expect one OK button; the
    // confirmations expect two buttons and return true only for Ok, so Cancel or Abort gives
    // false.
    const std::vector<TCase> cases = {
        {[] {
             ShowError(QStringLiteral("Сбой\r\nвторая строка"));
             return true;
         },
         QMessageBox::Ok, "Ошибка", QMessageBox::Critical, 1, true},
        {[] {
             ShowWarning(QStringLiteral("Сбой"));
             return true;
         },
         QMessageBox::Ok, "Предупреждение", QMessageBox::Warning, 1, true},
        {[] {
             ShowInformation(QStringLiteral("Сбой"));
             return true;
         },
         QMessageBox::Ok, "Информация", QMessageBox::Information, 1, true},
        {[] { return ShowConfirm(QStringLiteral("Сбой")); }, QMessageBox::Ok, "Подтверждение", QMessageBox::Question, 2,
         true},
        {[] { return ShowConfirm(QStringLiteral("Сбой")); }, QMessageBox::Cancel, "Подтверждение",
         QMessageBox::Question, 2, false},
        {[] { return ShowConfirmOrAbort(QStringLiteral("Сбой")); }, QMessageBox::Ok, "Подтверждение",
         QMessageBox::Question, 2, true},
        {[] { return ShowConfirmOrAbort(QStringLiteral("Сбой")); }, QMessageBox::Abort, "Подтверждение",
         QMessageBox::Question, 2, false},
    };
    for (const TCase& c : cases) {
        TSeen seen;
        Press(c.Press, seen);
        EXPECT_EQ(c.Show(), c.Result) << c.Title;
        EXPECT_EQ(seen.Title, QString::fromUtf8(c.Title));
        EXPECT_EQ(seen.Icon, c.Icon) << c.Title;
        EXPECT_EQ(seen.Buttons.size(), c.ButtonCount) << c.Title;
        // The pressed button must be among those shown, which also proves the box offered it.
        EXPECT_TRUE(seen.Buttons.contains(c.Press));
    }
}

// A box raised while a progress window is up (a report being prepared) goes over it, and its
// buttons read as the rest of the program.
TEST_F(QtMessagesTest, ABoxGoesOverAProgressWindowWithRussianButtons)
{
    QWidget window;
    window.show();
    // A minimum and maximum both of 0 make the progress dialog a busy indicator with no steps.
    QProgressDialog progress(QStringLiteral("Подготовка отчета..."), QStringLiteral("Отмена"), 0, 0, &window);
    progress.setWindowModality(Qt::WindowModal);
    progress.show();
    // The expected texts are already in sorted order, since sort() orders the Latin "OK" before
    // any Cyrillic text; ShowConfirm's second button reads Отмена and ShowConfirmOrAbort's reads
    // Прервать.
    for (const auto& [press, texts] : {std::pair{QMessageBox::Cancel, QStringList{"OK", "Отмена"}},
                                       std::pair{QMessageBox::Abort, QStringList{"OK", "Прервать"}}}) {
        TSeen seen;
        Press(press, seen);
        if (press == QMessageBox::Cancel)
            EXPECT_FALSE(ShowConfirm(QStringLiteral("Сбой")));
        else
            EXPECT_FALSE(ShowConfirmOrAbort(QStringLiteral("Сбой")));
        // The box's parent is the progress dialog, not the window below it.
        EXPECT_EQ(seen.Parent, &progress);
        seen.ButtonTexts.sort();
        EXPECT_EQ(seen.ButtonTexts, texts);
    }
}

TEST_F(QtMessagesTest, LineBreaksAndDetailAreShown)
{
    TSeen seen;
    Press(QMessageBox::Ok, seen);
    ShowErrorDetail(QStringLiteral("Ошибка сохранения заказа!"), QStringLiteral("диск полон"));
    // The detail goes on a line of its own, in square brackets, after the message.
    EXPECT_EQ(seen.Text, QStringLiteral("Ошибка сохранения заказа!\n[диск полон]"));
}

TEST_F(QtMessagesTest, WaitCursorGivesWayToTheArrowWhileABoxIsUp)
{
    BeginWait();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    TSeen seen;
    Press(QMessageBox::Ok, seen);
    ShowWarning(QStringLiteral("x"));
    EXPECT_TRUE(seen.HadOverride);
    // While the box is up, the wait cursor is replaced by the arrow, and the wait cursor comes
    // back once the box closes.
    EXPECT_EQ(seen.Cursor, Qt::ArrowCursor);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EndWait();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(QtMessagesTest, WaitIsNotCountedSoOneEndRestores)
{
    BeginWait();
    BeginDbWait();
    // BeginDbWait called after BeginWait switches the shape to the busy cursor without adding a
    // second level, so the single EndWait that follows removes the override completely.
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    EndWait();
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EndWait(); // an unmatched end does nothing
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(QtMessagesTest, BtnDlg2ReturnsTheButtonNumberOrZero)
{
    // Runs three times, once for each outcome: button 1 returns 1, button 2 returns 2, and Escape
    // returns 0.
    for (int which : {1, 2, 0}) {
        QString title, text, first, second;
        OnNextModal([&, which](QWidget* w) {
            auto* dlg = qobject_cast<TBtnDlg2*>(w);
            ASSERT_NE(dlg, nullptr);
            title = dlg->windowTitle();
            // The dialog's text is read from its child label named TextLabel.
            text = dlg->findChild<QLabel*>(QStringLiteral("TextLabel"))->text();
            first = dlg->Button1()->text();
            second = dlg->Button2()->text();
            if (which == 1)
                dlg->Button1()->click();
            else if (which == 2)
                dlg->Button2()->click();
            else
                QTest::keyClick(dlg, Qt::Key_Escape);
        });
        EXPECT_EQ(BtnDlg2(QStringLiteral("Сохранить изменения?"), QStringLiteral("Да"), QStringLiteral("Нет"),
                          QStringLiteral("Заказ")),
                  which);
        EXPECT_EQ(title, QStringLiteral("Заказ"));
        EXPECT_EQ(text, QStringLiteral("Сохранить изменения?"));
        EXPECT_EQ(first, QStringLiteral("Да"));
        EXPECT_EQ(second, QStringLiteral("Нет"));
    }
}

} // namespace
