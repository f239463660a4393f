#include <QFile>
#include <QtEndian>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>

#include "model/order_files.h"
#include "model_fixtures.h"
#include "support/scripted_messages.h"

// Order and selection files whose bytes were changed in place: every value the model allows only
// within bounds is refused by the reader with the load message, the value and its byte position;
// nothing is shown twice. And nothing is saved that the reader would refuse.

namespace {

QByteArray Cell(quint16 tag, const void* value, int size)
{
    QByteArray cell(16, '\0');
    qToLittleEndian(tag, cell.data());
    std::memcpy(cell.data() + 8, value, static_cast<size_t>(size));
    return cell;
}
QByteArray IntCell(qint32 v) { return Cell(3, &v, 4); }
QByteArray ByteCell(quint8 v) { return Cell(17, &v, 1); }
QByteArray DoubleCell(double v) { return Cell(5, &v, 8); }
QByteArray DateCell(double v) { return Cell(7, &v, 8); }

void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An order whose values are each found by their cell alone.
TokfOrder& SampleOrder(TokfOrder& order)
{
    order.No = QStringLiteral("42");
    order.NDSTax = 18.5f;
    order.Date = 45000;
    order.Currencies.Add({1, 2.5f});
    TokfConstruction& c = AddTwoSashPosition(order, QStringLiteral("001"));
    c.Number = 777;
    c.ObjectType = 1; // the only byte cell of value 1
    c.ProfWidth = 68.25f;
    c.Flugel1.Side(1).Radius1 = 4321.5f;
    c.Flugel1.Complect->Item(1).Count = 4321;
    return order;
}

struct TDamage
{
    const char* What;
    QByteArray Find;     // the cell as written (the first one found)
    QByteArray Replace;  // what a damaged disk left there
    QByteArray Prefix;   // written before the cell, to tell it from equal ones
    const char* Message; // part of the reason
    bool AtTheCell = true; // the position named is the changed cell's
};

// Loads the changed bytes: false, one message, the load message first, the reason and the
// position of the changed cell in it.
void ExpectRefused(const QByteArray& good, const TDamage& d, const QString& path,
                   const std::function<TFileResult(const QString&)>& load, const QString& loadMessage)
{
    const qsizetype at = good.indexOf(d.Prefix + d.Find);
    ASSERT_GE(at, 0) << d.What;
    const qsizetype cellAt = at + d.Prefix.size();
    QByteArray bytes = good;
    bytes.replace(cellAt, d.Find.size(), d.Replace);
    WriteFile(path, bytes);
    const TFileResult result = load(path);
    EXPECT_FALSE(result) << d.What;
    const QString text = result.Message;
    EXPECT_TRUE(text.startsWith(loadMessage)) << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8(d.Message))) << d.What << ": " << text.toStdString();
    if (d.AtTheCell && d.Find.size() == 16)
        EXPECT_TRUE(text.contains(QStringLiteral("позиция %1").arg(cellAt))) << d.What << ": " << text.toStdString();
}

} // namespace

TEST(DamagedOrderFile, ValuesOutsideWhatTheModelAllowsAreRefused)
{
    TokfOrder order;
    const QByteArray good = StoredBytes(SampleOrder(order));
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("d.kfo370"));
    WriteFile(path, good);
    TokfOrder intact;
    ASSERT_TRUE(intact.LoadFromFile(path));

    const double nan = std::nan("");
    const TDamage cases[] = {
        {"item count", IntCell(4321), IntCell(-989855743), {}, "Count = -989855743"},
        {"pieces", IntCell(777), IntCell(1000000), {}, "Number = 1000000"},
        {"object type", ByteCell(1), ByteCell(5), {}, "ObjectType = 5"},
        {"arrangement", ByteCell(0), ByteCell(7), {}, "Arrangement = 7"},
        {"VAT rate", DoubleCell(18.5), DoubleCell(-200), {}, "NDSTax = -200"},
        {"profile width", DoubleCell(68.25), DoubleCell(nan), {}, "ProfWidth = nan"},
        {"radius", DoubleCell(4321.5), DoubleCell(-5), {}, "Radius1 = -5"},
        {"rate", DoubleCell(2.5), DoubleCell(1e300), {}, "Rate = 1e+300"},
        {"order date", DateCell(45000), DateCell(1e300), {}, "Date = 1e+300"},
        {"corner", IntCell(13000), IntCell(2293760), {}, "X = 2293760"},
        {"sash width", IntCell(13000), IntCell(1999999), {}, "Недопустимый размер створки: 199399.9 x 1400 мм", false},
        {"corner count", IntCell(4), IntCell(2), ByteCell(0), "Недопустимое число углов створки: 2"},
        {"handle height", IntCell(700), IntCell(5000000), {}, "HandleHeight = 5000000"},
        // A zeroed block: no writer stores an empty cell, and read as 0 it would drop the VAT.
        {"zeroed VAT rate", DoubleCell(18.5), QByteArray(16, '\0'), {}, "Неизвестный тип значения в потоке: 0"},
        {"zeroed pieces", IntCell(777), QByteArray(16, '\0'), {}, "Неизвестный тип значения в потоке: 0"},
        {"zeroed date", DateCell(45000), QByteArray(16, '\0'), {}, "Неизвестный тип значения в потоке: 0"},
    };
    for (const TDamage& d : cases)
        ExpectRefused(good, d, path, [](const QString& p) { return TokfOrder().LoadFromFile(p); },
                      QStringLiteral("Ошибка загрузки заказа!\r\n("));
}

// A file that is no order is told by its first bytes, before anything is read out of step.
TEST(DamagedOrderFile, ForeignFilesAreNamedForWhatTheyAreNot)
{
    QTemporaryDir dir;
    struct TCase
    {
        const char* What;
        QByteArray Bytes;
    } cases[] = {
        {"JSON", QByteArray("{\n  \"No\": \"1\",\n  \"Positions\": []\n}\n")},
        {"selection", StoredBytes(TokfOrderSelection())},
        {"empty", QByteArray()},
        {"count of the signature only", QByteArray::fromHex("1c000000")},
    };
    for (const TCase& c : cases) {
        const QString path = dir.filePath(QStringLiteral("f.kfo370"));
        WriteFile(path, c.Bytes);
        const TFileResult result = TokfOrder().LoadFromFile(path);
        EXPECT_FALSE(result) << c.What;
        EXPECT_EQ(result.Message, QStringLiteral("Ошибка загрузки заказа!\r\n(Файл не является файлом заказа)")) << c.What;
    }
    // A folder is not a file that cannot be found.
    const TFileResult folder = TokfOrder().LoadFromFile(dir.path());
    EXPECT_FALSE(folder);
    EXPECT_TRUE(folder.Message.endsWith(QStringLiteral("это папка, а не файл)")));
}

TEST(DamagedSelectionFile, ValuesOutsideWhatTheModelAllowsAreRefused)
{
    TokfOrderSelection selection;
    selection.No = QStringLiteral("S1");
    selection.NDSTax = 18.5f;
    selection.RoundMode = 1;
    TokfOrderSelectionItem& entry = selection.Add();
    entry.PosNo = QStringLiteral("001");
    entry.Number = 777;
    entry.OrderFile = QStringLiteral("%A\\B.KFO370");
    const QByteArray good = StoredBytes(selection);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("d.kfs370"));
    const QByteArray inside = QByteArray("%A\\B.KFO370");
    const qsizetype at = good.indexOf(inside);
    ASSERT_GT(at, 0);
    const TDamage cases[] = {
        {"round mode", ByteCell(1), ByteCell(3), {}, "RoundMode = 3"},
        {"VAT rate", DoubleCell(18.5), DoubleCell(1e308), {}, "NDSTax = 1e+308"},
        {"pieces", IntCell(777), IntCell(-1), {}, "Number = -1"},
        {"zeroed VAT rate", DoubleCell(18.5), QByteArray(16, '\0'), {}, "Неизвестный тип значения в потоке: 0"},
        {"reference outside the orders folder", inside, QByteArray("%..\\..\\X.KF"), {}, "ведёт за пределы папки заказов"},
    };
    for (const TDamage& d : cases)
        ExpectRefused(good, d, path, [](const QString& p) { return TokfOrderSelection().LoadFromFile(p); },
                      QStringLiteral("Ошибка загрузки выборки!\r\n("));
}

// What the reader would refuse, or an order whose total cannot be computed, is not saved: the
// previous file stays, and the one message says why.
TEST(OrderFile, NothingIsSavedThatCouldNotBeReadOrShown)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("o.kfo370"));
    TokfOrder order;
    SampleOrder(order);
    ASSERT_TRUE(order.SaveToFile(path));
    const QByteArray before = ReadFile(path);
    const std::function<void(TokfOrder&)> damages[] = {
        [](TokfOrder& o) {
            o.Position(0).Price = TMoney::Parse(QStringLiteral("900000000000"));
            o.Position(0).Number = 99999;
        },
        [](TokfOrder& o) { o.NDSTax = 1e15f; o.TotalNDS = true; },
        [](TokfOrder& o) { o.Position(0).Number = 100000; },
        [](TokfOrder& o) { o.Customer = QStringLiteral("Zoë 中文"); },
        // Deep in a later position, read after others that were fine.
        [](TokfOrder& o) { AddTwoSashPosition(o, QStringLiteral("002")).Flugel1.Complect->Item(1).Count = 10'000'001; },
    };
    for (size_t i = 0; i < std::size(damages); ++i) {
        TokfOrder changed;
        SampleOrder(changed);
        damages[i](changed);
        const TFileResult saved = changed.SaveToFile(path);
        EXPECT_FALSE(saved) << "damage " << i;
        EXPECT_TRUE(saved.Message.startsWith(QStringLiteral("Ошибка сохранения заказа!\r\n(")));
        EXPECT_EQ(ReadFile(path), before);
    }
}

// A whole file with anything after its end (a second file glued on, a block of another) is
// refused too, saying how much and from where; no older writer leaves bytes there.
TEST(DamagedFiles, BytesAfterTheEndAreRefused)
{
    TokfOrder order;
    TokfOrderSelection selection;
    selection.No = QStringLiteral("S1");
    const QByteArray orderBytes = StoredBytes(SampleOrder(order));
    const QByteArray selectionBytes = StoredBytes(selection);
    QTemporaryDir dir;
    struct TCase
    {
        QString Path;
        QByteArray Bytes;
        std::function<TFileResult(const QString&)> Load;
        QString Message;
    } const cases[] = {
        {dir.filePath(QStringLiteral("o.kfo370")), orderBytes,
         [](const QString& p) { return TokfOrder().LoadFromFile(p); }, QStringLiteral("Ошибка загрузки заказа!\r\n(")},
        {dir.filePath(QStringLiteral("s.kfs370")), selectionBytes,
         [](const QString& p) { return TokfOrderSelection().LoadFromFile(p); },
         QStringLiteral("Ошибка загрузки выборки!\r\n(")},
    };
    for (const TCase& c : cases) {
        for (const QByteArray& tail : {QByteArray(1, '\0'), QByteArray(16, '\0'), QByteArray("x\r\n")}) {
            WriteFile(c.Path, c.Bytes + tail);
            const TFileResult loaded = c.Load(c.Path);
            EXPECT_FALSE(loaded) << c.Path.toStdString();
            EXPECT_EQ(loaded.Message,
                      c.Message +
                          QStringLiteral("После конца данных в файле лишние байты: %1 (с позиции %2), файл поврежден)")
                              .arg(tail.size())
                              .arg(c.Bytes.size()));
        }
        WriteFile(c.Path, c.Bytes);
        EXPECT_TRUE(c.Load(c.Path));
    }
}
