#pragma once

#include <QString>
#include <vector>

#include "platform/expr/expression.h"

// One piece of a memo's text: plain text, or an expression in square brackets with its format.
struct TMemoPart
{
    QString Literal;
    bool IsExpression = false;
    TExpression Expression;
    QString Format; // the text after "#", or the memo's format when the part gives none
};

// The longest expression a template may hold, in a memo or a condition: a line or two in a real
// template; a longer one is damage or made to stall the report.
constexpr qsizetype MaxReportExpression = 4000;
// The expression compiled, or TReportSyntaxError when it is longer than the bound or does not parse.
TExpression ParseReportExpression(const QString& text);

// Splits a memo text into its parts: "Заказ № [_ORDER_NO] от [_ORDER_DATE #D]". Brackets inside
// an expression nest ("[SUM([_OMS_COST]) #N2]") and quoted text inside it may hold anything
// ('[', ']', '#'). Throws TReportSyntaxError for an unclosed bracket, a bad format, or an
// expression that does not parse or passes the bound (the detail gives the position in the memo text).
std::vector<TMemoPart> ParseMemoText(const QString& text, const QString& defaultFormat);

// A value as a memo shows it under a format:
//   ""            the value's own text ("2,5", "01.03.2024", "True");
//   "N" or "N2"   a number with 2 (or the given) decimals, grouped in thousands: "1 234,50";
//   "F" or "F0"   the same without grouping: "1234,50", "1235";
//   "M" or "M2"   money with the currency symbol in force: "1 234,50 руб";
//   "D" or "D<pattern>"  a date, short ("01.03.2024") or by a pattern ("d MMMM yyyy": "1 марта 2024");
//   "B<yes>;<no>" a boolean as one of two texts ("BДа;Нет").
// The empty value (no value) shows as nothing under every format. Throws TExprError when the
// value does not convert (a text that is no number under "N").
QString FormatReportValue(const TExprValue& value, const QString& format);

// Empty when the format is one of the above, else why it is not.
QString CheckReportFormat(const QString& format);
