/*
 * Tests report evaluation through TReportFixture: each test loads a template built with TplBand
 * and TplMemo, runs Prepare, and reads the placed texts with Texts. Formatting is checked on its
 * own against the global Formats() settings. Other tests cover memo expressions, the callbacks
 * that answer variables, functions and data sources, error messages naming the object and band,
 * aggregates per band and per page, OnBeforePrint on placed clones, and how runaway or overfull
 * reports end.
 */
#include <gtest/gtest.h>

#include "foundation/formats.h"
#include "platform/report/report_error.h"
#include "platform/report/report_text.h"
#include "report_fixture.h"

namespace {

class EvaluationTest : public TReportFixture
{
protected:
    // The text of a one-memo title.
    QString Show(const QString& memoText)
    {
        // Places one memo in a 10-high report-title band; value(0) gives empty text when nothing
        // was placed.
        Load(TplBand(QStringLiteral("report-title"), 10, TplMemo(memoText, 0, 10, QStringLiteral("wrap=\"false\""))));
        return Texts(Prepare().Pages[0]).value(0);
    }
};

TEST(ReportFormats, ValuesShowUnderTheirFormats)
{
    // Formats() is shared, so it is reset before and after the cases to keep this currency out of
    // other tests.
    Formats().Reset();
    Formats().SetCurrency(QStringLiteral("руб"), 2);
    const TExprValue date = TExprValue::FromDate(QDate(2024, 3, 1));
    struct TCase
    {
        TExprValue Value;
        const char* Format;
        const char* Shown;
    };
    // Numbers use a decimal comma and space grouping: N0 rounds 1234.5 to 1 235, N with no digits
    // gives two places, M adds the currency set above, text "12.5" is read as a number, and an
    // empty value prints nothing under any format.
    const TCase cases[] = {
        {1234.5, "", "1234,5"},
        {1234.5, "N2", "1 234,50"},
        {1234.5, "N", "1 234,50"},
        {1234.5, "N0", "1 235"},
        {1234.5, "F1", "1234,5"},
        {1234.5, "M", "1 234,50 руб"},
        {-2.0, "M0", "-2 руб"},
        {QStringLiteral("12.5"), "N1", "12,5"},
        {date, "D", "01.03.2024"},
        {date, "Dd MMMM yyyy", "1 марта 2024"},
        {true, "BДа;Нет", "Да"},
        {false, "BДа;Нет", "Нет"},
        {TExprValue(), "N2", ""},
        {TExprValue(), "D", ""},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(FormatReportValue(c.Value, QString::fromUtf8(c.Format)), QString::fromUtf8(c.Shown)) << c.Format;
    // Text that is not a number throws TExprError under a numeric format, and CheckReportFormat
    // returns non-empty text for M5.
    EXPECT_THROW(FormatReportValue(TExprValue(QStringLiteral("abc")), QStringLiteral("N2")), TExprError);
    EXPECT_FALSE(CheckReportFormat(QStringLiteral("M5")).isEmpty());
    Formats().Reset();
}

TEST_F(EvaluationTest, MemoPartsAndFormats)
{
    // A bracketed part is evaluated and formatted by what follows #: 1000 / 8 gives 125, and N2
    // shows it as 125,00.
    EXPECT_EQ(Show(QStringLiteral("Сумма: [1000 / 8 #N2] руб.")), QStringLiteral("Сумма: 125,00 руб."));
    EXPECT_EQ(Show(QStringLiteral("[IIF(2 > 1, 'да', 'нет')]/[IIF(False, 1, 2)]")), QStringLiteral("да/2"));
    // The memo's format applies to parts that give none.
    Load(TplBand(QStringLiteral("report-title"), 10, TplMemo(QStringLiteral("[2.5] [3 #F0]"), 0, 10, QStringLiteral("format=\"N1\""))));
    // [2.5] takes the memo's N1 and shows 2,5, while [3 #F0] keeps its own format.
    EXPECT_EQ(Texts(Prepare().Pages[0]).value(0), QStringLiteral("2,5 3"));
    // Brackets and # inside a quoted string stay literal text.
    EXPECT_EQ(Show(QStringLiteral("['[скобки] и #решетка' + '']")), QStringLiteral("[скобки] и #решетка"));
}

// The report data module's contract: variables come as written, functions upper-cased with their
// arguments unevaluated; the function evaluates them itself in the report's context.
TEST_F(EvaluationTest, HandlersAnswerVariablesAndFunctions)
{
    Load(TplBand(QStringLiteral("report-title"), 10, TplMemo(QStringLiteral("[_order_no]|[_Rev(_ORDER_NO + 'x', 'ignored')]|[_UNKNOWN]|[_LOADLOGO]"))));
    QStringList seenVariables;
    QStringList seenArguments;
    // Variables arrive in the case they were written. Returning false for any other name leaves it
    // unanswered, so [_UNKNOWN] prints empty.
    Report.OnGetValue = [&](const QString& name, TExprValue& value) {
        seenVariables << name;
        if (name.toUpper() != QLatin1String("_ORDER_NO"))
            return false;
        value = QStringLiteral("123");
        return true;
    };
    bool logoLoaded = false;
    // Function names arrive upper-cased (_Rev as _REV) and their arguments as raw text; _LOADLOGO
    // returns true without setting a result, so it prints empty.
    Report.OnUserFunction = [&](const QString& name, const QStringList& arguments, TExprValue& result) {
        if (name == QLatin1String("_LOADLOGO")) {
            logoLoaded = true;
            return true;
        }
        if (name != QLatin1String("_REV"))
            return false;
        seenArguments = arguments;
        // Only the first argument is evaluated: _ORDER_NO answers 123, plus "x" gives 123x,
        // reversed to x321; 'ignored' is passed along but never evaluated.
        QString text = Report.Evaluate(arguments[0]).ToString();
        std::reverse(text.begin(), text.end());
        result = text;
        return true;
    };
    EXPECT_EQ(Texts(Prepare().Pages[0]).value(0), QStringLiteral("123|x321||"));
    EXPECT_EQ(seenArguments, (QStringList{"_ORDER_NO + 'x'", "'ignored'"}));
    EXPECT_TRUE(seenVariables.contains(QStringLiteral("_order_no")));
    EXPECT_TRUE(logoLoaded);
}

TEST_F(EvaluationTest, FaultsWhileRunningNameTheObject)
{
    Load(TplBand(QStringLiteral("report-title"), 10,
                 QStringLiteral("<memo name=\"Broken\" left=\"0\" top=\"0\" width=\"10\" height=\"5\">[_NOSUCH(1)]</memo>")));
    try {
        Prepare();
        FAIL();
    } catch (const TReportError& e) {
        // The error places the fault by template file and line, then by object and band name.
        EXPECT_TRUE(e.Message().contains(QStringLiteral("«test.xml», строка 1 (объект Broken, полоса Заголовок отчета)")))
            << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("неизвестная функция '_NOSUCH'"))) << e.Message().toStdString();
    }
    // A handler's own failure (the data module's "В каталоге отсутствуют данные...") reaches the
    // caller with its text.
    Load(TplBand(QStringLiteral("report-title"), 10, TplMemo(QStringLiteral("[_OMS_NAME]"))));
    // A TError thrown by a handler comes out as a TReportError whose message ends with the
    // handler's text.
    Report.OnGetValue = [](const QString&, TExprValue&) -> bool {
        throw TError(QStringLiteral("В каталоге отсутствуют данные для [42]!"));
    };
    try {
        Prepare();
        FAIL();
    } catch (const TReportError& e) {
        EXPECT_TRUE(e.Message().endsWith(QStringLiteral("В каталоге отсутствуют данные для [42]!"))) << e.Message().toStdString();
    }
}

TEST_F(EvaluationTest, AMissingSourceIsAnErrorOfTheBand)
{
    // A source name that nothing resolves fails at Prepare, and the message names the band.
    Load(TplBand(QStringLiteral("master-data"), 5, TplMemo(QStringLiteral("x")), QStringLiteral("name=\"Rows\" source=\"frdNowhere\"")));
    try {
        Prepare();
        FAIL();
    } catch (const TReportError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("источник данных «frdNowhere» не найден"))) << e.Message().toStdString();
        EXPECT_TRUE(e.Message().contains(QStringLiteral("полоса Данные 1 уровня Rows")));
    }
    // A lookup callback may supply it; a fixed row count needs no source at all.
    TReportRowsSource two(2);
    // OnFindDataSource returns a two-row source for the missing name, so the memo prints twice.
    Report.OnFindDataSource = [&](const QString& name) { return name == QLatin1String("frdNowhere") ? &two : nullptr; };
    EXPECT_EQ(Texts(Prepare().Pages[0]), (QStringList{"x", "x"}));
    // rows="3" runs the band three times with no source, and LINE gives its row number 1 to 3.
    Load(TplBand(QStringLiteral("master-data"), 5, TplMemo(QStringLiteral("[LINE]")), QStringLiteral("rows=\"3\"")));
    EXPECT_EQ(Texts(Prepare().Pages[0]), (QStringList{"1", "2", "3"}));
}

// SUM, COUNT, MIN, MAX and AVG: a detail footer over the details of its master row, the master
// footer over all master rows, the summary over the report, the page footer over its page.
TEST_F(EvaluationTest, AggregatesOverTheirBands)
{
    Source(QStringLiteral("Groups"), {QStringLiteral("G1"), QStringLiteral("G2")});
    TListSource& values = Source(QStringLiteral("Values"), {});
    TListSource& groups = *Sources[QStringLiteral("GROUPS")];
    TReportUserDataSource valuesOf;
    // Refills Values each time the detail band starts: G1 gets 1, 2, 3 and G2 gets 10, 20.
    valuesOf.OnFirst = [&] {
        values.Rows = groups.Current() == QLatin1String("G1") ? QStringList{"1", "2", "3"} : QStringList{"10", "20"};
        values.First();
    };
    valuesOf.OnNext = [&] { values.Next(); };
    valuesOf.OnCheckEof = [&] { return values.Eof(); };
    Report.SetDataSource(QStringLiteral("Values"), &valuesOf);
    Load(TplBand(QStringLiteral("master-data"), 5, TplMemo(QStringLiteral("[Groups]")), QStringLiteral("name=\"GroupRows\" source=\"Groups\""))
             + TplBand(QStringLiteral("detail-data"), 5, TplMemo(QStringLiteral("[Values]")), QStringLiteral("name=\"ValueRows\" source=\"Values\""))
             + TplBand(QStringLiteral("detail-footer"), 5,
                       TplMemo(QStringLiteral("[SUM([Values])] [COUNT] [MIN(Values)] [MAX(Values)] [AVG(Values)]")))
             + TplBand(QStringLiteral("master-footer"), 5, TplMemo(QStringLiteral("[COUNT()] [SUM(Values, ValueRows)] [COUNT(ValueRows)]")))
             + TplBand(QStringLiteral("report-summary"), 5, TplMemo(QStringLiteral("[SUM(Values, 'ValueRows') #N1]")))
             + TplBand(QStringLiteral("page-footer"), 5, TplMemo(QStringLiteral("page [SUM(Values, ValueRows)]"))),
         QStringLiteral("size=\"100x200\" margins=\"10\""));
    // G1's footer reads sum 6, count 3, min 1, max 3, average 2, and G2's reads 30 2 10 20 15. The
    // master footer counts 2 groups, sums 36 and counts 5 details; the summary shows 36 under N1,
    // and the page footer sums 36. A band name works both quoted and bare.
    EXPECT_EQ(Texts(Prepare().Pages[0]), (QStringList{"G1", "1", "2", "3", "6 3 1 3 2", "G2", "10", "20", "30 2 10 20 15",
                                                      "2 36 5", "36,0", "page 36"}));
}

TEST_F(EvaluationTest, PageFooterSumsOnlyItsPage)
{
    QStringList rows;
    for (int i = 1; i <= 20; ++i)
        rows << QString::number(i);
    Source(QStringLiteral("Items"), rows);
    Load(TplBand(QStringLiteral("master-data"), 10, TplMemo(QStringLiteral("[Items]")), QStringLiteral("source=\"Items\""))
         + TplBand(QStringLiteral("page-footer"), 10, TplMemo(QStringLiteral("[SUM(Items)] [COUNT]"))));
    // 70 mm of body: 7 rows a page.
    const TPreparedReport report = Prepare();
    // 20 rows at 7 per page make 3 pages: rows 1 to 7 sum to 28, rows 8 to 14 to 77, and rows 15
    // to 20 to 105 over 6 rows.
    ASSERT_EQ(report.PageCount(), 3);
    EXPECT_EQ(Texts(report.Pages[0]).last(), QStringLiteral("28 7"));
    EXPECT_EQ(Texts(report.Pages[1]).last(), QStringLiteral("77 7"));
    EXPECT_EQ(Texts(report.Pages[2]).last(), QStringLiteral("105 6"));
}

TEST_F(EvaluationTest, BeforePrintSeesEveryPlacedClone)
{
    Source(QStringLiteral("Items"), {QStringLiteral("A"), QStringLiteral("B")});
    Load(TplBand(QStringLiteral("master-data"), 5,
                 QStringLiteral("<rect name=\"Frame\" left=\"0\" top=\"0\" width=\"5\" height=\"5\"/>"),
                 QStringLiteral("source=\"Items\"")));
    QStringList bound;
    // Runs once per placed clone while the source is on that clone's row; the rename then shows up
    // only in the prepared page.
    Report.OnBeforePrint = [&](TReportView& view) {
        bound << view.Name + QLatin1Char(':') + Sources[QStringLiteral("ITEMS")]->Current();
        view.Name = QStringLiteral("bound");
    };
    const TPreparedReport report = Prepare();
    EXPECT_EQ(bound, (QStringList{"Frame:A", "Frame:B"}));
    EXPECT_EQ(report.Pages[0].Objects[1]->Name, QStringLiteral("bound"));
    // FindObject matches "frame" without case and returns the template, which keeps its own name.
    EXPECT_EQ(Report.FindObject(QStringLiteral("frame"))->Name, QStringLiteral("Frame")); // the template is untouched
}

TEST_F(EvaluationTest, ProgressCanStopARunawaySource)
{
    TReportUserDataSource endless;
    // A source that never reports Eof would add pages without end.
    endless.OnCheckEof = [] { return false; };
    Report.SetDataSource(QStringLiteral("Endless"), &endless);
    Load(TplBand(QStringLiteral("master-data"), 5, TplMemo(QStringLiteral("row")), QStringLiteral("source=\"Endless\"")));
    int lastPage = 0;
    // OnProgress gets the page count so far; returning false at 50 stops Prepare with
    // TReportCancelled.
    Report.OnProgress = [&](int pages) {
        lastPage = pages;
        return pages < 50;
    };
    EXPECT_THROW(Prepare(), TReportCancelled);
    EXPECT_EQ(lastPage, 50);
    // Without anybody to stop it, the page limit does.
    Report.OnProgress = nullptr;
    // A 40-high band with no objects fills pages quickly; with no progress handler, Prepare stops
    // at the 20000-page limit.
    Load(TplBand(QStringLiteral("master-data"), 40, {}, QStringLiteral("source=\"Endless\"")));
    try {
        Prepare();
        FAIL();
    } catch (const TReportError& e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("больше 20000 страниц"))) << e.Message().toStdString();
    }
}

TEST_F(EvaluationTest, AnOverfullPageIsAnErrorNotALoop)
{
    Source(QStringLiteral("Items"), {QStringLiteral("A"), QStringLiteral("B")});
    // The page header, the repeated master header and a data row together take 115 high, so a data
    // row never fits on a fresh page; Prepare must throw instead of adding empty pages forever.
    Load(TplBand(QStringLiteral("page-header"), 40, {}) + TplBand(QStringLiteral("master-header"), 45, {}, QStringLiteral("repeat=\"true\""))
         + TplBand(QStringLiteral("master-data"), 30, {}, QStringLiteral("source=\"Items\"")));
    EXPECT_THROW(Prepare(), TReportError);
}

} // namespace
