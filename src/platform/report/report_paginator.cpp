/*
 * Lays out band instances on the pages of one template page, keeping a vertical cursor Y in
 * millimetres and a flag for whether the current page's body holds anything yet. Calls go Begin,
 * then Place, BeginGroup, EndGroup and PopHeader in the run's order, then Finish. Dispatch buffers
 * keep-together groups until they close. Process moves a group to a fresh page when needed, and
 * PlaceInstance holds a header in Pending until the next band. PlaceBody fits, moves or splits a
 * band and Put writes it at Y, while NewPage closes the page with its footer and opens the next
 * with the page header and repeated headers.
 */
#include "platform/report/report_paginator.h"

#include "platform/report/report_error.h"

namespace {

// Lengths closer than this are equal: a band that fits to a micrometre fits.
constexpr double Epsilon = 1e-3;

} // namespace

TReportPaginator::TReportPaginator(const TReportPage& page, const TPageStructure& structure, TPaginatorHost& host,
                                   TPreparedReport* output)
    : Page(page), Structure(structure), Host(host), Output(output)
{
    // Example: a page 297 mm tall with a 10 mm bottom margin and a 15 mm page footer gives
    // PageBottom 287 and BodyBottom 272; body bands stop at BodyBottom, and the footer goes below
    // it.
    const QSizeF size = page.SizeMm();
    Left = page.Margins.left();
    Top = page.Margins.top();
    PageBottom = size.height() - page.Margins.bottom();
    BodyBottom = PageBottom - (structure.PageFooter ? structure.PageFooter->Height : 0);
}

void TReportPaginator::Begin()
{
    // With the title first, the page opens without its header, and the header follows the title
    // only while the report is still on page 1; if the title ran onto later pages, NewPage has
    // already given them headers.
    const bool titleFirst = Structure.Title && Page.TitleBeforeHeader;
    OpenPage(!titleFirst);
    if (!Structure.Title)
        return;
    if (std::optional<TBandInstance> title = Host.MakeInstance(*Structure.Title))
        PlaceBody(std::move(*title));
    if (titleFirst && PagesOpened == 1)
        PutPageHeader();
}

void TReportPaginator::Place(TBandInstance instance)
{
    Dispatch({TItemKind::Band, std::move(instance), nullptr});
}

void TReportPaginator::BeginGroup()
{
    Dispatch({TItemKind::GroupStart, {}, nullptr});
}

void TReportPaginator::EndGroup()
{
    Dispatch({TItemKind::GroupEnd, {}, nullptr});
}

void TReportPaginator::PopHeader(const TReportBand* header)
{
    if (header)
        Dispatch({TItemKind::PopHeader, {}, header});
}

void TReportPaginator::Finish()
{
    // A header still waiting for its band is placed anyway rather than dropped.
    if (Pending) {
        TBandInstance header = std::move(*Pending);
        Pending.reset();
        PlaceBody(std::move(header));
    }
    ClosePage(true);
}

// Items of a keep-together group wait until the group is complete, so that its height is known.
void TReportPaginator::Dispatch(TItem item)
{
    // Depth is raised before the test, so the GroupStart itself goes into the buffer.
    if (item.Kind == TItemKind::GroupStart)
        ++Depth;
    if (Depth == 0) {
        std::vector<TItem> one;
        one.push_back(std::move(item));
        Process(one, 0, 1);
        return;
    }
    const bool closes = item.Kind == TItemKind::GroupEnd;
    // A buffered band was made before its group closed, after which the data sources moved on;
    // clearing Fresh keeps PlaceBody from re-evaluating it against another row.
    item.Instance.Fresh = false;
    Buffer.push_back(std::move(item));
    if (closes && --Depth == 0) {
        std::vector<TItem> items = std::move(Buffer);
        Buffer.clear();
        Process(items, 0, items.size());
    }
}

size_t TReportPaginator::GroupEnd(const std::vector<TItem>& items, size_t start)
{
    // Starting at a GroupStart sets depth to 1 at once, and the matching GroupEnd brings it back
    // to 0; with no match, the end of the list is returned.
    int depth = 0;
    for (size_t i = start; i < items.size(); ++i) {
        if (items[i].Kind == TItemKind::GroupStart)
            ++depth;
        else if (items[i].Kind == TItemKind::GroupEnd && --depth == 0)
            return i;
    }
    return items.size();
}

double TReportPaginator::HeightOf(const std::vector<TItem>& items, size_t begin, size_t end)
{
    double height = 0;
    for (size_t i = begin; i < end && i < items.size(); ++i)
        if (items[i].Kind == TItemKind::Band)
            height += items[i].Instance.Height;
    return height;
}

void TReportPaginator::Process(std::vector<TItem>& items, size_t begin, size_t end)
{
    for (size_t i = begin; i < end; ++i) {
        TItem& item = items[i];
        switch (item.Kind) {
        case TItemKind::Band: PlaceInstance(std::move(item.Instance)); break;
        case TItemKind::PopHeader:
            // A pending header of the ending band is placed now, before the band leaves the repeat
            // list.
            if (Pending && Pending->Band == item.Header) {
                TBandInstance header = std::move(*Pending);
                Pending.reset();
                PlaceBody(std::move(header));
            }
            // The last occurrence is erased; std::next(it).base() is the forward iterator to the
            // element that it points at.
            for (auto it = Headers.rbegin(); it != Headers.rend(); ++it)
                if (*it == item.Header) {
                    Headers.erase(std::next(it).base());
                    break;
                }
            break;
        case TItemKind::GroupStart: {
            const size_t close = GroupEnd(items, i);
            const double height = HeightOf(items, i + 1, close) + (Pending ? Pending->Height : 0);
            // A new page opens only when the group does not fit, the page already holds body bands
            // and the group would fit a fresh page; a taller group stays and breaks where it must.
            // Example: 80 mm needed, 50 mm free and a fresh capacity of 240 mm give a new page.
            if (height > Free() + Epsilon && !BodyEmpty && height <= FreshCapacity() + Epsilon)
                NewPage();
            Process(items, i + 1, close);
            // Inner groups get the same test when they are reached; the loop's increment then
            // steps past this GroupEnd.
            i = close;
            break;
        }
        case TItemKind::GroupEnd: break;
        }
    }
}

void TReportPaginator::PlaceInstance(TBandInstance instance)
{
    // Only one header waits at a time, so an earlier pending one is placed first.
    if (IsHeaderBand(instance.Band->Kind)) {
        // A header waits for the band after it, so that it never stands alone at a page's foot.
        if (Pending) {
            TBandInstance earlier = std::move(*Pending);
            Pending.reset();
            PlaceBody(std::move(earlier));
        }
        Pending = std::move(instance);
        return;
    }
    // The forced break happens only on a page that already has body, so it never leaves a blank
    // page.
    if (instance.Band->StartNewPage && !BodyEmpty)
        NewPage();
    if (Pending) {
        TBandInstance header = std::move(*Pending);
        Pending.reset();
        const double need = header.Height + instance.Height;
        if (need > Free() + Epsilon && !BodyEmpty && need <= FreshCapacity() + Epsilon)
            NewPage();
        PlaceBody(std::move(header));
    }
    PlaceBody(std::move(instance));
}

void TReportPaginator::PlaceBody(TBandInstance instance)
{
    for (;;) {
        // Only a band made on an earlier page is refreshed; split pieces keep the values of the
        // page where they began.
        if (instance.Fresh && !instance.Split && instance.MadeOnPage != Host.CurrentPage()) {
            Host.Refresh(instance);
            instance.MadeOnPage = Host.CurrentPage();
        }
        if (instance.Height <= Free() + Epsilon) {
            Put(instance, true);
            return;
        }
        if (!instance.Splittable()) {
            if (!BodyEmpty) {
                NewPage();
                continue;
            }
            // Taller than a whole page and not to be split: it runs over the page's foot.
            Put(instance, true);
            return;
        }
        // Example: a 100 mm band with 40 mm free and a safe cut of 38 puts 38 mm here, opens a new
        // page and loops with the 62 mm rest.
        double cut = SafeCut(instance, Free());
        if (cut <= Epsilon) {
            if (!BodyEmpty) {
                NewPage();
                continue;
            }
            // Not even one line fits an empty page: cut through it, so that the report goes on.
            cut = Free();
        }
        TBandInstance rest = SplitOff(instance, cut);
        Put(instance, true);
        NewPage();
        instance = std::move(rest);
    }
}

double TReportPaginator::SafeCut(const TBandInstance& instance, double limit) const
{
    double cut = limit;
    // Lowering the cut for one object can make it cross another, so passes repeat until none
    // lowers it; the cut never rises.
    for (bool lowered = true; lowered && cut > Epsilon;) {
        lowered = false;
        for (const auto& view : instance.Objects) {
            const QRectF& g = view->Geometry;
            if (g.top() < cut - Epsilon && g.bottom() > cut + Epsilon) {
                const double safe = view->SafeCut(cut);
                if (safe < cut - Epsilon) {
                    cut = safe;
                    lowered = true;
                }
            }
        }
    }
    return cut;
}

TBandInstance TReportPaginator::SplitOff(TBandInstance& instance, double cut)
{
    TBandInstance rest;
    rest.Band = instance.Band;
    // Page contributions stay with the upper part, so they count on the page where the band began.
    rest.Height = instance.Height - cut;
    rest.Split = instance.Split = true;
    std::vector<std::unique_ptr<TReportView>> kept;
    for (auto& view : instance.Objects) {
        const QRectF g = view->Geometry;
        // Objects wholly above the cut stay, and objects wholly below move up by cut into the
        // rest; an object crossing the cut is split, and SplitAt gives its lower part to the rest.
        if (g.bottom() <= cut + Epsilon) {
            kept.push_back(std::move(view));
        } else if (g.top() >= cut - Epsilon) {
            view->Geometry.translate(0, -cut);
            rest.Objects.push_back(std::move(view));
        } else {
            rest.Objects.push_back(view->SplitAt(cut));
            kept.push_back(std::move(view));
        }
    }
    instance.Objects = std::move(kept);
    instance.Height = cut;
    return rest;
}

void TReportPaginator::Put(TBandInstance& instance, bool body)
{
    for (auto& view : instance.Objects) {
        // Band coordinates become page coordinates; in the measuring pass the objects are simply
        // dropped.
        view->Geometry.translate(Left, Y);
        if (Output)
            Output->Pages.back().Objects.push_back(std::move(view));
    }
    instance.Objects.clear();
    Y += instance.Height;
    // The page header and footer pass false, so they never count as body.
    if (body)
        BodyEmpty = false;
    // Contributions go to the page that is current now and are then cleared, so each is added
    // once.
    for (const auto& [slot, value] : instance.PageContributions)
        Host.AddPageContribution(slot, value);
    instance.PageContributions.clear();
    if (IsHeaderBand(instance.Band->Kind) && instance.Band->Repeat)
        Headers.push_back(instance.Band);
}

void TReportPaginator::PutPageHeader()
{
    const TReportBand* header = Structure.PageHeader;
    if (!header || (PagesOpened == 1 && !header->OnFirstPage))
        return;
    if (std::optional<TBandInstance> instance = Host.MakeInstance(*header))
        Put(*instance, false);
}

void TReportPaginator::OpenPage(bool withPageHeader)
{
    // The count rises before the page header is put, so PutPageHeader can tell the first page.
    ++PagesOpened;
    Host.PageStarted();
    if (Output) {
        TPreparedPage& page = Output->Pages.emplace_back();
        page.Paper = Page.PageSize();
        page.Landscape = Page.Landscape;
        page.SizeMm = Page.SizeMm();
    }
    PageOpen = true;
    Y = Top;
    if (withPageHeader)
        PutPageHeader();
    for (const TReportBand* header : Headers)
        if (std::optional<TBandInstance> instance = Host.MakeInstance(*header)) {
            // Printed again, it is already on the list of repeated headers: not through Put.
            for (auto& view : instance->Objects) {
                view->Geometry.translate(Left, Y);
                if (Output)
                    Output->Pages.back().Objects.push_back(std::move(view));
            }
            Y += instance->Height;
        }
    BodyEmpty = true;
    // Checked after all the headers: a page with under 1 mm of body left rejects the template.
    if (Free() < 1)
        throw TReportSyntaxError(QStringLiteral("на странице не остается места для данных: колонтитулы и "
                                                "повторяемые заголовки занимают ее целиком"));
}

void TReportPaginator::ClosePage(bool last)
{
    // A second call returns at once, so closing twice adds no second footer.
    if (!PageOpen)
        return;
    PageOpen = false;
    const TReportBand* footer = Structure.PageFooter;
    if (!footer || (last && !footer->OnLastPage))
        return;
    std::optional<TBandInstance> instance = Host.MakeInstance(*footer);
    if (!instance)
        return;
    // The footer's bottom meets PageBottom, below BodyBottom.
    Y = PageBottom - instance->Height;
    Put(*instance, false);
}

void TReportPaginator::NewPage()
{
    ClosePage(false);
    OpenPage(true);
}

double TReportPaginator::FreshCapacity() const
{
    // Uses the bands' template heights, not stretched instances. Example: BodyBottom 272, Top 10,
    // a 15 mm page header and one repeated 8 mm header give 239 mm.
    double used = 0;
    if (Structure.PageHeader)
        used += Structure.PageHeader->Height;
    for (const TReportBand* header : Headers)
        used += header->Height;
    return BodyBottom - Top - used;
}
