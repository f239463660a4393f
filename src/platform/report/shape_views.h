#pragma once

#include "platform/report/report_view.h"

// A line from the top-left to the bottom-right corner of its box: width 0 draws a vertical line,
// height 0 a horizontal one.
class TLineView : public TReportView
{
public:
    static inline const QString KindName = QStringLiteral("line");

    QString Kind() const override { return KindName; }
    std::unique_ptr<TReportView> Clone() const override { return std::unique_ptr<TReportView>(new TLineView(*this)); }
    bool ReadAttribute(const QString& name, const QString& value) override;
    void WriteAttributes(QXmlStreamWriter& writer) const override;

    QColor Color = Qt::black;
    double PenWidth = 0.2; // mm
    Qt::PenStyle Style = Qt::SolidLine;

protected:
    void DrawContent(QPainter& painter, const QRectF& rect) const override;
};

// A rectangle: its frame (all sides unless the template says otherwise) and its fill.
class TRectView : public TReportView
{
public:
    static inline const QString KindName = QStringLiteral("rect");

    TRectView() { Frame.SetAll(true); }
    QString Kind() const override { return KindName; }
    std::unique_ptr<TReportView> Clone() const override { return std::unique_ptr<TReportView>(new TRectView(*this)); }
};
