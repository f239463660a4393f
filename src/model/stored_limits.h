#pragma once

// What the model allows of its stored values. The document readers refuse a file whose values lie
// outside (a damaged or foreign file would otherwise load as a plausible order), and the checks
// of typed input use the same bounds, so that whatever is accepted at the door reads back.
namespace StoredLimits {
inline constexpr int MaxPieces = 99999;             // pieces of one position
inline constexpr int MaxSizeMm = 99999;             // a size the user enters
inline constexpr int MaxCoordinate = 2'000'000;     // tenths of a millimetre: two sashes side by side
inline constexpr int MaxSashExtent = MaxSizeMm * 10; // width or height of one sash, tenths
inline constexpr double MaxRadius = 1e8;            // tenths of a millimetre, a nearly flat arch
inline constexpr double MaxProfileMm = 9999;        // profile width and thickness
inline constexpr double MaxVatPercent = 100;
inline constexpr int MaxCorners = 255;               // length formulas count sides past 255 as none
inline constexpr int MaxItemCount = 10'000'000;      // pieces of one fittings line, either sign
inline constexpr double MaxItemLengthMm = 1e7;
inline constexpr double MaxQuantity = 1e12;          // of a material line
inline constexpr double MaxRate = 1e12;              // of a currency
inline constexpr double MaxOleDay = 2958465;         // 31.12.9999
inline constexpr double MinOleDay = -657434;         // 01.01.0100
inline constexpr int MaxOrderNo = 30;                // characters of an order number the registry keeps
} // namespace StoredLimits
