#include <gtest/gtest.h>

#include "data_catalog/demo_engine_fixture.h"
#include "engine/side_sizes.h"

namespace {

class SideSizes : public TDemoEngineTest
{
};

// Over every FrnSide row of the demo catalogue: the tilt-only sash allows 250 mm, the door 2500 mm.
TEST_F(SideSizes, TheCatalogueRangeIsTheLeastMinimumAndTheGreatestMaximum)
{
    const Engine::TSideRange range = Engine::CatalogSideRange();
    EXPECT_EQ(range.Min, 250);
    EXPECT_EQ(range.Max, 2500);
}

} // namespace
