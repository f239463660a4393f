#pragma once

#include <optional>
#include <utility>
#include <vector>

#include "platform/report/prepared_report.h"
#include "platform/report/report_template.h"

// A band made for one place in the report: its objects evaluated and measured (band coordinates)
// and its height after stretching.
struct TBandInstance
{
    const TReportBand* Band = nullptr;
    double Height = 0;
    std::vector<std::unique_ptr<TReportView>> Objects;
    // Values for the page footer's aggregates, added on the page where the band lands.
    std::vector<std::pair<int, TExprValue>> PageContributions;
    int MadeOnPage = 0;
    // Made just before it was placed, so that the data sources still stand on its row.
    bool Fresh = true;
    bool Split = false;

    bool Splittable() const { return Band->Stretch && !Band->KeepTogether; }
};

// What the paginator needs from the run that feeds it.
class TPaginatorHost
{
public:
    virtual ~TPaginatorHost() = default;
    // The band made now (page header, page footer, repeated headers); none when its condition
    // says it does not print.
    virtual std::optional<TBandInstance> MakeInstance(const TReportBand& band) = 0;
    virtual void AddPageContribution(int slot, const TExprValue& value) = 0;
    // A page begins: count it, reset the page's aggregates, report progress.
    virtual void PageStarted() = 0;
    virtual int CurrentPage() const = 0;
    // The band lands on a later page than it was made on: its page numbers are evaluated again.
    virtual void Refresh(TBandInstance& instance) = 0;
};

// Places a template page's bands onto pages, in the order the run makes them: opens pages with
// their page header and the repeated headers, closes them with the page footer, moves a band
// that does not fit to the next page or splits a stretching one between text lines, keeps a
// header with the band after it and a keep-together row with its details.
class TReportPaginator
{
public:
    // output is null in the measuring pass, which only counts pages.
    TReportPaginator(const TReportPage& page, const TPageStructure& structure, TPaginatorHost& host,
                     TPreparedReport* output);

    // Opens the first page with the title and the page header in the template's order.
    void Begin();
    void Place(TBandInstance instance);
    void BeginGroup();
    void EndGroup();
    // The data band of this header has ended: it is no longer repeated.
    void PopHeader(const TReportBand* header);
    // Places what is pending and closes the last page.
    void Finish();

private:
    enum class TItemKind { Band, GroupStart, GroupEnd, PopHeader };
    struct TItem
    {
        TItemKind Kind;
        TBandInstance Instance;
        const TReportBand* Header = nullptr;
    };

    void Dispatch(TItem item);
    void Process(std::vector<TItem>& items, size_t begin, size_t end);
    static size_t GroupEnd(const std::vector<TItem>& items, size_t start);
    static double HeightOf(const std::vector<TItem>& items, size_t begin, size_t end);
    void PlaceInstance(TBandInstance instance);
    void PlaceBody(TBandInstance instance);
    double SafeCut(const TBandInstance& instance, double limit) const;
    static TBandInstance SplitOff(TBandInstance& instance, double cut);
    void Put(TBandInstance& instance, bool body);
    void OpenPage(bool withPageHeader);
    void ClosePage(bool last);
    void NewPage();
    void PutPageHeader();
    double Free() const { return BodyBottom - Y; }
    double FreshCapacity() const;

    const TReportPage& Page;
    const TPageStructure& Structure;
    TPaginatorHost& Host;
    TPreparedReport* Output;

    double Left = 0;
    double Top = 0;
    double BodyBottom = 0;
    double PageBottom = 0;
    double Y = 0;
    bool BodyEmpty = true;
    bool PageOpen = false;
    int PagesOpened = 0;
    std::vector<TItem> Buffer;
    int Depth = 0;
    std::optional<TBandInstance> Pending;
    std::vector<const TReportBand*> Headers;
};
