/*
 * Pins down the byte layout of stored orders and selections by reading written bytes with
 * TByteWalker, which shares no code with the model's own reader. A string is a 32-bit
 * little-endian length followed by that many Windows-1251 bytes. Every other value sits in a
 * 16-byte cell: a two-byte kind tag, six zero bytes, then the value from byte 8. Each test fills
 * fields with distinct values and walks the bytes in writing order to the exact end. It then reads
 * them back with the model, checks that writing again gives the same bytes, and checks that owner
 * and point links are rebuilt.
 */
#include <QtEndian>
#include <cstring>
#include <gtest/gtest.h>

#include "foundation/cp1251.h"
#include "model/versions.h"
#include "model_fixtures.h"

namespace {

// An independent reader of the stored bytes: each call checks the kind of the next value.
class TByteWalker
{
public:
    // Holds a reference to the bytes, which must outlive the walker; reading starts at byte 0.
    explicit TByteWalker(const QByteArray& bytes) : Bytes(bytes) {}

    QString Str()
    {
        // The literal 4 is an int, so this calls the size-checked overload, which reads at Pos and
        // moves past the length.
        const qint32 n = Le<qint32>(4);
        EXPECT_GE(n, 0);
        // mid stops at the end of the bytes, so an overlong length yields a short string; AtEnd
        // then fails.
        const QByteArray text = Bytes.mid(Pos, n);
        Pos += n;
        return FromCp1251(text);
    }
    // Cell returns a qsizetype offset, which picks the plain read that leaves Pos alone, since
    // Cell has already stepped over the 16 bytes.
    qint32 Int() { return Le<qint32>(Cell(3)); }
    // One unsigned byte read at the value offset, under its own tag.
    int Byte() { return static_cast<unsigned char>(Bytes[Cell(17)]); }
    bool Bool()
    {
        const quint16 v = Le<quint16>(Cell(11), false);
        // Stored true is all 16 bits set and false is 0; any other value fails.
        EXPECT_TRUE(v == 0 || v == 0xFFFF);
        return v != 0;
    }
    // Doubles and dates are both 8-byte doubles but carry different tags, so the writer mixing
    // them up shows here. Cy is compared with the raw integer of a money value.
    double Dbl() { return Le<double>(Cell(5)); }
    double Date() { return Le<double>(Cell(7)); }
    qint64 Cy() { return Le<qint64>(Cell(6)); }
    // True only when every byte has been consumed, no more and no less.
    bool AtEnd() const { return Pos == Bytes.size(); }

private:
    // The offset of the value area of a cell with the expected tag; reserved bytes must be zero.
    qsizetype Cell(quint16 tag)
    {
        EXPECT_LE(Pos + 16, Bytes.size());
        EXPECT_EQ(Le<quint16>(Pos, false), tag) << "at byte " << Pos;
        // The six bytes after the tag must be zero; bytes after the value inside the cell are not
        // checked.
        for (int i = 2; i < 8; ++i)
            EXPECT_EQ(Bytes[Pos + i], 0);
        // The value starts 8 bytes into the cell, and Pos moves on to the next cell.
        const qsizetype at = Pos + 8;
        Pos += 16;
        return at;
    }
    // memcpy reads a value that may be unaligned, and qFromLittleEndian turns it into the host's
    // order. With advance set, Pos moves by the value's size.
    template <class T>
    T Le(qsizetype at, bool advance = false)
    {
        T v;
        std::memcpy(&v, Bytes.constData() + at, sizeof v);
        if (advance)
            Pos += sizeof v;
        return qFromLittleEndian(v);
    }
    // Reads at Pos and advances; the size must equal sizeof(T), which catches a call naming the
    // wrong width.
    template <class T>
    T Le(int size)
    {
        EXPECT_EQ(size, static_cast<int>(sizeof(T)));
        return Le<T>(Pos, true);
    }

    const QByteArray& Bytes;
    qsizetype Pos = 0;
};

// Walks one sash in writing order against the object. The order is points, sides, dorn type, an
// optional Complect behind a presence flag, then the material list.
void ExpectSash(TByteWalker& w, const TokfFlugel& f)
{
    // Counts are ASSERTed because, after a wrong count, every later read would be misaligned.
    ASSERT_EQ(w.Int(), f.PointCount());
    for (int i = 0; i < f.PointCount(); ++i) {
        EXPECT_EQ(w.Int(), f.Point(i).X);
        EXPECT_EQ(w.Int(), f.Point(i).Y);
    }
    ASSERT_EQ(w.Int(), f.SideCount());
    for (int i = 0; i < f.SideCount(); ++i) {
        const TokfLine& s = f.Side(i);
        EXPECT_EQ(w.Dbl(), s.Radius1);
        EXPECT_EQ(w.Dbl(), s.Radius2);
        EXPECT_EQ(w.Dbl(), s.Centre.X);
        EXPECT_EQ(w.Dbl(), s.Centre.Y);
        EXPECT_EQ(w.Bool(), s.OpenSide);
        EXPECT_EQ(w.Int(), s.RotSide);
        EXPECT_EQ(w.Bool(), s.HandleSide);
        EXPECT_EQ(w.Bool(), s.Banded);
        EXPECT_EQ(w.Bool(), s.Drived);
        EXPECT_EQ(w.Int(), s.HandleHeight);
        EXPECT_EQ(w.Int(), s.HandleMark.X);
        EXPECT_EQ(w.Int(), s.HandleMark.Y);
    }
    EXPECT_EQ(w.Int(), f.DornType);
    // A Bool says whether Complect follows; with none, nothing of it is expected.
    ASSERT_EQ(w.Bool(), f.Complect != nullptr);
    if (f.Complect) {
        const TokfFurnComp& c = *f.Complect;
        EXPECT_EQ(w.Str(), c.FurnSys);
        EXPECT_EQ(w.Str(), c.ProfSys);
        EXPECT_EQ(w.Str(), c.Color);
        EXPECT_EQ(w.Str(), c.MainComplect);
        EXPECT_EQ(w.Str(), c.HingeComplect);
        EXPECT_EQ(w.Str(), c.HandleComplect);
        EXPECT_EQ(w.Int(), c.UserHandleHeight);
        EXPECT_EQ(w.Bool(), c.UserHeightSet);
        EXPECT_EQ(w.Str(), c.LockComplect);
        EXPECT_EQ(w.Str(), c.CylinderComplect);
        EXPECT_EQ(w.Str(), c.CloserComplect);
        EXPECT_EQ(w.Str(), c.LatchComplect);
        for (int v : {c.MainImage, c.HandleImage, c.HingeImage, c.CloserImage, c.SpareImage, c.HandleColor,
                      c.HingeColor, c.CloserColor, c.SpareColor})
            EXPECT_EQ(w.Int(), v);
        // Two strings are expected here with fixed text rather than fields of c.
        EXPECT_EQ(w.Str(), QStringLiteral("0=12\r\n2=31"));
        EXPECT_EQ(w.Str(), QStringLiteral("X1"));
        ASSERT_EQ(w.Int(), c.ItemCount());
        for (int i = 0; i < c.ItemCount(); ++i) {
            const TokfFurnItem& item = c.Item(i);
            EXPECT_EQ(w.Str(), item.ID);
            EXPECT_EQ(w.Dbl(), item.Length);
            EXPECT_EQ(w.Int(), item.Count);
            EXPECT_EQ(w.Str(), item.History);
            EXPECT_EQ(w.Str(), item.Comment);
            EXPECT_EQ(w.Int(), item.SideNo);
            // Three zero integers are expected after each item's side number.
            EXPECT_EQ(w.Int(), 0);
            EXPECT_EQ(w.Int(), 0);
            EXPECT_EQ(w.Int(), 0);
            EXPECT_EQ(w.Str(), item.ParentComplect);
        }
    }
    ASSERT_EQ(w.Int(), f.MatList.Count());
    for (const TokfMatListItem& line : f.MatList) {
        EXPECT_EQ(w.Str(), line.ID);
        EXPECT_EQ(w.Dbl(), line.Quantity);
        EXPECT_EQ(w.Cy(), line.ListPrice.Raw());
        // Between ListPrice and Price, a zero double and a zero money value are expected.
        EXPECT_EQ(w.Dbl(), 0.0);
        EXPECT_EQ(w.Cy(), 0);
        EXPECT_EQ(w.Cy(), line.Price.Raw());
        EXPECT_EQ(w.Cy(), line.Cost.Raw());
    }
}

} // namespace

TEST(StoredLayout, OrderWithTwoSashPositionValueByValue)
{
    TokfOrder order;
    order.No = QStringLiteral("З-17");
    order.AltNo = QStringLiteral("A17");
    order.Customer = QStringLiteral("ООО «Рама»");
    order.Object = QStringLiteral("Дом");
    order.Address = QStringLiteral("ул. Ленина, 1");
    order.Phone = QStringLiteral("123-45-67");
    order.Remark = QStringLiteral("срочно");
    order.Date = 45000;
    order.DateChecked = false;
    order.ProfSys = QStringLiteral("S1");
    order.InnerProfColor = QStringLiteral("W");
    order.OuterProfColor = QStringLiteral("B");
    order.FurnSys = QStringLiteral("110");
    order.FurnColor = QStringLiteral("C9");
    order.Handle = QStringLiteral("G1");
    order.Material = 9;
    order.FalzType = 101;
    order.DornType = 205;
    order.StulpType = 301;
    order.OpenType = 401;
    order.PriceGroupNo = 3;
    order.NDSTax = 20;
    order.TotalNDS = true;
    order.ShowIncludingNDS = true;
    order.Currencies.Add({1, 1.0f});
    order.Currencies.Add({2, 92.5f});
    order.Currency = 2;
    order.Notes = QStringList{QStringLiteral("n1"), QStringLiteral("n2")};
    AddTwoSashPosition(order, QStringLiteral("001"));

    TSpecStream stream;
    order.Write(stream);
    const QByteArray bytes = stream.Bytes();

    TByteWalker w(bytes);
    EXPECT_EQ(w.Str(), QStringLiteral("Diravir Furniture Order File"));
    EXPECT_EQ(w.Str(), QStringLiteral("26.12.2019"));
    // After the two header strings come two zero integers, the two creation times, then another
    // zero.
    EXPECT_EQ(w.Int(), 0);
    EXPECT_EQ(w.Int(), 0);
    EXPECT_EQ(w.Date(), order.CreateTime);
    EXPECT_EQ(w.Date(), order.CreateTime2);
    EXPECT_EQ(w.Int(), 0);
    for (const QString& s : {order.No, order.AltNo, order.Customer, order.Object, order.Address, order.Phone, order.Remark})
        EXPECT_EQ(w.Str(), s);
    EXPECT_EQ(w.Date(), 45000.0);
    EXPECT_FALSE(w.Bool());
    for (const QString& s : {order.ProfSys, order.InnerProfColor, order.OuterProfColor, order.FurnSys, order.FurnColor, order.Handle})
        EXPECT_EQ(w.Str(), s);
    // FalzType, DornType, StulpType, OpenType and PriceGroupNo in that order; Material (9) is not
    // among them.
    for (int v : {101, 205, 301, 401, 3})
        EXPECT_EQ(w.Int(), v);
    EXPECT_EQ(w.Dbl(), 20.0);
    EXPECT_TRUE(w.Bool());
    EXPECT_TRUE(w.Bool());
    // Currency list: count 2, then id and rate for each. The float 92.5 is exact, so it compares
    // equal as a double.
    ASSERT_EQ(w.Int(), 2);
    EXPECT_EQ(w.Int(), 1);
    EXPECT_EQ(w.Dbl(), 1.0);
    EXPECT_EQ(w.Int(), 2);
    EXPECT_EQ(w.Dbl(), 92.5);
    // Then the chosen currency, 2.
    EXPECT_EQ(w.Int(), 2);
    // The notes are joined into one string with CRLF.
    EXPECT_EQ(w.Str(), QStringLiteral("n1\r\nn2"));
    // Position count, then each position's block.
    ASSERT_EQ(w.Int(), 1);

    const TokfConstruction& c = order.Position(0);
    EXPECT_TRUE(w.Bool());
    EXPECT_EQ(w.Str(), QStringLiteral("001"));
    EXPECT_EQ(w.Str(), c.Name);
    EXPECT_EQ(w.Int(), 2);
    EXPECT_EQ(w.Byte(), 0);
    EXPECT_EQ(w.Str(), QStringLiteral("110"));
    EXPECT_EQ(w.Str(), QStringLiteral("S1"));
    EXPECT_EQ(w.Str(), QStringLiteral("C9"));
    EXPECT_EQ(w.Int(), 101);
    EXPECT_EQ(w.Int(), 301);
    EXPECT_EQ(w.Dbl(), 68.0);
    EXPECT_EQ(w.Dbl(), 12.5);
    EXPECT_EQ(w.Int(), 401);
    EXPECT_EQ(w.Cy(), 1234567);
    EXPECT_EQ(w.Str(), QStringLiteral("первая\r\nвторая"));
    EXPECT_EQ(w.Byte(), 0);
    // The position's own fields are followed by both sashes.
    ExpectSash(w, c.Flugel1);
    ExpectSash(w, c.Flugel2);
    // Nothing may follow the last sash.
    EXPECT_TRUE(w.AtEnd());

    // Text is stored in Windows-1251, one byte per letter.
    EXPECT_TRUE(bytes.contains(ToCp1251(QStringLiteral("ООО «Рама»"))));

    TokfOrder back;
    TSpecStream in(bytes);
    ASSERT_EQ(back.Read(in).Status, TFileStatus::Done);
    // Material was not written, so the read order has 0 there.
    EXPECT_EQ(back.Material, 0);
    // Writing the read order reproduces the bytes exactly, so every stored field survives the
    // round trip.
    EXPECT_EQ(StoredBytes(back), bytes);
    const TokfFlugel& f = back.Position(0).Flugel1;
    // Reading relinks each side to points of its own sash: side 2 starts at point 2 and side 3
    // ends at point 0.
    EXPECT_EQ(f.Side(2).StartPoint, &f.Point(2));
    EXPECT_EQ(f.Side(3).EndPoint, &f.Point(0));
    // Complect, its items and the position point back to their owners in the read copy, not the
    // written one.
    EXPECT_EQ(f.Complect->Flugel, &f);
    EXPECT_EQ(f.Complect->Item(1).Complect, f.Complect.get());
    EXPECT_EQ(back.Position(0).Order, &back);
    // A false presence flag leaves Flugel2 without a Complect.
    EXPECT_FALSE(back.Position(0).Flugel2.Complect);
}

TEST(StoredLayout, SelectionValueByValue)
{
    TokfOrderSelection sel;
    sel.No = QStringLiteral("В-1");
    sel.Date = 44000.5;
    sel.Name = QStringLiteral("Партия");
    sel.Currencies.Add({3, 0.5f});
    sel.Currency = 3;
    sel.PriceGroupNo = 2;
    sel.NDSTax = 18;
    sel.RoundMode = 1;
    sel.Note = QStringList{QStringLiteral("x")};
    TokfOrderSelectionItem& e = sel.Add();
    e.Included = false;
    e.OrderNo = QStringLiteral("7");
    e.PosNo = QStringLiteral("001A");
    e.Width = 1300;
    e.Height = 1400.5f;
    e.Number = 4;
    e.PosName = QStringLiteral("Окно");
    e.OrderFile = QStringLiteral("%SUB\\7.KFO370");

    const QByteArray bytes = StoredBytes(sel);
    TByteWalker w(bytes);
    // Same header shape as an order: kind string, second string, zeros, creation times, zero.
    EXPECT_EQ(w.Str(), QStringLiteral("Diravir Furniture Selection File"));
    EXPECT_EQ(w.Str(), QStringLiteral("06.10.2015"));
    EXPECT_EQ(w.Int(), 0);
    EXPECT_EQ(w.Int(), 0);
    EXPECT_EQ(w.Date(), sel.CreateTime);
    EXPECT_EQ(w.Date(), sel.CreateTime2);
    EXPECT_EQ(w.Int(), 0);
    EXPECT_EQ(w.Str(), sel.No);
    EXPECT_EQ(w.Date(), 44000.5);
    EXPECT_EQ(w.Str(), sel.Name);
    // Currencies as in an order: count, id 3 with rate 0.5, then the chosen currency 3.
    ASSERT_EQ(w.Int(), 1);
    EXPECT_EQ(w.Int(), 3);
    EXPECT_EQ(w.Dbl(), 0.5);
    EXPECT_EQ(w.Int(), 3);
    // Price group as Int, then NDS 18 as a double.
    EXPECT_EQ(w.Int(), 2);
    EXPECT_EQ(w.Dbl(), 18.0);
    // RoundMode is the one value in a selection stored in a byte cell.
    EXPECT_EQ(w.Byte(), 1);
    EXPECT_EQ(w.Str(), QStringLiteral("x"));
    ASSERT_EQ(w.Int(), 1);
    // One entry: Included false, order and position numbers, then Width and Height written as
    // doubles.
    EXPECT_FALSE(w.Bool());
    EXPECT_EQ(w.Str(), QStringLiteral("7"));
    EXPECT_EQ(w.Str(), QStringLiteral("001A"));
    EXPECT_EQ(w.Dbl(), 1300.0);
    EXPECT_EQ(w.Dbl(), 1400.5);
    EXPECT_EQ(w.Int(), 4);
    EXPECT_EQ(w.Str(), QStringLiteral("Окно"));
    // The file reference is written exactly as held.
    EXPECT_EQ(w.Str(), QStringLiteral("%SUB\\7.KFO370"));
    EXPECT_TRUE(w.AtEnd());

    TokfOrderSelection back;
    TSpecStream in(bytes);
    ASSERT_EQ(back.Read(in).Status, TFileStatus::Done);
    // The round trip gives the same bytes, and each read entry points back to its selection.
    EXPECT_EQ(StoredBytes(back), bytes);
    EXPECT_EQ(back.Entry(0).Selection, &back);
}
