/*
 * Shared helpers for the workbook writers: money products rounded as printed, floats turned into
 * their shortest decimals, catalogue texts of an article, and the material list sheet.
 * PrintedProduct does exact integer arithmetic on the price's ten-thousandths. WriteMatListTable
 * writes each line's price and cost as printed, with a formula that gives the same value, and a
 * SUM total. It returns the total's row so other sheets can refer to it.
 */
#include "export/xlsx_tables.h"

#include <algorithm>

#include "catalog/data_module.h"
#include "foundation/text_helpers.h"
#include "model/mat_list.h"
#include "platform/db/table.h"

namespace {
// Room for a price in ten-thousandths times a quantity's digits without overflow.
__extension__ typedef __int128 TWide;
} // namespace

// Trace for 2.5 at 12.35 with two decimals: the raw price is 123500 and the digits are 25 with one
// place. unit becomes 1000, the exact product is 3087500, and it rounds to 3088. Scaled back to
// raw, that is 308800, or 30.88.
TMoney PrintedProduct(TMoney price, double quantity, int decimals)
{
    // The quantity's shortest decimal as digits and a count of decimals, so that the product is
    // exact and a tie (2.5 m at 12.35) rounds as the printed figure does.
    QString text = QString::number(quantity, 'f', 9);
    // Drops trailing zeros and then a bare point: "2.500000000" becomes "2.5", and "3.000000000"
    // becomes "3".
    while (text.contains(QLatin1Char('.')) && (text.endsWith(QLatin1Char('0')) || text.endsWith(QLatin1Char('.'))))
        text.chop(1);
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    const int places = point < 0 ? 0 : static_cast<int>(text.size() - point - 1);
    text.remove(QLatin1Char('.'));
    const TWide digits = text.toLongLong();
    // price.Raw() is in ten-thousandths: the product has 4 + places decimals.
    TWide unit = 1;
    // unit is 10 to the power of (4 + places − decimals), with decimals held between 0 and 4.
    for (int i = std::clamp(decimals, 0, 4); i < 4 + places; ++i)
        unit *= 10;
    const TWide exact = static_cast<TWide>(price.Raw()) * digits;
    const TWide magnitude = exact < 0 ? -exact : exact;
    // Rounds half up on the magnitude and restores the sign afterwards, which rounds halves away
    // from zero.
    TWide rounded = (magnitude + unit / 2) / unit;
    // Multiplies back to ten-thousandths, because TMoney::FromRaw takes that unit.
    for (int i = std::clamp(decimals, 0, 4); i < 4; ++i)
        rounded *= 10;
    return TMoney::FromRaw(static_cast<std::int64_t>(exact < 0 ? -rounded : rounded));
}

// The float is read back from the text ShortestText gives it, so the double carries the decimal
// that text shows.
double StoredNumber(float value)
{
    return ShortestText(value).toDouble();
}

// Looks the ID up four times in the current data module's catalogue, reading Article, ProdArticle,
// Name and Unit in that order.
TArticleTexts ArticleTexts(const QString& id)
{
    TTable& catalog = TDM::Current()->T_Catalog;
    const auto look = [&](const char* field) {
        return catalog.Lookup(QStringLiteral("ID"), id, QLatin1String(field)).toString();
    };
    return {look("Article"), look("ProdArticle"), look("Name"), look("Unit")};
}

// Rows start at 1 under the header. The return value is the total's row, and total gets the sum of
// the printed line costs.
int WriteMatListTable(TXlsxSheet& sheet, const TokfMatList& list, const TMoneyStyle& money, TMoney& total)
{
    const QString symbol = money.Symbol.isEmpty() ? QString() : QStringLiteral(", ") + money.Symbol;
    sheet.ColumnHeaders(0,
                        {QStringLiteral("№"), QStringLiteral("Код"), QStringLiteral("Артикул"),
                         QStringLiteral("Код изгот."), QStringLiteral("Наименование"), QStringLiteral("Ед."),
                         QStringLiteral("Кол-во"), QStringLiteral("Цена") + symbol, QStringLiteral("Сумма") + symbol},
                        list.Count());
    // Reset first, so one variable can be passed to several calls.
    total = {};
    int row = 1;
    for (const TokfMatListItem& line : list) {
        const TArticleTexts texts = ArticleTexts(line.ID);
        // The same rounded quantity goes into the cell and into the product, so the formula and
        // its stored value agree.
        const double quantity = StoredNumber(line.Quantity);
        const TMoney price = PrintedMoney(line.Price, money.Decimals);
        const TMoney cost = PrintedProduct(price, quantity, money.Decimals);
        total += cost;
        // The "№" column counts the lines from 1, the same as the row.
        sheet.Number(row, 0, row);
        sheet.Text(row, 1, line.ID);
        sheet.Text(row, 2, texts.Article);
        sheet.Text(row, 3, texts.ProdArticle);
        sheet.Text(row, 4, texts.Name);
        sheet.Text(row, 5, texts.Unit);
        sheet.Number(row, 6, quantity);
        sheet.Money(row, 7, price, money);
        sheet.MoneyFormula(row, MatListSumColumn,
                           QStringLiteral("=ROUND(%1*%2,%3)")
                               .arg(TXlsxSheet::Cell(row, 7), TXlsxSheet::Cell(row, 6))
                               .arg(money.Decimals),
                           cost, money);
        ++row;
    }
    // One empty row keeps the total out of the filter's and a sort's range.
    const int totalRow = row + 1;
    sheet.Text(totalRow, MatListSumColumn - 1, QStringLiteral("Итого:"), TTextStyle::Bold);
    // An empty list has no data rows, and a SUM range from row 1 to row 0 would be wrong, so the
    // total is a plain zero.
    if (list.IsEmpty())
        sheet.Money(totalRow, MatListSumColumn, total, money, true);
    else
        sheet.MoneyFormula(totalRow, MatListSumColumn,
                           QStringLiteral("=SUM(%1:%2)")
                               .arg(TXlsxSheet::Cell(1, MatListSumColumn), TXlsxSheet::Cell(row - 1, MatListSumColumn)),
                           total, money, true);
    return totalRow;
}
