/*
 * Checks how files of other format versions are handled: older order and selection files are
 * refused by default and read after conversion, and newer ones are refused. TLayout appends each
 * value either as a tagged 16-byte cell or as a counted cp1251 string. FullSash, OrderFile and
 * SelectionFile use it to spell a file for a given version, adding or leaving out fields by
 * comparing that version with the dates at which the layout changed. Each test first checks that
 * the committed file equals the spelled bytes, then loads it through LoadFromFile or Read and
 * compares the fields read with the values spelled.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QtEndian>
#include <cstring>

#include "foundation/cp1251.h"
#include "model/versions.h"
#include "model_fixtures.h"
#include "support/scripted_messages.h"

// Order and selection files of older versions, committed under tests/data/old_files. Their bytes
// are spelled out below from the stored layouts, value by value, without the model's writers, so
// that a change of the current layout cannot carry the "old" files along with the reader.
namespace {

// Appends values in their stored form: 16-byte cells with a tag, strings counted.
class TLayout
{
public:
    // Converts the text to cp1251 and writes its byte count as a 4-byte little-endian integer
    // before the bytes, with no cell around them and no terminator.
    TLayout& S(const char* utf8)
    {
        const QByteArray text = ToCp1251(QString::fromUtf8(utf8));
        Count(static_cast<qint32>(text.size()));
        Bytes += text;
        return *this;
    }
    TLayout& I(qint32 v) { return Cell(3, &v, sizeof v); }
    TLayout& B8(quint8 v) { return Cell(17, &v, sizeof v); }
    // True is stored as the 16-bit word 0xFFFF and false as 0.
    TLayout& Bo(bool v)
    {
        const quint16 word = v ? 0xFFFF : 0;
        return Cell(11, &word, sizeof word);
    }
    TLayout& D(double v) { return Cell(5, &v, sizeof v); }
    TLayout& Dt(double v) { return Cell(7, &v, sizeof v); }
    // Money is stored as an integer count of ten-thousandths, so 3.25 is written as 32500.
    TLayout& C(qint64 tenThousandths) { return Cell(6, &tenThousandths, sizeof tenThousandths); }

    QByteArray Bytes;

private:
    // String counts are raw little-endian integers that sit outside any cell.
    void Count(qint32 n)
    {
        const qint32 le = qToLittleEndian(n);
        Bytes.append(reinterpret_cast<const char*>(&le), 4);
    }
    // The host is little-endian on every platform the files are made on.
    TLayout& Cell(quint16 tag, const void* value, size_t size)
    {
        // The tag fills the first two bytes and the value starts at offset 8; every other byte
        // stays zero, so a one-byte value still takes the full 16 bytes.
        char cell[16] = {};
        const quint16 le = qToLittleEndian(tag);
        std::memcpy(cell, &le, 2);
        std::memcpy(cell + 8, value, size);
        Bytes.append(cell, 16);
        return *this;
    }
};

// True when version a is older than date b; the layout gates below use it to decide which fields a
// version carries.
bool Older(const QString& a, const char* b) { return IsVersionOlder(a, QString::fromLatin1(b)); }

// A rectangle sash 1000 x 1400 mm with a complect of two items and one material line.
void FullSash(TLayout& w, const QString& version)
{
    // A count of four corners followed by their X and Y: (0, 14000), (0, 0), (10000, 0), (10000,
    // 14000). The test reads back corner 3 as 10000, 14000.
    w.I(4).I(0).I(14000).I(0).I(0).I(10000).I(0).I(10000).I(14000); // corners
    w.I(4);                                                         // sides
    for (int side = 0; side < 4; ++side) {
        w.D(0).D(0).D(0).D(0);                   // radii and centre
        w.Bo(side == 0).I(side == 0 ? 2 : -1);   // open side, rotation side
        w.Bo(side == 2).Bo(side == 3).Bo(false); // handle, banded, drived
        // Only side 2, the handle side, carries handle values: a height of 700 and a mark at
        // 10000, 7000.
        w.I(side == 2 ? 700 : 0).I(side == 2 ? 10000 : 0).I(side == 2 ? 7000 : 0);
    }
    // From 23.07.2019 each sash carries its own backset, 207; older files hold one backset for the
    // whole position, written in OrderFile.
    if (!Older(version, "23.07.2019"))
        w.I(207);
    // True marks that a complect follows; the empty second sash in OrderFile writes false here,
    // and the test expects it to have no complect.
    w.Bo(true);
    // The sixth string is the handle complect H1, followed by the user handle height 650 and its
    // set flag, as the test reads them back.
    w.S("110").S("S1").S("C9").S("M1").S("").S("H1").I(650).Bo(true).S("").S("").S("").S("");
    w.I(1).I(2).I(3).I(4).I(5).I(6).I(7).I(8).I(9);
    // The properties are one string split at CR LF, so "0=12\r\n1=141" reads as two entries.
    w.S("0=12\r\n1=141").S("X1");
    // Two complect items follow. Fields newer than the file's version are left out, and the test
    // expects the reader to leave those fields empty or zero.
    w.I(2);
    for (int item = 0; item < 2; ++item) {
        w.S(item == 0 ? "ART" : "ART2").D(item == 0 ? 1250 : 0).I(item == 0 ? 2 : 1);
        if (!Older(version, "06.10.2015"))
            w.S(item == 0 ? "история" : "");
        if (!Older(version, "03.03.2019"))
            w.S(item == 0 ? "примечание" : "");
        // From 26.12.2019 each item carries these extra cells; the current-version test reads
        // SideNo 3 and ParentComplect M1 from them.
        if (!Older(version, "26.12.2019"))
            w.I(3).I(0).I(0).I(0).S("M1");
    }
    // A single material line, whose price the test reads as 32500 and whose cost as 81250.
    w.I(1).S("ART").D(2.5).C(32500).D(0).C(0).C(32500).C(81250); // 2.5 m at 3.25 = 8.125
}

// One position of two sashes (the second one empty) in an order with two notes and two rates.
QByteArray OrderFile(const QString& version)
{
    // A version is only digits and dots, so passing it through Latin-1 and then S leaves its bytes
    // unchanged.
    const QByteArray v = version.toLatin1();
    TLayout w;
    // The header holds the signature, the version, two integers, the creation times 40000.25 and
    // 40000.5, and one more integer; the tests check CreateTime2 as 40000.5.
    w.S("Diravir Furniture Order File").S(v.constData()).I(0).I(0).Dt(40000.25).Dt(40000.5).I(0);
    w.S("12").S("С-12").S("Заказчик").S("Объект").S("Адрес").S("123").S("примечание заказа");
    w.Dt(40000).Bo(true).S("S1").S("W").S("ZD").S("110").S("C9").S("G1");
    // Before 10.12.2009, two strings stood where newer files hold four integers, and the test
    // expects FalzType, DornType and OpenType to read as 0 from such a file.
    if (Older(version, "10.12.2009"))
        w.S("old1").S("old2");
    else
        w.I(101).I(209).I(301).I(401);
    // Price group 3, VAT rate 18, TotalNDS on and ShowIncludingNDS off.
    w.I(3).D(18).Bo(true).Bo(false);
    // Two currency items: ID 1 at rate 1, and ID 2 at rate 98.5.
    w.I(2).I(1).D(1).I(2).D(98.5); // snapshot
    w.I(2).S("первая\r\nвторая");   // currency, notes
    w.I(1);                         // positions

    w.Bo(true).S("001").S("Окно").I(2).B8(0).S("110").S("S1").S("C9");
    if (Older(version, "10.12.2009"))
        w.S("obs1").S("obs2");
    w.I(101);
    if (Older(version, "23.07.2019"))
        w.I(205); // one backset for the whole position
    // 55000 is the position price in ten-thousandths, so 5.5.
    w.I(301).D(68).D(12.5).I(401).C(55000).S("к позиции").B8(arSingle);
    FullSash(w, version);
    // The second sash, in the same order as FullSash: no corners, no sides, its own backset from
    // 23.07.2019, no complect and no material lines.
    w.I(0).I(0);
    if (!Older(version, "23.07.2019"))
        w.I(207);
    w.Bo(false).I(0);
    return w.Bytes;
}

QByteArray SelectionFile(const QString& version)
{
    const QByteArray v = version.toLatin1();
    TLayout w;
    // Same header shape as an order file, but with its own signature. The current selection
    // version is 06.10.2015, so the 01.01.2014 file counts as older.
    w.S("Diravir Furniture Selection File").S(v.constData()).I(0).I(0).Dt(40000.25).Dt(40000.5).I(0);
    w.S("В-7").Dt(40001).S("Неделя 49");
    // One currency item (ID 2, rate 98.5), then currency 2, price group 4, VAT 20, round mode 1
    // and the note.
    w.I(1).I(2).D(98.5).I(2).I(4).D(20).B8(1).S("к выборке");
    w.I(2);
    // Each entry holds the included flag, a string not checked here, PosNo, width, height, count,
    // name and the order-file reference.
    w.Bo(true).S("12").S("001").D(1000).D(1400).I(2).S("Окно").S("%\\12.KFO370");
    w.Bo(false).S("13").S("002").D(0).D(0).I(1).S("Дверь").S("%\\13.KFO370");
    return w.Bytes;
}

// DIRAVIR_TEST_DATA_DIR is joined by string-literal concatenation, so it has to be a string
// literal.
QString OldFile(const QString& name) { return QStringLiteral(DIRAVIR_TEST_DATA_DIR "/old_files/") + name; }

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened gives an empty array, which then fails the comparison.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The committed file is what the layout above spells out; on a difference the spelled-out bytes
// are left in the temporary folder for a look.
void ExpectCommitted(const QString& name, const QByteArray& spelled)
{
    const QByteArray committed = ReadAll(OldFile(name));
    // A mismatch does not stop the test; the checks after it still run against the committed file.
    if (committed == spelled)
        return;
    const QString copy = QDir::temp().filePath(name);
    QFile out(copy);
    if (out.open(QIODevice::WriteOnly))
        out.write(spelled);
    ADD_FAILURE() << name.toStdString() << " differs from its layout; the layout's bytes are in " << copy.toStdString();
}

struct TOldCase
{
    const char* Version;
    // Says which version-gated fields each case's file carries: the item history, the item
    // comment, the two obsolete strings, and one backset shared by the whole position.
    bool HasHistory, HasComment, HasObsolete, SharedDorn;
};

// Lets gtest print a case as its version.
void PrintTo(const TOldCase& c, std::ostream* os) { *os << c.Version; }

class OldOrderFiles : public ::testing::TestWithParam<TOldCase>
{
};

} // namespace

TEST_P(OldOrderFiles, ReadAfterConfirmedConversion)
{
    const TOldCase& c = GetParam();
    const QString version = QString::fromLatin1(c.Version);
    const QString name = QStringLiteral("order-%1.kfo370").arg(version);
    ExpectCommitted(name, OrderFile(version));

    TokfOrder order;
    // Refused without the option, with the question the caller is to ask.
    const TFileResult refused = order.LoadFromFile(OldFile(name), TOlderVersions::Refuse);
    EXPECT_EQ(refused.Status, TFileStatus::OlderVersion);
    EXPECT_EQ(refused.Message, QStringLiteral("Необходимо конвертировать файл заказа!\r\nЗагружаемая версия: %1\r\n"
                                              "Текущая версия: 26.12.2019")
                                   .arg(version));
    // Convert reads the same file again, and Version keeps the date that was read, not the current
    // one.
    ASSERT_EQ(order.LoadFromFile(OldFile(name), TOlderVersions::Convert).Status, TFileStatus::Converted);
    EXPECT_EQ(order.Version, version);
    EXPECT_EQ(order.CreateTime2, 40000.5);
    EXPECT_EQ(order.No, QStringLiteral("12"));
    EXPECT_EQ(order.Remark, QStringLiteral("примечание заказа"));
    EXPECT_EQ(order.Date, 40000.0);
    EXPECT_EQ(order.Handle, QStringLiteral("G1"));
    EXPECT_EQ(order.FalzType, c.HasObsolete ? 0 : 101);
    EXPECT_EQ(order.DornType, c.HasObsolete ? 0 : 209);
    EXPECT_EQ(order.OpenType, c.HasObsolete ? 0 : 401);
    EXPECT_EQ(order.PriceGroupNo, 3);
    EXPECT_EQ(order.NDSTax, 18.0f);
    EXPECT_TRUE(order.TotalNDS);
    EXPECT_FALSE(order.ShowIncludingNDS);
    ASSERT_EQ(order.CurrencyCount(), 2);
    EXPECT_EQ(order.CurrencyItem(1).ID, 2);
    EXPECT_EQ(order.CurrencyItem(1).Rate, 98.5f);
    EXPECT_EQ(order.Currency, 2);
    EXPECT_EQ(order.Notes, (QStringList{QStringLiteral("первая"), QStringLiteral("вторая")}));

    ASSERT_EQ(order.PositionCount(), 1);
    const TokfConstruction& p = order.Position(0);
    EXPECT_EQ(p.Name, QStringLiteral("Окно"));
    EXPECT_EQ(p.Number, 2);
    EXPECT_EQ(p.Color, QStringLiteral("C9"));
    EXPECT_EQ(p.FalzType, 101);
    EXPECT_EQ(p.StulpType, 301);
    EXPECT_EQ(p.ProfThickness, 12.5f);
    EXPECT_EQ(p.OpenType, 401);
    EXPECT_EQ(p.Price, TMoney::FromRaw(55000));
    EXPECT_EQ(p.Note, QStringList{QStringLiteral("к позиции")});
    EXPECT_EQ(p.Arrangement, arSingle);

    const TokfFlugel& f = p.Flugel1;
    ASSERT_EQ(f.PointCount(), 4);
    EXPECT_EQ(f.Point(3).X, 10000);
    EXPECT_EQ(f.Point(3).Y, 14000);
    ASSERT_EQ(f.SideCount(), 4);
    EXPECT_TRUE(f.Side(0).OpenSide);
    EXPECT_EQ(f.Side(0).RotSide, 2);
    EXPECT_TRUE(f.Side(2).HandleSide);
    EXPECT_EQ(f.Side(2).HandleHeight, 700);
    EXPECT_EQ(f.Side(2).HandleMark.Y, 7000);
    EXPECT_TRUE(f.Side(3).Banded);
    // Older files give both sashes the position's backset, 205, even the empty second sash; newer
    // files give each sash its own, 207.
    EXPECT_EQ(f.DornType, c.SharedDorn ? 205 : 207);
    EXPECT_EQ(p.Flugel2.DornType, c.SharedDorn ? 205 : 207);
    ASSERT_TRUE(f.Complect);
    EXPECT_EQ(f.Complect->HandleComplect, QStringLiteral("H1"));
    EXPECT_EQ(f.Complect->UserHandleHeight, 650);
    EXPECT_TRUE(f.Complect->UserHeightSet);
    EXPECT_EQ(f.Complect->SpareColor, 9);
    EXPECT_EQ(f.Complect->Properties, (QStringList{QStringLiteral("0=12"), QStringLiteral("1=141")}));
    EXPECT_EQ(f.Complect->ExtraComplects, QStringList{QStringLiteral("X1")});
    ASSERT_EQ(f.Complect->ItemCount(), 2);
    const TokfFurnItem& item = f.Complect->Item(0);
    EXPECT_EQ(item.ID, QStringLiteral("ART"));
    EXPECT_EQ(item.Length, 1250.0f);
    EXPECT_EQ(item.Count, 2);
    // History and comment read back empty when the file's version is older than the date they were
    // added.
    EXPECT_EQ(item.History, c.HasHistory ? QStringLiteral("история") : QString());
    EXPECT_EQ(item.Comment, c.HasComment ? QStringLiteral("примечание") : QString());
    EXPECT_EQ(item.SideNo, 0);
    EXPECT_EQ(item.ParentComplect, QString());
    EXPECT_EQ(f.Complect->Item(1).ID, QStringLiteral("ART2"));
    EXPECT_EQ(f.Complect->Item(1).Count, 1);
    ASSERT_EQ(f.MatList.Count(), 1);
    EXPECT_EQ(f.MatList.Line(0).ID, QStringLiteral("ART"));
    EXPECT_EQ(f.MatList.Line(0).Quantity, 2.5f);
    EXPECT_EQ(f.MatList.Line(0).Price, TMoney::FromRaw(32500));
    EXPECT_EQ(f.MatList.Line(0).Cost, TMoney::FromRaw(81250));

    EXPECT_EQ(p.Flugel2.PointCount(), 0);
    EXPECT_FALSE(p.Flugel2.Complect);
    EXPECT_EQ(p.Flugel2.MatList.Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Versions, OldOrderFiles,
                         ::testing::Values(TOldCase{"23.07.2019", true, true, false, false},
                                           TOldCase{"03.03.2019", true, true, false, true},
                                           TOldCase{"06.10.2015", true, false, false, true},
                                           TOldCase{"09.12.2009", false, false, true, true}),
                         [](const ::testing::TestParamInfo<TOldCase>& info) {
                             // Names each case as v followed by its digits, for example v23072019,
                             // since gtest names allow no dots.
                             return QString::fromLatin1(info.param.Version).remove(QLatin1Char('.')).prepend(QLatin1Char('v')).toStdString();
                         });

// The layout spelled out above is the one the current writer writes, when given today's version.
TEST(OldOrderFile, CurrentVersionIsWhatTheWriterWrites)
{
    // At the current version, Read returns Done rather than Converted and fills the item fields
    // that the older cases leave empty.
    TSpecStream in(OrderFile(OrderFormatVersion()));
    TokfOrder order;
    ASSERT_EQ(order.Read(in).Status, TFileStatus::Done);
    EXPECT_EQ(order.Position(0).Flugel1.Complect->Item(0).SideNo, 3);
    EXPECT_EQ(order.Position(0).Flugel1.Complect->Item(0).ParentComplect, QStringLiteral("M1"));
    order.CreateTime = 40000.25; // the reader keeps what it read; the writer writes what it holds
    EXPECT_EQ(StoredBytes(order), OrderFile(OrderFormatVersion()));
}

TEST(OldOrderFile, RefusedConversionReportsFailureWithoutPositions)
{
    TScriptedMessages::Current().Clear();
    TokfOrder order;
    order.AddPosition();
    // The 06.10.2015 file is refused, and the refused result converts to false.
    const TFileResult result = order.LoadFromFile(OldFile(QStringLiteral("order-06.10.2015.kfo370")), TOlderVersions::Refuse);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.Status, TFileStatus::OlderVersion);
    EXPECT_TRUE(TScriptedMessages::Current().Shown().empty()); // the core asks nothing
    EXPECT_EQ(order.PositionCount(), 1); // nothing after the header was touched
    EXPECT_TRUE(order.No.isEmpty());
}

TEST(OldOrderFile, NewerVersionWarnedAndRefused)
{
    TScriptedMessages::Current().Clear();
    // For a future version, Read returns the warning text in Message instead of showing it, and
    // builds no positions.
    TSpecStream in(OrderFile(QStringLiteral("01.01.2030")));
    TokfOrder order;
    const TFileResult result = order.Read(in);
    EXPECT_EQ(result.Status, TFileStatus::NewerVersion);
    EXPECT_EQ(order.PositionCount(), 0);
    EXPECT_TRUE(TScriptedMessages::Current().Shown().empty());
    EXPECT_EQ(result.Message,
              QStringLiteral("Вы пытаетесь открыть заказ, созданный более новой версией программы, чем текущая.\r\n"
                             "Данный модуль технолога поддерживает файлы заказа\r\nверсии не старше: 26.12.2019!\r\n"
                             "Загружаемая версия: 01.01.2030"));
}

TEST(OldSelectionFile, OlderReadAfterConversionNewerRefused)
{
    const QString name = QStringLiteral("selection-01.01.2014.kfs370");
    ExpectCommitted(name, SelectionFile(QStringLiteral("01.01.2014")));
    TokfOrderSelection sel;
    EXPECT_EQ(sel.LoadFromFile(OldFile(name), TOlderVersions::Refuse).Message,
              QStringLiteral("Необходимо конвертировать файл выборки!\r\nЗагружаемая версия: 01.01.2014\r\n"
                             "Текущая версия: 06.10.2015"));
    ASSERT_EQ(sel.LoadFromFile(OldFile(name), TOlderVersions::Convert).Status, TFileStatus::Converted);
    EXPECT_EQ(sel.No, QStringLiteral("В-7"));
    EXPECT_EQ(sel.Date, 40001.0);
    EXPECT_EQ(sel.Name, QStringLiteral("Неделя 49"));
    ASSERT_EQ(sel.CurrencyCount(), 1);
    EXPECT_EQ(sel.CurrencyItem(0).Rate, 98.5f);
    EXPECT_EQ(sel.Currency, 2);
    EXPECT_EQ(sel.PriceGroupNo, 4);
    EXPECT_EQ(sel.NDSTax, 20.0f);
    EXPECT_EQ(sel.RoundMode, 1);
    EXPECT_EQ(sel.Note, QStringList{QStringLiteral("к выборке")});
    ASSERT_EQ(sel.Count(), 2);
    EXPECT_TRUE(sel.Entry(0).Included);
    EXPECT_EQ(sel.Entry(0).Width, 1000.0f);
    EXPECT_EQ(sel.Entry(0).Number, 2);
    EXPECT_EQ(sel.Entry(0).OrderFile, QStringLiteral("%\\12.KFO370"));
    EXPECT_FALSE(sel.Entry(1).Included);
    EXPECT_EQ(sel.Entry(1).PosNo, QStringLiteral("002"));
    EXPECT_EQ(sel.Entry(1).PosName, QStringLiteral("Дверь"));

    // A newer selection version is refused by Read and leaves no entries.
    TSpecStream newer(SelectionFile(QStringLiteral("01.01.2030")));
    TokfOrderSelection refused;
    EXPECT_EQ(refused.Read(newer).Status, TFileStatus::NewerVersion);
    EXPECT_EQ(refused.Count(), 0);
}
