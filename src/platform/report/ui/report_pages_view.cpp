#include "platform/report/ui/report_pages_view.h"

#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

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
    Pages = new QVBoxLayout;
    Pages->setSpacing(12);
    column->addLayout(Pages);
    column->addStretch(1);
    setWidget(Sheet);
}

void TReportPagesView::SetPages(const TPreparedReport& report, int maxPages)
{
    Images.clear();
    PageCount = report.PageCount();
    RenderedWidth = viewport()->width();
    const qreal ratio = devicePixelRatioF();
    for (int i = 0; i < std::min(PageCount, maxPages); ++i) {
        const TPreparedPage& page = report.Pages[static_cast<size_t>(i)];
        const double dpi = std::clamp((RenderedWidth - 30) / (page.SizeMm.width() / 25.4), 20.0, 150.0) * ratio;
        Images.push_back(RenderReportPage(page, dpi));
    }
    Status->setText(static_cast<int>(Images.size()) < PageCount
                        ? QStringLiteral("Страниц: %1 (показаны первые %2)").arg(PageCount).arg(Images.size())
                        : QStringLiteral("Страниц: %1").arg(PageCount));
    Show();
}

void TReportPagesView::SetStale(const QString& reason)
{
    Status->setText(reason);
    for (QLabel* label : Sheet->findChildren<QLabel*>(QStringLiteral("Page")))
        label->setEnabled(false);
}

int TReportPagesView::PagesShown() const
{
    return static_cast<int>(Sheet->findChildren<QLabel*>(QStringLiteral("Page")).size());
}

void TReportPagesView::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    if (!Images.empty() && std::abs(viewport()->width() - RenderedWidth) > 24)
        Show();
}

void TReportPagesView::Show()
{
    qDeleteAll(Sheet->findChildren<QLabel*>(QStringLiteral("Page")));
    const qreal ratio = devicePixelRatioF();
    const int width = static_cast<int>((viewport()->width() - 30) * ratio);
    for (size_t i = 0; i < Images.size(); ++i) {
        QImage image = Images[i].width() > width && width > 50
                           ? Images[i].scaledToWidth(width, Qt::SmoothTransformation)
                           : Images[i];
        image.setDevicePixelRatio(ratio);
        auto* label = new QLabel(Sheet);
        label->setObjectName(QStringLiteral("Page"));
        label->setPixmap(QPixmap::fromImage(image));
        label->setAlignment(Qt::AlignHCenter);
        label->setToolTip(QStringLiteral("Страница %1").arg(i + 1));
        auto* shadow = new QGraphicsDropShadowEffect(label);
        shadow->setBlurRadius(8);
        shadow->setOffset(2, 2);
        label->setGraphicsEffect(shadow);
        Pages->addWidget(label);
    }
}
