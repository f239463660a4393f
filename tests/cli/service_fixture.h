#pragma once

#include <httplib.h>

#include <QJsonObject>
#include <QProcess>
#include <memory>

#include "cli/cli_fixture.h"

// `diravir-cli serve` on a free port of 127.0.0.1 over the suite's demo configuration. The
// process goes with its object, and with the test program should that end abruptly.
class TServedInstance
{
public:
    // Started and answering health; `extra` goes to the command line.
    TServedInstance(const QString& workDir, const QString& registry, const QStringList& extra, const QString& logName);
    ~TServedInstance();

    int Port() const { return PortNo; }
    httplib::Client Client() const;
    // SIGTERM and the wait for the exit (at most 15 s); the exit code, -1 when killed.
    int Stop();
    QString Log() const;

private:
    QProcess Process;
    QString LogFile;
    int PortNo = 0;
};

class ServiceTest : public CliTest
{
protected:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

    static std::unique_ptr<TServedInstance> Start(const QStringList& extra, const QString& logName);
    static httplib::Client Client() { return Service->Client(); }
    // The answer checked against the service's OpenAPI document: its status, content type and,
    // for JSON, the body's schema.
    static void ExpectDocumented(const char* method, const std::string& path, const httplib::Result& result);
    static QJsonObject Json(const httplib::Result& result);

    static std::unique_ptr<TServedInstance> Service;

private:
    static QJsonObject OpenApi;
};
