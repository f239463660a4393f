#include <QDir>
#include <QRegularExpression>

#include "cli/cli_fixture.h"

// The command line as a new user meets it: help on standard output with exit code 0, wrong usage
// on standard error with exit code 2 and the command's usage line; text output that reads as the
// windows show it; the demo on a machine with no configuration.

namespace {

QString S(const char* text)
{
    return QString::fromUtf8(text);
}

QStringList Args(std::initializer_list<const char*> args)
{
    QStringList list;
    for (const char* a : args)
        list << S(a);
    return list;
}

} // namespace

TEST_F(CliTest, HelpGoesToStandardOutputAndWrongUsageToStandardError)
{
    const struct
    {
        QStringList Args;
        int Exit;
        const char* Shows; // on standard output for exit code 0, else on standard error
    } cases[] = {
        {Args({"--help"}), 0, "Использование: diravir-cli КОМАНДА [ПАРАМЕТРЫ]"},
        {Args({"-h"}), 0, "  order matlist FILE"},
        {Args({"help"}), 0, "  sketch FILE (POSNO | --all)"},
        {Args({"order", "build", "--help"}), 0, "Использование: diravir-cli order build IN.json OUT.kfo370 [--config NAME]"},
        {Args({"help", "registry", "find"}), 0, "Использование: diravir-cli registry find No|Customer|Object PREFIX"},
        {Args({"sketch", "-h"}), 0, "Использование: diravir-cli sketch FILE (POSNO | --all)"},
        {Args({"order", "--help"}), 0, "  order recalc FILE"},
        {Args({}), 2, "Использование: diravir-cli КОМАНДА [ПАРАМЕТРЫ]"},
        {Args({"frobnicate"}), 2, "Неизвестная команда: frobnicate"},
        {Args({"order"}), 2, "  order show FILE [--json|--xlsx OUT.xlsx]"},
        {Args({"order", "show"}), 2, "Использование: diravir-cli order show FILE [--json|--xlsx OUT.xlsx] [--config NAME]"},
        {Args({"config", "list", "extra"}), 2, "Использование: diravir-cli config list\n"},
        {Args({"sketch", "a.kfo370", "001", "--png", "a.png", "--size", "1x1"}), 2,
         "--size: ожидается ШИРИНАxВЫСОТА в пикселях, от 50 до 10000\nИспользование: diravir-cli sketch FILE (POSNO | --all)"},
        {Args({"gen-catalog", "--scale", "0"}), 2, "Использование: diravir-cli gen-catalog --scale N --to DIR"},
    };
    for (const auto& c : cases) {
        const QString name = c.Args.join(QLatin1Char(' '));
        const TCliRun run = Run(c.Args);
        EXPECT_EQ(run.Exit, c.Exit) << name.toStdString() << "\n" << run.Err.toStdString();
        const QString& shown = c.Exit == 0 ? run.Out : run.Err;
        EXPECT_TRUE(shown.contains(S(c.Shows))) << name.toStdString() << "\n" << shown.toStdString();
        EXPECT_TRUE((c.Exit == 0 ? run.Err : run.Out).isEmpty()) << name.toStdString();
    }
    // One usage line, not the command's own and then the dispatcher's.
    const TCliRun db = Run(Args({"db", "init"}));
    EXPECT_EQ(db.Exit, 2);
    EXPECT_EQ(db.Err, S("Использование: diravir-cli db init --url postgresql://USER@HOST:PORT/DB\n"));
}

// Money with the currency's name and four decimals, counts with their noun, quantities without
// binary tails, names without the sizes printed beside them.
TEST_F(CliTest, TextOutputReadsAsTheWindowsShowIt)
{
    const QString order = Work(QStringLiteral("text.kfo370"));
    const TCliRun build = Run({S("order"), S("build"), ReferenceOrder(S("ref-04-mullion-1400x1500.json")), order});
    ASSERT_EQ(build.Exit, 0) << build.Err.toStdString();
    static const QRegularExpression money(QStringLiteral("\\d,\\d{4} руб\\.$"));
    EXPECT_TRUE(build.Out.startsWith(order + S(": 1 позиция, итого "))) << build.Out.toStdString();
    EXPECT_TRUE(money.match(build.Out.trimmed()).hasMatch()) << build.Out.toStdString();

    const TCliRun shown = Run({S("order"), S("show"), order});
    ASSERT_EQ(shown.Exit, 0) << shown.Err.toStdString();
    EXPECT_TRUE(shown.Out.contains(S("Позиция 001: Окно штульповое, 1400 x 1500 мм, 1 шт., цена ")))
        << shown.Out.toStdString();
    static const QRegularExpression rows(QStringLiteral("Спецификация створки: (\\d+) (\\S+), "));
    int sashes = 0;
    for (auto match = rows.globalMatch(shown.Out); match.hasNext(); ++sashes) {
        const auto m = match.next();
        const int n = m.captured(1).toInt();
        const QString noun = n % 10 == 1 && n % 100 != 11                                   ? S("строка")
                             : n % 10 >= 2 && n % 10 <= 4 && (n % 100 < 12 || n % 100 > 14) ? S("строки")
                                                                                            : S("строк");
        EXPECT_EQ(m.captured(2), noun) << n;
    }
    EXPECT_EQ(sashes, 2);
    EXPECT_TRUE(shown.Out.contains(S("\nИтого: "))) << shown.Out.toStdString();

    const TCliRun list = Run({S("order"), S("matlist"), order});
    ASSERT_EQ(list.Exit, 0) << list.Err.toStdString();
    static const QRegularExpression line(QStringLiteral("^(\\S+) .* (\\S+) (\\S+) x (.+) = (.+)$"));
    const QStringList lines = list.Out.trimmed().split(QLatin1Char('\n'));
    ASSERT_GT(lines.size(), 1);
    for (const QString& text : lines.mid(0, lines.size() - 1)) {
        const auto m = line.match(text);
        ASSERT_TRUE(m.hasMatch()) << text.toStdString();
        EXPECT_FALSE(m.captured(2).contains(QRegularExpression(QStringLiteral("\\d{5}")))) << text.toStdString();
        EXPECT_TRUE(money.match(m.captured(4)).hasMatch()) << text.toStdString();
        EXPECT_TRUE(money.match(m.captured(5)).hasMatch()) << text.toStdString();
    }
    EXPECT_TRUE(money.match(lines.last()).hasMatch()) << lines.last().toStdString();
}

// A fresh machine: no configuration registered. The demo installs the shipped catalogue for the
// run and leaves no configuration behind; the benchmark makes a catalogue of its own.
TEST_F(CliTest, DemoRunsWithNoConfigurationRegistered)
{
    const QString registry = Work(QStringLiteral("empty-registry.ini"));
    const TCliRun demo = Run({S("demo")}, {}, registry);
    EXPECT_EQ(demo.Exit, 0) << demo.Err.toStdString();
    EXPECT_TRUE(demo.Out.contains(S("Заказов: 8, с ошибками: 0"))) << demo.Out.right(400).toStdString();
    const TCliRun configs = Run({S("config"), S("list")}, {}, registry);
    EXPECT_EQ(configs.Exit, 0);
    EXPECT_TRUE(configs.Out.isEmpty()) << configs.Out.toStdString();

    const TCliRun bench = Run({S("bench"), S("--dir"), Work(QStringLiteral("bench"))}, {}, registry);
    ASSERT_EQ(bench.Exit, 0) << bench.Err.toStdString();
    const QJsonObject figures = ParseJson(bench.Out);
    EXPECT_GT(figures[QStringLiteral("sashes_calculated")].toInt(), 0);
    // Both loads read the whole order back; a failed one would have ended the run.
    EXPECT_GT(figures[QStringLiteral("order_1000_reload_ms")].toDouble(), 0);
    EXPECT_GT(figures[QStringLiteral("fresh_page_us")].toDouble(), 0);
}
