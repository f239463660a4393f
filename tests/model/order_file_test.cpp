/*
 * Saves, loads, damages and reorders whole orders. SampleOrderBytes and StoredBytes give the bytes
 * of a known order. The file tests write those bytes, or cut and altered copies of them, to a
 * temporary folder and load them through LoadFromFile; each failure must give a false TFileResult
 * carrying the load or save message. The position tests work in memory: lookup, iteration over
 * included positions, sorting, moving and replacing, and copying positions to bytes and back into
 * another order.
 */
#include <QFile>
#include <gtest/gtest.h>

#include "foundation/error.h"
#include "model/position_copies.h"
#include "model/versions.h"
#include "model_fixtures.h"
#include "support/scripted_messages.h"

namespace {

// Two positions, which make the stored position count 2 that the damaged-file test searches for.
QByteArray SampleOrderBytes()
{
    TokfOrder order;
    order.No = QStringLiteral("42");
    order.Currencies.Add({1, 1.0f});
    AddTwoSashPosition(order, QStringLiteral("001"));
    AddTwoSashPosition(order, QStringLiteral("002"), 3);
    return StoredBytes(order);
}

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // An ASSERT in a void helper returns only from the helper; the caller goes on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

TEST(OrderFile, SaveAndLoadKeepEverything)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Заказ 42.kfo370"));
    TokfOrder order;
    order.No = QStringLiteral("42");
    // Material is set here but reads back as 0, so it does not travel through the file.
    order.Material = 5;
    order.Version = QStringLiteral("06.10.2015"); // as read from an old file
    // The empty middle note has to survive the round trip as an empty entry.
    order.Notes = QStringList{QStringLiteral("a"), QString(), QStringLiteral("c")};
    AddTwoSashPosition(order, QStringLiteral("001"));
    ASSERT_TRUE(order.SaveToFile(path));
    // Saving stamps the order with the current format version, whatever version was read.
    EXPECT_EQ(order.Version, OrderFormatVersion());

    TokfOrder back;
    ASSERT_EQ(back.LoadFromFile(path).Status, TFileStatus::Done);
    EXPECT_EQ(back.Material, 0);
    EXPECT_EQ(back.Notes, order.Notes);
    EXPECT_EQ(StoredBytes(back), StoredBytes(order));
    EXPECT_FALSE(order.SaveToFile(QString()));
    EXPECT_FALSE(back.LoadFromFile(QString()));
}

TEST(OrderFile, FailedSaveKeepsThePreviousFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("o.kfo370"));
    TokfOrder order;
    order.No = QStringLiteral("1");
    ASSERT_TRUE(order.SaveToFile(path));
    // Keeps the bytes of the first save to compare after the failed one.
    const QByteArray before = [&] { QFile f(path); f.open(QIODevice::ReadOnly); return f.readAll(); }();
    order.No = QStringLiteral("2");
    // Saves to a path whose folders do not exist; the earlier file must stay unchanged byte for
    // byte.
    const TFileResult saved = order.SaveToFile(dir.filePath(QStringLiteral("missing/folder/o.kfo370")));
    EXPECT_FALSE(saved);
    EXPECT_TRUE(saved.Message.startsWith(QStringLiteral("Ошибка сохранения заказа!\r\n(")));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
}

TEST(OrderFile, DamagedFilesFailWithTheLoadMessage)
{
    const QByteArray good = SampleOrderBytes();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("d.kfo370"));
    // Cut at every length: a prefix of a good file must never load as a whole order.
    for (qsizetype cut = 0; cut < good.size(); cut += cut < 600 ? 1 : 7) {
        WriteFile(path, good.left(cut));
        TokfOrder order;
        const TFileResult loaded = order.LoadFromFile(path);
        EXPECT_FALSE(loaded) << "cut at " << cut;
        EXPECT_TRUE(loaded.Message.startsWith(QStringLiteral("Ошибка загрузки заказа!\r\n("))) << cut;
    }
    // A wild position count, a foreign tag and a selection file.
    QByteArray wild = good;
    // A cell of tag 3 holding the integer 2, the sample's position count. The search starts at
    // byte 300, and the test relies on the first match found there being that count.
    const QByteArray oneCell = QByteArray::fromHex("03000000000000000200000000000000");
    const qsizetype countAt = wild.indexOf(oneCell, 300); // the two positions of the sample
    ASSERT_GT(countAt, 0);
    QByteArray huge = wild;
    // Byte 11 of the cell is the top byte of the little-endian integer at offset 8, so the count
    // becomes 0x7F000002, which is 2130706434 positions.
    huge[countAt + 11] = 0x7F;
    QByteArray foreign = wild;
    // Changes the tag from 3 to 9, so the count cell is of the wrong kind.
    foreign[countAt] = 0x09;
    TokfOrderSelection selection;
    TFileResult loaded;
    for (const QByteArray& bytes : {huge, foreign, StoredBytes(selection)}) {
        WriteFile(path, bytes);
        TokfOrder order;
        loaded = order.LoadFromFile(path);
        EXPECT_FALSE(loaded);
        EXPECT_TRUE(loaded.Message.startsWith(QStringLiteral("Ошибка загрузки заказа!\r\n(")));
    }
    // Checks the last load, the selection file, whose message says it is not an order file.
    EXPECT_TRUE(loaded.Message.contains(QStringLiteral("не является файлом заказа")));
}

TEST(Order, PositionsLookupIterationAndSorting)
{
    TokfOrder order;
    for (const char* no : {"003", "001a", "002"})
        order.AddPosition().PosNo = QString::fromLatin1(no);
    order.Position(0).Name = QStringLiteral("Б");
    order.Position(1).Name = QStringLiteral("В");
    order.Position(2).Name = QStringLiteral("А");
    order.Position(2).Included = false;
    // Position numbers are matched without regard to case.
    EXPECT_EQ(order.FindByPosNo(QStringLiteral("001A")), &order.Position(1));
    EXPECT_EQ(order.FindByPosNo(QStringLiteral("004")), nullptr);
    EXPECT_EQ(order.CountIncluded(), 2);
    EXPECT_TRUE(order.AnyIncluded());
    // Iteration skips the excluded position at index 2, and once done it keeps returning null.
    EXPECT_EQ(order.FirstIncluded(), &order.Position(0));
    EXPECT_EQ(order.NextIncluded(), &order.Position(1));
    EXPECT_EQ(order.NextIncluded(), nullptr);
    EXPECT_EQ(order.NextIncluded(), nullptr);

    // "001a" sorts before "002" and "003".
    order.SortByPosNo();
    EXPECT_EQ(order.Position(0).PosNo, QStringLiteral("001a"));
    order.SortByName();
    EXPECT_EQ(order.Position(0).Name, QStringLiteral("А"));
    order.Delete(0);
    EXPECT_EQ(order.PositionCount(), 2);
}

TEST(OrderPositions, MoveReplaceAndCopiesForTheClipboard)
{
    TokfOrder order;
    order.Currency = 1;
    order.Currencies.Add({1, 1.0f});
    for (const char* no : {"A", "B", "C", "D"})
        AddTwoSashPosition(order, QString::fromLatin1(no));
    auto numbers = [&] {
        QString s;
        for (int i = 0; i < order.PositionCount(); ++i)
            s += order.Position(i).PosNo;
        return s;
    };
    // Moving down places the position after the target index, and moving up places it before; a
    // target out of range leaves the order unchanged.
    order.Move(0, 2); // down: after the target
    EXPECT_EQ(numbers(), QStringLiteral("BCAD"));
    order.Move(3, 1); // up: before it
    EXPECT_EQ(numbers(), QStringLiteral("BDCA"));
    order.Move(0, 9);
    EXPECT_EQ(numbers(), QStringLiteral("BDCA"));

    auto other = std::make_unique<TokfConstruction>();
    other->PosNo = QStringLiteral("X");
    order.Replace(1, std::move(other));
    EXPECT_EQ(numbers(), QStringLiteral("BXCA"));
    // Replace takes ownership of the new position and points it back at the order.
    EXPECT_EQ(order.Position(1).Order, &order);

    // Copies positions 0 and 2, which are B and C, to bytes for the clipboard.
    const QByteArray bytes = WritePositions(order, {0, 2});
    TokfOrder target;
    target.Currency = 1;
    target.Currencies.Add({1, 1.0f});
    TPositionCopies copies = ReadPositions(bytes, target);
    ASSERT_EQ(copies.Positions.size(), 2u);
    // SamePricing is true while the target's currencies match the source's; setting the target's
    // rate for currency 1 to 2 makes it false.
    EXPECT_TRUE(copies.SamePricing);
    EXPECT_EQ(copies.Positions[1]->Order, &target);
    EXPECT_EQ(StoredBytes(*copies.Positions[1]), StoredBytes(order.Position(2)));
    target.Currencies.Item(0).Rate = 2;
    EXPECT_FALSE(ReadPositions(bytes, target).SamePricing);

    // Bytes that are not a copy, or a copy cut short by 40 bytes, throw TError.
    EXPECT_THROW(ReadPositions(QByteArray("garbage"), target), TError);
    EXPECT_THROW(ReadPositions(bytes.left(bytes.size() - 40), target), TError);
}
