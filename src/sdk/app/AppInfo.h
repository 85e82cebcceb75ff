#pragma once
// What the platform tells about the running app: its package id (set from the app settings at
// start, as a device would report the installed package) and the device model.
#include <string>

namespace sdk::app {

const std::string& PackageId();
void SetPackageId(const std::string& id);
std::string DeviceModel();

} // namespace sdk::app
