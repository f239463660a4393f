#pragma once

#include <QStringList>

#include "platform/report/report_text.h"
#include "platform/report/report_view.h"

// Text with [expression] parts: "Итого: [SUM([_OMS_COST]) #M]". Prepared, it holds its text
// broken into the lines it shows; a stretching memo grows to show them all.
class TMemoView : public TReportView
{
public:
    static inline const QString KindName = QStringLiteral("memo");

    QString Kind() const override { return KindName; }
    std::unique_ptr<TReportView> Clone() const override { return std::unique_ptr<TReportView>(new TMemoView(*this)); }

    bool ReadAttribute(const QString& name, const QString& value) override;
    void ReadText(const QString& text) override { Content = text; }
    void WriteAttributes(QXmlStreamWriter& writer) const override;
    QString Text() const override { return Content; }
    void Compile(const QString& templateFolder) override;
    std::vector<TExpression> Expressions() const override;

    void Prepare(TReportEvaluator& evaluator) override;
    void Reprepare(TReportEvaluator& evaluator) override;
    double NeededHeight() const override;
    double SafeCut(double cut) const override;
    std::unique_ptr<TReportView> SplitAt(double cut) override;

    // Sets the shown text directly (for objects made in code) and breaks it into lines.
    void SetShownText(const QString& text);
    const QStringList& Lines() const { return ShownLines; }
    QString ShownText() const { return ShownLines.join(QLatin1Char('\n')); }

    QString Content;
    TReportFont Font;
    QColor Color = Qt::black;
    Qt::Alignment Align = Qt::AlignLeft;
    Qt::Alignment VAlign = Qt::AlignTop;
    bool WordWrap = true;
    QString Format;        // for the parts that give none
    double Padding = 0.5;  // mm on every side

protected:
    void DrawContent(QPainter& painter, const QRectF& rect) const override;

private:
    // What every clone of one template memo shares.
    struct TCompiled
    {
        std::vector<TMemoPart> Parts;
        QFont Font;
        double LineHeight = -1; // mm, measured on first use (fonts need the application)
        double Ascent = 0;      // canvas units
        bool UsesPage = false;
    };

    double LineHeight() const;
    double TextTop() const;
    void BreakLines(const QString& text);

    std::shared_ptr<TCompiled> Compiled;
    QStringList ShownLines;
    QList<double> LineWidths; // canvas units
};
