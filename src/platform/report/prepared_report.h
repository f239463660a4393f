#pragma once

#include <QImage>
#include <QPageSize>
#include <QSizeF>
#include <QString>
#include <memory>
#include <vector>

#include "platform/report/report_view.h"

class QPainter;

// One laid-out page: its paper and the objects placed on it, each with its geometry in
// millimetres from the page's corner and its evaluated content.
struct TPreparedPage
{
    TPreparedPage() = default;
    TPreparedPage(TPreparedPage&&) noexcept = default;
    TPreparedPage& operator=(TPreparedPage&&) noexcept = default;

    QPageSize Paper;
    bool Landscape = false;
    QSizeF SizeMm; // oriented
    std::vector<std::unique_ptr<TReportView>> Objects;
};

// A laid-out report, ready to be drawn onto any painter: a preview, a printer, a PDF.
struct TPreparedReport
{
    QString Title;
    std::vector<TPreparedPage> Pages;

    int PageCount() const { return static_cast<int>(Pages.size()); }
};

// Draws a page; the painter's origin is the page's corner and `deviceUnitsPerMm` its scale
// (a 1200 dpi PDF: 1200 / 25.4). The painter's state is restored.
void PaintReportPage(QPainter& painter, const TPreparedPage& page, double deviceUnitsPerMm);

// The page on a white image at the given resolution (lowered for sheets too large to picture).
QImage RenderReportPage(const TPreparedPage& page, double dpi);
