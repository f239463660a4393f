/*
 * Finds the aggregate calls written in a template page's memos and turns each into a slot. A slot
 * names the band that shows the call, the data band whose rows feed it and its parsed argument;
 * TAggregateValue keeps the running value for one slot. CollectAggregates builds a TCollector,
 * which first maps every group footer to its data band and notes the first data band. It then
 * walks every band, object and expression, and Add checks each call and keeps one slot per
 * distinct key. TPageAggregates::Find later returns that slot's index for the same band, name and
 * arguments.
 */
#include "platform/report/report_aggregates.h"

#include <QRegularExpression>

#include "platform/expr/expr_operations.h"
#include "platform/report/report_error.h"

// Only exact upper-case names match, so "sum" returns false; on false kind is left as it was.
bool AggregateKindFromName(const QString& upperName, TAggregateKind& kind)
{
    if (upperName == QLatin1String("SUM"))
        kind = TAggregateKind::Sum;
    else if (upperName == QLatin1String("COUNT"))
        kind = TAggregateKind::Count;
    else if (upperName == QLatin1String("MIN"))
        kind = TAggregateKind::Min;
    else if (upperName == QLatin1String("MAX"))
        kind = TAggregateKind::Max;
    else if (upperName == QLatin1String("AVG"))
        kind = TAggregateKind::Avg;
    else
        return false;
    return true;
}

void TAggregateValue::Add(const TExprValue& value)
{
    // Rows counts every call, empty values included, and is what COUNT returns; Values counts only
    // non-empty values and is the divisor for AVG.
    ++Rows;
    if (value.IsEmpty())
        return;
    // Texts and dates take part in MIN and MAX as they compare; SUM and AVG take numbers.
    if (Values == 0 || ExprOps::Compare(value, Min) < 0)
        Min = value;
    // The first non-empty value sets both Min and Max; later ones replace them only when they
    // compare strictly lower or higher, so of equal values the first is kept.
    if (Values == 0 || ExprOps::Compare(value, Max) > 0)
        Max = value;
    // A text adds to Sum only when ExprParseNumber reads it as a number.
    double number = 0;
    if (!value.IsString())
        Sum += value.ToNumber();
    else if (ExprParseNumber(value.ToString(), number))
        Sum += number;
    ++Values;
}

// Example: Add(2), Add(empty), Add(4) gives COUNT 3, SUM 6, AVG 3, MIN 2, MAX 4. With no non-empty
// value AVG is an empty TExprValue, and MIN and MAX stay default-constructed.
TExprValue TAggregateValue::Result(TAggregateKind kind) const
{
    switch (kind) {
    case TAggregateKind::Sum: return static_cast<double>(Sum);
    case TAggregateKind::Count: return Rows;
    case TAggregateKind::Min: return Min;
    case TAggregateKind::Max: return Max;
    case TAggregateKind::Avg: return Values == 0 ? TExprValue() : TExprValue(static_cast<double>(Sum / Values));
    }
    return {};
}

// The band's address in hex keeps calls in different bands apart, while the same call written
// twice in one band maps to one key; the arguments are taken as the raw text given.
QString TPageAggregates::Key(const TReportBand* owner, const QString& name, const QStringList& arguments)
{
    return QString::number(reinterpret_cast<quintptr>(owner), 16) + QLatin1Char('|') + name + QLatin1Char('|')
           + arguments.join(QChar(0x1f));
}

int TPageAggregates::Find(const TReportBand* owner, const QString& name, const QStringList& arguments) const
{
    // Returns -1 when no slot was collected for that call.
    return Index.value(Key(owner, name, arguments), -1);
}

namespace {

// Run moves its result out, so one collector is run only once.
class TCollector
{
public:
    TCollector(const TReportPage& page, const TPageStructure& structure, int* faultLine)
        : Page(page), FaultLine(faultLine)
    {
        MapFooters(structure.Groups);
    }

    TPageAggregates Run()
    {
        for (const TReportBand& band : Page.Bands)
            for (const auto& view : band.Objects)
                for (const TExpression& expression : view->Expressions())
                    Take(band, *view, expression);
        return std::move(Result);
    }

private:
    // Walks the groups depth first. FirstData becomes the data band of the first group that has
    // one, and each footer maps to the data band of its own group.
    void MapFooters(const std::vector<TDataGroup>& groups)
    {
        for (const TDataGroup& group : groups) {
            if (!FirstData)
                FirstData = group.Data;
            if (group.Footer)
                DataOfFooter.insert(group.Footer, group.Data);
            MapFooters(group.Children);
        }
    }

    [[noreturn]] void Fail(const TReportView& view, const QString& detail)
    {
        // FaultLine is optional; when given, it receives the object's source line before the
        // throw. The message names the object, or gives its kind when it has no name.
        if (FaultLine)
            *FaultLine = view.SourceLine;
        throw TReportSyntaxError(QStringLiteral("объект %1: %2").arg(view.Name.isEmpty() ? view.Kind() : view.Name, detail));
    }

    const TReportBand* DataBandNamed(const QString& raw) const
    {
        // Example: " 'Items' " trims and unquotes to Items, which matches a data band named ITEMS
        // or items. The first matching band of the page wins, and a band of that name that is not
        // a data band is ignored.
        QString name = raw.trimmed();
        if (name.size() >= 2 && name.startsWith(QLatin1Char('\'')) && name.endsWith(QLatin1Char('\'')))
            name = name.mid(1, name.size() - 2);
        for (const TReportBand& band : Page.Bands)
            if (IsDataBand(band.Kind) && band.Name.compare(name, Qt::CaseInsensitive) == 0)
                return &band;
        return nullptr;
    }

    void Take(const TReportBand& band, const TReportView& view, const TExpression& expression)
    {
        // Each written call whose name is an aggregate becomes a slot; other calls are ignored.
        for (const TExprCallText& call : expression.CallsWritten()) {
            TAggregateKind kind;
            if (AggregateKindFromName(call.Name, kind))
                Add(band, view, kind, call.Name, call.Arguments);
        }
        // COUNT may be written without parentheses.
        static const QRegularExpression bareCount(QStringLiteral("\\bCOUNT\\b(?!\\s*\\()"),
                                                  QRegularExpression::CaseInsensitiveOption);
        // The pattern is case-insensitive and matches COUNT as a whole word with no opening
        // parenthesis after it. COUNT(Items) is left to the loop above, while a lone count adds a
        // COUNT slot with no arguments.
        if (bareCount.match(expression.Text()).hasMatch())
            Add(band, view, TAggregateKind::Count, QStringLiteral("COUNT"), {});
    }

    void Add(const TReportBand& band, const TReportView& view, TAggregateKind kind, const QString& name,
             const QStringList& arguments)
    {
        // An aggregate needs a band that prints after its rows: any footer, the report summary or
        // the page footer.
        const bool owns = IsFooterBand(band.Kind) || band.Kind == TBandKind::ReportSummary
                          || band.Kind == TBandKind::PageFooter;
        if (!owns)
            Fail(view, QStringLiteral("функция %1 допустима только в подвале данных, итогах отчета или нижнем "
                                      "колонтитуле").arg(name));
        // COUNT takes 0 or 1 argument (the band), the others take 1 or 2 (the value, then the
        // band); the optional band is the argument at index valueArguments.
        const qsizetype valueArguments = kind == TAggregateKind::Count ? 0 : 1;
        if (arguments.size() < valueArguments || arguments.size() > valueArguments + 1)
            Fail(view, kind == TAggregateKind::Count
                           ? QStringLiteral("COUNT принимает не больше одного аргумента: имя полосы данных")
                           : QStringLiteral("%1 принимает выражение и, по желанию, имя полосы данных").arg(name));
        TAggregateSlot slot;
        slot.Kind = kind;
        slot.Owner = &band;
        if (arguments.size() > valueArguments) {
            slot.Watched = DataBandNamed(arguments[valueArguments]);
            if (!slot.Watched)
                Fail(view, QStringLiteral("%1: на странице нет полосы данных «%2»").arg(name, arguments[valueArguments]));
        } else if (IsFooterBand(band.Kind)) {
            // A footer with no band named watches its own group's data band; QHash::value gives
            // nullptr for a footer that is in no group.
            slot.Watched = DataOfFooter.value(&band);
        } else {
            // The summary and the page footer default to the first data band of the page
            // structure.
            slot.Watched = FirstData;
            if (!slot.Watched)
                Fail(view, QStringLiteral("%1: на странице нет полосы данных").arg(name));
        }
        if (valueArguments > 0)
            slot.Argument = TExpression::Parse(arguments[0]);
        // Checks and parsing run before the duplicate test, so a repeated call fails just as the
        // first would. The first slot for a key is kept, and its index is its position in Slots.
        const QString key = TPageAggregates::Key(&band, name, arguments);
        if (Result.Index.contains(key))
            return;
        Result.Index.insert(key, static_cast<int>(Result.Slots.size()));
        Result.Slots.push_back(std::move(slot));
    }

    const TReportPage& Page;
    int* FaultLine;
    QHash<const TReportBand*, const TReportBand*> DataOfFooter;
    const TReportBand* FirstData = nullptr;
    TPageAggregates Result;
};

} // namespace

TPageAggregates CollectAggregates(const TReportPage& page, const TPageStructure& structure, int* faultLine)
{
    return TCollector(page, structure, faultLine).Run();
}
