/*
 * Converts report fonts, frames and attribute values between their template text and Qt values.
 * The readers throw TReportSyntaxError on bad input. The writers produce text that the readers
 * accept back.
 */
#include "platform/report/report_style.h"

#include <QStringList>
#include <cmath>

#include "platform/report/report_error.h"

QFont TReportFont::ToQFont() const
{
    QFont font(Family);
    // Points become canvas pixels of 0.01 mm. For example, 10 pt × 25.4/72 × 100 ≈ 352.8, which
    // rounds to 353. Anything smaller becomes 1.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(Size * MmPerPoint * CanvasPerMm))));
    font.setBold(Bold);
    font.setItalic(Italic);
    font.setUnderline(Underline);
    font.setStrikeOut(StrikeOut);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QString TReportFont::ToText() const
{
    // The order is family, size, then styles, matching what Parse reads, e.g. "Times New Roman 12
    // bold".
    QString text = Family + QLatin1Char(' ') + ReportAttr::NumberText(Size);
    if (Bold)
        text += QStringLiteral(" bold");
    if (Italic)
        text += QStringLiteral(" italic");
    if (Underline)
        text += QStringLiteral(" underline");
    if (StrikeOut)
        text += QStringLiteral(" strikeout");
    return text;
}

TReportFont TReportFont::Parse(const QString& text)
{
    QStringList words = text.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    TReportFont font;
    // Styles stand at the end, the size before them, the family (which may hold blanks) first.
    while (!words.isEmpty()) {
        // Words are taken off the end while they name a style, in any order and letter case; the
        // first other word stops the loop. For example, "Times New Roman 12 bold italic" leaves
        // Times, New, Roman, 12.
        const QString word = words.last().toLower();
        if (word == QLatin1String("bold"))
            font.Bold = true;
        else if (word == QLatin1String("italic"))
            font.Italic = true;
        else if (word == QLatin1String("underline"))
            font.Underline = true;
        else if (word == QLatin1String("strikeout"))
            font.StrikeOut = true;
        else
            break;
        words.removeLast();
    }
    // At least a family word and a size must remain, so "12 bold" fails here.
    if (words.size() < 2)
        throw TReportSyntaxError(QStringLiteral("шрифт записывается как «семейство размер [bold] [italic] "
                                                "[underline] [strikeout]», а не «%1»").arg(text));
    // The last remaining word is the size. A family of several words is joined back with single
    // blanks.
    font.Size = ReportAttr::Number(words.takeLast());
    if (font.Size < 1 || font.Size > 400)
        throw TReportSyntaxError(QStringLiteral("размер шрифта должен быть от 1 до 400, а не «%1»").arg(text));
    font.Family = words.join(QLatin1Char(' '));
    return font;
}

QString TReportFrame::SidesText() const
{
    if (!Any())
        return QStringLiteral("none");
    if (Left && Top && Right && Bottom)
        return QStringLiteral("all");
    QStringList sides;
    if (Left)
        sides << QStringLiteral("left");
    if (Top)
        sides << QStringLiteral("top");
    if (Right)
        sides << QStringLiteral("right");
    if (Bottom)
        sides << QStringLiteral("bottom");
    return sides.join(QLatin1Char(' '));
}

TReportFrame TReportFrame::ParseSides(const QString& text)
{
    TReportFrame frame;
    // Words apply in order, so "none left" gives only left and "left all" gives every side. Empty
    // text gives no sides. Width and colour keep their defaults.
    for (const QString& word : text.simplified().toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (word == QLatin1String("none"))
            frame.SetAll(false);
        else if (word == QLatin1String("all"))
            frame.SetAll(true);
        else if (word == QLatin1String("left"))
            frame.Left = true;
        else if (word == QLatin1String("top"))
            frame.Top = true;
        else if (word == QLatin1String("right"))
            frame.Right = true;
        else if (word == QLatin1String("bottom"))
            frame.Bottom = true;
        else
            throw TReportSyntaxError(QStringLiteral("рамка: ожидается none, all или стороны left top right "
                                                    "bottom, а не «%1»").arg(word));
    }
    return frame;
}

namespace ReportAttr {

double Number(const QString& text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        throw TReportSyntaxError(QStringLiteral("ожидается число с точкой, а не «%1»").arg(text));
    return value;
}

double Length(const QString& text)
{
    const double value = Number(text);
    // Both bounds are allowed: 0 and 10000 pass, while -0.1 and 10000.5 fail.
    if (value < 0 || value > 10000)
        throw TReportSyntaxError(QStringLiteral("размер в миллиметрах должен быть от 0 до 10000, а не «%1»").arg(text));
    return value;
}

int Integer(const QString& text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok)
        throw TReportSyntaxError(QStringLiteral("ожидается целое число, а не «%1»").arg(text));
    return value;
}

bool Boolean(const QString& text)
{
    const QString t = text.trimmed().toLower();
    // Matching ignores letter case and surrounding blanks, so " YES " is true.
    if (t == QLatin1String("true") || t == QLatin1String("1") || t == QLatin1String("yes"))
        return true;
    if (t == QLatin1String("false") || t == QLatin1String("0") || t == QLatin1String("no"))
        return false;
    throw TReportSyntaxError(QStringLiteral("ожидается true или false, а не «%1»").arg(text));
}

QColor Color(const QString& text)
{
    const QColor color = QColor::fromString(text.trimmed());
    if (!color.isValid())
        throw TReportSyntaxError(QStringLiteral("неизвестный цвет «%1» (пишется как #rrggbb или по имени: "
                                                "black, red, ...)").arg(text));
    return color;
}

QString NumberText(double value)
{
    // Up to 12 significant digits with trailing zeros dropped: 12.5 gives "12.5" and 10 gives
    // "10".
    return QString::number(value, 'g', 12);
}

QString BooleanText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QString ColorText(const QColor& color)
{
    // Opaque colours are written as #rrggbb, and any others as #aarrggbb so that alpha survives a
    // round trip through Color.
    return color.alpha() == 255 ? color.name(QColor::HexRgb) : color.name(QColor::HexArgb);
}

} // namespace ReportAttr
