/*
 * Connects the game to its surroundings: pause notices, opening web pages, quitting, network state
 * and the device name. Pauses nest, and only the first pause and the last resume reach the clock
 * and the listeners. Listeners and the URL opener are shared by the whole process, while the count
 * of open pauses belongs to the current engine. OpenURL checks every address before choosing among
 * the installed opener, the headless log and the desktop backend.
 */
#include "engine/Application.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"

#include <cstdlib>
#include <fstream>
#include <map>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/utsname.h>

namespace engine {
namespace {
std::function<void(const std::string&)>& Opener() {
    static std::function<void(const std::string&)> f;
    return f;
}

bool AllOf(const std::string& s, size_t from, bool (*ok)(char)) {
    if (from >= s.size()) return false;
    for (size_t i = from; i < s.size(); ++i)
        if (!ok(s[i])) return false;
    return true;
}

bool PackageChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_';
}

// Printable URL characters, without quotes, spaces or anything a terminal or opener might read
// as more than a URL.
bool UrlChar(char c) {
    // Bytes from 0x80 up fail whether char is signed (negative, so below 0x20) or unsigned;
    // non-ASCII text has to be percent-encoded.
    if (c <= 0x20 || c >= 0x7f) return false;
    return c != '"' && c != '\'' && c != '`' && c != '\\' && c != '<' && c != '>';
}

} // namespace

namespace {
struct PauseListeners {
    std::map<int, std::function<void(bool)>> listeners;
    int next = 1;
};
// Pauses not yet resumed, per engine (like its clock, which they stop).
struct OpenPauses {
    int count = 0;
};
PauseListeners& Pause() {
    static PauseListeners p;
    return p;
}
} // namespace

int Application::AddPauseListener(std::function<void(bool)> listener) {
    // Ids only go up and are not reused, so a late removal cannot hit a newer listener. The map
    // also calls listeners in the order they were added.
    int id = Pause().next++;
    Pause().listeners.emplace(id, std::move(listener));
    return id;
}

void Application::RemovePauseListener(int id) { Pause().listeners.erase(id); }

void Application::NotifyPause(bool paused) {
    int& open = CurrentState<OpenPauses>().count;
    if (paused) {
        // Pause, pause, resume, resume takes the count through 1, 2, 1, 0, and only the first and
        // last calls get past these checks.
        if (open++ > 0) return;  // paused already
    } else {
        if (open == 0) return;   // nothing to resume
        if (--open > 0) return;  // another pause still holds
    }
    // The clock changes before the listeners run, so they already see the new state.
    Time::SetPaused(paused);
    auto copy = Pause().listeners;  // a listener may remove itself
    // The copy keeps the loop valid while listeners change the map. The lookup skips one removed
    // earlier in this round, and one added now waits for the next change.
    for (auto& [id, fn] : copy)
        if (Pause().listeners.count(id)) fn(paused);
}

bool Application::isPaused() { return CurrentState<OpenPauses>().count > 0; }

bool Application::IsAllowedURL(const std::string& url) {
    static const std::string https = "https://", market = "market://details?id=";
    if (url.rfind(market, 0) == 0) return AllOf(url, market.size(), PackageChar);
    if (url.rfind(https, 0) == 0) return AllOf(url, https.size(), UrlChar);
    return false;
}

bool Application::OpenURL(const std::string& url) {
    if (!IsAllowedURL(url)) {
        Log::Error("Refused to open \"", url, "\": only https pages and store links are opened");
        return false;
    }
    // An installed opener takes precedence over the engine, and its call counts as success.
    if (Opener()) {
        Opener()(url);
        return true;
    }
    Engine* e = Engine::Current();
    if (!e || e->backend().IsHeadless()) {
        Log::Info("OpenURL (headless, not opened): ", url);
        return true;
    }
    if (!e->backend().OpenURL(url)) {
        Log::Error("Cannot open ", url, ": the desktop has no opener for it");
        return false;
    }
    return true;
}

void Application::SetURLOpener(std::function<void(const std::string&)> opener) { Opener() = std::move(opener); }

void Application::Quit() {
    if (Engine* e = Engine::Current()) e->Quit();
}

NetworkReachability Application::internetReachability() {
    // GAME_NETWORK overrides the check; a value other than "offline" or "online" falls through to
    // the interfaces.
    if (const char* env = std::getenv("GAME_NETWORK")) {
        std::string v = env;
        if (v == "offline") return NetworkReachability::NotReachable;
        if (v == "online") return NetworkReachability::ReachableViaLocalAreaNetwork;
    }
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool up = false;
    for (ifaddrs* a = list; a; a = a->ifa_next) {
        // An interface may have no address, so ifa_addr is tested before its family is read.
        // Loopback is up even without a network and must not count.
        if (!a->ifa_addr || !(a->ifa_flags & IFF_UP) || (a->ifa_flags & IFF_LOOPBACK)) continue;
        if (a->ifa_addr->sa_family == AF_INET || a->ifa_addr->sa_family == AF_INET6) up = true;
    }
    freeifaddrs(list);
    return up ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

std::string Application::deviceModel() {
    std::ifstream product("/sys/devices/virtual/dmi/id/product_name");
    std::string name;
    if (product && std::getline(product, name) && !name.empty()) return name;
    // Without a readable product name, the system and machine names stand in, such as "Linux
    // x86_64".
    utsname u{};
    if (uname(&u) == 0) return std::string(u.sysname) + " " + u.machine;
    return "Unknown";
}

} // namespace engine
