#pragma once
// The desktop build's remote configuration: one JSON object of integer settings fetched over
// HTTP from a URL of the app settings ({"MaxCountMenuWin": 3, "min_level_show_rate": 12}). An
// empty URL means no network: the dependency check then reports the service disabled. A reply
// of 429 or 503 throttles fetches until its Retry-After (60 s when it gives none), and fetches
// asked for before that end fail as throttled without a request.
#include "sdk/async/TimedWorker.h"
#include "sdk/http/HttpClient.h"
#include "sdk/remote/RemoteConfig.h"

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace sdk::remote {

class HttpRemoteConfig final : public RemoteConfigService {
public:
    explicit HttpRemoteConfig(std::string url);
    ~HttpRemoteConfig() override;

    void CheckDependenciesAsync(std::function<void(DependencyStatus)> done) override;
    void SetDefaultsAsync(std::map<std::string, int64_t> defaults) override;
    void FetchAsync(std::chrono::seconds cacheExpiration, std::function<void(TaskStatus)> done) override;
    void ActivateAsync(std::function<void(bool)> done) override;
    int64_t GetLongValue(const std::string& key) const override;
    ConfigInfo Info() const override;

    // Replaces the clock (tests).
    void SetClock(std::function<UtcTime()> clock);
    // Waits until every call made so far has ended (tests).
    void Flush() { worker_.Flush(); }

    static constexpr int kDefaultThrottleSeconds = 60;
    static constexpr int kMaxThrottleSeconds = 24 * 3600;
    http::Options httpOptions{5, 15, 256 * 1024};

    // Reads a reply: a JSON object of integers (or texts holding one). Values of other kinds are
    // left out and named in `rejected`; nothing when the text is not a JSON object.
    static std::optional<std::map<std::string, int64_t>> ParseValues(const std::string& body,
                                                                      std::vector<std::string>* rejected);

private:
    void Fetch(std::chrono::seconds cacheExpiration, const std::function<void(TaskStatus)>& done);
    UtcTime Now() const;

    std::string url_;
    mutable std::mutex mutex_;
    std::function<UtcTime()> clock_;
    std::map<std::string, int64_t> defaults_, active_;
    std::optional<std::map<std::string, int64_t>> fetched_;  // not yet activated
    ConfigInfo info_;
    std::optional<UtcTime> lastSuccess_;
    TimedWorker worker_;  // last: stops first
};

} // namespace sdk::remote
