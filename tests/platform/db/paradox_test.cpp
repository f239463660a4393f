#include <gtest/gtest.h>

#include "support/shared_fixtures.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "foundation/error.h"
#include "platform/db/paradox_table.h"
#include "platform/db/value_text.h"

namespace {
QString Fixture(const char* name)
{
    return QDir(QStringLiteral(DIRAVIR_FIXTURES_DIR "/paradox")).filePath(QString::fromLatin1(name));
}

QStringList Row(TParadoxTable& t, int r)
{
    QStringList cells;
    for (const QVariant& v : t.Record(r))
        cells << ExchangeText(v);
    return cells;
}
} // namespace

TEST(Paradox, EveryFieldTypeAndItsBlanks)
{
    REQUIRE_SHARED_FIXTURES();
    TParadoxTable t(Fixture("TypSammlung.DB"));
    EXPECT_EQ(t.CodePage(), 1252);
    ASSERT_EQ(t.Fields().size(), 14);
    EXPECT_EQ(t.Fields()[2].Name, QStringLiteral("Währung"));
    EXPECT_EQ(t.RecordCount(), 5);
    EXPECT_EQ(Row(t, 0), QStringList({"AAA Irgendein Text", "40", "40", "40", "40", "40.000000", "1970-01-01", "00:00:00",
                                      "1970-01-01 11:00:00", "", "", "1", "", ""}));
    // Blank BCD, date, time and timestamp: pxlib reads the BCD one as question marks.
    EXPECT_EQ(Row(t, 1), QStringList({"Erste Zeile", "23", "", "", "", "", "", "", "", "", "0", "3", "", ""}));
    const QList<QVariant> fifth = t.Record(2);
    EXPECT_EQ(fifth[9].toString(), QStringLiteral("Dies ist eine Memo im 'Fünften Datensat'"));
    EXPECT_DOUBLE_EQ(fifth[2].toDouble(), 13.002);
    EXPECT_EQ(fifth[5].toString(), QStringLiteral("13.123457"));
    EXPECT_EQ(ExchangeText(fifth[7]), QStringLiteral("01:10:12"));
    EXPECT_EQ(Row(t, 3).mid(1, 6), QStringList({"0", "0", "0", "0", "0.000000", ""})); // zeros are not blanks
    EXPECT_EQ(Row(t, 4)[10], QStringLiteral("1"));
}

TEST(Paradox, EncryptedTablesReadLikeThePlainOnes)
{
    REQUIRE_SHARED_FIXTURES();
    for (const auto& [plain, encrypted] : {std::pair{"TypSammlung.DB", "TypSammlung_encrypted.DB"},
                                           std::pair{"country.db", "country_encrypted.db"}}) {
        TParadoxTable a(Fixture(plain)), b(Fixture(encrypted));
        EXPECT_TRUE(b.Encrypted());
        ASSERT_EQ(a.RecordCount(), b.RecordCount());
        for (int r = 0; r < a.RecordCount(); ++r)
            EXPECT_EQ(Row(a, r), Row(b, r)) << encrypted << " record " << r;
    }
}

TEST(Paradox, CodePagesFromTheHeaderOrTheCaller)
{
    REQUIRE_SHARED_FIXTURES();
    TParadoxTable country(Fixture("country.db"));
    EXPECT_EQ(country.CodePage(), 850);
    EXPECT_EQ(country.RecordCount(), 18);
    EXPECT_EQ(Row(country, 0).first(), QStringLiteral("Argentina"));

    TParadoxTable cp866(Fixture("of_cp866.db"));
    EXPECT_TRUE(cp866.HeaderCodePage());
    EXPECT_EQ(cp866.Fields().first().Name, QStringLiteral("Инвентарный номер"));
    EXPECT_EQ(Row(cp866, 0)[3], QStringLiteral("АП-Т УЗТ-ПЕРЕНОСНОЙ"));

    TParadoxTable bare(Fixture("of.db"), 866);
    EXPECT_FALSE(bare.HeaderCodePage());
    EXPECT_EQ(bare.CodePage(), 866);
    ASSERT_EQ(bare.RecordCount(), cp866.RecordCount());
    for (int r : {0, 1, 1000, cp866.RecordCount() - 1})
        EXPECT_EQ(Row(bare, r), Row(cp866, r));
}

TEST(Paradox, EmptyTableAndBlobs)
{
    REQUIRE_SHARED_FIXTURES();
    TParadoxTable empty(Fixture("empty.db"));
    EXPECT_EQ(empty.RecordCount(), 0);
    EXPECT_EQ(empty.Fields().size(), 7);

    TParadoxTable bio(Fixture("biolife.db"));
    ASSERT_GT(bio.RecordCount(), 20);
    for (int r = 0; r < bio.RecordCount(); ++r) {
        const QList<QVariant> row = bio.Record(r);
        EXPECT_TRUE(row[6].toString().size() > 20) << r;
        const QByteArray picture = row[7].toByteArray();
        ASSERT_GT(picture.size(), 1000) << r;
        EXPECT_TRUE(picture.startsWith("BM")) << r; // Windows bitmaps
    }
}

namespace {
QByteArray FixtureBytes(const char* name)
{
    QFile file(Fixture(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray Patched(QByteArray bytes, qsizetype at, const QByteArray& with)
{
    bytes.replace(at, with.size(), with);
    return bytes;
}

// A damaged copy of a sample table (with its blob file, when it has one) in the folder.
struct TDamaged
{
    const char* What;
    const char* Table;
    const char* Blob;
    QByteArray Bytes;
};

// Opening a damaged table and reading every record may only fail with TError naming the file; a
// crash ends the test program, a hang its time limit.
void ExpectCleanFailureOrRecords(const QString& path, bool mustFail, const char* what)
{
    try {
        TParadoxTable t(path);
        for (int r = 0; r < t.RecordCount(); ++r) {
            try {
                t.Record(r);
            } catch (const TError& e) {
                EXPECT_TRUE(e.Message().contains(QDir::toNativeSeparators(path))) << what << ": " << e.Message().toStdString();
            }
        }
        EXPECT_FALSE(mustFail) << what << " opened";
    } catch (const TError& e) {
        EXPECT_TRUE(e.Message().contains(QDir::toNativeSeparators(path))) << what << ": " << e.Message().toStdString();
    }
}

QString WriteDamaged(const QTemporaryDir& dir, const TDamaged& d, int n)
{
    const QString stem = QStringLiteral("t%1").arg(n);
    QFile table(dir.filePath(stem + QStringLiteral(".DB")));
    EXPECT_TRUE(table.open(QIODevice::WriteOnly));
    table.write(d.Bytes);
    if (d.Blob) {
        QFile blob(dir.filePath(stem + QStringLiteral(".MB")));
        EXPECT_TRUE(blob.open(QIODevice::WriteOnly));
        blob.write(FixtureBytes(d.Blob));
    }
    return table.fileName();
}
} // namespace

// Header values that pxlib trusts (field types, block size and count, the block chain, the
// encryption key) and blob pointers inside records, each changed as a damaged disk or a careless
// tool would. The reader refuses the file with its name, or reads it, and always ends.
TEST(Paradox, DamagedTablesFailCleanlyAndNeverHang)
{
    REQUIRE_SHARED_FIXTURES();
    QTemporaryDir dir;
    const QByteArray typ = FixtureBytes("TypSammlung.DB");
    const QByteArray typCrypt = FixtureBytes("TypSammlung_encrypted.DB");
    const QByteArray country = FixtureBytes("country.db");
    const QByteArray bio = FixtureBytes("biolife.db");
    std::vector<TDamaged> cases;
    // An unknown type for the BCD field: the fields no longer add up to the record.
    for (const char value : {'\x9d', '\xff', '\x80', '\x40'}) {
        cases.push_back({"field type", "TypSammlung.DB", "TypSammlung.MB", Patched(typ, 130, QByteArray(1, value))});
        cases.push_back({"field type, encrypted", "TypSammlung_encrypted.DB", "TypSammlung_encrypted.MB",
                         Patched(typCrypt, 130, QByteArray(1, value))});
    }
    cases.push_back({"encryption key", "country.db", nullptr, Patched(country, 93, QByteArray(2, '\xff'))});
    cases.push_back({"encrypted table cut after its header", "country_encrypted.db", nullptr,
                     FixtureBytes("country_encrypted.db").left(2048)});
    cases.push_back({"block count past the end", "country.db", nullptr, Patched(country, 0x0C, QByteArray("\x09\x00", 2))});
    cases.push_back({"first block past the end", "country.db", nullptr, Patched(country, 0x0E, QByteArray("\x07\x00", 2))});
    cases.push_back({"block size", "country.db", nullptr, Patched(country, 0x05, QByteArray(1, '\x07'))});
    cases.push_back({"record count", "country.db", nullptr, Patched(country, 0x06, QByteArray("\xff\xff\xff\x7f", 4))});
    cases.push_back({"field count", "country.db", nullptr, Patched(country, 0x21, QByteArray("\xff\x00", 2))});
    // biolife's chain runs through blocks 1, 2 and 3; the last one now leads back to the first.
    cases.push_back({"block chain in a circle", "biolife.db", "biolife.mb", Patched(bio, 2048 + 2 * 2048, QByteArray("\x01\x00", 2))});
    cases.push_back({"block chain to itself", "biolife.db", "biolife.mb", Patched(bio, 2048, QByteArray("\x01\x00", 2))});
    // The memo of the first record claims 4 GB, then a slot past the blob file.
    cases.push_back({"memo length", "TypSammlung.DB", "TypSammlung.MB", Patched(typ, 2048 + 6 + 90, QByteArray("\xf0\xff\xff\xff", 4))});
    cases.push_back({"memo offset", "TypSammlung.DB", "TypSammlung.MB", Patched(typ, 2048 + 6 + 86, QByteArray("\x00\xff\xff\x00", 4))});
    int n = 0;
    for (const TDamaged& d : cases) {
        const bool mustFail = QByteArray(d.What).startsWith("field") || QByteArray(d.What).startsWith("block")
                              || QByteArray(d.What).contains("cut") || QByteArray(d.What) == "record count"
                              || QByteArray(d.What) == "field count";
        ExpectCleanFailureOrRecords(WriteDamaged(dir, d, n++), mustFail, d.What);
    }
}

// A value its field cannot hold is a damaged record named with the file and field, not a date made
// of an overflowed integer nor a number read with other places than its field's.
TEST(Paradox, ValuesTheirFieldCannotHoldAreRefused)
{
    REQUIRE_SHARED_FIXTURES();
    QTemporaryDir dir;
    const QByteArray typ = FixtureBytes("TypSammlung.DB");
    TParadoxTable sample(Fixture("TypSammlung.DB"));
    ASSERT_EQ(sample.Fields()[5].TypeName(), QStringLiteral("bcd"));
    ASSERT_EQ(sample.Fields()[8].TypeName(), QStringLiteral("timestamp"));
    // Where a field of the first record of the first data block starts.
    const auto at = [&](int field) {
        qsizetype offset = 2048 + 6;
        for (int i = 0; i < field; ++i)
            offset += sample.Fields()[i].Length;
        return offset;
    };
    const char placesByte = static_cast<char>((typ[at(5)] & 0xC0) | 7);
    const struct
    {
        int Field;
        QByteArray Value;
    } cases[] = {
        // Stored big-endian with the sign bit set for positive values: 1e20 ms, and an all-ones NaN.
        {8, QByteArray::fromHex("C415AF1D78B58C40")},
        {8, QByteArray(8, '\xff')},
        {5, QByteArray(1, placesByte)}, // 7 places in a field of 6
    };
    int n = 0;
    for (const auto& c : cases) {
        const QString path = WriteDamaged(dir, {"value", "TypSammlung.DB", "TypSammlung.MB", Patched(typ, at(c.Field), c.Value)}, n++);
        TParadoxTable t(path);
        try {
            t.Record(0);
            ADD_FAILURE() << c.Value.toHex().constData() << " read";
        } catch (const TError& e) {
            EXPECT_TRUE(e.Message().contains(QDir::toNativeSeparators(path))) << e.Message().toStdString();
            EXPECT_TRUE(e.Message().contains(t.Fields()[c.Field].Name)) << e.Message().toStdString();
        }
        EXPECT_EQ(t.Record(1).size(), 14); // the other records still read
    }
}

// Every cut of the sample tables, plain and encrypted, is refused: no cut file reads as a table
// with fewer records.
TEST(Paradox, EveryTruncationIsRefused)
{
    REQUIRE_SHARED_FIXTURES();
    QTemporaryDir dir;
    int n = 0;
    for (const char* name : {"country.db", "country_encrypted.db", "TypSammlung.DB", "TypSammlung_encrypted.DB", "biolife.db"}) {
        const QByteArray bytes = FixtureBytes(name);
        for (qsizetype cut = 0; cut < bytes.size(); cut += 97) {
            const QString path = WriteDamaged(dir, {name, name, nullptr, bytes.left(cut)}, n++);
            try {
                TParadoxTable t(path);
                ADD_FAILURE() << name << " cut at " << cut << " opened";
            } catch (const TError& e) {
                EXPECT_TRUE(e.Message().contains(QDir::toNativeSeparators(path))) << e.Message().toStdString();
            }
        }
    }
}

// A path that is no table file is named for what it is.
TEST(Paradox, PathsThatAreNoFilesSaySo)
{
    QTemporaryDir dir;
    const auto message = [](const QString& path) {
        try {
            TParadoxTable t(path);
        } catch (const TError& e) {
            return e.Message();
        }
        return QString();
    };
    EXPECT_TRUE(message(dir.filePath(QStringLiteral("none.db"))).endsWith(QStringLiteral("файл не найден")));
    EXPECT_TRUE(message(dir.path()).endsWith(QStringLiteral("это папка, а не файл")));
#ifndef Q_OS_WIN
    EXPECT_TRUE(message(QStringLiteral("/dev/null")).endsWith(QStringLiteral("не является обычным файлом")));
#endif
    QFile junk(dir.filePath(QStringLiteral("junk.db")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(3000, 'x'));
    junk.close();
    EXPECT_FALSE(message(junk.fileName()).isEmpty());
}
