#pragma once

#include <QMarginsF>
#include <QPageSize>
#include <QString>
#include <memory>
#include <vector>

#include "platform/report/report_view.h"

enum class TBandKind {
    ReportTitle,
    PageHeader,
    MasterHeader,
    MasterData,
    MasterFooter,
    DetailHeader,
    DetailData,
    DetailFooter,
    SubdetailHeader,
    SubdetailData,
    SubdetailFooter,
    PageFooter,
    ReportSummary,
};

inline constexpr TBandKind AllBandKinds[] = {
    TBandKind::ReportTitle,  TBandKind::PageHeader,      TBandKind::MasterHeader,  TBandKind::MasterData,
    TBandKind::MasterFooter, TBandKind::DetailHeader,    TBandKind::DetailData,    TBandKind::DetailFooter,
    TBandKind::SubdetailHeader, TBandKind::SubdetailData, TBandKind::SubdetailFooter, TBandKind::PageFooter,
    TBandKind::ReportSummary,
};

// The kind as templates write it ("master-data") and as the designer shows it ("Данные 1 уровня").
QString BandKindTag(TBandKind kind);
QString BandKindCaption(TBandKind kind);
bool BandKindFromTag(const QString& tag, TBandKind& kind);
bool IsDataBand(TBandKind kind);
bool IsHeaderBand(TBandKind kind);  // master, detail and sub-detail headers
bool IsFooterBand(TBandKind kind);  // master, detail and sub-detail footers
int DataLevel(TBandKind kind);      // 1 master, 2 detail, 3 sub-detail, 0 the page's own bands

// A band of a template page: a strip the full width of the page's printable area holding objects.
struct TReportBand
{
    TReportBand() = default;
    explicit TReportBand(TBandKind kind) : Kind(kind) {}
    TReportBand(const TReportBand& other);
    TReportBand& operator=(const TReportBand& other);
    TReportBand(TReportBand&&) noexcept = default;
    TReportBand& operator=(TReportBand&&) noexcept = default;

    TBandKind Kind = TBandKind::MasterData;
    QString Name;
    double Height = 10;          // mm
    bool Stretch = false;        // grows with its stretching objects, may split across pages
    bool StartNewPage = false;   // starts on a new page (data bands: every row)
    bool KeepTogether = false;   // never split; a data band keeps its row with its details
    bool Repeat = false;         // headers: printed again at the top of every further page
    bool PrintIfEmpty = false;   // data bands: header and footer even without rows
    bool OnFirstPage = true;     // page header
    bool OnLastPage = true;      // page footer
    QString Source;              // data bands: the data source's name
    int Rows = -1;               // data bands without a source: a fixed number of rows
    QString PrintIf;             // an expression; the band prints only where it is true
    TExpression PrintIfExpression;
    int SourceLine = 0;
    std::vector<std::unique_ptr<TReportView>> Objects;

    // "Данные 1 уровня MasterData1" for messages.
    QString Title() const;
};

// A page of a template: paper, margins and bands. A report made of several template pages prints
// them one after another, each from a new sheet.
struct TReportPage
{
    QPageSize::PageSizeId Paper = QPageSize::A4;
    QSizeF CustomSize;           // mm, portrait, when Paper is Custom
    bool Landscape = false;
    QMarginsF Margins{10, 10, 10, 10}; // mm
    bool TitleBeforeHeader = true;
    int SourceLine = 0;
    std::vector<TReportBand> Bands;

    QSizeF SizeMm() const;        // oriented
    QPageSize PageSize() const;
    double BodyWidth() const { return SizeMm().width() - Margins.left() - Margins.right(); }
};

// A report template: the model that the XML reader builds and the writer stores, apart from
// preparing and from editing.
struct TReportTemplate
{
    QString Title;
    std::vector<TReportPage> Pages;
};

// How a page's bands nest: each data band with its header, footer and the data bands below it.
struct TDataGroup
{
    const TReportBand* Header = nullptr;
    const TReportBand* Data = nullptr;
    const TReportBand* Footer = nullptr;
    std::vector<TDataGroup> Children;
};

struct TPageStructure
{
    const TReportBand* Title = nullptr;
    const TReportBand* PageHeader = nullptr;
    const TReportBand* PageFooter = nullptr;
    const TReportBand* Summary = nullptr;
    std::vector<TDataGroup> Groups;
};

// Reads the nesting from the order of the bands: a detail band belongs to the master band above
// it, a header to the data band below it, a footer to the data band above it. Throws
// TReportSyntaxError with the band's line for a band that fits nowhere.
TPageStructure BuildPageStructure(const TReportPage& page, int* faultLine = nullptr);
