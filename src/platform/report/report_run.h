/*
 * Declares TReportRun, which prepares a report in one pass. As a TReportEvaluator it evaluates
 * expressions for views. Privately, as a TPaginatorHost, it builds band instances and receives
 * page starts and per-page contributions from the paginator. A run takes the page total known so
 * far and whether to keep pages, and Execute then walks each template page once.
 */
#pragma once

#include <QHash>
#include <memory>
#include <vector>

#include "platform/report/report.h"
#include "platform/report/report_aggregates.h"
#include "platform/report/report_paginator.h"

// One pass of preparing a report: walks the data sources band by band, evaluates and measures
// every band it prints and hands it to the paginator. The first of two passes (for TOTALPAGES)
// only counts pages.
class TReportRun : public TReportEvaluator, private TPaginatorHost
{
public:
    TReportRun(TReport& report, int totalPages, bool keepPages);
    ~TReportRun() override;

    TPreparedReport Execute();
    // The number of pages started so far in this run.
    int Pages() const { return PageNumber; }

    TExprValue Evaluate(const TExpression& expression) override;
    TExprValue EvaluateText(const QString& text);

    // A runaway data source stops here.
    static constexpr qint64 MaxRows = 10'000'000;

private:
    // Expression context that reads the run's state through a back reference to the run.
    class TContext : public TExprContext
    {
    public:
        explicit TContext(TReportRun& run) : Run(run) {}
        bool Variable(const QString& name, TExprValue& value) const override;
        bool Function(const QString& name, std::span<const TExprValue> arguments, TExprValue& result) const override;
        bool WantsRawArguments(const QString& name) const override;

    private:
        TReportRun& Run;
    };

    // One open group on the Active stack, holding the number of rows it has printed under its
    // current parent.
    struct TActiveGroup
    {
        const TDataGroup* Group;
        int Line;
    };

    void RunPage(const TReportPage& page);
    void RunGroup(const TDataGroup& group);
    void AddRow(const TReportBand& data, TBandInstance& instance);
    void ResetOwnedBy(const TReportBand* owner);
    TReportDataSource& SourceOf(const TReportBand& band);
    int Line() const;
    const std::vector<int>& PrepareOrder(const TReportBand& band);
    [[noreturn]] void Fail(const TReportBand& band, const TReportView* view, const QString& detail) const;

    std::optional<TBandInstance> MakeInstance(const TReportBand& band) override;
    void AddPageContribution(int slot, const TExprValue& value) override;
    void PageStarted() override;
    int CurrentPage() const override { return PageNumber; }
    void Refresh(TBandInstance& instance) override;

    TReport& Report;
    // The run that was in Report.Running before this one. It is restored on destruction.
    TReportRun* Outer;
    int TotalPages;
    bool KeepPages;
    TContext Context;
    TPreparedReport Output;
    int PageNumber = 0;
    qint64 Rows = 0;
    TReportPaginator* Paginator = nullptr;
    TPageAggregates Aggregates;
    // Parallel to Aggregates.Slots: Values[i] accumulates slot i.
    std::vector<TAggregateValue> Values;
    // The band whose expressions are being evaluated. It is set only through TBandScope.
    const TReportBand* CurrentBand = nullptr;
    std::vector<TActiveGroup> Active;
    // Row counters for bands without a found data source, one per band, kept for the whole run.
    QHash<const TReportBand*, std::shared_ptr<TReportRowsSource>> RowSources;
    // Cached preparation order of each band's objects.
    QHash<const TReportBand*, std::vector<int>> Orders;
    TExpressionCache Cache;
};
