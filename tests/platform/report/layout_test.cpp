/*
 * Checks how a prepared report lays its bands out on pages. Unless a test passes other page
 * attributes, it uses the fixture's 100 x 100 mm page with 10 mm margins. Each test registers its
 * list sources with Source, builds the inner XML of one page from TplBand and TplMemo, loads it,
 * and calls Prepare. It then reads the pages back through the memo texts and tops that Texts,
 * AllTexts, Memo and TopOf find. Expected positions are page coordinates in millimetres, so every
 * top already includes the 10 mm top margin.
 */
#include <gtest/gtest.h>

#include "platform/report/report_error.h"
#include "report_fixture.h"

namespace {

class LayoutTest : public TReportFixture
{
};

// Title, page header, master header, rows, master footer, summary and page footer, each where it
// belongs: one under the other from the top margin, the page footer at the foot of the body.
TEST_F(LayoutTest, BandsFollowTheirOrderOnAPage)
{
    // Two rows give two data bands of 5 mm each, so the tops of A and B differ by exactly the band
    // height.
    Source(QStringLiteral("Items"), {QStringLiteral("A"), QStringLiteral("B")});
    // The bands' heights differ from one another, so each top below can be traced to a single sum:
    // title 10, + 2 gives head 12, + 3 gives header 15, + 4 gives A 19, + 5 gives B 24, + 5 gives
    // footer 29, + 8 gives summary 37.
    Load(TplBand(QStringLiteral("report-title"), 2, TplMemo(QStringLiteral("title")))
         + TplBand(QStringLiteral("page-header"), 3, TplMemo(QStringLiteral("head")))
         + TplBand(QStringLiteral("master-header"), 4, TplMemo(QStringLiteral("header")))
         + TplBand(QStringLiteral("master-data"), 5, TplMemo(QStringLiteral("[Items]")), QStringLiteral("source=\"Items\""))
         + TplBand(QStringLiteral("master-footer"), 8, TplMemo(QStringLiteral("footer")))
         + TplBand(QStringLiteral("report-summary"), 7, TplMemo(QStringLiteral("summary")))
         + TplBand(QStringLiteral("page-footer"), 6, TplMemo(QStringLiteral("foot"))));
    const TPreparedReport report = Prepare();
    ASSERT_EQ(report.PageCount(), 1);
    const TPreparedPage& page = report.Pages[0];
    // Texts follows the page's object order, and the page footer's memo comes last there.
    EXPECT_EQ(Texts(page), (QStringList{"title", "head", "header", "A", "B", "footer", "summary", "foot"}));
    EXPECT_DOUBLE_EQ(TopOf(page, "title"), 10);
    EXPECT_DOUBLE_EQ(TopOf(page, "head"), 12);
    EXPECT_DOUBLE_EQ(TopOf(page, "header"), 15);
    EXPECT_DOUBLE_EQ(TopOf(page, "A"), 19);
    EXPECT_DOUBLE_EQ(TopOf(page, "B"), 24);
    EXPECT_DOUBLE_EQ(TopOf(page, "footer"), 29);
    EXPECT_DOUBLE_EQ(TopOf(page, "summary"), 37);
    // The page footer is placed against the foot of the body rather than after the summary, which
    // ends at 44.
    EXPECT_DOUBLE_EQ(TopOf(page, "foot"), 84); // 100 - 10 margin - 6
    // The memo's left of 0 inside its band lands at the 10 mm left margin.
    EXPECT_DOUBLE_EQ(Memo(page, "A")->Geometry.left(), 10);
}

TEST_F(LayoutTest, PageHeaderComesFirstWhenTheTemplateSaysSo)
{
    // The second argument replaces the fixture's whole page attribute string, so size and margins
    // are repeated beside title-before-header.
    Load(TplBand(QStringLiteral("report-title"), 2, TplMemo(QStringLiteral("title")))
             + TplBand(QStringLiteral("page-header"), 3, TplMemo(QStringLiteral("head"))),
         QStringLiteral("size=\"100x100\" margins=\"10\" title-before-header=\"false\""));
    const TPreparedReport report = Prepare();
    EXPECT_EQ(Texts(report.Pages[0]), (QStringList{"head", "title"}));
    // The page header takes the body top at 10, and the title follows it at 10 + 3 = 13.
    EXPECT_DOUBLE_EQ(TopOf(report.Pages[0], "title"), 13);
}

// Each master row prints its details and each detail its sub-details, in source order; the
// detail source starts again for every master row.
TEST_F(LayoutTest, MasterDetailAndSubDetailNest)
{
    Source(QStringLiteral("Orders"), {QStringLiteral("O1"), QStringLiteral("O2")});
    // Sources is keyed by the upper-cased name, so the list behind "Orders" is found under
    // "ORDERS".
    TListSource& orders = *Sources[QStringLiteral("ORDERS")];
    // The detail's rows depend on the master's current row, as the report data module's do: the
    // lists answer the variables, the callback sources iterate them.
    TListSource& lines = Source(QStringLiteral("Lines"), {});
    TListSource& parts = Source(QStringLiteral("Parts"), {});
    // The report gets only the raw pointer from get(), so this object must outlive Prepare; the
    // shared_ptr keeps it until the test ends.
    auto linesOf = std::make_shared<TReportUserDataSource>();
    // Refills the detail rows from the master's current row and rewinds them: O1 gives L1 and L2,
    // O2 gives L3. The expected output shows this runs again for each master row, so the detail
    // starts over each time.
    linesOf->OnFirst = [&] {
        lines.Rows = orders.Current() == QLatin1String("O1") ? QStringList{"L1", "L2"} : QStringList{"L3"};
        lines.First();
    };
    linesOf->OnNext = [&] { lines.Next(); };
    linesOf->OnCheckEof = [&] { return lines.Eof(); };
    // Registered under the same name as the list, so the band's source="Lines" is iterated through
    // these callbacks.
    Report.SetDataSource(QStringLiteral("Lines"), linesOf.get());
    auto partsOf = std::make_shared<TReportUserDataSource>();
    partsOf->OnFirst = [&] {
        // Each part row is derived from the current line, for example L1 gives L1.a and L1.b.
        parts.Rows = {lines.Current() + QStringLiteral(".a"), lines.Current() + QStringLiteral(".b")};
        parts.First();
    };
    partsOf->OnNext = [&] { parts.Next(); };
    partsOf->OnCheckEof = [&] { return parts.Eof(); };
    Report.SetDataSource(QStringLiteral("Parts"), partsOf.get());
    // [LINE] in the detail band counts within the current master row: O1 gives "1. L1" and "2.
    // L2", while O2 starts again at "1. L3".
    const QString bands =
        TplBand(QStringLiteral("master-data"), 5, TplMemo(QStringLiteral("[Orders]")), QStringLiteral("source=\"Orders\""))
        + TplBand(QStringLiteral("detail-header"), 5, TplMemo(QStringLiteral("lines of [Orders]")))
        + TplBand(QStringLiteral("detail-data"), 5, TplMemo(QStringLiteral("[LINE]. [Lines]")), QStringLiteral("source=\"Lines\""))
        + TplBand(QStringLiteral("subdetail-data"), 3, TplMemo(QStringLiteral("[Parts]"), 0, 3), QStringLiteral("source=\"Parts\""))
        + TplBand(QStringLiteral("detail-footer"), 5, TplMemo(QStringLiteral("end [Orders]")))
        + TplBand(QStringLiteral("master-footer"), 5, TplMemo(QStringLiteral("all")));
    // A 100 x 200 page leaves 180 mm of body. O1 takes 5 + 5 + 2 × (5 + 3 + 3) + 5 = 37 mm, O2
    // takes 26 and the master footer 5, so everything fits on one page.
    Load(bands, QStringLiteral("size=\"100x200\" margins=\"10\""));
    const TPreparedReport report = Prepare();
    ASSERT_EQ(report.PageCount(), 1);
    EXPECT_EQ(Texts(report.Pages[0]),
              (QStringList{"O1", "lines of O1", "1. L1", "L1.a", "L1.b", "2. L2", "L2.a", "L2.b", "end O1",
                           "O2", "lines of O2", "1. L3", "L3.a", "L3.b", "end O2", "all"}));
}

TEST_F(LayoutTest, AnEmptySourcePrintsNeitherHeaderNorFooterUnlessAsked)
{
    Source(QStringLiteral("Items"), {});
    // %1 marks where the data band goes, so both loads share the header and footer and differ only
    // in the data band's attributes.
    const QString group = TplBand(QStringLiteral("master-header"), 5, TplMemo(QStringLiteral("header")))
                          + QStringLiteral("%1")
                          + TplBand(QStringLiteral("master-footer"), 5, TplMemo(QStringLiteral("count [COUNT]")));
    Load(group.arg(TplBand(QStringLiteral("master-data"), 5, TplMemo(QStringLiteral("[Items]")), QStringLiteral("source=\"Items\""))));
    // With no rows and no print-if-empty, Prepare still yields a first page, but it holds no memos
    // at all.
    EXPECT_TRUE(Texts(Prepare().Pages[0]).isEmpty());
    Load(group.arg(TplBand(QStringLiteral("master-data"), 5, TplMemo(QStringLiteral("[Items]")),
                           QStringLiteral("source=\"Items\" print-if-empty=\"true\""))));
    // print-if-empty prints the header and footer around zero data bands, and [COUNT] evaluates to
    // 0.
    EXPECT_EQ(Texts(Prepare().Pages[0]), (QStringList{"header", "count 0"}));
}

// Rows that do not fit go to the next page, which repeats the page header and the header marked
// to repeat; the page footer tells the page and the total.
TEST_F(LayoutTest, PageBreaksRepeatHeadersAndCountPages)
{
    QStringList rows;
    for (int i = 1; i <= 30; ++i)
        rows << QString::number(i);
    Source(QStringLiteral("Items"), rows);
    Load(TplBand(QStringLiteral("page-header"), 5, TplMemo(QStringLiteral("head")))
         + TplBand(QStringLiteral("master-header"), 5, TplMemo(QStringLiteral("columns")), QStringLiteral("repeat=\"true\""))
         + TplBand(QStringLiteral("master-data"), 5, TplMemo(QStringLiteral("[Items]")), QStringLiteral("source=\"Items\""))
         + TplBand(QStringLiteral("page-footer"), 5, TplMemo(QStringLiteral("Страница [PAGE] из [TOTALPAGES]"))));
    const TPreparedReport report = Prepare();
    // 80 mm of body: 5 page footer, 5 page header, 5 columns leave 65 mm, 13 rows a page.
    ASSERT_EQ(report.PageCount(), 3);
    // The first page starts with the page header, then the repeated master header, then row 1.
    EXPECT_EQ(Texts(report.Pages[0]).mid(0, 3), (QStringList{"head", "columns", "1"}));
    // The indices are head 0 and columns 1, rows 1 to 13 at 2 to 14, and the footer at 15, so
    // mid(14) leaves the last row and the footer. The footer already reads "of 3" on page 1, so
    // the page total is filled in only once all pages are laid out.
    EXPECT_EQ(Texts(report.Pages[0]).mid(14), (QStringList{"13", "Страница 1 из 3"}));
    EXPECT_EQ(Texts(report.Pages[1]).mid(0, 3), (QStringList{"head", "columns", "14"}));
    // The last page holds the 4 rows left after 2 × 13.
    EXPECT_EQ(Texts(report.Pages[2]), (QStringList{"head", "columns", "27", "28", "29", "30", "Страница 3 из 3"}));
    // 10 margin + 5 page header + 5 repeated columns header = 20.
    EXPECT_DOUBLE_EQ(TopOf(report.Pages[1], "14"), 20);
}

// A band that moves to the next page shows that page's number, not the one it was made on.
TEST_F(LayoutTest, PageNumbersFollowABandToItsPage)
{
    Source(QStringLiteral("Items"), {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
    // Bands of 30 mm in an 80 mm body: A spans 10 to 40 and B 40 to 70. C would end at 100, past
    // the body's foot at 90, so it moves to page 2, and its [PAGE] shows 2.
    Load(TplBand(QStringLiteral("master-data"), 30, TplMemo(QStringLiteral("[Items] on [PAGE]")), QStringLiteral("source=\"Items\"")));
    EXPECT_EQ(AllTexts(Prepare()), (QStringList{"-- 1", "A on 1", "B on 1", "-- 2", "C on 2"}));
}

TEST_F(LayoutTest, AHeaderIsNeverLeftAloneAtThePageFoot)
{
    Source(QStringLiteral("Items"), {QStringLiteral("A")});
    // The 70 mm title leaves 10 mm. The 5 mm header alone would fit, but header plus row needs 13
    // mm, so the header goes to page 2 with its row and page 1 keeps only the title.
    Load(TplBand(QStringLiteral("report-title"), 70, TplMemo(QStringLiteral("title")))
         + TplBand(QStringLiteral("master-header"), 5, TplMemo(QStringLiteral("columns")))
         + TplBand(QStringLiteral("master-data"), 8, TplMemo(QStringLiteral("[Items]")), QStringLiteral("source=\"Items\"")));
    const TPreparedReport report = Prepare();
    ASSERT_EQ(report.PageCount(), 2);
    EXPECT_EQ(Texts(report.Pages[1]), (QStringList{"columns", "A"}));
}

TEST_F(LayoutTest, StartNewPageAndKeepTogether)
{
    Source(QStringLiteral("Items"), {QStringLiteral("A"), QStringLiteral("B")});
    // start-new-page breaks even before the first row, though 75 mm are left under the title, so
    // each row gets its own page.
    Load(TplBand(QStringLiteral("report-title"), 5, TplMemo(QStringLiteral("title")))
         + TplBand(QStringLiteral("master-data"), 5, TplMemo(QStringLiteral("[Items]")),
                   QStringLiteral("source=\"Items\" start-new-page=\"true\"")));
    EXPECT_EQ(AllTexts(Prepare()), (QStringList{"-- 1", "title", "-- 2", "A", "-- 3", "B"}));

    // A row kept together with its details moves whole to the next page when it does not fit.
    Source(QStringLiteral("Items"), {QStringLiteral("A"), QStringLiteral("B")});
    // Parts is a plain list whose First rewinds it for each master row, so both items get p1 to
    // p3. The detail memo joins the master's current text to the detail's.
    Source(QStringLiteral("Parts"), {QStringLiteral("p1"), QStringLiteral("p2"), QStringLiteral("p3")});
    // The 50 mm title leaves 30 mm. A with its three parts takes 20 mm, to 80. B with its parts
    // needs another 20 mm, to 100, so the whole group moves, though B's own band would still fit
    // between 80 and 85.
    Load(TplBand(QStringLiteral("report-title"), 50, TplMemo(QStringLiteral("title")))
         + TplBand(QStringLiteral("master-data"), 5, TplMemo(QStringLiteral("[Items]")),
                   QStringLiteral("source=\"Items\" keep-together=\"true\""))
         + TplBand(QStringLiteral("detail-data"), 5, TplMemo(QStringLiteral("[Items][Parts]")), QStringLiteral("source=\"Parts\"")));
    EXPECT_EQ(AllTexts(Prepare()), (QStringList{"-- 1", "title", "A", "Ap1", "Ap2", "Ap3", "-- 2", "B", "Bp1",
                                                "Bp2", "Bp3"}));
}

// A stretching memo grows with its text, its band and the band's other stretching objects with it.
TEST_F(LayoutTest, StretchGrowsTheBandAndItsStretchingObjects)
{
    // Forty words in a 40 mm wide memo are enough to wrap onto more than three lines.
    const QString longText = QStringLiteral("слово ").repeated(40).trimmed();
    Source(QStringLiteral("Items"), {longText, QStringLiteral("short")});
    // Text and Box stretch and Fixed does not; the band itself also has to stretch for its objects
    // to grow.
    Load(TplBand(QStringLiteral("master-data"), 6,
                 QStringLiteral("<memo name=\"Text\" left=\"0\" top=\"0\" width=\"40\" height=\"6\" stretch=\"true\">[Items]</memo>"
                                "<rect name=\"Box\" left=\"40\" top=\"0\" width=\"40\" height=\"6\" stretch=\"true\"/>"
                                "<rect name=\"Fixed\" left=\"40\" top=\"0\" width=\"10\" height=\"6\"/>"),
                 QStringLiteral("source=\"Items\" stretch=\"true\"")),
         QStringLiteral("size=\"100x200\" margins=\"10\""));
    const TPreparedReport report = Prepare();
    const TPreparedPage& page = report.Pages[0];
    // Objects appear per row in template order, so index 0 is the first row's Text, 1 its Box and
    // 2 its Fixed.
    ASSERT_EQ(page.Objects.size(), 6u); // Text, Box, Fixed of each row
    const auto* memo = dynamic_cast<const TMemoView*>(page.Objects[0].get());
    ASSERT_NE(memo, nullptr);
    const int lines = memo->Lines().size();
    EXPECT_GT(lines, 3);
    const double grown = memo->Geometry.height();
    // The memo grows to exactly the height its wrapped lines need.
    EXPECT_NEAR(grown, memo->NeededHeight(), 1e-9);
    EXPECT_GT(grown, 6);
    EXPECT_DOUBLE_EQ(page.Objects[1]->Geometry.height(), grown); // the stretching rectangle
    EXPECT_DOUBLE_EQ(page.Objects[2]->Geometry.height(), 6);     // the fixed one
    // The second row starts right below the grown first row: 10 + grown.
    EXPECT_DOUBLE_EQ(TopOf(page, "short"), 10 + grown);
    // A row whose text fits keeps its template height of 6.
    EXPECT_DOUBLE_EQ(Memo(page, "short")->Geometry.height(), 6);
}

// A stretching band taller than the room left splits between two text lines and goes on at the
// top of the next page; no line is cut or lost.
TEST_F(LayoutTest, AStretchingBandSplitsBetweenLines)
{
    QStringList words;
    // Sixty distinct numbered lines, joined with line breaks into one text.
    for (int i = 1; i <= 60; ++i)
        words << QStringLiteral("строка %1").arg(i);
    Source(QStringLiteral("Items"), {words.join(QLatin1Char('\n'))});
    // The 30 mm title leaves 50 mm of body on page 1, too little for sixty lines, so the memo must
    // split.
    Load(TplBand(QStringLiteral("report-title"), 30, TplMemo(QStringLiteral("title")))
         + TplBand(QStringLiteral("master-data"), 6, TplMemo(QStringLiteral("[Items]"), 0, 6, QStringLiteral("stretch=\"true\" frame=\"all\"")),
                   QStringLiteral("source=\"Items\" stretch=\"true\"")));
    const TPreparedReport report = Prepare();
    ASSERT_GE(report.PageCount(), 2);
    // Gathers the lines of every memo part except the title, page by page in object order.
    QStringList shown;
    for (const TPreparedPage& page : report.Pages)
        for (const auto& view : page.Objects)
            if (const auto* memo = dynamic_cast<const TMemoView*>(view.get()); memo && memo->ShownText() != QLatin1String("title")) {
                shown << memo->Lines();
                // Every part ends inside the page's body and shows whole lines only.
                EXPECT_LE(memo->Geometry.bottom(), 90 + 1e-6);
            }
    // Equal lists show that no line is lost, repeated or reordered across the split.
    EXPECT_EQ(shown, words);
    // Page 2 has no title or header, so its first object is the continued part, and it starts at
    // the body top of 10.
    const TMemoView* continued = dynamic_cast<const TMemoView*>(report.Pages[1].Objects[0].get());
    ASSERT_NE(continued, nullptr);
    EXPECT_DOUBLE_EQ(continued->Geometry.top(), 10);
}

TEST_F(LayoutTest, PrintConditionsHideBandsAndObjects)
{
    Source(QStringLiteral("Items"), {QStringLiteral("A"), QStringLiteral("skip"), QStringLiteral("C")});
    // The band's print-if hides the "skip" row, and &lt;&gt; is the XML escape for <> inside the
    // attribute. The object's print-if shows "C!" only on the C row. [LINE] counts printed rows: C
    // is the third source row yet shows 2.
    Load(TplBand(QStringLiteral("master-data"), 5,
                 TplMemo(QStringLiteral("[LINE] [Items]")) + TplMemo(QStringLiteral("C!"), 0, 5, QStringLiteral("print-if=\"Items = 'C'\"")),
                 QStringLiteral("source=\"Items\" print-if=\"Items &lt;&gt; 'skip'\"")));
    EXPECT_EQ(Texts(Prepare().Pages[0]), (QStringList{"1 A", "2 C", "C!"}));
}

TEST_F(LayoutTest, SeveralTemplatePagesFollowEachOtherOnNewSheets)
{
    // Written out in full because Load wraps its bands in a single page.
    const QString xml = QStringLiteral(
        "<diravir-report version=\"1\">"
        "<page size=\"A4\"><band kind=\"report-title\" height=\"10\"><memo left=\"0\" top=\"0\" width=\"50\" height=\"5\">one [PAGE]</memo></band></page>"
        "<page size=\"A5\" orientation=\"landscape\"><band kind=\"report-title\" height=\"10\"><memo left=\"0\" top=\"0\" width=\"50\" height=\"5\">two [PAGE]</memo></band></page>"
        "</diravir-report>");
    // OnGetValue is not set here; the memos use only [PAGE].
    Report.LoadFromText(xml.toUtf8(), QStringLiteral("pages.xml"));
    const TPreparedReport report = Prepare();
    ASSERT_EQ(report.PageCount(), 2);
    // [PAGE] keeps counting across template pages, so the second template page's sheet is page 2.
    EXPECT_EQ(Texts(report.Pages[1]), QStringList{"two 2"});
    // A5 is 148 x 210 mm, and landscape makes it 210 wide by 148 high; the 0.5 mm tolerance allows
    // for rounding of the paper size.
    EXPECT_NEAR(report.Pages[1].SizeMm.width(), 210, 0.5);
    EXPECT_NEAR(report.Pages[1].SizeMm.height(), 148, 0.5);
    EXPECT_TRUE(report.Pages[1].Landscape);
}

} // namespace
