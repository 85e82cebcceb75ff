#include "services/server/DataManager.h"

#include "engine/Prefs.h"

using engine::Prefs;

void DataManager::SaveDefaultDataListApp() {
    Prefs::SetFloat("Version", fDefaultVersion);
    Prefs::SetString("DataListApp", strDefaultData());
}

bool DataManager::CompareVersionApp(float fServerVer) { return Prefs::GetFloat("Version", 1.0f) < fServerVer; }

void DataManager::SaveServerData2Client(float fServerVer, const std::string& strServerData) {
    Prefs::SetFloat("Version", fServerVer);
    Prefs::SetString("DataListApp", strServerData);
}

float DataManager::GetClientVersion() { return Prefs::GetFloat("Version", 0.0f); }

std::string DataManager::GetClientDataListApp() { return Prefs::GetString("DataListApp", ""); }
