#pragma once

#include <QDate>
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "foundation/money.h"

struct lxw_workbook;
struct lxw_worksheet;
struct lxw_format;
class QTemporaryDir;

// How money of one currency is shown: its short name after the amount and its own decimals.
struct TMoneyStyle
{
    QString Symbol;
    int Decimals = 2;
};
// The style of a catalogue currency (the amount alone, two decimals, for one it lacks).
TMoneyStyle MoneyStyleOf(int currency);
// Money as printed: rounded half away from zero to the currency's decimals.
TMoney PrintedMoney(TMoney value, int decimals);

// The look of a text cell.
enum class TTextStyle { Plain, Bold, Title, ColumnHeader };

class TXlsxBook;

// One worksheet. Rows and columns count from 0. What is written is remembered per column, so
// that FitColumns can make each column as wide as its longest value.
class TXlsxSheet
{
public:
    void Text(int row, int column, const QString& text, TTextStyle style = TTextStyle::Plain);
    // Sizes, counts and quantities: the number itself, shown as the shortest decimal.
    void Number(int row, int column, double value, bool bold = false);
    void Money(int row, int column, TMoney value, const TMoneyStyle& style, bool bold = false);
    // A formula with the value it gives now, for readers that do not calculate.
    void MoneyFormula(int row, int column, const QString& formula, TMoney value, const TMoneyStyle& style,
                      bool bold = false);
    void Date(int row, int column, const QDate& date);
    // A row of column titles; it stays in view while the rows below scroll and gets the filter
    // buttons over `lastRow`.
    void ColumnHeaders(int row, const QStringList& titles, int lastRow);
    void FitColumns();

    // A reference to a cell of this sheet as another sheet's formula writes it: 'Позиции'!G12.
    QString Reference(int row, int column) const;
    // A1-style address: Cell(11, 6) = "G12".
    static QString Cell(int row, int column);

private:
    friend class TXlsxBook;
    TXlsxSheet(TXlsxBook& book, lxw_worksheet* sheet, QString name) : Book(book), Sheet(sheet), Name(std::move(name)) {}
    void Fit(int column, int width);

    TXlsxBook& Book;
    lxw_worksheet* Sheet;
    QString Name;
    std::vector<int> Widths;
};

// A workbook written with libxlsxwriter into a temporary folder; Save puts it in place
// atomically, so a failure leaves nothing, or the previous file, behind. Failures throw TError
// saying in Russian what failed.
class TXlsxBook
{
public:
    explicit TXlsxBook(const QString& title);
    ~TXlsxBook();
    TXlsxBook(const TXlsxBook&) = delete;
    TXlsxBook& operator=(const TXlsxBook&) = delete;

    TXlsxSheet& AddSheet(const QString& name);
    void Save(const QString& path);

private:
    friend class TXlsxSheet;
    lxw_format* Format(const QString& key);
    void Check(int error, const QString& what) const;

    std::unique_ptr<QTemporaryDir> Folder;
    QString File;
    QByteArray TitleBytes;
    lxw_workbook* Book = nullptr;
    std::vector<std::unique_ptr<TXlsxSheet>> Sheets;
    QHash<QString, lxw_format*> Formats;
    std::vector<QByteArray> Keep; // texts the library refers to until the book is closed
};
