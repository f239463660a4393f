#pragma once

#include <QString>
#include <chrono>
#include <functional>
#include <memory>

// The fittings calculation as an HTTP service (the endpoints are in docs/service.md and in the
// OpenAPI document it serves).
struct TServiceOptions
{
    QString Host = QStringLiteral("127.0.0.1");
    int Port = 8080;     // 0: a free port, named in the first line on standard error
    int Threads = 8;     // HTTP connections served at once
    int QueueLimit = 32; // calculations waiting beyond this are refused with 503
    std::chrono::milliseconds Timeout{10000};
    size_t BodyLimit = 1024 * 1024;
};

// The catalogue session of the program that starts the service: opened on the calculation
// thread, closed by its destruction.
class TCatalogSession
{
public:
    virtual ~TCatalogSession() = default;
};
// Opens the configuration's catalogue; nullptr after the failure has been reported.
using TOpenCatalog = std::function<std::unique_ptr<TCatalogSession>()>;

// Listens, opens the catalogue, answers until SIGTERM or SIGINT and lets the requests in flight
// finish. The exit code: 0 after a clean stop, 1 when it could not listen or load.
int RunService(const TServiceOptions& options, const TOpenCatalog& openCatalog);
