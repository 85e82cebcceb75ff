#pragma once
// The remote-configuration service as the game uses it: a dependency check, defaults, a fetch
// with a cache lifetime, activation of what was fetched, values by key as 64-bit integers, and
// what is known about the last fetch. Results come back on a thread of the service.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace sdk::remote {

enum class DependencyStatus {
    Available,
    UnavailableDisabled,
    UnavailableInvalid,
    UnavailableMissing,
    UnavailablePermission,
    UnavailableUpdaterequired,
    UnavailableUpdating,
    UnavailableOther,
};
const char* DependencyStatusName(DependencyStatus status);

enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Invalid, Throttled, Error };

// How an asynchronous call ended.
enum class TaskStatus { RanToCompletion, Faulted, Canceled };

using UtcTime = std::chrono::system_clock::time_point;

struct ConfigInfo {
    LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
    FetchFailureReason lastFetchFailureReason = FetchFailureReason::Invalid;
    UtcTime fetchTime{};
    UtcTime throttledEndTime{};
};

// "2026-12-26 08:04:43 UTC".
std::string UtcText(UtcTime t);

class RemoteConfigService {
public:
    virtual ~RemoteConfigService() = default;
    // `done` runs on the service's thread.
    virtual void CheckDependenciesAsync(std::function<void(DependencyStatus)> done) = 0;
    virtual void SetDefaultsAsync(std::map<std::string, int64_t> defaults) = 0;
    // Values younger than `cacheExpiration` are not fetched again. `done` runs on the service's
    // thread once the fetch has ended.
    virtual void FetchAsync(std::chrono::seconds cacheExpiration, std::function<void(TaskStatus)> done) = 0;
    // Makes the last fetched values the ones GetLongValue reads. `done(activated)` runs on the
    // service's thread; false when nothing new was there to activate.
    virtual void ActivateAsync(std::function<void(bool activated)> done) = 0;
    // The active value of `key`, else its default, else 0.
    virtual int64_t GetLongValue(const std::string& key) const = 0;
    virtual ConfigInfo Info() const = 0;
};

} // namespace sdk::remote
