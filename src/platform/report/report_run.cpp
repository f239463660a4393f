/*
 * Runs one preparation pass of a report template. For each template page it builds the band
 * structure and the aggregate slots, then walks the data groups depth-first. Each printable band
 * becomes a TBandInstance that is handed to a TReportPaginator. The run is both the expression
 * context (page, line, aggregates, IIF, user hooks) and the paginator's host, which calls back for
 * page starts, per-page contributions and refreshes. CurrentBand and the Active stack record which
 * band is being evaluated, so aggregates and LINE resolve against it. Constructing a run registers
 * it in Report.Running, and destroying it restores the outer run.
 */
#include "platform/report/report_run.h"

#include <QDate>
#include <QTime>

#include "platform/report/report_error.h"

namespace {

// Restores the band being prepared when a nested preparation (a page footer made while a data
// band is placed) ends.
class TBandScope
{
public:
    // Saves the slot's value and points the slot at band. The destructor puts the saved value
    // back, so scopes nest like a stack.
    TBandScope(const TReportBand*& slot, const TReportBand* band) : Slot(slot), Saved(slot) { Slot = band; }
    ~TBandScope() { Slot = Saved; }
    TBandScope(const TBandScope&) = delete;
    TBandScope& operator=(const TBandScope&) = delete;

private:
    const TReportBand*& Slot;
    const TReportBand* Saved;
};

// A view without a name is reported by its kind.
QString NameOf(const TReportView& view) { return view.Name.isEmpty() ? view.Kind() : view.Name; }

} // namespace

TReportRun::TReportRun(TReport& report, int totalPages, bool keepPages)
    : Report(report), Outer(report.Running), TotalPages(totalPages), KeepPages(keepPages),
      Context(*this)
{
    // Report.Running points at the innermost run. Outer keeps the previous value so that nested
    // runs unwind in order.
    Report.Running = this;
}

TReportRun::~TReportRun()
{
    Report.Running = Outer;
}

TPreparedReport TReportRun::Execute()
{
    // All template pages feed one output. Pages reach it only when KeepPages is set.
    Output.Title = Report.Template().Title;
    for (const TReportPage& page : Report.Template().Pages)
        RunPage(page);
    return std::move(Output);
}

void TReportRun::RunPage(const TReportPage& page)
{
    // faultLine starts at the page's line. The builders move it to the failing band's line, so a
    // syntax error is reported where it happened.
    int faultLine = page.SourceLine;
    TPageStructure structure;
    try {
        structure = BuildPageStructure(page, &faultLine);
        Aggregates = CollectAggregates(page, structure, &faultLine);
    } catch (const TReportSyntaxError& e) {
        throw TReportError(Report.TemplateName(), faultLine, 0, {}, e.Message());
    }
    // Each slot gets one fresh accumulator for each template page.
    Values.assign(Aggregates.Slots.size(), TAggregateValue());
    // With KeepPages false the paginator gets no output, so this pass only counts pages through
    // PageStarted.
    TReportPaginator paginator(page, structure, *this, KeepPages ? &Output : nullptr);
    // Paginator points at this local only while the page runs. It is set back to null afterwards
    // and after a syntax error.
    Paginator = &paginator;
    try {
        paginator.Begin();
        for (const TDataGroup& group : structure.Groups)
            RunGroup(group);
        // The summary is made only after every group of the page has run.
        if (structure.Summary)
            if (std::optional<TBandInstance> summary = MakeInstance(*structure.Summary))
                paginator.Place(std::move(*summary));
        paginator.Finish();
    } catch (const TReportSyntaxError& e) {
        Paginator = nullptr;
        throw TReportError(Report.TemplateName(), page.SourceLine, 0, QStringLiteral("страница"), e.Message());
    }
    Paginator = nullptr;
}

void TReportRun::RunGroup(const TDataGroup& group)
{
    const TReportBand& data = *group.Data;
    TReportDataSource& source = SourceOf(data);
    {
        // The source moves with the data band as the current band, as it does for Next below. The
        // scope ends before the empty check.
        TBandScope scope(CurrentBand, &data);
        source.First();
    }
    // An empty source skips the whole group, header and footer included. When PrintIfEmpty is set,
    // the header and footer still print, with no rows between them.
    if (source.Eof() && !data.PrintIfEmpty)
        return;
    Active.push_back({&group, 0});
    if (group.Header)
        if (std::optional<TBandInstance> header = MakeInstance(*group.Header))
            Paginator->Place(std::move(*header));
    while (!source.Eof()) {
        // Rows counts across every group of the run. With MaxRows = 10,000,000, the 10,000,001st
        // row fails.
        if (++Rows > MaxRows)
            Fail(data, nullptr, QStringLiteral("источник данных выдал больше %1 строк").arg(MaxRows));
        // Progress is reported every 1000 rows as well as at each page start. A false reply
        // cancels the run.
        if (Rows % 1000 == 0 && Report.OnProgress && !Report.OnProgress(PageNumber))
            throw TReportCancelled();
        // Line numbers the printed rows of this group instance from 1. The increment is undone
        // below when print-if hides the row.
        ++Active.back().Line;
        if (std::optional<TBandInstance> row = MakeInstance(data)) {
            // Aggregates take the row before it is placed. Per-page contributions are stored on
            // the instance for the paginator, and running totals go straight into Values.
            AddRow(data, *row);
            // KeepTogether brackets the row together with all of its child groups, so the
            // paginator receives them as one block.
            if (data.KeepTogether)
                Paginator->BeginGroup();
            Paginator->Place(std::move(*row));
            for (const TDataGroup& child : group.Children)
                RunGroup(child);
            if (data.KeepTogether)
                Paginator->EndGroup();
        } else {
            --Active.back().Line; // a row that does not print takes no number
        }
        // This scope lasts to the end of the loop body, so Next also runs with the data band
        // current.
        TBandScope scope(CurrentBand, &data);
        source.Next();
    }
    if (group.Footer) {
        if (std::optional<TBandInstance> footer = MakeInstance(*group.Footer))
            Paginator->Place(std::move(*footer));
        // Aggregates owned by this footer restart. The next instance of the group, under the next
        // parent row, then counts from zero.
        ResetOwnedBy(group.Footer);
    }
    Paginator->PopHeader(group.Header);
    Active.pop_back();
}

void TReportRun::AddRow(const TReportBand& data, TBandInstance& instance)
{
    TBandScope scope(CurrentBand, &data);
    // Only slots that watch this data band take the row. Count evaluates nothing and adds a
    // default value.
    for (size_t i = 0; i < Aggregates.Slots.size(); ++i) {
        const TAggregateSlot& slot = Aggregates.Slots[i];
        if (slot.Watched != &data)
            continue;
        TExprValue value;
        if (slot.Kind != TAggregateKind::Count) {
            try {
                value = slot.Argument.Evaluate(Context);
            } catch (const TError& e) {
                Fail(data, nullptr, QStringLiteral("аргумент агрегата [%1]: %2").arg(slot.Argument.Text(), e.Message()));
            }
        }
        // Per-page slots are held on the instance until the row lands on a page. All other slots
        // accumulate immediately.
        if (slot.PerPage())
            instance.PageContributions.emplace_back(static_cast<int>(i), value);
        else
            Values[i].Add(value);
    }
}

void TReportRun::ResetOwnedBy(const TReportBand* owner)
{
    for (size_t i = 0; i < Aggregates.Slots.size(); ++i)
        if (Aggregates.Slots[i].Owner == owner)
            Values[i].Reset();
}

void TReportRun::AddPageContribution(int slot, const TExprValue& value)
{
    Values[static_cast<size_t>(slot)].Add(value);
}

void TReportRun::PageStarted()
{
    // Page numbers keep rising across all template pages of the run. Past TReport::MaxPages the
    // run stops with an error.
    ++PageNumber;
    if (PageNumber > TReport::MaxPages)
        throw TReportError(Report.TemplateName(), 0, 0, {},
                           QStringLiteral("отчет вышел больше %1 страниц: похоже, источник данных не кончается")
                               .arg(TReport::MaxPages));
    if (Report.OnProgress && !Report.OnProgress(PageNumber))
        throw TReportCancelled();
    // Per-page aggregates start empty on every new page.
    for (size_t i = 0; i < Aggregates.Slots.size(); ++i)
        if (Aggregates.Slots[i].PerPage())
            Values[i].Reset();
}

TReportDataSource& TReportRun::SourceOf(const TReportBand& band)
{
    // A named source is looked up first in the report, then through OnFindDataSource. If neither
    // has it, a band with rows >= 0 falls back to a row counter, and a band without a rows count
    // fails.
    if (!band.Source.isEmpty()) {
        if (TReportDataSource* source = Report.DataSource(band.Source))
            return *source;
        if (Report.OnFindDataSource)
            if (TReportDataSource* source = Report.OnFindDataSource(band.Source))
                return *source;
        if (band.Rows < 0)
            Fail(band, nullptr, QStringLiteral("источник данных «%1» не найден").arg(band.Source));
    }
    // One rows source per band is created on first use and reused for every run of that band's
    // group, with First called each time. A negative Rows counts as zero.
    std::shared_ptr<TReportRowsSource>& rows = RowSources[&band];
    if (!rows)
        rows = std::make_shared<TReportRowsSource>(std::max(0, band.Rows));
    return *rows;
}

int TReportRun::Line() const
{
    // Searches from the innermost active group for the one whose data, header or footer band is
    // current. For example, with master row 3 and detail row 5 open, the master data band sees 3.
    // Otherwise the innermost group's line is used, or 0 outside any group.
    for (auto it = Active.rbegin(); it != Active.rend(); ++it) {
        const TDataGroup& g = *it->Group;
        if (g.Data == CurrentBand || g.Header == CurrentBand || g.Footer == CurrentBand)
            return it->Line;
    }
    return Active.empty() ? 0 : Active.back().Line;
}

// Objects with expressions are prepared first: their functions may change what other objects
// show (the logo a function loads into a picture of the same band).
const std::vector<int>& TReportRun::PrepareOrder(const TReportBand& band)
{
    // The order is built once per band and cached for the rest of the run.
    auto found = Orders.find(&band);
    if (found != Orders.end())
        return found.value();
    std::vector<int> order;
    // Pass 0 takes the objects that have expressions and pass 1 takes the rest, each in template
    // order. For example, [text, picture with expression, line] gives the order 1, 0, 2.
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < band.Objects.size(); ++i)
            if (band.Objects[i]->Expressions().empty() == (pass == 1))
                order.push_back(static_cast<int>(i));
    return Orders.insert(&band, std::move(order)).value();
}

std::optional<TBandInstance> TReportRun::MakeInstance(const TReportBand& band)
{
    TBandScope scope(CurrentBand, &band);
    // A false print-if yields no instance. Cancellation passes through unchanged, and any other
    // evaluation error becomes a report error that names the band.
    if (!band.PrintIf.isEmpty()) {
        try {
            if (!band.PrintIfExpression.Evaluate(Context).ToBool())
                return std::nullopt;
        } catch (const TReportCancelled&) {
            throw;
        } catch (const TError& e) {
            Fail(band, nullptr, QStringLiteral("условие печати (print-if): %1").arg(e.Message()));
        }
    }
    TBandInstance instance;
    instance.Band = &band;
    instance.Height = band.Height;
    instance.MadeOnPage = PageNumber;
    // Prepared views are stored at their template index, so the instance keeps template order even
    // though they were prepared in PrepareOrder's order. Hidden objects leave null gaps, which are
    // skipped below.
    std::vector<std::unique_ptr<TReportView>> prepared(band.Objects.size());
    for (const int index : PrepareOrder(band)) {
        const TReportView& design = *band.Objects[static_cast<size_t>(index)];
        try {
            // Each printed object is a fresh clone prepared against this run. OnBeforePrint sees
            // it only after it has been prepared.
            if (!design.PrintIf.isEmpty() && !design.PrintIfExpression.Evaluate(Context).ToBool())
                continue;
            std::unique_ptr<TReportView> view = design.Clone();
            view->Prepare(*this);
            if (Report.OnBeforePrint)
                Report.OnBeforePrint(*view);
            prepared[static_cast<size_t>(index)] = std::move(view);
        } catch (const TReportCancelled&) {
            throw;
        } catch (const TReportError&) {
            throw;
        } catch (const std::exception& e) {
            Fail(band, &design, ErrorText(e));
        }
    }
    // A stretching band grows by the largest extra height any stretching object needs, and every
    // stretching object grows by that same amount. For example, a 10 mm band with objects needing
    // 4 and 7 mm more becomes 17 mm, and both objects grow by 7.
    double growth = 0;
    if (band.Stretch)
        for (const auto& view : prepared)
            if (view && view->Stretch)
                growth = std::max(growth, view->NeededHeight() - view->Geometry.height());
    instance.Height += growth;
    instance.Objects.reserve(prepared.size());
    for (auto& view : prepared) {
        if (!view)
            continue;
        if (growth > 0 && view->Stretch)
            view->Geometry.setHeight(view->Geometry.height() + growth);
        instance.Objects.push_back(std::move(view));
    }
    return instance;
}

void TReportRun::Refresh(TBandInstance& instance)
{
    // Re-prepares each object of a placed instance with the instance's own band as the current
    // band. This is a host callback.
    TBandScope scope(CurrentBand, instance.Band);
    for (const auto& view : instance.Objects) {
        try {
            view->Reprepare(*this);
        } catch (const TReportCancelled&) {
            throw;
        } catch (const std::exception& e) {
            Fail(*instance.Band, view.get(), ErrorText(e));
        }
    }
}

// Always throws. The place names the object and the band, or the band alone, and the line is the
// object's line when there is an object.
void TReportRun::Fail(const TReportBand& band, const TReportView* view, const QString& detail) const
{
    const QString place = view ? QStringLiteral("объект %1, полоса %2").arg(NameOf(*view), band.Title())
                               : QStringLiteral("полоса %1").arg(band.Title());
    throw TReportError(Report.TemplateName(), view ? view->SourceLine : band.SourceLine, 0, place, detail);
}

TExprValue TReportRun::Evaluate(const TExpression& expression)
{
    return expression.Evaluate(Context);
}

TExprValue TReportRun::EvaluateText(const QString& text)
{
    // Text expressions go through the expression cache and are evaluated in this run's context.
    return Cache.Evaluate(text, Context);
}

bool TReportRun::TContext::Variable(const QString& name, TExprValue& value) const
{
    // Built-in names match in any letter case. Other names go to OnGetValue, and without that hook
    // the name is unknown.
    const QString upper = name.toUpper();
    if (upper == QLatin1String("PAGE"))
        value = Run.PageNumber;
    else if (upper == QLatin1String("TOTALPAGES"))
        value = Run.TotalPages;
    else if (upper == QLatin1String("LINE"))
        value = Run.Line();
    else if (upper == QLatin1String("DATE"))
        value = TExprValue::FromDate(QDate::currentDate());
    else if (upper == QLatin1String("TIME"))
        value = QTime::currentTime().toString(QStringLiteral("hh:mm:ss"));
    else
        return Run.Report.OnGetValue && Run.Report.OnGetValue(name, value);
    return true;
}

bool TReportRun::TContext::Function(const QString& name, std::span<const TExprValue> arguments,
                                    TExprValue& result) const
{
    TAggregateKind kind;
    if (AggregateKindFromName(name, kind)) {
        // Aggregate arguments are turned into texts. The current band, the name and those texts
        // together find the slot collected for this page; without a matching slot the call is an
        // error.
        QStringList texts;
        for (const TExprValue& argument : arguments)
            texts << argument.ToString();
        const int slot = Run.Aggregates.Find(Run.CurrentBand, name, texts);
        if (slot < 0)
            throw TExprError(QStringLiteral("функция %1 считается только в подвале данных, итогах отчета или нижнем "
                                            "колонтитуле").arg(name));
        result = Run.Values[static_cast<size_t>(slot)].Result(kind);
        return true;
    }
    if (name == QLatin1String("IIF")) {
        if (arguments.size() != 3)
            throw TExprError(QStringLiteral("IIF принимает три аргумента: условие, значение «да» и значение «нет»"));
        // IIF returns its second or third argument depending on the truth of its first.
        result = arguments[0].ToBool() ? arguments[1] : arguments[2];
        return true;
    }
    // User functions receive their arguments as text. A false reply falls through to the rules
    // below.
    if (Run.Report.OnUserFunction) {
        QStringList texts;
        for (const TExprValue& argument : arguments)
            texts << argument.ToString();
        if (Run.Report.OnUserFunction(name, texts, result))
            return true;
    }
    // An unknown name called without arguments evaluates to an empty value. With arguments,
    // returning false leaves it unknown.
    if (arguments.empty()) {
        result = TExprValue(); // a name nobody knows has no value
        return true;
    }
    return false;
}

bool TReportRun::TContext::WantsRawArguments(const QString& name) const
{
    return name != QLatin1String("IIF");
}
