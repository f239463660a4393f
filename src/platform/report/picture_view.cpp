#include "platform/report/picture_view.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QXmlStreamWriter>

#include "platform/report/report_error.h"

bool TPictureView::ReadAttribute(const QString& name, const QString& value)
{
    if (name == QLatin1String("file")) {
        FileName = value;
    } else if (name == QLatin1String("fit")) {
        const QString v = value.trimmed().toLower();
        if (v == QLatin1String("keep-aspect"))
            Fit = TFit::KeepAspect;
        else if (v == QLatin1String("stretch"))
            Fit = TFit::Stretch;
        else if (v == QLatin1String("none"))
            Fit = TFit::None;
        else
            throw TReportSyntaxError(QStringLiteral("fit: keep-aspect, stretch или none, а не «%1»").arg(value));
    } else if (name == QLatin1String("center")) {
        Center = ReportAttr::Boolean(value);
    } else {
        return false;
    }
    return true;
}

void TPictureView::WriteAttributes(QXmlStreamWriter& writer) const
{
    if (!FileName.isEmpty())
        writer.writeAttribute(QStringLiteral("file"), FileName);
    if (Fit == TFit::Stretch)
        writer.writeAttribute(QStringLiteral("fit"), QStringLiteral("stretch"));
    else if (Fit == TFit::None)
        writer.writeAttribute(QStringLiteral("fit"), QStringLiteral("none"));
    if (!Center)
        writer.writeAttribute(QStringLiteral("center"), ReportAttr::BooleanText(false));
}

void TPictureView::Compile(const QString& templateFolder)
{
    if (FileName.isEmpty())
        return;
    const QDir folder(templateFolder.isEmpty() ? QDir::currentPath() : templateFolder);
    const QString path = QDir::cleanPath(folder.absoluteFilePath(FileName));
    // A template is shared like a document: it names pictures of its own folder, never any file
    // of the machine (a key, another user's document) to be printed into a report.
    const QString inside = QDir::cleanPath(folder.absolutePath()) + QLatin1Char('/');
    const QString real = QFileInfo(path).canonicalFilePath();
    const QString realInside = QFileInfo(folder.absolutePath()).canonicalFilePath() + QLatin1Char('/');
    if (!path.startsWith(inside) || (!real.isEmpty() && !real.startsWith(realInside)))
        throw TReportSyntaxError(
            QStringLiteral("рисунок «%1» лежит вне папки отчетов %2: рисунки берутся только из папки "
                           "отчетов и ее подпапок")
                .arg(FileName, QDir::toNativeSeparators(folder.absolutePath())));
    if (!LoadFromFile(path))
        throw TReportSyntaxError(QStringLiteral("не удалось прочитать рисунок из файла «%1»").arg(path));
}

bool TPictureView::LoadFromFile(const QString& path)
{
    // Only a file: a device such as /dev/zero would be read without end.
    if (!QFileInfo(path).isFile())
        return false;
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // A picture in a report needs no more than this; a bigger one is a damaged or hostile file.
    reader.setAllocationLimit(256);
    QImage image = reader.read();
    if (image.isNull())
        return false;
    Image = std::move(image);
    return true;
}

void TPictureView::DrawContent(QPainter& painter, const QRectF& rect) const
{
    if (Image.isNull() || rect.isEmpty())
        return;
    QSizeF size = rect.size();
    if (Fit == TFit::KeepAspect) {
        size = QSizeF(Image.size()).scaled(rect.size(), Qt::KeepAspectRatio);
    } else if (Fit == TFit::None) {
        // The picture's own size at its stored resolution (96 dpi when it gives none).
        const double dpmX = Image.dotsPerMeterX() > 0 ? Image.dotsPerMeterX() : 96 / 0.0254;
        const double dpmY = Image.dotsPerMeterY() > 0 ? Image.dotsPerMeterY() : 96 / 0.0254;
        size = QSizeF(ToCanvas(Image.width() / dpmX * 1000), ToCanvas(Image.height() / dpmY * 1000));
    }
    QPointF corner = rect.topLeft();
    if (Center)
        corner += QPointF((rect.width() - size.width()) / 2, (rect.height() - size.height()) / 2);
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawImage(QRectF(corner, size), Image);
    painter.restore();
}
