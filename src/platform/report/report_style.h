#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

// Templates measure in millimetres. Pages are painted in hundredths of a millimetre: Qt sizes
// fonts in whole pixels, and a pixel of 0.01 mm sizes a font as finely as a template asks.
constexpr double CanvasPerMm = 100.0;
constexpr double MmPerPoint = 25.4 / 72.0;

inline double ToCanvas(double mm) { return mm * CanvasPerMm; }
inline QRectF ToCanvas(const QRectF& mm)
{
    return {mm.x() * CanvasPerMm, mm.y() * CanvasPerMm, mm.width() * CanvasPerMm, mm.height() * CanvasPerMm};
}

// A font as templates write it: the family, the size in points and the styles, e.g.
// "Arial 10", "Times New Roman 12 bold italic".
struct TReportFont
{
    QString Family = QStringLiteral("Arial");
    double Size = 10;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;

    // Sized for the canvas (pixels of 0.01 mm) and without hinting, so that text measures the
    // same on the screen, the printer and in a PDF.
    QFont ToQFont() const;
    QString ToText() const;
    // Throws TReportSyntaxError.
    static TReportFont Parse(const QString& text);
    bool operator==(const TReportFont&) const = default;
};

// The frame lines of an object: any of the four sides, one width and colour.
struct TReportFrame
{
    bool Left = false;
    bool Top = false;
    bool Right = false;
    bool Bottom = false;
    double Width = 0.2; // mm
    QColor Color = Qt::black;

    bool Any() const { return Left || Top || Right || Bottom; }
    void SetAll(bool on) { Left = Top = Right = Bottom = on; }
    // "none", "all" or the sides: "left top right bottom" in any order.
    QString SidesText() const;
    static TReportFrame ParseSides(const QString& text); // throws TReportSyntaxError
};

// Attribute values: the readers throw TReportSyntaxError with a Russian detail.
namespace ReportAttr {

double Number(const QString& text);   // "12", "12.5", "-3"
double Length(const QString& text);   // a number of millimetres from 0 to 10000
int Integer(const QString& text);
bool Boolean(const QString& text);    // "true"/"false", "1"/"0", "yes"/"no"
QColor Color(const QString& text);    // "#rrggbb", "#aarrggbb" or an SVG colour name
QString NumberText(double value);     // shortest text that reads back the same, with a point
QString BooleanText(bool value);
QString ColorText(const QColor& color);

} // namespace ReportAttr
