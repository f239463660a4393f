#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <atomic>
#include <map>
#include <mutex>
#include <utility>

// The figures GET /metrics gives in the Prometheus text format.
class TServiceMetrics
{
public:
    // A request answered: its route (a fixed path, so the label set stays small), status, time.
    void Count(const QString& route, int status, double seconds);
    void Began() { ++InFlight; }
    void Ended() { --InFlight; }
    void SetCatalog(qint64 generation, const QString& version);
    QByteArray Text(int queued) const;

    static constexpr std::array<double, 10> Buckets = {0.001, 0.0025, 0.005, 0.01, 0.025, 0.05, 0.1, 0.25, 1, 10};

private:
    mutable std::mutex Mutex;
    std::map<std::pair<QString, int>, qint64> Requests;
    std::array<qint64, Buckets.size()> BucketCounts{};
    qint64 Observed = 0;
    double SecondsSum = 0;
    qint64 CatalogGeneration = 0;
    QString CatalogVersion;
    std::atomic<int> InFlight{0};
};
