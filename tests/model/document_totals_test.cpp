/*
 * Checks money rounding and the totals an order prints. A parameterised suite pins RoundedTo to
 * half-away-from-zero rounding at a given number of decimals. A fixture then builds an order of
 * three positions and checks three things: PrintedPrice and PrintedCost round each line to the
 * currency's decimals, PrintedTotals sums only the included lines, and the VAT is taken from that
 * rounded net.
 */
#include <gtest/gtest.h>

#include "fake_catalogue.h"
#include "model/construction.h"
#include "model/document_totals.h"
#include "model/order.h"

namespace {

// Parses a decimal literal into TMoney, so each expectation reads as the amount it checks.
TMoney M(const char* text)
{
    return TMoney::Parse(QString::fromLatin1(text));
}

struct TRoundCase
{
    const char* Amount;
    int Decimals;
    const char* Rounded;
};

class RoundedTo : public ::testing::TestWithParam<TRoundCase>
{
};

TEST_P(RoundedTo, HalfAwayFromZero)
{
    EXPECT_EQ(M(GetParam().Amount).RoundedTo(GetParam().Decimals), M(GetParam().Rounded));
}

// Ties go away from zero on both signs, so 1234.5650 becomes 1234.57 and -1.0050 becomes -1.01. At
// two decimals 0.0049 falls to zero, and a value that already has four decimals stays as it is.
INSTANTIATE_TEST_SUITE_P(Cases, RoundedTo,
                         ::testing::Values(TRoundCase{"6299.5350", 2, "6299.54"}, TRoundCase{"1234.5650", 2, "1234.57"},
                                           TRoundCase{"1234.5649", 2, "1234.56"}, TRoundCase{"-1.0050", 2, "-1.01"},
                                           TRoundCase{"-1.0049", 2, "-1.00"}, TRoundCase{"2.5000", 0, "3"},
                                           TRoundCase{"0.0049", 2, "0"}, TRoundCase{"1.2345", 4, "1.2345"}));

class PrintedTotalsTest : public ::testing::Test
{
protected:
    PrintedTotalsTest()
    {
        // Currency 1 prints with two decimals and currency 2 with none, which the second test
        // relies on.
        Catalogue.Currencies = {{1, 1.0, 2}, {2, 1.0, 0}};
        Order.Currency = 1;
        Order.NDSTax = 20;
        Order.TotalNDS = true;
        Add("6299.5350", 2, true);
        Add("1234.5650", 3, true);
        // This position is excluded, so the expected net in both tests holds only the first two
        // lines.
        Add("100.0049", 1, false);
    }
    void Add(const char* price, int number, bool included)
    {
        TokfConstruction& p = Order.AddPosition();
        p.Price = M(price);
        p.Number = number;
        p.Included = included;
    }

    TFakeCatalogue Catalogue;
    TokfOrder Order;
};

// The offer that did not add up: lines are rounded first, the VAT is taken from the rounded net.
TEST_F(PrintedTotalsTest, LinesFirstThenVatFromTheRoundedNet)
{
    EXPECT_EQ(PrintedPrice(Order.Position(0), 2), M("6299.54"));
    EXPECT_EQ(PrintedCost(Order.Position(0), 2), M("12599.08")); // not 12 599,07 beside 6 299,54 x 2
    EXPECT_EQ(PrintedCost(Order.Position(1), 2), M("3703.71"));  // 1 234,57 x 3
    const TDocumentTotals totals = PrintedTotals(Order);
    EXPECT_EQ(totals.Net, M("16302.79"));   // 12 599,08 + 3 703,71; the excluded line is left out
    EXPECT_EQ(totals.Vat, M("3260.56"));    // 20 % of 16 302,79 = 3 260,558
    EXPECT_EQ(totals.Total, M("19563.35")); // 16 302,79 + 3 260,56
}

TEST_F(PrintedTotalsTest, TheCurrencysDecimalsAndAnOrderWithoutVat)
{
    // Each price is rounded to whole units before it is multiplied: 6299.535 gives 6300 and
    // 1234.565 gives 1235. The VAT of 3261 is 20 % of 16305 (3261.0).
    Order.Currency = 2; // printed in whole units
    TDocumentTotals totals = PrintedTotals(Order);
    EXPECT_EQ(totals.Net, M("16305")); // 6 300 x 2 + 1 235 x 3 = 12 600 + 3 705
    EXPECT_EQ(totals.Vat, M("3261"));  // 20 % of 16 305
    EXPECT_EQ(totals.Total, M("19566"));

    Order.Currency = 9; // unknown to the catalogue: two decimals
    // With TotalNDS off no VAT is added, and the total equals the net of the two included lines.
    Order.TotalNDS = false;
    totals = PrintedTotals(Order);
    EXPECT_EQ(totals.Vat, TMoney());
    EXPECT_EQ(totals.Total, M("16302.79"));
}

} // namespace
