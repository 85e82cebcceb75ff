#pragma once
// The app list of the maker's other apps, cached in the preferences with its version: "Version"
// (a float) and "DataListApp" (the list's JSON text). The built-in list (version 2.9) is cached at
// the very first start so that cross-promotion has entries without a network.
#include <string>

class DataManager {
public:
    static constexpr float fDefaultVersion = 2.9f;
    // The built-in list: 17 apps in the list format of the maker's server.
    static const std::string& strDefaultData();

    static void SaveDefaultDataListApp();
    // True when the cached version (1.0 when none) is below the server's.
    static bool CompareVersionApp(float fServerVer);
    static void SaveServerData2Client(float fServerVer, const std::string& strServerData);
    static float GetClientVersion();
    static std::string GetClientDataListApp();
};
