#pragma once

#include <QString>
#include <compare>
#include <cstdint>

// The currency type: an amount held as a whole number of ten-thousandths, so sums are exact and
// every stored or shown amount has at most four decimals. Products and quotients multiply the held
// integer in long double and round half to even back into the type: converting to a fraction
// first would let binary noise decide exact ties (83.7250 x 1.15 = 96.28375 must give 96.2838).
class TMoney
{
public:
    constexpr TMoney() = default;

    static constexpr TMoney FromRaw(std::int64_t tenThousandths) { return TMoney(tenThousandths); }
    // Rounded half to even to four decimals; fails with TError outside the type's range or on NaN.
    static TMoney FromDouble(long double amount);
    // A decimal text with a point or a comma ("12.5", "-0,0001"); fails with TError when it is none.
    static TMoney Parse(const QString& text);

    constexpr std::int64_t Raw() const { return Value; }
    double ToDouble() const { return static_cast<double>(Value) / 10000.0; }
    long double ToLongDouble() const { return static_cast<long double>(Value) / 10000.0L; }
    constexpr bool IsZero() const { return Value == 0; }

    // Plain decimal text with a point and exactly `decimals` places (0..4), rounded half to even.
    QString ToString(int decimals = 4) const;
    // Rounded to `decimals` places (0..4), half away from zero: how amounts on paper are rounded.
    TMoney RoundedTo(int decimals) const;

    TMoney operator+(TMoney other) const;
    TMoney operator-(TMoney other) const;
    TMoney operator-() const;
    TMoney& operator+=(TMoney other) { return *this = *this + other; }
    TMoney& operator-=(TMoney other) { return *this = *this - other; }
    TMoney operator*(long double factor) const { return FromTenThousandths(static_cast<long double>(Value) * factor); }
    TMoney operator*(TMoney other) const
    {
        return FromTenThousandths(static_cast<long double>(Value) * static_cast<long double>(other.Value) / 10000.0L);
    }
    // Fails with TError on division by zero.
    TMoney operator/(long double divisor) const;
    // amount x numerator / denominator, rounded once; fails with TError on a zero denominator.
    TMoney MulDiv(long double numerator, long double denominator) const;

    constexpr auto operator<=>(const TMoney&) const = default;

private:
    constexpr explicit TMoney(std::int64_t raw) : Value(raw) {}
    // Rounded half to even to a whole number of ten-thousandths, with the range checks.
    static TMoney FromTenThousandths(long double scaled);
    std::int64_t Value = 0;
};
