/*
 * Gathers request counts by route and status, a histogram of answer times and the catalogue in
 * force, and writes them in the Prometheus text format. Count and SetCatalog update the figures,
 * Text reads them, and all three hold Mutex, so a reading never sees a half-done update. The
 * number of queued calculations is not kept here; the caller passes it into Text.
 */
#include "service/service_metrics.h"

void TServiceMetrics::Count(const QString& route, int status, double seconds)
{
    std::lock_guard lock(Mutex);
    // The first request for a route and status makes an entry that starts at zero.
    ++Requests[{route, status}];
    // Counts are cumulative: with bounds 0.1, 0.5 and 1, a request of 0.3 s raises the 0.5 and the
    // 1 buckets but not the 0.1 one.
    for (size_t i = 0; i < Buckets.size(); ++i)
        if (seconds <= Buckets[i])
            ++BucketCounts[i];
    // Observed and SecondsSum give the histogram's count and sum.
    ++Observed;
    SecondsSum += seconds;
}

void TServiceMetrics::SetCatalog(qint64 generation, const QString& version)
{
    std::lock_guard lock(Mutex);
    CatalogGeneration = generation;
    CatalogVersion = version;
}

namespace {
QString Label(QString text)
{
    // Backslashes are escaped before quotes; in the other order, the backslash added before each
    // quote would be doubled.
    return text.replace(QLatin1Char('\\'), QStringLiteral("\\\\")).replace(QLatin1Char('"'), QStringLiteral("\\\""));
}
} // namespace

QByteArray TServiceMetrics::Text(int queued) const
{
    std::lock_guard lock(Mutex);
    QString text;
    text += QStringLiteral("# HELP diravir_requests_total Requests answered, by route and status.\n"
                           "# TYPE diravir_requests_total counter\n");
    for (const auto& [key, count] : Requests)
        text += QStringLiteral("diravir_requests_total{path=\"%1\",status=\"%2\"} %3\n")
                    .arg(Label(key.first))
                    .arg(key.second)
                    .arg(count);
    text += QStringLiteral("# HELP diravir_request_duration_seconds Time from the request read to the answer.\n"
                           "# TYPE diravir_request_duration_seconds histogram\n");
    // Each bucket counted the requests at or below its bound already.
    for (size_t i = 0; i < Buckets.size(); ++i)
        text += QStringLiteral("diravir_request_duration_seconds_bucket{le=\"%1\"} %2\n")
                    .arg(Buckets[i])
                    .arg(BucketCounts[i]);
    // Every request falls under +Inf, so that bucket equals the total observed.
    text += QStringLiteral("diravir_request_duration_seconds_bucket{le=\"+Inf\"} %1\n").arg(Observed);
    // Six decimals keep sub-millisecond times in the sum.
    text += QStringLiteral("diravir_request_duration_seconds_sum %1\n").arg(SecondsSum, 0, 'f', 6);
    text += QStringLiteral("diravir_request_duration_seconds_count %1\n").arg(Observed);
    text += QStringLiteral("# HELP diravir_requests_in_flight Requests being answered now.\n"
                           "# TYPE diravir_requests_in_flight gauge\n"
                           "diravir_requests_in_flight %1\n")
                .arg(InFlight.load());
    text += QStringLiteral("# HELP diravir_calculations_queued Calculations waiting for the engine.\n"
                           "# TYPE diravir_calculations_queued gauge\n"
                           "diravir_calculations_queued %1\n")
                .arg(queued);
    text +=
        QStringLiteral("# HELP diravir_catalog_info The catalogue in force: how often it was loaded and its version.\n"
                       "# TYPE diravir_catalog_info gauge\n"
                       "diravir_catalog_info{version=\"%1\"} %2\n")
            .arg(Label(CatalogVersion))
            .arg(CatalogGeneration);
    return text.toUtf8();
}
