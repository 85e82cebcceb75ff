#include "engine/Prefs.h"

#include "engine/AtomicFile.h"
#include "engine/BoundedRead.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Time.h"

#include <nlohmann/json.hpp>

#include <cfloat>
#include <cmath>
#include <map>
#include <optional>
#include <variant>

namespace engine {
namespace fs = std::filesystem;
namespace {
using Value = std::variant<int, float, std::string>;

// Far above what the store writes (a few cached texts of at most kMaxText each).
constexpr size_t kMaxFileBytes = 16u << 20;
constexpr size_t kMaxText = 4u << 20;

struct Store {
    bool loaded = false;
    bool dirty = false;
    // The file is there but could not be read: it is never written over in this run.
    bool keepFile = false;
    std::map<std::string, Value> values;
    WriteRetry retry{"Preferences"};
};

Store& S() {
    static Store s;
    return s;
}

fs::path File() { return Paths::UserDataFolder() / "prefs.json"; }

// One stored value from the file; nothing (logged) when it is not an int, a float or a text that
// the store can hold. A bad value costs only its own key, never the file.
std::optional<Value> ReadValue(const std::string& key, const nlohmann::json& v) {
    if (v.is_number_unsigned()) {
        if (auto n = v.get<unsigned long long>(); n <= static_cast<unsigned long long>(INT32_MAX)) return static_cast<int>(n);
    } else if (v.is_number_integer()) {
        if (auto n = v.get<long long>(); n >= INT32_MIN && n <= INT32_MAX) return static_cast<int>(n);
    } else if (v.is_number_float()) {
        double d = v.get<double>();
        if (std::isfinite(d) && std::fabs(d) <= FLT_MAX) return static_cast<float>(d);
    } else if (v.is_string()) {
        return v.get<std::string>();
    }
    Log::Error("Preference \"", key, "\" in ", File().string(), " holds ", JsonForLog(v),
               ", which is no int, float or text in range; the key is dropped");
    return std::nullopt;
}

void SetAside(const fs::path& file, const std::string& why) {
    fs::path aside = SetCorruptFileAside(file);
    Log::Error("Preferences file ", file.string(), " is unreadable (", why, "); kept as ", aside.string(),
               ", starting with empty preferences");
}

void Load() {
    auto& s = S();
    if (s.loaded) return;
    s.loaded = true;
    s.values.clear();
    s.dirty = false;
    s.keepFile = false;
    s.retry.Reset();
    fs::path file = File();
    // Writes that a kill cut short leave their temp files behind.
    RemoveStaleTempFiles(file);
    SmallFile read = ReadSmallFile(file, kMaxFileBytes);
    switch (read.status) {
    case SmallFile::Status::Missing: return;
    case SmallFile::Status::NotRegular:
    case SmallFile::Status::Unreadable:
        // Not broken, only out of reach (permission, I/O error, something else at the path): the
        // values may still be there, so the file stays as it is.
        s.keepFile = true;
        Log::Error("Preferences file ", file.string(), " cannot be read (", read.problem,
                   "); it is left as it is, and this run keeps its preferences in memory only");
        return;
    case SmallFile::Status::TooLarge: SetAside(file, read.problem); return;
    case SmallFile::Status::Read: break;
    }
    nlohmann::json doc;
    std::string why;
    if (!ParseOutsideJson(read.text, doc, &why)) return SetAside(file, why);
    if (!doc.is_object()) return SetAside(file, "not an object");
    for (auto& item : doc.items()) {
        if (auto value = ReadValue(item.key(), item.value())) s.values[item.key()] = std::move(*value);
    }
}

template <class T> const T* Find(const std::string& key) {
    Load();
    auto it = S().values.find(key);
    if (it == S().values.end()) return nullptr;
    return std::get_if<T>(&it->second);
}

void Set(const std::string& key, Value v) {
    Load();
    auto& slot = S().values[key];
    if (slot != v) {
        slot = std::move(v);
        S().dirty = true;
    }
}
} // namespace

void Prefs::SetInt(const std::string& key, int value) { Set(key, value); }
int Prefs::GetInt(const std::string& key, int def) {
    const int* v = Find<int>(key);
    return v ? *v : def;
}
void Prefs::SetFloat(const std::string& key, float value) {
    // JSON has no infinity or NaN: such a value would come back as null and cost the whole file.
    if (!std::isfinite(value)) {
        Log::Error("Preference \"", key, "\" refused: ", value, " cannot be stored");
        return;
    }
    Set(key, value);
}
float Prefs::GetFloat(const std::string& key, float def) {
    const float* v = Find<float>(key);
    return v ? *v : def;
}
void Prefs::SetString(const std::string& key, const std::string& value) {
    if (value.size() > kMaxText) {
        Log::Error("Preference \"", key, "\" refused: a text of ", value.size(), " bytes is longer than the store keeps");
        return;
    }
    // The file is UTF-8 JSON: a text that is not UTF-8 could not be written at all.
    try {
        (void)nlohmann::json(value).dump();
    } catch (const nlohmann::json::exception&) {
        Log::Error("Preference \"", key, "\" refused: the text is not UTF-8");
        return;
    }
    Set(key, value);
}
std::string Prefs::GetString(const std::string& key, const std::string& def) {
    const std::string* v = Find<std::string>(key);
    return v ? *v : def;
}
bool Prefs::HasKey(const std::string& key) {
    Load();
    return S().values.count(key) > 0;
}
void Prefs::DeleteKey(const std::string& key) {
    Load();
    if (S().values.erase(key) > 0) S().dirty = true;
}
void Prefs::DeleteAll() {
    Load();
    if (!S().values.empty()) S().dirty = true;
    S().values.clear();
}

void Prefs::Save() {
    Load();
    auto& s = S();
    if (s.keepFile) return;
    nlohmann::json doc = nlohmann::json::object();
    for (auto& entry : s.values) {
        std::visit([&](auto& x) { doc[entry.first] = x; }, entry.second);
    }
    WriteOutcome outcome = TryWriteFileAtomically(File(), doc.dump(1));
    s.retry.Note(outcome, Time::realtimeSinceStartup());
    if (outcome) s.dirty = false;
}

void Prefs::SaveIfDirty() {
    // After a failed write the next tries wait, longer each time: not every frame.
    if (S().loaded && S().dirty && S().retry.Due(Time::realtimeSinceStartup())) Save();
}

void Prefs::Reload() {
    S().loaded = false;
    S().dirty = false;
    S().keepFile = false;
    S().values.clear();
    S().retry.Reset();
}

} // namespace engine
