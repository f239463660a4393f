// The order registry's workbook: the rows as the registry window shows them.
#include "export/xlsx_documents.h"

#include <QMap>
#include <algorithm>

#include "export/xlsx_tables.h"
#include "platform/db/table.h"

namespace {
// Sheet columns, in the order of the header titles below.
enum { colNo, colDate, colCustomer, colObject, colCost, colCurrency, colAddress, colPhone, colFile, colNote };
} // namespace

// The field indices are resolved once by name; ValueAt then reads by row and index.
void WriteRegistryXlsx(TTable& registry, const QString& path)
{
    // Read through the rows the table shows (its index and filter) without moving its cursor:
    // the window's current row and details stay as they are.
    const auto field = [&](const char* name) { return registry.FieldByName(QString::fromLatin1(name)).Index(); };
    const int no = field("No"), date = field("RegDate"), customer = field("Customer"), object = field("Object"),
              cost = field("Cost"), currency = field("Currency"), address = field("Address"), phone = field("Phone"),
              file = field("OrderFile"), note = field("Note");
    // An inactive table gives no rows, and then no total rows either, since no currency is met.
    const int count = registry.Active() ? registry.RecordCount() : 0;

    TXlsxBook book(QStringLiteral("Реестр заказов"));
    TXlsxSheet& sheet = book.AddSheet(QStringLiteral("Реестр заказов"));
    sheet.ColumnHeaders(0,
                        {QStringLiteral("Номер заказа"), QStringLiteral("Дата"), QStringLiteral("Заказчик"),
                         QStringLiteral("Объект"), QStringLiteral("Стоимость"), QStringLiteral("Валюта"),
                         QStringLiteral("Адрес объекта"), QStringLiteral("Телефон/Факс"), QStringLiteral("Файл заказа"),
                         QStringLiteral("Примечания")},
                        count);
    // The sums of each currency, in the order of its code.
    struct TSum
    {
        TMoneyStyle Style;
        TMoney Total;
    };
    // QMap iterates its keys in ascending order, which gives the totals their order by currency
    // code.
    QMap<int, TSum> sums;
    for (int i = 0; i < count; ++i) {
        const int row = i + 1;
        const auto text = [&](int column) { return registry.ValueAt(i, column).toString(); };
        const int code = registry.ValueAt(i, currency).toInt();
        // The style of each currency is looked up once, on its first row.
        if (!sums.contains(code))
            sums.insert(code, {MoneyStyleOf(code), {}});
        TSum& sum = sums[code];
        // Each cost is rounded to its currency's decimals before it is added, so the total is the
        // sum of the shown cells.
        const TMoney value = PrintedMoney(TMoney::FromDouble(registry.ValueAt(i, cost).toDouble()), sum.Style.Decimals);
        sum.Total += value;
        sheet.Text(row, colNo, text(no));
        sheet.Date(row, colDate, registry.ValueAt(i, date).toDate());
        sheet.Text(row, colCustomer, text(customer));
        sheet.Text(row, colObject, text(object));
        sheet.Money(row, colCost, value, sum.Style);
        // This symbol text is also what the per-currency SUMIF matches.
        sheet.Text(row, colCurrency, sum.Style.Symbol);
        sheet.Text(row, colAddress, text(address));
        sheet.Text(row, colPhone, text(phone));
        sheet.Text(row, colFile, text(file));
        sheet.Text(row, colNote, text(note));
    }
    // Orders in several currencies are summed per currency.
    int row = count + 2;
    // max(1, count) keeps the ranges valid, though the loop below only runs when there are rows.
    const QString costs =
        QStringLiteral("%1:%2").arg(TXlsxSheet::Cell(1, colCost), TXlsxSheet::Cell(std::max(1, count), colCost));
    const QString currencies = QStringLiteral("%1:%2").arg(TXlsxSheet::Cell(1, colCurrency),
                                                           TXlsxSheet::Cell(std::max(1, count), colCurrency));
    // One bold total row per currency, starting after one empty row under the data.
    for (const TSum& sum : sums) {
        // A copy, because replace changes it. The label is written before the replace, while the
        // formula gets the symbol with each quote doubled, as a quote inside a formula string
        // needs.
        QString symbol = sum.Style.Symbol;
        sheet.Text(row, colObject,
                   symbol.isEmpty() ? QStringLiteral("Итого:") : QStringLiteral("Итого, %1:").arg(symbol),
                   TTextStyle::Bold);
        sheet.MoneyFormula(row++, colCost,
                           QStringLiteral("=SUMIF(%1,\"%2\",%3)")
                               .arg(currencies, symbol.replace(QLatin1Char('"'), QStringLiteral("\"\"")), costs),
                           sum.Total, sum.Style, true);
    }
    book.Save(path);
}
