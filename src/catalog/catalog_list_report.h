#pragma once

#include <memory>

class TReport;
class TTable;

// The catalogue list as a report: the rows the catalogue table shows (its filter and order), with
// the article, the maker's three article numbers, price, currency, price group, name and unit, on
// landscape sheets. The table's cursor does not move. Use it while the tables stay open.
class TCatalogListReport
{
public:
    TCatalogListReport(TTable& catalog, TTable& currencies, TTable& priceGroups);
    ~TCatalogListReport();
    TCatalogListReport(const TCatalogListReport&) = delete;
    TCatalogListReport& operator=(const TCatalogListReport&) = delete;

    TReport& Report() { return *Rep; }

private:
    class TRows;
    std::unique_ptr<TRows> Rows;
    std::unique_ptr<TReport> Rep;
};
