/*
 * Checks the fixed-width text requests in the Tbm and Vorne formats. WriteTextRequest writes the
 * header, the table frame, one line per item and the signature as Windows-1251 bytes with CRLF
 * line ends. TextRequestItem formats a single item line. Lines decodes those bytes, requires the
 * final CRLF and splits the text into lines. Priced builds an item whose money fields are parsed
 * from decimal strings. The IDs are looked up through the TExportTest fixture, so "GEAR" is
 * written as ZV.10115 in Tbm and as 300010 in Vorne.
 */
#include "export/text_request.h"

#include "export/export_fixture.h"
#include "foundation/cp1251.h"
#include "foundation/error.h"

namespace {

QString Blanks(int n) { return QString(n, u' '); }

const QString Gear45 = QStringLiteral("Редуктор поворотно-откидной, FFH 400-599 мм, ");

// The fields are, in order: firm code, firm name, request number, request name and date. They
// appear in that order in the first five lines.
TRequestHeader Header()
{
    return {QStringLiteral("0000"), QStringLiteral("ООО \"Окна\""), 12, QStringLiteral("12-345"), QDate(2026, 3, 5)};
}

QStringList Lines(const QByteArray& bytes)
{
    // Chopping the last CRLF before splitting keeps an empty string from becoming a last line.
    QString text = FromCp1251(bytes);
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")));
    text.chop(2);
    return text.split(QStringLiteral("\r\n"));
}

TokfMatListItem Priced(const char* id, float quantity, const char* listPrice = "1", const char* price = "1",
                       const char* cost = "1")
{
    TokfMatListItem line;
    line.ID = QString::fromLatin1(id);
    line.Quantity = quantity;
    line.ListPrice = TMoney::Parse(QString::fromLatin1(listPrice));
    line.Price = TMoney::Parse(QString::fromLatin1(price));
    line.Cost = TMoney::Parse(QString::fromLatin1(cost));
    return line;
}

using TextRequest = TExportTest;

// The header, the table without lines and the signature, exactly as the dealers read them.
TEST_F(TextRequest, EmptyListGivesTheWholeFrameInWindows1251WithCrLf)
{
    TokfMatList empty;
    QByteArray tbm;
    WriteTextRequest(TExportFormat::Tbm, Header(), empty, tbm);
    // The titles are 80 characters: 4+7+23+8+22+4+2+7+3. Vorne keeps the first 77 and adds 71 for
    // the price titles, giving 148.
    const QString titles = Blanks(4) + QStringLiteral("Артикул") + Blanks(23) + QStringLiteral("Название") + Blanks(22) +
                           QStringLiteral("Кол.") + Blanks(2) + QStringLiteral("Ед.изм.") + Blanks(3);
    // The eleven lines are: five header lines, a rule, the titles, a rule, no item lines, a
    // closing rule, a blank line and the signature (20+15+24+21 = 80 characters).
    const QStringList expectedTbm = {
        Blanks(20) + QStringLiteral("Шифр фирмы 0000"),
        Blanks(20) + QStringLiteral("Фирма ООО \"Окна\""),
        Blanks(20) + QStringLiteral("Заявка № 12"),
        Blanks(20) + QStringLiteral("Название 12-345"),
        Blanks(20) + QStringLiteral("Дата заявки 05.03.2026"),
        QString(80, u'-'),
        titles,
        QString(80, u'-'),
        QString(80, u'-'),
        Blanks(80),
        Blanks(20) + QStringLiteral("Заявку составил") + QString(24, u'_') + Blanks(21),
    };
    EXPECT_EQ(Lines(tbm), expectedTbm);
    // Comparing the raw bytes checks the Windows-1251 encoding and the CRLF after every line,
    // including the last.
    EXPECT_EQ(tbm, ToCp1251(expectedTbm.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")));
    EXPECT_FALSE(tbm.startsWith("\xEF\xBB\xBF"));

    QByteArray vorne;
    WriteTextRequest(TExportFormat::Vorne, Header(), empty, vorne);
    const QStringList lines = Lines(vorne);
    ASSERT_EQ(lines.size(), 11);
    EXPECT_EQ(lines.mid(0, 5), expectedTbm.mid(0, 5));
    EXPECT_EQ(lines.at(5), QString(148, u'-'));
    EXPECT_EQ(lines.at(6), titles.left(77) + Blanks(1) + QStringLiteral("Цена без скидки") + Blanks(6) +
                               QStringLiteral("Скидка") + Blanks(7) + QStringLiteral("Цена со скидкой") + Blanks(8) +
                               QStringLiteral("Сумма") + Blanks(8));
    EXPECT_EQ(lines.at(7), QString(148, u'-'));
    EXPECT_EQ(lines.at(8), QString(148, u'-'));
    EXPECT_EQ(lines.at(9), Blanks(148));
    EXPECT_EQ(lines.at(10), Blanks(64) + QStringLiteral("Заявку составил") + QString(24, u'_') + Blanks(45));
}

// A line break in a field of one line becomes a blank: the form keeps its eleven lines.
TEST_F(TextRequest, LineBreaksInOneLineFieldsBecomeBlanks)
{
    const TRequestHeader header{QStringLiteral("00\n01"), QStringLiteral("ООО\r\nОкна\rи\tдвери"), 12,
                                QStringLiteral("12\u2028345"), QDate(2026, 3, 5)};
    TokfMatList empty;
    QByteArray tbm;
    WriteTextRequest(TExportFormat::Tbm, header, empty, tbm);
    const QStringList lines = Lines(tbm);
    ASSERT_EQ(lines.size(), 11);
    EXPECT_EQ(lines.at(0), Blanks(20) + QStringLiteral("Шифр фирмы 00 01"));
    EXPECT_EQ(lines.at(1), Blanks(20) + QStringLiteral("Фирма ООО Окна и двери"));
    EXPECT_EQ(lines.at(3), Blanks(20) + QStringLiteral("Название 12 345"));
}

// Values are trimmed, left fields cut to their first characters, right fields to their last.
TEST_F(TextRequest, ItemFieldsArePaddedCutAndAligned)
{
    struct TCase
    {
        TokfMatListItem Line;
        QString Tbm;
        QString Vorne;
    };
    // The columns in each case are: article, left-aligned in 16 and cut to its first 16
    // characters; name, 45; whole quantity, right-aligned in 7 and cut to its last 7; unit,
    // right-aligned in 9. Vorne adds four columns of 17, right-aligned and cut to their last 17:
    // list price, discount, price and sum, written with a comma and four decimals. GEAR's 2.5
    // becomes 3. BARE's 12345678 becomes 2345678, and its sum 123456789012345.5 becomes
    // 456789012345,5000, which fills the whole column with no blank before it.
    const TCase cases[] = {
        {Priced("GEAR", 2.5f, "11.2125", "11.2125", "28.0313"),
         QStringLiteral("ZV.10115") + Blanks(8) + Gear45 + Blanks(6) + QStringLiteral("3") + Blanks(7) + QStringLiteral("шт"),
         QStringLiteral("300010") + Blanks(10) + Gear45 + Blanks(6) + QStringLiteral("3") + Blanks(7) + QStringLiteral("шт") +
             Blanks(10) + QStringLiteral("11,2125") + Blanks(11) + QStringLiteral("0,0000") + Blanks(10) +
             QStringLiteral("11,2125") + Blanks(10) + QStringLiteral("28,0313")},
        {Priced("ROD", 0.4f, "-1.5", "-1.5", "-0.6"),
         QStringLiteral("ZV.40100") + Blanks(8) + QStringLiteral("Тяга-удлинитель 16х3, резка по длине") + Blanks(9) +
             Blanks(6) + QStringLiteral("0") + Blanks(8) + QStringLiteral("м"),
         QStringLiteral("301030") + Blanks(10) + QStringLiteral("Тяга-удлинитель 16х3, резка по длине") + Blanks(9) +
             Blanks(6) + QStringLiteral("0") + Blanks(8) + QStringLiteral("м") + Blanks(10) + QStringLiteral("-1,5000") +
             Blanks(11) + QStringLiteral("0,0000") + Blanks(10) + QStringLiteral("-1,5000") + Blanks(10) +
             QStringLiteral("-0,6000")},
        {Priced("BARE", 12345678.0f, "1", "1", "123456789012345.5"),
         Blanks(16) + QStringLiteral("Заглушка без номера") + Blanks(26) + QStringLiteral("2345678") + Blanks(7) +
             QStringLiteral("шт"),
         Blanks(16) + QStringLiteral("Заглушка без номера") + Blanks(26) + QStringLiteral("2345678") + Blanks(7) +
             QStringLiteral("шт") + Blanks(11) + QStringLiteral("1,0000") + Blanks(11) + QStringLiteral("0,0000") +
             Blanks(11) + QStringLiteral("1,0000") + QStringLiteral("456789012345,5000")},
        {Priced("PADDED", 1),
         QStringLiteral("P-7/2") + Blanks(11) + QStringLiteral("Винт") + Blanks(41) + Blanks(6) + QStringLiteral("1") +
             Blanks(7) + QStringLiteral("шт"),
         QStringLiteral("P-7") + Blanks(13) + QStringLiteral("Винт") + Blanks(41) + Blanks(6) + QStringLiteral("1") +
             Blanks(7) + QStringLiteral("шт") + Blanks(11) + QStringLiteral("1,0000") + Blanks(11) +
             QStringLiteral("0,0000") + Blanks(11) + QStringLiteral("1,0000") + Blanks(11) + QStringLiteral("1,0000")},
        {Priced("LONGART", 3, "0", "0", "0"),
         QStringLiteral("abcdefghijklmnop") + QStringLiteral("Ответная планка") + Blanks(30) + Blanks(6) +
             QStringLiteral("3") + Blanks(7) + QStringLiteral("шт"),
         QStringLiteral("ABCDEFGHIJKLMNOP") + QStringLiteral("Ответная планка") + Blanks(30) + Blanks(6) +
             QStringLiteral("3") + Blanks(7) + QStringLiteral("шт") + Blanks(11) + QStringLiteral("0,0000") + Blanks(11) +
             QStringLiteral("0,0000") + Blanks(11) + QStringLiteral("0,0000") + Blanks(11) + QStringLiteral("0,0000")},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Line.ID.toStdString());
        // Checking the widths first makes a mistake in the expectations fail plainly, rather than
        // as a hard-to-read string difference.
        EXPECT_EQ(c.Tbm.size(), 77);
        EXPECT_EQ(c.Vorne.size(), 145);
        EXPECT_EQ(TextRequestItem(TExportFormat::Tbm, c.Line), c.Tbm);
        EXPECT_EQ(TextRequestItem(TExportFormat::Vorne, c.Line), c.Vorne);
    }
}

TEST(WholeQuantity, HalvesGoAwayFromZero)
{
    // Halves round away from zero in both directions. -0.4 gives "0", never "-0", and 1e10 is
    // written in full digits without an exponent.
    const std::pair<double, const char*> cases[] = {{2.5, "3"},  {0.4, "0"},   {0.5, "1"},   {2.4, "2"},
                                                    {-0.4, "0"}, {-2.5, "-3"}, {1e10, "10000000000"}};
    for (const auto& [quantity, text] : cases)
        EXPECT_EQ(WholeQuantity(quantity), QString::fromLatin1(text)) << quantity;
}

// The lines before the failing article are there; the failing one is not written in part.
TEST_F(TextRequest, MissingArticleStopsAfterTheLinesBeforeIt)
{
    TokfMatList list;
    list.Add(Priced("GEAR", 1));
    list.Add(Priced("NOSUCH", 1));
    list.Add(Priced("ROD", 1));
    QByteArray out;
    try {
        WriteTextRequest(TExportFormat::Tbm, Header(), list, out);
        FAIL() << "a missing article must stop the request";
    } catch (const TError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("В каталоге отсутствуют данные для [NOSUCH]!\r\n(Поиск [Наименование] через [Код])"));
    }
    const QStringList lines = Lines(out);
    // The nine lines are the eight frame lines before the items plus GEAR's line. The table end
    // and the signature are never written, and ROD is never reached.
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines.at(8), TextRequestItem(TExportFormat::Tbm, list.Line(0)));
}

} // namespace
