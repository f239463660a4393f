/*
 * Text helpers for separator-delimited lists, padding, file-name cleaning, lenient number parsing
 * and Russian count wording. The list functions number tokens from 1 and treat each character of
 * `separators` as a separator on its own, so two adjacent separators enclose an empty token.
 * Failed parsing yields 0, -1 or an empty text rather than an exception.
 */
#include "foundation/text_helpers.h"

#include <QCoreApplication>
#include <charconv>

namespace {

bool IsSeparator(QChar c, const QString& separators)
{
    return separators.contains(c);
}

} // namespace

int TokenCount(const QString& text, const QString& separators)
{
    if (text.isEmpty())
        return 0;
    // The count is the separators plus one: "a;;b" has 3 tokens and ";" has 2 empty ones.
    int count = 1;
    for (const QChar c : text)
        if (IsSeparator(c, separators))
            ++count;
    return count;
}

QString Token(const QString& text, int n, const QString& separators, bool trim)
{
    if (n < 1)
        return {};
    int current = 1;
    qsizetype start = 0;
    // Running i up to text.size() treats the end as a final separator that closes the last token.
    // Token("a; b;c", 2, ";", true) gives "b", and an n past the last token gives an empty text.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        if (i == text.size() || IsSeparator(text[i], separators)) {
            if (current == n) {
                const QString token = text.mid(start, i - start);
                return trim ? token.trimmed() : token;
            }
            ++current;
            start = i + 1;
        }
    }
    return {};
}

bool TokenIn(const QString& text, const QString& item, const QString& separators)
{
    const int count = TokenCount(text, separators);
    // Tokens are compared trimmed and case-sensitively.
    for (int i = 1; i <= count; ++i)
        if (Token(text, i, separators, true) == item)
            return true;
    return false;
}

QString AppendItem(const QString& list, const QString& item, const QString& separator, bool unique)
{
    if (list.isEmpty())
        return item;
    // The whole separator serves as the character set, so ", " splits on commas and on blanks
    // alike.
    if (unique && TokenIn(list, item, separator))
        return list;
    return list + separator + item;
}

QString ReplaceText(const QString& text, const QString& oldText, const QString& newText,
                    bool ignoreCase, bool firstOnly)
{
    if (oldText.isEmpty() || oldText == newText)
        return text;
    const Qt::CaseSensitivity cs = ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    QString result;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = text.indexOf(oldText, from, cs);
        if (at < 0)
            break;
        result += QStringView(text).mid(from, at - from);
        result += newText;
        // The search resumes after the replaced text, so matches never overlap: replacing "aa"
        // with "b" in "aaa" gives "ba".
        from = at + oldText.size();
        if (firstOnly)
            break;
    }
    // With oldText non-empty, from stays 0 only when nothing matched.
    if (from == 0)
        return text;
    result += QStringView(text).mid(from);
    return result;
}

QString RemoveBlanks(const QString& text)
{
    QString result = text;
    result.remove(u' ');
    // Only plain blanks are removed, and a text left empty becomes "0". So "1 234" gives "1234"
    // and "  " gives "0".
    return result.isEmpty() ? QStringLiteral("0") : result;
}

QString PadRight(const QString& text, int width, bool trim, QChar fill)
{
    if (width < 1)
        return {};
    const QString source = trim ? text.trimmed() : text;
    return source.leftJustified(width, fill, true);
}

QString PadLeft(const QString& text, int width, bool trim, QChar fill)
{
    if (width < 1)
        return {};
    const QString source = trim ? text.trimmed() : text;
    // A text that is too long keeps its rightmost characters: "12345" at width 3 gives "345",
    // where PadRight keeps "123".
    if (source.size() >= width)
        return source.right(width);
    return source.rightJustified(width, fill);
}

const QString ForbiddenFileNameChars = QStringLiteral("\\/:*?,;\"`!(){}[]<>|%'");

QString ReplaceForbiddenChars(const QString& text, QChar replacement, bool alsoFullStop)
{
    QString result = text;
    // Each character is replaced one for one, so the length stays the same.
    for (QChar& c : result)
        if (ForbiddenFileNameChars.contains(c) || (alsoFullStop && c == u'.'))
            c = replacement;
    return result;
}

int StrToIntOrZero(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok, 10);
    // Trailing characters or a value outside int make ok false, which gives 0.
    return ok ? value : 0;
}

int HexToByte(const QString& pair)
{
    // Takes one or two digits in either case: "7f" is 127 and "F" is 15. -1 lies outside every
    // valid result.
    if (pair.isEmpty() || pair.size() > 2)
        return -1;
    int value = 0;
    for (const QChar c : pair) {
        const char16_t u = c.unicode();
        int digit;
        if (u >= u'0' && u <= u'9')
            digit = u - u'0';
        else if (u >= u'A' && u <= u'F')
            digit = u - u'A' + 10;
        else if (u >= u'a' && u <= u'f')
            digit = u - u'a' + 10;
        else
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

bool HasSwitch(const QStringList& arguments, const QString& commandSwitch)
{
    if (commandSwitch.isEmpty())
        return false;
    const QString wanted = commandSwitch.toUpper();
    // A case-insensitive substring test, so "/log" also matches "/LOGFILE=x".
    for (const QString& argument : arguments)
        if (argument.toUpper().contains(wanted))
            return true;
    return false;
}

bool HasSwitch(const QString& commandSwitch)
{
    if (!QCoreApplication::instance())
        return false;
    // mid(1) drops the program path, and without an application object there are no arguments to
    // search.
    return HasSwitch(QCoreApplication::arguments().mid(1), commandSwitch);
}

QString ExecutableVersion()
{
    if (QCoreApplication::instance()) {
        const QString version = QCoreApplication::applicationVersion();
        if (!version.isEmpty())
            return version;
    }
#ifdef DIRAVIR_VERSION
    return QStringLiteral(DIRAVIR_VERSION);
#else
    return {};
#endif
}

QString CountText(qint64 count, const QString& one, const QString& few, const QString& many)
{
    const qint64 n = count < 0 ? -count : count;
    const qint64 lastTwo = n % 100;
    const qint64 last = n % 10;
    // Russian plural forms: endings 11 to 14 take many, a last digit of 1 takes one, 2 to 4 take
    // few, and the rest take many. So 21 is one, 12 is many and 103 is few.
    const QString& noun = lastTwo >= 11 && lastTwo <= 14 ? many : last == 1 ? one : last >= 2 && last <= 4 ? few : many;
    return QString::number(count) + u' ' + noun;
}

double DecimalValue(float value)
{
    char buffer[64];
    // to_chars without a format writes the shortest text that reads back as the same float.
    // Parsing that text as double gives the double nearest to the decimal, so 0.1f becomes 0.1
    // rather than its widened binary value. If to_chars fails, the plain widening is kept.
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double result = value;
    if (written.ec == std::errc())
        std::from_chars(buffer, written.ptr, result);
    return result;
}

QString ShortestText(float value)
{
    char buffer[64];
    // Uses fixed notation with the shortest digits that round-trip: 0.1f gives "0.1" and 1e10f
    // gives "10000000000".
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return QString::fromLatin1(buffer, result.ptr - buffer);
}
