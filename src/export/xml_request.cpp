#include "export/xml_request.h"

#include <QXmlStreamWriter>

#include "engine/article_lookups.h"
#include "export/text_request.h"
#include "model/mat_list.h"

namespace {

struct TXmlItem
{
    QString Article;
    QString Article2;
    QString Article3;
    QString Name;
    QString Number;
};

// The dealer files articles under the maker's numbers; where the catalogue has none the
// workshop's own code stands in, so that no item goes without a number.
QString OrCode(const QString& article, const QString& id)
{
    return article.isEmpty() ? id : article;
}

// Every value is looked up before the element is written, so that a failing article leaves no
// half item behind.
TXmlItem ItemOf(const TokfMatListItem& line)
{
    TXmlItem item;
    item.Article = OrCode(Engine::ProducerArticle(line.ID, 1, true), line.ID);
    item.Article2 = OrCode(Engine::ProducerArticle(line.ID, 2, true), line.ID);
    item.Article3 = OrCode(Engine::ArticleField(line.ID, QStringLiteral("ProdArticle3"), true).toString(), line.ID);
    item.Name = Engine::ArticleName(line.ID, false);
    item.Number = WholeQuantity(line.Quantity);
    return item;
}

QByteArray Finish(QXmlStreamWriter& xml, QString& text)
{
    xml.writeEndDocument();
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return text.toUtf8();
}

} // namespace

void WriteXmlRequest(const TXmlRequestHeader& header, const TokfMatList& list, QByteArray& out)
{
    // Written into text rather than a device: the writer then names no encoding in the declaration.
    QString text;
    QXmlStreamWriter xml(&text);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(2);
    xml.writeStartDocument(QStringLiteral("1.0"));
    xml.writeStartElement(QStringLiteral("Order"));
    xml.writeAttribute(QStringLiteral("Type"), QStringLiteral("XML Order File"));
    xml.writeAttribute(QStringLiteral("FileName"), header.FileName);

    xml.writeStartElement(QStringLiteral("Property"));
    xml.writeAttribute(QStringLiteral("CustomerID"), header.CustomerID);
    xml.writeAttribute(QStringLiteral("Customer"), header.Customer);
    xml.writeAttribute(QStringLiteral("No"), QString::number(header.No));
    xml.writeAttribute(QStringLiteral("OrderList"), header.OrderList);
    xml.writeAttribute(QStringLiteral("Comment"), header.Comment);
    xml.writeAttribute(QStringLiteral("Date"), header.Date.toString(QStringLiteral("dd.MM.yyyy")));
    xml.writeEndElement();

    xml.writeStartElement(QStringLiteral("ItemList"));
    try {
        for (const TokfMatListItem& line : list) {
            const TXmlItem item = ItemOf(line);
            xml.writeEmptyElement(QStringLiteral("Item"));
            xml.writeAttribute(QStringLiteral("Article"), item.Article);
            xml.writeAttribute(QStringLiteral("Article2"), item.Article2);
            xml.writeAttribute(QStringLiteral("Article3"), item.Article3);
            xml.writeAttribute(QStringLiteral("Name"), item.Name);
            xml.writeAttribute(QStringLiteral("Number"), item.Number);
        }
    } catch (...) {
        out = Finish(xml, text);
        throw;
    }
    out = Finish(xml, text);
}
