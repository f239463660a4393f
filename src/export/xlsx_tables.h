#pragma once

#include <QString>

#include "export/xlsx_book.h"

class TokfMatList;

// The parts the document workbooks share.

// price x quantity as printed: exact, then rounded half away from zero to the decimals.
TMoney PrintedProduct(TMoney price, double quantity, int decimals);
// A stored single as the number it was given (0.888, not 0.888000011444092).
double StoredNumber(float value);

// The catalogue's texts of an article; empty for one it lacks.
struct TArticleTexts
{
    QString Article;
    QString ProdArticle;
    QString Name;
    QString Unit;
};
TArticleTexts ArticleTexts(const QString& id);

// A material list as a table with its column titles in the first row and "Итого:" under it:
// each line's price as printed and its sum as a formula. The row of the total; its value in
// `total`.
int WriteMatListTable(TXlsxSheet& sheet, const TokfMatList& list, const TMoneyStyle& money, TMoney& total);
// The column of the material list's sums.
constexpr int MatListSumColumn = 8;
