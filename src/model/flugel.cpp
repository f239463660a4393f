/*
 * Keeps a sash's outline as two owned lists, corners and sides, in which side i runs from corner i
 * to corner i+1 and the last side closes back to corner 0. LinkSides rebuilds those links whenever
 * either list is refilled. The sash may also own a fittings complect. Setting or removing it runs
 * SystemCheck, so that in a two-sash construction the secondary sash cannot keep a complect of
 * another fittings system than the main one. Geometry queries read the outline. Write and Read
 * store corners, sides, backset code, complect and material list in that order, and Read rejects
 * counts and extents out of range.
 */
#include "model/flugel.h"

#include <algorithm>

#include "foundation/error.h"
#include "foundation/typed_stream.h"
#include "model/construction.h"
#include "model/stored_limits.h"
#include "model/stored_reader.h"
#include "model/versions.h"

namespace {
// Per-element sizes that Read passes to the stored reader's Count for corners and for sides.
constexpr int PointBytes = 2 * 16;
constexpr int SideBytes = 12 * 16;
} // namespace

TokfFlugel::TokfFlugel(TokfConstruction* construction) : Construction(construction) {}

TokfFlugel::~TokfFlugel() = default;

void TokfFlugel::ClearOutline()
{
    Sides.clear();
    Points.clear();
}

void TokfFlugel::SetOutline(const std::vector<TPoint>& corners)
{
    // One side is made for each corner, so n corners give a closed n-sided polygon; an empty list
    // leaves no outline.
    ClearOutline();
    for (const TPoint& corner : corners) {
        Points.push_back(std::make_unique<TokfPoint>(this, corner.X, corner.Y));
        Sides.push_back(std::make_unique<TokfLine>(this));
    }
    LinkSides();
}

void TokfFlugel::LinkSides()
{
    // Side i starts at corner i, and the last side ends at corner 0. For four corners, sides 0..3
    // end at corners 1, 2, 3, 0. A side with no matching corner gets null ends, which the geometry
    // methods skip.
    const size_t n = Sides.size();
    for (size_t i = 0; i < n; ++i) {
        Sides[i]->StartPoint = i < Points.size() ? Points[i].get() : nullptr;
        Sides[i]->EndPoint = i + 1 < n ? (i + 1 < Points.size() ? Points[i + 1].get() : nullptr)
                                       : (Points.empty() ? nullptr : Points[0].get());
    }
}

TokfFlugel* TokfFlugel::OtherFlugel() const
{
    // A sash without a construction has no partner.
    if (!Construction)
        return nullptr;
    // Any sash other than Flugel1 gets Flugel1 as its partner.
    return this == &Construction->Flugel1 ? &Construction->Flugel2 : &Construction->Flugel1;
}

void TokfFlugel::SetComplect(const QString& furnSys, const QString& profSys, const QString& color,
                             const TComplectChoice& choice)
{
    // Extra complects are joined with no separator, so they count as none only when every entry is
    // empty. With no choice at all the complect is removed, not recalculated.
    if (choice.NoComplects() && choice.ExtraComplects.join(QString()).isEmpty()) {
        RemoveComplect();
        return;
    }
    // Records whether the complect is created here, so that a failed SetAll undoes only that
    // creation and leaves an earlier complect in place.
    const bool created = !Complect;
    if (created)
        Complect = std::make_unique<TokfFurnComp>(this);
    // The backset code is stored before SetAll and stays even when SetAll throws.
    DornType = choice.DornType;
    try {
        Complect->SetAll(furnSys, profSys, color, choice);
    } catch (...) {
        if (created)
            RemoveComplect();
        throw;
    }
    // Reached only after success. A change of fittings system on the main sash can strip the
    // secondary sash's complect here.
    SystemCheck();
}

void TokfFlugel::SetComplectNoRecalc(const TComplectChoice& choice)
{
    // Unlike SetComplect, extra complects are not considered here, and SystemCheck does not run
    // after the codes are stored.
    if (choice.NoComplects()) {
        RemoveComplect();
        return;
    }
    const bool created = !Complect;
    if (created)
        Complect = std::make_unique<TokfFurnComp>(this);
    try {
        Complect->SetCodes(choice);
    } catch (...) {
        if (created)
            RemoveComplect();
        throw;
    }
}

void TokfFlugel::RemoveComplect()
{
    Complect.reset();
    // Removing the complect also clears the roles it gave the sides.
    for (auto& side : Sides)
        side->ClearRoles();
    SystemCheck();
}

void TokfFlugel::SystemCheck()
{
    // A single sash has no partner to keep in step.
    if (!Construction || Construction->Arrangement == arSingle)
        return;
    // In a left-main arrangement the secondary is Flugel2; in every other non-single arrangement
    // it is Flugel1.
    TokfFlugel& secondary = Construction->Arrangement == arLeftMain ? Construction->Flugel2 : Construction->Flugel1;
    if (!secondary.Complect || &secondary == this)
        return;
    // The secondary loses its complect when the main has none or has another fittings system. Its
    // RemoveComplect calls SystemCheck again, which returns early because the secondary then has
    // no complect.
    if (!Complect || Complect->FurnSys != secondary.Complect->FurnSys)
        secondary.RemoveComplect();
}

double TokfFlugel::SideLength(int side) const
{
    // An index outside the sides yields -0.1 instead of throwing.
    if (side < 0 || side >= SideCount())
        return -0.1;
    return Sides[static_cast<size_t>(side)]->Length();
}

TFalzSize TokfFlugel::FalzSize() const
{
    // With no corners the result is a default-constructed size.
    if (Points.empty())
        return {};
    long double minX = Points[0]->X, maxX = minX, minY = Points[0]->Y, maxY = minY;
    const auto take = [&](long double x, long double y) {
        if (Less(x, minX)) minX = x;
        if (Greater(x, maxX)) maxX = x;
        if (Less(y, minY)) minY = y;
        if (Greater(y, maxY)) maxY = y;
    };
    for (const auto& point : Points)
        take(point->X, point->Y);
    // An arc can bulge past its end corners. For each arc side, any of its four axis-extreme
    // points (centre plus or minus the radius along X or Y) that lies on the arc widens the box.
    for (const auto& side : Sides) {
        if (side->Radius1 == 0 || !side->StartPoint || !side->EndPoint)
            continue;
        const TRealPoint start = ToReal(side->StartPoint->AsPoint());
        const TRealPoint end = ToReal(side->EndPoint->AsPoint());
        const double r = side->Radius1;
        const TRealPoint c = side->Centre;
        for (const TRealPoint& candidate : {TRealPoint{c.X + r, c.Y}, TRealPoint{c.X - r, c.Y},
                                            TRealPoint{c.X, c.Y + r}, TRealPoint{c.X, c.Y - r}})
            if (OnArc(start, end, c, candidate, r))
                take(candidate.X, candidate.Y);
    }
    // The box edges are snapped outward, then divided by 10 and rounded half away. For example, a
    // span from 0 to 12345 gives 1234.5, then 1235.
    const long double width = std::abs(static_cast<long double>(CeilTol(maxX)) - FloorTol(minX));
    const long double height = std::abs(static_cast<long double>(CeilTol(maxY)) - FloorTol(minY));
    return {RoundHalfAway(width / 10), RoundHalfAway(height / 10)};
}

double TokfFlugel::CornerAngle(int index) const
{
    const int n = SideCount();
    if (index < 0 || index >= n)
        return 0;
    const TokfLine& next = *Sides[static_cast<size_t>(index)];
    // Corner index is where the previous side ends and the next side starts; corner 0's previous
    // side is the last side.
    const TokfLine& previous = *Sides[static_cast<size_t>(index == 0 ? n - 1 : index - 1)];
    if (!next.StartPoint || !next.EndPoint || !previous.StartPoint)
        return 0;
    // The angle uses the previous side's start, the corner and the next side's end, plus both
    // sides' radii and centres for arcs.
    return ::CornerAngle(ToReal(previous.StartPoint->AsPoint()), ToReal(next.StartPoint->AsPoint()),
                         ToReal(next.EndPoint->AsPoint()), next.Radius1, previous.Radius1, next.Centre,
                         previous.Centre);
}

int TokfFlugel::FirstHandleSide() const
{
    // Returns -1 when no side carries the handle.
    for (int i = 0; i < SideCount(); ++i)
        if (Sides[static_cast<size_t>(i)]->HandleSide)
            return i;
    return -1;
}

int TokfFlugel::FirstBandedSide() const
{
    for (int i = 0; i < SideCount(); ++i)
        if (Sides[static_cast<size_t>(i)]->Banded)
            return i;
    return -1;
}

int TokfFlugel::HandleHeightOfSash() const
{
    const int side = FirstHandleSide();
    // A sash without a handle side reports height 0.
    return side < 0 ? 0 : Sides[static_cast<size_t>(side)]->HandleHeight;
}

void TokfFlugel::Write(TSpecStream& stream) const
{
    // The field order here must match Read exactly; the counts written before each list are what
    // Read checks.
    stream.WriteInteger(PointCount());
    for (const auto& point : Points)
        point->Write(stream);
    stream.WriteInteger(SideCount());
    for (const auto& side : Sides)
        side->Write(stream);
    stream.WriteInteger(DornType);
    stream.WriteBoolean(Complect != nullptr);
    if (Complect)
        Complect->Write(stream);
    MatList.Write(stream);
}

void TokfFlugel::Read(TSpecStream& stream, const QString& version)
{
    TStoredReader in(stream);
    ClearOutline();
    MatList.Clear();
    // Stream offset of the outline, quoted in the error messages.
    const qint64 outlineAt = stream.Position();
    const int points = in.Count(PointBytes);
    // An unused sash has no corners; a used one is a polygon.
    if (points != 0 && (points < 3 || points > StoredLimits::MaxCorners))
        throw TStreamError(QStringLiteral("Недопустимое число углов створки: %1 (позиция %2)").arg(points).arg(outlineAt));
    for (int i = 0; i < points; ++i)
        Points.emplace_back(std::make_unique<TokfPoint>(this))->Read(stream, version);
    if (!Points.empty()) {
        // The extent check uses only the corners' bounding box, with the differences taken in 64
        // bits; arc bulges are not counted. Dividing by 10 gives the millimetres shown in the
        // message.
        auto [left, right] = std::minmax_element(Points.begin(), Points.end(), [](const auto& a, const auto& b) { return a->X < b->X; });
        auto [top, bottom] = std::minmax_element(Points.begin(), Points.end(), [](const auto& a, const auto& b) { return a->Y < b->Y; });
        const qint64 width = static_cast<qint64>((*right)->X) - (*left)->X;
        const qint64 height = static_cast<qint64>((*bottom)->Y) - (*top)->Y;
        if (width > StoredLimits::MaxSashExtent || height > StoredLimits::MaxSashExtent)
            throw TStreamError(QStringLiteral("Недопустимый размер створки: %1 x %2 мм (позиция %3)")
                                   .arg(QString::number(width / 10.0, 'g', 10), QString::number(height / 10.0, 'g', 10))
                                   .arg(outlineAt));
    }
    const int sides = in.Count(SideBytes);
    // Every side runs between two corners of the sash, so the two lists must match.
    if (sides != points)
        throw TStreamError(QStringLiteral("Число сторон створки (%1) не совпадает с числом углов (%2)")
                               .arg(sides)
                               .arg(points));
    for (int i = 0; i < sides; ++i)
        Sides.emplace_back(std::make_unique<TokfLine>(this))->Read(stream, version);
    // Sides are linked only after both lists are read, because side i needs corner i+1.
    LinkSides();
    // Files older than VersionSashDornType carry no backset code, so it reads as 0.
    DornType = IsVersionNotOlder(version, VersionSashDornType()) ? in.Integer() : 0;
    // An existing complect object is reused and overwritten; a false flag drops it.
    if (in.Boolean()) {
        if (!Complect)
            Complect = std::make_unique<TokfFurnComp>(this);
        Complect->Read(stream, version);
    } else
        Complect.reset();
    // The material list comes last, as Write stores it.
    MatList.Read(stream, version);
}
