/*
 * Turns a package id into a store address and hands it to the platform to open. OpenStorePage asks
 * StorePageUrl for the address, and that first runs IsValidPackageId and then checks the
 * configured base address. An empty optional at either check ends the chain before OpenURL is
 * called.
 */
#include "services/server/StoreLink.h"

#include "data/settings/ConfigureGame.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "sdk/app/AppInfo.h"

namespace StoreLink {
namespace {

constexpr size_t kMaxPackageLength = 150;

bool Letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool Digit(char c) { return c >= '0' && c <= '9'; }

// Percent-encodes all but letters, digits and ". _ - ~". A space (0x20) becomes "%20". The loop
// variable is unsigned so that bytes above 127 give a table index of 0 to 15, not a negative one.
std::string Encode(std::string_view text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (Letter(static_cast<char>(c)) || Digit(static_cast<char>(c)) || c == '.' || c == '_' || c == '-' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string StoreAddress() {
    if (ConfigureGame::Instance) return ConfigureGame::Instance->strStoreWebAddress;
    return ConfigureGame::kDefaultStoreWebAddress;
}

} // namespace

bool IsValidPackageId(std::string_view id) {
    if (id.empty() || id.size() > kMaxPackageLength) return false;
    int parts = 0;
    bool partStart = true;
    for (char c : id) {
        if (c == '.') {
            if (partStart) return false;  // an empty part
            partStart = true;
            continue;
        }
        if (partStart) {
            if (!Letter(c)) return false;
            partStart = false;
            ++parts;
        } else if (!Letter(c) && !Digit(c) && c != '_') {
            return false;
        }
    }
    // "com.game" passes with two parts; "com" has one part, and "com.game." ends with partStart
    // still true, so both are refused.
    return !partStart && parts >= 2;
}

std::optional<std::string> StorePageUrl(std::string_view packageId) {
    if (!IsValidPackageId(packageId)) {
        engine::Log::Warning("No store page for the package id \"", std::string(packageId), "\": it is not a well-formed id");
        return std::nullopt;
    }
    // Trailing slashes are dropped because the appended path brings its own leading one.
    std::string base = StoreAddress();
    while (!base.empty() && base.back() == '/') base.pop_back();
    if (base.rfind("https://", 0) != 0 || base.size() <= 8) {
        engine::Log::Error("The store's web address \"", base, "\" is not an https address");
        return std::nullopt;
    }
    return base + "/store/apps/details?id=" + Encode(packageId);
}

bool OpenStorePage(std::string_view packageId) {
    auto url = StorePageUrl(packageId);
    return url && engine::Application::OpenURL(*url);
}

std::string OwnPackageId() { return sdk::app::PackageId(); }

} // namespace StoreLink
