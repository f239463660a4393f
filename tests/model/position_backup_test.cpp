#include <gtest/gtest.h>

#include "model/construction.h"
#include "model/position_backup.h"

namespace {

// A change left without Commit is undone when the guard goes, with every field it touched; a
// committed change stays, and an explicit restore undoes it at once.
TEST(PositionBackup, PutsThePositionBackUnlessCommitted)
{
    TokfConstruction position;
    position.PosNo = QStringLiteral("001");
    position.Number = 2;
    {
        TPositionBackup backup(position);
        position.PosNo = QStringLiteral("X");
        position.Number = 7;
    }
    EXPECT_EQ(position.PosNo, QStringLiteral("001"));
    EXPECT_EQ(position.Number, 2);
    {
        TPositionBackup backup(position);
        position.PosNo = QStringLiteral("002");
        backup.Commit();
    }
    EXPECT_EQ(position.PosNo, QStringLiteral("002"));

    TPositionBackup backup(position);
    position.Number = 9;
    EXPECT_EQ(backup.Restore(), QString());
    EXPECT_EQ(position.Number, 2);
}

} // namespace
