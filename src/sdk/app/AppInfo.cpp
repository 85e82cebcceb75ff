/*
 * Keeps the package id in one process-wide string, empty until set, and takes the device model
 * from the engine.
 */
#include "sdk/app/AppInfo.h"

#include "engine/Application.h"

namespace sdk::app {
namespace {
std::string& Id() {
    static std::string id;
    return id;
}
} // namespace

const std::string& PackageId() { return Id(); }
void SetPackageId(const std::string& id) { Id() = id; }
std::string DeviceModel() { return engine::Application::deviceModel(); }

} // namespace sdk::app
