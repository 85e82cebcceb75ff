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
    c.textKey = 0;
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

const std::vector<uint32_t>& DrawBatcher::Order(const std::vector<DrawCommand>& commands,
                                                const std::function<bool(size_t, size_t)>& same) {
    // How far back a command looks for commands it overlaps; a bound on the cost of a frame with
    // very many commands (one further back keeps its place before it all the same, see below).
    constexpr size_t kLookBack = 512;
    constexpr float kTouch = 1e-3f;  // rectangles that only touch do not overlap
    const size_t n = commands.size();
    boxes_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const auto& v = commands[i].vertices;
        if (v.empty()) {
            boxes_[i] = Rect();
            continue;
        }
        float x0 = v[0].pos.x, y0 = v[0].pos.y, x1 = x0, y1 = y0;
        for (const Vertex& p : v) {
            x0 = std::min(x0, p.pos.x);
            y0 = std::min(y0, p.pos.y);
            x1 = std::max(x1, p.pos.x);
            y1 = std::max(y1, p.pos.y);
        }
        boxes_[i] = Rect::MinMax(x0, y0, x1, y1);
    }
    auto overlap = [&](size_t a, size_t b) {
        const Rect& p = boxes_[a];
        const Rect& q = boxes_[b];
        return std::min(p.xMax(), q.xMax()) - std::max(p.xMin(), q.xMin()) > kTouch &&
               std::min(p.yMax(), q.yMax()) - std::max(p.yMin(), q.yMin()) > kTouch;
    };

    // Drawing states, numbered by first use.
    state_.resize(n);
    firstOfState_.clear();
    for (size_t i = 0; i < n; ++i) {
        uint32_t id = 0;
        while (id < firstOfState_.size() && !same(firstOfState_[id], i)) ++id;
        if (id == firstOfState_.size()) firstOfState_.push_back(static_cast<uint32_t>(i));
        state_[i] = id;
    }
    left_.assign(firstOfState_.size(), 0);
    for (size_t i = 0; i < n; ++i) ++left_[state_[i]];

    // A command waits for every earlier one it overlaps; the one just before a window's reach is
    // waited for too, so the order never skips past commands it cannot see.
    waits_.assign(n, 0);
    edgeStart_.assign(n + 1, 0);
    edges_.clear();
    for (size_t i = 0; i < n; ++i) {
        size_t from = i > kLookBack ? i - kLookBack : 0;
        for (size_t j = from; j < i; ++j)
            if (overlap(j, i) || (from > 0 && j == from)) {
                edges_.push_back({static_cast<uint32_t>(j), static_cast<uint32_t>(i)});
                ++waits_[i];
            }
    }
    // edges by their earlier command (a counting sort)
    for (auto& e : edges_) ++edgeStart_[e.first + 1];
    for (size_t i = 0; i < n; ++i) edgeStart_[i + 1] += edgeStart_[i];
    next_.resize(edges_.size());
    fill_.assign(edgeStart_.begin(), edgeStart_.end() - 1);
    for (auto& e : edges_) next_[fill_[e.first]++] = e.second;

    // Ready commands per state, smallest index first; the next command keeps the state of the one
    // before while one of that state is ready.
    if (ready_.size() < firstOfState_.size()) ready_.resize(firstOfState_.size());
    for (auto& r : ready_) r.clear();
    auto later = [](uint32_t a, uint32_t b) { return a > b; };
    auto push = [&](uint32_t i) {
        auto& r = ready_[state_[i]];
        r.push_back(i);
        std::push_heap(r.begin(), r.end(), later);
    };
    for (size_t i = 0; i < n; ++i)
        if (waits_[i] == 0) push(static_cast<uint32_t>(i));
    order_.clear();
    uint32_t current = 0;
    while (order_.size() < n) {
        if (order_.empty() || ready_[current].empty()) {
            // A state all of whose commands are ready goes next (it then never comes back), the
            // earliest such; else the state of the earliest ready command.
            uint32_t firstWhole = UINT32_MAX, firstAny = UINT32_MAX, whole = 0, any = 0;
            for (uint32_t st = 0; st < firstOfState_.size(); ++st) {
                const auto& r = ready_[st];
                if (r.empty()) continue;
                if (r.front() < firstAny) {
                    firstAny = r.front();
                    any = st;
                }
                if (r.size() == left_[st] && r.front() < firstWhole) {
                    firstWhole = r.front();
                    whole = st;
                }
            }
            current = firstWhole != UINT32_MAX ? whole : any;
        }
        auto& r = ready_[current];
        std::pop_heap(r.begin(), r.end(), later);
        uint32_t i = r.back();
        r.pop_back();
        order_.push_back(i);
        --left_[current];
        for (uint32_t e = edgeStart_[i]; e < edgeStart_[i + 1]; ++e)
            if (--waits_[next_[e]] == 0) push(next_[e]);
    }
    return order_;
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
