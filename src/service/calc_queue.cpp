/*
 * Hands jobs from any number of caller threads to one serving thread through a bounded deque
 * guarded by Mutex, and Arrived wakes the server. Each job travels in a TTask that is shared, so
 * both the caller and the server hold it. A caller that gives up on its timeout therefore leaves
 * the task alive, and the server later finds it marked abandoned. Stop only raises the flag. Serve
 * keeps taking queued tasks and returns only once the deque is empty.
 */
#include "service/calc_queue.h"

struct TCalcQueue::TTask
{
    TJob Job;
    std::mutex Mutex;
    std::condition_variable Finished;
    bool Done = false;
    bool Abandoned = false;
    TServiceReply Reply;
};

TCalcQueue::TCalcQueue(int capacity) : Capacity(capacity)
{
}

TCalcQueue::TOutcome TCalcQueue::Run(TJob job, std::chrono::milliseconds timeout, TServiceReply& reply)
{
    auto task = std::make_shared<TTask>();
    task->Job = std::move(job);
    {
        std::lock_guard lock(Mutex);
        if (Stopping)
            return TOutcome::Stopped;
        if (int(Tasks.size()) >= Capacity)
            return TOutcome::Full;
        Tasks.push_back(task);
    }
    Arrived.notify_one();
    std::unique_lock lock(task->Mutex);
    // The predicate covers spurious wakeups and a reply finished before this wait began. On
    // timeout the lock is still held, so Abandoned is set before the server can check it under the
    // same mutex.
    if (!task->Finished.wait_for(lock, timeout, [&] { return task->Done; })) {
        task->Abandoned = true;
        return TOutcome::TimedOut;
    }
    reply = std::move(task->Reply);
    return TOutcome::Done;
}

void TCalcQueue::Serve(const std::function<void()>& between)
{
    for (;;) {
        std::shared_ptr<TTask> task;
        {
            std::unique_lock lock(Mutex);
            // The one-second limit brings the loop round even when nothing arrives, so `between`
            // still runs while the queue is idle.
            Arrived.wait_for(lock, std::chrono::seconds(1), [&] { return Stopping || !Tasks.empty(); });
            if (Tasks.empty() && Stopping)
                return;
            if (!Tasks.empty()) {
                task = Tasks.front();
                Tasks.pop_front();
            }
        }
        if (between)
            between();
        if (!task)
            continue;
        {
            std::lock_guard lock(task->Mutex);
            // A caller that timed out before its job started gets no run at all. A job already
            // running when the caller left still completes, and its reply is then discarded with
            // the task.
            if (task->Abandoned)
                continue;
        }
        TServiceReply reply;
        try {
            reply = task->Job();
        } catch (const std::exception& e) {
            reply = ErrorReply(500, QString::fromUtf8(e.what()));
        }
        std::lock_guard lock(task->Mutex);
        task->Reply = std::move(reply);
        task->Done = true;
        task->Finished.notify_one();
    }
}

void TCalcQueue::Stop()
{
    {
        std::lock_guard lock(Mutex);
        Stopping = true;
    }
    Arrived.notify_all();
}

int TCalcQueue::Waiting() const
{
    std::lock_guard lock(Mutex);
    return int(Tasks.size());
}
