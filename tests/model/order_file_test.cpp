#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>
#include <gtest/gtest.h>

#include "foundation/error.h"
#include "model/position_copies.h"
#include "model/versions.h"
#include "model_fixtures.h"
#include "support/file_size_limit.h"
#include "support/scripted_messages.h"

namespace {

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
    order.Material = 5;
    order.Version = QStringLiteral("06.10.2015"); // as read from an old file
    order.Notes = QStringList{QStringLiteral("a"), QString(), QStringLiteral("c")};
    AddTwoSashPosition(order, QStringLiteral("001"));
    ASSERT_TRUE(order.SaveToFile(path));
    EXPECT_EQ(order.Version, OrderFormatVersion());

    TokfOrder back;
    ASSERT_EQ(back.LoadFromFile(path).Status, TFileStatus::Done);
    EXPECT_EQ(back.Material, 0);
    EXPECT_EQ(back.Notes, order.Notes);
    EXPECT_EQ(StoredBytes(back), StoredBytes(order));
    EXPECT_FALSE(order.SaveToFile(QString()));
    EXPECT_FALSE(back.LoadFromFile(QString()));
}

#ifdef Q_OS_UNIX
// The file being replaced is the target and the new content cannot be written completely: the
// save fails with its message, the previous file keeps its content and no temporary file is left
// beside it. Alike for orders and selections.
TEST(OrderFile, AFailedSaveOverTheFileKeepsThePreviousOne)
{
    TokfOrder order;
    order.No = QStringLiteral("1");
    TokfOrderSelection selection;
    selection.No = QStringLiteral("В-1");
    const struct
    {
        const char* Name;
        std::function<TFileResult(const QString&)> Save;
        std::function<void()> Grow;
        const char* Says;
    } cases[] = {
        {"o.kfo370", [&](const QString& path) { return order.SaveToFile(path); },
         [&] {
             for (int i = 1; i <= 20; ++i)
                 AddTwoSashPosition(order, QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0')));
         },
         "Ошибка сохранения заказа!\r\n("},
        {"s.kfs370", [&](const QString& path) { return selection.SaveToFile(path); },
         [&] {
             for (int i = 1; i <= 200; ++i) {
                 TokfOrderSelectionItem& entry = selection.Add();
                 entry.OrderFile = QStringLiteral("%ЗАКАЗЫ/ЗАКАЗ-%1.KFO370").arg(i);
                 entry.PosNo = QStringLiteral("001");
             }
         },
         "Ошибка сохранения выборки!\r\n("},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QString::fromLatin1(c.Name));
        ASSERT_TRUE(c.Save(path).Ok());
        QFile saved(path);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        const QByteArray before = saved.readAll();
        saved.close();
        c.Grow();
        TFileResult failed;
        {
            TFileSizeLimit limit(before.size() + 1024);
            failed = c.Save(path);
        }
        EXPECT_FALSE(failed);
        EXPECT_TRUE(failed.Message.startsWith(QString::fromUtf8(c.Says))) << failed.Message.toStdString();
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_EQ(saved.readAll(), before);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QString::fromLatin1(c.Name)});
        // Without the limit the same save goes through: the limit was the only obstacle.
        EXPECT_TRUE(c.Save(path).Ok());
        EXPECT_GT(QFileInfo(path).size(), before.size() + 1024);
    }
}
#endif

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
    const QByteArray oneCell = QByteArray::fromHex("03000000000000000200000000000000");
    const qsizetype countAt = wild.indexOf(oneCell, 300); // the two positions of the sample
    ASSERT_GT(countAt, 0);
    QByteArray huge = wild;
    huge[countAt + 11] = 0x7F;
    QByteArray foreign = wild;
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
    EXPECT_EQ(order.FindByPosNo(QStringLiteral("001A")), &order.Position(1));
    EXPECT_EQ(order.FindByPosNo(QStringLiteral("004")), nullptr);
    EXPECT_EQ(order.CountIncluded(), 2);
    EXPECT_TRUE(order.AnyIncluded());
    EXPECT_EQ(order.FirstIncluded(), &order.Position(0));
    EXPECT_EQ(order.NextIncluded(), &order.Position(1));
    EXPECT_EQ(order.NextIncluded(), nullptr);
    EXPECT_EQ(order.NextIncluded(), nullptr);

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
    EXPECT_EQ(order.Position(1).Order, &order);

    const QByteArray bytes = WritePositions(order, {0, 2});
    TokfOrder target;
    target.Currency = 1;
    target.Currencies.Add({1, 1.0f});
    TPositionCopies copies = ReadPositions(bytes, target);
    ASSERT_EQ(copies.Positions.size(), 2u);
    EXPECT_TRUE(copies.SamePricing);
    EXPECT_EQ(copies.Positions[1]->Order, &target);
    EXPECT_EQ(StoredBytes(*copies.Positions[1]), StoredBytes(order.Position(2)));
    target.Currencies.Item(0).Rate = 2;
    EXPECT_FALSE(ReadPositions(bytes, target).SamePricing);

    EXPECT_THROW(ReadPositions(QByteArray("garbage"), target), TError);
    EXPECT_THROW(ReadPositions(bytes.left(bytes.size() - 40), target), TError);
}
