#include "sdk/remote/HttpRemoteConfig.h"

#include "engine/BoundedRead.h"
#include "engine/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <ctime>
#include <mutex>

namespace sdk::remote {

const char* DependencyStatusName(DependencyStatus s) {
    switch (s) {
    case DependencyStatus::Available: return "Available";
    case DependencyStatus::UnavailableDisabled: return "UnavailableDisabled";
    case DependencyStatus::UnavailableInvalid: return "UnavailableInvalid";
    case DependencyStatus::UnavailableMissing: return "UnavailableMissing";
    case DependencyStatus::UnavailablePermission: return "UnavailablePermission";
    case DependencyStatus::UnavailableUpdaterequired: return "UnavailableUpdaterequired";
    case DependencyStatus::UnavailableUpdating: return "UnavailableUpdating";
    case DependencyStatus::UnavailableOther: return "UnavailableOther";
    }
    return "";
}

std::string UtcText(UtcTime t) {
    std::time_t secs = std::chrono::system_clock::to_time_t(t);
    std::tm tm{};
    gmtime_r(&secs, &tm);
    char buf[40];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S UTC", &tm);
    return buf;
}

struct HttpRemoteConfig::State {
    mutable std::mutex mutex;
    std::function<UtcTime()> clock;
    std::map<std::string, int64_t> defaults, active;
    std::optional<std::map<std::string, int64_t>> fetched;  // not yet activated
    ConfigInfo info;
    std::optional<UtcTime> lastSuccess;

    UtcTime Now() const {
        std::function<UtcTime()> c;
        {
            std::lock_guard lock(mutex);
            c = clock;
        }
        return c ? c() : std::chrono::system_clock::now();
    }
    void End(LastFetchStatus status, FetchFailureReason reason) {
        std::lock_guard lock(mutex);
        info.lastFetchStatus = status;
        info.lastFetchFailureReason = reason;
    }
};

HttpRemoteConfig::HttpRemoteConfig(std::string url) : url_(std::move(url)), state_(std::make_shared<State>()) {}

void HttpRemoteConfig::SetClock(std::function<UtcTime()> clock) {
    std::lock_guard lock(state_->mutex);
    state_->clock = std::move(clock);
}

void HttpRemoteConfig::CheckDependenciesAsync(std::function<void(DependencyStatus)> done) {
    DependencyStatus status = DependencyStatus::Available;
    if (url_.empty()) status = DependencyStatus::UnavailableDisabled;
    else if (!http::HttpClient::IsAllowedUrl(url_)) status = DependencyStatus::UnavailableInvalid;
    if (done) done(status);
}

void HttpRemoteConfig::SetDefaultsAsync(std::map<std::string, int64_t> defaults) {
    std::lock_guard lock(state_->mutex);
    state_->defaults = std::move(defaults);
}

std::optional<std::map<std::string, int64_t>> HttpRemoteConfig::ParseValues(const std::string& body,
                                                                           std::vector<std::string>* rejected) {
    nlohmann::json j;
    if (!engine::ParseOutsideJson(body, j) || !j.is_object()) return std::nullopt;
    std::map<std::string, int64_t> out;
    for (auto& [key, v] : j.items()) {
        if (v.is_number_integer() && !(v.is_number_unsigned() && v.get<uint64_t>() > uint64_t(INT64_MAX))) {
            out[key] = v.get<int64_t>();
            continue;
        }
        if (v.is_string()) {
            const std::string& s = v.get_ref<const std::string&>();
            int64_t n = 0;
            auto r = std::from_chars(s.data(), s.data() + s.size(), n);
            if (!s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size()) {
                out[key] = n;
                continue;
            }
        }
        if (rejected) rejected->push_back(key);
    }
    return out;
}

void HttpRemoteConfig::FetchAsync(std::chrono::seconds cacheExpiration, std::function<void(TaskStatus)> done) {
    std::shared_ptr<State> st = state_;
    UtcTime now = st->Now();
    auto finish = [st, done](TaskStatus task, LastFetchStatus status, FetchFailureReason reason) {
        st->End(status, reason);
        if (done) done(task);
    };
    {
        std::unique_lock lock(st->mutex);
        bool throttled = now < st->info.throttledEndTime;
        bool fresh = st->lastSuccess && cacheExpiration.count() > 0 && now - *st->lastSuccess < cacheExpiration;
        if (!throttled && !fresh) st->info.lastFetchStatus = LastFetchStatus::Pending;
        lock.unlock();
        if (throttled) return finish(TaskStatus::Faulted, LastFetchStatus::Failure, FetchFailureReason::Throttled);
        if (fresh) return finish(TaskStatus::RanToCompletion, LastFetchStatus::Success, FetchFailureReason::Invalid);
    }
    if (url_.empty()) return finish(TaskStatus::Faulted, LastFetchStatus::Failure, FetchFailureReason::Error);
    std::string url = url_;
    http::HttpClient::Instance().Get(url, httpOptions, [st, url, now, finish](const http::Response& r) {
        if (r.status == 429 || r.status == 503) {
            long seconds = kDefaultThrottleSeconds;
            if (auto it = r.headers.find("retry-after"); it != r.headers.end()) {
                long v = 0;
                auto res = std::from_chars(it->second.data(), it->second.data() + it->second.size(), v);
                if (res.ec == std::errc() && v > 0) seconds = std::min<long>(v, kMaxThrottleSeconds);
            }
            {
                std::lock_guard lock(st->mutex);
                st->info.throttledEndTime = now + std::chrono::seconds(seconds);
            }
            return finish(TaskStatus::Faulted, LastFetchStatus::Failure, FetchFailureReason::Throttled);
        }
        if (!r.ok) {
            engine::Log::Warning("Remote settings: fetch from ", url, " failed: ", r.error);
            return finish(TaskStatus::Faulted, LastFetchStatus::Failure, FetchFailureReason::Error);
        }
        std::vector<std::string> rejected;
        auto values = ParseValues(r.body, &rejected);
        if (!values) {
            engine::Log::Error("Remote settings: the reply is not a JSON object of settings");
            return finish(TaskStatus::Faulted, LastFetchStatus::Failure, FetchFailureReason::Error);
        }
        for (auto& key : rejected) engine::Log::Error("Remote settings: \"", key, "\" is not a whole number; left out");
        {
            std::lock_guard lock(st->mutex);
            st->fetched = std::move(*values);
            st->info.fetchTime = now;
            st->lastSuccess = now;
        }
        finish(TaskStatus::RanToCompletion, LastFetchStatus::Success, FetchFailureReason::Invalid);
    });
}

void HttpRemoteConfig::ActivateAsync(std::function<void(bool)> done) {
    bool activated = false;
    {
        std::lock_guard lock(state_->mutex);
        if (state_->fetched) {
            state_->active = std::move(*state_->fetched);
            state_->fetched.reset();
            activated = true;
        }
    }
    if (done) done(activated);
}

int64_t HttpRemoteConfig::GetLongValue(const std::string& key) const {
    std::lock_guard lock(state_->mutex);
    if (auto it = state_->active.find(key); it != state_->active.end()) return it->second;
    if (auto it = state_->defaults.find(key); it != state_->defaults.end()) return it->second;
    return 0;
}

ConfigInfo HttpRemoteConfig::Info() const {
    std::lock_guard lock(state_->mutex);
    return state_->info;
}

} // namespace sdk::remote
