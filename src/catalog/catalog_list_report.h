#pragma once

#include <memory>

class TReport;
class TTable;

// The catalogue list as a report: the rows the catalogue table shows (its filter and order), with
// code, article numbers, name, unit, price and currency, on landscape sheets. The table's cursor
// does not move. Use it while the tables stay open.
class TCatalogListReport
{
public:
    TCatalogListReport(TTable& catalog, TTable& currencies);
    ~TCatalogListReport();
    TCatalogListReport(const TCatalogListReport&) = delete;
    TCatalogListReport& operator=(const TCatalogListReport&) = delete;

    TReport& Report() { return *Rep; }

private:
    class TRows;
    std::unique_ptr<TRows> Rows;
    std::unique_ptr<TReport> Rep;
};
