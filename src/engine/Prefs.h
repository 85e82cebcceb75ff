#pragma once
// The preferences store: small int, float and string values by key, kept in "prefs.json" in the
// user data folder. Changes are written at Save(), at the end of any frame that changed something,
// and at quit; every write is atomic, so a crash never leaves a half-written file.
#include <string>

namespace engine {

class Prefs {
public:
    static void SetInt(const std::string& key, int value);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static float GetFloat(const std::string& key, float defaultValue = 0.0f);
    static void SetString(const std::string& key, const std::string& value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = "");
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    // Writes pending changes now.
    static void Save();
    // Writes pending changes, if any (the engine calls it at the end of each frame).
    static void SaveIfDirty();
    // Drops the values in memory and reads the file again on next use (a restart, in tests).
    static void Reload();
};

} // namespace engine
