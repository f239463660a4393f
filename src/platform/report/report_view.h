#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <memory>
#include <vector>

#include "platform/expr/expression.h"
#include "platform/report/report_style.h"

class QPainter;
class QXmlStreamWriter;

// What an object sees while a report is prepared: its expressions are evaluated in the report's
// context (variables, functions, aggregates of the band being prepared).
class TReportEvaluator
{
public:
    virtual ~TReportEvaluator() = default;
    virtual TExprValue Evaluate(const TExpression& expression) = 0;
};

// The base of every object a band holds (memo, picture, line, rectangle and the objects higher
// layers register, such as the position sketch). A template's object is the design; preparing a
// report clones it for every band it prints in, lets the clone evaluate itself and places the
// clone on a page, where it is drawn.
//
// Geometry is in millimetres: relative to its band in a template, to the page's corner once placed.
class TReportView
{
public:
    virtual ~TReportView() = default;

    // The element name in templates ("memo", "sketch"); registered in TReportObjectKinds.
    virtual QString Kind() const = 0;
    virtual std::unique_ptr<TReportView> Clone() const = 0;

    // Template form. The reader handles the common attributes below and offers every other one
    // here; false means "not an attribute of this kind". Values that cannot be read throw
    // TReportSyntaxError. The element's text (a memo's text) comes to ReadText.
    virtual bool ReadAttribute(const QString& name, const QString& value);
    virtual void ReadText(const QString& text);
    virtual void WriteAttributes(QXmlStreamWriter& writer) const;
    virtual QString Text() const { return {}; }
    // Checks and compiles what the object evaluates and loads what it shows (a picture's file,
    // found from the template's folder); throws TReportSyntaxError. Called once the object is read.
    virtual void Compile(const QString& templateFolder);
    // The compiled expressions, for the aggregates a footer shows.
    virtual std::vector<TExpression> Expressions() const { return {}; }

    // Prepared form: evaluate (on a clone), tell the height the content needs, split across pages.
    virtual void Prepare(TReportEvaluator& evaluator);
    // Evaluated again when the band lands on a later page than the one it was made on, for what
    // shows the page number; the height stays.
    virtual void Reprepare(TReportEvaluator&) {}
    virtual double NeededHeight() const { return Geometry.height(); }
    // The highest cut at or above `cut` (band coordinates) that does not cut through a line of
    // text; other content may be cut anywhere.
    virtual double SafeCut(double cut) const { return cut; }
    // For an object that `cut` crosses (band coordinates): keeps the part above the cut and
    // returns the part below it, placed at the top of the rest of the band.
    virtual std::unique_ptr<TReportView> SplitAt(double cut);

    // Fill, content, frame; the painter works in canvas units (ToCanvas).
    void Draw(QPainter& painter) const;

    QString Name;
    QRectF Geometry;
    TReportFrame Frame;
    QColor Fill;          // invalid: no fill
    bool Stretch = false; // grows with its band
    QString PrintIf;      // an expression; the object prints only where it is true
    TExpression PrintIfExpression;
    int SourceLine = 0;   // where the template defines it, for messages

protected:
    TReportView() = default;
    TReportView(const TReportView&) = default;
    TReportView& operator=(const TReportView&) = default;

    virtual void DrawContent(QPainter& painter, const QRectF& rect) const;
    // Kinds that draw over the whole rectangle themselves take no fill.
    virtual bool TakesFill() const { return true; }
};
