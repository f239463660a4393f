/*
 * Checks the rule functions behind article matching: mullion restriction bits,
 * millimetre-to-centimetre and half-away rounding, count schemes and scaled counts, and the filter
 * text built from a query. That text covers clause order, the spacing that changes with a clause's
 * position, principle clauses and quote doubling. Each test calls the functions directly with
 * hand-built values, so no fixture or catalogue state is shared between tests.
 */
#include <gtest/gtest.h>

#include "engine/filter_text.h"
#include "qt_print.h"
#include "engine/rules.h"
#include "foundation/error.h"

using namespace Engine;

// Bits are numbered from 1, and mullion type m is admitted when bit m+1 is set. So 8 (bit 4)
// admits only type 3, and 64+4 (bits 7 and 3) admits types 6 and 2. A zero restriction or bit 1
// admits every type.
TEST(EngineRules, MullionRestrictionBits)
{
    struct TCase
    {
        int Restriction;
        int Mullion;
        bool Admits;
    } cases[] = {
        {0, 0, true}, {0, 3, true}, {0, 6, true},     // 0: any
        {1, 0, true}, {1, 3, true}, {1, 6, true},     // bit 1: any
        {8, 3, true}, {8, 2, false}, {8, 0, false},   // bit 4 only for type 3
        {2, 0, false}, {2, 1, true}, {64 + 4, 6, true}, {64 + 4, 2, true}, {64 + 4, 5, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StulpTypeAdmits(c.Restriction, c.Mullion), c.Admits) << c.Restriction << "/" << c.Mullion;
    // Numbering starts at bit 1, whose value is 1, so HasBit(8, 0) is false.
    EXPECT_TRUE(HasBit(8, 4));
    EXPECT_FALSE(HasBit(8, 3));
    EXPECT_FALSE(HasBit(8, 0));
}

TEST(EngineRules, CentimetresByTwoRoundings)
{
    EXPECT_EQ(MillimetresToCentimetres(1234), 123);
    // 1235 mm is 123.5 cm and goes up to 124, as 1405 mm goes to 141.
    EXPECT_EQ(MillimetresToCentimetres(1235), 124);
    EXPECT_EQ(MillimetresToCentimetres(1405), 141);
    EXPECT_EQ(MillimetresToCentimetres(0), 0);
    // Halves go away from zero on both signs, so -2.5 gives -3, not -2.
    EXPECT_EQ(RoundHalfAway(-2.5), -3);
    EXPECT_EQ(RoundHalfAway(812.5), 813);
}

TEST(EngineRules, CountScheme)
{
    // The x entry is not counted. At 85 only 60 and 80 are reached, giving 2; at 100 the three
    // numeric entries 60, 80 and 100 give 3.
    EXPECT_EQ(CountScheme(QStringLiteral("60;80;x;100"), 85), 2);
    EXPECT_EQ(CountScheme(QStringLiteral("60;80;x;100"), 100), 3);
    EXPECT_EQ(CountScheme(QStringLiteral("-1;-1;10"), 50), 1);
    EXPECT_EQ(CountScheme(QStringLiteral("-5;0"), 0), 2);
    // An empty scheme counts nothing, and a fractional value such as 15.5 passes 10 but not 20.
    EXPECT_EQ(CountScheme(QString(), 50), 0);
    EXPECT_EQ(CountScheme(QStringLiteral("10;20"), 15.5), 1);
}

TEST(EngineRules, ScaleCountSchemeAndStepForms)
{
    int s = 0;
    // Scheme: only the counted entries are multiplied.
    TScaleRule scheme{5, 0, 0, 3, QStringLiteral("60;80;x;100")};
    // In the scheme form the scheme count 2 is multiplied by 3 and the 5 is added afterwards,
    // giving 11.
    ASSERT_EQ(ScaleCount(scheme, 85, false, s), TScaleResult::Ok);
    EXPECT_EQ(s, 2 * 3 + 5);

    TScaleRule step{1, 40, 30, 1, QString()};
    // Below 40 only the 1 remains. From 40 one more is added, plus another per full 30 past it: 70
    // gives 1+1+1 = 3, 99 still gives 3 because 59/30 is 1, and 100 gives 4.
    for (auto [ffb, want] : {std::pair{39, 1}, {40, 2}, {70, 3}, {99, 2 + 1}, {100, 4}}) {
        ASSERT_EQ(ScaleCount(step, ffb, false, s), TScaleResult::Ok);
        EXPECT_EQ(s, want) << ffb;
    }
    // The step form multiplies the whole sum.
    TScaleRule doubled{1, 40, 30, 2, QString()};
    // The same 3 at 70, multiplied by 2, gives 6.
    ScaleCount(doubled, 70, false, s);
    EXPECT_EQ(s, 6);

    // A zero step matters only without a scheme.
    TScaleRule zero{1, 40, 0, 1, QString()};
    // Without a scheme a zero step cannot divide, so ZeroStep is reported. With scheme "10" the
    // step is not used, and 70 passes its one entry: 1 + 1 = 2.
    EXPECT_EQ(ScaleCount(zero, 70, false, s), TScaleResult::ZeroStep);
    zero.Scheme = QStringLiteral("10");
    EXPECT_EQ(ScaleCount(zero, 70, false, s), TScaleResult::Ok);
    EXPECT_EQ(s, 2);

    // Side lengths: compared unrounded, rounded for the division.
    TScaleRule side{0, 100, 50, 1, QString()};
    // With the side flag, 149.5 is compared with 100 as it is. Then 49.5 is rounded to 50 before
    // dividing by 50, one step: 0+1+1 = 2. 99.9 stays below 100 and gives 0.
    ScaleCount(side, 149.5, true, s); // round(49.5) = 50 -> 1 step
    EXPECT_EQ(s, 2);
    ScaleCount(side, 99.9, true, s);
    EXPECT_EQ(s, 0);

    TScaleRule huge{0, 0, 1, 30000, QString()};
    // About a million steps times 30000 is roughly 3e10, beyond the int range, and ScaleCount
    // throws TError.
    EXPECT_THROW(ScaleCount(huge, 1e6, false, s), TError);
}

TEST(FilterText, FixedPointWithHalfAwayRounding)
{
    struct TCase
    {
        double Value;
        int Decimals;
        const char* Text;
    } cases[] = {{37.5, 2, "37.50"}, {2.5, 0, "3"}, {812.5, 0, "813"}, {1.005, 2, "1.01"}, {0, 2, "0.00"},
                 {-3.14159, 2, "-3.14"}, {0.004, 2, "0.00"}, {140, 0, "140"}, {90, 2, "90.00"}};
    // 1.005 is held slightly below 1.005 as a double, yet it still formats as 1.01. 0.004 rounds
    // to 0.00 and keeps both decimals.
    for (const auto& c : cases)
        EXPECT_EQ(FormatFixed(c.Value, c.Decimals), QString::fromLatin1(c.Text)) << c.Value;
}

TEST(FilterText, ExampleForHeightPrinciple)
{
    TElementFlags flags;
    flags.HasFalzLuft = flags.HasDornMass = flags.CheckDirect = flags.HasColor = true;
    TArticleQuery q;
    q.ElementId = QStringLiteral("E1");
    q.Color = QStringLiteral("C");
    q.Direction = 1;
    q.FFH = 140;
    q.Params.FalzLuft = 12;
    q.Params.DornMass = 37.5f;
    q.Principle = 2;
    // Principle 2 puts the FFH range first and sets Dimension to 140, and the other clauses follow
    // in a fixed order ending with ID and Color. Fallback repeats the filter with Color = '',
    // which is what lets a colourless row be found when the coloured filter matches nothing.
    const TArticleFilter f = BuildArticleFilter(flags, q);
    EXPECT_EQ(f.Filter, QStringLiteral("FFHMin <= 140 and FFHMax >= 140 and FalzLuft = 12 and DornMassMin <= 37.50 "
                                       "and DornMassMax >= 37.50 and (Direct = 3 or Direct = 1) and ID='E1' "
                                       "and Color = 'C' "));
    EXPECT_EQ(f.Fallback, QStringLiteral("FFHMin <= 140 and FFHMax >= 140 and FalzLuft = 12 and DornMassMin <= 37.50 "
                                         "and DornMassMax >= 37.50 and (Direct = 3 or Direct = 1) and ID='E1' "
                                         "and Color = '' "));
    EXPECT_EQ(f.Dimension, 140);
}

TEST(FilterText, FirstAndSecondFormsOfEveryClause)
{
    TElementFlags all;
    all.HasFalzLuft = all.HasFalzSize = all.HasFalzPos = all.CheckWeight = all.HasDornMass = true;
    all.CheckThickness = all.CheckProfWidth = all.HasProfSys = all.CheckStulpType = all.CheckDirect = true;
    TArticleQuery q;
    q.ElementId = QStringLiteral("E");
    q.KeeperSystem = QStringLiteral("K1");
    q.Params = {0, 70.4f, 12, 20, 9, 15, 1};
    q.ProfWidth = 100;
    q.MullionType = 6;
    q.Direction = 2;
    // Written after another clause, several clauses take a second form with a doubled space ("and
    // WeightMax", "15.00  and", "70  and"). The weight range is compared with 0.00 here.
    const QString tail = QStringLiteral(
        "FalzSize = 20 and FalzPos = 9 and WeightMin <= 0.00 and  WeightMax >= 0.00 and DornMassMin <= 15.00 and "
        "DornMassMax >= 15.00  and ThicknessMin <= 70 and ThicknessMax >= 70  and ProfWidthMin <= 100 and "
        "ProfWidthMax >= 100 and ProfSys = 'K1' and StulpType = 6 and (Direct = 3 or Direct = 2) and ID='E' ");
    EXPECT_EQ(BuildArticleFilter(all, q).Filter, QStringLiteral("FalzLuft = 12 and ") + tail);

    // Every clause in its first form when it comes first.
    struct TOne
    {
        bool TElementFlags::*Flag;
        const char* Text;
    } ones[] = {
        {&TElementFlags::CheckWeight, "WeightMin <= 0.00 and  WeightMax >= 0.00 and ID='E' "},
        {&TElementFlags::CheckThickness, "ThicknessMin <= 70 and ThicknessMax >= 70 and ID='E' "},
        {&TElementFlags::CheckProfWidth, "ProfWidthMin <= 100 and ProfWidthMax >= 100 and ID='E' "},
        {&TElementFlags::HasProfSys, "ProfSys = 'K1' and ID='E' "},
        {&TElementFlags::CheckStulpType, "StulpType = 6 and ID='E' "},
        {&TElementFlags::CheckDirect, "(Direct = 3 or Direct = 2) and ID='E' "},
    };
    for (const auto& one : ones) {
        TElementFlags flags;
        // Each flag is set alone through a member pointer, so every clause is seen in its
        // first-clause form with single spaces.
        flags.*(one.Flag) = true;
        EXPECT_EQ(BuildArticleFilter(flags, q).Filter, QString::fromLatin1(one.Text));
    }
    // With no flags only the element ID clause remains; in every case shown it closes the filter.
    EXPECT_EQ(BuildArticleFilter(TElementFlags{}, q).Filter, QStringLiteral("ID='E' "));
}

TEST(FilterText, PrincipleClausesAndDimension)
{
    TArticleQuery q;
    q.ElementId = QStringLiteral("E");
    q.FFB = 123;
    q.FFH = 141;
    q.Length1 = 812.5;
    q.Length2 = 400.4;
    q.Angle = 89.999;
    q.Radius1 = 650;
    q.Radius2 = 0;
    struct TCase
    {
        int Principle;
        const char* Text;
        double Dimension;
    } cases[] = {
        {1, "FFBMin <= 123 and FFBMax >= 123 and ID='E' ", 123},
        {2, "FFHMin <= 141 and FFHMax >= 141 and ID='E' ", 141},
        {3, "FFBMin <= 123 and FFBMax >= 123 and FFHMin <= 141 and FFHMax >= 141 and ID='E' ", 0},
        {4, "FFL1Min <= 813 and FFL1Max >= 813 and ID='E' ", 812.5},
        {5, "FFL2Min <= 400 and FFL2Max >= 400 and ID='E' ", 400.4},
        {6, "FFL1Min <= 813 and FFL1Max >= 813 and FFL2Min <= 400 and FFL2Max >= 400 and ID='E' ", 812.5},
        {7, "FFAMin <= 90.00 and FFAMax >= 90.00 and ID='E' ", 0},
        {8, "FFR1Min <= 650 and FFR1Max >= 650 and ID='E' ", 0},
        {9, "FFR2Min <= 0 and FFR2Max >= 0 and ID='E' ", 0},
        {10, "FFR1Min <= 650 and FFR1Max >= 650 and FFR2Min <= 0 and FFR2Max >= 0 and ID='E' ", 0},
        {0, "ID='E' ", 0},
        {11, "ID='E' ", 0},
    };
    for (const auto& c : cases) {
        q.Principle = c.Principle;
        const TArticleFilter f = BuildArticleFilter(TElementFlags{}, q);
        // Lengths are rounded half away in the text (812.5 to 813, 400.4 to 400), while Dimension
        // keeps the unrounded value, and principle 6 takes Length1. Principles 3 and 7 to 10 give
        // Dimension 0, the angle is written with two decimals (89.999 as 90.00), and principles 0
        // and 11 add no clause. Fallback is empty without HasColor.
        EXPECT_EQ(f.Filter, QString::fromLatin1(c.Text)) << c.Principle;
        EXPECT_EQ(f.Dimension, c.Dimension) << c.Principle;
        EXPECT_TRUE(f.Fallback.isEmpty());
    }
}

TEST(FilterText, QuotesInsideValuesAreDoubled)
{
    // A quote inside a value is doubled and the whole value wrapped in quotes, and an empty value
    // becomes ''. The %1 in the colour stays literal.
    EXPECT_EQ(FilterQuote(QStringLiteral("O'Neil")), QStringLiteral("'O''Neil'"));
    EXPECT_EQ(FilterQuote(QString()), QStringLiteral("''"));
    TElementFlags flags;
    flags.HasProfSys = flags.HasColor = true;
    TArticleQuery q;
    q.ElementId = QStringLiteral("E'1");
    q.KeeperSystem = QStringLiteral("K'");
    q.Color = QStringLiteral("%1'");
    const TArticleFilter f = BuildArticleFilter(flags, q);
    EXPECT_EQ(f.Filter, QStringLiteral("ProfSys = 'K''' and ID='E''1' and Color = '%1''' "));
    // Besides the exact values, KeeperFilter also admits StulpType 0, ItemSideNo 0 and an empty
    // ItemComplectID.
    EXPECT_EQ(KeeperFilter(QStringLiteral("A'B"), 6, 2, QStringLiteral("C'")),
              QStringLiteral("CatalogID = 'A''B' and (StulpType=6 or StulpType=0) and (ItemSideNo=2 or ItemSideNo=0) "
                             "and (ItemComplectID='C''' or ItemComplectID='')"));
    EXPECT_EQ(ColorAccessoryFilter(QStringLiteral("A"), QString(), 3),
              QStringLiteral("CatalogID = 'A' and Color='' and (ItemSideNo=3 or ItemSideNo=0)"));
    EXPECT_EQ(KeyFilter(QStringLiteral("ID"), QStringLiteral("X'"), true), QStringLiteral("ID = 'X'''"));
}
