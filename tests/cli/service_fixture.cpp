/*
 * Runs the command-line tool's serve mode as a child process for a test suite and checks its HTTP
 * answers against the OpenAPI document the server publishes. TServedInstance starts the process on
 * a port the OS picks on 127.0.0.1. It learns that port from the log the server writes to standard
 * error, and returns once /v1/health answers 200. SetUpTestSuite installs the report templates,
 * starts the shared Service and caches its openapi.json in OpenApi, which ExpectDocumented reads,
 * so it must run before any check. Resolve and CheckSchema recursively follow $ref pointers and a
 * small subset of JSON Schema.
 */
#include "cli/service_fixture.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QThread>
#include <csignal>
#include <sys/prctl.h>

// Shared by every test of the suite: created in SetUpTestSuite and destroyed in TearDownTestSuite,
// so one server outlives single tests.
std::unique_ptr<TServedInstance> ServiceTest::Service;
// Filled once from /v1/openapi.json; afterwards only read by ExpectDocumented.
QJsonObject ServiceTest::OpenApi;

TServedInstance::TServedInstance(const QString& workDir, const QString& registry, const QStringList& extra,
                                 const QString& logName)
    : LogFile(workDir + QLatin1Char('/') + logName)
{
    // Starting from the whole system environment keeps PATH and the rest; only the registry
    // location and a headless Qt platform are set, so the server needs no display.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DIRAVIR_REGISTRY"), registry);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    Process.setProcessEnvironment(env);
    Process.setWorkingDirectory(workDir);
    // The log goes to a file: a pipe nobody reads would stop the server once full.
    Process.setStandardErrorFile(LogFile);
    Process.setStandardOutputFile(QProcess::nullDevice());
    // Runs in the child before exec: the kernel sends SIGKILL to the server when the test program
    // dies, so no server is left running after the tests crash.
    Process.setChildProcessModifier([] { prctl(PR_SET_PDEATHSIG, SIGKILL); });
    // Port 0 lets the OS choose a free port; the real one is known only from the log.
    Process.start(QStringLiteral(DIRAVIR_CLI_PATH),
                  QStringList{QStringLiteral("serve"), QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0")} +
                      extra);
    static const QRegularExpression listening(QStringLiteral("http://127\\.0\\.0\\.1:(\\d+)"));
    // The loop ends at 60 s or as soon as the process exits, whichever comes first.
    QDeadlineTimer deadline(60000);
    while (!deadline.hasExpired() && Process.state() != QProcess::NotRunning) {
        // The log is reread every 20 ms until the port appears; once found it is kept.
        if (PortNo == 0) {
            const auto match = listening.match(Log());
            if (match.hasMatch())
                PortNo = match.captured(1).toInt();
        }
        // A port in the log does not yet mean requests are answered, so health is polled; only a
        // 200 returns from the constructor.
        if (PortNo != 0) {
            httplib::Client client = Client();
            if (const auto health = client.Get("/v1/health"); health && health->status == 200)
                return;
        }
        QThread::msleep(20);
    }
    // A constructor cannot use ASSERT, so this is a non-fatal failure carrying the log; the object
    // still exists, with PortNo possibly 0.
    ADD_FAILURE() << "the service did not come up: " << Log().toStdString();
}

TServedInstance::~TServedInstance()
{
    Stop();
}

httplib::Client TServedInstance::Client() const
{
    // A new client on each call, bound to the port found at start, with a 30 s read timeout.
    httplib::Client client("127.0.0.1", PortNo);
    client.set_read_timeout(30, 0);
    return client;
}

int TServedInstance::Stop()
{
    // Already exited: the recorded exit code is reported again and a crash gives -1, so a second
    // call, as from the destructor after an explicit Stop, only reports the status.
    if (Process.state() == QProcess::NotRunning)
        return Process.exitStatus() == QProcess::NormalExit ? Process.exitCode() : -1;
    // SIGTERM first so the server can shut down and its exit code be checked; after 15 s it is
    // killed and -1 returned.
    Process.terminate();
    if (!Process.waitForFinished(15000)) {
        Process.kill();
        Process.waitForFinished();
        return -1;
    }
    return Process.exitStatus() == QProcess::NormalExit ? Process.exitCode() : -1;
}

QString TServedInstance::Log() const
{
    // Reads the whole file afresh on each call; a file not yet created gives an empty string,
    // which the port pattern simply does not match.
    QFile file(LogFile);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

void ServiceTest::SetUpTestSuite()
{
    CliTest::SetUpTestSuite();
    // The shipped report templates, for the report endpoint.
    const TCliRun reports =
        Run({QStringLiteral("report"), QStringLiteral("install"), QStringLiteral(DIRAVIR_DATA_DIR "/reports")});
    ASSERT_EQ(reports.Exit, 0) << reports.Err.toStdString();
    // Started only after the templates are installed, with no extra arguments; its log goes to
    // serve.log in the work folder.
    Service = Start({}, QStringLiteral("serve.log"));
    httplib::Client client = Client();
    const auto doc = client.Get("/v1/openapi.json");
    ASSERT_TRUE(doc && doc->status == 200);
    // A body that is not a JSON object parses to an empty object, which the next assertion
    // rejects.
    OpenApi = QJsonDocument::fromJson(QByteArray::fromStdString(doc->body)).object();
    ASSERT_FALSE(OpenApi.isEmpty());
}

void ServiceTest::TearDownTestSuite()
{
    // The destructor's Stop ends the server before the base teardown runs.
    Service.reset();
    CliTest::TearDownTestSuite();
}

std::unique_ptr<TServedInstance> ServiceTest::Start(const QStringList& extra, const QString& logName)
{
    // Each instance uses the work folder as working directory and the suite's registry.ini, so
    // further instances with other arguments and log names can run beside Service.
    return std::make_unique<TServedInstance>(Work(QString()), Work(QStringLiteral("registry.ini")), extra, logName);
}

QJsonObject ServiceTest::Json(const httplib::Result& result)
{
    // A failed request, such as no connection or a timeout, gives an empty object, as does a body
    // that is not a JSON object.
    if (!result)
        return {};
    return QJsonDocument::fromJson(QByteArray::fromStdString(result->body)).object();
}

namespace {

// Follows local references like "#/components/schemas/Order": mid(2) drops "#/", and each segment
// steps one object deeper from the document root. Chains are followed until a value is not a
// reference; an unknown segment yields undefined, which becomes an empty schema.
QJsonValue Resolve(const QJsonObject& doc, QJsonValue value)
{
    while (value.isObject() && value.toObject().contains(QLatin1String("$ref"))) {
        const QStringList parts =
            value.toObject().value(QLatin1String("$ref")).toString().mid(2).split(QLatin1Char('/'));
        QJsonValue at = doc;
        for (const QString& part : parts)
            at = at.toObject().value(part);
        value = at;
    }
    return value;
}

// The subset of JSON Schema the document uses: type, nullable, enum, required, properties, items.
void CheckSchema(const QJsonObject& doc, const QJsonValue& schemaValue, const QJsonValue& value, const QString& where)
{
    const QJsonObject schema = Resolve(doc, schemaValue).toObject();
    // JSON null passes only where the schema has nullable: true, whatever its type.
    if (value.isNull()) {
        EXPECT_TRUE(schema.value(QLatin1String("nullable")).toBool()) << where.toStdString() << " is null";
        return;
    }
    const QString type = schema.value(QLatin1String("type")).toString();
    if (type == QLatin1String("object")) {
        ASSERT_TRUE(value.isObject()) << where.toStdString();
        const QJsonObject object = value.toObject();
        // Required keys must be present; properties are checked only where present, and unlisted
        // keys are accepted. where grows as a path, e.g. "/v1/orders.Positions[2].PosNo".
        for (const QJsonValue& key : schema.value(QLatin1String("required")).toArray())
            EXPECT_TRUE(object.contains(key.toString()))
                << where.toStdString() << " lacks " << key.toString().toStdString();
        const QJsonObject properties = schema.value(QLatin1String("properties")).toObject();
        for (auto it = properties.begin(); it != properties.end(); ++it)
            if (object.contains(it.key()))
                CheckSchema(doc, it.value(), object.value(it.key()), where + QLatin1Char('.') + it.key());
    } else if (type == QLatin1String("array")) {
        ASSERT_TRUE(value.isArray()) << where.toStdString();
        const QJsonArray items = value.toArray();
        for (qsizetype i = 0; i < items.size(); ++i)
            CheckSchema(doc, schema.value(QLatin1String("items")), items.at(i), where + QStringLiteral("[%1]").arg(i));
    } else if (type == QLatin1String("string")) {
        EXPECT_TRUE(value.isString()) << where.toStdString();
        const QJsonArray values = schema.value(QLatin1String("enum")).toArray();
        // An empty or missing enum list accepts any string.
        EXPECT_TRUE(values.isEmpty() || values.contains(value)) << where.toStdString();
    } else if (type == QLatin1String("integer")) {
        // JSON numbers are doubles: 3.0 passes as integer, while 3.5 fails because qint64
        // truncates it to 3.
        EXPECT_TRUE(value.isDouble() && value.toDouble() == double(qint64(value.toDouble()))) << where.toStdString();
    } else if (type == QLatin1String("number")) {
        EXPECT_TRUE(value.isDouble()) << where.toStdString();
    } else if (type == QLatin1String("boolean")) {
        EXPECT_TRUE(value.isBool()) << where.toStdString();
    }
}

} // namespace

void ServiceTest::ExpectDocumented(const char* method, const std::string& path, const httplib::Result& result)
{
    ASSERT_TRUE(result) << path;
    // The query string is dropped: "/v1/orders?limit=5" is looked up as "/v1/orders", as an exact
    // key of paths.
    const std::string bare = path.substr(0, path.find('?'));
    const QJsonObject operation = OpenApi.value(QLatin1String("paths"))
                                      .toObject()
                                      .value(QString::fromStdString(bare))
                                      .toObject()
                                      .value(QLatin1String(method))
                                      .toObject();
    ASSERT_FALSE(operation.isEmpty()) << method << ' ' << bare << " is not documented";
    // Responses are keyed by the status as text, e.g. "404"; a response given as $ref is resolved.
    const QJsonObject response =
        Resolve(OpenApi, operation.value(QLatin1String("responses")).toObject().value(QString::number(result->status)))
            .toObject();
    ASSERT_FALSE(response.isEmpty()) << bare << " answers " << result->status << ", which is not documented";
    const std::string type = result->get_header_value("Content-Type");
    // Parameters such as "; charset=utf-8" are dropped before the content map is searched.
    const QString bareType = QString::fromStdString(type.substr(0, type.find(';')));
    const QJsonObject content = response.value(QLatin1String("content")).toObject();
    ASSERT_TRUE(content.contains(bareType)) << bare << " answers " << type;
    if (bareType == QLatin1String("application/json")) {
        QJsonParseError error;
        const QJsonDocument body = QJsonDocument::fromJson(QByteArray::fromStdString(result->body), &error);
        ASSERT_EQ(error.error, QJsonParseError::NoError) << bare;
        CheckSchema(OpenApi, content.value(bareType).toObject().value(QLatin1String("schema")),
                    body.isArray() ? QJsonValue(body.array()) : QJsonValue(body.object()),
                    QString::fromStdString(bare));
    }
}
