/*
 * These tests use the CliTest fixture directly, so they share one suite setup and the demo
 * configuration it installs. Orders are built from JSON with "order build", read back with "order
 * show --json" or "order matlist", and checked against the input, against the hand-worked expected
 * files beside it, or against a second build of the shown JSON. Other tests feed damaged JSON,
 * damaged saved bytes and wrong options, and check the exit code, the message and that no output
 * file appears. The last test installs a second configuration and selects it with --config.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <utility>

#include "cli/cli_fixture.h"

namespace {

// Empty when the file cannot be opened.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// "ID count length side parent comment" per item, sorted, for comparing lists regardless of the
// order of lines with the same article.
QStringList ItemLines(const QJsonArray& items)
{
    // Each item becomes one line of ID, count, length, side number, parent and comment; the last
    // arg fills %5 and %6 together.
    QStringList lines;
    for (const QJsonValue& v : items) {
        const QJsonObject i = v.toObject();
        lines << QStringLiteral("%1 x%2 L%3 s%4 %5 %6")
                     .arg(i[QStringLiteral("ID")].toString())
                     .arg(i[QStringLiteral("Count")].toInt())
                     .arg(i[QStringLiteral("Length")].toDouble())
                     .arg(i[QStringLiteral("SideNo")].toInt())
                     .arg(i[QStringLiteral("ParentComplect")].toString(), i[QStringLiteral("Comment")].toString());
    }
    lines.sort();
    return lines;
}

// The reference orders beside the demo catalogue, by the names of their hand-worked lists.
QStringList ReferenceNames()
{
    // Each name is an expected file with ".expected.json" cut off; sizeof counts the closing NUL,
    // hence the -1, so 14 characters are chopped and "ref-02-tt-700x1400.expected.json" gives
    // "ref-02-tt-700x1400". QDir::Name keeps the list sorted.
    QStringList names;
    for (const QString& f : QDir(QStringLiteral(DIRAVIR_DATA_DIR "/orders"))
                                .entryList({QStringLiteral("ref-*.expected.json")}, QDir::Files, QDir::Name))
        names << f.chopped(int(sizeof(".expected.json")) - 1);
    return names;
}

} // namespace

// Every reference order built from JSON and shown as JSON gives back its input, the fittings
// lists and the prices worked out by hand (data/orders/README.md).
TEST_F(CliTest, ReferenceOrdersRoundTrip)
{
    const QStringList names = ReferenceNames();
    // Exactly eight reference lists; adding one means changing this count.
    ASSERT_EQ(names.size(), 8);
    for (const QString& name : names) {
        SCOPED_TRACE(name.toStdString());
        const QString out = Work(name + QStringLiteral(".kfo370"));
        const TCliRun build = Run({QStringLiteral("order"), QStringLiteral("build"), ReferenceOrder(name + QStringLiteral(".json")), out});
        ASSERT_EQ(build.Exit, 0) << build.Err.toStdString();
        const TCliRun show = Run({QStringLiteral("order"), QStringLiteral("show"), out, QStringLiteral("--json")});
        ASSERT_EQ(show.Exit, 0) << show.Err.toStdString();
        const QJsonObject shown = ParseJson(show.Out);
        // The input and the hand-worked lists are read straight from the data folder; expected
        // holds per-position prices and sashes and a UnitPrices map from article ID to price.
        const QJsonObject input = QJsonDocument::fromJson(ReadAll(ReferenceOrder(name + QStringLiteral(".json")))).object();
        const QJsonObject expected =
            QJsonDocument::fromJson(ReadAll(ReferenceOrder(name + QStringLiteral(".expected.json")))).object();
        const QJsonObject unitPrices = expected[QStringLiteral("UnitPrices")].toObject();

        // Every header key of the input must come back unchanged; Positions are compared below and
        // Material is not compared.
        for (auto it = input.begin(); it != input.end(); ++it)
            if (it.key() != QLatin1String("Positions") && it.key() != QLatin1String("Material")) {
                EXPECT_EQ(shown[it.key()], it.value()) << it.key().toStdString();
            }
        // The saved format's version string is the same for every order.
        EXPECT_EQ(shown[QStringLiteral("Version")].toString(), QStringLiteral("26.12.2019"));

        const QJsonArray positions = shown[QStringLiteral("Positions")].toArray();
        const QJsonArray inPositions = input[QStringLiteral("Positions")].toArray();
        const QJsonArray expPositions = expected[QStringLiteral("Positions")].toArray();
        // Output, input and hand-worked list must have the same number of positions, so the index
        // p lines them up.
        ASSERT_EQ(positions.size(), inPositions.size());
        ASSERT_EQ(positions.size(), expPositions.size());
        double total = 0;
        for (int p = 0; p < positions.size(); ++p) {
            const QJsonObject pos = positions[p].toObject();
            const QJsonObject in = inPositions[p].toObject();
            // A key is compared only when the input gives it, since left-out keys take proposals.
            for (const char* key : {"PosNo", "Name", "Number", "ObjectType", "Figure", "B", "H", "X", "Y", "R"})
                if (in.contains(QLatin1String(key))) {
                    EXPECT_EQ(pos[QLatin1String(key)], in[QLatin1String(key)]) << key;
                }
            // Width and Height must equal the input's B and H.
            EXPECT_EQ(pos[QStringLiteral("Width")].toDouble(), in[QStringLiteral("B")].toDouble());
            EXPECT_EQ(pos[QStringLiteral("Height")].toDouble(), in[QStringLiteral("H")].toDouble());
            const QJsonObject fittings = pos[QStringLiteral("Fittings")].toObject();
            const QJsonObject inFittings = in[QStringLiteral("Fittings")].toObject();
            // Every fittings key except Sashes must come back as given; the sashes are compared
            // one by one below.
            for (auto it = inFittings.begin(); it != inFittings.end(); ++it)
                if (it.key() != QLatin1String("Sashes")) {
                    EXPECT_EQ(fittings[it.key()], it.value()) << it.key().toStdString();
                }
            const QJsonArray sashes = fittings[QStringLiteral("Sashes")].toArray();
            const QJsonArray inSashes = inFittings[QStringLiteral("Sashes")].toArray();
            const QJsonArray expSashes = expPositions[p].toObject()[QStringLiteral("Sashes")].toArray();
            ASSERT_EQ(sashes.size(), inSashes.size());
            ASSERT_EQ(sashes.size(), expSashes.size());
            for (int s = 0; s < sashes.size(); ++s) {
                const QJsonObject sash = sashes[s].toObject();
                const QJsonObject inSash = inSashes[s].toObject();
                for (auto it = inSash.begin(); it != inSash.end(); ++it)
                    EXPECT_EQ(sash[it.key()], it.value()) << it.key().toStdString();
                // The computed items of each sash must match the hand-worked ones exactly,
                // compared as sorted lines.
                EXPECT_EQ(ItemLines(sash[QStringLiteral("Items")].toArray()),
                          ItemLines(expSashes[s].toObject()[QStringLiteral("Items")].toArray()))
                    << "sash " << s;
                // Each merged line's price must be the unit price of its article; the default -1
                // makes an ID missing from UnitPrices fail, as no price is -1.
                for (const QJsonValue& line : sash[QStringLiteral("MatList")].toArray()) {
                    const QString id = line[QStringLiteral("ID")].toString();
                    EXPECT_EQ(line[QStringLiteral("Price")].toDouble(), unitPrices[id].toDouble(-1)) << id.toStdString();
                }
            }
            // The expected price of each position, times its count, adds up to the total the order
            // must show.
            const double price = expPositions[p].toObject()[QStringLiteral("Price")].toDouble();
            EXPECT_EQ(pos[QStringLiteral("Price")].toDouble(), price) << "position " << p + 1;
            total += price * pos[QStringLiteral("Number")].toDouble();
        }
        // The tolerance is half of the fourth decimal place, so only floating error in the sum is
        // allowed.
        EXPECT_NEAR(shown[QStringLiteral("TotalCost")].toDouble(), total, 0.00005);
    }
}

// The JSON an order is shown as is an order document itself: built again it gives the same
// order, positions, fittings and lists.
TEST_F(CliTest, ShownOrdersBuildTheSameOrderAgain)
{
    // A null what runs "order show --json", any other value "order matlist --json"; either way the
    // standard output is returned.
    const auto show = [](const QString& file, const char* what) {
        const TCliRun run = what ? Run({QStringLiteral("order"), QStringLiteral("matlist"), file, QStringLiteral("--json")})
                                 : Run({QStringLiteral("order"), QStringLiteral("show"), file, QStringLiteral("--json")});
        EXPECT_EQ(run.Exit, 0) << run.Err.toStdString();
        return run.Out;
    };
    for (const QString& name : ReferenceNames()) {
        SCOPED_TRACE(name.toStdString());
        const QString first = Work(name + QStringLiteral("-first.kfo370"));
        const QString second = Work(name + QStringLiteral("-second.kfo370"));
        ASSERT_EQ(Run({QStringLiteral("order"), QStringLiteral("build"), ReferenceOrder(name + QStringLiteral(".json")), first}).Exit, 0);
        const QString shown = show(first, nullptr);
        // The shown JSON becomes a new input document; InvalidDocumentsAreRefused shows that build
        // refuses unknown keys, so every key show writes must be one build accepts.
        const QString document = WriteFile(name + QStringLiteral("-shown.json"), shown.toUtf8());
        const TCliRun rebuild = Run({QStringLiteral("order"), QStringLiteral("build"), document, second});
        ASSERT_EQ(rebuild.Exit, 0) << rebuild.Err.toStdString();
        // Compared as parsed JSON, so key order and spacing do not count.
        EXPECT_EQ(ParseJson(show(second, nullptr)), ParseJson(shown));
        // The merged lists of both builds must match too.
        EXPECT_EQ(ParseJson(show(second, "matlist")), ParseJson(show(first, "matlist")));
    }

    // Every figure, with the sizes left to the proposals, reads back as entered.
    const QString in = WriteFile(QStringLiteral("figures.json"), R"({"No": "F-1", "Positions": [
        {"Figure": 0}, {"Figure": 1, "B": 1401}, {"Figure": 2, "X": 300}, {"Figure": 3, "X": 1000},
        {"Figure": 4}, {"Figure": 5}, {"Figure": 6}, {"Figure": 7, "B": 1000, "X": 300}]})");
    const QString out = Work(QStringLiteral("figures.kfo370"));
    ASSERT_EQ(Run({QStringLiteral("order"), QStringLiteral("build"), in, out}).Exit, 0);
    const QString shown = show(out, nullptr);
    const QJsonArray positions = ParseJson(shown)[QStringLiteral("Positions")].toArray();
    ASSERT_EQ(positions.size(), 8);
    // B, H, X, Y per figure, with left-out sizes 700 by 1400. Figure 1 with B 1401 splits into X
    // 700 and Y 701, as two sashes do; figure 2 with X 300 gets Y 400, the rest of 700; figure 4
    // gets X 700, the whole width.
    const int expected[8][5] = {{700, 1400, 0, 0, 0},   {1401, 1400, 700, 701, 0}, {700, 1400, 300, 400, 0},
                                {700, 1400, 1000, 0, 0}, {700, 1400, 700, 0, 0},   {700, 1400, 0, 0, 0},
                                {700, 1400, 0, 0, 0},    {1000, 1400, 300, 0, 0}};
    for (int i = 0; i < 8; ++i) {
        const QJsonObject p = positions[i].toObject();
        EXPECT_EQ(p[QStringLiteral("Figure")].toInt(), i);
        int k = 0;
        for (const char* key : {"B", "H", "X", "Y"})
            EXPECT_EQ(p[QLatin1String(key)].toInt(), expected[i][k++]) << i << key;
    }
    // 566.7 equals (500² + 300²) / (2 · 300) = 566.67 rounded to one decimal, the radius of a
    // circle through a chord of 1000 with a rise of 300.
    EXPECT_DOUBLE_EQ(positions[7].toObject()[QStringLiteral("R")].toDouble(), 566.7);
    const QString again = Work(QStringLiteral("figures-again.kfo370"));
    // The shown figures, built once more, must read back the same.
    ASSERT_EQ(Run({QStringLiteral("order"), QStringLiteral("build"), WriteFile(QStringLiteral("figures-shown.json"), shown.toUtf8()), again}).Exit, 0);
    EXPECT_EQ(ParseJson(show(again, nullptr)), ParseJson(shown));
}

// Left-out header and position fields take the settings' and the position dialog's proposals.
TEST_F(CliTest, DefaultsAndProposals)
{
    // One position each of figure 1, figure 7 and object type 1; the header gives only the number.
    const QString in = WriteFile(QStringLiteral("defaults.json"), R"({
        "No": "D-1",
        "Positions": [
            {"Figure": 1, "B": 1401},
            {"Figure": 7, "B": 1000, "H": 1500, "X": 200},
            {"ObjectType": 1}
        ]})");
    const QString out = Work(QStringLiteral("defaults.kfo370"));
    const TCliRun build = Run({QStringLiteral("order"), QStringLiteral("build"), in, out});
    ASSERT_EQ(build.Exit, 0) << build.Err.toStdString();
    const TCliRun show = Run({QStringLiteral("order"), QStringLiteral("show"), out, QStringLiteral("--json")});
    ASSERT_EQ(show.Exit, 0) << show.Err.toStdString();
    const QJsonObject o = ParseJson(show.Out);
    // The fittings system is the settings' proposal, since the input gives none.
    EXPECT_EQ(o[QStringLiteral("FurnSys")].toString(), QStringLiteral("100"));
    EXPECT_FALSE(o[QStringLiteral("FurnColor")].toString().isEmpty());
    const QJsonArray p = o[QStringLiteral("Positions")].toArray();
    ASSERT_EQ(p.size(), 3);
    // Position numbers follow the order of the positions, three digits wide.
    EXPECT_EQ(p[0].toObject()[QStringLiteral("PosNo")].toString(), QStringLiteral("001"));
    EXPECT_EQ(p[2].toObject()[QStringLiteral("PosNo")].toString(), QStringLiteral("003"));
    EXPECT_EQ(p[0].toObject()[QStringLiteral("Name")].toString(), QStringLiteral("Окно: Комплект штульповый"));
    EXPECT_EQ(p[0].toObject()[QStringLiteral("Number")].toInt(), 1);
    // Two sashes split B as the dialog does: 700 and 701.
    const QJsonArray two = p[0].toObject()[QStringLiteral("Fittings")].toObject()[QStringLiteral("Sashes")].toArray();
    ASSERT_EQ(two.size(), 2);
    // The position keeps the whole width 1401 that its sashes split.
    EXPECT_EQ(p[0].toObject()[QStringLiteral("Width")].toDouble(), 1401);
    EXPECT_EQ(p[0].toObject()[QStringLiteral("Arrangement")].toInt(), 1);
    EXPECT_EQ(p[1].toObject()[QStringLiteral("Name")].toString(), QStringLiteral("Окно: Комплект арка"));
    EXPECT_EQ(p[1].toObject()[QStringLiteral("Width")].toDouble(), 1000);
    EXPECT_EQ(p[2].toObject()[QStringLiteral("Name")].toString(), QStringLiteral("Дверь с порогом: Комплект стандартный"));
    // Object type 1 is proposed at 900 by 2100, not at the windows' 700 by 1400.
    EXPECT_EQ(p[2].toObject()[QStringLiteral("Width")].toDouble(), 900);
    EXPECT_EQ(p[2].toObject()[QStringLiteral("Height")].toDouble(), 2100);
    // Without fittings a position has no items and no price.
    EXPECT_EQ(p[2].toObject()[QStringLiteral("Price")].toDouble(), 0);
}

// Damaged documents are refused with a message that names the key and the position; nothing
// is written.
TEST_F(CliTest, InvalidDocumentsAreRefused)
{
    // Each case pairs a damaged document with parts that must all be in the message: broken JSON
    // text, an array as root, an unknown key, a string for a number, a date in another form, an
    // unknown position key named by path and position number, a figure out of range, a fractional
    // count, too few sashes for figure 2, a sash property entry and an empty MainComplekt.
    // Positions[1] is reported as position 2, so the position number counts from 1 while the path
    // index counts from 0.
    const struct
    {
        const char* Json;
        QStringList Expected;
    } cases[] = {
        {"{\"No\": \"1\", ", {QStringLiteral("JSON")}},
        {"[1, 2]", {QStringLiteral("объект")}},
        {R"({"Customr": "x"})", {QStringLiteral("Customr"), QStringLiteral("неизвестный ключ")}},
        {R"({"NDSTax": "20"})", {QStringLiteral("NDSTax"), QStringLiteral("число")}},
        {R"({"Date": "01.12.2026"})", {QStringLiteral("Date")}},
        {R"({"Positions": [{"PosNo": "007", "Figur": 1}]})",
         {QStringLiteral("Positions[0].Figur"), QStringLiteral("«007»")}},
        {R"({"Positions": [{}, {"Figure": 9}]})", {QStringLiteral("Positions[1].Figure"), QStringLiteral("позиция 2")}},
        {R"({"Positions": [{"Number": 1.5}]})", {QStringLiteral("Number"), QStringLiteral("целое")}},
        {R"({"Positions": [{"Figure": 2, "Fittings": {"Sashes": [{}]}}]})",
         {QStringLiteral("Sashes"), QStringLiteral("нужно створок: 2, указано: 1")}},
        {R"({"Positions": [{"Fittings": {"Sashes": [{"Properties": ["x=1"]}]}}]})",
         {QStringLiteral("Properties[0]"), QStringLiteral("позиция 1")}},
        {R"({"Positions": [{"Fittings": {"Sashes": [{"MainComplekt": ""}]}}]})",
         {QStringLiteral("Sashes[0].MainComplekt")}},
    };
    // n gives each case its own input and output names, so a file left by one case cannot answer
    // another's check.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Json);
        const QString in = WriteFile(QStringLiteral("bad%1.json").arg(n), c.Json);
        const QString out = Work(QStringLiteral("bad%1.kfo370").arg(n++));
        const TCliRun run = Run({QStringLiteral("order"), QStringLiteral("build"), in, out});
        EXPECT_EQ(run.Exit, 1);
        for (const QString& part : c.Expected)
            EXPECT_TRUE(run.Err.contains(part)) << run.Err.toStdString();
        // A refused document writes nothing, not even an empty output.
        EXPECT_FALSE(QFileInfo::exists(out));
    }
}

// A position the engine cannot calculate stops the build with the engine's message and the
// position number.
TEST_F(CliTest, FailingPositionStopsTheBuild)
{
    // The complect is not in the catalogue, so the engine fails on position 017 and its message
    // must carry that number.
    const QString in = WriteFile(QStringLiteral("unknown.json"), R"({
        "No": "U-1",
        "Positions": [{"PosNo": "017", "B": 700, "H": 1400,
                       "Fittings": {"Sashes": [{"MainComplect": "NO-SUCH-COMPLECT"}]}}]})");
    const QString out = Work(QStringLiteral("unknown.kfo370"));
    const TCliRun run = Run({QStringLiteral("order"), QStringLiteral("build"), in, out});
    EXPECT_EQ(run.Exit, 1);
    EXPECT_TRUE(run.Err.contains(QStringLiteral("[Позиция: 017]"))) << run.Err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(out));
}

TEST_F(CliTest, MissingDamagedAndForeignFiles)
{
    const TCliRun missing = Run({QStringLiteral("order"), QStringLiteral("show"), Work(QStringLiteral("nothing.kfo370"))});
    EXPECT_EQ(missing.Exit, 1);
    EXPECT_TRUE(missing.Err.contains(QStringLiteral("Ошибка загрузки заказа!"))) << missing.Err.toStdString();

    // The length 19 is given because the bytes contain NULs, where the plain char-pointer
    // constructor would stop.
    const QString damaged = WriteFile(QStringLiteral("damaged.kfo370"), QByteArray("\x05\x00\x00\x00garbage-garbage", 19));
    // All three loading commands must refuse the bytes the same way.
    for (const char* command : {"show", "matlist", "recalc"}) {
        const TCliRun run = Run({QStringLiteral("order"), QLatin1String(command), damaged});
        EXPECT_EQ(run.Exit, 1) << command;
        EXPECT_TRUE(run.Err.contains(QStringLiteral("Ошибка загрузки заказа!"))) << run.Err.toStdString();
    }

    // A missing input JSON fails with exit 1 and some message.
    const TCliRun noInput = Run({QStringLiteral("order"), QStringLiteral("build"), Work(QStringLiteral("nothing.json")),
                                 Work(QStringLiteral("x.kfo370"))});
    EXPECT_EQ(noInput.Exit, 1);
    EXPECT_FALSE(noInput.Err.isEmpty());
}

TEST_F(CliTest, UsageAndConfiguration)
{
    // Usage errors exit with 2: no command, a missing file argument, an unknown option, --json
    // together with --csv, and an --alternatives value that is not accepted. The file "a" does not
    // exist, so the options are checked before any file is opened.
    EXPECT_EQ(Run({}).Exit, 2);
    EXPECT_EQ(Run({QStringLiteral("order"), QStringLiteral("show")}).Exit, 2);
    EXPECT_EQ(Run({QStringLiteral("order"), QStringLiteral("show"), QStringLiteral("a"), QStringLiteral("--bogus")}).Exit, 2);
    EXPECT_EQ(Run({QStringLiteral("order"), QStringLiteral("matlist"), QStringLiteral("a"), QStringLiteral("--json"),
                   QStringLiteral("--csv")}).Exit, 2);
    EXPECT_EQ(Run({QStringLiteral("order"), QStringLiteral("show"), QStringLiteral("a"), QStringLiteral("--alternatives"),
                   QStringLiteral("maybe")}).Exit, 2);
    // The file "a" is missing here too, yet the expected message is the configuration's, so the
    // configuration is opened first.
    const TCliRun unknown = Run({QStringLiteral("order"), QStringLiteral("show"), QStringLiteral("a"),
                                 QStringLiteral("--config"), QStringLiteral("Нет такой")});
    EXPECT_EQ(unknown.Exit, 1);
    EXPECT_TRUE(unknown.Err.contains(QStringLiteral("Ошибка открытия конфигурации Нет такой!\nУказанная"))) << unknown.Err.toStdString();
}

// The merged list of an order with its catalogue data, in the three forms; recalculation keeps
// the prices of an unchanged catalogue and saves.
TEST_F(CliTest, MatListAndRecalc)
{
    const QString out = Work(QStringLiteral("matlist.kfo370"));
    // The mullion reference order gives a list of several lines.
    ASSERT_EQ(Run({QStringLiteral("order"), QStringLiteral("build"), ReferenceOrder(QStringLiteral("ref-04-mullion-1400x1500.json")), out}).Exit, 0);
    const QJsonObject shown = ParseJson(Run({QStringLiteral("order"), QStringLiteral("show"), out, QStringLiteral("--json")}).Out);

    const TCliRun json = Run({QStringLiteral("order"), QStringLiteral("matlist"), out, QStringLiteral("--json")});
    ASSERT_EQ(json.Exit, 0) << json.Err.toStdString();
    const QJsonObject list = ParseJson(json.Out);
    // The list total and the order's TotalCost agree to a thousandth.
    EXPECT_NEAR(list[QStringLiteral("Total")].toDouble(), shown[QStringLiteral("TotalCost")].toDouble(), 0.001);
    const QJsonArray lines = list[QStringLiteral("Lines")].toArray();
    ASSERT_FALSE(lines.isEmpty());
    QStringList ids;
    for (const QJsonValue& v : lines) {
        const QJsonObject line = v.toObject();
        ids << line[QStringLiteral("ID")].toString();
        EXPECT_FALSE(line[QStringLiteral("Name")].toString().isEmpty());
        EXPECT_FALSE(line[QStringLiteral("Unit")].toString().isEmpty());
        // Each line's cost is its price times its quantity, to a thousandth.
        EXPECT_NEAR(line[QStringLiteral("Cost")].toDouble(),
                    line[QStringLiteral("Price")].toDouble() * line[QStringLiteral("Quantity")].toDouble(), 0.001);
    }
    // The JSON list is sorted by ID by default, and removeDuplicates returns how many lines it
    // removed, so 0 means each article appears once after merging.
    QStringList sorted = ids;
    sorted.sort();
    EXPECT_EQ(ids, sorted);
    EXPECT_EQ(ids.removeDuplicates(), 0);

    // CSV sorted by name; the rows are the header, one per line of the list and one further row.
    const TCliRun csv = Run({QStringLiteral("order"), QStringLiteral("matlist"), out, QStringLiteral("--csv"),
                             QStringLiteral("--sort"), QStringLiteral("name")});
    ASSERT_EQ(csv.Exit, 0) << csv.Err.toStdString();
    const QStringList rows = csv.Out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(rows.first(), QStringLiteral("ID,Article,ProdArticle,ProdArticle2,ProdArticle3,Name,Unit,Quantity,Price,Cost"));
    EXPECT_EQ(rows.size(), lines.size() + 2);

    const TCliRun text = Run({QStringLiteral("order"), QStringLiteral("matlist"), out});
    ASSERT_EQ(text.Exit, 0);
    EXPECT_TRUE(text.Out.contains(QStringLiteral("Итого: ")));

    // Recalculation with an unchanged catalogue saves the order, and the total with VAT stays the
    // same.
    const TCliRun recalc = Run({QStringLiteral("order"), QStringLiteral("recalc"), out});
    ASSERT_EQ(recalc.Exit, 0) << recalc.Err.toStdString();
    const QJsonObject after = ParseJson(Run({QStringLiteral("order"), QStringLiteral("show"), out, QStringLiteral("--json")}).Out);
    EXPECT_EQ(after[QStringLiteral("TotalWithNDS")], shown[QStringLiteral("TotalWithNDS")]);
}

// Versions and recalculation failures, made by changing bytes of a saved order.
TEST_F(CliTest, VersionsAndFailedRecalculation)
{
    // An order with no positions gives a small saved file whose version string is easy to find.
    const QString empty = WriteFile(QStringLiteral("empty.json"), R"({"No": "E-1", "Positions": []})");
    const QString saved = Work(QStringLiteral("empty.kfo370"));
    ASSERT_EQ(Run({QStringLiteral("order"), QStringLiteral("build"), empty, saved}).Exit, 0);
    QByteArray bytes = ReadAll(saved);
    ASSERT_TRUE(bytes.contains("26.12.2019"));

    // The version string is replaced by an older one of the same length, so the rest of the file
    // keeps its place; without --convert the load is refused with that version named.
    const QString older = WriteFile(QStringLiteral("older.kfo370"), QByteArray(bytes).replace("26.12.2019", "06.10.2015"));
    const TCliRun refused = Run({QStringLiteral("order"), QStringLiteral("show"), older});
    EXPECT_EQ(refused.Exit, 1);
    EXPECT_TRUE(refused.Err.contains(QStringLiteral("Необходимо конвертировать файл заказа!\nЗагружаемая версия: 06.10.2015")))
        << refused.Err.toStdString();
    // With --convert the same older file loads, and its number reads back.
    const TCliRun converted = Run({QStringLiteral("order"), QStringLiteral("show"), older, QStringLiteral("--convert"),
                                   QStringLiteral("--json")});
    EXPECT_EQ(converted.Exit, 0) << converted.Err.toStdString();
    EXPECT_EQ(ParseJson(converted.Out)[QStringLiteral("No")].toString(), QStringLiteral("E-1"));

    // A newer version is refused even with --convert.
    const QString newer = WriteFile(QStringLiteral("newer.kfo370"), QByteArray(bytes).replace("26.12.2019", "26.12.2099"));
    const TCliRun warned = Run({QStringLiteral("order"), QStringLiteral("show"), newer, QStringLiteral("--convert")});
    EXPECT_EQ(warned.Exit, 1);
    EXPECT_TRUE(warned.Err.contains(QStringLiteral("более новой версией программы"))) << warned.Err.toStdString();

    // An article that left the catalogue: the position is restored, reported, and nothing saved.
    const QString built = Work(QStringLiteral("recalc.kfo370"));
    ASSERT_EQ(Run({QStringLiteral("order"), QStringLiteral("build"), ReferenceOrder(QStringLiteral("ref-04-mullion-1400x1500.json")), built}).Exit, 0);
    bytes = ReadAll(built);
    ASSERT_TRUE(bytes.contains("ZV-10615"));
    // The replacement has the same eight characters, so the file's layout is kept and only the
    // article differs.
    const QByteArray damaged = QByteArray(bytes).replace("ZV-10615", "ZV-XXXXX");
    const QString broken = WriteFile(QStringLiteral("broken.kfo370"), damaged);
    const TCliRun recalc = Run({QStringLiteral("order"), QStringLiteral("recalc"), broken});
    EXPECT_EQ(recalc.Exit, 1);
    EXPECT_TRUE(recalc.Err.contains(QStringLiteral("В каталоге отсутствуют данные для [ZV-XXXXX]!")));
    EXPECT_TRUE(recalc.Err.contains(QStringLiteral("[Позиция: 001]"))) << recalc.Err.toStdString();
    // The failed recalculation must leave the damaged file as it was.
    EXPECT_EQ(ReadAll(broken), damaged);
}

// Debug mode adds every line separately with its history; the normal build merges and keeps none.
TEST_F(CliTest, DebugModeKeepsHistory)
{
    // Counts all items of all sashes of all positions, and those whose History is not empty.
    const auto histories = [](const QJsonObject& order) {
        int withHistory = 0;
        int items = 0;
        for (const QJsonValue& p : order[QStringLiteral("Positions")].toArray())
            for (const QJsonValue& s : p.toObject()[QStringLiteral("Fittings")].toObject()[QStringLiteral("Sashes")].toArray())
                for (const QJsonValue& i : s.toObject()[QStringLiteral("Items")].toArray()) {
                    ++items;
                    withHistory += i.toObject()[QStringLiteral("History")].toString().isEmpty() ? 0 : 1;
                }
        return std::make_pair(items, withHistory);
    };
    const QString in = ReferenceOrder(QStringLiteral("ref-02-tt-700x1400.json"));
    const QString normal = Work(QStringLiteral("normal.kfo370"));
    const QString debug = Work(QStringLiteral("debug.kfo370"));
    ASSERT_EQ(Run({QStringLiteral("order"), QStringLiteral("build"), in, normal}).Exit, 0);
    // --debug-mode is the only difference between the two builds of the same input.
    ASSERT_EQ(Run({QStringLiteral("order"), QStringLiteral("build"), in, debug, QStringLiteral("--debug-mode")}).Exit, 0);
    const auto [normalItems, normalHistory] =
        histories(ParseJson(Run({QStringLiteral("order"), QStringLiteral("show"), normal, QStringLiteral("--json")}).Out));
    const auto [debugItems, debugHistory] =
        histories(ParseJson(Run({QStringLiteral("order"), QStringLiteral("show"), debug, QStringLiteral("--json")}).Out));
    EXPECT_EQ(normalHistory, 0);
    EXPECT_GT(debugHistory, 0);
    // Debug mode adds lines separately, so it has at least as many items as the merged normal
    // build.
    EXPECT_GE(debugItems, normalItems);
}

// Several articles fit an element: the first one by default, a failure naming the element and
// the candidates with --alternatives fail. Runs on a second configuration over the engine's
// test catalogue, chosen with --config.
TEST_F(CliTest, AlternativesOnASecondConfiguration)
{
    // The second configuration is installed without --default, so each command below selects it by
    // name.
    const TCliRun install = Run({QStringLiteral("install"), QStringLiteral("--config"), QStringLiteral("Engine"),
                                 QStringLiteral("--root"), Work(QStringLiteral("engine")), QStringLiteral("--catalog-from"),
                                 QStringLiteral(DIRAVIR_TEST_DATA_DIR "/engine_catalog")});
    ASSERT_EQ(install.Exit, 0) << install.Err.toStdString();
    // The position's complect CHOICE leads to the element ETWO, for which the failure below lists
    // ART-T1 and ART-T2.
    const QString in = WriteFile(QStringLiteral("alt.json"), R"({
        "No": "A-1", "FurnSys": "100", "ProfSys": "K1", "FalzType": 101, "DornType": 201, "StulpType": 301,
        "OpenType": 401, "Currency": 1,
        "Positions": [{"PosNo": "004", "Fittings": {"Sashes": [{"MainComplect": "CHOICE"}]}}]})");
    const QString out = Work(QStringLiteral("alt.kfo370"));
    // With --alternatives fail the build stops, naming the element, the candidates and the
    // position, and writes nothing.
    const TCliRun fail = Run({QStringLiteral("order"), QStringLiteral("build"), in, out, QStringLiteral("--config"),
                              QStringLiteral("Engine"), QStringLiteral("--alternatives"), QStringLiteral("fail")});
    EXPECT_EQ(fail.Exit, 1);
    EXPECT_TRUE(fail.Err.contains(QStringLiteral("[ETWO]"))) << fail.Err.toStdString();
    EXPECT_TRUE(fail.Err.contains(QStringLiteral("ART-T1, ART-T2")));
    EXPECT_TRUE(fail.Err.contains(QStringLiteral("[Позиция: 004]")));
    EXPECT_FALSE(QFileInfo::exists(out));

    // The configuration is named here in lower case and must still be found; without
    // --alternatives the first candidate is taken.
    ASSERT_EQ(Run({QStringLiteral("order"), QStringLiteral("build"), in, out, QStringLiteral("--config"), QStringLiteral("engine")}).Exit, 0);
    const QJsonObject shown = ParseJson(
        Run({QStringLiteral("order"), QStringLiteral("show"), out, QStringLiteral("--json"), QStringLiteral("--config"), QStringLiteral("Engine")}).Out);
    const QJsonArray items = shown[QStringLiteral("Positions")][0][QStringLiteral("Fittings")][QStringLiteral("Sashes")][0][QStringLiteral("Items")].toArray();
    // The sash holds a single item, the first candidate.
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].toObject()[QStringLiteral("ID")].toString(), QStringLiteral("ART-T1"));
}
