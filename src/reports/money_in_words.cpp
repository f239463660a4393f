/*
 * Spells a money amount in Russian words: the absolute value is rounded to ten-thousandths, split
 * into a whole part and a fraction at the currency's decimals, and the whole part is spelled in
 * groups of three digits from trillions down. Each group agrees in gender with its scale word, or
 * with the currency for the last group, and that group's remainder picks the currency word's form.
 * The fraction follows as zero-padded digits and the first letter is raised. Non-finite amounts,
 * and those reaching a quadrillion, give an empty string.
 */
#include "reports/money_in_words.h"

#include <QStringList>
#include <array>
#include <algorithm>
#include <cmath>

namespace {

// Indexed directly by values 0 to 19, so the teens need no separate table.
const std::array<const char*, 20> Units = {"",           "один",        "два",          "три",
                                           "четыре",     "пять",        "шесть",        "семь",
                                           "восемь",     "девять",      "десять",       "одиннадцать",
                                           "двенадцать", "тринадцать",  "четырнадцать", "пятнадцать",
                                           "шестнадцать", "семнадцать", "восемнадцать", "девятнадцать"};
const std::array<const char*, 10> Tens = {"",          "",           "двадцать",    "тридцать", "сорок",
                                          "пятьдесят", "шестьдесят", "семьдесят", "восемьдесят", "девяносто"};
const std::array<const char*, 10> Hundreds = {"",        "сто",      "двести",   "триста",    "четыреста",
                                              "пятьсот", "шестьсот", "семьсот", "восемьсот", "девятьсот"};

// One step of scale: Divisor splits off its group, FormOf picks among Forms, and Gender goes to
// UnitWord for the group's ones and twos.
struct TScale
{
    unsigned long long Divisor;
    std::array<const char*, 3> Forms;
    int Gender;
};

constexpr int Masculine = 0;
constexpr int Feminine = 1;
constexpr int Neuter = 2;

// 1: the first form, 2 to 4: the second, anything else the third.
int FormOf(int remaining)
{
    if (remaining == 1)
        return 0;
    if (remaining >= 2 && remaining <= 4)
        return 1;
    return 2;
}

// Only one and two change with gender; every other value reads the same from Units.
QString UnitWord(int value, int gender)
{
    if (value == 1)
        return gender == Feminine ? QStringLiteral("одна") : gender == Neuter ? QStringLiteral("одно") : QStringLiteral("один");
    if (value == 2 && gender == Feminine)
        return QStringLiteral("две");
    return QString::fromUtf8(Units[static_cast<size_t>(value)]);
}

// The words of one group of three digits; `remaining` gets the value that chooses the scale word.
void SpellGroup(int group, int gender, QStringList& words, int& remaining)
{
    // Hundreds[0] is empty for groups under 100; such blanks are dropped before joining.
    words << QString::fromUtf8(Hundreds[static_cast<size_t>(group / 100)]);
    remaining = group % 100;
    // Teens are not split, so remaining stays 11 to 19 and FormOf gives the third form: 312 leaves
    // remaining 12, while 322 leaves 2.
    if (remaining >= 20) {
        words << QString::fromUtf8(Tens[static_cast<size_t>(remaining / 10)]);
        remaining %= 10;
    }
    if (remaining > 0)
        words << UnitWord(remaining, gender);
}

// Rounds half to even, as the money type and the Delphi era round.
unsigned long long RoundHalfEven(unsigned long long numerator, unsigned long long denominator)
{
    // For 345000 over 10000, q is 34 and r is 5000, an exact half on an even quotient, so the
    // result stays 34.
    const unsigned long long q = numerator / denominator;
    const unsigned long long r = numerator % denominator;
    if (2 * r > denominator || (2 * r == denominator && q % 2 == 1))
        return q + 1;
    return q;
}

} // namespace

QString MoneyInWordsRus(double amount, const TMoneyWordForms& currency)
{
    constexpr unsigned long long Limit = 1'000'000'000'000'000ULL;
    // The money precision first: four decimals, in ten-thousandths.
    const long double scaled = std::fabs(static_cast<long double>(amount)) * 10000.0L;
    // Checked before the cast, so an infinite or huge amount never reaches the unsigned
    // conversion.
    if (!std::isfinite(scaled) || std::nearbyintl(scaled) >= static_cast<long double>(Limit) * 10000.0L)
        return {};
    const auto raw = static_cast<unsigned long long>(std::nearbyintl(scaled));

    unsigned long long whole = raw / 10000;
    unsigned long long fraction = 0;
    const int decimals = currency.Decimals;
    if (decimals > 0) {
        // Up to four decimals the fraction comes from the ten-thousandths; a fraction that rounds
        // to a whole unit (0.995 at two decimals) carries into the whole part.
        const int kept = std::min(decimals, 4);
        unsigned long long unit = 1;
        for (int i = 0; i < kept; ++i)
            unit *= 10;
        // The four-digit remainder is rescaled to the kept decimals: 12.345 at two decimals gives
        // 3450 * 100 / 10000, rounded to 34.
        fraction = RoundHalfEven(raw % 10000 * unit, 10000);
        if (fraction == unit) {
            ++whole;
            fraction = 0;
        }
        // No precision exists past four decimals, so the fraction is only padded with trailing
        // zeros.
        for (int i = kept; i < decimals; ++i)
            fraction *= 10;
    }
    // The carry from a rounded fraction can push the whole part to the limit.
    if (whole >= Limit)
        return {};

    static const std::array<TScale, 4> Scales = {{
        {1'000'000'000'000ULL, {"триллион", "триллиона", "триллионов"}, Masculine},
        {1'000'000'000ULL, {"миллиард", "миллиарда", "миллиардов"}, Masculine},
        {1'000'000ULL, {"миллион", "миллиона", "миллионов"}, Masculine},
        {1'000ULL, {"тысяча", "тысячи", "тысяч"}, Feminine},
    }};
    QStringList words;
    unsigned long long rest = whole;
    // Runs from the largest scale down; a zero group writes neither digits nor a scale word, so
    // 1000005 skips the thousands.
    for (const TScale& scale : Scales) {
        const int group = static_cast<int>(rest / scale.Divisor);
        rest %= scale.Divisor;
        if (group == 0)
            continue;
        int remaining = 0;
        SpellGroup(group, scale.Gender, words, remaining);
        words << QString::fromUtf8(scale.Forms[static_cast<size_t>(FormOf(remaining))]);
    }
    int remaining = 0;
    // The last group agrees with the currency's gender; when it is zero, remaining stays 0 and the
    // currency takes the third form, as for 1000.
    if (rest > 0)
        SpellGroup(static_cast<int>(rest), currency.Gender, words, remaining);
    if (whole == 0)
        words << QStringLiteral("ноль");
    const int form = FormOf(remaining);
    words << (form == 0 ? currency.Nominative : form == 1 ? currency.Genitive : currency.GenitivePlural);
    if (decimals > 0)
        words << QString::number(fraction).rightJustified(decimals <= 4 ? decimals : 2, QLatin1Char('0'));

    // Empty table entries, such as a zero hundreds digit, would otherwise leave double spaces.
    words.removeAll(QString());
    QString text = words.join(QLatin1Char(' ')).trimmed();
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    return text;
}
