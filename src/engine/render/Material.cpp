/*
 * Keeps one process-wide shader table; registering a name again replaces its shader in place, so
 * pointers from Find stay valid.
 */
#include "engine/render/Material.h"

namespace engine {
namespace {
std::map<std::string, Shader>& Shaders() {
    static std::map<std::string, Shader> s;
    return s;
}
} // namespace

void Shader::Register(Shader shader) {
    // Copied before the move below takes the shader's contents.
    std::string name = shader.name;
    Shaders()[name] = std::move(shader);
}

const Shader* Shader::Find(const std::string& name) {
    auto& s = Shaders();
    auto it = s.find(name);
    return it == s.end() ? nullptr : &it->second;
}

} // namespace engine
