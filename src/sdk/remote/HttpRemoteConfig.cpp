#include "sdk/remote/HttpRemoteConfig.h"

#include "engine/Log.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <ctime>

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

HttpRemoteConfig::HttpRemoteConfig(std::string url) : url_(std::move(url)) {}
HttpRemoteConfig::~HttpRemoteConfig() = default;

void HttpRemoteConfig::SetClock(std::function<UtcTime()> clock) {
    std::lock_guard lock(mutex_);
    clock_ = std::move(clock);
}

UtcTime HttpRemoteConfig::Now() const {
    std::function<UtcTime()> clock;
    {
        std::lock_guard lock(mutex_);
        clock = clock_;
    }
    return clock ? clock() : std::chrono::system_clock::now();
}

void HttpRemoteConfig::CheckDependenciesAsync(std::function<void(DependencyStatus)> done) {
    std::string url = url_;
    worker_.Post([url, done = std::move(done)] {
        DependencyStatus status = DependencyStatus::Available;
        if (url.empty()) status = DependencyStatus::UnavailableDisabled;
        else if (!http::HttpClient::IsAllowedUrl(url)) status = DependencyStatus::UnavailableInvalid;
        if (done) done(status);
    });
}

void HttpRemoteConfig::SetDefaultsAsync(std::map<std::string, int64_t> defaults) {
    std::lock_guard lock(mutex_);
    defaults_ = std::move(defaults);
}

void HttpRemoteConfig::FetchAsync(std::chrono::seconds cacheExpiration, std::function<void(TaskStatus)> done) {
    {
        std::lock_guard lock(mutex_);
        info_.lastFetchStatus = LastFetchStatus::Pending;
    }
    worker_.Post([this, cacheExpiration, done = std::move(done)] { Fetch(cacheExpiration, done); });
}

std::optional<std::map<std::string, int64_t>> HttpRemoteConfig::ParseValues(const std::string& body,
                                                                           std::vector<std::string>* rejected) {
    auto j = nlohmann::json::parse(body, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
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

void HttpRemoteConfig::Fetch(std::chrono::seconds cacheExpiration, const std::function<void(TaskStatus)>& done) {
    auto finish = [&](TaskStatus task, LastFetchStatus status, FetchFailureReason reason) {
        {
            std::lock_guard lock(mutex_);
            info_.lastFetchStatus = status;
            info_.lastFetchFailureReason = reason;
        }
        if (done) done(task);
    };
    UtcTime now = Now();
    {
        std::unique_lock lock(mutex_);
        if (now < info_.throttledEndTime) {
            lock.unlock();
            return finish(TaskStatus::Faulted, LastFetchStatus::Failure, FetchFailureReason::Throttled);
        }
        if (lastSuccess_ && cacheExpiration.count() > 0 && now - *lastSuccess_ < cacheExpiration) {
            lock.unlock();
            return finish(TaskStatus::RanToCompletion, LastFetchStatus::Success, FetchFailureReason::Invalid);
        }
    }
    if (url_.empty()) return finish(TaskStatus::Faulted, LastFetchStatus::Failure, FetchFailureReason::Error);

    http::Response r = http::HttpClient::Get(url_, httpOptions);
    if (!r.transportOk) {
        engine::Log::Warning("Remote settings: fetch from ", url_, " failed: ", r.error);
        return finish(TaskStatus::Faulted, LastFetchStatus::Failure, FetchFailureReason::Error);
    }
    if (r.status == 429 || r.status == 503) {
        long seconds = kDefaultThrottleSeconds;
        if (auto it = r.headers.find("retry-after"); it != r.headers.end()) {
            long v = 0;
            auto res = std::from_chars(it->second.data(), it->second.data() + it->second.size(), v);
            if (res.ec == std::errc() && v > 0) seconds = std::min<long>(v, kMaxThrottleSeconds);
        }
        {
            std::lock_guard lock(mutex_);
            info_.throttledEndTime = now + std::chrono::seconds(seconds);
        }
        return finish(TaskStatus::Faulted, LastFetchStatus::Failure, FetchFailureReason::Throttled);
    }
    if (!r.ok()) {
        engine::Log::Warning("Remote settings: the server answered ", r.status);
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
        std::lock_guard lock(mutex_);
        fetched_ = std::move(*values);
        info_.fetchTime = now;
        lastSuccess_ = now;
    }
    finish(TaskStatus::RanToCompletion, LastFetchStatus::Success, FetchFailureReason::Invalid);
}

void HttpRemoteConfig::ActivateAsync(std::function<void(bool)> done) {
    worker_.Post([this, done = std::move(done)] {
        bool activated = false;
        {
            std::lock_guard lock(mutex_);
            if (fetched_) {
                active_ = std::move(*fetched_);
                fetched_.reset();
                activated = true;
            }
        }
        if (done) done(activated);
    });
}

int64_t HttpRemoteConfig::GetLongValue(const std::string& key) const {
    std::lock_guard lock(mutex_);
    if (auto it = active_.find(key); it != active_.end()) return it->second;
    if (auto it = defaults_.find(key); it != defaults_.end()) return it->second;
    return 0;
}

ConfigInfo HttpRemoteConfig::Info() const {
    std::lock_guard lock(mutex_);
    return info_;
}

} // namespace sdk::remote
