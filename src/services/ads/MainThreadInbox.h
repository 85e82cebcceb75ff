#pragma once
// Hands work from the SDKs' threads to the main thread: any thread posts, the main thread runs
// what was posted, in the order it arrived, when it drains the inbox once a frame. After Close
// posts are dropped, so nothing reaches an owner that is gone.
#include <deque>
#include <functional>
#include <mutex>

class MainThreadInbox {
public:
    void Post(std::function<void()> work);
    // Runs everything posted before the call (work posted while it runs waits for the next
    // drain). Returns how many ran.
    size_t Drain();
    void Close();

private:
    mutable std::mutex mutex_;
    std::deque<std::function<void()>> queue_;
    bool closed_ = false;
};
