/*
 * Maps type names to factories, so a component can be made from a string found in data. The macros
 * below do the registering during static initialization, before main has to name a type.
 */
#pragma once
// Component types by name, so that scene and template files can attach them:
//   ENGINE_REGISTER_COMPONENT(Board)
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Component;

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    static bool Register(const std::string& name, Factory factory);
    static std::unique_ptr<Component> Create(const std::string& name);
    static bool Has(const std::string& name);
    static std::vector<std::string> Names();
};

} // namespace engine

// Type is pasted into a variable name, so it must be a bare identifier without "::". The lambda
// builds nothing until it is called.
#define ENGINE_REGISTER_COMPONENT_AS(Type, Name)                                                    \
    namespace {                                                                                     \
    [[maybe_unused]] const bool registered_##Type = ::engine::ComponentRegistry::Register(          \
        Name, [] { return std::unique_ptr<::engine::Component>(new Type()); });                     \
    }
#define ENGINE_REGISTER_COMPONENT(Type) ENGINE_REGISTER_COMPONENT_AS(Type, #Type)
