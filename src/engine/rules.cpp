/*
 * Small integer rules of the selection engine: catalogue bit tests, rounding half away from zero
 * with overflow checks, and counting complect rows by a scheme or by steps. ScaleCount builds on
 * CountScheme and RoundHalfAway and routes its products through Checked, so an out-of-range result
 * raises TError.
 */
#include "engine/rules.h"

#include <QStringList>
#include <cmath>
#include <limits>

#include "foundation/error.h"

namespace Engine {

bool HasBit(int value, int k)
{
    // This keeps the shift below from being negative or 32 or more.
    if (k < 1 || k > 32)
        return false;
    // HasBit(5, 3) shifts 5 right by 2 to get 1, so it returns true.
    return (static_cast<unsigned>(value) >> (k - 1)) & 1u;
}

bool StulpTypeAdmits(int restriction, int mullionType)
{
    // Mullion type 2 is admitted by bit 3, the value 4.
    return restriction == 0 || HasBit(restriction, 1) || HasBit(restriction, mullionType + 1);
}

int RoundHalfAway(double value)
{
    const double r = std::round(value); // std::round is half away from zero
    // The negated test also rejects NaN, because every comparison with NaN is false.
    if (!(r >= std::numeric_limits<int>::min() && r <= std::numeric_limits<int>::max()))
        throw TError(QStringLiteral("Integer overflow"));
    return static_cast<int>(r);
}

int MillimetresToCentimetres(int millimetres)
{
    // 1235 mm gives 123.5 and rounds to 124; 1234 mm gives 123.
    return RoundHalfAway(millimetres / 10.0);
}

int CountScheme(const QString& scheme, double value)
{
    int n = 0;
    const QStringList parts = scheme.split(QLatin1Char(';'));
    for (const QString& part : parts) {
        bool ok = false;
        const int entry = part.trimmed().toInt(&ok);
        if (ok && entry != -1 && entry <= value)
            ++n;
    }
    return n;
}

namespace {

int Checked(long long v)
{
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        throw TError(QStringLiteral("Integer overflow"));
    return static_cast<int>(v);
}

} // namespace

TScaleResult ScaleCount(const TScaleRule& rule, double value, bool roundValue, int& count)
{
    if (!rule.Scheme.isEmpty()) {
        count = Checked(static_cast<long long>(CountScheme(rule.Scheme, value)) * rule.Num + rule.Number);
        return TScaleResult::Ok;
    }
    // A step below 1 leaves count untouched.
    if (rule.Step < 1)
        return TScaleResult::ZeroStep;
    if (value < rule.Start) {
        count = rule.Number;
        return TScaleResult::Ok;
    }
    // Rounding gives round(850.6) = 851 for value 1250.6 and start 400; truncation gives 1250 −
    // 400 = 850.
    const long long base = roundValue ? RoundHalfAway(value - rule.Start)
                                      : static_cast<long long>(value) - rule.Start;
    // With step 500, Number 0 and Num 1, 851 gives (1 + 0 + 1) × 1 = 2. Here Number is added
    // before the product, whereas the scheme branch adds it after.
    count = Checked((base / rule.Step + rule.Number + 1) * static_cast<long long>(rule.Num));
    return TScaleResult::Ok;
}

} // namespace Engine
