/*
 * Renders the pages of a prepared report to images and stacks them, one under the other, in a
 * scroll area below a status label. SetPages renders up to maxPages pages at a resolution fitted
 * to the viewport width, sets the status text and calls Show. Show replaces every child widget
 * whose object name is "Page" with one TPageWidget per stored image. SetStale and PagesShown find
 * the same widgets by that object name, so the name is what ties the three together. The stored
 * images are the only page state the view keeps between calls.
 */
#include "platform/report/ui/report_pages_view.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// A page picture as wide as the pane allows (never wider than drawn), keeping its proportions.
class TPageWidget : public QWidget
{
public:
    // Height-for-width sizing lets the layout give the page a height that follows the width it was
    // offered. The minimum width of 60 keeps a page from collapsing when the pane is very narrow.
    TPageWidget(QImage image, QWidget* parent) : QWidget(parent), Image(std::move(image))
    {
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        setMinimumWidth(60);
    }

    bool hasHeightForWidth() const override { return true; }
    // The width is capped at the picture's logical width and the height keeps its proportions. For
    // an 800×1131 picture, an offer of 400 gives 400*1131/800 = 565, and an offer of 1000 is
    // capped at 800 and gives 1131.
    int heightForWidth(int width) const override
    {
        const QSizeF size = Image.deviceIndependentSize();
        return static_cast<int>(std::min<double>(width, size.width()) * size.height() / size.width());
    }
    QSize sizeHint() const override { return Image.deviceIndependentSize().toSize(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        const QSizeF full = Image.deviceIndependentSize();
        const double width = std::min<double>(this->width(), full.width());
        // Centres the picture horizontally when the widget is wider than it. A 1000-wide widget
        // with an 800-wide picture starts it at x = 100, with the same proportional height as
        // heightForWidth.
        const QRectF target((this->width() - width) / 2, 0, width, width * full.height() / full.width());
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        // The translucent rectangle is painted first, offset by 2 pixels, so the picture covers it
        // except along the right and bottom edges, where it shows as a shadow.
        painter.fillRect(target.translated(2, 2), QColor(0, 0, 0, 60));
        painter.drawImage(target, Image);
        // Pages disabled by SetStale get a grey veil over the picture, so old pages stay readable
        // but look out of date.
        if (!isEnabled())
            painter.fillRect(target, QColor(128, 128, 128, 110));
    }

private:
    QImage Image;
};

} // namespace

// widgetResizable makes Sheet follow the viewport's width, which is what lets each page's
// heightForWidth shrink it as the pane narrows. The stretch added after the page column keeps the
// pages at the top when together they are shorter than the pane.
TReportPagesView::TReportPagesView(QWidget* parent) : QScrollArea(parent)
{
    setWidgetResizable(true);
    setBackgroundRole(QPalette::Dark);
    Sheet = new QWidget;
    auto* column = new QVBoxLayout(Sheet);
    column->setContentsMargins(12, 8, 12, 12);
    column->setSpacing(12);
    Status = new QLabel(Sheet);
    Status->setWordWrap(true);
    Status->setForegroundRole(QPalette::BrightText);
    column->addWidget(Status);
    // Pages is a separate column nested under the status label, and Show adds the page widgets
    // only here.
    Pages = new QVBoxLayout;
    Pages->setSpacing(12);
    column->addLayout(Pages);
    column->addStretch(1);
    setWidget(Sheet);
}

void TReportPagesView::SetPages(const TPreparedReport& report, int maxPages)
{
    Images.clear();
    // PageCount keeps the full count even when fewer pages are rendered, for the status text.
    PageCount = report.PageCount();
    // Drawn for the pane's width (thin lines stay sharp) and scaled down when it narrows; before
    // the pane is shown its width is unknown.
    const int room = viewport()->width() - 30;
    // Only the first maxPages pages are rendered. With 25 pages and the default of 10, the status
    // reads "Страниц: 25 (показаны первые 10)".
    for (int i = 0; i < std::min(PageCount, maxPages); ++i) {
        const TPreparedPage& page = report.Pages[static_cast<size_t>(i)];
        // fit is the dpi at which the page fills room. A 210 mm page is 8.27 in, so with room =
        // 800 px fit is about 96.8. It is then clamped to 30..150 and multiplied by the device
        // pixel ratio, so the image holds physical pixels.
        const double fit = room / (page.SizeMm.width() / 25.4);
        const double dpi = (isVisible() && room > 100 ? std::clamp(fit, 30.0, 150.0) : 100.0) * devicePixelRatioF();
        Images.push_back(RenderReportPage(page, dpi));
    }
    Status->setText(static_cast<int>(Images.size()) < PageCount
                        ? QStringLiteral("Страниц: %1 (показаны первые %2)").arg(PageCount).arg(Images.size())
                        : QStringLiteral("Страниц: %1").arg(PageCount));
    Show();
}

// Leaves Images and the widgets as they are. Only the next SetPages replaces them.
void TReportPagesView::SetStale(const QString& reason)
{
    Status->setText(reason);
    for (QWidget* page : Sheet->findChildren<QWidget*>(QStringLiteral("Page")))
        page->setEnabled(false);
}

int TReportPagesView::PagesShown() const
{
    return static_cast<int>(Sheet->findChildren<QWidget*>(QStringLiteral("Page")).size());
}

void TReportPagesView::Show()
{
    // The old page widgets are deleted first. Otherwise every call would append a second set of
    // pages under the first.
    qDeleteAll(Sheet->findChildren<QWidget*>(QStringLiteral("Page")));
    for (size_t i = 0; i < Images.size(); ++i) {
        QImage image = Images[i];
        // Giving the image the same device pixel ratio it was rendered for makes
        // deviceIndependentSize, which TPageWidget uses for sizing, come out in logical pixels.
        image.setDevicePixelRatio(devicePixelRatioF());
        auto* page = new TPageWidget(std::move(image), Sheet);
        page->setObjectName(QStringLiteral("Page"));
        page->setToolTip(QStringLiteral("Страница %1").arg(i + 1));
        Pages->addWidget(page);
    }
}
