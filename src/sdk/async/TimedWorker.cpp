/*
 * Runs timed jobs on one thread that sleeps until the earliest is due. Post, Flush, the destructor
 * and the Run loop meet in a shared State under one mutex; `wake` signals new work or stop, `idle`
 * tells Flush that nothing is due.
 */
#include "sdk/async/TimedWorker.h"

#include <cmath>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <utility>

namespace sdk {

// The thread holds its own reference, so State outlives a worker destroyed from its own job. Jobs
// are keyed by due time, then by `seq`, which keeps equal times in posting order.
struct TimedWorker::State {
    std::mutex mutex;
    std::condition_variable wake, idle;
    std::map<std::pair<Clock::time_point, uint64_t>, std::function<void()>> jobs;
    uint64_t seq = 0;
    bool running = false;  // a job is running now
    bool stop = false;
};

TimedWorker::TimedWorker() : state_(std::make_shared<State>()), thread_(&TimedWorker::Run, state_) {}

TimedWorker::~TimedWorker() {
    std::map<std::pair<Clock::time_point, uint64_t>, std::function<void()>> dropped;
    {
        std::lock_guard lock(state_->mutex);
        state_->stop = true;
        // Swapped out so that the jobs are destroyed after the lock is released; a captured
        // object's destructor may call back into the worker.
        if (!OnWorkerThread()) dropped.swap(state_->jobs);
    }
    state_->wake.notify_all();
    state_->idle.notify_all();
    if (OnWorkerThread()) thread_.detach();  // the running job is ours; the thread ends after it
    else if (thread_.joinable()) thread_.join();
}

void TimedWorker::Post(std::function<void()> job, double delaySeconds) {
    if (!job) return;
    // NaN, infinite and negative delays all mean "now".
    if (!std::isfinite(delaySeconds) || delaySeconds < 0) delaySeconds = 0;
    auto due = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(delaySeconds));
    {
        std::lock_guard lock(state_->mutex);
        if (state_->stop) return;
        state_->jobs.emplace(std::make_pair(due, state_->seq++), std::move(job));
    }
    state_->wake.notify_all();
}

void TimedWorker::Flush() {
    if (OnWorkerThread()) return;
    State& s = *state_;
    std::unique_lock lock(s.mutex);
    s.idle.wait(lock, [&] {
        if (s.stop) return true;
        // A running job has already left the map, so an empty map alone does not mean the work is
        // done.
        if (s.running) return false;
        return s.jobs.empty() || s.jobs.begin()->first.first > Clock::now();
    });
}

void TimedWorker::Run(std::shared_ptr<State> state) {
    State& s = *state;
    std::unique_lock lock(s.mutex);
    for (;;) {
        if (s.stop) break;
        if (s.jobs.empty()) {
            s.idle.notify_all();
            s.wake.wait(lock);
            continue;
        }
        auto first = s.jobs.begin();
        if (first->first.first > Clock::now()) {
            s.idle.notify_all();
            // Wakes early on a Post, and the loop then looks again for the earliest job.
            s.wake.wait_until(lock, first->first.first);
            continue;
        }
        auto job = std::move(first->second);
        s.jobs.erase(first);
        s.running = true;
        // Jobs run unlocked so that they can Post or destroy the worker.
        lock.unlock();
        job();
        job = nullptr;  // what the job held goes before the next one runs
        lock.lock();
        s.running = false;
    }
    s.running = false;
    auto dropped = std::move(s.jobs);
    s.jobs.clear();
    s.idle.notify_all();
    lock.unlock();
}

} // namespace sdk
