/*
 * Checks the file that keeps the last order number: ReadLastNumber and WriteLastNumber work on
 * Diravir.lon in the folder given to SetOrdersFolder, and the fixture points that folder at a
 * fresh temporary directory before each test and clears it afterwards.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "foundation/error.h"
#include "model/order_files.h"
#include "model/order_numbers.h"

namespace {

class LastNumber : public ::testing::Test
{
protected:
    void SetUp() override { SetOrdersFolder(Dir.path()); }
    void TearDown() override { SetOrdersFolder(QString()); }
    QByteArray Bytes() const
    {
        QFile f(Dir.filePath(QStringLiteral("Diravir.lon")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QTemporaryDir Dir;
};

TEST_F(LastNumber, HoldsTheLengthAndTheCp1251CharactersIn31Bytes)
{
    // Nothing has been written to the fresh folder yet, so the read gives no value rather than an
    // empty number.
    EXPECT_EQ(ReadLastNumber(), std::nullopt);
    WriteLastNumber(QStringLiteral("Я-17"));
    const QByteArray bytes = Bytes();
    // One length byte and thirty character bytes: the size stays 31 whatever the number's length,
    // as the empty number below shows too.
    ASSERT_EQ(bytes.size(), 31);
    // The first byte is the length, 4 for the four characters of the number, and the encoded
    // characters follow it.
    EXPECT_EQ(bytes.left(5), QByteArray("\x04\xDF-17", 5));
    EXPECT_EQ(ReadLastNumber(), QStringLiteral("Я-17"));

    // A longer number is cut to the registry's 30 characters; an empty one is stored as length 0.
    WriteLastNumber(QString(35, u'7'));
    EXPECT_EQ(ReadLastNumber(), QString(30, u'7'));
    WriteLastNumber(QString());
    EXPECT_EQ(Bytes().size(), 31);
    EXPECT_EQ(ReadLastNumber(), QString());
}

TEST_F(LastNumber, ADamagedFileGivesWhatItHolds)
{
    QFile f(Dir.filePath(QStringLiteral("Diravir.lon")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("\x1E" "12", 3)); // claims 30 characters, holds 2
    f.close();
    EXPECT_EQ(ReadLastNumber(), QStringLiteral("12"));
}

TEST_F(LastNumber, LivesBesideTheProgramWithoutAnOrdersFolderAndReportsAWriteFailure)
{
    // This folder does not exist and writing does not create it, so the write throws TError.
    SetOrdersFolder(Dir.filePath(QStringLiteral("missing/deeper")));
    EXPECT_THROW(WriteLastNumber(QStringLiteral("1")), TError);
    // An orders folder that the start-up configuration leaves empty: the executable's folder.
    SetOrdersFolder(QString());
    EXPECT_EQ(QFileInfo(LastNumberFile()).absoluteFilePath(),
              QDir(QCoreApplication::applicationDirPath()).absoluteFilePath(QStringLiteral("Diravir.lon")));
}

} // namespace
