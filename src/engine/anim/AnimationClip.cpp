/*
 * Turns JSON into clips and writes a clip's values at a given moment to an object and its
 * children. A moment takes one of two routes: SamplePose fills a pose that can be blended and then
 * handed to ApplyPose, or ApplyClip writes the tracks directly. Both end in ApplyValue, which maps
 * a property name to a setter. Events are only stored here; the player decides when one is due and
 * passes it to SendAnimationEvent.
 */
#include "engine/anim/AnimationClip.h"

#include "engine/Behaviour.h"
#include "engine/Log.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIEvent.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {

// Interpolates linearly between the two keys around t and holds the first or last value outside
// them. With keys 1 at 0.1 and 0.5 at 0.3, t = 0.2 gives f = 0.5 and a value of 0.75. A track
// without keys gives zeros. The keys must be in ascending order of time.
void AnimationTrack::Sample(float t, float out[3]) const {
    out[0] = out[1] = out[2] = 0;
    if (keys.empty()) return;
    if (t <= keys.front().time) {
        std::copy(keys.front().value, keys.front().value + 3, out);
        return;
    }
    if (t >= keys.back().time) {
        std::copy(keys.back().value, keys.back().value + 3, out);
        return;
    }
    for (size_t i = 1; i < keys.size(); ++i) {
        if (t <= keys[i].time) {
            const Keyframe& a = keys[i - 1];
            const Keyframe& b = keys[i];
            float f = b.time > a.time ? (t - a.time) / (b.time - a.time) : 1;
            for (int k = 0; k < 3; ++k) out[k] = a.value[k] + (b.value[k] - a.value[k]) * f;
            return;
        }
    }
}

std::shared_ptr<AnimationClip> AnimationClip::FromJson(const std::string& name, const nlohmann::json& j, std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<AnimationClip> {
        if (error) *error = why;
        return nullptr;
    };
    if (!j.is_object()) return fail("a clip must be an object");
    auto clip = std::make_shared<AnimationClip>();
    clip->name = name;
    clip->duration = j.value("duration", 1.0f);
    // Players divide by the duration and wrap time with it, so zero must not get through.
    if (!(clip->duration > 0)) return fail("the duration must be above 0");
    clip->loop = j.value("loop", false);
    if (j.contains("tracks")) {
        for (auto& [key, keys] : j["tracks"].items()) {
            AnimationTrack tr;
            // The last slash separates the child path from the property: "Content/Icon/alpha"
            // gives the path "Content/Icon" and the property "alpha".
            auto slash = key.find_last_of('/');
            tr.path = slash == std::string::npos ? "" : key.substr(0, slash);
            tr.property = slash == std::string::npos ? key : key.substr(slash + 1);
            tr.width = (tr.property == "position") ? 2 : 1;
            if (!keys.is_array()) return fail("track " + key + " must be a list of [time, value]");
            for (auto& k : keys) {
                if (!k.is_array() || k.size() != 2 || !k[0].is_number()) return fail("track " + key + ": bad key");
                Keyframe kf{k[0].get<float>(), {0, 0, 0}};
                // A list fills the values from the front and leaves the rest 0, with entries past
                // the third ignored. A single number fills all three, so a "scale" key of 0.9
                // scales both x and y.
                if (k[1].is_array()) {
                    tr.width = std::max(tr.width, static_cast<int>(std::min<size_t>(3, k[1].size())));
                    for (size_t i = 0; i < k[1].size() && i < 3; ++i) kf.value[i] = k[1][i].get<float>();
                } else if (k[1].is_number()) {
                    kf.value[0] = kf.value[1] = kf.value[2] = k[1].get<float>();
                } else {
                    return fail("track " + key + ": bad value");
                }
                tr.keys.push_back(kf);
            }
            // Sample relies on this order; the description may list its keys in any order.
            std::sort(tr.keys.begin(), tr.keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
            clip->tracks.push_back(std::move(tr));
        }
    }
    if (j.contains("events")) {
        for (auto& e : j["events"]) {
            if (!e.is_object() || !e.contains("method")) return fail("an event needs a method");
            clip->events.push_back({std::clamp(e.value("time", 1.0f), 0.0f, 1.0f), e["method"].get<std::string>()});
        }
    }
    return clip;
}

// Adds to the pose or overwrites it, without clearing what it already holds. When two tracks share
// a key, the later one stays.
void SamplePose(const AnimationClip& clip, float seconds, Pose& out) {
    for (auto& tr : clip.tracks) {
        float v[3];
        tr.Sample(seconds, v);
        out[tr.path + "|" + tr.property] = {v[0], v[1], v[2]};
    }
}

namespace {
// A path that finds no object and a property that is not listed are both skipped without a
// message. The two-dimensional properties keep the current z.
void ApplyValue(GameObject* root, const std::string& path, const std::string& prop, const float* v) {
    GameObject* g = path.empty() ? root : ResolveObjectPath(root, path);
    if (!g) return;
    Transform* t = g->transform();
    if (prop == "scale") {
        t->SetLocalScale({v[0], v[1], t->localScale().z});
    } else if (prop == "scaleX") {
        auto s = t->localScale();
        t->SetLocalScale({v[0], s.y, s.z});
    } else if (prop == "scaleY") {
        auto s = t->localScale();
        t->SetLocalScale({s.x, v[0], s.z});
    } else if (prop == "position") {
        t->SetLocalPosition({v[0], v[1], t->localPosition().z});
    } else if (prop == "positionX") {
        auto p = t->localPosition();
        t->SetLocalPosition({v[0], p.y, p.z});
    } else if (prop == "positionY") {
        auto p = t->localPosition();
        t->SetLocalPosition({p.x, v[0], p.z});
    } else if (prop == "rotation") {
        t->SetLocalEulerZ(v[0]);
    } else if (prop == "alpha") {
        // Only the first component found is written, so a graphic beside a canvas group keeps its
        // own alpha.
        if (auto* cg = g->GetComponent<CanvasGroup>()) {
            cg->alpha = v[0];
        } else if (auto* gr = g->GetComponent<Graphic>()) {
            gr->color.a = v[0];
        } else if (auto* sr = g->GetComponent<SpriteRenderer>()) {
            sr->color.a = v[0];
        }
    } else if (prop == "active") {
        // The root's own active flag is left alone, so a clip cannot switch off the object it
        // plays on. Interpolated values switch at one half: keys 0 and 1 turn a child on midway
        // between them.
        if (g != root) g->SetActive(v[0] >= 0.5f);
    }
}
} // namespace

void ApplyPose(GameObject* root, const Pose& pose) {
    for (auto& [key, v] : pose) {
        auto bar = key.find('|');
        float values[3] = {0, 0, 0};
        for (size_t i = 0; i < v.size() && i < 3; ++i) values[i] = v[i];
        ApplyValue(root, key.substr(0, bar), key.substr(bar + 1), values);
    }
}

namespace {
// Compares two tracks' pose keys ("path|property") without building them.
int CompareKeys(const AnimationTrack& a, const AnimationTrack& b) {
    // Reads character i of the joined key: the path, then the bar, then the property, then -1 as
    // the end mark. Because -1 is below every character, a key sorts before its own extensions.
    // Characters are compared unsigned, as std::string does it, to keep the order of the pose map.
    auto at = [](const AnimationTrack& t, size_t i) -> int {
        if (i < t.path.size()) return static_cast<unsigned char>(t.path[i]);
        if (i == t.path.size()) return '|';
        size_t k = i - t.path.size() - 1;
        return k < t.property.size() ? static_cast<unsigned char>(t.property[k]) : -1;
    };
    for (size_t i = 0;; ++i) {
        int x = at(a, i), y = at(b, i);
        if (x != y) return x < y ? -1 : 1;
        if (x < 0) return 0;
    }
}
} // namespace

void ApplyClip(GameObject* root, const AnimationClip& clip, float seconds) {
    // In the order a pose holds them (by key; of two tracks with one key the later one), so that
    // what is written matches SamplePose and ApplyPose. Clips have a few tracks.
    const AnimationTrack* last = nullptr;
    // Each round picks the smallest key above the last one written, which sorts the tracks without
    // storage. The order matters where properties overlap: "scale" is written before "scaleX", so
    // the x of "scaleX" wins.
    for (;;) {
        const AnimationTrack* next = nullptr;
        for (const AnimationTrack& tr : clip.tracks) {
            if (last && CompareKeys(tr, *last) <= 0) continue;
            // Accepting equality lets the later of two tracks with the same key replace the
            // earlier one; the test above then skips both in the next round.
            if (!next || CompareKeys(tr, *next) <= 0) next = &tr;
        }
        if (!next) return;
        float v[3];
        next->Sample(seconds, v);
        ApplyValue(root, next->path, next->property, v);
        last = next;
    }
}

void SendAnimationEvent(GameObject* obj, const std::string& method) {
    if (!obj) return;
    Ref<GameObject> keep(obj);
    bool any = false;
    // The list is walked by index and its size read again each time, since a called method may add
    // or remove components.
    for (size_t i = 0; i < obj->components().size() && keep; ++i) {
        auto* b = ComponentAs<Behaviour>(obj->components()[i].get());
        if (!b || !b->HasInvokable(method)) continue;
        any = true;
        b->CallByName(method);
    }
    if (!any) Log::Error("AnimationEvent '", method, "' on ", obj->name(), " has no receiver");
}

} // namespace engine
