#include "engine/Prefs.h"

#include "engine/AtomicFile.h"
#include "engine/Log.h"
#include "engine/Paths.h"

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

struct Store {
    bool loaded = false;
    bool dirty = false;
    std::map<std::string, Value> values;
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
    Log::Error("Preference \"", key, "\" in ", File().string(), " holds ", v.dump(), ", which is no int, float or text in range; the key is dropped");
    return std::nullopt;
}

void Load() {
    auto& s = S();
    if (s.loaded) return;
    s.loaded = true;
    s.values.clear();
    s.dirty = false;
    fs::path file = File();
    // Writes that a kill cut short leave their temp files behind.
    RemoveStaleTempFiles(file);
    auto text = ReadWholeFile(file);
    if (!text) return;
    try {
        auto doc = nlohmann::json::parse(*text);
        if (!doc.is_object()) throw std::runtime_error("not an object");
        for (auto& item : doc.items()) {
            if (auto value = ReadValue(item.key(), item.value())) s.values[item.key()] = std::move(*value);
        }
    } catch (const std::exception& e) {
        fs::path aside = SetCorruptFileAside(file);
        Log::Error("Preferences file ", file.string(), " is unreadable (", e.what(), "); kept as ",
                   aside.string(), ", starting with empty preferences");
        s.values.clear();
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
    nlohmann::json doc = nlohmann::json::object();
    for (auto& entry : S().values) {
        std::visit([&](auto& x) { doc[entry.first] = x; }, entry.second);
    }
    if (WriteFileAtomically(File(), doc.dump(1))) S().dirty = false;
}

void Prefs::SaveIfDirty() {
    if (S().loaded && S().dirty) Save();
}

void Prefs::Reload() {
    S().loaded = false;
    S().dirty = false;
    S().values.clear();
}

} // namespace engine
