/*
 * Names band kinds, copies bands, sizes pages, and turns a page's flat list of bands into a tree
 * of data groups. Each kind's template tag and caption come from one table. The classifiers
 * IsDataBand, IsHeaderBand, IsFooterBand and DataLevel guide the builder. BuildPageStructure feeds
 * the bands to TStructureBuilder in template order. The builder keeps at most one title, page
 * header, page footer and summary. It pairs each data band with the header just before it and the
 * footer after it, and nests level 2 and 3 groups under the latest open group one level up.
 */
#include "platform/report/report_template.h"

#include "platform/report/report_error.h"

namespace {

struct TKindNames
{
    TBandKind Kind;
    const char* Tag;
    const char16_t* Caption;
};

// Each kind's tag as written in templates and its caption as used in messages. Lookups scan the
// table linearly.
constexpr TKindNames KindNames[] = {
    {TBandKind::ReportTitle, "report-title", u"Заголовок отчета"},
    {TBandKind::PageHeader, "page-header", u"Верхний колонтитул"},
    {TBandKind::MasterHeader, "master-header", u"Заголовок данных 1 уровня"},
    {TBandKind::MasterData, "master-data", u"Данные 1 уровня"},
    {TBandKind::MasterFooter, "master-footer", u"Подвал данных 1 уровня"},
    {TBandKind::DetailHeader, "detail-header", u"Заголовок данных 2 уровня"},
    {TBandKind::DetailData, "detail-data", u"Данные 2 уровня"},
    {TBandKind::DetailFooter, "detail-footer", u"Подвал данных 2 уровня"},
    {TBandKind::SubdetailHeader, "subdetail-header", u"Заголовок данных 3 уровня"},
    {TBandKind::SubdetailData, "subdetail-data", u"Данные 3 уровня"},
    {TBandKind::SubdetailFooter, "subdetail-footer", u"Подвал данных 3 уровня"},
    {TBandKind::PageFooter, "page-footer", u"Нижний колонтитул"},
    {TBandKind::ReportSummary, "report-summary", u"Итоги отчета"},
};

const TKindNames& NamesOf(TBandKind kind)
{
    for (const TKindNames& names : KindNames)
        if (names.Kind == kind)
            return names;
    // A kind missing from the table falls back to the first row.
    return KindNames[0];
}

} // namespace

QString BandKindTag(TBandKind kind) { return QLatin1String(NamesOf(kind).Tag); }

QString BandKindCaption(TBandKind kind) { return QString::fromUtf16(NamesOf(kind).Caption); }

bool BandKindFromTag(const QString& tag, TBandKind& kind)
{
    for (const TKindNames& names : KindNames)
        if (tag == QLatin1String(names.Tag)) {
            kind = names.Kind;
            return true;
        }
    return false;
}

bool IsDataBand(TBandKind kind)
{
    return kind == TBandKind::MasterData || kind == TBandKind::DetailData || kind == TBandKind::SubdetailData;
}

bool IsHeaderBand(TBandKind kind)
{
    return kind == TBandKind::MasterHeader || kind == TBandKind::DetailHeader || kind == TBandKind::SubdetailHeader;
}

bool IsFooterBand(TBandKind kind)
{
    return kind == TBandKind::MasterFooter || kind == TBandKind::DetailFooter || kind == TBandKind::SubdetailFooter;
}

int DataLevel(TBandKind kind)
{
    switch (kind) {
    case TBandKind::MasterHeader:
    case TBandKind::MasterData:
    case TBandKind::MasterFooter: return 1;
    case TBandKind::DetailHeader:
    case TBandKind::DetailData:
    case TBandKind::DetailFooter: return 2;
    case TBandKind::SubdetailHeader:
    case TBandKind::SubdetailData:
    case TBandKind::SubdetailFooter: return 3;
    default: return 0;
    }
}

// Objects are deep-copied through Clone, so the copy owns its own views. Every other field is
// copied as a value.
TReportBand::TReportBand(const TReportBand& other)
    : Kind(other.Kind), Name(other.Name), Height(other.Height), Stretch(other.Stretch),
      StartNewPage(other.StartNewPage), KeepTogether(other.KeepTogether), Repeat(other.Repeat),
      PrintIfEmpty(other.PrintIfEmpty), OnFirstPage(other.OnFirstPage), OnLastPage(other.OnLastPage),
      Source(other.Source), Rows(other.Rows), PrintIf(other.PrintIf), PrintIfExpression(other.PrintIfExpression),
      SourceLine(other.SourceLine)
{
    Objects.reserve(other.Objects.size());
    for (const auto& view : other.Objects)
        Objects.push_back(view->Clone());
}

TReportBand& TReportBand::operator=(const TReportBand& other)
{
    if (this != &other)
        *this = TReportBand(other);
    return *this;
}

QString TReportBand::Title() const
{
    // Gives the caption alone, or the caption followed by a blank and the name.
    return Name.isEmpty() ? BandKindCaption(Kind) : BandKindCaption(Kind) + QLatin1Char(' ') + Name;
}

QSizeF TReportPage::SizeMm() const
{
    // Standard papers are measured portrait, and landscape swaps the sides: A4 210×297 becomes
    // 297×210. A custom size is taken as stored.
    const QSizeF portrait = Paper == QPageSize::Custom ? CustomSize : QPageSize(Paper).size(QPageSize::Millimeter);
    return Landscape ? portrait.transposed() : portrait;
}

QPageSize TReportPage::PageSize() const
{
    // Unlike SizeMm, orientation is not applied here.
    if (Paper == QPageSize::Custom)
        return QPageSize(CustomSize, QPageSize::Millimeter);
    return QPageSize(Paper);
}

namespace {

// Builds the groups of one data level; `level` bands open groups, deeper bands nest.
class TStructureBuilder
{
public:
    // faultLine may be null. When it is set, it receives the line of the band that failed.
    TStructureBuilder(const TReportPage& page, int* faultLine) : Page(page), FaultLine(faultLine) {}

    TPageStructure Build()
    {
        for (const TReportBand& band : Page.Bands)
            Take(band);
        // A header still pending at the end had no data band after it.
        for (const TReportBand* header : PendingHeader)
            if (header)
                Fail(*header, QStringLiteral("за заголовком данных не следует полоса данных того же уровня"));
        return std::move(Result);
    }

private:
    [[noreturn]] void Fail(const TReportBand& band, const QString& detail)
    {
        if (FaultLine)
            *FaultLine = band.SourceLine;
        throw TReportSyntaxError(QStringLiteral("полоса «%1»: %2").arg(band.Title(), detail));
    }

    void Single(const TReportBand*& slot, const TReportBand& band)
    {
        // A second title, page header, page footer or summary on the same page fails.
        if (slot)
            Fail(band, QStringLiteral("такая полоса уже есть на этой странице"));
        slot = &band;
    }

    void Take(const TReportBand& band)
    {
        switch (band.Kind) {
        case TBandKind::ReportTitle: Single(Result.Title, band); return;
        case TBandKind::PageHeader: Single(Result.PageHeader, band); return;
        case TBandKind::PageFooter: Single(Result.PageFooter, band); return;
        case TBandKind::ReportSummary: Single(Result.Summary, band); return;
        default: break;
        }
        // The level is 0-based: master 0, detail 1, subdetail 2.
        const int level = DataLevel(band.Kind) - 1;
        // Any band at this level or above rules out deeper headers still pending. For example, a
        // detail header followed by a master footer fails here.
        for (int deeper = level + 1; deeper < 3; ++deeper)
            if (PendingHeader[deeper])
                Fail(*PendingHeader[deeper], QStringLiteral("за заголовком данных не следует полоса данных того же уровня"));
        if (IsHeaderBand(band.Kind)) {
            if (PendingHeader[level])
                Fail(band, QStringLiteral("два заголовка данных подряд"));
            // A detail or subdetail header needs an open group one level up.
            if (level > 0 && !Open[level - 1])
                Fail(band, QStringLiteral("нет полосы данных уровнем выше"));
            PendingHeader[level] = &band;
        } else if (IsDataBand(band.Kind)) {
            // A data band needs a source name, or a rows count of zero or more.
            if (band.Source.isEmpty() && band.Rows < 0)
                Fail(band, QStringLiteral("не указан источник данных (source) или число строк (rows)"));
            std::vector<TDataGroup>* siblings = &Result.Groups;
            if (level > 0) {
                if (!Open[level - 1])
                    Fail(band, QStringLiteral("нет полосы данных уровнем выше"));
                siblings = &Open[level - 1]->Children;
            }
            // Pointers into the vectors stay valid: a group's siblings grow only while the
            // groups below it are closed.
            for (int deeper = level; deeper < 3; ++deeper)
                Open[deeper] = nullptr;
            // This level's pending header becomes the group's header. The footer is attached
            // later, if one follows.
            siblings->push_back(TDataGroup{PendingHeader[level], &band, nullptr, {}});
            PendingHeader[level] = nullptr;
            Open[level] = &siblings->back();
        } else if (IsFooterBand(band.Kind)) {
            if (!Open[level])
                Fail(band, QStringLiteral("нет полосы данных того же уровня перед подвалом"));
            if (PendingHeader[level])
                Fail(band, QStringLiteral("между заголовком и подвалом нет полосы данных"));
            // A footer closes its group and every deeper one. A detail band after a master footer
            // therefore fails until a new master data band opens a group.
            Open[level]->Footer = &band;
            for (int deeper = level; deeper < 3; ++deeper)
                Open[deeper] = nullptr;
        }
    }

    const TReportPage& Page;
    int* FaultLine;
    TPageStructure Result;
    // The latest open group at each level. A null entry means no band at that level may nest under
    // it.
    TDataGroup* Open[3] = {nullptr, nullptr, nullptr};
    // A header seen at each level that is still waiting for its data band.
    const TReportBand* PendingHeader[3] = {nullptr, nullptr, nullptr};
};

} // namespace

TPageStructure BuildPageStructure(const TReportPage& page, int* faultLine)
{
    return TStructureBuilder(page, faultLine).Build();
}
