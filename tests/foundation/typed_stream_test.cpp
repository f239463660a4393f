#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <functional>
#include <gtest/gtest.h>

#include "foundation/error.h"
#include "foundation/typed_stream.h"
#include "support/file_size_limit.h"
#include "support/scripted_messages.h"

namespace {

QByteArray Hex(const char* text) { return QByteArray::fromHex(text); }

QByteArray Written(const TStreamValue& value)
{
    TSpecStream s;
    s.WriteValue(value);
    return s.Bytes();
}

} // namespace

TEST(SpecStream, StoredFormsAreExact)
{
    struct TCase
    {
        TStreamValue Value;
        const char* Bytes;
    } cases[] = {
        {std::int32_t{5}, "03000000000000000500000000000000"},
        {std::int32_t{-2}, "0300000000000000feffffff00000000"},
        {true, "0b00000000000000ffff000000000000"},
        {false, "0b000000000000000000000000000000"},
        {std::uint8_t{2}, "11000000000000000200000000000000"},
        {TMoney::FromDouble(12.5), "060000000000000048e8010000000000"}, // 125000
        {1.5, "0500000000000000000000000000f83f"},
        {TOleDate{2.0}, "07000000000000000000000000000040"},
        {QStringLiteral("abc"), "03000000616263"},
        {QString(), "00000000"},
        {QStringLiteral("Ая"), "02000000c0ff"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Written(c.Value).toHex(), QByteArray(c.Bytes));
}

TEST(SpecStream, ValuesRoundTripAndConvertBetweenCellKinds)
{
    TSpecStream s;
    s.WriteInteger(7);
    s.WriteBoolean(true);
    s.WriteInteger(0);
    s.WriteDouble(2.5);
    s.WriteInteger(3);
    s.WriteCurrency(TMoney::FromDouble(1.2345));
    s.WriteDouble(3.5);
    s.WriteStrings({QStringLiteral("один"), QStringLiteral("два")});
    s.Seek(0);
    EXPECT_EQ(s.ReadDouble(), 7.0);             // Integer cell into a Double field
    EXPECT_EQ(s.ReadInteger(), -1);             // Boolean cell as Integer
    EXPECT_FALSE(s.ReadBoolean());              // zero Integer as Boolean
    EXPECT_TRUE(s.ReadBoolean());               // non-zero Double as Boolean
    EXPECT_EQ(s.ReadCurrency(), TMoney::FromDouble(3));
    EXPECT_EQ(s.ReadCurrency().Raw(), 12345);
    EXPECT_EQ(s.ReadInteger(), 4);              // 3.5 rounds half to even
    EXPECT_EQ(s.ReadStrings(), (QStringList{QStringLiteral("один"), QStringLiteral("два")}));
    EXPECT_EQ(s.ReadInteger(), 0);              // at the end: the zero value, no error
    EXPECT_EQ(s.ReadString(), QString());
}

// A refused text leaves the stream as it was, whether the write appends or overwrites.
TEST(SpecStream, RefusedTextLeavesTheStream)
{
    for (const QString& text : {QStringLiteral("Zoë"), QStringLiteral("ab") + QChar(0)}) {
        for (const bool appending : {true, false}) {
            TSpecStream s;
            s.WriteString(QStringLiteral("abcd"));
            s.WriteInteger(5);
            const QByteArray before = s.Bytes();
            s.Seek(appending ? s.Size() : 0);
            EXPECT_THROW(s.WriteString(text), TError);
            EXPECT_EQ(s.Bytes(), before);
            EXPECT_EQ(s.Position(), appending ? before.size() : 0);
        }
    }
}

// Writing on after the bytes were handed out, past any reserve, leaves the copy as it was.
TEST(SpecStream, WritingOnKeepsBytesHandedOut)
{
    TSpecStream s;
    s.WriteString(QStringLiteral("первая"));
    const QByteArray first = s.Bytes();
    const QByteArray kept = first;
    TSpecStream shared(first);
    shared.Seek(shared.Size());
    for (int i = 0; i < 10000; ++i) {
        s.WriteInteger(i);
        shared.WriteDouble(i);
    }
    EXPECT_EQ(first, kept);
    EXPECT_EQ(s.Size(), kept.size() + 10000 * 16);
    EXPECT_EQ(shared.Size(), kept.size() + 10000 * 16);
    s.Seek(kept.size() + 9999 * 16);
    EXPECT_EQ(s.ReadInteger(), 9999);
    shared.Seek(kept.size() + 9999 * 16);
    EXPECT_EQ(shared.ReadDouble(), 9999.0);
}

TEST(SpecStream, StringStopsAtZeroByte)
{
    TSpecStream s(Hex("0500000061620063640300000000000000"
                      "0700000000000000"));
    EXPECT_EQ(s.ReadString(), QStringLiteral("ab"));
    EXPECT_EQ(s.ReadInteger(), 7);
}

TEST(SpecStream, DamagedInputFailsCleanly)
{
    auto& boxes = TScriptedMessages::Current();
    boxes.Clear();
    // The failure is the exception's alone: the load that owns the stream shows it, once.
    TSpecStream cut(Hex("030000006162630a000000616263"));
    cut.ReadString();
    try {
        cut.ReadString();
        ADD_FAILURE() << "a cut string read";
    } catch (const TStreamError& e) {
        EXPECT_EQ(e.Message(),
                  QStringLiteral("Ошибка чтения строки из потока!\r\nЗаказано: [10 символов], Считано: [3 символов]! (позиция 7)"));
    }
    TSpecStream huge(Hex("ffffff7f00")); // never allocates the 2 GB it claims
    EXPECT_THROW(huge.ReadString(), TStreamError);

    TSpecStream negative(Hex("ffffffff"));
    EXPECT_THROW(negative.ReadString(), TStreamError);
    TSpecStream foreignTag(Hex("09000000000000000000000000000000"));
    EXPECT_THROW(foreignTag.ReadInteger(), TStreamError);
    // A zeroed cell inside the stream is damage for every kind; only the end reads as zero.
    const std::function<void(TSpecStream&)> reads[] = {
        [](TSpecStream& s) { s.ReadInteger(); },  [](TSpecStream& s) { s.ReadByte(); },
        [](TSpecStream& s) { s.ReadBoolean(); },  [](TSpecStream& s) { s.ReadDouble(); },
        [](TSpecStream& s) { s.ReadCurrency(); }, [](TSpecStream& s) { s.ReadDate(); }};
    for (const auto& read : reads) {
        TSpecStream zeroed(Hex("00000000000000000000000000000000"));
        EXPECT_THROW(read(zeroed), TStreamError);
        TSpecStream atEnd(Hex("000000"));
        EXPECT_NO_THROW(read(atEnd));
    }
    TSpecStream tooBig(Hex("0500000000000000000000000000f07f")); // +inf
    EXPECT_THROW(tooBig.ReadInteger(), TStreamError);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST(SpecStream, VersionComparison)
{
    struct TCase
    {
        const char* A;
        const char* B;
        bool Older;
    } cases[] = {
        {"06.10.2015", "26.12.2019", true},  {"26.12.2019", "26.12.2019", false},
        {"03.03.2019", "23.07.2019", true},  {"23.07.2019", "03.03.2019", false},
        {"10.12.2009", "06.10.2015", true},  {" 26.12.2019", "26.12.2019 ", false},
    };
    // Twice, and with more versions than are remembered: a remembered answer must be the same.
    for (int pass = 0; pass < 2; ++pass) {
        for (const auto& c : cases) {
            EXPECT_EQ(IsVersionOlder(QString::fromLatin1(c.A), QString::fromLatin1(c.B)), c.Older) << c.A << " " << c.B;
            EXPECT_EQ(IsVersionNotOlder(QString::fromLatin1(c.A), QString::fromLatin1(c.B)), !c.Older);
        }
        for (int day = 1; day <= 20; ++day)
            EXPECT_TRUE(IsVersionOlder(QStringLiteral("%1.01.2020").arg(day), QStringLiteral("%1.01.2020").arg(day + 1)));
        EXPECT_THROW(IsVersionOlder(QStringLiteral("ab.10.2015"), QStringLiteral("26.12.2019")), TError);
    }
}

TEST(SpecStream, TextsOfALargeStreamReadBackAsWritten)
{
    // Enough strings for the repeats to be shared; long ones, Cyrillic ones, ones cut by a zero.
    QStringList texts;
    for (int i = 0; i < 6000; ++i) {
        switch (i % 6) {
        case 0: texts << QStringLiteral("ART-%1").arg(i % 50); break;
        case 1: texts << QStringLiteral("верх"); break;
        case 2: texts << QStringLiteral("%1").arg(i); break;
        case 3: texts << QString(70 + i % 3, QLatin1Char('x')) + QString::number(i % 7); break;
        case 4: texts << QString(); break;
        default: texts << QStringLiteral("ART-%1").arg(i % 50) + QChar(0) + QStringLiteral("tail"); break;
        }
    }
    TSpecStream s;
    for (const QString& text : texts) {
        if (!text.contains(QChar(0))) {
            s.WriteString(text);
            continue;
        }
        // Written by another program: ours refuses a zero inside a text.
        const QByteArray bytes = text.toLatin1();
        const std::int32_t count = qToLittleEndian(static_cast<std::int32_t>(bytes.size()));
        s.Write(reinterpret_cast<const char*>(&count), sizeof count);
        s.Write(bytes.constData(), bytes.size());
    }
    ASSERT_GT(s.Size(), 64 * 1024);
    s.Seek(0);
    for (const QString& text : texts)
        ASSERT_EQ(s.ReadString(), text.section(QChar(0), 0, 0));

    // Bytes written over a text already read: reading them again gives the new text.
    s.Seek(0);
    s.WriteString(QStringLiteral("ART-9"));
    s.Seek(0);
    EXPECT_EQ(s.ReadString(), QStringLiteral("ART-9"));
    EXPECT_EQ(s.ReadString(), QStringLiteral("верх"));
}

// A text the file cannot hold as it is fails the write, naming the character, instead of being
// stored as "?" or read back cut at a zero.
TEST(SpecStream, TextTheCodePageLacksIsRefused)
{
    struct TCase
    {
        QString Text;
        const char* Named;
    } cases[] = {
        {QStringLiteral("Zoë"), "«ë» (U+00EB)"},
        {QStringLiteral("ab") + QString::fromUtf8("\xF0\x9F\x98\x80"), "«😀» (U+1F600)"},
        {QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b"), "«?» (U+D800)"},
        {QStringLiteral("a") + QChar(0) + QStringLiteral("b"), "NUL (U+0000)"},
        {QStringLiteral("中文"), "«中» (U+4E2D)"},
    };
    for (const TCase& c : cases) {
        TSpecStream s;
        try {
            s.WriteString(c.Text);
            ADD_FAILURE() << c.Named << " written";
        } catch (const TError& e) {
            EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.Named))) << e.Message().toStdString();
        }
        EXPECT_EQ(s.Size(), 0);
    }
    TSpecStream s;
    s.WriteString(QStringLiteral("Ёлка? № ‰ €") + QChar(0x98));
    s.Seek(0);
    EXPECT_EQ(s.ReadString(), QStringLiteral("Ёлка? № ‰ €") + QChar(0x98));
}

TEST(SpecStream, WholeFileSaveKeepsThePreviousFileOnFailure)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("order.kfo370"));
    TSpecStream s;
    s.WriteString(QStringLiteral("first"));
    SaveStreamToFile(s, path);
    TSpecStream loaded = LoadStreamFromFile(path);
    EXPECT_EQ(loaded.Bytes(), s.Bytes());
    EXPECT_EQ(loaded.Position(), 0);

    // The existing file is the target and the new content cannot be written completely: the save
    // fails and the file keeps its old content, with no temporary file left beside it.
    const TSpecStream larger(QByteArray(256 * 1024, 'x'));
    {
#ifdef Q_OS_UNIX
        TFileSizeLimit limit(4096);
#else
        ASSERT_TRUE(QFile::setPermissions(path, QFile::ReadOwner));
#endif
        EXPECT_THROW(SaveStreamToFile(larger, path), TError);
    }
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(LoadStreamFromFile(path).Bytes(), s.Bytes());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("order.kfo370")});

    // Targets that cannot be written at all.
    const QString blocked = dir.filePath(QStringLiteral("blocked"));
    ASSERT_TRUE(QDir().mkpath(blocked));
    EXPECT_THROW(SaveStreamToFile(s, blocked), TError);
    EXPECT_THROW(SaveStreamToFile(s, dir.filePath(QStringLiteral("missing/x.kfo370"))), TError);
    EXPECT_THROW(LoadStreamFromFile(dir.filePath(QStringLiteral("none"))), TError);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("order.kfo370")});
}

// A buffer of several megabytes is laid out for huge pages: reserved, grown past its reserve,
// loaded from a file and written on after loading, it holds what a small one would.
TEST(SpecStream, LargeBuffersHoldTheirBytes)
{
    constexpr int Cells = (5 << 20) / 16;
    TSpecStream s;
    s.Reserve(Cells * 16 / 2);
    for (int i = 0; i < Cells; ++i)
        s.WriteInteger(i);
    ASSERT_EQ(s.Size(), qint64{Cells} * 16);
    const QByteArray written = s.Bytes();
    s.Seek(0);
    for (int i = 0; i < Cells; i += 4099)
        ASSERT_EQ((s.Seek(qint64{i} * 16), s.ReadInteger()), i);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large"));
    SaveStreamToFile(s, path);
    TSpecStream loaded = LoadStreamFromFile(path);
    EXPECT_EQ(loaded.Bytes(), written);
    loaded.Seek(loaded.Size());
    loaded.WriteString(QStringLiteral("конец"));
    loaded.Seek(written.size());
    EXPECT_EQ(loaded.ReadString(), QStringLiteral("конец"));
    EXPECT_EQ(s.Bytes(), written);
}

TEST(SpecStream, WholeFileLoadTakesEveryByte)
{
    QTemporaryDir dir;
    // Empty, and large enough to need more than one read of the device's buffer, with zero bytes.
    for (const qsizetype size : {qsizetype(0), qsizetype(3 << 20) + 17}) {
        QByteArray bytes(size, Qt::Uninitialized);
        for (qsizetype i = 0; i < size; ++i)
            bytes[i] = static_cast<char>(i * 7 % 251);
        const QString path = dir.filePath(QStringLiteral("f%1").arg(size));
        SaveStreamToFile(TSpecStream(bytes), path);
        const TSpecStream loaded = LoadStreamFromFile(path);
        EXPECT_EQ(loaded.Bytes(), bytes) << size;
        EXPECT_EQ(loaded.Position(), 0);
    }
}
