/*
 * Turns template memo texts and conditions into compiled expressions, and turns evaluated values
 * back into text. ParseMemoText walks a memo text and uses MatchingBracket to find where each
 * bracketed expression ends. FormatMark then splits off a trailing "#format", CheckReportFormat
 * checks that format, and ParseReportExpression compiles the rest. ParseReportExpression bounds
 * the length and rethrows parse failures as TReportSyntaxError. FormatReportValue later renders a
 * value under the same format letters that CheckReportFormat accepts, and Decimals reads the
 * optional count after the letter.
 */
#include "platform/report/report_text.h"

#include <QLocale>

#include "foundation/formats.h"
#include "foundation/money.h"
#include "platform/report/report_error.h"

namespace {

// The end of the bracketed expression opening at `open`, or -1 when it does not close.
qsizetype MatchingBracket(const QString& text, qsizetype open)
{
    // depth counts unquoted '[' from `open`, and the first ']' that brings it back to zero is the
    // match. Example: in "[SUM([a]) #N2]" the brackets at 0 and 5 give depth 2, the ']' after a
    // gives 1, and the last ']' gives 0 and is returned.
    int depth = 0;
    bool quoted = false;
    for (qsizetype i = open; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            // Inside quotes only a quote matters, so brackets in quoted text such as '[x]' do not
            // change depth.
            if (c == QLatin1Char('\''))
                quoted = false; // a doubled quote closes and opens again
        } else if (c == QLatin1Char('\'')) {
            quoted = true;
        } else if (c == QLatin1Char('[')) {
            ++depth;
        } else if (c == QLatin1Char(']') && --depth == 0) {
            return i;
        }
    }
    // Reached when the text ends before depth returns to zero, including when it ends inside an
    // open quote.
    return -1;
}

// The offset of the format mark "#" at the top level of an expression text, or -1.
qsizetype FormatMark(const QString& inner)
{
    // Round brackets count here too, so a '#' inside a function's arguments or a nested bracket is
    // not the mark; only the first top-level '#' is.
    int depth = 0;
    bool quoted = false;
    for (qsizetype i = 0; i < inner.size(); ++i) {
        const QChar c = inner[i];
        if (quoted) {
            if (c == QLatin1Char('\''))
                quoted = false;
        } else if (c == QLatin1Char('\'')) {
            quoted = true;
        } else if (c == QLatin1Char('[') || c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(']') || c == QLatin1Char(')')) {
            --depth;
        } else if (c == QLatin1Char('#') && depth == 0) {
            return i;
        }
    }
    return -1;
}

// Reads the count after the format letter: "N" gives fallback, "N3" gives 3, and a tail that is
// not an integer also gives fallback.
int Decimals(const QString& format, int fallback)
{
    if (format.size() == 1)
        return fallback;
    bool ok = false;
    const int decimals = format.mid(1).toInt(&ok);
    return ok ? decimals : fallback;
}

} // namespace

TExpression ParseReportExpression(const QString& text)
{
    // The length is checked before parsing, so an oversized text never reaches the parser.
    if (text.size() > MaxReportExpression)
        throw TReportSyntaxError(QStringLiteral("выражение длиннее %1 символов (%2)").arg(MaxReportExpression).arg(text.size()));
    try {
        return TExpression::Parse(text);
    } catch (const TExprError& e) {
        throw TReportSyntaxError(e.Message());
    }
}

std::vector<TMemoPart> ParseMemoText(const QString& text, const QString& defaultFormat)
{
    std::vector<TMemoPart> parts;
    qsizetype from = 0;
    // Each pass adds the literal before the next '[' and then one expression part, and resumes
    // after its closing bracket. An empty text yields no parts, and a stray ']' outside brackets
    // stays in a literal.
    while (from < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('['), from);
        if (open < 0) {
            parts.push_back({text.mid(from), false, {}, {}});
            break;
        }
        // Skips the empty literal between adjacent expressions such as "[a][b]".
        if (open > from)
            parts.push_back({text.mid(from, open - from), false, {}, {}});
        const qsizetype close = MatchingBracket(text, open);
        if (close < 0)
            throw TReportSyntaxError(QStringLiteral("не закрыта квадратная скобка, открытая в позиции %1 текста")
                                         .arg(open + 1));
        const QString inner = text.mid(open + 1, close - open - 1);
        const qsizetype mark = FormatMark(inner);
        TMemoPart part;
        part.IsExpression = true;
        // The text after '#' is trimmed, so "[X #N2]" gives format "N2". Without a mark the memo's
        // default format applies, and it is checked the same way.
        part.Format = mark < 0 ? defaultFormat : inner.mid(mark + 1).trimmed();
        const QString formatFault = CheckReportFormat(part.Format);
        if (!formatFault.isEmpty())
            throw TReportSyntaxError(formatFault);
        const QString expression = mark < 0 ? inner : inner.left(mark);
        // Refuses "[ ]" and "[#N2]": nothing is left to evaluate.
        if (expression.trimmed().isEmpty())
            throw TReportSyntaxError(QStringLiteral("пустое выражение в квадратных скобках (позиция %1 текста)")
                                         .arg(open + 1));
        part.Expression = ParseReportExpression(expression.trimmed());
        parts.push_back(std::move(part));
        from = close + 1;
    }
    return parts;
}

QString CheckReportFormat(const QString& format)
{
    if (format.isEmpty())
        return {};
    // The letter's case is ignored, so "n2" is accepted like "N2".
    const QChar kind = format[0].toUpper();
    if (kind == QLatin1Char('N') || kind == QLatin1Char('F') || kind == QLatin1Char('M')) {
        if (format.size() == 1)
            return {};
        bool ok = false;
        const int decimals = format.mid(1).toInt(&ok);
        // N and F allow 0 to 15 decimals, M allows 0 to 4. "M5", "N-1" and "Nx" fall through to
        // the message.
        if (ok && decimals >= 0 && decimals <= (kind == QLatin1Char('M') ? 4 : 15))
            return {};
    } else if (kind == QLatin1Char('D')) {
        // Any pattern after D passes here; it is first used when a date is formatted.
        return {};
    } else if (kind == QLatin1Char('B')) {
        // Exactly one ';' divides the two texts, and either text may be empty ("B;").
        if (format.count(QLatin1Char(';')) == 1)
            return {};
    }
    return QStringLiteral("неизвестный формат «%1» (ожидается N2, F0, M, D, Dd MMMM yyyy или BДа;Нет)").arg(format);
}

QString FormatReportValue(const TExprValue& value, const QString& format)
{
    // The empty value shows as nothing before any format is looked at, even under B.
    if (value.IsEmpty())
        return {};
    if (format.isEmpty())
        return value.ToString();
    const QChar kind = format[0].toUpper();
    // N and F differ only in grouping, and both default to 2 decimals.
    if (kind == QLatin1Char('N'))
        return Formats().FormatFloat(value.ToNumber(), Decimals(format, 2), true);
    if (kind == QLatin1Char('F'))
        return Formats().FormatFloat(value.ToNumber(), Decimals(format, 2), false);
    if (kind == QLatin1Char('M'))
        return Formats().FormatMoney(TMoney::FromDouble(value.ToNumber()), format.size() == 1 ? -1 : Decimals(format, 2));
    if (kind == QLatin1Char('D')) {
        const QDateTime moment = value.ToDateTime();
        // A value that gives no valid date shows as nothing instead of a broken date.
        if (!moment.isValid())
            return {};
        if (format.size() == 1)
            return Formats().FormatDate(moment.date());
        // The pattern is rendered with the Russian locale, so month names come out in Russian
        // whatever the system locale is.
        return QLocale(QLocale::Russian, QLocale::Russia).toString(moment, format.mid(1));
    }
    if (kind == QLatin1Char('B')) {
        const QStringList texts = format.mid(1).split(QLatin1Char(';'));
        // QStringList::value gives an empty string for a missing index.
        return value.ToBool() ? texts.value(0) : texts.value(1);
    }
    // An unrecognised letter falls back to the value's own text.
    return value.ToString();
}
