/*
 * Exports run through the fixture on an order and a selection built from the export test data, and
 * each result is compared byte for byte with a hand-made file, so any change of spacing, encoding
 * or line end shows. Firm id, firm name, request number and date are given for every such
 * comparison, which keeps the output the same from run to run. A second configuration, made from a
 * catalogue copy with one line removed, shows what a failed export leaves, and the usage test
 * checks that bad options exit with 2 and write nothing.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include "cli/cli_fixture.h"

// The dealer requests of a demo order (two windows, the first of them twice) and of a selection
// of it, compared byte for byte with files worked out by hand from the format rules
// (tests/data/export). The order's list keeps its first-appearance order, the selection's is by
// article, the Vorne request by name.
namespace {

const QString Firm = QStringLiteral("ООО \"Оконная мастерская Диравир-Самара\", г. Самара, ул. Заводская, д. 15, цех 2");
// The ampersand here, and the angle brackets, ampersand and double quotes in Note, are characters
// XML must escape.
const QString XmlFirm = QStringLiteral("ООО «Окна» & Co");
const QString Note =
    QStringLiteral("Доставка до 10.03: склад №2, въезд с ул. Заводской; \"срочно\" — звонить заранее <менеджеру> & охране");

// A failed open is an EXPECT failure, so a missing golden file cannot pass by matching an output
// that is missing too.
QByteArray Golden(const QString& name)
{
    QFile file(QStringLiteral(DIRAVIR_TEST_DATA_DIR "/export/") + name);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return file.readAll();
}

// Empty when the file cannot be opened.
QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Turns a brace list into a QStringList, so Export can append its extra options with +.
QStringList Args(std::initializer_list<QString> args) { return QStringList(args); }

class ExportCli : public CliTest
{
protected:
    // Built on first use and kept, since the work folder lasts for the whole suite; tests can call
    // this in any order and get the same order file.
    static QString DemoOrder()
    {
        const QString order = Work(QStringLiteral("exp1.kfo370"));
        if (!QFileInfo::exists(order)) {
            const TCliRun build = Run({QStringLiteral("order"), QStringLiteral("build"),
                                       QStringLiteral(DIRAVIR_TEST_DATA_DIR "/export/demo-order.json"), order});
            EXPECT_EQ(build.Exit, 0) << build.Err.toStdString();
        }
        return order;
    }

    // The extra options follow the format, the document and --out, in that order.
    static TCliRun Export(const QString& format, const QString& document, const QString& out, const QStringList& more)
    {
        return Run(Args({QStringLiteral("export"), format, document, QStringLiteral("--out"), out}) + more);
    }
};

TEST_F(ExportCli, DemoOrderInAllThreeFormats)
{
    const QString order = DemoOrder();
    // Fixed number and date, so the request header matches the hand-made files.
    const QStringList text = {QStringLiteral("--firm-id"), QStringLiteral("0000"), QStringLiteral("--firm-name"), Firm,
                              QStringLiteral("--no"), QStringLiteral("12"), QStringLiteral("--date"), QStringLiteral("2026-03-05")};
    for (const QString& format : {QStringLiteral("tbm"), QStringLiteral("vorne")}) {
        // The out/tbm and out/vorne folders do not exist beforehand, so the export has to create
        // them.
        const QString out = Work(QStringLiteral("out/%1/Z00000012.txt").arg(format));
        const TCliRun run = Export(format, order, out, text);
        ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
        EXPECT_EQ(Bytes(out), Golden(QStringLiteral("order.%1.txt").arg(format))) << format.toStdString();
    }
    // The XML request takes its own firm, number and comment.
    const QString xml = Work(QStringLiteral("out/Z77010003.xml"));
    const TCliRun run = Export(QStringLiteral("xml"), order, xml,
                               {QStringLiteral("--firm-id"), QStringLiteral("7701"), QStringLiteral("--firm-name"), XmlFirm,
                                QStringLiteral("--no"), QStringLiteral("3"), QStringLiteral("--date"), QStringLiteral("2026-03-05"),
                                QStringLiteral("--comment"), Note});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    EXPECT_EQ(Bytes(xml), Golden(QStringLiteral("order.xml")));

    // The next request of the format goes on from the one just written, as in the dialog.
    const TCliRun next = Export(QStringLiteral("tbm"), order, Work(QStringLiteral("out/next.txt")), {});
    ASSERT_EQ(next.Exit, 0) << next.Err.toStdString();
    EXPECT_TRUE(next.Out.contains(QStringLiteral("заявка № 13"))) << next.Out.toStdString();
}

TEST_F(ExportCli, DemoSelectionInAllThreeFormats)
{
    // The selection holds the demo order, with its own number, date and currency.
    const QString in = WriteFile(QStringLiteral("sel.json"),
                                 QStringLiteral(R"({"No": "SEL-7", "Date": "2026-03-06", "Currency": 1, "Orders": ["%1"]})")
                                     .arg(DemoOrder())
                                     .toUtf8());
    const QString selection = Work(QStringLiteral("sel-7.kfs370"));
    ASSERT_EQ(Run({QStringLiteral("selection"), QStringLiteral("build"), in, selection}).Exit, 0);
    const QStringList text = {QStringLiteral("--firm-id"), QStringLiteral("AB"), QStringLiteral("--firm-name"),
                              QStringLiteral("Окна"), QStringLiteral("--no"), QStringLiteral("7"), QStringLiteral("--date"),
                              QStringLiteral("2026-03-06")};
    for (const QString& format : {QStringLiteral("tbm"), QStringLiteral("vorne")}) {
        const QString out = Work(QStringLiteral("sel/%1/ZAB0007.txt").arg(format));
        const TCliRun run = Export(format, selection, out, text);
        ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
        EXPECT_EQ(Bytes(out), Golden(QStringLiteral("selection.%1.txt").arg(format))) << format.toStdString();
    }
    const QString xml = Work(QStringLiteral("sel/Z77010004.xml"));
    const TCliRun run = Export(QStringLiteral("xml"), selection, xml,
                               {QStringLiteral("--firm-id"), QStringLiteral("7701"), QStringLiteral("--firm-name"), XmlFirm,
                                QStringLiteral("--no"), QStringLiteral("4"), QStringLiteral("--date"), QStringLiteral("2026-03-05")});
    ASSERT_EQ(run.Exit, 0) << run.Err.toStdString();
    EXPECT_EQ(Bytes(xml), Golden(QStringLiteral("selection.xml")));
}

// A catalogue that lacks one article of the order (ZV-62102): the request stops at its line, the
// final file is never made and the lines before it are kept under the name with "~".
TEST_F(ExportCli, MissingArticleKeepsTheLinesBeforeItBesideTheFile)
{
    const QString order = DemoOrder();
    const QString csv = Work(QStringLiteral("partial-csv"));
    QDir().mkpath(csv);
    // Every CSV of the demo catalogue is copied into a new folder.
    for (const QString& name : QDir(QStringLiteral(DIRAVIR_DATA_DIR "/catalog")).entryList({QStringLiteral("*.csv")}, QDir::Files)) {
        QByteArray bytes = Bytes(QStringLiteral(DIRAVIR_DATA_DIR "/catalog/") + name);
        if (name == QLatin1String("Catalog.csv")) {
            // The search includes the commas, so the article is matched as a whole field.
            const qsizetype at = bytes.indexOf(",ZV-62102,");
            ASSERT_GT(at, 0);
            // lastIndexOf gives -1 when the line is the first one, so start becomes 0; the removal
            // runs up to and including the line's newline, taking the whole line out.
            const qsizetype start = bytes.lastIndexOf('\n', at) + 1;
            bytes.remove(start, bytes.indexOf('\n', at) + 1 - start);
        }
        QFile file(csv + QLatin1Char('/') + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    ASSERT_TRUE(QDir().mkpath(Work(QStringLiteral("root2/Catalog"))));
    // The settings file goes in before install, as in SetUpTestSuite.
    QFile::copy(QStringLiteral(DIRAVIR_DATA_DIR "/OKFurniture.ini"), Work(QStringLiteral("root2/Catalog/OKFurniture.ini")));
    // No --default, so every export below names this configuration with --config.
    const TCliRun install = Run({QStringLiteral("install"), QStringLiteral("--config"), QStringLiteral("Неполный"),
                                 QStringLiteral("--root"), Work(QStringLiteral("root2")), QStringLiteral("--catalog-from"), csv});
    ASSERT_EQ(install.Exit, 0) << install.Err.toStdString();

    struct TCase
    {
        QString Format;
        QString Out;
        QStringList Options;
        QString Golden;
        QString Dealer;
    };
    const QStringList text = {QStringLiteral("--config"), QStringLiteral("Неполный"), QStringLiteral("--firm-id"),
                              QStringLiteral("0000"), QStringLiteral("--firm-name"), Firm, QStringLiteral("--no"),
                              QStringLiteral("13"), QStringLiteral("--date"), QStringLiteral("2026-03-05")};
    // Dealer is the name each format puts into its error message; each case writes to its own
    // path, so the '~' files do not overwrite each other.
    const TCase cases[] = {
        {QStringLiteral("tbm"), Work(QStringLiteral("miss/Z00000013.txt")), text,
         QStringLiteral("order-missing-partial.tbm.txt"), QStringLiteral("ТБМ Навигатор")},
        {QStringLiteral("vorne"), Work(QStringLiteral("miss/v/Z00000013.txt")), text,
         QStringLiteral("order-missing-partial.vorne.txt"), QStringLiteral("Ворне Бела")},
        {QStringLiteral("xml"), Work(QStringLiteral("miss/Z77010005.xml")),
         {QStringLiteral("--config"), QStringLiteral("Неполный"), QStringLiteral("--firm-id"), QStringLiteral("7701"),
          QStringLiteral("--firm-name"), XmlFirm, QStringLiteral("--no"), QStringLiteral("5"), QStringLiteral("--date"),
          QStringLiteral("2026-03-05")},
         QStringLiteral("order-missing-partial.xml"), QStringLiteral("XML")},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Format.toStdString());
        const TCliRun run = Export(c.Format, order, c.Out, c.Options);
        EXPECT_EQ(run.Exit, 1);
        // The message gives the path in native separators, so the expected text converts it the
        // same way.
        EXPECT_TRUE(run.Err.contains(QStringLiteral("Ошибка записи данных в файл экспорта %1 %2!\n"
                                                    "В каталоге отсутствуют данные для [ZV-62102]!\n"
                                                    "(Поиск [Наименование] через [Код])")
                                         .arg(c.Dealer, QDir::toNativeSeparators(c.Out))))
            << run.Err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(c.Out));
        // The lines written before the missing article are kept under the output name plus '~' and
        // must match the hand-worked partial file.
        EXPECT_EQ(Bytes(c.Out + QLatin1Char('~')), Golden(c.Golden));
    }
}

TEST_F(ExportCli, WrongUsage)
{
    const QString order = DemoOrder();
    // Exit 2 marks wrong usage, set apart from 1 for a command that failed.
    EXPECT_EQ(Run({QStringLiteral("export"), QStringLiteral("tbm"), order}).Exit, 2);                  // no --out
    EXPECT_EQ(Export(QStringLiteral("csv"), order, Work(QStringLiteral("x.txt")), {}).Exit, 2);        // no such format
    // An unknown option, then a request number that is not a number.
    EXPECT_EQ(Export(QStringLiteral("tbm"), order, Work(QStringLiteral("x.txt")), {QStringLiteral("--upload")}).Exit, 2);
    EXPECT_EQ(Export(QStringLiteral("tbm"), order, Work(QStringLiteral("x.txt")), {QStringLiteral("--no"), QStringLiteral("x")}).Exit, 2);
    // None of the refused runs may create the output.
    EXPECT_FALSE(QFileInfo::exists(Work(QStringLiteral("x.txt"))));
}

} // namespace
