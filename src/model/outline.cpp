/*
 * Stores outline points and lines in the spec stream and derives line geometry: length, arc kind,
 * arc centre, axis orientation and the handle's place. Coordinates are integer tenths of a
 * millimetre, as the 10-unit millimetre in SetHandle shows. Each Read takes the fields in exactly
 * the order Write puts them and checks the numbers against StoredLimits.
 */
#include "model/outline.h"

#include "foundation/typed_stream.h"
#include "model/stored_limits.h"
#include "model/stored_reader.h"

void TokfPoint::Write(TSpecStream& stream) const
{
    stream.WriteInteger(X);
    stream.WriteInteger(Y);
}

void TokfPoint::Read(TSpecStream& stream, const QString&)
{
    TStoredReader in(stream);
    X = in.Integer("X", -StoredLimits::MaxCoordinate, StoredLimits::MaxCoordinate);
    Y = in.Integer("Y", -StoredLimits::MaxCoordinate, StoredLimits::MaxCoordinate);
}

double TokfLine::Length() const
{
    // A line without both ends reports -0.1, a value no real length can take.
    if (!StartPoint || !EndPoint)
        return -0.1;
    // The distance in tenths is divided by ten to give millimetres, then rounded through float.
    return static_cast<float>(Distance(StartPoint->AsPoint(), EndPoint->AsPoint()) / 10.0);
}

bool TokfLine::IsFullArc() const
{
    if (!IsCircular() || !StartPoint || !EndPoint)
        return false;
    // Half the chord equal to the radius means the chord is a diameter; the float comparison is
    // exact, so no tolerance applies.
    return static_cast<float>(Distance(StartPoint->AsPoint(), EndPoint->AsPoint()) / 2.0) == Radius1;
}

bool TokfLine::IsPartialArc() const
{
    if (!IsCircular() || !StartPoint || !EndPoint)
        return false;
    return static_cast<float>(Distance(StartPoint->AsPoint(), EndPoint->AsPoint()) / 2.0) != Radius1;
}

void TokfLine::UpdateCentre()
{
    // With no radius or a missing end the centre is reset to zero.
    if (Radius1 == 0 || !StartPoint || !EndPoint) {
        Centre = {};
        return;
    }
    const TRealPoint centre = ArcCentre(ToReal(StartPoint->AsPoint()), ToReal(EndPoint->AsPoint()), Radius1);
    // Kept in single precision, as stored.
    Centre = {static_cast<float>(centre.X), static_cast<float>(centre.Y)};
}

void TokfLine::ClearRoles()
{
    OpenSide = false;
    // -1 is the cleared value, outside the side indices 0..MaxCorners-1 that Read also accepts.
    RotSide = -1;
    HandleSide = false;
    Banded = false;
    Drived = false;
    HandleHeight = 0;
    HandleMark = {};
}

void TokfLine::SetHandle(int height, int direction)
{
    if (!HandleSide || !StartPoint || !EndPoint) {
        HandleHeight = 0;
        HandleMark = {};
        return;
    }
    HandleHeight = height;
    const TRealPoint start = ToReal(StartPoint->AsPoint());
    const TRealPoint end = ToReal(EndPoint->AsPoint());
    // A nonzero direction measures the height from the end back toward the start; e.g. height 95
    // puts the base 950 units along the chord from the chosen end.
    const TRealPoint base = direction != 0 ? PointToward(end, start, height * 10.0L)
                                           : PointToward(start, end, height * 10.0L);
    // The mark sits 1 mm inside a clockwise outline: the chord's direction turned by -90 degrees.
    HandleMark = RoundPoint(PointAtAngle(base, start, end, -90, 10));
}

int TokfLine::Orientation() const
{
    // 3 for a missing end or a slanted chord, 1 for 90 or 270 degrees, 0 for 0 or 180; the angle
    // must match exactly.
    if (!StartPoint || !EndPoint)
        return 3;
    const double angle = DirectionAngle(StartPoint->AsPoint(), EndPoint->AsPoint());
    if (angle == 90 || angle == 270)
        return 1;
    if (angle == 0 || angle == 180)
        return 0;
    return 3;
}

void TokfLine::Write(TSpecStream& stream) const
{
    stream.WriteDouble(Radius1);
    stream.WriteDouble(Radius2);
    stream.WriteDouble(Centre.X);
    stream.WriteDouble(Centre.Y);
    stream.WriteBoolean(OpenSide);
    stream.WriteInteger(RotSide);
    stream.WriteBoolean(HandleSide);
    stream.WriteBoolean(Banded);
    stream.WriteBoolean(Drived);
    stream.WriteInteger(HandleHeight);
    stream.WriteInteger(HandleMark.X);
    stream.WriteInteger(HandleMark.Y);
}

void TokfLine::Read(TSpecStream& stream, const QString&)
{
    TStoredReader in(stream);
    // A centre lies anywhere the radius allows; a handle mark near its side.
    constexpr double FarCentre = StoredLimits::MaxRadius + StoredLimits::MaxCoordinate;
    constexpr int FarMark = 2 * StoredLimits::MaxCoordinate;
    Radius1 = in.Single("Radius1", 0, StoredLimits::MaxRadius);
    Radius2 = in.Single("Radius2", 0, StoredLimits::MaxRadius);
    Centre.X = in.Single("Centre.X", -FarCentre, FarCentre);
    Centre.Y = in.Single("Centre.Y", -FarCentre, FarCentre);
    OpenSide = in.Boolean();
    RotSide = in.Integer("RotSide", -1, StoredLimits::MaxCorners - 1);
    HandleSide = in.Boolean();
    Banded = in.Boolean();
    Drived = in.Boolean();
    HandleHeight = in.Integer("HandleHeight", -StoredLimits::MaxSizeMm, StoredLimits::MaxSizeMm);
    HandleMark.X = in.Integer("HandleMark.X", -FarMark, FarMark);
    HandleMark.Y = in.Integer("HandleMark.Y", -FarMark, FarMark);
}
