#include "engine/ComponentRegistry.h"

#include "engine/GameObject.h"

#include <map>

namespace engine {
// The engine's own components (BuiltinComponents.cpp); the engine library is not linked whole, so
// they are registered on first use of the table rather than by static initialisers.
void RegisterBuiltinComponents();

namespace {
std::map<std::string, ComponentRegistry::Factory>& RawTable() {
    static std::map<std::string, ComponentRegistry::Factory> t;
    return t;
}
std::map<std::string, ComponentRegistry::Factory>& Table() {
    auto& t = RawTable();
    static bool builtins = [] {
        RegisterBuiltinComponents();
        return true;
    }();
    (void)builtins;
    return t;
}
} // namespace

bool ComponentRegistry::Register(const std::string& name, Factory factory) {
    RawTable()[name] = std::move(factory);
    return true;
}

std::unique_ptr<Component> ComponentRegistry::Create(const std::string& name) {
    auto it = Table().find(name);
    if (it == Table().end()) return nullptr;
    auto c = it->second();
    if (c) c->typeName_ = name;
    return c;
}

bool ComponentRegistry::Has(const std::string& name) { return Table().count(name) > 0; }

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [k, v] : Table()) out.push_back(k);
    return out;
}

} // namespace engine
