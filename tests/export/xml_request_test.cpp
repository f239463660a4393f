/*
 * Checks the XML order request writer against the exact text it produces: a header property line,
 * one Item per list line, CR LF line ends and UTF-8 without a byte-order mark. It also checks two
 * edge cases. A line whose article cannot be resolved stops the write with a TError, yet leaves a
 * well-formed document of the items already written. An empty list gives an empty ItemList
 * element. The TExportTest fixture supplies Line(), which builds a list line from an article code
 * and a quantity.
 */
#include "export/xml_request.h"

#include <QRegularExpression>
#include <QXmlStreamReader>

#include "export/export_fixture.h"
#include "foundation/error.h"

namespace {

using XmlRequest = TExportTest;

// Fields in output order: file name, customer id, customer name (its ampersand tests escaping),
// order number, order list, comment and date.
TXmlRequestHeader Header()
{
    return {QStringLiteral("Z77010007.xml"), QStringLiteral("7701"), QStringLiteral("ООО «Окна» & Co"), 7,
            QStringLiteral("12-345,12-346"), QStringLiteral("Срочно"), QDate(2026, 3, 5)};
}

// The document as written, line by line; every line ends with CR LF.
QStringList Lines(const QByteArray& bytes)
{
    // The first check lets the last line lack CR LF, since trimmed() drops a trailing break
    // anyway; the second rejects any LF not preceded by CR.
    QString text = QString::fromUtf8(bytes);
    EXPECT_TRUE(text.endsWith(QStringLiteral("\r\n")) || text.endsWith(QStringLiteral(">")));
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[^\r]\n"))));
    return text.trimmed().split(QStringLiteral("\r\n"));
}

TEST_F(XmlRequest, HeaderItemsAndTheArticleFallbacks)
{
    TokfMatList list;
    // Quantities 2.5, 2.4 and 0.5 come out as Number 3, 2 and 1, rounded half away from zero; BARE
    // shows its own code in all three article fields.
    list.Add(Line("GEAR", 2.5f));
    list.Add(Line("BARE", 2.4f));
    list.Add(Line("THREE", 0.5f));
    QByteArray out;
    WriteXmlRequest(Header(), list, out);
    // Items keep the order they were added in, the customer's ampersand is written as &amp;, and
    // the date as day.month.year.
    const QStringList expected = {
        QStringLiteral("<?xml version=\"1.0\"?>"),
        QStringLiteral("<Order Type=\"XML Order File\" FileName=\"Z77010007.xml\">"),
        QStringLiteral("  <Property CustomerID=\"7701\" Customer=\"ООО «Окна» &amp; Co\" No=\"7\" OrderList=\"12-345,12-346\" "
                       "Comment=\"Срочно\" Date=\"05.03.2026\"/>"),
        QStringLiteral("  <ItemList>"),
        QStringLiteral("    <Item Article=\"300010\" Article2=\"ZV.10115\" Article3=\"GEAR\" Name=\"Редуктор поворотно-откидной, "
                       "FFH 400-599 мм, дорнмасс 15 мм, ручка 200 мм\" Number=\"3\"/>"),
        QStringLiteral("    <Item Article=\"BARE\" Article2=\"BARE\" Article3=\"BARE\" Name=\"Заглушка без номера\" Number=\"2\"/>"),
        QStringLiteral("    <Item Article=\"A1-1\" Article2=\"A2-1\" Article3=\"A3-1\" Name=\"Цилиндр\" Number=\"1\"/>"),
        QStringLiteral("  </ItemList>"),
        QStringLiteral("</Order>"),
    };
    EXPECT_EQ(Lines(out), expected);
    // UTF-8 without a byte-order mark, as a declaration without encoding demands.
    EXPECT_TRUE(out.startsWith("<?xml"));
    EXPECT_TRUE(out.contains("\xD0\xA6\xD0\xB8\xD0\xBB")); // "Цил"
}

// The part built before the missing article is a complete document of its own.
TEST_F(XmlRequest, MissingArticleLeavesAWellFormedDocumentOfTheItemsBefore)
{
    TokfMatList list;
    list.Add(Line("THREE", 1));
    list.Add(Line("NOSUCH", 1));
    list.Add(Line("GEAR", 1));
    QByteArray out;
    try {
        WriteXmlRequest(Header(), list, out);
        FAIL() << "a missing article must stop the request";
    } catch (const TError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("В каталоге отсутствуют данные для [NOSUCH]!\r\n(Поиск [Наименование] через [Код])"));
    }
    // Reading the partial output to its end without a parser error shows ItemList and Order were
    // closed; only THREE's article A1-1 may appear, since GEAR came after the failure.
    QXmlStreamReader reader(out);
    QStringList articles;
    while (!reader.atEnd())
        if (reader.readNext() == QXmlStreamReader::StartElement && reader.name() == QLatin1String("Item"))
            articles << reader.attributes().value(QStringLiteral("Article")).toString();
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    EXPECT_EQ(articles, QStringList{QStringLiteral("A1-1")});
}

TEST_F(XmlRequest, EmptyListGivesAnEmptyItemList)
{
    TokfMatList empty;
    QByteArray out;
    WriteXmlRequest(Header(), empty, out);
    // The header is still written in full.
    EXPECT_TRUE(Lines(out).contains(QStringLiteral("  <ItemList/>")));
}

} // namespace
