/*
 * Checks MoneyInWordsRus, which spells a money amount in Russian words and follows them with the
 * fraction in digits. Each TWordsCase goes through SpellsTheAmount, which compares the result with
 * the UTF-8 decoded expected text. The cases cover zero, a negative amount written without its
 * sign, the one, few and many noun forms, scales up to trillions, rounding that carries into the
 * whole part, zero and three decimals, and 1e15, which yields an empty string. A second check
 * spells each whole hundred from 100 to 900 and rejects any ASCII letter.
 */
#include <gtest/gtest.h>

#include "reports/money_in_words.h"

namespace {

// The three nouns go with one, with two to four, and with five or more; the cases show the next
// value choosing the gender of one and two (Один рубль, Две гривны, Одно евро).
const TMoneyWordForms Roubles{QStringLiteral("рубль"), QStringLiteral("рубля"), QStringLiteral("рублей"), 0, 2};
const TMoneyWordForms Hryvnias{QStringLiteral("гривна"), QStringLiteral("гривны"), QStringLiteral("гривен"), 1, 2};
const TMoneyWordForms Euros{QStringLiteral("евро"), QStringLiteral("евро"), QStringLiteral("евро"), 2, 2};

struct TWordsCase
{
    double Amount;
    TMoneyWordForms Currency;
    const char* Words;
};

class MoneyInWords : public ::testing::TestWithParam<TWordsCase>
{
};

TEST_P(MoneyInWords, SpellsTheAmount)
{
    const TWordsCase& c = GetParam();
    EXPECT_EQ(MoneyInWordsRus(c.Amount, c.Currency), QString::fromUtf8(c.Words));
}

// Takes the forms by value, so the shared constants stay unchanged: 0 decimals drops the digits
// (Семь рублей), and 3 writes 500 for 1.5.
TMoneyWordForms WithDecimals(TMoneyWordForms forms, int decimals)
{
    forms.Decimals = decimals;
    return forms;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MoneyInWords,
    ::testing::Values(
        TWordsCase{0, Roubles, "Ноль рублей 00"},
        TWordsCase{1234.5, Roubles, "Одна тысяча двести тридцать четыре рубля 50"},
        TWordsCase{1, Roubles, "Один рубль 00"},
        TWordsCase{-5.07, Roubles, "Пять рублей 07"},
        // 11 to 19 take the plural; the hundreds word is written in Cyrillic only.
        TWordsCase{112, Roubles, "Сто двенадцать рублей 00"},
        TWordsCase{21000, Roubles, "Двадцать одна тысяча рублей 00"},
        TWordsCase{2002, Hryvnias, "Две тысячи две гривны 00"},
        TWordsCase{1, Euros, "Одно евро 00"},
        TWordsCase{2, Euros, "Два евро 00"},
        TWordsCase{3000000, Roubles, "Три миллиона рублей 00"},
        TWordsCase{1000000000001, Roubles, "Один триллион один рубль 00"},
        TWordsCase{905011000000, Roubles, "Девятьсот пять миллиардов одиннадцать миллионов рублей 00"},
        // A fraction that rounds to a whole unit carries into it.
        TWordsCase{1.995, Roubles, "Два рубля 00"},
        TWordsCase{1.985, Roubles, "Один рубль 98"},
        TWordsCase{7, WithDecimals(Roubles, 0), "Семь рублей"},
        TWordsCase{1.5, WithDecimals(Roubles, 3), "Один рубль 500"},
        TWordsCase{1e15, Roubles, ""},
        TWordsCase{999999999999999.0, WithDecimals(Roubles, 0),
                   "Девятьсот девяносто девять триллионов девятьсот девяносто девять миллиардов девятьсот девяносто "
                   "девять миллионов девятьсот девяносто девять тысяч девятьсот девяносто девять рублей"}));

TEST(MoneyInWordsText, HasNoLatinLetters)
{
    for (int hundreds = 1; hundreds <= 9; ++hundreds) {
        const QString words = MoneyInWordsRus(hundreds * 100, Roubles);
        for (const QChar c : words)
            EXPECT_FALSE(c.isLetter() && c.unicode() < 0x80) << words.toStdString();
    }
}

} // namespace
