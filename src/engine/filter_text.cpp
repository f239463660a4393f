/*
 * Builds the filter texts the engine sets on catalogue tables: quoted values, fixed-point numbers,
 * the article-search filter with its colourless fallback, and key filters for keeper,
 * colour-accessory and ID lookups. BuildArticleFilter starts with the dimension windows its
 * principle calls for, appends one clause for each set element flag, always adds the element ID,
 * and adds the colour last so that the fallback can share everything before it. Each clause in
 * BuildArticleFilter ends with a space, so the next joint can follow directly.
 */
#include "engine/filter_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "catalog/catalog_codes.h"

namespace Engine {

QString FilterQuote(const QString& value)
{
    // Single quotes inside the value are doubled: a'b becomes 'a''b'.
    QString quoted;
    quoted.reserve(value.size() + 2);
    quoted += QLatin1Char('\'');
    if (value.contains(QLatin1Char('\'')))
        quoted += QString(value).replace(QLatin1Char('\''), QStringLiteral("''"));
    else
        quoted += value;
    quoted += QLatin1Char('\'');
    return quoted;
}

QString FormatFixed(double value, int decimals)
{
    // NaN and infinities print as 0.
    if (!std::isfinite(value))
        return QStringLiteral("0");
    const bool negative = value < 0;
    // With 12.345 and 2 decimals the scaled value is not whole; its 15-digit form 1234.5 rounds to
    // 1235, which prints as 12.35.
    double scaled = std::fabs(value) * std::pow(10.0, decimals);
    QString digits;
    // The 1e15 bound keeps the cast to qint64 well inside its range.
    if (scaled < 1e15 && scaled == std::floor(scaled)) {
        // Whole values (sizes in millimetres, most of them) print exactly; the rounding below
        // would give the same digits through two formatted conversions.
        digits = QString::number(static_cast<qint64>(scaled));
    } else {
        // Round on the 15-digit decimal form of the scaled value, so that 1.005 counts as written
        // rather than as its binary neighbour below.
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.15g", scaled);
        scaled = std::floor(std::strtod(buf, nullptr) + 0.5);
        std::snprintf(buf, sizeof buf, "%.0f", scaled);
        digits = QString::fromLatin1(buf);
    }
    if (decimals > 0) {
        // Short digit strings are padded with leading zeros first: 0.5 with 2 decimals scales to
        // 50, becomes 050 and prints as 0.50.
        while (digits.size() <= decimals)
            digits.prepend(QLatin1Char('0'));
        digits.insert(digits.size() - decimals, QLatin1Char('.'));
    }
    // The sign is added only for a nonzero rounded result, so -0.004 with 2 decimals prints 0.00,
    // not -0.00.
    if (negative && scaled != 0)
        digits.prepend(QLatin1Char('-'));
    return digits;
}

namespace {

QString Int(int v)
{
    return QString::number(v);
}

// "<name>Min <= v and <name>Max >= v ": a window clause. Filters are built for every article
// search, so the clauses are put together by appending rather than by placeholder substitution.
QString Window(QLatin1StringView name, const QString& v)
{
    QString c;
    c.reserve(2 * name.size() + 2 * v.size() + 20);
    c += name;
    c += QLatin1String("Min <= ");
    c += v;
    c += QLatin1String(" and ");
    c += name;
    c += QLatin1String("Max >= ");
    c += v;
    c += QLatin1Char(' ');
    return c;
}

// Appends a clause as it stands while the text is empty, else after its joint ("and " or
// " and ", as each clause has always been written).
void Add(QString& f, QLatin1StringView joint, const QString& clause)
{
    if (!f.isEmpty())
        f += joint;
    f += clause;
}

const QLatin1StringView And("and ");
const QLatin1StringView SpacedAnd(" and ");

} // namespace

TArticleFilter BuildArticleFilter(const TElementFlags& flags, const TArticleQuery& q)
{
    TArticleFilter out;
    QString& f = out.Filter;
    f.reserve(256);
    // A principle outside the listed codes adds no window, and the filter starts with the flag
    // clauses; Dimension is set only for width, height and the length principles (Length1 for both
    // lengths) and keeps its default otherwise.
    switch (q.Principle) {
    case cpWidth:
        f = Window(QLatin1StringView("FFB"), Int(q.FFB));
        out.Dimension = q.FFB;
        break;
    case cpHeight:
        f = Window(QLatin1StringView("FFH"), Int(q.FFH));
        out.Dimension = q.FFH;
        break;
    case cpWidthHeight:
        // Each window already ends in a space, so "and " joins the two with single spaces.
        f = Window(QLatin1StringView("FFB"), Int(q.FFB)) + And + Window(QLatin1StringView("FFH"), Int(q.FFH));
        break;
    case cpLength1:
        // Lengths and radii are written as whole numbers and the angle with two decimals.
        f = Window(QLatin1StringView("FFL1"), FormatFixed(q.Length1, 0));
        out.Dimension = q.Length1;
        break;
    case cpLength2:
        f = Window(QLatin1StringView("FFL2"), FormatFixed(q.Length2, 0));
        out.Dimension = q.Length2;
        break;
    case cpLengths:
        f = Window(QLatin1StringView("FFL1"), FormatFixed(q.Length1, 0)) + And +
            Window(QLatin1StringView("FFL2"), FormatFixed(q.Length2, 0));
        out.Dimension = q.Length1;
        break;
    case cpAngle:
        f = Window(QLatin1StringView("FFA"), FormatFixed(q.Angle, 2));
        break;
    case cpRadius1:
        f = Window(QLatin1StringView("FFR1"), FormatFixed(q.Radius1, 0));
        break;
    case cpRadius2:
        f = Window(QLatin1StringView("FFR2"), FormatFixed(q.Radius2, 0));
        break;
    case cpRadii:
        f = Window(QLatin1StringView("FFR1"), FormatFixed(q.Radius1, 0)) + And +
            Window(QLatin1StringView("FFR2"), FormatFixed(q.Radius2, 0));
        break;
    default:
        break;
    }

    if (flags.HasFalzLuft)
        Add(f, And, QLatin1String("FalzLuft = ") + Int(q.Params.FalzLuft) + QLatin1Char(' '));
    if (flags.HasFalzSize)
        Add(f, And, QLatin1String("FalzSize = ") + Int(q.Params.FalzSize) + QLatin1Char(' '));
    if (flags.HasFalzPos)
        Add(f, And, QLatin1String("FalzPos = ") + Int(q.Params.FalzPos) + QLatin1Char(' '));
    if (flags.CheckWeight) {
        const QString w = FormatFixed(q.Weight, 2);
        Add(f, And, QLatin1String("WeightMin <= ") + w + QLatin1String(" and  WeightMax >= ") + w + QLatin1Char(' '));
    }
    if (flags.HasDornMass)
        Add(f, And, Window(QLatin1StringView("DornMass"), FormatFixed(q.Params.DornMass, 2)));
    if (flags.CheckThickness)
        Add(f, SpacedAnd, Window(QLatin1StringView("Thickness"), FormatFixed(q.Params.Thickness, 0)));
    if (flags.CheckProfWidth)
        Add(f, SpacedAnd, Window(QLatin1StringView("ProfWidth"), FormatFixed(q.ProfWidth, 0)));
    if (flags.HasProfSys)
        Add(f, And, QLatin1String("ProfSys = ") + FilterQuote(q.KeeperSystem) + QLatin1Char(' '));
    if (flags.CheckStulpType)
        Add(f, And, QLatin1String("StulpType = ") + Int(q.MullionType) + QLatin1Char(' '));
    // Rows with Direct 3 pass for every direction, together with rows whose Direct equals the
    // query's direction.
    if (flags.CheckDirect)
        Add(f, And, QLatin1String("(Direct = 3 or Direct = ") + Int(q.Direction) + QLatin1String(") "));

    Add(f, And, QLatin1String("ID=") + FilterQuote(q.ElementId) + QLatin1Char(' '));

    if (flags.HasColor) {
        // F is never empty here, so only the second forms occur.
        out.Fallback = f + QLatin1String("and Color = '' ");
        f += QLatin1String("and Color = ") + FilterQuote(q.Color) + QLatin1Char(' ');
    }
    return out;
}

QString KeeperFilter(const QString& article, int mullionType, int sideNo, const QString& complect)
{
    QString f;
    f.reserve(200);
    // Keeper rows match this article and, for mullion type, side and complect, either the given
    // value or the general 0 or empty entry.
    f += QLatin1String("CatalogID = ") + FilterQuote(article);
    f += QLatin1String(" and (StulpType=") + Int(mullionType) + QLatin1String(" or StulpType=0)");
    f += QLatin1String(" and (ItemSideNo=") + Int(sideNo) + QLatin1String(" or ItemSideNo=0)");
    f += QLatin1String(" and (ItemComplectID=") + FilterQuote(complect) + QLatin1String(" or ItemComplectID='')");
    return f;
}

QString ColorAccessoryFilter(const QString& article, const QString& color, int sideNo)
{
    QString f;
    f.reserve(120);
    f += QLatin1String("CatalogID = ") + FilterQuote(article);
    f += QLatin1String(" and Color=") + FilterQuote(color);
    f += QLatin1String(" and (ItemSideNo=") + Int(sideNo) + QLatin1String(" or ItemSideNo=0)");
    return f;
}

QString KeyFilter(const QString& field, const QString& value, bool spaced)
{
    // Spaced gives ID = 'x' and unspaced gives ID='x'; ComplectRows and ExpandComposite both ask
    // for the spaced form.
    return field + (spaced ? QStringLiteral(" = ") : QStringLiteral("=")) + FilterQuote(value);
}

} // namespace Engine
