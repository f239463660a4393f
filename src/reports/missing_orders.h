#pragma once

#include <vector>

#include "reports/report_list.h"

class TokfOrderSelectionItem;

// While a selection is printed, the included entries whose order files are gone (recycled,
// archived, moved away) are left out, after one warning that names their orders, so that the rest
// prints; they are included again when the printing ends.
class TMissingOrdersLeftOut
{
public:
    explicit TMissingOrdersLeftOut(const TReportDocument& document);
    ~TMissingOrdersLeftOut();
    TMissingOrdersLeftOut(const TMissingOrdersLeftOut&) = delete;
    TMissingOrdersLeftOut& operator=(const TMissingOrdersLeftOut&) = delete;

private:
    std::vector<TokfOrderSelectionItem*> LeftOut;
};
