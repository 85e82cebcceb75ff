#pragma once
// An event of an ad object. Handlers are added and removed from the main thread; the ad network
// raises the event from a thread of its own. A handler removed while the event is being raised
// may still run that once, never later.
#include <functional>
#include <map>
#include <mutex>
#include <vector>

namespace sdk::ads {

template <class... A> class AdEvent {
public:
    using Handler = std::function<void(A...)>;

    AdEvent() = default;
    AdEvent(const AdEvent&) = delete;
    AdEvent& operator=(const AdEvent&) = delete;

    // Returns the id that Remove takes.
    int Add(Handler handler) {
        std::lock_guard lock(mutex_);
        int id = next_++;
        handlers_.emplace(id, std::move(handler));
        return id;
    }
    // Unknown ids are ignored.
    void Remove(int id) {
        std::lock_guard lock(mutex_);
        handlers_.erase(id);
    }
    int count() const {
        std::lock_guard lock(mutex_);
        return static_cast<int>(handlers_.size());
    }
    // Calls every handler, oldest first, outside the lock.
    void Raise(A... args) const {
        std::vector<Handler> copy;
        {
            std::lock_guard lock(mutex_);
            copy.reserve(handlers_.size());
            for (auto& [id, h] : handlers_) copy.push_back(h);
        }
        for (auto& h : copy) h(args...);
    }

private:
    mutable std::mutex mutex_;
    std::map<int, Handler> handlers_;
    int next_ = 1;
};

} // namespace sdk::ads
