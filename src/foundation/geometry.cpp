/*
 * Plane geometry for whole units (ten to the millimetre, by MmToUnits) and real points, with Y
 * pointing down. It covers rounding, distances, directions and octants, rotation, arcs given by a
 * chord and a radius, the angle at the corner of a contour, and drawing rotated text. Angles are
 * degrees counted counter-clockwise as seen on screen. Work is done in long double, and rounded
 * integer results pass through TruncToInt32, which throws TError when a value is out of range.
 */
#include "foundation/geometry.h"

#include "foundation/error.h"

#include <QFontMetrics>
#include <QLocale>
#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

long double Radians(long double degrees)
{
    return degrees * Pi / 180.0L;
}

// Truncates toward zero and throws for NaN, infinity or anything outside int32. The message shows
// the value in fixed notation below 1e15 and in the shortest exponent form above that.
std::int32_t TruncToInt32(long double x)
{
    const long double t = std::trunc(x);
    if (std::isnan(t) || t < std::numeric_limits<std::int32_t>::min()
        || t > std::numeric_limits<std::int32_t>::max())
        // All the digits: a short form such as -2.14748e+09 would not show the number given.
        throw TError(QStringLiteral("Недопустимое числовое значение: %1")
                         .arg(std::fabs(x) < 1e15L ? QString::number(double(x), 'f', QLocale::FloatingPointShortest)
                                                    : QString::number(double(x), 'g', QLocale::FloatingPointShortest)));
    return static_cast<std::int32_t>(t);
}

// Powers of ten by table: prices are rounded for every line of every sash, and powl costs more
// than the rest of the rounding. The products are exact up to 10^27.
long double TenTo(int decimals)
{
    static const auto powers = [] {
        std::array<long double, 19> p{};
        p[0] = 1;
        for (size_t i = 1; i < p.size(); ++i)
            p[i] = p[i - 1] * 10;
        return p;
    }();
    // Exponents 0..18 come from the table; negative or larger exponents fall back to powl.
    return decimals >= 0 && decimals < static_cast<int>(powers.size()) ? powers[static_cast<size_t>(decimals)]
                                                                        : std::pow(10.0L, decimals);
}

// Rounds half away from zero on the magnitude: 12.345 to 1 decimal is trunc(123.45 + 0.5) = 123,
// so 12.3, and -2.5 to 0 decimals gives -3. Negative decimals round to tens and beyond.
long double RoundToLong(long double x, int decimals)
{
    const long double factor = TenTo(decimals);
    const long double rounded = std::trunc(std::fabs(x) * factor + 0.5L) / factor;
    return x < 0 ? -rounded : rounded;
}

long double DistanceLong(long double dx, long double dy)
{
    return std::sqrt(dx * dx + dy * dy);
}

// Gives [0, 360) on a Y-down surface, so dy < 0 (upward) gives 90 and dx = 1, dy = -1 gives 45.
// The axis cases are exact instead of going through atan2, and a zero vector gives 0.
long double DirectionAngleLong(long double dx, long double dy)
{
    if (dx == 0 && dy == 0)
        return 0;
    if (dy == 0)
        return dx > 0 ? 0 : 180;
    if (dx == 0)
        return dy < 0 ? 90 : 270;
    long double a = std::atan2(-dy, dx) * 180.0L / Pi;
    if (a < 0)
        a += 360;
    if (a >= 360)
        a -= 360;
    return a;
}

// Numbers where q lies from p, clockwise from up-right: 1 is right and above (smaller Y), 2 right,
// 3 right and below, 4 below, 5 left and below, 6 left, 7 left and above, 8 above. Coincident
// points give 0. The comparisons are exact.
int OctantOf(long double px, long double py, long double qx, long double qy)
{
    if (qx > px)
        return qy < py ? 1 : (qy == py ? 2 : 3);
    if (qx < px)
        return qy > py ? 5 : (qy == py ? 6 : 7);
    if (qy > py)
        return 4;
    if (qy < py)
        return 8;
    return 0;
}

TRealPoint Rounded4(long double x, long double y)
{
    return {double(RoundToLong(x, 4)), double(RoundToLong(y, 4))};
}

// A quarter turn between a radius and the tangent it is perpendicular to.
long double TangentAdjusted(long double t)
{
    return t > 180 ? t - 270 : t + 90;
}

} // namespace

std::int32_t RoundHalfAway(long double x)
{
    const long double rounded = std::trunc(std::fabs(x) + 0.5L);
    return TruncToInt32(x < 0 ? -rounded : rounded);
}

double RoundTo(long double x, int decimals)
{
    return double(RoundToLong(x, decimals));
}

std::int32_t CeilTol(long double x)
{
    // Rounding to 4 decimals first makes a value within 0.00005 of an integer count as that
    // integer: 2.99996 gives 3, and 2.00004 gives 2 rather than 3, while 2.3 gives trunc(3.3) = 3.
    if (x != 0)
        x = RoundToLong(x, 4);
    if (std::fabs(x - std::trunc(x)) < 0.0001L)
        return TruncToInt32(x);
    return TruncToInt32(x + 1);
}

std::int32_t FloorTol(long double x)
{
    if (x != 0)
        x = RoundToLong(x, 4);
    // By the same tolerance -2.00004 gives -2, while -2.3 gives trunc(-3.3) = -3.
    if (std::fabs(x - std::trunc(x)) < 0.0001L)
        return TruncToInt32(x);
    return TruncToInt32(x - 1);
}

bool Less(long double a, long double b)
{
    // True only when a is below b by at least 0.01, so Less(1, 1.005) is false and Less(1, 1.02)
    // is true; Greater is the mirror.
    return a - b <= -0.01L;
}

bool Greater(long double a, long double b)
{
    return b - a <= -0.01L;
}

TRealPoint ToReal(const TPoint& p)
{
    return {double(p.X), double(p.Y)};
}

TPoint RoundPoint(const TRealPoint& p)
{
    return {RoundHalfAway(p.X), RoundHalfAway(p.Y)};
}

TRealPoint RoundPoint4(const TRealPoint& p)
{
    return Rounded4(p.X, p.Y);
}

std::int32_t MmToUnits(long double mm)
{
    // 12.34 mm is 123.4 units, rounded to 123.
    return RoundHalfAway(mm * 10);
}

double MmToUnitsReal(long double mm)
{
    return double(mm * 10);
}

double UnitsToMm(long double units)
{
    return double(units / 10);
}

std::int32_t UnitsToMmRound(long double units)
{
    return RoundHalfAway(units / 10);
}

std::int32_t ScaleDown(std::int32_t v, long double scale)
{
    return RoundHalfAway(v / scale);
}

TPoint ScaleDown(const TPoint& p, long double scale)
{
    return {ScaleDown(p.X, scale), ScaleDown(p.Y, scale)};
}

double ScaleDownReal(long double v, long double scale)
{
    return RoundTo(v / scale, 1);
}

TRealPoint ScaleDownReal(const TRealPoint& p, long double scale)
{
    return {ScaleDownReal(p.X, scale), ScaleDownReal(p.Y, scale)};
}

double Distance(const TPoint& p, const TPoint& q)
{
    return Distance(ToReal(p), ToReal(q));
}

double Distance(const TRealPoint& p, const TRealPoint& q)
{
    return double(DistanceLong((long double)q.X - p.X, (long double)q.Y - p.Y));
}

TPoint Midpoint(const TPoint& p, const TPoint& q)
{
    // The sum is taken in long double, so two large coordinates cannot overflow int32; a half
    // rounds away from zero, so 1 and 2 give 2, and -1 and -2 give -2.
    return {RoundHalfAway(((long double)p.X + q.X) / 2), RoundHalfAway(((long double)p.Y + q.Y) / 2)};
}

TRealPoint Midpoint(const TRealPoint& p, const TRealPoint& q)
{
    return {double(((long double)p.X + q.X) / 2), double(((long double)p.Y + q.Y) / 2)};
}

bool SamePoint(const TPoint& p, const TPoint& q)
{
    return p == q;
}

bool SamePoint(const TRealPoint& p, const TRealPoint& q)
{
    return p == q;
}

double DirectionAngle(const TRealPoint& p, const TRealPoint& q)
{
    return double(DirectionAngleLong((long double)q.X - p.X, (long double)q.Y - p.Y));
}

double DirectionAngle(const TPoint& p, const TPoint& q)
{
    return DirectionAngle(ToReal(p), ToReal(q));
}

int Octant(const TRealPoint& p, const TRealPoint& q)
{
    return OctantOf(p.X, p.Y, q.X, q.Y);
}

int Octant(const TPoint& p, const TPoint& q)
{
    return OctantOf(p.X, p.Y, q.X, q.Y);
}

int AngleOctant(long double a)
{
    // Maps a direction angle to the numbers of Octant: 0 and 360 are right (2), 90 up (8), 180
    // left (6) and 270 down (4), and the open quarters between them are 7, 5 and 3 and 1. Anything
    // outside [0, 360] gives 0.
    if (a == 0 || a == 360)
        return 2;
    if (a == 90)
        return 8;
    if (a == 180)
        return 6;
    if (a == 270)
        return 4;
    if (a > 0 && a < 90)
        return 1;
    if (a > 90 && a < 180)
        return 7;
    if (a > 180 && a < 270)
        return 5;
    if (a > 270 && a < 360)
        return 3;
    return 0;
}

TRealPoint Rotate(const TRealPoint& p, const TRealPoint& centre, long double angle)
{
    const long double a = Radians(angle);
    const long double c = std::cos(a);
    const long double s = std::sin(a);
    const long double dx = (long double)p.X - centre.X;
    const long double dy = (long double)p.Y - centre.Y;
    // A positive angle turns the same way DirectionAngle grows: (1, 0) turned about the origin by
    // 90 becomes (0, -1), which is upward. The result is rounded to 4 decimals.
    return Rounded4(centre.X + c * dx + s * dy, centre.Y - s * dx + c * dy);
}

TRealPoint PointToward(const TRealPoint& p, const TRealPoint& q, long double d)
{
    const long double dx = (long double)q.X - p.X;
    const long double dy = (long double)q.Y - p.Y;
    const long double length = DistanceLong(dx, dy);
    // Coincident points give p itself; a negative d steps away from q. The result is not rounded.
    if (length == 0)
        return p;
    return {double(p.X + d * dx / length), double(p.Y + d * dy / length)};
}

TRealPoint PointAtAngle(const TRealPoint& base, const TRealPoint& p, const TRealPoint& q,
                        long double angle, long double d)
{
    const long double a = Radians(DirectionAngleLong((long double)q.X - p.X, (long double)q.Y - p.Y) + angle);
    return {double(base.X + d * std::cos(a)), double(base.Y - d * std::sin(a))};
}

TRealPoint ArcCentre(const TRealPoint& start, const TRealPoint& end, long double r)
{
    if (r == 0)
        return {0, 0};
    const long double dx = (long double)end.X - start.X;
    const long double dy = (long double)end.Y - start.Y;
    const long double chord = DistanceLong(dx, dy);
    const long double mx = ((long double)start.X + end.X) / 2;
    const long double my = ((long double)start.Y + end.Y) / 2;
    const long double half = chord / 2;
    // An r of 0 gives the origin; a zero chord, or a radius shorter than half the chord, gives the
    // chord's midpoint. Example: start (0, 0), end (24, 0) and r 13 give half 12, h 5 and centre
    // (12, 5).
    if (chord == 0 || r * r < half * half)
        return Rounded4(mx, my);
    const long double h = std::sqrt(r * r - half * half);
    // (-dy, dx) / chord is the unit normal to the right of the direction, Y pointing down.
    return Rounded4(mx - h * dy / chord, my + h * dx / chord);
}

bool OnArc(const TRealPoint& start, const TRealPoint& end, const TRealPoint& centre,
           const TRealPoint& q, long double r)
{
    const long double fromCentre = DistanceLong((long double)q.X - centre.X, (long double)q.Y - centre.Y);
    // q must lie within 0.5 of the circle of radius |r|, and then on the side of the chord line
    // that the sign of r selects, tested by the sign of the cross product; a point on the chord
    // line passes.
    if (std::fabs(fromCentre - std::fabs(r)) > 0.5L)
        return false;
    const long double side = ((long double)q.X - start.X) * ((long double)end.Y - start.Y)
                           - ((long double)q.Y - start.Y) * ((long double)end.X - start.X);
    return side * r >= 0;
}

double ArcRise(long double r, long double chord)
{
    const long double half = chord / 2;
    if (chord <= 0 || r * r < half * half)
        return 0;
    // An r of 13 over a chord of 24 rises 13 - sqrt(169 - 144) = 8; ArcRadius inverts this as (144
    // + 64) / 16 = 13.
    return RoundTo(r - std::sqrt(r * r - half * half), 8);
}

double ArcRadius(long double rise, long double chord)
{
    if (chord <= 0 || rise <= 0)
        return 0;
    const long double half = chord / 2;
    return RoundTo((half * half + rise * rise) / (2 * rise), 8);
}

double TurnAngle(const TRealPoint& p0, const TRealPoint& p1, const TRealPoint& p2)
{
    const long double ax = (long double)p1.X - p0.X;
    const long double ay = (long double)p1.Y - p0.Y;
    const long double bx = (long double)p2.X - p1.X;
    const long double by = (long double)p2.Y - p1.Y;
    const long double la = DistanceLong(ax, ay);
    const long double lb = DistanceLong(bx, by);
    if (la == 0 || lb == 0)
        return -1;
    // The clamp keeps acos defined when rounding pushes the cosine of parallel legs just past ±1.
    const long double cosine = std::clamp((ax * bx + ay * by) / (la * lb), -1.0L, 1.0L);
    const long double theta = std::acos(cosine) * 180.0L / Pi;

    const long double a1 = DirectionAngleLong(ax, ay);
    const long double a2 = DirectionAngleLong(bx, by);
    long double m;
    if (a1 > 180) {
        m = 360 - a1 + a2;
        if (m > 360)
            m -= 360;
    } else {
        m = a2 - a1;
    }
    // m is a2 - a1, brought into range by 360 when a1 > 180. A left turn on screen adds theta to
    // 180 and a right turn subtracts it. For (0,0), (10,0), (10,-10) the directions are 0 and 90,
    // theta is 90 and the result is 270; going straight on gives 180, and a zero-length leg has
    // already returned -1.
    return double(m > 0 && m < 180 ? 180 + theta : 180 - theta);
}

double TurnAngle(const TPoint& p0, const TPoint& p1, const TPoint& p2)
{
    return TurnAngle(ToReal(p0), ToReal(p1), ToReal(p2));
}

double CornerAngle(const TRealPoint& previousStart, const TRealPoint& corner, const TRealPoint& nextEnd,
                   long double nextRadius, long double previousRadius,
                   const TRealPoint& nextCentre, const TRealPoint& previousCentre)
{
    // With no arcs this is the plain turn. An arc replaces its far point by its centre, and
    // TangentAdjusted turns the angle to the radius into one to the tangent. With only one arc,
    // the other term stays 0.
    if (nextRadius == 0 && previousRadius == 0)
        return TurnAngle(previousStart, corner, nextEnd);
    long double c = 0;
    if (nextRadius > 0)
        c = TangentAdjusted(TurnAngle(previousStart, corner, nextCentre));
    long double d = 0;
    if (previousRadius > 0)
        d = TangentAdjusted(TurnAngle(previousCentre, corner, nextEnd));
    return double(c + d);
}

QSize DrawRotatedText(QPainter& painter, const TPoint& at, const QString& text, int height,
                      int align, long double angle)
{
    painter.save();
    QFont font = painter.font();
    // A height of -1 or 0 keeps the painter's size; a negative height is used by its magnitude as
    // a pixel size.
    if (height != -1 && height != 0)
        font.setPixelSize(std::abs(height));
    painter.setFont(font);

    const QFontMetrics metrics(font);
    const int w = metrics.horizontalAdvance(text);
    const int h = metrics.height();
    const int flags = align == -1 ? TextAlignLeft | TextAlignTop : align;

    // Offsets of the baseline origin from the reference point, in the text's own frame.
    qreal dx = 0;
    // TextAlignCenter counts only when all its bits are set, and it is tested before
    // TextAlignRight; TextAlignBaseline is likewise tested before TextAlignBottom.
    if ((flags & TextAlignCenter) == TextAlignCenter)
        dx = -w / 2.0;
    else if (flags & TextAlignRight)
        dx = -w;
    // drawText puts the baseline at the point, so an offset of the ascent brings the top of the
    // text to the reference point.
    qreal dy = metrics.ascent();
    if ((flags & TextAlignBaseline) == TextAlignBaseline)
        dy = 0;
    else if (flags & TextAlignBottom)
        dy = -metrics.descent();

    painter.translate(at.X, at.Y);
    // Qt turns clockwise on a Y-down surface; the escapement is counter-clockwise.
    painter.rotate(-RoundHalfAway(angle * 10) / 10.0);
    painter.drawText(QPointF(dx, dy), text);
    painter.restore();

    // The drawing was turned by the angle rounded to a tenth of a degree, but the size below uses
    // the exact angle.
    const long double a = Radians(angle);
    const long double s = std::fabs(std::sin(a));
    const long double c = std::fabs(std::cos(a));
    // Gives the bounding box of the rotated w by h rectangle: at 90 degrees it is h wide and w
    // high.
    return {RoundHalfAway(s * h + c * w), RoundHalfAway(s * w + c * h)};
}
