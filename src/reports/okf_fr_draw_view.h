#pragma once

#include <QImage>
#include <functional>

#include "platform/report/report_view.h"

class TokfConstruction;

// Draws a position into a rectangle of the canvas (canvas units); nothing when there is none.
using TokfDrawRoutine = std::function<void(QPainter& canvas, const QRectF& rect, const TokfConstruction* position)>;

// The sketch frame of report templates: shows the sketch of the position being printed. Placed
// like any object (element <sketch>, named OKFImage1, OKFImage2, ... in the designer); the report
// data module's before-print hook binds every placed frame to the current position, and the
// frame draws it in its rectangle. An unbound frame (the designer, a template shown without a
// document) shows "ЭСКИЗ ИЗДЕЛИЯ"; a frame bound where no position is current shows its frame
// only. Templates store the geometry only: a loaded frame is never bound.
//
// The bound position must live until the prepared report has been printed or previewed.
class TokfFRDrawView : public TReportView
{
public:
    static inline const QString KindName = QStringLiteral("sketch");
    static inline const QString BaseName = QStringLiteral("OKFImage");
    static inline const QString Placeholder = QStringLiteral("ЭСКИЗ ИЗДЕЛИЯ");

    TokfFRDrawView() { Frame.SetAll(true); }
    QString Kind() const override { return KindName; }
    std::unique_ptr<TReportView> Clone() const override { return std::unique_ptr<TReportView>(new TokfFRDrawView(*this)); }
    // A sketch is never cut across pages.
    double SafeCut(double) const override { return Geometry.top(); }

    void Bind(TokfDrawRoutine routine, const TokfConstruction* position);

    TokfDrawRoutine DrawRoutine;
    const TokfConstruction* Position = nullptr;
    bool Bound = false;

protected:
    void DrawContent(QPainter& painter, const QRectF& rect) const override;
    bool TakesFill() const override { return false; }
};

// The routine the report data module binds: the position's sketch with its dimension chains,
// scaled to fit the rectangle, lines and labels as on the screen.
void DrawPositionSketch(QPainter& canvas, const QRectF& rect, const TokfConstruction* position);

// Adds the sketch object to the report engine's objects (and so to the designer's palette, with
// the hint "Вставить эскиз створки") for as long as it lives: the program holds one from start to end.
class TokfFRDrawObject
{
public:
    TokfFRDrawObject();
    ~TokfFRDrawObject();
    TokfFRDrawObject(const TokfFRDrawObject&) = delete;
    TokfFRDrawObject& operator=(const TokfFRDrawObject&) = delete;
};

// The palette's picture of the sketch object: a window of two sashes.
QImage SketchToolImage();
