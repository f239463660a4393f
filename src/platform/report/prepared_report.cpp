/*
 * Draws a prepared page onto a painter by scaling canvas units to device units, and renders a page
 * onto a white image.
 */
#include "platform/report/prepared_report.h"

#include <QPainter>
#include <cmath>

#include "platform/report/report_style.h"

void PaintReportPage(QPainter& painter, const TPreparedPage& page, double deviceUnitsPerMm)
{
    painter.save();
    // For a 1200 dpi device deviceUnitsPerMm is 1200 / 25.4.
    const double scale = deviceUnitsPerMm / CanvasPerMm;
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const auto& view : page.Objects) {
        // Each object draws between its own save and restore, so a pen, font or clip it sets does
        // not reach the next.
        painter.save();
        view->Draw(painter);
        painter.restore();
    }
    painter.restore();
}

QImage RenderReportPage(const TPreparedPage& page, double dpi)
{
    // A picture of a huge sheet at a fine resolution would not fit in memory: at most 40 million pixels.
    const double pixelsAtDpi = page.SizeMm.width() * page.SizeMm.height() * dpi * dpi / (25.4 * 25.4);
    // Scaling dpi by the square root shrinks both sides equally: an 841 × 1189 mm sheet at 600 dpi
    // is about 558 million pixels, so dpi drops to about 161.
    if (pixelsAtDpi > 40e6)
        dpi *= std::sqrt(40e6 / pixelsAtDpi);
    const double perMm = dpi / 25.4;
    // At least one pixel per side, even for an empty page size.
    QImage image(std::max(1, static_cast<int>(std::lround(page.SizeMm.width() * perMm))),
                 std::max(1, static_cast<int>(std::lround(page.SizeMm.height() * perMm))), QImage::Format_RGB32);
    image.setDotsPerMeterX(static_cast<int>(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(static_cast<int>(std::lround(dpi / 0.0254)));
    image.fill(Qt::white);
    QPainter painter(&image);
    PaintReportPage(painter, page, perMm);
    return image;
}
