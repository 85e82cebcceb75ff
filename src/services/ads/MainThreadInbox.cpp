/*
 * Queues callbacks under a mutex and runs them in batches outside it.
 */
#include "services/ads/MainThreadInbox.h"

void MainThreadInbox::Post(std::function<void()> work) {
    if (!work) return;
    std::lock_guard lock(mutex_);
    if (closed_) return;
    queue_.push_back(std::move(work));
}

size_t MainThreadInbox::Drain() {
    {
        // Most frames bring nothing: return before making anything.
        std::lock_guard lock(mutex_);
        if (queue_.empty()) return 0;
    }
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard lock(mutex_);
        batch.swap(queue_);
    }
    size_t n = 0;
    // The lock is released before the work runs, so the work may itself call Post or Close; after
    // a Close the rest of the batch is skipped.
    for (auto& work : batch) {
        {
            std::lock_guard lock(mutex_);
            if (closed_) break;
        }
        work();
        ++n;
    }
    return n;
}

void MainThreadInbox::Close() {
    // Declared before the lock, so the dropped work is destroyed after the mutex is released.
    std::deque<std::function<void()>> dropped;
    std::lock_guard lock(mutex_);
    closed_ = true;
    dropped.swap(queue_);
}
