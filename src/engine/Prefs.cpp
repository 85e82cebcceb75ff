#include "engine/Prefs.h"

#include "engine/AtomicFile.h"
#include "engine/Log.h"
#include "engine/Paths.h"

#include <nlohmann/json.hpp>

#include <map>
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

void Load() {
    auto& s = S();
    if (s.loaded) return;
    s.loaded = true;
    s.values.clear();
    s.dirty = false;
    fs::path file = File();
    auto text = ReadWholeFile(file);
    if (!text) return;
    try {
        auto doc = nlohmann::json::parse(*text);
        if (!doc.is_object()) throw std::runtime_error("not an object");
        std::map<std::string, Value> values;
        for (auto& [key, v] : doc.items()) {
            if (v.is_number_integer()) {
                auto n = v.get<long long>();
                if (n < INT32_MIN || n > INT32_MAX) throw std::runtime_error("integer out of range at " + key);
                values[key] = static_cast<int>(n);
            } else if (v.is_number_float()) {
                values[key] = v.get<float>();
            } else if (v.is_string()) {
                values[key] = v.get<std::string>();
            } else {
                throw std::runtime_error("unexpected value at key " + key);
            }
        }
        s.values = std::move(values);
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
void Prefs::SetFloat(const std::string& key, float value) { Set(key, value); }
float Prefs::GetFloat(const std::string& key, float def) {
    const float* v = Find<float>(key);
    return v ? *v : def;
}
void Prefs::SetString(const std::string& key, const std::string& value) { Set(key, value); }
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
    for (auto& [key, v] : S().values) {
        std::visit([&](auto& x) { doc[key] = x; }, v);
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
