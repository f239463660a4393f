#include "export/text_request.h"

#include <cmath>

#include "engine/article_lookups.h"
#include "foundation/cp1251.h"
#include "foundation/text_helpers.h"
#include "model/mat_list.h"

namespace {

// The header lines start at the twentieth column, the dealers' forms being centred that way.
const QString Indent(20, u' ');

QString Money(TMoney value)
{
    return value.ToString(4).replace(QLatin1Char('.'), QLatin1Char(','));
}

int Width(TExportFormat format)
{
    return format == TExportFormat::Vorne ? 148 : 80;
}

QString ColumnTitles(TExportFormat format)
{
    const QString titles = QStringLiteral("    Артикул                       Название                      Кол.  Ед.изм.   ");
    if (format != TExportFormat::Vorne)
        return titles;
    return titles.left(77) +
           QStringLiteral(" Цена без скидки      Скидка       Цена со скидкой        Сумма        ");
}

QString Signature(TExportFormat format)
{
    const QString signature = QStringLiteral("Заявку составил") + QString(24, u'_');
    if (format == TExportFormat::Vorne)
        return QString(64, u' ') + signature + QString(45, u' ');
    return QString(20, u' ') + signature + QString(21, u' ');
}

// A field of one line stays one: a line break typed or pasted into a firm's name (or kept in a
// catalogue's article name) would add a line to the dealer's fixed form and shift the rest.
QString OneLine(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    for (QChar& c : text)
        if (c == u'\r' || c == u'\n' || c == u'\t' || c == QChar(0x2028) || c == QChar(0x2029) || c == QChar(0x0B) ||
            c == QChar(0x0C))
            c = u' ';
    return text;
}

void AddLine(QByteArray& out, const QString& line)
{
    out += ToCp1251(line);
    out += "\r\n";
}

} // namespace

QString WholeQuantity(double quantity)
{
    const double whole = std::round(quantity);
    // A rounded zero is written without its sign, and whole numbers beyond the 32-bit range keep
    // their digits.
    return whole == 0 ? QStringLiteral("0") : QString::number(whole, 'f', 0);
}

QString TextRequestItem(TExportFormat format, const TokfMatListItem& line)
{
    const bool vorne = format == TExportFormat::Vorne;
    const QString article = OneLine(Engine::ProducerArticle(line.ID, vorne ? 1 : 2, true));
    const QString name = OneLine(Engine::ArticleName(line.ID, false));
    const QString unit = OneLine(Engine::ArticleUnit(line.ID));
    QString item = PadRight(article, 16, true) + PadRight(name, 45, true) +
                   PadLeft(WholeQuantity(line.Quantity), 7, true) + PadLeft(unit, 9, true);
    if (vorne)
        item += PadLeft(Money(line.ListPrice), 17, true) + PadLeft(Money(line.Reserved2), 17, true) +
                PadLeft(Money(line.Price), 17, true) + PadLeft(Money(line.Cost), 17, true);
    return item;
}

void WriteTextRequest(TExportFormat format, const TRequestHeader& header, const TokfMatList& list, QByteArray& out)
{
    AddLine(out, Indent + QStringLiteral("Шифр фирмы ") + OneLine(header.FirmID));
    AddLine(out, Indent + QStringLiteral("Фирма ") + OneLine(header.FirmName));
    AddLine(out, Indent + QStringLiteral("Заявка № ") + QString::number(header.OrderNo));
    AddLine(out, Indent + QStringLiteral("Название ") + OneLine(header.OrderName));
    AddLine(out, Indent + QStringLiteral("Дата заявки ") + header.OrderDate.toString(QStringLiteral("dd.MM.yyyy")));

    const QString rule(Width(format), u'-');
    AddLine(out, rule);
    AddLine(out, ColumnTitles(format));
    AddLine(out, rule);
    for (const TokfMatListItem& line : list)
        AddLine(out, TextRequestItem(format, line));
    AddLine(out, rule);
    AddLine(out, QString(Width(format), u' '));
    AddLine(out, Signature(format));
}
