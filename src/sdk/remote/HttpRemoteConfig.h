#pragma once
// The desktop build's remote configuration: one JSON object of integer settings fetched over
// HTTP from a URL of the app settings ({"MaxCountMenuWin": 3, "min_level_show_rate": 12}). An
// empty URL means no network: the dependency check then reports the service disabled. A reply
// of 429 or 503 throttles fetches until its Retry-After (60 s when it gives none), and fetches
// asked for before that end fail as throttled without a request.
//
// Used on the main thread of a running engine: the fetch goes through the engine's HTTP client
// and ends in a later frame; the check and the activation answer at once, inside the call.
#include "sdk/http/HttpClient.h"
#include "sdk/remote/RemoteConfig.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace sdk::remote {

class HttpRemoteConfig final : public RemoteConfigService {
public:
    explicit HttpRemoteConfig(std::string url);

    void CheckDependenciesAsync(std::function<void(DependencyStatus)> done) override;
    void SetDefaultsAsync(std::map<std::string, int64_t> defaults) override;
    void FetchAsync(std::chrono::seconds cacheExpiration, std::function<void(TaskStatus)> done) override;
    void ActivateAsync(std::function<void(bool)> done) override;
    int64_t GetLongValue(const std::string& key) const override;
    ConfigInfo Info() const override;

    // Replaces the clock (tests).
    void SetClock(std::function<UtcTime()> clock);

    static constexpr int kDefaultThrottleSeconds = 60;
    static constexpr int kMaxThrottleSeconds = 24 * 3600;
    http::Options httpOptions{15, 256 * 1024};

    // Reads a reply: a JSON object of integers (or texts holding one). Values of other kinds are
    // left out and named in `rejected`; nothing when the text is not a JSON object.
    static std::optional<std::map<std::string, int64_t>> ParseValues(const std::string& body,
                                                                      std::vector<std::string>* rejected);

private:
    // What a fetch that ends after the service has gone may still write to.
    struct State;
    std::string url_;
    std::shared_ptr<State> state_;
};

} // namespace sdk::remote
