#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>

#include "service/service_reply.h"

// The catalogue and the engine keep cursors and a pricing context of their own, so every
// calculation runs on the one thread that opened them; the HTTP threads hand their work over here
// and wait. A bounded queue is the back-pressure: a full queue is refused at once rather than
// letting the waits grow without end.
class TCalcQueue
{
public:
    using TJob = std::function<TServiceReply()>;
    enum class TOutcome { Done, Full, TimedOut, Stopped };

    explicit TCalcQueue(int capacity);

    // From an HTTP thread: runs the job on the calculation thread and waits at most `timeout`.
    // A job still waiting when the time is up is dropped; one already running finishes unheard.
    TOutcome Run(TJob job, std::chrono::milliseconds timeout, TServiceReply& reply);

    // On the calculation thread until Stop() and the queue is empty; `between` runs before each
    // job and at least once a second while idle.
    void Serve(const std::function<void()>& between);
    void Stop();
    int Waiting() const;

private:
    struct TTask;
    int Capacity;
    mutable std::mutex Mutex;
    std::condition_variable Arrived;
    std::deque<std::shared_ptr<TTask>> Tasks;
    bool Stopping = false;
};
