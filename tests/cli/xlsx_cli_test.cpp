#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include "cli/cli_fixture.h"

namespace {

const QString Currencies = QStringLiteral(DIRAVIR_DATA_DIR "/catalog/Currency.csv");

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

struct TCheck
{
    int Exit = -1;
    QString Out; // the totals the checker worked out: "Итого 123.45 НДС 24.69 Всего 148.14"
    QString Problems;
};

// Debian's interpreter, in which python3-openpyxl is installed, before any other on the path.
QString Python()
{
    const QString debian = QStandardPaths::findExecutable(QStringLiteral("python3"), {QStringLiteral("/usr/bin")});
    return debian.isEmpty() ? QStandardPaths::findExecutable(QStringLiteral("python3")) : debian;
}

// The independent reader: tests/cli/xlsx_check.py with openpyxl.
TCheck CheckBook(const QStringList& args)
{
    QProcess process;
    process.start(Python(),
                  QStringList{QStringLiteral(DIRAVIR_SOURCE_DIR "/tests/cli/xlsx_check.py")} + args);
    process.waitForFinished(120000);
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput()).trimmed(),
            QString::fromUtf8(process.readAllStandardError())};
}

// The text of a PDF; empty when poppler's pdftotext is not installed.
QString PdfText(const QString& pdf)
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        return {};
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    process.waitForFinished(60000);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// "52179.68" as the reports print it: "52 179,68".
QString Printed(const QString& amount)
{
    QString whole = amount.section(QLatin1Char('.'), 0, 0);
    const QString fraction = amount.section(QLatin1Char('.'), 1);
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char(' '));
    return whole + QLatin1Char(',') + fraction;
}

// An order made of positions of the reference orders, in euros: one of three pieces, one left
// out of the calculation, VAT 18 %, so that rounding and the included mark matter.
QJsonObject MixedOrder()
{
    const auto reference = [](const char* name) {
        return QJsonDocument::fromJson(ReadAll(QStringLiteral(DIRAVIR_DATA_DIR "/orders/") + QLatin1String(name)))
            .object();
    };
    QJsonObject order = reference("ref-02-tt-700x1400.json");
    QJsonArray positions;
    const struct
    {
        const char* Ref;
        int Number;
        bool Included;
    } parts[] = {{"ref-02-tt-700x1400.json", 3, true},
                 {"ref-04-mullion-1400x1500.json", 1, false},
                 {"ref-07-door-900x2100.json", 2, true},
                 {"ref-05-arch-1200x1600.json", 1, true}};
    for (const auto& part : parts) {
        QJsonObject position = reference(part.Ref)[QStringLiteral("Positions")].toArray().first().toObject();
        position[QStringLiteral("PosNo")] = QStringLiteral("%1").arg(positions.size() + 1, 3, 10, QLatin1Char('0'));
        position[QStringLiteral("Number")] = part.Number;
        position[QStringLiteral("Included")] = part.Included;
        positions.append(position);
    }
    order[QStringLiteral("No")] = QStringLiteral("Т-39");
    order[QStringLiteral("Customer")] = QStringLiteral("ООО «Окна и двери», длинное наименование заказчика");
    order[QStringLiteral("Currency")] = 2;
    order[QStringLiteral("NDSTax")] = 18;
    order[QStringLiteral("TotalNDS")] = true;
    order[QStringLiteral("Notes")] =
        QJsonArray{QStringLiteral("Доставка до объекта"), QStringLiteral("Монтаж не нужен")};
    order[QStringLiteral("Positions")] = positions;
    return order;
}

// A configuration of its own: the registry holds only what these tests register.
class XlsxCli : public CliTest
{
protected:
    // Runs the command, its standard output kept in a file of the work folder.
    static QString JsonOf(const QStringList& args, const QString& name)
    {
        const TCliRun run = Run(args);
        EXPECT_EQ(run.Exit, 0) << args.join(QLatin1Char(' ')).toStdString() << ": " << run.Err.toStdString();
        return WriteFile(name, run.Out.toUtf8());
    }
    static QString Build(const QString& input, const QString& name)
    {
        const QString file = Work(name);
        const TCliRun run = Run({QStringLiteral("order"), QStringLiteral("build"), input, file});
        EXPECT_EQ(run.Exit, 0) << run.Err.toStdString();
        return file;
    }
    // Writes the order's workbook and compares it with its JSON; the totals the checker found.
    static QString CheckOrder(const QString& file)
    {
        const QString base = QFileInfo(file).completeBaseName();
        const QString book = Work(base + QStringLiteral(".xlsx"));
        const TCliRun written =
            Run({QStringLiteral("order"), QStringLiteral("show"), file, QStringLiteral("--xlsx"), book});
        EXPECT_EQ(written.Exit, 0) << written.Err.toStdString();
        EXPECT_EQ(written.Out.trimmed(), QFileInfo(book).absoluteFilePath());
        const QString show = JsonOf({QStringLiteral("order"), QStringLiteral("show"), file, QStringLiteral("--json")},
                                    base + QStringLiteral(".show.json"));
        const QString byId =
            JsonOf({QStringLiteral("order"), QStringLiteral("matlist"), file, QStringLiteral("--json")},
                   base + QStringLiteral(".id.json"));
        const QString byName = JsonOf({QStringLiteral("order"), QStringLiteral("matlist"), file,
                                       QStringLiteral("--json"), QStringLiteral("--sort"), QStringLiteral("name")},
                                      base + QStringLiteral(".name.json"));
        const TCheck check = CheckBook({QStringLiteral("order"), book, show, byId, byName, Currencies});
        EXPECT_EQ(check.Exit, 0) << check.Problems.toStdString();
        return check.Out;
    }
};

} // namespace

// Every reference order and a mixed one: each cell of the workbook is the JSON's value, money as
// printed in the currency's format, and the total formulas give the figures the offer prints.
TEST_F(XlsxCli, OrderWorkbooksHoldWhatTheOrderShows)
{
    QStringList files;
    for (const QString& name : QDir(QStringLiteral(DIRAVIR_DATA_DIR "/orders"))
                                   .entryList({QStringLiteral("ref-*.json")}, QDir::Files, QDir::Name))
        if (!name.endsWith(QLatin1String(".expected.json")))
            files << Build(QStringLiteral(DIRAVIR_DATA_DIR "/orders/") + name,
                           name.section(QLatin1Char('.'), 0, 0) + QStringLiteral(".kfo370"));
    ASSERT_EQ(files.size(), 8);
    // The mixed order: the offer prints its unit prices as 65,85, 347,31 and 88,95 EUR; by the rule
    // the printed documents are to follow (each line rounded first, the VAT from the rounded net)
    // that is 3 x 65,85 + 2 x 347,31 + 88,95 = 981,12 (the fourth position is left out), VAT 18 %
    // 176,6016 -> 176,60, in all 1157,72.
    const QString mixed = Build(WriteFile(QStringLiteral("t-39.json"), QJsonDocument(MixedOrder()).toJson()),
                                QStringLiteral("t-39.kfo370"));
    EXPECT_EQ(CheckOrder(mixed).toStdString(), "Итого 981.12 НДС 176.60 Всего 1157.72");

    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const QString totals = CheckOrder(file);
        static const QRegularExpression figures(QStringLiteral("^Итого (\\S+) НДС (\\S+) Всего (\\S+)$"));
        const QRegularExpressionMatch match = figures.match(totals);
        ASSERT_TRUE(match.hasMatch()) << totals.toStdString();

        // The printed offer shows the same net. (Its VAT and total are still taken from the unrounded
        // net and may differ by a kopeck; they are to follow the rule of the workbook.)
        const QString pdf = file + QStringLiteral(".pdf");
        const TCliRun report = Run({QStringLiteral("report"), QStringLiteral(DIRAVIR_DATA_DIR "/reports/offer.xml"),
                                    file, QStringLiteral("--pdf"), pdf});
        ASSERT_EQ(report.Exit, 0) << report.Err.toStdString();
        const QString text = PdfText(pdf).simplified();
        if (text.isEmpty())
            continue; // no pdftotext
        EXPECT_TRUE(text.contains(QStringLiteral("Итого: ") + Printed(match.captured(1)))) << text.toStdString();
    }
}

// The material list alone, sorted as asked; the selection with its entries and combined list;
// the registry as listed.
TEST_F(XlsxCli, MatListSelectionAndRegistryWorkbooks)
{
    const QString order = Build(WriteFile(QStringLiteral("t-40.json"), QJsonDocument(MixedOrder()).toJson()),
                                QStringLiteral("t-40.kfo370"));
    const QString door =
        Build(QStringLiteral(DIRAVIR_DATA_DIR "/orders/ref-07-door-900x2100.json"), QStringLiteral("door.kfo370"));

    const QString matBook = Work(QStringLiteral("t-40-materials.xlsx"));
    ASSERT_EQ(Run({QStringLiteral("order"), QStringLiteral("matlist"), order, QStringLiteral("--sort"),
                   QStringLiteral("name"), QStringLiteral("--xlsx"), matBook})
                  .Exit,
              0);
    const QString byName = JsonOf({QStringLiteral("order"), QStringLiteral("matlist"), order, QStringLiteral("--json"),
                                   QStringLiteral("--sort"), QStringLiteral("name")},
                                  QStringLiteral("t-40.name.json"));
    TCheck check = CheckBook({QStringLiteral("matlist"), matBook, byName, QStringLiteral("2"), Currencies});
    EXPECT_EQ(check.Exit, 0) << check.Problems.toStdString();

    const QString selection = Work(QStringLiteral("s-39.kfs370"));
    const QString selectionJson =
        QStringLiteral(R"({"No": "В-39", "Name": "Неделя 50", "Currency": 1, "Orders": ["%1", "%2"]})")
            .arg(order, door);
    ASSERT_EQ(Run({QStringLiteral("selection"), QStringLiteral("build"),
                   WriteFile(QStringLiteral("s-39.json"), selectionJson.toUtf8()), selection})
                  .Exit,
              0);
    const QString selectionBook = Work(QStringLiteral("s-39.xlsx"));
    const TCliRun written =
        Run({QStringLiteral("selection"), QStringLiteral("show"), selection, QStringLiteral("--xlsx"), selectionBook});
    ASSERT_EQ(written.Exit, 0) << written.Err.toStdString();
    check =
        CheckBook({QStringLiteral("selection"), selectionBook,
                   JsonOf({QStringLiteral("selection"), QStringLiteral("show"), selection, QStringLiteral("--json")},
                          QStringLiteral("s-39.show.json")),
                   JsonOf({QStringLiteral("selection"), QStringLiteral("matlist"), selection, QStringLiteral("--json")},
                          QStringLiteral("s-39.matlist.json")),
                   Currencies});
    EXPECT_EQ(check.Exit, 0) << check.Problems.toStdString();

    // Orders in two currencies are summed per currency.
    ASSERT_EQ(Run({QStringLiteral("registry"), QStringLiteral("add"), order, door}).Exit, 0);
    const QString registryBook = Work(QStringLiteral("registry.xlsx"));
    ASSERT_EQ(Run({QStringLiteral("registry"), QStringLiteral("list"), QStringLiteral("--xlsx"), registryBook}).Exit,
              0);
    check = CheckBook({QStringLiteral("registry"), registryBook,
                       JsonOf({QStringLiteral("registry"), QStringLiteral("list"), QStringLiteral("--json")},
                              QStringLiteral("registry.json")),
                       Currencies});
    EXPECT_EQ(check.Exit, 0) << check.Problems.toStdString();
    EXPECT_EQ(check.Out.count(QStringLiteral("Итого")), 2) << check.Out.toStdString();
}

// A workbook that cannot be written says why and leaves nothing, or the earlier file, behind;
// --xlsx goes with neither --json nor --csv.
TEST_F(XlsxCli, FailuresWriteNothing)
{
    const QString order =
        Build(QStringLiteral(DIRAVIR_DATA_DIR "/orders/ref-01-tt-500x600.json"), QStringLiteral("small.kfo370"));
    const QString missing = Work(QStringLiteral("no-such-folder/order.xlsx"));
    TCliRun run = Run({QStringLiteral("order"), QStringLiteral("show"), order, QStringLiteral("--xlsx"), missing});
    EXPECT_EQ(run.Exit, 1);
    EXPECT_TRUE(run.Err.contains(QStringLiteral("папка не найдена"))) << run.Err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(missing));

    const QString folder = Work(QStringLiteral("a-folder.xlsx"));
    ASSERT_TRUE(QDir().mkpath(folder));
    run = Run({QStringLiteral("order"), QStringLiteral("matlist"), order, QStringLiteral("--xlsx"), folder});
    EXPECT_EQ(run.Exit, 1);
    EXPECT_TRUE(run.Err.contains(QStringLiteral("это папка"))) << run.Err.toStdString();
    EXPECT_TRUE(QFileInfo(folder).isDir());

    // An order that cannot be read leaves the earlier workbook as it was.
    const QString book = WriteFile(QStringLiteral("earlier.xlsx"), "earlier");
    run = Run({QStringLiteral("order"), QStringLiteral("show"), Work(QStringLiteral("none.kfo370")),
               QStringLiteral("--xlsx"), book});
    EXPECT_EQ(run.Exit, 1);
    EXPECT_EQ(ReadAll(book), QByteArray("earlier"));

    EXPECT_EQ(Run({QStringLiteral("order"), QStringLiteral("show"), order, QStringLiteral("--json"),
                   QStringLiteral("--xlsx"), book})
                  .Exit,
              2);
    EXPECT_EQ(Run({QStringLiteral("order"), QStringLiteral("matlist"), order, QStringLiteral("--csv"),
                   QStringLiteral("--xlsx"), book})
                  .Exit,
              2);
    EXPECT_EQ(Run({QStringLiteral("registry"), QStringLiteral("list"), QStringLiteral("--xlsx")}).Exit, 2);
}
