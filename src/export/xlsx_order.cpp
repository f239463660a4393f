// The order's workbook: header, positions, fittings lines and the material list in both orders.
#include "export/xlsx_documents.h"

#include <algorithm>
#include <vector>

#include "export/xlsx_tables.h"
#include "foundation/ole_date.h"
#include "foundation/text_helpers.h"
#include "model/construction.h"
#include "model/flugel.h"
#include "model/furn_comp.h"
#include "model/mat_list.h"
#include "model/order.h"

namespace {

// Columns of the positions sheet.
enum { posNo, posName, posWidth, posHeight, posNumber, posPrice, posCost, posIncluded };
// The same text goes into the "В расчете" column and into the SUMIF criterion of the total, so the
// two always match.
const QString Yes = QStringLiteral("да");

// The figures a printed order shows: each position's price rounded to the currency's decimals
// times its count, the included positions summed, the VAT from that sum.
struct TTotals
{
    // Sum of the printed costs of the positions marked Included; the other positions are skipped.
    TMoney Cost;
    // Stays zero when the order has no VAT (TotalNDS off); the "Без НДС" row then shows this zero.
    TMoney Vat;
    int Row = 0; // the row of "Итого:" on the positions sheet
};

// Rounds the stored price to the currency's decimals, as the price cell shows it.
TMoney PrintedPrice(const TokfConstruction& position, int decimals)
{
    return PrintedMoney(position.Price, decimals);
}
// Rounds the price first and then the product, as the sheet's =ROUND(price*count) does. For
// example, 10.005 at two decimals prints as 10.01, and three of them give 30.03.
TMoney PrintedCost(const TokfConstruction& position, int decimals)
{
    return PrintedProduct(PrintedPrice(position, decimals), position.Number, decimals);
}

// One pass over the positions. VAT is the rounded cost times the rate, rounded again: a cost of
// 1000.00 at 20 % gives 200.00. With three positions, the header is row 0, the positions are rows
// 1 to 3, row 4 is empty and "Итого:" is row 5.
TTotals PrintedTotals(const TokfOrder& order, int decimals)
{
    TTotals totals;
    for (int i = 0; i < order.PositionCount(); ++i)
        if (order.Position(i).Included)
            totals.Cost += PrintedCost(order.Position(i), decimals);
    if (order.TotalNDS)
        totals.Vat = PrintedProduct(totals.Cost, StoredNumber(order.NDSTax) / 100.0, decimals);
    // Totals stand under the positions after one empty row.
    totals.Row = order.PositionCount() + 2;
    return totals;
}

// The header is row 0, and position i is on row i + 1. rateCell is the header sheet's VAT rate
// cell, which the VAT formula reads.
void WritePositions(TXlsxSheet& sheet, const TokfOrder& order, const TMoneyStyle& money, const TTotals& totals,
                    const QString& rateCell)
{
    // The currency goes after the price titles as ", symbol"; an empty symbol leaves the titles
    // bare.
    const QString symbol = money.Symbol.isEmpty() ? QString() : QStringLiteral(", ") + money.Symbol;
    const int count = order.PositionCount();
    sheet.ColumnHeaders(0,
                        {QStringLiteral("№"), QStringLiteral("Наименование"), QStringLiteral("Ширина, мм"),
                         QStringLiteral("Высота, мм"), QStringLiteral("Кол-во"), QStringLiteral("Цена") + symbol,
                         QStringLiteral("Стоимость") + symbol, QStringLiteral("В расчете")},
                        count);
    for (int i = 0; i < count; ++i) {
        const TokfConstruction& position = order.Position(i);
        const int row = i + 1;
        const TOverallSize size = position.OverallSize();
        sheet.Text(row, posNo, position.PosNo);
        sheet.Text(row, posName, position.Name);
        sheet.Number(row, posWidth, size.Width);
        sheet.Number(row, posHeight, size.Height);
        sheet.Number(row, posNumber, position.Number);
        sheet.Money(row, posPrice, PrintedPrice(position, money.Decimals), money);
        // The formula refers to this row's price and count cells, so editing either recalculates
        // the cost. Its stored value is PrintedCost, which is what the formula gives.
        sheet.MoneyFormula(row, posCost,
                           QStringLiteral("=ROUND(%1*%2,%3)")
                               .arg(TXlsxSheet::Cell(row, posPrice), TXlsxSheet::Cell(row, posNumber))
                               .arg(money.Decimals),
                           PrintedCost(position, money.Decimals), money);
        sheet.Text(row, posIncluded, position.Included ? Yes : QStringLiteral("нет"));
    }

    // Only the positions in the calculation count, as in the order window and the printed offer.
    const QString costs =
        QStringLiteral("%1:%2").arg(TXlsxSheet::Cell(1, posCost), TXlsxSheet::Cell(std::max(1, count), posCost));
    // Both ranges end at max(1, count), so an order without positions still gets a valid one-row
    // range. That row 1 is empty, because the totals then start at row 2.
    const QString marks = QStringLiteral("%1:%2").arg(TXlsxSheet::Cell(1, posIncluded),
                                                      TXlsxSheet::Cell(std::max(1, count), posIncluded));
    // The cost cell of the "Итого:" row, which the VAT and grand-total formulas both read.
    const QString totalCell = TXlsxSheet::Cell(totals.Row, posCost);
    sheet.Text(totals.Row, posPrice, QStringLiteral("Итого:"), TTextStyle::Bold);
    // Sums the cost column only where the included column holds Yes; the stored value is
    // totals.Cost.
    sheet.MoneyFormula(totals.Row, posCost, QStringLiteral("=SUMIF(%1,\"%2\",%3)").arg(marks, Yes, costs), totals.Cost,
                       money, true);
    // The rate comes from the header cell, so changing it there recalculates the VAT and the grand
    // total.
    if (order.TotalNDS) {
        sheet.Text(totals.Row + 1, posPrice, QStringLiteral("НДС %1 %:").arg(ShortestText(order.NDSTax)),
                   TTextStyle::Bold);
        sheet.MoneyFormula(totals.Row + 1, posCost,
                           QStringLiteral("=ROUND(%1*%2/100,%3)").arg(totalCell, rateCell).arg(money.Decimals),
                           totals.Vat, money, true);
    } else {
        // Without VAT, the cell holds a plain zero instead of a formula.
        sheet.Text(totals.Row + 1, posPrice, QStringLiteral("Без НДС"), TTextStyle::Bold);
        sheet.Money(totals.Row + 1, posCost, totals.Vat, money, true);
    }
    // The grand total adds the two cells above it; its stored value is Cost + Vat.
    sheet.Text(totals.Row + 2, posPrice, QStringLiteral("Всего к оплате:"), TTextStyle::Bold);
    sheet.MoneyFormula(totals.Row + 2, posCost,
                       QStringLiteral("=%1+%2").arg(totalCell, TXlsxSheet::Cell(totals.Row + 1, posCost)),
                       totals.Cost + totals.Vat, money, true);
}

// The header; the row of the VAT rate, which the VAT formula of the positions sheet reads.
int WriteHeader(TXlsxSheet& sheet, const TokfOrder& order, const TMoneyStyle& money, const TXlsxSheet& positions,
                const TTotals& totals)
{
    // The order keeps an OLE date. The same date appears in the title as dd.MM.yyyy and below it
    // as a date cell.
    const QDate date = OleDateToDate(order.Date);
    sheet.Text(0, 0, QStringLiteral("Заказ № %1 от %2").arg(order.No, date.toString(QStringLiteral("dd.MM.yyyy"))),
               TTextStyle::Title);
    // Fields start at row 2, leaving row 1 empty under the title. caption writes bold text in
    // column 0 without moving on; field adds the value in column 1 and advances the row.
    int row = 2;
    const auto caption = [&](const QString& text) { sheet.Text(row, 0, text, TTextStyle::Bold); };
    const auto field = [&](const QString& text, const QString& value) {
        caption(text);
        sheet.Text(row++, 1, value);
    };
    field(QStringLiteral("Номер заказа"), order.No);
    caption(QStringLiteral("Дата"));
    sheet.Date(row++, 1, date);
    field(QStringLiteral("Заказчик"), order.Customer);
    field(QStringLiteral("Телефон"), order.Phone);
    field(QStringLiteral("Объект"), order.Object);
    field(QStringLiteral("Адрес"), order.Address);
    field(QStringLiteral("Фурнитура"), order.FurnSys);
    field(QStringLiteral("Цвет фурнитуры"), order.FurnColor);
    field(QStringLiteral("Валюта"), money.Symbol);
    caption(QStringLiteral("НДС, %"));
    // Noted before the row advances, so the caller can hand this cell to the positions sheet's VAT
    // formula.
    const int rateRow = row;
    sheet.Number(row++, 1, StoredNumber(order.NDSTax));
    // Each total refers to the positions sheet's rows totals.Row + 0, 1 and 2, which are the
    // "Итого:", VAT and "Всего к оплате:" rows that WritePositions writes.
    const auto total = [&](const QString& text, int offset, TMoney value) {
        caption(text);
        sheet.MoneyFormula(row++, 1, QLatin1Char('=') + positions.Reference(totals.Row + offset, posCost), value, money,
                           true);
    };
    total(QStringLiteral("Итого"), 0, totals.Cost);
    total(QStringLiteral("НДС"), 1, totals.Vat);
    total(QStringLiteral("Всего к оплате"), 2, totals.Cost + totals.Vat);
    field(QStringLiteral("Примечание"), order.Remark);
    // The remark takes the "Примечание" row. Each note follows in column 1 on its own row, without
    // a caption.
    for (const QString& note : order.Notes)
        sheet.Text(row++, 1, note);
    return rateRow;
}

// The sashes a position uses: one, or both of two.
std::vector<const TokfFlugel*> UsedSashes(const TokfConstruction& position)
{
    // A single arrangement uses only the first sash; every other arrangement uses both.
    if (position.Arrangement == arSingle)
        return {&position.Flugel1};
    return {&position.Flugel1, &position.Flugel2};
}

// The lines are counted first, because ColumnHeaders needs the last row for the filter before any
// line is written.
void WriteFittings(TXlsxSheet& sheet, const TokfOrder& order)
{
    int lines = 0;
    for (int i = 0; i < order.PositionCount(); ++i)
        for (const TokfFlugel* sash : UsedSashes(order.Position(i)))
            lines += sash->Complect ? sash->Complect->ItemCount() : 0;
    sheet.ColumnHeaders(0,
                        {QStringLiteral("Позиция"), QStringLiteral("Створка"), QStringLiteral("Код"),
                         QStringLiteral("Артикул"), QStringLiteral("Код изгот."), QStringLiteral("Наименование"),
                         QStringLiteral("Длина, мм"), QStringLiteral("Кол-во"), QStringLiteral("Сторона"),
                         QStringLiteral("Комплект"), QStringLiteral("Примечание")},
                        lines);
    int row = 1;
    for (int i = 0; i < order.PositionCount(); ++i) {
        const TokfConstruction& position = order.Position(i);
        const std::vector<const TokfFlugel*> sashes = UsedSashes(position);
        // s counts from 1, so the "Створка" column shows 1 or 2.
        for (int s = 1; s <= static_cast<int>(sashes.size()); ++s) {
            const TokfFurnComp* complect = sashes[static_cast<size_t>(s - 1)]->Complect.get();
            // row is shared by all positions and sashes and advances once per item, so the lines
            // follow one another without gaps.
            for (int k = 0; complect && k < complect->ItemCount(); ++k, ++row) {
                const TokfFurnItem& item = complect->Item(k);
                // One catalogue lookup per item gives its article, maker's code and name.
                const TArticleTexts texts = ArticleTexts(item.ID);
                sheet.Text(row, 0, position.PosNo);
                sheet.Number(row, 1, s);
                sheet.Text(row, 2, item.ID);
                sheet.Text(row, 3, texts.Article);
                sheet.Text(row, 4, texts.ProdArticle);
                sheet.Text(row, 5, texts.Name);
                // A length or side of zero leaves its cell empty instead of writing 0.
                if (item.Length > 0)
                    sheet.Number(row, 6, StoredNumber(item.Length));
                sheet.Number(row, 7, item.Count);
                if (item.SideNo > 0)
                    sheet.Number(row, 8, item.SideNo);
                sheet.Text(row, 9, item.ParentComplect);
                sheet.Text(row, 10, item.Comment);
            }
        }
    }
}

} // namespace

// The positions sheet is added before the header is written, because the header's formulas need
// its Reference. The header is written before the positions, because they need the rate row it
// returns. The sheets appear in the order they are added.
void WriteOrderXlsx(const TokfOrder& order, const QString& path)
{
    // Built before anything is written: a missing article stops here with its message.
    TokfMatList byId;
    order.BuildMatList(byId);
    // Copied before either sort, so both lists come from one build.
    TokfMatList byName = byId;
    SortById(byId);
    SortByName(byName);

    const TMoneyStyle money = MoneyStyleOf(order.Currency);
    TXlsxBook book(QStringLiteral("Заказ № %1").arg(order.No));
    TXlsxSheet& header = book.AddSheet(QStringLiteral("Заказ"));
    TXlsxSheet& positions = book.AddSheet(QStringLiteral("Позиции"));
    // Computed once, so the header and the positions sheet store the same values.
    const TTotals totals = PrintedTotals(order, money.Decimals);
    const int rateRow = WriteHeader(header, order, money, positions, totals);
    WritePositions(positions, order, money, totals, header.Reference(rateRow, 1));
    WriteFittings(book.AddSheet(QStringLiteral("Фурнитура")), order);
    // Only needed as WriteMatListTable's out parameter; each call resets it, so sharing it between
    // the two sheets is harmless.
    TMoney total;
    WriteMatListTable(book.AddSheet(QStringLiteral("Материалы по артикулам")), byId, money, total);
    WriteMatListTable(book.AddSheet(QStringLiteral("Материалы по наименованиям")), byName, money, total);
    book.Save(path);
}

// Writes one sheet and leaves the list's order as it is.
void WriteMatListXlsx(const TokfMatList& list, int currency, const QString& title, const QString& path)
{
    TXlsxBook book(title);
    TMoney total;
    WriteMatListTable(book.AddSheet(QStringLiteral("Материалы")), list, MoneyStyleOf(currency), total);
    book.Save(path);
}
