/*
 * Tests TRecoveryStore. A copy serialized and parsed back must keep every field and its raw bytes,
 * and damaged, truncated or empty input must throw TError. A store keeps its copies in one folder
 * of its own under the given directory. A second store started meanwhile must not report that
 * folder as leftovers, and RemoveAll must delete it.
 */
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "config/document_recovery.h"
#include "foundation/error.h"

namespace {

TRecoveryCopy Copy(const QByteArray& bytes)
{
    TRecoveryCopy copy;
    copy.Kind = QStringLiteral("selection");
    copy.FileName = QStringLiteral("/orders/Выборка 12.kfs370");
    copy.IsNew = false;
    copy.Title = QStringLiteral("Выборка 12");
    copy.Changed = QDateTime(QDate(2026, 12, 13), QTime(14, 3, 20));
    copy.Bytes = bytes;
    return copy;
}

TEST(RecoveryStore, CopyKeepsTheDocumentAndItsNameAndAnyDamageIsNoticed)
{
    // Bytes with line breaks and zeros, as documents have them.
    const QByteArray bytes("\x00\x01\n\nDiravir\r\n\xff", 14);
    const QByteArray stored = TRecoveryStore::Serialize(Copy(bytes));
    const TRecoveryCopy back = TRecoveryStore::Parse(stored);
    EXPECT_EQ(back.Kind, QStringLiteral("selection"));
    EXPECT_EQ(back.FileName, QStringLiteral("/orders/Выборка 12.kfs370"));
    EXPECT_FALSE(back.IsNew);
    EXPECT_EQ(back.Title, QStringLiteral("Выборка 12"));
    EXPECT_EQ(back.Changed, QDateTime(QDate(2026, 12, 13), QTime(14, 3, 20)));
    EXPECT_EQ(back.Bytes, bytes);

    QByteArray flipped = stored;
    // One byte near the end is changed; this, a copy cut short by one byte, a bare prefix and
    // empty input must each throw rather than parse.
    flipped[flipped.size() - 2] = 'X';
    for (const QByteArray& damaged : {stored.left(stored.size() - 1), flipped, QByteArray("Diravir"), QByteArray()})
        EXPECT_THROW(TRecoveryStore::Parse(damaged), TError);
}

TEST(RecoveryStore, LiveRunKeepsItsCopiesToItselfAndACleanCloseLeavesNone)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TRecoveryStore running(dir.path());
    ASSERT_TRUE(running.Write(QStringLiteral("1 Выборка 12.kfs370"), Copy("first")));
    // The same name written twice leaves a single file, and removing the other name leaves only
    // that one.
    ASSERT_TRUE(running.Write(QStringLiteral("1 Выборка 12.kfs370"), Copy("second")));
    ASSERT_TRUE(running.Write(QStringLiteral("2 NewSel.kfs370"), Copy("other")));
    running.Remove(QStringLiteral("2 NewSel.kfs370"));

    // A running store creates exactly one subfolder for its run.
    const QStringList runs = QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(runs.size(), 1);
    EXPECT_EQ(QDir(dir.filePath(runs[0])).entryList({QStringLiteral("*.recovery")}, QDir::Files),
              QStringList{QStringLiteral("1 Выборка 12.kfs370.recovery")});

    // A second instance of the program started meanwhile: the copies are not a crash's.
    TRecoveryStore second(dir.path());
    const TRecoveryLeftovers found = second.Leftovers();
    EXPECT_TRUE(found.Copies.isEmpty());
    EXPECT_TRUE(found.Damaged.isEmpty());

    // After RemoveAll not even the run's folder is left.
    running.RemoveAll();
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty());
}

} // namespace
