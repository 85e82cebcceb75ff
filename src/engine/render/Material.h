#pragma once
// Materials carry named float and vector values for a shader. Shaders here are small vertex
// programs of our own, registered by name: they get each vertex of a subdivided grid (its place on
// the screen as fractions from the bottom left) and may move it or change its colour. The screen
// ripple is such a program run over the finished frame; the soft edge of a scroll view is one run
// over an interface picture.
#include "engine/render/Geometry.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {

struct GridVertex {
    Vector2 screen;  // fractions of the screen, from the bottom left; may be moved
    Vector2 uv;      // where the vertex samples its picture
    Color color;
};

class Material;

struct Shader {
    std::string name;
    int gridColumns = 1, gridRows = 1;  // how finely a picture is cut for the program
    std::function<void(const Material&, GridVertex&)> vertex;

    static void Register(Shader shader);
    // Nothing when no shader of that name exists.
    static const Shader* Find(const std::string& name);
};

class Material {
public:
    Material() = default;
    explicit Material(std::string shaderName) : shader_(std::move(shaderName)) {}
    static std::shared_ptr<Material> Create(const std::string& shaderName) {
        return std::make_shared<Material>(shaderName);
    }

    const std::string& shaderName() const { return shader_; }
    const Shader* shader() const { return Shader::Find(shader_); }
    void SetFloat(const std::string& name, float v) { floats_[name] = v; }
    float GetFloat(const std::string& name) const {
        auto it = floats_.find(name);
        return it == floats_.end() ? 0 : it->second;
    }
    bool HasProperty(const std::string& name) const { return floats_.count(name) || vectors_.count(name); }
    void SetVector(const std::string& name, Vector4 v) { vectors_[name] = v; }
    Vector4 GetVector(const std::string& name) const {
        auto it = vectors_.find(name);
        return it == vectors_.end() ? Vector4{} : it->second;
    }

private:
    std::string shader_;
    std::map<std::string, float> floats_;
    std::map<std::string, Vector4> vectors_;
};

} // namespace engine
