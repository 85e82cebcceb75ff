/*
 * Fills, compares, culls and sorts a frame's draw commands, then reorders them so that equal
 * drawing states follow each other. Commands dropped by Cull or Clear go to a spare list that Add
 * draws from, so their buffers live on. DrawBatcher::Order treats the index order it is given as
 * the painter's order, so it belongs after Sort, and it returns indices without moving the
 * commands. Text measuring goes through one device pointer shared by the whole process, while the
 * sorting layers belong to the current engine.
 */
#include "engine/render/DrawList.h"

#include "engine/Engine.h"
#include "engine/Log.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <map>
#include <set>

namespace engine {
namespace {
// Not owned: SetCurrent only stores the pointer, so a device must be unset before it is destroyed.
// Null makes MeasureText fall back to its estimate.
RenderDevice* g_device = nullptr;

std::string Lower(std::string s) {
    // tolower is undefined for negative values, which a plain char can hold for bytes above 127,
    // hence the cast.
    for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The engine's sorting layers by lower-case name, and the unknown names already warned about.
struct SortingLayerTable {
    std::map<std::string, int> values = {{"default", 0}};
    // Holds names as they were spelled, so two spellings of one unknown name warn once each.
    std::set<std::string> warned;
};
std::map<std::string, int>& Layers() { return CurrentState<SortingLayerTable>().values; }

// Counts the code points of UTF-8 text.
size_t CodePoints(const std::string& s) {
    size_t n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped: "é" is C3 A9, and only C3
    // counts.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}
} // namespace

// Appends, so one command can hold many quads: the second quad starts at base 4 and adds the
// indices 4, 5, 6, 4, 6, 7. Positions run upwards and texture rows downwards, so the bottom
// corners take uvMax.y.
void DrawCommand::AddQuad(const Vector2 c[4], Color color, Vector2 uvMin, Vector2 uvMax) {
    int base = static_cast<int>(vertices.size());
    // corners: bottom-left, top-left, top-right, bottom-right; uv origin is the top left
    vertices.push_back({c[0], color, {uvMin.x, uvMax.y}});
    vertices.push_back({c[1], color, {uvMin.x, uvMin.y}});
    vertices.push_back({c[2], color, {uvMax.x, uvMin.y}});
    vertices.push_back({c[3], color, {uvMax.x, uvMax.y}});
    for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(base + i);
}

bool DrawCommand::DrawsAs(const DrawCommand& o) const {
    // memcmp is only meaningful without padding: 2 position, 4 colour and 2 uv floats. A field
    // added to Vertex must keep this true.
    static_assert(sizeof(Vertex) == 8 * sizeof(float), "vertices are compared as plain bytes");
    if (texture != o.texture || clipped != o.clipped || vertices.size() != o.vertices.size() || indices.size() != o.indices.size())
        return false;
    if (clipped && !(clip == o.clip)) return false;
    // Size and weight matter only when there is text to render; plain pictures may differ in them.
    if (!text.empty() || !o.text.empty()) {
        if (textPx != o.textPx || bold != o.bold || text != o.text) return false;
    }
    // The counts were found equal above, so both reads stay within their buffers. Byte comparison
    // is strict: 0.0 and -0.0 count as different, which costs a redraw but never hides a change.
    return std::memcmp(vertices.data(), o.vertices.data(), vertices.size() * sizeof(Vertex)) == 0 &&
           std::memcmp(indices.data(), o.indices.data(), indices.size() * sizeof(int)) == 0;
}

bool RenderFrame::DrawsAs(const RenderFrame& o) const {
    if (!imageEffects.empty() || !o.imageEffects.empty()) return false;
    if (!(clearColor == o.clearColor)) return false;
    if (commands.size() != o.commands.size()) return false;
    for (size_t i = 0; i < commands.size(); ++i)
        if (!commands[i].DrawsAs(o.commands[i])) return false;
    return true;
}

void RenderFrame::Cull(float width, float height) {
    // Compacts in place: kept is the next slot to write and never passes i, so the surviving
    // commands keep their relative order.
    size_t kept = 0;
    for (size_t i = 0; i < commands.size(); ++i) {
        DrawCommand& c = commands[i];
        bool shows = !c.vertices.empty() && !c.indices.empty();
        if (shows) {
            float x0 = c.vertices[0].pos.x, y0 = c.vertices[0].pos.y, x1 = x0, y1 = y0;
            for (const Vertex& v : c.vertices) {
                x0 = std::min(x0, v.pos.x);
                y0 = std::min(y0, v.pos.y);
                x1 = std::max(x1, v.pos.x);
                y1 = std::max(y1, v.pos.y);
            }
            // NaN fails every test below and is kept: drawing it is the backend's business
            shows = !(x1 <= 0 || y1 <= 0 || x0 >= width || y0 >= height);
            if (shows && c.clipped)
                shows = !(x1 <= c.clip.xMin() || y1 <= c.clip.yMin() || x0 >= c.clip.xMax() || y0 >= c.clip.yMax() ||
                          c.clip.width <= 0 || c.clip.height <= 0);
        }
        if (!shows) {
            spare_.push_back(std::move(c));
            continue;
        }
        // Skipping the move when nothing has been dropped yet avoids moving a command onto itself,
        // which could lose its buffers.
        if (kept != i) commands[kept] = std::move(c);
        ++kept;
    }
    // What lies past kept has been moved from already, so only empty shells are cut off.
    commands.resize(kept);
}

void RenderFrame::Clear() {
    for (auto& cmd : commands) spare_.push_back(std::move(cmd));
    commands.clear();
    imageEffects.clear();
}

// The reference points into commands, so it holds only until the next Add, Sort, Cull or Clear.
DrawCommand& RenderFrame::Add() {
    if (spare_.empty()) return commands.emplace_back();
    DrawCommand& c = commands.emplace_back(std::move(spare_.back()));
    spare_.pop_back();
    // A spare command still carries its last use, so every field is reset here, and a field added
    // to DrawCommand needs its reset here too. clear() on the vectors keeps their capacity, which
    // is the point of reusing them.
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
    // The caller has to number the command before Sort, which breaks ties by seq.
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

// A topological sort: each command waits for the earlier commands it overlaps, and among those
// free to go the current state is preferred. The result holds each index once and lives in order_,
// so it is overwritten by the next call.
const std::vector<uint32_t>& DrawBatcher::Order(const std::vector<DrawCommand>& commands, const std::vector<uint32_t>& state) {
    constexpr float kTouch = 1e-3f;  // rectangles that only touch do not overlap
    const size_t n = commands.size();
    boxes_.resize(n);
    float bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;
    bool anyBox = false;
    for (size_t i = 0; i < n; ++i) {
        const auto& v = commands[i].vertices;
        if (v.empty()) {
            // An empty box is skipped by the grid pass below, so the command waits for nothing and
            // still appears in the order.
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
        if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) {
            boxes_[i] = Rect();  // draws nothing one could see
            continue;
        }
        boxes_[i] = Rect::MinMax(x0, y0, x1, y1);
        // Only finite boxes widen the frame's extent, so one broken command cannot stretch the
        // grid.
        if (!anyBox) {
            bx0 = x0, by0 = y0, bx1 = x1, by1 = y1;
            anyBox = true;
        } else {
            bx0 = std::min(bx0, x0), by0 = std::min(by0, y0), bx1 = std::max(bx1, x1), by1 = std::max(by1, y1);
        }
    }
    // Both axes must overlap by more than kTouch: x ranges 0..10 and 10..20 share 0 and may swap,
    // 0..10 and 9..20 share 1 and may not if their y ranges overlap as well.
    auto overlap = [&](size_t a, size_t b) {
        const Rect& p = boxes_[a];
        const Rect& q = boxes_[b];
        return std::min(p.xMax(), q.xMax()) - std::max(p.xMin(), q.xMin()) > kTouch &&
               std::min(p.yMax(), q.yMax()) - std::max(p.yMin(), q.yMin()) > kTouch;
    };

    // Drawing states, numbered by first use (the caller's numbers looked up in a sorted table).
    state_.resize(n);
    firstOfState_.clear();
    stateIds_.clear();
    // Caller states 7, 3, 7 become 0, 1, 0, with stateIds_ kept sorted as (3,1), (7,0). A command
    // beyond the end of state counts as state 0.
    for (size_t i = 0; i < n; ++i) {
        uint32_t key = i < state.size() ? state[i] : 0;
        auto it = std::lower_bound(stateIds_.begin(), stateIds_.end(), std::make_pair(key, 0u),
                                   [](const auto& a, const auto& b) { return a.first < b.first; });
        if (it == stateIds_.end() || it->first != key) {
            it = stateIds_.insert(it, {key, static_cast<uint32_t>(firstOfState_.size())});
            firstOfState_.push_back(static_cast<uint32_t>(i));
        }
        state_[i] = it->second;
    }
    // Commands of each state not yet placed in the order; compared with the ready count below.
    left_.assign(firstOfState_.size(), 0);
    for (size_t i = 0; i < n; ++i) ++left_[state_[i]];

    // A command waits for every earlier one it overlaps. Earlier commands are found through a grid
    // of about one cell per two commands over the frame's extent: a command looks only at the
    // commands already noted in the cells it covers.
    waits_.assign(n, 0);
    edgeStart_.assign(n + 1, 0);
    edges_.clear();
    pairs_ = 0;
    // At least one pixel each way, so the cell sizes below are never zero and can be divided by.
    const float spanX = std::max(bx1 - bx0, 1.0f), spanY = std::max(by1 - by0, 1.0f);
    const float cellsWanted = std::clamp(static_cast<float>(n) / 2.0f, 1.0f, 16384.0f);
    // For example 200 commands over 1000 x 1000 pixels want 100 cells, so cell is 100 and the grid
    // becomes 11 x 11.
    const float cell = std::max(std::sqrt(spanX * spanY / cellsWanted), 1.0f);
    const int cols = std::clamp(static_cast<int>(spanX / cell) + 1, 1, 512);
    const int rows = std::clamp(static_cast<int>(spanY / cell) + 1, 1, 512);
    const float cw = spanX / static_cast<float>(cols), ch = spanY / static_cast<float>(rows);
    const size_t cellCount = static_cast<size_t>(cols) * static_cast<size_t>(rows);
    // The table only grows, so the cell lists keep their memory; only the cells used this time are
    // cleared.
    if (cells_.size() < cellCount) cells_.resize(cellCount);
    for (size_t c = 0; c < cellCount; ++c) cells_[c].clear();
    // seen_[j] holds the last command compared with j, so a pair sharing several cells is compared
    // once and gives one edge.
    seen_.assign(n, UINT32_MAX);
    // The clamp puts the far edge of the extent, which would land on column cols, into the last
    // column.
    auto column = [&](float x) { return std::clamp(static_cast<int>((x - bx0) / cw), 0, cols - 1); };
    auto row = [&](float y) { return std::clamp(static_cast<int>((y - by0) / ch), 0, rows - 1); };
    for (size_t i = 0; i < n; ++i) {
        const Rect& r = boxes_[i];
        if (r.width <= kTouch || r.height <= kTouch) continue;  // covers no pixel: overlaps nothing
        const int c0 = column(r.xMin()), c1 = column(r.xMax());
        const int r0 = row(r.yMin()), r1 = row(r.yMax());
        for (int y = r0; y <= r1; ++y)
            for (int x = c0; x <= c1; ++x) {
                auto& list = cells_[static_cast<size_t>(y) * static_cast<size_t>(cols) + static_cast<size_t>(x)];
                for (uint32_t j : list) {
                    if (seen_[j] == i) continue;
                    seen_[j] = static_cast<uint32_t>(i);
                    ++pairs_;
                    if (overlap(j, i)) {
                        edges_.push_back({j, static_cast<uint32_t>(i)});
                        ++waits_[i];
                    }
                }
                // Noted after the cell was searched, so lists hold only earlier commands. Every
                // edge thus runs from a lower to a higher index and no cycle can form.
                list.push_back(static_cast<uint32_t>(i));
            }
    }
    // edges by their earlier command (a counting sort)
    for (auto& e : edges_) ++edgeStart_[e.first + 1];
    for (size_t i = 0; i < n; ++i) edgeStart_[i + 1] += edgeStart_[i];
    next_.resize(edges_.size());
    // A moving write position per command, copied so that edgeStart_ stays intact for the release
    // loop.
    fill_.assign(edgeStart_.begin(), edgeStart_.end() - 1);
    for (auto& e : edges_) next_[fill_[e.first]++] = e.second;

    // Ready commands per state, smallest index first; the next command keeps the state of the one
    // before while one of that state is ready.
    if (ready_.size() < firstOfState_.size()) ready_.resize(firstOfState_.size());
    for (auto& r : ready_) r.clear();
    // The standard heap keeps its largest at the front; the reversed comparison puts the smallest
    // index there.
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
    // Ends because the edges have no cycle: while commands remain, at least one is ready.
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
                // Say commands 0 and 2 have state A, 1 has state B, and only 1 and 2 overlap. A
                // has one of its two ready, B is whole, so 1 goes first and frees 2: the order 1,
                // 0, 2 changes state once instead of twice.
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
        // Placing i releases the commands that waited for it. One with the current state joins the
        // heap at once and prolongs the run.
        for (uint32_t e = edgeStart_[i]; e < edgeStart_[i + 1]; ++e)
            if (--waits_[next_[e]] == 0) push(next_[e]);
    }
    return order_;
}

RenderDevice* RenderDevice::Current() { return g_device; }
void RenderDevice::SetCurrent(RenderDevice* device) { g_device = device; }

Vector2 MeasureText(const std::string& text, int px, bool bold) {
    if (g_device) return g_device->MeasureText(text, px, bold);
    // Without a device, "abc" at 20 pixels measures 33 wide, or 36 in bold, and 23.4 high.
    float w = static_cast<float>(CodePoints(text)) * static_cast<float>(px) * (bold ? 0.6f : 0.55f);
    return {w, static_cast<float>(px) * 1.17f};
}

// Defining a name again, in whatever case, replaces its value.
void SortingLayer::Define(const std::string& name, int value) { Layers()[Lower(name)] = value; }

int SortingLayer::ValueOf(const std::string& name) {
    auto& l = Layers();
    auto it = l.find(Lower(name));
    if (it != l.end()) return it->second;
    // insert reports whether the name is new, so a name asked for every frame is logged once per
    // engine.
    if (CurrentState<SortingLayerTable>().warned.insert(name).second) Log::Warning("Unknown sorting layer \"", name, "\"; drawing it on Default");
    return 0;
}

} // namespace engine
