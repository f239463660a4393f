// The selection's workbook: header, entries and the combined material list.
#include "export/xlsx_documents.h"

#include "export/xlsx_tables.h"
#include "foundation/ole_date.h"
#include "model/mat_list.h"
#include "model/selection.h"

namespace {

// One row per entry from row 1; width and height go through StoredNumber, so they show their
// shortest decimals.
void WriteEntries(TXlsxSheet& sheet, const TokfOrderSelection& selection)
{
    sheet.ColumnHeaders(0,
                        {QStringLiteral("Заказ"), QStringLiteral("Позиция"), QStringLiteral("Наименование"),
                         QStringLiteral("Ширина, мм"), QStringLiteral("Высота, мм"), QStringLiteral("Кол-во"),
                         QStringLiteral("В расчете"), QStringLiteral("Файл заказа")},
                        selection.Count());
    for (int i = 0; i < selection.Count(); ++i) {
        const TokfOrderSelectionItem& entry = selection.Entry(i);
        const int row = i + 1;
        sheet.Text(row, 0, entry.OrderNo);
        sheet.Text(row, 1, entry.PosNo);
        sheet.Text(row, 2, entry.PosName);
        sheet.Number(row, 3, StoredNumber(entry.Width));
        sheet.Number(row, 4, StoredNumber(entry.Height));
        sheet.Number(row, 5, entry.Number);
        sheet.Text(row, 6, entry.Included ? QStringLiteral("да") : QStringLiteral("нет"));
        sheet.Text(row, 7, entry.OrderFile);
    }
}

} // namespace

// The header sheet is added first, so it comes first in the workbook. It is filled last, because
// its total refers to the materials sheet's total row.
void WriteSelectionXlsx(const TokfOrderSelection& selection, const QString& path)
{
    // Built (and repriced) before anything is written: a missing article stops here.
    TokfMatList list;
    selection.BuildMatList(list);

    const TMoneyStyle money = MoneyStyleOf(selection.Currency);
    TXlsxBook book(QStringLiteral("Выборка № %1").arg(selection.No));
    TXlsxSheet& header = book.AddSheet(QStringLiteral("Выборка"));
    WriteEntries(book.AddSheet(QStringLiteral("Позиции")), selection);
    TXlsxSheet& materials = book.AddSheet(QStringLiteral("Материалы"));
    // Filled by WriteMatListTable with the sum of the printed line costs; it becomes the header
    // formula's stored value.
    TMoney total;
    const int totalRow = WriteMatListTable(materials, list, money, total);

    const QDate date = OleDateToDate(selection.Date);
    header.Text(0, 0,
                QStringLiteral("Выборка № %1 от %2").arg(selection.No, date.toString(QStringLiteral("dd.MM.yyyy"))),
                TTextStyle::Title);
    // Fields start at row 2, after an empty row. caption does not advance the row; field and the
    // date and rate writes do.
    int row = 2;
    const auto caption = [&](const QString& text) { header.Text(row, 0, text, TTextStyle::Bold); };
    const auto field = [&](const QString& text, const QString& value) {
        caption(text);
        header.Text(row++, 1, value);
    };
    field(QStringLiteral("Номер выборки"), selection.No);
    caption(QStringLiteral("Дата"));
    header.Date(row++, 1, date);
    field(QStringLiteral("Наименование"), selection.Name);
    field(QStringLiteral("Валюта"), money.Symbol);
    caption(QStringLiteral("НДС, %"));
    header.Number(row++, 1, StoredNumber(selection.NDSTax));
    // The header dialog's captions of the two modes.
    field(QStringLiteral("Округление"), selection.RoundMode == 1 ? QStringLiteral("До мин. торговой величины")
                                        : selection.RoundMode == 0 ? QStringLiteral("Нет")
                                                                   : QString::number(selection.RoundMode));
    // Refers to the materials sheet's total cell, so the header follows any edit there.
    caption(QStringLiteral("Итого по материалам"));
    header.MoneyFormula(row++, 1, QLatin1Char('=') + materials.Reference(totalRow, MatListSumColumn), total, money,
                        true);
    caption(QStringLiteral("Примечание"));
    // The notes start on the caption's row; with no notes, the caption stands alone.
    for (const QString& note : selection.Note)
        header.Text(row++, 1, note);
    book.Save(path);
}
