/*
 * Checks that Alt with the keys of a Latin keyboard layout reaches mnemonics written in Russian
 * letters, while Latin mnemonics still answer to their own key. The fixture builds a main window
 * with Russian and Latin menus, a label with its buddy field and a check box. The tests send Latin
 * key codes with QTest and watch which menu opens, which item fires and where focus goes.
 */
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "foundation/ui/latin_mnemonics.h"

namespace {

// A frame with Russian menus, a Latin mnemonic beside them and a field with its label, driven by
// the keys a Latin keyboard layout sends.
class LatinMnemonicsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Alt with the key that gives Ф should open this menu, and the key that gives О should
        // then choose its item.
        File = Frame.menuBar()->addMenu(QStringLiteral("&Файл"));
        Open = File->addAction(QStringLiteral("&Открыть..."));
        // This menu's mnemonic О equals that of the Открыть item, so the test at Key_J shows that
        // inside an open menu the key picks the item and not this menu.
        Frame.menuBar()->addMenu(QStringLiteral("&Окно"));
        Latin = Frame.menuBar()->addMenu(QStringLiteral("&Cancel"));
        auto* central = new QWidget;
        auto* layout = new QVBoxLayout(central);
        Label = new QLabel(QStringLiteral("&Заказчик"));
        Field = new QLineEdit;
        // The buddy makes the label's mnemonic move focus into Field.
        Label->setBuddy(Field);
        Check = new QCheckBox(QStringLiteral("&Все"));
        layout->addWidget(Label);
        layout->addWidget(Field);
        layout->addWidget(Check);
        Frame.setCentralWidget(central);
        Frame.show();
        Frame.activateWindow();
        // The key clicks need an active window, so an inactive one ends the test here.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&Frame));
    }
    void TearDown() override
    {
        // Hides any popup a test left open before the frame is destroyed.
        for (QMenu* menu : Frame.findChildren<QMenu*>())
            menu->hide();
    }

    // Declared before Frame, so it is built before the window and destroyed after it.
    TLatinMnemonics Mnemonics;
    QMainWindow Frame;
    QMenu* File = nullptr;
    QMenu* Latin = nullptr;
    QAction* Open = nullptr;
    QLabel* Label = nullptr;
    QLineEdit* Field = nullptr;
    QCheckBox* Check = nullptr;
};

TEST(LatinMnemonics, RussianLettersOnLatinKeys)
{
    const std::pair<int, char16_t> keys[] = {
        {Qt::Key_A, u'Ф'},      {Qt::Key_J, u'О'},         {Qt::Key_Q, u'Й'}, {Qt::Key_BracketLeft, u'Х'},
        {Qt::Key_Period, u'Ю'}, {Qt::Key_QuoteLeft, u'Ё'}, {Qt::Key_M, u'Ь'}};
    for (const auto& [key, letter] : keys)
        EXPECT_EQ(TLatinMnemonics::RussianLetterOf(key), QChar(letter)) << key;
    // Keys with no Russian letter give a null QChar: a digit and a function key.
    EXPECT_TRUE(TLatinMnemonics::RussianLetterOf(Qt::Key_1).isNull());
    EXPECT_TRUE(TLatinMnemonics::RussianLetterOf(Qt::Key_F1).isNull());
}

TEST_F(LatinMnemonicsTest, AltWithTheLatinKeyOpensTheMenuAndTheKeyChoosesItsItem)
{
    int opened = 0;
    QObject::connect(Open, &QAction::triggered, [&] { ++opened; });
    QTest::keyClick(Field, Qt::Key_A, Qt::AltModifier); // "Ф"
    ASSERT_TRUE(File->isVisible());
    QTest::keyClick(File, Qt::Key_J); // "О"
    EXPECT_EQ(opened, 1);
    // Choosing the item also closes the menu.
    EXPECT_FALSE(File->isVisible());
}

TEST_F(LatinMnemonicsTest, LatinMnemonicsStayAndFieldsAndButtonsAnswerToo)
{
    QTest::keyClick(Field, Qt::Key_C, Qt::AltModifier); // "&Cancel" itself, not "С"
    EXPECT_TRUE(Latin->isVisible());
    Latin->hide();

    // Focus starts on the check box, so the focus move checked below comes only from the label's
    // mnemonic.
    Check->setFocus();
    QTest::keyClick(Check, Qt::Key_P, Qt::AltModifier); // "З": the customer field
    EXPECT_EQ(QApplication::focusWidget(), Field);
    QTest::keyClick(Field, Qt::Key_D, Qt::AltModifier); // "В": the check box
    EXPECT_TRUE(Check->isChecked());
    QTest::keyClick(Field, Qt::Key_K, Qt::AltModifier); // "Л": nothing carries it
    EXPECT_FALSE(File->isVisible());
}

} // namespace
