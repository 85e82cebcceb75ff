// The SDK stand-ins' background thread: order of jobs and safe shutdown.
#include "sdk/async/TimedWorker.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <vector>

namespace {

TEST(TimedWorkerTest, JobsRunOffTheCallersThreadInDueOrderThenPostingOrder) {
    sdk::TimedWorker w;
    std::mutex m;
    std::vector<int> order;
    bool offThread = true;
    auto caller = std::this_thread::get_id();
    auto job = [&](int n) {
        return [&, n] {
            std::lock_guard lock(m);
            order.push_back(n);
            offThread = offThread && std::this_thread::get_id() != caller;
        };
    };
    // Held back by a first job so that all the others are queued before any runs.
    std::mutex gate;
    gate.lock();
    w.Post([&] { std::lock_guard g(gate); });
    for (int i = 1; i <= 5; ++i) w.Post(job(i));
    w.Post(job(0), 0);
    gate.unlock();
    w.Flush();
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 4, 5, 0}));
    EXPECT_TRUE(offThread);
}

TEST(TimedWorkerTest, AJobDueLaterWaitsAndFlushDoesNotWaitForIt) {
    sdk::TimedWorker w;
    std::atomic<int> ran{0};
    w.Post([&] { ran += 10; }, 3600);
    w.Post([&] { ran += 1; });
    w.Flush();
    EXPECT_EQ(ran.load(), 1);
}  // the hour-long job is dropped with the worker

TEST(TimedWorkerTest, AWorkerDestroyedByItsOwnJobStopsCleanly) {
    struct Owner {
        sdk::TimedWorker worker;
    };
    auto owner = std::make_shared<Owner>();
    std::atomic<bool> released{false}, done{false};
    // The job ends up holding the last reference to the worker's owner, and drops it.
    owner->worker.Post([o = owner, &released, &done]() mutable {
        while (!released) std::this_thread::yield();
        o.reset();
        done = true;
    });
    owner.reset();
    released = true;
    while (!done) std::this_thread::yield();
    SUCCEED();
}

} // namespace
