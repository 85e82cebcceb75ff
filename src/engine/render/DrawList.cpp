#include "engine/render/DrawList.h"

#include "engine/Engine.h"
#include "engine/Log.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace engine {
namespace {
RenderDevice* g_device = nullptr;

std::string Lower(std::string s) {
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The engine's sorting layers by lower-case name, and the unknown names already warned about.
struct SortingLayerTable {
    std::map<std::string, int> values = {{"default", 0}};
    std::set<std::string> warned;
};
std::map<std::string, int>& Layers() { return CurrentState<SortingLayerTable>().values; }

// Counts the code points of UTF-8 text.
size_t CodePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
} // namespace

void DrawCommand::AddQuad(const Vector2 c[4], Color color, Vector2 uvMin, Vector2 uvMax) {
    int base = static_cast<int>(vertices.size());
    // corners: bottom-left, top-left, top-right, bottom-right; uv origin is the top left
    vertices.push_back({c[0], color, {uvMin.x, uvMax.y}});
    vertices.push_back({c[1], color, {uvMin.x, uvMin.y}});
    vertices.push_back({c[2], color, {uvMax.x, uvMin.y}});
    vertices.push_back({c[3], color, {uvMax.x, uvMax.y}});
    for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
}

void RenderFrame::Clear() {
    for (auto& cmd : commands) spare_.push_back(std::move(cmd));
    commands.clear();
    imageEffects.clear();
}

DrawCommand& RenderFrame::Add() {
    if (spare_.empty()) return commands.emplace_back();
    DrawCommand& c = commands.emplace_back(std::move(spare_.back()));
    spare_.pop_back();
    c.texture.reset();
    c.text.clear();
    c.textPx = 0;
    c.bold = false;
    c.vertices.clear();
    c.indices.clear();
    c.clipped = false;
    c.clip = Rect();
    c.sortLayer = c.sortOrder = 0;
    c.depth = 0;
    c.seq = 0;
    c.objectId = 0;
    c.objectName.clear();
    return c;
}

void RenderFrame::Sort() {
    // seq is unique, so this order is total: no stable sort (and its buffer) needed.
    std::sort(commands.begin(), commands.end(), [](const DrawCommand& a, const DrawCommand& b) {
        if (a.sortLayer != b.sortLayer) return a.sortLayer < b.sortLayer;
        if (a.sortOrder != b.sortOrder) return a.sortOrder < b.sortOrder;
        if (a.depth != b.depth) return a.depth > b.depth;
        return a.seq < b.seq;
    });
}

RenderDevice* RenderDevice::Current() { return g_device; }
void RenderDevice::SetCurrent(RenderDevice* device) { g_device = device; }

Vector2 MeasureText(const std::string& text, int px, bool bold) {
    if (g_device) return g_device->MeasureText(text, px, bold);
    float w = static_cast<float>(CodePoints(text)) * static_cast<float>(px) * (bold ? 0.6f : 0.55f);
    return {w, static_cast<float>(px) * 1.17f};
}

void SortingLayer::Define(const std::string& name, int value) { Layers()[Lower(name)] = value; }

int SortingLayer::ValueOf(const std::string& name) {
    auto& l = Layers();
    auto it = l.find(Lower(name));
    if (it != l.end()) return it->second;
    if (CurrentState<SortingLayerTable>().warned.insert(name).second) Log::Warning("Unknown sorting layer \"", name, "\"; drawing it on Default");
    return 0;
}

} // namespace engine
