#include "platform/report/report_object_kinds.h"

#include <QPainter>
#include <QPolygonF>
#include <vector>

#include "platform/report/memo_view.h"
#include "platform/report/picture_view.h"
#include "platform/report/shape_views.h"

namespace {

// The palette's pictures of the built-in objects, drawn without fonts so that they need no
// window system.
enum class TToolPicture { Memo, Picture, Line, Rect };

QImage ToolImage(TToolPicture picture)
{
    QImage image(24, 24, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, true);
    const QPen ink(QColor(0x30, 0x30, 0x30), 1.5);
    painter.setPen(ink);
    switch (picture) {
    case TToolPicture::Memo:
        painter.setBrush(Qt::white);
        painter.drawRect(QRectF(3.5, 3.5, 17, 17));
        painter.setPen(QPen(QColor(0x20, 0x40, 0x90), 1.5));
        for (const double y : {8.0, 12.0, 16.0})
            painter.drawLine(QPointF(6.5, y), QPointF(y == 16.0 ? 13.5 : 17.5, y));
        break;
    case TToolPicture::Picture:
        painter.setBrush(QColor(0xdd, 0xee, 0xff));
        painter.drawRect(QRectF(3.5, 4.5, 17, 15));
        painter.setBrush(QColor(0x50, 0x90, 0x50));
        painter.drawPolygon(QPolygonF({QPointF(4.5, 18.5), QPointF(10, 11), QPointF(13.5, 15), QPointF(16, 12.5), QPointF(19.5, 18.5)}));
        painter.setBrush(QColor(0xe8, 0xb0, 0x20));
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(QPointF(16, 8.5), 2, 2);
        break;
    case TToolPicture::Line:
        painter.setPen(QPen(QColor(0x30, 0x30, 0x30), 2));
        painter.drawLine(QPointF(4, 20), QPointF(20, 4));
        break;
    case TToolPicture::Rect:
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(QRectF(3.5, 6.5, 17, 11));
        break;
    }
    return image;
}

template <typename TView>
TReportObjectKind BuiltIn(const QString& baseName, const QString& hint, TToolPicture picture)
{
    return {TView::KindName, baseName, hint, ToolImage(picture), [] { return std::unique_ptr<TReportView>(new TView); }};
}

std::vector<TReportObjectKind>& Kinds()
{
    static std::vector<TReportObjectKind> kinds{
        BuiltIn<TMemoView>(QStringLiteral("Memo"), QStringLiteral("Вставить текст"), TToolPicture::Memo),
        BuiltIn<TPictureView>(QStringLiteral("Picture"), QStringLiteral("Вставить рисунок"), TToolPicture::Picture),
        BuiltIn<TLineView>(QStringLiteral("Line"), QStringLiteral("Вставить линию"), TToolPicture::Line),
        BuiltIn<TRectView>(QStringLiteral("Rect"), QStringLiteral("Вставить прямоугольник"), TToolPicture::Rect),
    };
    return kinds;
}

} // namespace

namespace TReportObjectKinds {

void Register(TReportObjectKind kind)
{
    for (TReportObjectKind& known : Kinds())
        if (known.Tag == kind.Tag) {
            known = std::move(kind);
            return;
        }
    Kinds().push_back(std::move(kind));
}

void Unregister(const QString& tag)
{
    auto& kinds = Kinds();
    std::erase_if(kinds, [&tag](const TReportObjectKind& k) { return k.Tag == tag; });
}

const TReportObjectKind* Find(const QString& tag)
{
    for (const TReportObjectKind& kind : Kinds())
        if (kind.Tag == tag)
            return &kind;
    return nullptr;
}

QList<TReportObjectKind> All()
{
    return QList<TReportObjectKind>(Kinds().begin(), Kinds().end());
}

} // namespace TReportObjectKinds
