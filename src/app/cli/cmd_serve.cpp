/*
 * Implements the "serve" command, which runs the HTTP service. Serve's own loop takes the
 * service's options (address, thread count, queue limit, timeout) and validates their ranges. The
 * remaining arguments go to ParseCliCommand. RunService gets a factory that builds a
 * TSessionCatalog around a TCliSession and returns nullptr when the session does not open. The
 * factory captures the options by reference, so it can only be called while Serve is still
 * running.
 */
#include <QRegularExpression>

#include "app/cli/cli_session.h"
#include "app/cli/command.h"
#include "service/http_service.h"

namespace {

const QString Usage = QStringLiteral("serve [--listen 127.0.0.1:8080] [--threads N] [--queue N] [--timeout S] "
                                     "[--config NAME]   расчет фурнитуры как служба HTTP");

// The command line's session as the service's catalogue: the configuration opened as at start-up.
class TSessionCatalog final : public TCatalogSession
{
public:
    // The session is built from the options here; the factory opens it.
    explicit TSessionCatalog(const TCliOptions& options) : Session(options) {}
    TCliSession Session;
};

bool ParseListen(const QString& text, TServiceOptions& options)
{
    // The greedy host part splits at the last colon: "[::1]:8080" gives host "[::1]" and port
    // 8080. Up to five digits are allowed, values above 65535 are refused, and 0 passes.
    static const QRegularExpression pattern(QStringLiteral("^(.+):(\\d{1,5})$"));
    const auto match = pattern.match(text);
    if (!match.hasMatch() || match.captured(2).toInt() > 65535)
        return false;
    options.Host = match.captured(1);
    options.Port = match.captured(2).toInt();
    return true;
}

bool ParseCount(const QString& text, int max, int& value)
{
    bool ok = false;
    // The value is written even when the check fails; the caller then stops with a usage error.
    value = text.toInt(&ok);
    return ok && value >= 1 && value <= max;
}

int Serve(const QStringList& args)
{
    TServiceOptions service;
    QStringList rest;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args.at(i);
        // An option given last without its value falls through to the rest, where ParseCliCommand
        // deals with it.
        const bool hasValue = i + 1 < args.size();
        if (a == QLatin1String("--listen") && hasValue) {
            if (!ParseListen(args.at(++i), service))
                return UsageError(Usage);
        } else if (a == QLatin1String("--threads") && hasValue) {
            if (!ParseCount(args.at(++i), 256, service.Threads))
                return UsageError(Usage);
        } else if (a == QLatin1String("--queue") && hasValue) {
            if (!ParseCount(args.at(++i), 10000, service.QueueLimit))
                return UsageError(Usage);
        } else if (a == QLatin1String("--timeout") && hasValue) {
            bool ok = false;
            const double seconds = args.at(++i).toDouble(&ok);
            // Accepts 0.001 to 600 seconds. Conversion truncates: 2.5 gives 2500 ms and 0.0015
            // gives 1 ms.
            if (!ok || seconds < 0.001 || seconds > 600)
                return UsageError(Usage);
            service.Timeout = std::chrono::milliseconds(qint64(seconds * 1000));
        } else {
            rest << a;
        }
    }
    TCliOptions options;
    if (!ParseCliCommand(rest, {}, Usage, 0, options))
        return 2;
    return RunService(service, [&options]() -> std::unique_ptr<TCatalogSession> {
        auto catalog = std::make_unique<TSessionCatalog>(options);
        // A session that fails to open yields nullptr instead of a catalogue.
        if (!catalog->Session.Open())
            return nullptr;
        return catalog;
    });
}

const TCliCommand ServeCommand(QStringLiteral("serve"), Usage, Serve);

} // namespace
