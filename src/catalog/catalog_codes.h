#pragma once

#include <cstdint>

// Codes that catalogue rows and positions carry as plain numbers, named once for the model, the
// selection engine and the windows. The numbers are what the catalogue and the stored files hold;
// they never change.

// The seven complects of a sash; the slot is also the property group of the choices.
enum TComplectSlot : int {
    csMain = 0, csHandle = 1, csHinge = 2, csLock = 3, csCylinder = 4, csCloser = 5, csLatch = 6
};
inline constexpr int ComplectSlotCount = 7;

// Sash arrangement of a position. Every value from arSingle up counts as a single sash.
enum TArrangement : std::uint8_t { arLeftMain = 0, arRightMain = 1, arSingle = 2 };
inline constexpr bool HasTwoSashes(int arrangement) { return arrangement < arSingle; }

// Calculation principle of a complect row (FrnSet.Condition): the dimension that selects the
// element's article. Any other value selects by none.
enum TCalcPrinciple : int {
    cpNone = 0,
    cpWidth = 1,        // FFB
    cpHeight = 2,       // FFH
    cpWidthHeight = 3,  // FFB and FFH
    cpLength1 = 4,      // length of side Side1No
    cpLength2 = 5,      // length of side Side2No
    cpLengths = 6,      // both lengths
    cpAngle = 7,        // angle at corner AngleNo
    cpRadius1 = 8,      // radius of side Side1No
    cpRadius2 = 9,      // radius of side Side2No
    cpRadii = 10,       // both radii
};
inline constexpr bool ReadsSide1(int principle)
{
    return principle == cpLength1 || principle == cpLengths || principle == cpRadius1 || principle == cpRadii;
}
inline constexpr bool ReadsSide2(int principle)
{
    return principle == cpLength2 || principle == cpLengths || principle == cpRadius2 || principle == cpRadii;
}

// Count rule of a complect row (FrnSet.ScaleCondition): what the pieces are scaled by. Any other
// value gives the row's Number.
enum TScaleCondition : int { scNone = 0, scWidth = 1, scHeight = 2, scSide1 = 3, scSide2 = 4 };

// Colour rule of complect and composite rows (ColorCondition). Any other value takes the
// complect's decor colour.
enum TColorCondition : int {
    ccDecor = 0,
    ccOuter = 1,     // the order's outer profile colour
    ccInner = 2,     // the order's inner profile colour
    ccByOpening = 3, // outer for the opening type otOuterColour, else inner
};

// Opening type values (ParamList.OpenType) that the engine tells apart.
enum TOpenTypeValue : int { otOuterColour = 1, otTShaped = 2 };

// FrnArt.Direct of an article that suits both complect directions.
inline constexpr int BothDirections = 3;

// Mullion type of a single sash, which has no mullion to look up.
inline constexpr int SingleSashMullionType = 6;
