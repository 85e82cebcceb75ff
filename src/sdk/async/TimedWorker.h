#pragma once
// One background thread that runs posted jobs when they fall due, in due-time order and, for
// equal times, in the order they were posted. The SDK stand-ins raise their results from it, as
// the real SDKs do from threads of their own. Destroying the worker stops the thread; jobs not yet
// run are dropped. It may be destroyed from one of its own jobs (when a job held the last owner):
// the thread then ends by itself once that job returns.
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

namespace sdk {

class TimedWorker {
public:
    using Clock = std::chrono::steady_clock;

    TimedWorker();
    ~TimedWorker();
    TimedWorker(const TimedWorker&) = delete;
    TimedWorker& operator=(const TimedWorker&) = delete;

    // Runs `job` on the worker thread `delaySeconds` from now (0: as soon as it is free).
    void Post(std::function<void()> job, double delaySeconds = 0);
    // Blocks until every job that was due when it was called has run (also jobs those jobs post
    // for now). For tests; does nothing on the worker itself.
    void Flush();
    bool OnWorkerThread() const { return std::this_thread::get_id() == thread_.get_id(); }

private:
    struct State;
    static void Run(std::shared_ptr<State> state);

    std::shared_ptr<State> state_;
    std::thread thread_;
};

} // namespace sdk
