#pragma once

#include <QStringList>
#include <memory>

#include "model/construction.h"
#include "model/order.h"
#include "sizing/sash_measure.h"

inline void Build(TokfConstruction& c, std::uint8_t arrangement, TOutlineShape shape)
{
    c.Arrangement = arrangement;
    c.BuildOutline(shape, 201);
}

// Side roles as the complect would set them: the sash turns about `open` towards the middle of
// `rotation` and has its handle in the middle of `handle`.
inline void GiveRoles(TokfFlugel& flugel, int open, int rotation, int handle, int mainImage = 1)
{
    flugel.Complect = std::make_unique<TokfFurnComp>(&flugel);
    flugel.Complect->MainImage = mainImage;
    flugel.Side(open).OpenSide = true;
    flugel.Side(open).RotSide = rotation;
    TokfLine& side = flugel.Side(handle);
    side.HandleSide = true;
    side.SetHandle(RoundHalfAway(flugel.SideLength(handle) / 2), 0);
}

// Every figure of the position dialog with typical side roles, one position each (numbered by
// the figure); returns the figures' names.
inline QStringList AddEveryFigure(TokfOrder& order)
{
    const struct
    {
        const char* Name;
        std::uint8_t Arrangement;
        TOutlineShape Shape;
        int Open, Rotation, Handle;
    } figures[] = {
        {"0-rectangle", arSingle, {1000, 1400, 0, 0, 0, 0, 0}, 0, 2, 2},
        {"1-mullion-left-main", arLeftMain, {1300, 1400, 1, 600, 700, 0, 0}, 0, 2, 2},
        {"2-mullion-right-main", arRightMain, {1300, 1400, 2, 600, 700, 0, 0}, 2, 0, 0},
        {"3-trapezoid-left-lower", arSingle, {1000, 1400, 3, 1000, 0, 0, 0}, 0, 2, 2},
        {"4-trapezoid-right-lower", arSingle, {1000, 1400, 4, 1000, 0, 0, 0}, 3, 1, 2},
        {"5-triangle-apex-right", arSingle, {1000, 1000, 5, 0, 0, 0, 0}, 1, 0, 0},
        {"6-triangle-apex-left", arSingle, {1000, 1000, 6, 0, 0, 0, 0}, 0, 1, 1},
        {"7-arch", arSingle, {1200, 1600, 7, 339, 0, 700, 700}, 3, 1, 2},
    };
    QStringList names;
    for (const auto& f : figures) {
        TokfConstruction& c = order.AddPosition();
        c.PosNo = QLatin1String(f.Name).left(1);
        Build(c, f.Arrangement, f.Shape);
        GiveRoles(c.Flugel1, f.Open, f.Rotation, f.Handle);
        if (f.Arrangement != arSingle)
            GiveRoles(c.Flugel2, 2 - f.Open, 2 - f.Rotation, 2 - f.Handle);
        names << QLatin1String(f.Name);
    }
    return names;
}
