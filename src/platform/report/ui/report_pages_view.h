#pragma once

#include <QImage>
#include <QScrollArea>
#include <vector>

#include "platform/report/prepared_report.h"

class QLabel;
class QVBoxLayout;

// The pages of a prepared report one under the other, as wide as the pane allows: the live
// preview of the report designer. It keeps pictures of the pages, not the report, whose sketches
// point into a document that may close meanwhile.
class TReportPagesView : public QScrollArea
{
    Q_OBJECT
public:
    explicit TReportPagesView(QWidget* parent = nullptr);

    // Shows the first maxPages pages and tells how many there are.
    void SetPages(const TPreparedReport& report, int maxPages = 10);
    // Keeps the pages shown but greys them out and says why they are not current.
    void SetStale(const QString& reason);
    int PagesShown() const;
    const QLabel* StatusLabel() const { return Status; }

private:
    void Show();

    std::vector<QImage> Images;
    int PageCount = 0;
    QWidget* Sheet = nullptr;
    QVBoxLayout* Pages = nullptr;
    QLabel* Status = nullptr;
};
