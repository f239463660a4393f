/*
 * Checks TNumEdit, a line edit that filters keys by number style, decimals and integer-digit
 * limit, and completes its text when focus leaves. With the integer style only digits and one
 * leading minus are kept. The float style adds one comma as separator, and the point key also
 * types it. CompleteText is tested alone with the separator passed in, then through a real focus
 * change in a shown window.
 */
#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

#include "foundation/ui/num_edit.h"

namespace {

struct TTyping
{
    TNumStyle Style;
    int Decimals;
    int Digits;
    const char* Typed;
    const char* Shown;
};

TEST(NumEdit, TypingRules)
{
    // Digits limits the integer part and Decimals the fractional part, and 0 Digits sets no limit.
    // With Digits 3, "12345" stops at "123", and "1234,5" drops the 4 but still takes ",5".
    const TTyping cases[] = {
        {nsInteger, 2, 0, "12a3b", "123"},
        {nsInteger, 2, 0, "1,5", "15"},           // no separator in the integer style
        {nsInteger, 2, 0, "-12", "-12"},
        {nsInteger, 2, 0, "1-2", "12"},           // minus only in the first position
        {nsInteger, 2, 0, "--1", "-1"},           // and only once
        {nsInteger, 2, 3, "12345", "123"},        // the integer part is full
        {nsFloat, 2, 0, "12,345", "12,34"},       // the decimal part is full
        {nsFloat, 2, 0, "12.5", "12,5"},          // the point key types the separator
        {nsFloat, 2, 3, "1234,5", "123,5"},
        {nsFloat, 3, 0, "-0,125", "-0,125"},
        {nsFloat, 2, 0, "1,,2", "1,2"},
        {nsFloat, 0, 0, "1,2", "12"},             // no decimals, no separator
    };
    for (const TTyping& c : cases) {
        TNumEdit edit;
        edit.SetNumStyle(c.Style);
        edit.SetDecimals(c.Decimals);
        edit.SetDigits(c.Digits);
        QTest::keyClicks(&edit, QString::fromUtf8(c.Typed));
        EXPECT_EQ(edit.text(), QString::fromUtf8(c.Shown)) << c.Typed;
    }
}

TEST(NumEdit, SeparatorTypedAgainMovesTheCaretBehindTheExistingOne)
{
    TNumEdit edit;
    edit.SetNumStyle(nsFloat);
    edit.setText(QStringLiteral("125"));
    edit.setCursorPosition(3);
    QTest::keyClicks(&edit, QStringLiteral(",7"));
    // A separator typed at the end of "125" is simply added.
    EXPECT_EQ(edit.text(), QStringLiteral("125,7"));
    edit.setCursorPosition(1);
    QTest::keyClicks(&edit, QStringLiteral(",3"));
    // With the caret at 1, the second comma jumps behind the existing one, so the 3 goes in before
    // the 7 and gives "125,37".
    EXPECT_EQ(edit.text(), QStringLiteral("125,37"));
}

TEST(NumEdit, FullPartAcceptsADigitOverASelection)
{
    TNumEdit edit;
    edit.SetDigits(2);
    QTest::keyClicks(&edit, QStringLiteral("12"));
    edit.setSelection(1, 1);
    QTest::keyClicks(&edit, QStringLiteral("9"));
    // A full integer part still lets a digit replace a selected one: "12" with its 2 selected
    // becomes "19".
    EXPECT_EQ(edit.text(), QStringLiteral("19"));
    edit.selectAll();
    QTest::keyClicks(&edit, QStringLiteral("-"));
    // A minus typed over the whole selection is accepted because it lands in the first position.
    EXPECT_EQ(edit.text(), QStringLiteral("-"));
}

TEST(NumEdit, LeavingTheFieldCompletesTheText)
{
    struct TCase
    {
        TNumStyle Style;
        int Decimals;
        const char* Text;
        const char* Completed;
    };
    // An empty text or a lone minus completes to "0" or to the padded zero. Float text is padded
    // or cut to Decimals places, and a leading separator gets a 0, so "-,5" with 2 decimals
    // becomes "-0,50".
    const TCase cases[] = {
        {nsInteger, 2, "", "0"},     {nsInteger, 2, "-", "0"},       {nsInteger, 2, "17", "17"},
        {nsFloat, 2, "", "0,00"},    {nsFloat, 2, "5", "5,00"},      {nsFloat, 2, "5,", "5,00"},
        {nsFloat, 3, "5,1", "5,100"}, {nsFloat, 2, "5,1234", "5,12"}, {nsFloat, 2, ",5", "0,50"},
        {nsFloat, 2, "-,5", "-0,50"}, {nsFloat, 0, "7", "7"},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(TNumEdit::CompleteText(QString::fromUtf8(c.Text), c.Style, c.Decimals, QLatin1Char(',')),
                  QString::fromUtf8(c.Completed))
            << c.Text;

    QWidget window;
    auto* edit = new TNumEdit(&window);
    auto* other = new TNumEdit(&window);
    edit->SetNumStyle(nsFloat);
    window.show();
    window.activateWindow();
    // Focus changes need an active window, otherwise the focus-out that starts the completion may
    // not come.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    edit->setFocus();
    QTest::keyClicks(edit, QStringLiteral(",5"));
    other->setFocus();
    // Delivers the pending focus events before the text is checked.
    QApplication::processEvents();
    EXPECT_EQ(edit->text(), QStringLiteral("0,50"));
    EXPECT_DOUBLE_EQ(edit->Value(), 0.5);
}

TEST(NumEdit, PasteOfSomethingElseThanANumberIsRefused)
{
    TNumEdit edit;
    edit.SetNumStyle(nsFloat);
    edit.setText(QStringLiteral("1"));
    edit.setCursorPosition(1);
    // An insert holding anything but a number is refused whole; the 2 is not kept either.
    edit.insert(QStringLiteral("x2"));
    EXPECT_EQ(edit.text(), QStringLiteral("1"));
    edit.insert(QStringLiteral(",25"));
    EXPECT_EQ(edit.text(), QStringLiteral("1,25"));
}

} // namespace
