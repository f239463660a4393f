/*
 * Tests TMoney, which holds amounts as integers in ten-thousandths and rounds each conversion,
 * product and quotient half to even. It also tests the OLE day count in both directions. Overflow,
 * division by zero and values out of range raise TError.
 */
#include <gtest/gtest.h>

#include "foundation/error.h"
#include "foundation/money.h"
#include "foundation/ole_date.h"

TEST(Money, RoundsHalfToEvenIntoFourDecimals)
{
    struct TCase
    {
        long double Value;
        std::int64_t Raw;
    } cases[] = {{12.5L, 125000}, {0.00005L, 0}, {0.00015L, 2}, {-0.00015L, -2}, {1.23456L, 12346}, {-7.0L, -70000}};
    for (const auto& c : cases)
        EXPECT_EQ(TMoney::FromDouble(c.Value).Raw(), c.Raw) << static_cast<double>(c.Value);
    // 10.00 at rate 2.0 with a 5 % discount: products rounded, sums exact.
    EXPECT_EQ((TMoney::FromDouble(10) * 2.0L * (1 + -5 / 100.0L)).Raw(), 190000);
    // Exact ties of the held amount go to the even digit, whatever the binary form of 83.725:
    // 83.7250 + 15 % = 96.28375, 0.0003 / 2 = 0.00015, 3.5500 x 98.5 = 349.675.
    EXPECT_EQ((TMoney::FromRaw(837250) * (1 + 15 / 100.0L)).Raw(), 962838);
    EXPECT_EQ(TMoney::FromRaw(3).MulDiv(1, 2).Raw(), 2);
    // 5 / 2 is the tie 2.5, going down to even 2, while 3 / 2 above went up to 2.
    EXPECT_EQ((TMoney::FromRaw(5) / 2).Raw(), 2);
    EXPECT_EQ(TMoney::FromRaw(35500).MulDiv(98.5L, 1).Raw(), 3496750);
    EXPECT_THROW(TMoney::FromRaw(1).MulDiv(1, 0), TError);
    EXPECT_THROW(TMoney::FromDouble(1e300L), TError);
    EXPECT_THROW(TMoney::FromDouble(1) / 0.0L, TError);
    EXPECT_THROW(TMoney::FromRaw(INT64_MAX) + TMoney::FromRaw(1), TError);
}

TEST(Money, Text)
{
    EXPECT_EQ(TMoney::FromDouble(19).ToString(2), QStringLiteral("19.00"));
    EXPECT_EQ(TMoney::FromRaw(125).ToString(2), QStringLiteral("0.01"));  // 0.0125 → 0.01 (even)
    EXPECT_EQ(TMoney::FromRaw(135).ToString(2), QStringLiteral("0.01"));  // 0.0135 → 0.01
    EXPECT_EQ(TMoney::FromRaw(150).ToString(2), QStringLiteral("0.02"));  // 0.015 → 0.02 (even)
    EXPECT_EQ(TMoney::FromRaw(-12345).ToString(4), QStringLiteral("-1.2345"));
    // -0.5 at no decimals ties to even 0 and is written without a minus sign.
    EXPECT_EQ(TMoney::FromRaw(-5000).ToString(0), QStringLiteral("0"));
    // A comma is read as the decimal separator.
    EXPECT_EQ(TMoney::Parse(QStringLiteral("12,5")).Raw(), 125000);
    EXPECT_THROW(TMoney::Parse(QStringLiteral("abc")), TError);
}

TEST(OleDate, DayCountBothWays)
{
    EXPECT_EQ(ToOleDate(QDate(1899, 12, 30)), 0.0);
    EXPECT_EQ(ToOleDate(QDate(2019, 12, 26)), 43825.0);
    // Day zero starts at midnight and the fraction is the time of day, so 18:00 on day 2 is 2.75.
    EXPECT_EQ(ToOleDate(QDateTime(QDate(1900, 1, 1), QTime(18, 0))), 2.75);
    // For negative values the fraction still counts forward from midnight: -1.25 is one day back
    // at 06:00, and converting back gives -1.25.
    EXPECT_EQ(FromOleDate(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    EXPECT_EQ(ToOleDate(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), -1.25);
    EXPECT_EQ(FromOleDate(43825.5), QDateTime(QDate(2019, 12, 26), QTime(12, 0)));
    // Out-of-range values and NaN give an invalid QDateTime instead of throwing.
    EXPECT_FALSE(FromOleDate(1e12).isValid());
    EXPECT_FALSE(FromOleDate(std::nan("")).isValid());
}
