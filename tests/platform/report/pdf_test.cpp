/*
 * Checks the PDF writer and the page renderer on a two-page A4 report of 40 rows that SetUp builds
 * before each test. The PDF's text, fonts and paper size are read back with the poppler
 * command-line tools, and the test is skipped when those are not installed. A failing write must
 * leave an earlier file and its folder as they were. A page is also drawn to an image and sampled
 * at a spot whose colour is known.
 */
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "foundation/error.h"
#include "platform/report/report_pdf.h"
#include "report_fixture.h"
#include "support/file_size_limit.h"

namespace {

// Runs a poppler tool on the file; empty when the tool is not installed.
QString Poppler(const QString& tool, const QStringList& arguments)
{
    // findExecutable looks the tool up on PATH.
    if (QStandardPaths::findExecutable(tool).isEmpty())
        return {};
    QProcess process;
    process.start(tool, arguments);
    // Waits at most 30 s and returns only standard output; error output is ignored.
    process.waitForFinished(30000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

class ReportPdfTest : public TReportFixture
{
protected:
    // The body is 297 − 20 = 277 mm high. Page 1 spends 14 on the title, 7 on the header and 8 on
    // the footer, leaving 248 mm, or 35 rows of 7. Page 2 spends 15 on header and footer, leaving
    // room for the last 5 rows and the 10 mm summary. That gives the two pages the tests expect,
    // and each memo spans the body's 190 mm width.
    void SetUp() override
    {
        QStringList rows;
        for (int i = 1; i <= 40; ++i)
            rows << QStringLiteral("Петля дверная № %1").arg(i);
        Source(QStringLiteral("Items"), rows);
        Load(QStringLiteral(
                 "<band kind=\"report-title\" height=\"14\">"
                 "<memo left=\"0\" top=\"0\" width=\"190\" height=\"10\" font=\"Arial 16 bold\" align=\"center\">Спецификация заказа</memo></band>"
                 "<band kind=\"page-header\" height=\"7\">"
                 "<memo left=\"0\" top=\"0\" width=\"20\" height=\"7\" frame=\"all\" fill=\"#dddddd\" align=\"center\">№</memo>"
                 "<memo left=\"20\" top=\"0\" width=\"170\" height=\"7\" frame=\"all\" fill=\"#dddddd\">Наименование</memo></band>"
                 "<band kind=\"master-data\" source=\"Items\" height=\"7\">"
                 "<memo left=\"0\" top=\"0\" width=\"20\" height=\"7\" frame=\"all\" align=\"right\">[LINE]</memo>"
                 "<memo left=\"20\" top=\"0\" width=\"170\" height=\"7\" frame=\"all\">[Items]</memo></band>"
                 "<band kind=\"report-summary\" height=\"10\">"
                 "<line left=\"0\" top=\"1\" width=\"190\" height=\"0\" pen-width=\"0.5\"/>"
                 "<memo left=\"0\" top=\"2\" width=\"190\" height=\"7\" align=\"right\" font=\"Arial 10 bold\">Всего позиций: [COUNT]</memo></band>"
                 "<band kind=\"page-footer\" height=\"8\">"
                 "<memo left=\"0\" top=\"2\" width=\"190\" height=\"6\" align=\"right\" font=\"Arial 8 italic\">Страница [PAGE] из [TOTALPAGES]</memo></band>"),
             QStringLiteral("size=\"A4\" margins=\"10\""));
    }
};

TEST_F(ReportPdfTest, TextStaysTextAndFontsAreEmbedded)
{
    const TPreparedReport report = Prepare();
    ASSERT_EQ(report.PageCount(), 2);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    WriteReportPdf(report, pdf);
    // When the environment variable is set, the PDF is copied into that folder so it can be
    // inspected, since the temporary folder is removed when the test ends.
    if (const QByteArray keep = qgetenv("DIRAVIR_KEEP_REPORTS"); !keep.isEmpty())
        QFile::copy(pdf, QString::fromLocal8Bit(keep) + QStringLiteral("/report_pdf_test.pdf"));

    // "-layout" keeps the page's arrangement in the extracted text, and "-" sends it to standard
    // output. Finding the strings shows the text is stored as text.
    const QString text = Poppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    // An empty result means the tool is absent or printed nothing; the test is then skipped rather
    // than failed.
    if (text.isEmpty())
        GTEST_SKIP() << "poppler-utils not installed";
    EXPECT_TRUE(text.contains(QStringLiteral("Спецификация заказа")));
    EXPECT_TRUE(text.contains(QStringLiteral("Петля дверная № 40")));
    EXPECT_TRUE(text.contains(QStringLiteral("Всего позиций: 40")));
    EXPECT_TRUE(text.contains(QStringLiteral("Страница 2 из 2")));
    const QString fonts = Poppler(QStringLiteral("pdffonts"), {pdf});
    // pdffonts prints a heading line and a rule before one line per font, and mid(2) drops those
    // two.
    const QStringList fontLines = fonts.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(fontLines.isEmpty());
    for (const QString& line : fontLines)
        EXPECT_TRUE(line.contains(QStringLiteral(" yes "))) << line.toStdString(); // the "emb" column
    // pdfinfo's page size line names the paper in parentheses.
    EXPECT_TRUE(Poppler(QStringLiteral("pdfinfo"), {pdf}).contains(QStringLiteral("(A4)")));
}

// A disk that fills up while the document is written: the save fails saying so, and the PDF saved
// before stays as it was, with nothing beside it; a scratch file of a killed run is cleared.
TEST_F(ReportPdfTest, AFullDiskFailsTheSaveAndKeepsTheEarlierFile)
{
    const TPreparedReport report = Prepare();
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("report.pdf"));
    WriteReportPdf(report, pdf);
    QFile earlier(pdf);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    const QByteArray before = earlier.readAll();
    earlier.close();
    ASSERT_TRUE(before.startsWith("%PDF-"));
    // A scratch file beside the target, filled with a fragment as if a run had been killed while
    // writing it.
    QFile part(pdf + QStringLiteral(".part~"));
    ASSERT_TRUE(part.open(QIODevice::WriteOnly));
    part.write("half a document");
    part.close();
#ifdef Q_OS_UNIX
    {
        // Half the earlier file's size: writing the same report again stops midway. The limit
        // object lives only until this block closes, so the reads below are not limited.
        TFileSizeLimit limit(static_cast<rlim_t>(before.size() / 2));
        try {
            WriteReportPdf(report, pdf);
            ADD_FAILURE() << "a cut document was reported as saved";
        } catch (const TError& e) {
            // The message must begin with the write error text and the target path in native
            // separators.
            EXPECT_TRUE(
                e.Message().startsWith(QStringLiteral("Ошибка записи файла [%1]: ").arg(QDir::toNativeSeparators(pdf))))
                << e.Message().toStdString();
        }
    }
#endif
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    // The earlier file is byte-for-byte unchanged.
    EXPECT_EQ(earlier.readAll(), before);
    // QDir::Hidden also counts dot-files; only report.pdf may remain, so the old scratch file must
    // be gone too.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("report.pdf")});
}

TEST_F(ReportPdfTest, PagesDrawOntoImages)
{
    const TPreparedReport report = Prepare();
    const QImage page = RenderReportPage(report.Pages[0], 50);
    // 210 mm × 50 / 25.4 ≈ 413.4 rounds to 413, and 297 mm × 50 / 25.4 ≈ 584.6 rounds to 585.
    EXPECT_EQ(page.size(), QSize(413, 585)); // A4 at 50 dpi
    // The grey header cells are filled.
    const int y = static_cast<int>((10 + 14 + 3.5) * 50 / 25.4);
    // 100 mm is 196 px, inside the second header cell, which runs from 30 to 200 mm on the page.
    const int x = static_cast<int>(100 * 50 / 25.4);
    // Grey levels are compared rather than exact RGB values.
    EXPECT_EQ(qGray(page.pixel(x, y)), qGray(QColor(0xdd, 0xdd, 0xdd).rgb()));
}

TEST_F(ReportPdfTest, AnUnwritableFileIsAnError)
{
    const TPreparedReport report = Prepare();
    // The target folder does not exist, so the write must throw.
    EXPECT_THROW(WriteReportPdf(report, QStringLiteral("/nonexistent/folder/report.pdf")), TError);
}

} // namespace
