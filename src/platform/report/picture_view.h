#pragma once

#include <QImage>

#include "platform/report/report_view.h"

// A picture from a file beside the template ("file" attribute) or given at run time by name: the
// report functions load the firm's logo into the picture named LogoPicture.
class TPictureView : public TReportView
{
public:
    static inline const QString KindName = QStringLiteral("picture");
    enum class TFit { KeepAspect, Stretch, None };

    QString Kind() const override { return KindName; }
    std::unique_ptr<TReportView> Clone() const override { return std::unique_ptr<TReportView>(new TPictureView(*this)); }

    bool ReadAttribute(const QString& name, const QString& value) override;
    void WriteAttributes(QXmlStreamWriter& writer) const override;
    // Loads the file (relative to the template's folder); a file that is missing or no picture
    // is an error of the template.
    void Compile(const QString& templateFolder) override;
    // Pictures are not cut across pages.
    double SafeCut(double) const override { return Geometry.top(); }

    // False when the file is missing or no picture; the picture then stays as it was.
    bool LoadFromFile(const QString& path);

    QString FileName;
    TFit Fit = TFit::KeepAspect;
    bool Center = true;
    QImage Image;

protected:
    void DrawContent(QPainter& painter, const QRectF& rect) const override;
};
