/*
 * Carries out TMoney arithmetic on its held count of ten-thousandths. Sums, differences and
 * negation stay in integers and throw TError on overflow. Scaling, products and quotients are
 * computed in long double and all pass through FromTenThousandths, the one place that checks the
 * range and rounds half to even. Text output also rounds on the integer.
 */
#include "foundation/money.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "foundation/error.h"

namespace {

[[noreturn]] void Overflow()
{
    throw TError(QStringLiteral("Переполнение денежной величины"));
}

} // namespace

TMoney TMoney::FromDouble(long double amount)
{
    return FromTenThousandths(amount * 10000.0L);
}

// The upper limit is excluded and the lower one included, so the rounded result fits in int64, and
// NaN and infinities fail as overflow. llrint turns a scaled 2.5 into 2 and 1.5 into 2.
TMoney TMoney::FromTenThousandths(long double scaled)
{
    // Both limits are exactly representable in long double's 64-bit mantissa.
    if (!std::isfinite(scaled) || scaled >= 9223372036854775807.0L || scaled < -9223372036854775808.0L)
        Overflow();
    // llrint rounds half to even in the default rounding mode (and is a single instruction).
    return TMoney(static_cast<std::int64_t>(std::llrintl(scaled)));
}

TMoney TMoney::Parse(const QString& text)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double value = t.toDouble(&ok);
    // The comma becomes a point so that "12,5" parses, and the value passes through double before
    // it is scaled.
    if (!ok || t.isEmpty())
        throw TError(QStringLiteral("\"%1\" не является денежной величиной").arg(text));
    return FromDouble(value);
}

TMoney TMoney::RoundedTo(int decimals) const
{
    static constexpr std::int64_t Scale[] = {10000, 1000, 100, 10, 1};
    const std::int64_t step = Scale[std::clamp(decimals, 0, 4)];
    // % truncates toward zero, so rest has the sign of Value. For 12350 at 2 places: step 100,
    // rest 50, and 100 >= 100 gives 12400 (1.24). For -12345, rest is -45 and the result is
    // -12300.
    const std::int64_t rest = Value % step;
    std::int64_t rounded = Value - rest;
    if (2 * std::abs(rest) >= step)
        rounded += Value < 0 ? -step : step;
    return TMoney(rounded);
}

QString TMoney::ToString(int decimals) const
{
    decimals = std::clamp(decimals, 0, 4);
    static constexpr std::int64_t Scale[] = {10000, 1000, 100, 10, 1};
    const std::int64_t step = Scale[decimals];
    // Round half to even to the wanted places, on the integer itself so no binary fraction intrudes.
    std::int64_t units = Value / step;
    const std::int64_t rest = Value % step;
    // Half to even: 12250 at 2 places gives units 122 and rest 50, a tie on an even unit, so the
    // text is "1.22". 12350 gives 123, which is odd, so the text is "1.24". Value -40 rounds to
    // units 0, so the text is "0.00" without a sign.
    if (2 * std::abs(rest) > step || (2 * std::abs(rest) == step && (units % 2 != 0)))
        units += Value < 0 ? -1 : 1;
    const bool negative = units < 0;
    // Negating in unsigned keeps the smallest int64 representable as a magnitude.
    const std::uint64_t magnitude =
        negative ? 0 - static_cast<std::uint64_t>(units) : static_cast<std::uint64_t>(units);
    std::uint64_t divisor = 1;
    for (int i = 0; i < decimals; ++i)
        divisor *= 10;
    QString out = QString::number(magnitude / divisor);
    if (decimals > 0)
        out += QLatin1Char('.') + QString::number(magnitude % divisor).rightJustified(decimals, QLatin1Char('0'));
    return negative ? QLatin1Char('-') + out : out;
}

TMoney TMoney::operator+(TMoney other) const
{
    std::int64_t sum = 0;
    if (__builtin_add_overflow(Value, other.Value, &sum))
        Overflow();
    return TMoney(sum);
}

TMoney TMoney::operator-(TMoney other) const
{
    std::int64_t difference = 0;
    if (__builtin_sub_overflow(Value, other.Value, &difference))
        Overflow();
    return TMoney(difference);
}

TMoney TMoney::operator-() const
{
    if (Value == std::numeric_limits<std::int64_t>::min())
        Overflow();
    return TMoney(-Value);
}

TMoney TMoney::operator/(long double divisor) const
{
    return MulDiv(1.0L, divisor);
}

TMoney TMoney::MulDiv(long double numerator, long double denominator) const
{
    if (denominator == 0.0L)
        throw TError(QStringLiteral("Деление на ноль"));
    return FromTenThousandths(static_cast<long double>(Value) * numerator / denominator);
}
