#include <gtest/gtest.h>

#include "engine/catalog_memo.h"

using namespace Engine;

// A memo with a limit never holds more values than it allows and still answers every key right.
TEST(CatalogMemo, StaysWithinItsLimit)
{
    TTable table(TTableDef{QStringLiteral("T"), QStringLiteral("T.DB"), {}, {}});
    TCatalogMemo<int> memo(3);
    int reads = 0;
    for (int round = 0; round < 2; ++round)
        for (int k = 0; k < 10; ++k) {
            const int value = memo.Get(table, QString::number(k), [&] {
                ++reads;
                return k * k;
            });
            EXPECT_EQ(value, k * k);
            EXPECT_LE(memo.Size(), 3);
        }
    EXPECT_EQ(reads, 20);
    // Within the limit the values are kept.
    memo.Get(table, QStringLiteral("9"), [&] { return ++reads; });
    EXPECT_EQ(reads, 20);
}
