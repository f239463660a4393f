#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

#include "platform/report/report_template.h"

// The aggregates SUM, COUNT, MIN, MAX and AVG. They stand in a footer (over the rows of its data
// band printed since the footer last printed), in the report summary (over the rows of the whole
// report) or in the page footer (over the rows printed on that page); a second argument names
// another data band: SUM([_OMS_COST], Positions), COUNT(Items).
//
// Before a page prints, its footers' memos are searched for aggregate calls, so that every row
// of a watched band adds to the aggregates that will show it.
enum class TAggregateKind { Sum, Count, Min, Max, Avg };

bool AggregateKindFromName(const QString& upperName, TAggregateKind& kind);

struct TAggregateSlot
{
    TAggregateKind Kind = TAggregateKind::Sum;
    TExpression Argument;                  // none for COUNT
    const TReportBand* Owner = nullptr;    // the band that shows it
    const TReportBand* Watched = nullptr;  // the data band whose rows it takes
    bool PerPage() const { return Owner && Owner->Kind == TBandKind::PageFooter; }
};

// A running aggregate.
class TAggregateValue
{
public:
    void Add(const TExprValue& value);   // COUNT adds any value, the empty one too
    void AddRow() { ++Rows; }
    TExprValue Result(TAggregateKind kind) const;
    void Reset() { *this = TAggregateValue(); }

private:
    long double Sum = 0;
    qint64 Rows = 0;
    qint64 Values = 0;
    TExprValue Min;
    TExprValue Max;
};

struct TPageAggregates
{
    std::vector<TAggregateSlot> Slots;
    // The slot for a call written in a band, by the band and the call's name and raw arguments.
    int Find(const TReportBand* owner, const QString& name, const QStringList& arguments) const;

    QHash<QString, int> Index;
    static QString Key(const TReportBand* owner, const QString& name, const QStringList& arguments);
};

// Throws TReportSyntaxError (faultLine set to the object's line) for an aggregate outside a
// footer, summary or page footer, with wrong arguments, or naming no data band of the page.
TPageAggregates CollectAggregates(const TReportPage& page, const TPageStructure& structure, int* faultLine = nullptr);
inline void CheckAggregates(const TReportPage& page, const TPageStructure& structure, int* faultLine)
{
    CollectAggregates(page, structure, faultLine);
}
