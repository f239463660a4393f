/*
 * Checks the HTTP service against the command-line program and its documented interface. Pricing
 * answers are compared key for key with "order show --json", and the service's other documents
 * (sketches, report, exports) and catalogue queries are checked. The tests also cover error
 * answers, health and metrics, swapping the catalogue store under load, the queue and time limit,
 * and stopping on SIGTERM. Most tests share the fixture's service through Client() and check each
 * answer with ExpectDocumented. The queue and stop tests Start their own instance with their own
 * options and log, so stopping it leaves the shared one running.
 */
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QThread>
#include <QUrl>
#include <atomic>
#include <optional>
#include <thread>

#include "cli/service_fixture.h"

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The reference file's bytes become the request body unchanged; an unreadable file gives an empty
// body.
std::string Body(const QString& referenceFile)
{
    return ReadAll(referenceFile).toStdString();
}

// Reference orders are the ref-*.json files in name order, without their ".expected.json"
// companions.
QStringList ReferenceDocuments()
{
    QStringList names;
    for (const QString& f : QDir(QStringLiteral(DIRAVIR_DATA_DIR "/orders"))
                                .entryList({QStringLiteral("ref-*.json")}, QDir::Files, QDir::Name))
        if (!f.endsWith(QLatin1String(".expected.json")))
            names << f;
    return names;
}

// Values go through QVariant to a string, so an id sent as the number 100 compares equal to "100".
QStringList Ids(const QJsonArray& rows, const char* key = "id")
{
    QStringList ids;
    for (const QJsonValue& row : rows)
        ids << row.toObject().value(QLatin1String(key)).toVariant().toString();
    return ids;
}

// A document of `count` copies of the reference two-sash position: long enough to keep the engine
// busy for a while.
std::string LargeOrder(int count)
{
    // Only the first position of the two-sash order is copied; each copy gets the plain number i +
    // 1 as PosNo, e.g. "1" to "400" for 400 copies.
    QJsonObject order =
        QJsonDocument::fromJson(ReadAll(QStringLiteral(DIRAVIR_DATA_DIR "/orders/ref-04-mullion-1400x1500.json")))
            .object();
    const QJsonObject position = order.value(QLatin1String("Positions")).toArray().at(0).toObject();
    QJsonArray positions;
    for (int i = 0; i < count; ++i) {
        QJsonObject copy = position;
        copy[QStringLiteral("PosNo")] = QString::number(i + 1);
        positions.append(copy);
    }
    order[QStringLiteral("Positions")] = positions;
    return QJsonDocument(order).toJson().toStdString();
}

} // namespace

// Every reference order priced by the service is the order `order build` + `order show --json`
// give, key for key; the file the service writes reads back as that order too.
TEST_F(ServiceTest, ReferenceOrdersAnswerWithTheCommandLinesValues)
{
    const QStringList documents = ReferenceDocuments();
    // The service is expected to price all eight shipped reference orders.
    ASSERT_EQ(documents.size(), 8);
    httplib::Client client = Client();
    for (const QString& name : documents) {
        SCOPED_TRACE(name.toStdString());
        const QString document = ReferenceOrder(name);
        const QString built = Work(name + QStringLiteral(".kfo370"));
        ASSERT_EQ(Run({QStringLiteral("order"), QStringLiteral("build"), document, built}).Exit, 0);
        const TCliRun shown = Run({QStringLiteral("order"), QStringLiteral("show"), built, QStringLiteral("--json")});
        ASSERT_EQ(shown.Exit, 0) << shown.Err.toStdString();
        const QJsonObject expected = ParseJson(shown.Out);

        const auto price = client.Post("/v1/orders/price", Body(document), "application/json");
        ExpectDocumented("post", "/v1/orders/price", price);
        ASSERT_EQ(price->status, 200) << price->body;
        // QJsonDocument writes object keys sorted, so comparing the serialized texts compares
        // values and array order regardless of the order the keys came in.
        EXPECT_EQ(QJsonDocument(Json(price)).toJson().toStdString(), QJsonDocument(expected).toJson().toStdString());

        const auto file = client.Post("/v1/orders/file", Body(document), "application/json");
        ExpectDocumented("post", "/v1/orders/file", file);
        ASSERT_EQ(file->status, 200);
        // The served file is saved and read back by the command line, which must see the same
        // order as the one built locally.
        const QString served =
            WriteFile(name + QStringLiteral(".served.kfo370"), QByteArray::fromStdString(file->body));
        const TCliRun reread = Run({QStringLiteral("order"), QStringLiteral("show"), served, QStringLiteral("--json")});
        ASSERT_EQ(reread.Exit, 0) << reread.Err.toStdString();
        EXPECT_EQ(QJsonDocument(ParseJson(reread.Out)).toJson().toStdString(),
                  QJsonDocument(expected).toJson().toStdString());
    }
}

// The sketch, the report and the dealer requests of a one-sash and a two-sash order.
TEST_F(ServiceTest, DocumentsOfAnOrder)
{
    httplib::Client client = Client();
    for (const char* name : {"ref-01-tt-500x600.json", "ref-04-mullion-1400x1500.json"}) {
        SCOPED_TRACE(name);
        const std::string body = Body(ReferenceOrder(QString::fromLatin1(name)));

        // The requested 400 by 300 size must reach the SVG's width attribute.
        const auto svg =
            client.Post("/v1/orders/sketch?position=001&format=svg&width=400&height=300", body, "application/json");
        ExpectDocumented("post", "/v1/orders/sketch", svg);
        ASSERT_EQ(svg->status, 200) << svg->body;
        EXPECT_NE(svg->body.find("<svg"), std::string::npos);
        EXPECT_NE(svg->body.find("width=\"400"), std::string::npos);

        const auto png =
            client.Post("/v1/orders/sketch?position=001&format=png&width=400&height=300", body, "application/json");
        ExpectDocumented("post", "/v1/orders/sketch", png);
        ASSERT_EQ(png->status, 200);
        ASSERT_GT(png->body.size(), 24u);
        // A PNG starts with one signature byte followed by "PNG"; at least 25 bytes are needed
        // before the IHDR size can be read.
        EXPECT_EQ(png->body.substr(1, 3), "PNG");
        // IHDR: width and height big-endian at bytes 16 and 20.
        const auto be = [&](size_t at) {
            // Builds an unsigned value from four bytes, most significant first.
            return (uchar(png->body[at]) << 24) | (uchar(png->body[at + 1]) << 16) | (uchar(png->body[at + 2]) << 8) |
                   uchar(png->body[at + 3]);
        };
        EXPECT_EQ(be(16), 400u);
        EXPECT_EQ(be(20), 300u);

        // The template name is Cyrillic and has a space, so it is percent-encoded for the query
        // string.
        const auto report =
            client.Post("/v1/orders/report?template=" +
                            QUrl::toPercentEncoding(QStringLiteral("Коммерческое предложение")).toStdString(),
                        body, "application/json");
        ExpectDocumented("post", "/v1/orders/report", report);
        ASSERT_EQ(report->status, 200) << report->body;
        EXPECT_EQ(report->body.substr(0, 5), "%PDF-");

        for (const char* format : {"tbm", "vorne", "xml"}) {
            SCOPED_TRACE(format);
            const auto request =
                client.Post(std::string("/v1/orders/export?format=") + format, body, "application/json");
            ExpectDocumented("post", "/v1/orders/export", request);
            ASSERT_EQ(request->status, 200) << request->body;
            EXPECT_FALSE(request->body.empty());
        }
    }
}

// The choices the fittings dialog offers for system 100, worked out from the demo catalogue's
// tables (data/catalog).
TEST_F(ServiceTest, CatalogueChoicesAreTheDialogs)
{
    httplib::Client client = Client();
    // Every GET in this test also checks its answer against the documented interface.
    const auto get = [&](const std::string& path) {
        auto result = client.Get(path);
        ExpectDocumented("get", path, result);
        return result;
    };
    // SysList: group 1 in use; the profile systems P58, P70, W68 are group 2.
    auto r = get("/v1/catalog/systems");
    EXPECT_EQ(Ids(Json(r)[QStringLiteral("systems")].toArray()), (QStringList{"100", "110", "200"}));
    r = get("/v1/catalog/colors?system=100");
    EXPECT_EQ(Ids(Json(r)[QStringLiteral("colors")].toArray()), (QStringList{"BL", "BR", "KO", "SR", "TT", "ZL"}));
    r = get("/v1/catalog/profile-systems?system=100");
    QStringList keepers = Ids(Json(r)[QStringLiteral("profileSystems")].toArray());
    // The service's order is not checked; string sorting places "K13" before "K9" because '1'
    // sorts before '9'.
    keepers.sort();
    EXPECT_EQ(keepers, (QStringList{"K13", "K9", "KD"}));
    r = get("/v1/catalog/currencies");
    const QJsonArray currencies = Json(r)[QStringLiteral("currencies")].toArray();
    ASSERT_EQ(currencies.size(), 3);
    // Index 0 is not checked for a rate; the other two currencies carry the demo catalogue's
    // rates.
    EXPECT_EQ(currencies[1].toObject()[QStringLiteral("rate")].toDouble(), 98.5);
    EXPECT_EQ(currencies[2].toObject()[QStringLiteral("rate")].toDouble(), 91.2);

    // Main complects of a single window sash of system 100: group 10, sub-group 0.
    r = get("/v1/catalog/complects?system=100&slot=0&objectType=0&material=1");
    const QStringList mains = Ids(Json(r)[QStringLiteral("complects")].toArray());
    EXPECT_TRUE(mains.contains(QStringLiteral("K100-PO-L")));
    EXPECT_TRUE(mains.contains(QStringLiteral("K100-O")));

    // A window of 700 x 1400 takes the tilt-and-turn complect; one of 100 x 100 does not, and
    // the engine says why.
    const auto fitOf = [&](const std::string& size) {
        const auto result = get("/v1/catalog/complects?system=100&slot=0&objectType=0&material=1&" + size);
        for (const QJsonValue& c : Json(result)[QStringLiteral("complects")].toArray())
            if (c[QStringLiteral("id")].toString() == QLatin1String("K100-PO-L"))
                return c.toObject();
        return QJsonObject();
    };
    EXPECT_TRUE(fitOf("width=700&height=1400")[QStringLiteral("fits")].toBool());
    const QJsonObject small = fitOf("width=100&height=100");
    EXPECT_FALSE(small[QStringLiteral("fits")].toBool());
    // A refused complect must carry a non-empty reason, not only fits false.
    EXPECT_FALSE(small[QStringLiteral("reason")].toString().isEmpty());

    // K100-PO-L has property key 1: FrnProp 111/112, 121..123, 131/132.
    r = get("/v1/catalog/properties?complects=K100-PO-L");
    const QJsonArray properties = Json(r)[QStringLiteral("properties")].toArray();
    // The three properties come out in the order the checks index them, with the second offering
    // three values and defaulting to "Базовая".
    ASSERT_EQ(properties.size(), 3);
    EXPECT_EQ(properties[0].toObject()[QStringLiteral("caption")].toString(), QStringLiteral("Микролифт"));
    EXPECT_EQ(properties[1].toObject()[QStringLiteral("values")].toArray().size(), 3);
    EXPECT_EQ(properties[1].toObject()[QStringLiteral("value")].toString(), QStringLiteral("Базовая"));

    r = get("/v1/catalog/colors?system=999");
    // An unknown system is a 400 whose key names the offending parameter.
    EXPECT_EQ(r->status, 400);
    EXPECT_EQ(Json(r)[QStringLiteral("key")].toString(), QStringLiteral("system"));
}

// Each bad request answers with its status and the system's message naming the key.
TEST_F(ServiceTest, BadInputIsAnsweredNotCrashedOn)
{
    const std::string good = Body(ReferenceOrder(QStringLiteral("ref-01-tt-500x600.json")));
    // Edits the good order by replacing the first occurrence of one text, so each case differs
    // from a valid order in one field only.
    const auto with = [&](const std::string& from, const std::string& to) {
        std::string text = good;
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        return text.replace(at, from.size(), to);
    };
    // One bad request: its path, body, the status expected, and the key and message part the error
    // answer must contain.
    struct TCase
    {
        const char* What;
        std::string Path;
        std::string Body;
        int Status;
        // A real key named "-" cannot be expected with this sentinel.
        QString Key;     // "-" for a null key
        QString Message; // part of the message
    };
    // The body is one byte over 1 MB (1048577 spaces), the smallest size that must be refused with
    // 413.
    const std::vector<TCase> cases = {
        {"over 1 MB", "/v1/orders/price", std::string(1024 * 1024 + 1, ' '), 413, "-", "1 МБ"},
        {"malformed JSON", "/v1/orders/price", "{\"No\": ", 400, "-", "неверный JSON"},
        {"unknown key", "/v1/orders/price", with("\"Remark\"", "\"Remarks\""), 400, "Remarks", "Remarks"},
        {"VAT out of range", "/v1/orders/price", with("\"NDSTax\": 20", "\"NDSTax\": 1000"), 400, "NDSTax",
         "ставка НДС"},
        {"text Windows-1251 cannot hold", "/v1/orders/price", with("Демо-заказчик", "Демо ☃"), 400, "Customer",
         "Windows-1251"},
        {"unknown complect", "/v1/orders/price", with("K100-PO-L", "K100-XX"), 422, "-", "001"},
        {"position not in the order", "/v1/orders/sketch?position=009", good, 400, "position", "009"},
        {"unknown export format", "/v1/orders/export?format=csv", good, 400, "format", "csv"},
        {"report template outside the report folder", "/v1/orders/report?template=../x", good, 400, "template",
         "отчет"},
        {"unknown path", "/v1/orders/nothing", good, 404, "-", "адреса"},
    };
    httplib::Client client = Client();
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.What);
        const auto r = client.Post(c.Path, c.Body, "application/json");
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, c.Status) << r->body;
        // Unknown paths are not in the documented interface, so their 404 is not checked against
        // it.
        if (c.Status != 404)
            ExpectDocumented("post", c.Path, r);
        const QJsonObject answer = Json(r);
        EXPECT_TRUE(answer[QStringLiteral("error")].toString().contains(c.Message)) << r->body;
        // "-" means the answer's key must be JSON null, not merely absent from the comparison.
        if (c.Key == QLatin1String("-"))
            EXPECT_TRUE(answer[QStringLiteral("key")].isNull()) << r->body;
        else
            EXPECT_EQ(answer[QStringLiteral("key")].toString(), c.Key) << r->body;
    }
    // Still answering.
    EXPECT_EQ(client.Get("/v1/health")->status, 200);
}

TEST_F(ServiceTest, HealthAndMetrics)
{
    httplib::Client client = Client();
    const auto health = client.Get("/v1/health");
    ExpectDocumented("get", "/v1/health", health);
    EXPECT_EQ(Json(health)[QStringLiteral("status")].toString(), QStringLiteral("ok"));
    EXPECT_EQ(Json(health)[QStringLiteral("catalog")].toString(), QStringLiteral("Демо"));
    const auto metrics = client.Get("/metrics");
    ExpectDocumented("get", "/metrics", metrics);
    // Prometheus lines: a request counter labelled by path and status, the catch-all duration
    // bucket, the in-flight gauge and the catalogue info line.
    for (const char* line : {"diravir_requests_total{path=\"/v1/health\",status=\"200\"}",
                             "diravir_request_duration_seconds_bucket{le=\"+Inf\"}", "diravir_requests_in_flight",
                             "diravir_catalog_info{version="})
        EXPECT_NE(metrics->body.find(line), std::string::npos) << line;
    // One line per request on standard error: method, path, status, milliseconds.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("GET /v1/health 200 \\d+\\.\\d ms")).match(Service->Log()).hasMatch());
}

// A new catalogue store put in place under load: no request fails, the next ones use the new one.
TEST_F(ServiceTest, ChangedCatalogueIsTakenUpUnderLoad)
{
    const std::string body = Body(ReferenceOrder(QStringLiteral("ref-04-mullion-1400x1500.json")));
    // Shared with the load thread: done stops it, and the counters are read after join.
    std::atomic<bool> done = false;
    std::atomic<int> answered = 0, failed = 0;
    std::thread load([&] {
        httplib::Client client = Client();
        while (!done) {
            const auto r = client.Post("/v1/orders/price", body, "application/json");
            (r && r->status == 200 ? answered : failed)++;
        }
    });
    httplib::Client client = Client();
    // The service's count of catalogue loads before the swap; the test expects exactly one more
    // after it.
    const qint64 loads = Json(client.Get("/v1/health"))[QStringLiteral("loads")].toInteger();
    // Lets the load thread run before the swap so requests are in flight across it.
    QThread::msleep(300);
    // A new store: a copy renamed over the old one, as a catalogue update puts it.
    const QString store = Work(QStringLiteral("root/Catalog/Catalog.sqlite"));
    // The copy is written under another name and then renamed, so the store path only ever names a
    // complete file.
    ASSERT_TRUE(QFile::copy(store, store + QStringLiteral(".new")));
    ASSERT_EQ(std::rename((store + QStringLiteral(".new")).toLocal8Bit().constData(), store.toLocal8Bit().constData()),
              0);
    qint64 now = loads;
    // Polls health every 50 ms, for up to 200 tries (about 10 s), until the load count moves.
    for (int i = 0; i < 200 && now == loads; ++i) {
        QThread::msleep(50);
        now = Json(client.Get("/v1/health"))[QStringLiteral("loads")].toInteger();
    }
    // Keeps the load running after the reload so requests served by the new store are counted too.
    QThread::msleep(300);
    done = true;
    load.join();
    EXPECT_EQ(now, loads + 1);
    EXPECT_EQ(failed, 0);
    EXPECT_GT(answered, 0);
}

// A queue of one: while the engine works on a long order, a second request waits and a third is
// turned away with Retry-After; a calculation beyond the time limit answers 504.
TEST_F(ServiceTest, FullQueueAndTimeLimit)
{
    // Queue of one and a 0.2 s limit, with a separate log so this instance's output stays apart.
    auto busy =
        Start({QStringLiteral("--queue"), QStringLiteral("1"), QStringLiteral("--timeout"), QStringLiteral("0.2")},
              QStringLiteral("serve-busy.log"));
    // 400 positions take longer than 0.2 s to price, so every accepted request runs into the time
    // limit.
    const std::string large = LargeOrder(400);
    std::optional<httplib::Result> first, second;
    // The 50 ms gaps order the requests: the first is being calculated, the second waits in the
    // queue, and the third finds it full.
    std::thread a([&] { first.emplace(busy->Client().Post("/v1/orders/price", large, "application/json")); });
    QThread::msleep(50);
    std::thread b([&] { second.emplace(busy->Client().Post("/v1/orders/price", large, "application/json")); });
    QThread::msleep(50);
    const auto third = busy->Client().Post("/v1/orders/price", large, "application/json");
    a.join();
    b.join();
    ExpectDocumented("post", "/v1/orders/price", third);
    EXPECT_EQ(third->status, 503);
    EXPECT_EQ(third->get_header_value("Retry-After"), "1");
    ExpectDocumented("post", "/v1/orders/price", *first);
    // Both the running and the queued request exceed the time limit and get 504, while the third
    // was refused with 503.
    EXPECT_EQ((*first)->status, 504);
    EXPECT_EQ((*second)->status, 504);
    // Stop returns the service's exit code, which must be 0 after these errors.
    EXPECT_EQ(busy->Stop(), 0);
}

// SIGTERM: the request in flight is answered, then the service ends with 0.
TEST_F(ServiceTest, StopsCleanlyOnSigterm)
{
    auto own = Start({}, QStringLiteral("serve-stop.log"));
    const std::string large = LargeOrder(400);
    std::optional<httplib::Result> answer;
    std::thread request([&] { answer.emplace(own->Client().Post("/v1/orders/price", large, "application/json")); });
    // Gives the large request time to reach the engine before the stop.
    QThread::msleep(100);
    EXPECT_EQ(own->Stop(), 0);
    request.join();
    ASSERT_TRUE(*answer);
    EXPECT_EQ((*answer)->status, 200);
    // The answer is the complete order, all 400 positions, and not a cut-short one.
    EXPECT_EQ(Json(*answer)[QStringLiteral("Positions")].toArray().size(), 400);
    // It was in flight when the stop came.
    const QString log = own->Log();
    // The stop message is logged before the request's own line, which proves the request was still
    // running when the stop came.
    EXPECT_LT(log.indexOf(QStringLiteral("Остановка")), log.indexOf(QStringLiteral("POST /v1/orders/price 200")))
        << log.toStdString();
    // After Stop the service no longer accepts connections, so the request yields no result.
    EXPECT_FALSE(own->Client().Get("/v1/health"));
}
