/*
 * Tests the text helpers by table. They cover 1-based tokens split on any of several separator
 * characters, appending to separated lists, search and replace, and padding to a width. They also
 * cover file-name character replacement, strict number parsing, command-line switches, the
 * executable version, Russian plural forms and the shortest float text. Empty and out-of-range
 * inputs give fixed results rather than errors, such as an empty token, 0 or -1.
 */
#include <gtest/gtest.h>

#include "foundation/text_helpers.h"

#include <QCoreApplication>

TEST(TextHelpers, TokensOfListWithEmptyToken)
{
    const QString text = QStringLiteral("a;b;;c");
    const QString sep = QStringLiteral(";");
    // Empty fields count, so a lone separator gives two empty tokens; only the empty string has
    // none.
    EXPECT_EQ(TokenCount(text, sep), 4);
    EXPECT_EQ(TokenCount(QString(), sep), 0);
    EXPECT_EQ(TokenCount(QStringLiteral(";"), sep), 2);

    // Tokens are numbered from 1; 0, negative and past-the-end indexes give an empty string.
    const struct { int n; const char* token; } cases[] = {
        {0, ""}, {-1, ""}, {1, "a"}, {2, "b"}, {3, ""}, {4, "c"}, {5, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(Token(text, c.n, sep), QString::fromUtf8(c.token)) << c.n;
}

TEST(TextHelpers, TokenWithSeveralSeparatorsAndTrim)
{
    const QString text = QStringLiteral(" x , y; z ");
    // Each character of the separator string separates; tokens keep their spaces unless the trim
    // flag is set.
    EXPECT_EQ(TokenCount(text, QStringLiteral(",;")), 3);
    EXPECT_EQ(Token(text, 2, QStringLiteral(",;")), QStringLiteral(" y"));
    EXPECT_EQ(Token(text, 3, QStringLiteral(",;"), true), QStringLiteral("z"));
    // TokenIn trims the tokens but not the searched text and compares case-sensitively.
    EXPECT_TRUE(TokenIn(text, QStringLiteral("z"), QStringLiteral(",;")));
    EXPECT_FALSE(TokenIn(text, QStringLiteral(" z"), QStringLiteral(",;")));
    EXPECT_FALSE(TokenIn(text, QStringLiteral("Z"), QStringLiteral(",;")));
    EXPECT_FALSE(TokenIn(QString(), QString(), QStringLiteral(",")));
}

TEST(TextHelpers, AppendItem)
{
    const QString sep = QStringLiteral(",");
    // With the last flag set, an item already present as a trimmed token is not added again; "ab"
    // holds no token b, so b is appended.
    EXPECT_EQ(AppendItem(QString(), QStringLiteral("a"), sep, true), QStringLiteral("a"));
    EXPECT_EQ(AppendItem(QStringLiteral("a"), QStringLiteral("b"), sep), QStringLiteral("a,b"));
    EXPECT_EQ(AppendItem(QStringLiteral("a, b"), QStringLiteral("b"), sep, true), QStringLiteral("a, b"));
    EXPECT_EQ(AppendItem(QStringLiteral("a, b"), QStringLiteral("b"), sep, false), QStringLiteral("a, b,b"));
    EXPECT_EQ(AppendItem(QStringLiteral("ab"), QStringLiteral("b"), sep, true), QStringLiteral("ab,b"));
}

TEST(TextHelpers, ReplaceText)
{
    const struct {
        const char* text; const char* from; const char* to; bool ignoreCase; bool firstOnly; const char* result;
    } cases[] = {
        {"abcabc", "b", "X", false, false, "aXcaXc"},
        {"abcabc", "b", "X", false, true, "aXcabc"},
        {"aBcAbC", "b", "x", true, false, "axcAxC"},
        {"aBc", "b", "x", false, false, "aBc"},
        {"aaa", "a", "aa", false, false, "aaaaaa"},  // search continues after the insert
        {"aaaa", "aa", "a", false, false, "aa"},
        {"abc", "abc", "", false, false, ""},
        {"ABC", "abc", "x", true, false, "x"},
        {"abc", "b", "b", false, false, "abc"},
        {"abc", "", "x", false, false, "abc"},
        {"Фурнитура", "УРА", "ура!", true, false, "Фурнитура!"},
    };
    // Matches do not overlap, so aaaa with aa→a gives aa; an empty search text changes nothing,
    // and ignoring case works for Cyrillic too.
    for (const auto& c : cases)
        EXPECT_EQ(ReplaceText(QString::fromUtf8(c.text), QString::fromUtf8(c.from), QString::fromUtf8(c.to),
                              c.ignoreCase, c.firstOnly),
                  QString::fromUtf8(c.result))
            << c.text << " " << c.from;
}

TEST(TextHelpers, RemoveBlanks)
{
    // Inner spaces go too; a text left empty becomes "0".
    EXPECT_EQ(RemoveBlanks(QStringLiteral(" 1 234 ,5 ")), QStringLiteral("1234,5"));
    EXPECT_EQ(RemoveBlanks(QStringLiteral("   ")), QStringLiteral("0"));
    EXPECT_EQ(RemoveBlanks(QString()), QStringLiteral("0"));
}

TEST(TextHelpers, PaddingFillsAndCuts)
{
    // PadRight cuts and fills on the right, PadLeft on the left; with trim set, outer spaces are
    // removed before the width applies.
    const struct { const char* text; int width; bool trim; char fill; const char* right; const char* left; } cases[] = {
        {"ab", 4, false, ' ', "ab  ", "  ab"},
        {"abcdef", 3, false, ' ', "abc", "def"},
        {" ab ", 3, true, '0', "ab0", "0ab"},
        {" ab ", 3, false, '0', " ab", "ab "},
        {"ab", 0, false, ' ', "", ""},
        {"", 2, false, '*', "**", "**"},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(PadRight(text, c.width, c.trim, QChar(c.fill)), QString::fromUtf8(c.right)) << c.text;
        EXPECT_EQ(PadLeft(text, c.width, c.trim, QChar(c.fill)), QString::fromUtf8(c.left)) << c.text;
    }
    // Widths count characters, not Windows-1251 or UTF-8 bytes.
    EXPECT_EQ(PadRight(QStringLiteral("Окно"), 6), QStringLiteral("Окно  "));
    EXPECT_EQ(PadLeft(QStringLiteral("Окно"), 2), QStringLiteral("но"));
}

TEST(TextHelpers, ForbiddenFileNameCharacters)
{
    EXPECT_EQ(ForbiddenFileNameChars.size(), 21);
    const QString number = QStringLiteral("A\\/:*?,;\"`!(){}[]<>|%'.Б-1");
    EXPECT_EQ(ReplaceForbiddenChars(number), QStringLiteral("A_____________________.Б-1"));
    // The dot stays unless the third argument is true, so extensions survive by default.
    EXPECT_EQ(ReplaceForbiddenChars(number, u'_', true), QStringLiteral("A______________________Б-1"));
    EXPECT_EQ(ReplaceForbiddenChars(QStringLiteral("12/3.kfo"), u'-'), QStringLiteral("12-3.kfo"));
}

TEST(TextHelpers, NumbersFromText)
{
    // Only plain decimal with an optional sign and outer spaces is read; anything else, or a value
    // beyond the int range, gives 0.
    const struct { const char* text; int value; } ints[] = {
        {"42", 42}, {" -7 ", -7}, {"+5", 5}, {"", 0}, {"12a", 0}, {"1.5", 0}, {"0x10", 0},
        {"2147483647", 2147483647}, {"2147483648", 0}};
    for (const auto& c : ints)
        EXPECT_EQ(StrToIntOrZero(QString::fromUtf8(c.text)), c.value) << c.text;

    // One or two hex digits of either case; empty, invalid, three-digit or space-led text gives
    // -1.
    const struct { const char* text; int value; } hex[] = {
        {"0", 0}, {"F", 15}, {"0a", 10}, {"FF", 255}, {"7f", 127}, {"", -1}, {"G1", -1}, {"100", -1}, {" 1", -1}};
    for (const auto& c : hex)
        EXPECT_EQ(HexToByte(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST(TextHelpers, SwitchesMatchAsCaseInsensitiveSubstrings)
{
    const QStringList args = {QStringLiteral("diravir"), QStringLiteral("-x/DEVELOPERmode")};
    EXPECT_TRUE(HasSwitch(args, QStringLiteral("/developer")));
    EXPECT_FALSE(HasSwitch(args, QStringLiteral("/nopresentation")));
    EXPECT_FALSE(HasSwitch(args, QString()));
    EXPECT_FALSE(HasSwitch({}, QStringLiteral("/developer")));
    // The program path is no parameter, though it holds this text.
    ASSERT_TRUE(QCoreApplication::arguments().constFirst().toUpper().contains(QStringLiteral("/TEST_FOUNDATION")));
    EXPECT_FALSE(HasSwitch(QStringLiteral("/test_foundation")));
}

// The version the application sets at start, else the one the build was made with.
TEST(TextHelpers, ExecutableVersionPrefersTheApplications)
{
    // The version is cleared again at the end, so other tests still see the build version.
    ASSERT_TRUE(QCoreApplication::applicationVersion().isEmpty());
    EXPECT_EQ(ExecutableVersion(), QStringLiteral(DIRAVIR_VERSION));
    QCoreApplication::setApplicationVersion(QStringLiteral("9.8.7.6"));
    EXPECT_EQ(ExecutableVersion(), QStringLiteral("9.8.7.6"));
    QCoreApplication::setApplicationVersion(QString());
}

TEST(TextHelpers, CountsTakeTheRussianNounForm)
{
    const auto rows = [](qint64 n) {
        // Last digit 1 takes the first form and 2 to 4 the second; 11 to 14, also as the end of
        // 111, take the third; the sign is ignored.
        return CountText(n, QStringLiteral("строка"), QStringLiteral("строки"), QStringLiteral("строк"));
    };
    const std::pair<qint64, const char*> cases[] = {
        {0, "0 строк"},   {1, "1 строка"},     {2, "2 строки"},    {4, "4 строки"},   {5, "5 строк"},
        {11, "11 строк"}, {12, "12 строк"},    {14, "14 строк"},   {21, "21 строка"}, {22, "22 строки"},
        {25, "25 строк"}, {101, "101 строка"}, {111, "111 строк"}, {-1, "-1 строка"}};
    for (const auto& [n, text] : cases)
        EXPECT_EQ(rows(n), QString::fromUtf8(text)) << n;
}

TEST(TextHelpers, ShortestTextOfAFloatHasNoBinaryTail)
{
    // The fewest digits that read back as the same float, so 4.1f prints as 4.1 while 1/3 needs
    // eight digits.
    const std::pair<float, const char*> cases[] = {{4.1f, "4.1"}, {0.35f, "0.35"}, {1400.0f, "1400"},
                                                   {0.0f, "0"},   {-2.5f, "-2.5"}, {1.0f / 3.0f, "0.33333334"}};
    for (const auto& [value, text] : cases)
        EXPECT_EQ(ShortestText(value), QString::fromLatin1(text)) << text;
}
