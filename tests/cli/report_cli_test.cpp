/*
 * Drives the command-line program end to end for reports. It installs the shipped templates twice
 * and checks that only the first install registers anything, then lists them. It builds a demo
 * order from four reference orders plus a two-order selection, prints every listed template to PDF
 * and checks the text pdftotext extracts. The steps depend on each other in order: templates are
 * installed before they are listed or printed, the orders exist before the selection names them,
 * and the PDFs written in the loop are read back later by file name.
 */
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>

#include "cli/cli_fixture.h"
#include "platform/expr/expr_value.h"
#include "platform/report/report_text.h"
#include "support/pdf_text.h"
#include "support/requirement.h"

namespace {

// Returns an empty array when the file cannot be opened instead of reporting an error, so a
// missing reference file only shows up later, when its text is parsed.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The text of a PDF; empty when poppler's pdftotext is not installed.
QString PdfText(const QString& pdf)
{
    return PdfToText(pdf);
}

// Keeps a rendered PDF where DIRAVIR_KEEP_REPORTS points, to be looked at.
void Keep(const QString& pdf)
{
    if (const QByteArray keep = qgetenv("DIRAVIR_KEEP_REPORTS"); !keep.isEmpty()) {
        // The target is the folder from the variable plus the PDF's own name; the old copy is
        // removed first because QFile::copy does not overwrite an existing file.
        const QString target = QString::fromLocal8Bit(keep) + QLatin1Char('/') + QFileInfo(pdf).fileName();
        QFile::remove(target);
        QFile::copy(pdf, target);
    }
}

} // namespace

TEST_F(CliTest, ShippedReportsPrintTheDemoOrderAndSelection)
{
    const QString shipped = QStringLiteral(DIRAVIR_DATA_DIR "/reports");
    const TCliRun install = Run({QStringLiteral("report"), QStringLiteral("install"), shipped});
    ASSERT_EQ(install.Exit, 0) << install.Err.toStdString();
    // The first install of the shipped folder must register all six templates, and the second
    // install must register none of them again.
    EXPECT_EQ(install.Out.count(QStringLiteral("зарегистрирован отчет")), 6) << install.Out.toStdString();
    const TCliRun again = Run({QStringLiteral("report"), QStringLiteral("install"), shipped});
    EXPECT_EQ(again.Exit, 0);
    EXPECT_FALSE(again.Out.contains(QStringLiteral("зарегистрирован отчет"))) << again.Out.toStdString();
    const TCliRun list = Run({QStringLiteral("report"), QStringLiteral("list")});
    ASSERT_EQ(list.Exit, 0) << list.Err.toStdString();
    const QStringList rows = list.Out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // One row per registered template; tab-separated cells, with the kind first and the template's
    // name and file last.
    ASSERT_EQ(rows.size(), 6) << list.Out.toStdString();
    EXPECT_TRUE(rows.first().contains(QStringLiteral("Коммерческое предложение\t%OFFER.XML"))) << rows.first().toStdString();

    // The demo order: the positions of four reference orders in one.
    QJsonObject order = ParseJson(QString::fromUtf8(ReadAll(ReferenceOrder(QStringLiteral("ref-02-tt-700x1400.json")))));
    QJsonArray positions;
    for (const char* ref : {"ref-02-tt-700x1400.json", "ref-04-mullion-1400x1500.json", "ref-05-arch-1200x1600.json",
                            "ref-07-door-900x2100.json"}) {
        QJsonObject position = ParseJson(QString::fromUtf8(ReadAll(ReferenceOrder(QString::fromLatin1(ref)))))
                                   [QStringLiteral("Positions")].toArray().first().toObject();
        // Positions are renumbered with three zero-padded digits from the count so far: the third
        // one appended sees size 2 and gets "003".
        position[QStringLiteral("PosNo")] = QStringLiteral("%1").arg(positions.size() + 1, 3, 10, QLatin1Char('0'));
        positions.append(position);
    }
    order[QStringLiteral("No")] = QStringLiteral("КП-12");
    order[QStringLiteral("Positions")] = positions;
    const QString orderFile = Work(QStringLiteral("kp-12.kfo370"));
    const TCliRun built = Run({QStringLiteral("order"), QStringLiteral("build"),
                               WriteFile(QStringLiteral("kp-12.json"), QJsonDocument(order).toJson()), orderFile});
    ASSERT_EQ(built.Exit, 0) << built.Err.toStdString();
    const QString transomFile = Work(QStringLiteral("ref-08.kfo370"));
    ASSERT_EQ(Run({QStringLiteral("order"), QStringLiteral("build"), ReferenceOrder(QStringLiteral("ref-08-transom-1200x500.json")),
                   transomFile}).Exit, 0);
    const QString selectionFile = Work(QStringLiteral("s-7.kfs370"));
    // The selection names both order files by path, so both must already have been built.
    const QString selectionJson = QStringLiteral(R"({"No": "В-7", "Name": "Партия на неделю", "Orders": ["%1", "%2"]})")
                                      .arg(orderFile, transomFile);
    const TCliRun selection = Run({QStringLiteral("selection"), QStringLiteral("build"),
                                   WriteFile(QStringLiteral("s-7.json"), selectionJson.toUtf8()), selectionFile});
    ASSERT_EQ(selection.Exit, 0) << selection.Err.toStdString();

    // Every shipped template, by its name in the list, for its kind of document.
    for (const QString& row : rows) {
        // Cell 0 is the document kind, cell 3 the name passed to "report", and cell 4 the template
        // file. For "%OFFER.XML", mid(1) drops the first character, baseName gives "OFFER", and
        // the PDF becomes "offer.pdf", which is the name read back below.
        const QStringList cells = row.split(QLatin1Char('\t'));
        const bool forSelection = cells.at(0) == QStringLiteral("выборка");
        const QString pdf = Work(QFileInfo(cells.at(4).mid(1)).baseName().toLower() + QStringLiteral(".pdf"));
        const TCliRun printed = Run({QStringLiteral("report"), cells.at(3), forSelection ? selectionFile : orderFile,
                                     QStringLiteral("--pdf"), pdf});
        EXPECT_EQ(printed.Exit, 0) << cells.at(3).toStdString() << ": " << printed.Err.toStdString();
        // A successful print reports its page count on standard output and writes nothing to
        // standard error.
        EXPECT_TRUE(printed.Out.contains(QStringLiteral("страниц"))) << printed.Out.toStdString();
        EXPECT_TRUE(printed.Err.isEmpty()) << printed.Err.toStdString();
        Keep(pdf);
    }

    // The offer shows the order's total with VAT, in figures and in words. By hand (data/orders):
    // 6486.4402 + 11549.4398 + 8761.7847 + 34210.1543 = 61007.8190, 20 % VAT 12201.5638,
    // 73209.3828 in all.
    if (!HavePdfToText())
        SKIP_OR_FAIL_WITHOUT("pdftotext (poppler-utils) is not installed");
    // "offer.pdf" exists only because the loop above printed the offer template under its
    // lower-cased base name.
    const QString offer = PdfText(Work(QStringLiteral("offer.pdf")));
    ASSERT_FALSE(offer.trimmed().isEmpty()) << "no text in the offer: its letters were drawn as shapes";
    // The total 73209.3828 appears with a space between thousands and a decimal comma, rounded to
    // 73 209,38.
    EXPECT_TRUE(offer.contains(QStringLiteral("73 209,38"))) << offer.toStdString();
    // simplified() collapses line breaks, so the sum in words still matches when the PDF wraps it.
    EXPECT_TRUE(offer.simplified().contains(QStringLiteral("Семьдесят три тысячи двести девять рублей 38")))
        << offer.toStdString();
    EXPECT_TRUE(offer.contains(QStringLiteral("КП-12")));

    // The material list's total is the merged list's, as "order matlist" gives it.
    const QJsonObject matList = ParseJson(Run({QStringLiteral("order"), QStringLiteral("matlist"), orderFile, QStringLiteral("--json")}).Out);
    const QString materials = PdfText(Work(QStringLiteral("order-materials.pdf")));
    EXPECT_TRUE(materials.contains(FormatReportValue(TExprValue(matList[QStringLiteral("Total")].toDouble()), QStringLiteral("N2"))));
    EXPECT_TRUE(PdfText(Work(QStringLiteral("selection-positions.pdf"))).contains(QStringLiteral("КП-12")));

    // An unknown template name must give exit 1 and a message naming it, and must leave no PDF
    // behind.
    const TCliRun unknown = Run({QStringLiteral("report"), QStringLiteral("Нет такого"), orderFile, QStringLiteral("--pdf"),
                                 Work(QStringLiteral("none.pdf"))});
    EXPECT_EQ(unknown.Exit, 1);
    EXPECT_TRUE(unknown.Err.contains(QStringLiteral("Отчет «Нет такого» не найден"))) << unknown.Err.toStdString();
    EXPECT_FALSE(QFile::exists(Work(QStringLiteral("none.pdf"))));
}
