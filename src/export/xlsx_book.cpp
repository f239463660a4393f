/*
 * Writes an xlsx workbook through libxlsxwriter into a private temporary folder, then copies the
 * finished file to its target. TXlsxBook owns the library workbook and a format for each key, and
 * hands out sheets through AddSheet. Each TXlsxSheet writes cells through its book, passes every
 * library result to Book.Check, which raises TError, and records the widest content of each column
 * in Widths. Save must be the last call: it sets every sheet's column widths, closes the library
 * workbook and writes the bytes to the target with SaveFileAtomically. Strings handed to the
 * library are kept in Keep and TitleBytes for the book's lifetime.
 */
#include "export/xlsx_book.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdlib>
#include <xlsxwriter.h>

#include "engine/article_lookups.h"
#include "foundation/error.h"
#include "foundation/file_save.h"
#include "foundation/formats.h"
#include "foundation/text_helpers.h"

TMoneyStyle MoneyStyleOf(int currency)
{
    TMoneyStyle style;
    // A failing currency look-up leaves the default style rather than stopping the export;
    // decimals are clamped to 0–4, the places TMoney keeps.
    try {
        style.Symbol = Engine::CurrencyName(currency).trimmed();
        style.Decimals = std::clamp(Engine::CurrencyDecimals(currency), 0, 4);
    } catch (const std::exception&) {
        style = {};
    }
    return style;
}

// Rounds to `decimals` places, halves away from zero, working on the raw value in ten-thousandths.
TMoney PrintedMoney(TMoney value, int decimals)
{
    std::int64_t unit = 1;
    for (int i = std::clamp(decimals, 0, 4); i < 4; ++i)
        unit *= 10;
    const std::int64_t raw = value.Raw();
    const std::int64_t half = unit / 2;
    // E.g. decimals 2: unit 100, half 50; raw -12350 (-1.2350) gives (12350 + 50) / 100 * 100 =
    // 12400, so the result is -1.24. With 4 decimals the unit is 1 and the value is unchanged.
    const std::int64_t whole = (std::llabs(raw) + (unit > 1 ? half : 0)) / unit * unit;
    return TMoney::FromRaw(raw < 0 ? -whole : whole);
}

namespace {

QString LibraryErrorText(lxw_error error)
{
    switch (error) {
    case LXW_ERROR_MEMORY_MALLOC_FAILED: return QStringLiteral("недостаточно памяти");
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE: return QStringLiteral("не удалось записать временный файл");
    case LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED: return QStringLiteral("текст длиннее 32767 знаков");
    case LXW_ERROR_WORKSHEET_INDEX_OUT_OF_RANGE: return QStringLiteral("строк или столбцов больше, чем вмещает лист");
    default: return QStringLiteral("ошибка libxlsxwriter: %1").arg(QString::fromUtf8(lxw_strerror(error)));
    }
}

QString ColumnName(int column)
{
    QString name;
    // Zero-based column to letters: 0 is A, 25 is Z; 27 gives n = 28, so 'B' is taken first, then
    // n becomes 1 and 'A' is prepended, giving "AB".
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + (n - 1) % 26));
    return name;
}

// The widest line of a text, in characters.
int TextWidth(const QString& text)
{
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, static_cast<int>(line.size()));
    return widest;
}

QString MoneyFormatCode(const TMoneyStyle& style)
{
    // E.g. 2 decimals and symbol X give #,##0.00" X". Double quotes are removed from the symbol so
    // that they cannot end the quoted literal early.
    QString code = QStringLiteral("#,##0");
    if (style.Decimals > 0)
        code += QLatin1Char('.') + QString(style.Decimals, QLatin1Char('0'));
    QString symbol = style.Symbol;
    symbol.remove(QLatin1Char('"'));
    if (!symbol.isEmpty())
        code += QStringLiteral("\" %1\"").arg(symbol);
    return code;
}

} // namespace

// ---- sheet ----

QString TXlsxSheet::Cell(int row, int column)
{
    // Zero-based row and column, so (0, 0) is "A1".
    return ColumnName(column) + QString::number(row + 1);
}

QString TXlsxSheet::Reference(int row, int column) const
{
    QString quoted = Name;
    // Apostrophes in the name are doubled inside the quotes, so sheet a'b gives 'a''b'!A1.
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QStringLiteral("'%1'!%2").arg(quoted, Cell(row, column));
}

void TXlsxSheet::Fit(int column, int width)
{
    // Widths grows on demand with zeros for untouched columns, which FitColumns then leaves alone.
    if (column >= static_cast<int>(Widths.size()))
        Widths.resize(static_cast<size_t>(column) + 1, 0);
    Widths[static_cast<size_t>(column)] = std::max(Widths[static_cast<size_t>(column)], width);
}

void TXlsxSheet::Text(int row, int column, const QString& text, TTextStyle style)
{
    // Empty plain text writes nothing, so the cell stays blank; empty styled text is still written
    // so that its format, such as a header's shading, appears.
    if (text.isEmpty() && style == TTextStyle::Plain)
        return;
    // The table is indexed by the style's numeric value, so its order must follow TTextStyle's;
    // Plain never reads it.
    const char* keys[] = {"text", "bold", "title", "header"};
    lxw_format* format =
        style == TTextStyle::Plain ? nullptr : Book.Format(QString::fromLatin1(keys[static_cast<int>(style)]));
    const QByteArray bytes = text.toUtf8();
    // The first 40 characters of the text name the failing cell in the error message.
    Book.Check(worksheet_write_string(Sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column),
                                      bytes.constData(), format),
               text.left(40));
    // A title runs over the empty cells beside it and does not widen its column.
    if (style != TTextStyle::Title)
        Fit(column, TextWidth(text) + (style == TTextStyle::ColumnHeader ? 4 : 1));
}

void TXlsxSheet::Number(int row, int column, double value, bool bold)
{
    Book.Check(worksheet_write_number(Sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column), value,
                                      Book.Format(bold ? QStringLiteral("number bold") : QStringLiteral("number"))),
               QString::number(value));
    // The width is estimated from the value's 15-significant-digit text plus two.
    Fit(column, static_cast<int>(QString::number(value, 'g', 15).size()) + 2);
}

void TXlsxSheet::Money(int row, int column, TMoney value, const TMoneyStyle& style, bool bold)
{
    MoneyFormula(row, column, QString(), value, style, bold);
}

void TXlsxSheet::MoneyFormula(int row, int column, const QString& formula, TMoney value, const TMoneyStyle& style,
                              bool bold)
{
    // The key holds the bold flag and the number format code, so each combination creates one
    // library format, which Format reads back from the '#' onwards.
    const QString key =
        QStringLiteral("money%1 %2").arg(bold ? QStringLiteral(" bold") : QString(), MoneyFormatCode(style));
    lxw_format* format = Book.Format(key);
    const auto r = static_cast<lxw_row_t>(row);
    const auto c = static_cast<lxw_col_t>(column);
    if (formula.isEmpty()) {
        Book.Check(worksheet_write_number(Sheet, r, c, value.ToDouble(), format), value.ToString());
    } else {
        const QByteArray bytes = formula.toUtf8();
        // The formula is written with the value as its stored result, so a reader that does not
        // recalculate still shows the amount.
        Book.Check(worksheet_write_formula_num(Sheet, r, c, bytes.constData(), format, value.ToDouble()), formula);
    }
    // The width is taken from the amount as the program itself would print it, symbol included.
    Fit(column, static_cast<int>(Formats().FormatMoney(value, style.Decimals, style.Symbol).trimmed().size()) + 2);
}

void TXlsxSheet::Date(int row, int column, const QDate& date)
{
    // An invalid date leaves the cell empty and its column width untouched.
    if (!date.isValid())
        return;
    lxw_datetime value = {date.year(), date.month(), date.day(), 0, 0, 0};
    Book.Check(worksheet_write_datetime(Sheet, static_cast<lxw_row_t>(row), static_cast<lxw_col_t>(column), &value,
                                        Book.Format(QStringLiteral("date"))),
               date.toString(Qt::ISODate));
    Fit(column, 12);
}

void TXlsxSheet::ColumnHeaders(int row, const QStringList& titles, int lastRow)
{
    for (int i = 0; i < titles.size(); ++i)
        Text(row, i, titles.at(i), TTextStyle::ColumnHeader);
    // The rows above and including the header stay frozen even when there are no titles; the
    // filter is added only when there are.
    worksheet_freeze_panes(Sheet, static_cast<lxw_row_t>(row + 1), 0);
    if (!titles.isEmpty())
        Book.Check(worksheet_autofilter(Sheet, static_cast<lxw_row_t>(row), 0,
                                        static_cast<lxw_row_t>(std::max(row, lastRow)),
                                        static_cast<lxw_col_t>(titles.size() - 1)),
                   titles.join(QLatin1Char(' ')));
}

void TXlsxSheet::FitColumns()
{
    // Widths are clamped to 6–80 characters; columns never written keep the library's default
    // width.
    for (size_t i = 0; i < Widths.size(); ++i)
        if (Widths[i] > 0)
            worksheet_set_column(Sheet, static_cast<lxw_col_t>(i), static_cast<lxw_col_t>(i),
                                 std::min(std::max(Widths[i], 6), 80), nullptr);
}

// ---- book ----

TXlsxBook::TXlsxBook(const QString& title) : Folder(std::make_unique<QTemporaryDir>())
{
    if (!Folder->isValid())
        throw TError(QStringLiteral("Не удалось создать временную папку для таблицы: %1").arg(Folder->errorString()));
    File = Folder->filePath(QStringLiteral("book.xlsx"));
    const QByteArray file = QFile::encodeName(File);
    const QByteArray tmp = QFile::encodeName(Folder->path());
    lxw_workbook_options options = {};
    // The library's temporary files go into the same folder, so they are removed along with it.
    options.tmpdir = const_cast<char*>(tmp.constData());
    Book = workbook_new_opt(file.constData(), &options);
    if (!Book)
        throw TError(QStringLiteral("Не удалось создать таблицу: недостаточно памяти"));
    TitleBytes = title.toUtf8();
    lxw_doc_properties properties = {};
    properties.title = TitleBytes.data();
    properties.author = const_cast<char*>("Diravir");
    workbook_set_properties(Book, &properties);
}

TXlsxBook::~TXlsxBook()
{
    // Save sets Book to null, so this frees only a workbook that was never closed.
    if (Book)
        lxw_workbook_free(Book);
}

void TXlsxBook::Check(int error, const QString& what) const
{
    // Any non-zero result raises TError carrying the cause and the item being written.
    if (error != LXW_NO_ERROR)
        throw TError(QStringLiteral("Ошибка записи таблицы: %1\r\n(%2)")
                         .arg(LibraryErrorText(static_cast<lxw_error>(error)), what));
}

TXlsxSheet& TXlsxBook::AddSheet(const QString& name)
{
    // Sheet names are at most 31 characters and hold none of []:*?/\ .
    QString safe = name;
    for (const QChar c : QStringLiteral("[]:*?/\\"))
        safe.replace(c, QLatin1Char('_'));
    // E.g. "Q1/Q2" becomes "Q1_Q2"; longer names are cut to 31 characters after replacement. A
    // name the library refuses gives a null sheet, which raises TError.
    safe = safe.left(31);
    // Keep holds the name's bytes for the book's lifetime, so the pointer passed to the library
    // stays valid.
    Keep.push_back(safe.toUtf8());
    lxw_worksheet* sheet = workbook_add_worksheet(Book, Keep.back().constData());
    if (!sheet)
        throw TError(QStringLiteral("Ошибка записи таблицы: лист «%1» не создан").arg(safe));
    // Each sheet lives behind its own unique_ptr, so the returned reference survives later
    // AddSheet calls growing the vector.
    Sheets.push_back(std::unique_ptr<TXlsxSheet>(new TXlsxSheet(*this, sheet, safe)));
    return *Sheets.back();
}

lxw_format* TXlsxBook::Format(const QString& key)
{
    // Formats are cached by key, so each distinct key creates exactly one library format.
    if (lxw_format* known = Formats.value(key))
        return known;
    lxw_format* format = workbook_add_format(Book);
    if (key.contains(QLatin1String("bold")) || key == QLatin1String("title") || key == QLatin1String("header"))
        format_set_bold(format);
    if (key == QLatin1String("title"))
        format_set_font_size(format, 14);
    if (key == QLatin1String("header")) {
        format_set_bg_color(format, 0xE6E6E6);
        format_set_border(format, LXW_BORDER_THIN);
        format_set_text_wrap(format);
        format_set_align(format, LXW_ALIGN_CENTER);
        format_set_align(format, LXW_ALIGN_VERTICAL_CENTER);
    }
    if (key == QLatin1String("date"))
        format_set_num_format(format, "dd.mm.yyyy");
    if (key.startsWith(QLatin1String("money"))) {
        // Money keys carry their number format from the first '#': "money bold #,##0.00" gives
        // "#,##0.00".
        Keep.push_back(key.mid(key.indexOf(QLatin1Char('#'))).toUtf8());
        format_set_num_format(format, Keep.back().constData());
    }
    Formats.insert(key, format);
    return format;
}

void TXlsxBook::Save(const QString& path)
{
    for (const auto& sheet : Sheets)
        sheet->FitColumns();
    // Book is cleared before the error check, so a failed close is never freed a second time by
    // the destructor.
    const lxw_error error = workbook_close(Book);
    Book = nullptr;
    if (error != LXW_NO_ERROR)
        throw TError(QStringLiteral("Ошибка записи таблицы [%1]: %2").arg(path, LibraryErrorText(error)));
    QFile written(File);
    if (!written.open(QIODevice::ReadOnly))
        throw TError(QStringLiteral("Ошибка записи таблицы [%1]: %2").arg(path, written.errorString()));
    // The whole written file is read into memory and handed to SaveFileAtomically for the target
    // path.
    SaveFileAtomically(path, written.readAll());
}
