/*
 * Runs the fittings service. An HTTP server on a thread pool hands its calculation routes, through
 * TCalcQueue, to the thread that calls RunService and opens the catalogue. Health, metrics and the
 * OpenAPI document are answered directly on the HTTP threads. Run binds the port, starts a
 * listener thread and a signal thread, then opens the catalogue and serves the queue, reloading
 * the catalogue between jobs when the store file changes. A signal stops the server. The
 * listener's return then stops the queue, and Serve drains the calculations already queued before
 * Run joins the threads and closes the session.
 */
#include "service/http_service.h"

#include <httplib.h>

#include <QDateTime>
#include <QFileInfo>
#include <QJsonObject>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <pthread.h>
#include <thread>

#include "catalog/catalog_schema.h"
#include "config/start_config.h"
#include "model/pricing.h"
#include "service/calc_queue.h"
#include "service/service_messages.h"
#include "service/service_metrics.h"
#include "service/service_routes.h"

namespace {

using TClock = std::chrono::steady_clock;

void Log(const QString& line)
{
    // Flushed at once. With port 0 the line announcing the listening address is how a caller
    // learns the chosen port from standard error.
    std::fputs((line + QLatin1Char('\n')).toUtf8().constData(), stderr);
    std::fflush(stderr);
}

// What health tells: loading until the first catalogue is open.
class TCatalogState
{
public:
    // Written by Open on the calculation thread and read by Health on the HTTP threads, hence the
    // mutex.
    void Set(const QString& name, const QString& version, qint64 generation)
    {
        std::lock_guard lock(Mutex);
        Name = name;
        Version = version;
        Generation = generation;
    }
    TServiceReply Health() const
    {
        std::lock_guard lock(Mutex);
        // Generation stays 0 until a catalogue has opened once. A later failed reload does not
        // call Set, so health keeps reporting the last catalogue that loaded.
        if (Generation == 0)
            return JsonReply(503, {{QStringLiteral("status"), QStringLiteral("loading")}});
        return JsonReply(200, {{QStringLiteral("status"), QStringLiteral("ok")},
                               {QStringLiteral("catalog"), Name},
                               {QStringLiteral("version"), Version},
                               {QStringLiteral("loads"), Generation}});
    }

private:
    mutable std::mutex Mutex;
    QString Name;
    QString Version;
    qint64 Generation = 0;
};

// The catalogue store's file as it is now: a new store or snapshot changes its time or size. A
// catalogue on PostgreSQL is not watched.
QString CatalogStamp()
{
    const TStartConfig& config = StartConfig();
    // An empty stamp means the catalogue is not watched: it comes from CatalogUrl, or there is no
    // store file.
    if (!config.CatalogUrl.isEmpty())
        return {};
    const QFileInfo store(JoinPath(config.CatalogDir, QString::fromLatin1(CatalogStoreFile)));
    if (!store.exists())
        return {};
    // The stamp is the modification time in UTC with milliseconds, a space, then the size in
    // bytes. A change in either one counts as a new catalogue.
    return store.lastModified().toUTC().toString(Qt::ISODateWithMs) + QStringLiteral(" ") +
           QString::number(store.size());
}

TServiceRequest ToRequest(const httplib::Request& req)
{
    TServiceRequest request;
    request.Method = QString::fromStdString(req.method);
    request.Path = QString::fromStdString(req.path);
    for (const auto& [key, value] : req.params)
        request.Query.insert(QString::fromStdString(key), QString::fromStdString(value));
    request.Body = QByteArray::fromStdString(req.body);
    return request;
}

void Answer(const TServiceReply& reply, httplib::Response& res)
{
    res.status = reply.Status;
    for (const auto& [name, value] : reply.Headers)
        res.set_header(name.toStdString(), value.toStdString());
    res.set_content(reply.Body.toStdString(), reply.ContentType.toStdString());
}

// These are thread_local because the pre-routing handler and the logger run on the pool thread
// serving the request, so each thread times its own request.
thread_local TClock::time_point RequestStart;
thread_local bool RequestStarted = false;

class TService
{
public:
    // The queue's capacity is QueueLimit, so the 33rd waiting calculation is refused with the
    // defaults.
    TService(const TServiceOptions& options) : Options(options), Queue(options.QueueLimit) {}

    int Run(const TOpenCatalog& openCatalog);

private:
    void Route();
    void Calculate(const TServiceRoute& route, const httplib::Request& req, httplib::Response& res);
    void Logged(const httplib::Request& req, const httplib::Response& res);
    std::unique_ptr<TCatalogSession> Open(const TOpenCatalog& openCatalog);
    void ReloadWhenChanged(const TOpenCatalog& openCatalog, std::unique_ptr<TCatalogSession>& session);

    TServiceOptions Options;
    httplib::Server Server;
    TCalcQueue Queue;
    TServiceMetrics Metrics;
    TCatalogState State;
    std::vector<std::string> Paths;
    QString Stamp;
    qint64 Generation = 0;
    // Set and read only on the calculation thread, in Open, ReloadWhenChanged, the jobs and the
    // end of Run, so it needs no lock.
    bool CatalogOpen = false; // on the calculation thread
    // Starts at the clock's epoch, so the first look happens before the first job.
    TClock::time_point LastLook;
};

void TService::Route()
{
    // Quick routes are answered on the HTTP thread without the queue. Health and metrics therefore
    // still reply while the calculation thread is busy or still opening the catalogue.
    const auto quick = [this](const char* path, std::function<TServiceReply()> answer) {
        Paths.emplace_back(path);
        Server.Get(path, [answer](const httplib::Request&, httplib::Response& res) { Answer(answer(), res); });
    };
    quick("/v1/health", [this] { return State.Health(); });
    quick("/metrics", [this] {
        // The queue depth is read at answer time and passed into the metrics text.
        return TServiceReply{200, "text/plain; version=0.0.4; charset=utf-8", Metrics.Text(Queue.Waiting()), {}};
    });
    quick("/v1/openapi.json", [] { return TServiceReply{200, "application/json", OpenApiDocument(), {}}; });

    std::vector<TServiceRoute> routes = CatalogRoutes();
    // Order routes follow the catalogue routes. Paths collects them all for the logger's metric
    // labels.
    for (const TServiceRoute& route : OrderRoutes())
        routes.push_back(route);
    for (const TServiceRoute& route : routes) {
        Paths.emplace_back(route.Path);
        const auto handler = [this, route](const httplib::Request& req, httplib::Response& res) {
            Calculate(route, req, res);
        };
        // Only POST is told apart; any other method is registered as GET.
        if (std::string_view(route.Method) == "POST")
            Server.Post(route.Path, handler);
        else
            Server.Get(route.Path, handler);
    }

    Server.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        // Stamps the start for Logged and returns Unhandled, so routing continues normally.
        RequestStart = TClock::now();
        RequestStarted = true;
        return httplib::Server::HandlerResponse::Unhandled;
    });
    // The library's own refusals (413, 404, 400) come without a body: they get the service's.
    Server.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& res) {
        // The service's own error replies already carry a body and pass through untouched. Only
        // the library's bare refusals are rewritten into the error JSON.
        if (!res.body.empty())
            return httplib::Server::HandlerResponse::Unhandled;
        QString text;
        switch (res.status) {
        case 413: text = QStringLiteral("Тело запроса больше 1 МБ"); break;
        case 404: text = QStringLiteral("Нет такого адреса или метода"); break;
        default: text = QStringLiteral("Неверный запрос HTTP (%1)").arg(res.status); break;
        }
        Answer(ErrorReply(res.status, text), res);
        return httplib::Server::HandlerResponse::Handled;
    }));
    Server.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        // An exception escaping a handler becomes a generic 500 in the error format, and the
        // exception itself is not reported.
        Answer(ErrorReply(500, QStringLiteral("Внутренняя ошибка сервиса")), res);
    });
    // Runs after every answered request, routed or refused.
    Server.set_logger([this](const httplib::Request& req, const httplib::Response& res) { Logged(req, res); });
}

void TService::Calculate(const TServiceRoute& route, const httplib::Request& req, httplib::Response& res)
{
    Metrics.Began();
    // The job owns its copy of the request: a timed-out waiter leaves it behind.
    TServiceReply reply;
    // The job also captures `this`. That stays valid for a left-behind job, because Run has Serve
    // return and joins its threads before TService is destroyed.
    const auto job = [this, handler = route.Handler, request = ToRequest(req)] {
        // Checked inside the job on the calculation thread, because a reload closes the catalogue
        // between jobs and a failed one leaves it closed.
        if (!CatalogOpen)
            return ErrorReply(503, QStringLiteral("Каталог не загружен"));
        // Takes and drops whatever errors were collected before, so none from an earlier request
        // is reported with this one.
        ServiceMessages().TakeErrors();
        TServiceReply answer = handler(request);
        // The context pointed into the request's order, which is gone now.
        SetPricingContext({});
        return answer;
    };
    // Blocks this HTTP thread for up to Options.Timeout, so the pool size also limits how many
    // requests can wait at once.
    const auto outcome = Queue.Run(job, Options.Timeout, reply);
    switch (outcome) {
    case TCalcQueue::TOutcome::Done: break;
    case TCalcQueue::TOutcome::Full:
        reply = ErrorReply(
            503, QStringLiteral("Сервис перегружен: в очереди %1 расчетов, повторите позже").arg(Options.QueueLimit));
        // Full and Stopped send Retry-After 1. TimedOut sends none, since its job may still be
        // running.
        reply.Headers.emplace_back("Retry-After", "1");
        break;
    case TCalcQueue::TOutcome::TimedOut:
        reply =
            ErrorReply(504, QStringLiteral("Расчет не уложился в %1 с").arg(double(Options.Timeout.count()) / 1000));
        break;
    case TCalcQueue::TOutcome::Stopped:
        reply = ErrorReply(503, QStringLiteral("Сервис останавливается"));
        reply.Headers.emplace_back("Retry-After", "1");
        break;
    }
    Answer(reply, res);
    Metrics.Ended();
}

void TService::Logged(const httplib::Request& req, const httplib::Response& res)
{
    // Zero when no pre-routing stamp was set on this thread for the request.
    const double seconds = RequestStarted ? std::chrono::duration<double>(TClock::now() - RequestStart).count() : 0.0;
    // Cleared so the next request on this thread never reuses a stale start time.
    RequestStarted = false;
    // Unregistered paths are counted together as "other", which keeps the set of metric labels
    // bounded by the routes registered in Route.
    const bool known = std::find(Paths.begin(), Paths.end(), req.path) != Paths.end();
    Metrics.Count(known ? QString::fromStdString(req.path) : QStringLiteral("other"), res.status, seconds);
    // A line reads, for example, "GET /v1/health 200 0.4 ms".
    Log(QStringLiteral("%1 %2 %3 %4 ms")
            .arg(QString::fromStdString(req.method), QString::fromStdString(req.path))
            .arg(res.status)
            .arg(seconds * 1000, 0, 'f', 1));
}

std::unique_ptr<TCatalogSession> TService::Open(const TOpenCatalog& openCatalog)
{
    std::unique_ptr<TCatalogSession> session = openCatalog();
    // openCatalog has already reported its own failure, and nothing here changes: not CatalogOpen,
    // Stamp, Generation or State.
    if (!session)
        return nullptr;
    InstallMessageHandler(&ServiceMessages());
    CatalogOpen = true;
    Stamp = CatalogStamp();
    ++Generation;
    // The version is the store stamp, or for an unwatched catalogue the UTC time of loading.
    // Generation counts successful opens, so health reports loads 1 after the first.
    const QString version = Stamp.isEmpty() ? QDateTime::currentDateTimeUtc().toString(Qt::ISODate) : Stamp;
    State.Set(StartConfig().ConfigName, version, Generation);
    Metrics.SetCatalog(Generation, version);
    Log(QStringLiteral("Каталог %1 загружен (%2)").arg(StartConfig().ConfigName, version));
    return session;
}

// Between two calculations, at most once a second: the calculation in flight has finished on the
// old catalogue, the next one gets the new.
void TService::ReloadWhenChanged(const TOpenCatalog& openCatalog, std::unique_ptr<TCatalogSession>& session)
{
    if (TClock::now() - LastLook < std::chrono::seconds(1))
        return;
    // LastLook moves even when nothing changed. A busy queue therefore looks at the store file at
    // most once per second, not before every job.
    LastLook = TClock::now();
    // An unwatched catalogue, with an empty stamp, is never reloaded.
    if (Stamp.isEmpty() || CatalogStamp() == Stamp)
        return;
    Log(QStringLiteral("Каталог изменился, загружается заново"));
    // Jobs are refused from here on. The old session is destroyed before the new one opens, so two
    // sessions never exist at once.
    CatalogOpen = false;
    session.reset();
    session = Open(openCatalog);
    // After a failed reload, Stamp keeps the old value and still differs from the file. The check
    // a second later tries again, and until then jobs answer 503.
    if (!session)
        Log(QStringLiteral("Каталог не загружен; расчеты отвечают ошибкой, пока он не будет исправлен"));
}

int TService::Run(const TOpenCatalog& openCatalog)
{
    // The pool is created when listening starts, so its threads come from the listener thread and
    // inherit its signal mask.
    Server.new_task_queue = [threads = Options.Threads] { return new httplib::ThreadPool(size_t(threads)); };
    Server.set_payload_max_length(Options.BodyLimit);
    Server.set_keep_alive_max_count(1000);
    // Idle keep-alive connections and slow reads or writes are dropped after 5 s, freeing pool
    // threads.
    Server.set_keep_alive_timeout(5);
    Server.set_read_timeout(5, 0);
    Server.set_write_timeout(5, 0);
    Route();

    const std::string host = Options.Host.toStdString();
    int port = Options.Port;
    // Port 0 asks the system for a free port. bind_to_any_port returns it, or a negative value on
    // failure, which the check below catches.
    if (port == 0)
        port = Server.bind_to_any_port(host);
    else if (!Server.bind_to_port(host, port))
        port = -1;
    if (port <= 0) {
        Log(QStringLiteral("Не удалось открыть адрес %1:%2 для приема запросов").arg(Options.Host).arg(Options.Port));
        return 1;
    }
    Log(QStringLiteral("Сервис принимает запросы на http://%1:%2").arg(Options.Host).arg(port));

    // SIGTERM and SIGINT are taken by one thread of their own; every other thread has them blocked.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGTERM);
    sigaddset(&stopSignals, SIGINT);
    // Blocked here before any thread is started, so the listener, the pool and the signal thread
    // inherit the mask. sigwait is then the only way these signals arrive.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // SIGPIPE is ignored so a write to a closed connection fails that write instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);
    std::atomic<bool> stopping = false;
    std::atomic<bool> listened = false;
    std::thread signalWaiter([&] {
        int signal = 0;
        sigwait(&stopSignals, &signal);
        // The exchange makes the stop message appear once, whichever side raised the stop first.
        if (!stopping.exchange(true))
            Log(QStringLiteral("Остановка: запросы в работе завершаются"));
        // A stop before the listener runs would be lost.
        for (int i = 0; i < 500 && !Server.is_running() && !listened; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        Server.stop();
    });
    std::thread listener([&] {
        Server.listen_after_bind();
        listened = true;
        // Called only after the listener returns, so the queue starts refusing once the HTTP side
        // has stopped; Serve still drains the jobs already queued.
        Queue.Stop();
        // A listener that ended of itself wakes the signal thread.
        if (!stopping.exchange(true))
            kill(getpid(), SIGTERM);
    });

    int code = 0;
    // The listener already accepts connections while the catalogue opens. Meanwhile health answers
    // 503, and calculations sit in the queue until Serve begins.
    std::unique_ptr<TCatalogSession> session = Open(openCatalog);
    if (session) {
        Queue.Serve([&] { ReloadWhenChanged(openCatalog, session); });
    } else {
        // After a failed open, the self-sent SIGTERM stops the server. Serve on the
        // already-stopped queue then runs each queued job, and each one answers 503 because
        // CatalogOpen is false; after that Serve returns.
        code = 1;
        if (!stopping.exchange(true))
            kill(getpid(), SIGTERM);
        Queue.Stop();
        Queue.Serve({});
    }
    // Both threads are joined before the session is closed, so nothing else is running when the
    // catalogue goes away.
    listener.join();
    signalWaiter.join();
    CatalogOpen = false;
    session.reset();
    Log(QStringLiteral("Сервис остановлен"));
    return code;
}

} // namespace

int RunService(const TServiceOptions& options, const TOpenCatalog& openCatalog)
{
    // The service lives on this thread's stack until Run has joined all its threads.
    TService service(options);
    return service.Run(openCatalog);
}
