/*
 * Plays clip-driven animations on a single picture and draws the result, either in the world or on
 * an interface canvas. Loaded data is shared by path, while each player builds its own skin choice
 * and track state over it. Each frame a component advances its player, which moves the tracks on
 * and fires their events. Drawing then samples track 0 into a sprite and a pose, and turns the
 * pose into scale, rotation, offset and alpha for one quad. Components must be configured before
 * they awake, since Awake is where the data path, skin and starting animation are put to use.
 */
#include "engine/anim/Skeleton.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/Time.h"
#include "engine/render/JsonRead.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {

const SkeletonData::Anim* SkeletonData::FindAnimation(const std::string& n) const {
    auto it = animations.find(n);
    return it == animations.end() ? nullptr : &it->second;
}

// The first bad skin or animation rejects the whole skeleton, so a caller gets complete data or
// nothing, with the reason in error when that is given.
std::shared_ptr<SkeletonData> SkeletonData::FromJson(const std::string& name, const nlohmann::json& j, std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<SkeletonData> {
        if (error) *error = why;
        return nullptr;
    };
    if (!j.is_object()) return fail("skeleton data must be an object");
    auto d = std::make_shared<SkeletonData>();
    d->name = name;
    if (j.contains("skins")) {
        for (auto& [skin, pic] : j["skins"].items()) {
            if (!pic.is_string()) return fail("skin " + skin + " must name a picture");
            // The load result is stored as it comes, so a skin can exist with a null sprite; the
            // drawing code tests for that.
            d->skins[skin] = Sprite::Load(pic.get<std::string>());
        }
    }
    if (j.contains("animations")) {
        for (auto& [an, desc] : j["animations"].items()) {
            std::string why;
            Anim a;
            a.clip = AnimationClip::FromJson(an, desc, &why);
            if (!a.clip) return fail("animation " + an + ": " + why);
            // Frames are optional, and entries that are not strings are passed over, which
            // shortens the run instead of failing the animation.
            if (desc.contains("frames"))
                for (auto& f : desc["frames"])
                    if (f.is_string()) a.frames.push_back(Sprite::Load(f.get<std::string>()));
            d->animations[an] = a;
        }
    }
    return d;
}

namespace {
// The engine's skeleton data by path, misses included.
struct SkeletonCache {
    std::map<std::string, std::shared_ptr<SkeletonData>> byPath;
};
} // namespace

// The returned data is shared by everything that loads the same path, so changing it changes every
// user.
std::shared_ptr<SkeletonData> SkeletonData::Load(const std::string& path) {
    auto& cache = CurrentState<SkeletonCache>().byPath;
    if (auto it = cache.find(path); it != cache.end()) return it->second;
    std::shared_ptr<SkeletonData> d;
    if (auto text = Resources::LoadText(path)) {
        try {
            std::string why;
            d = FromJson(path, nlohmann::json::parse(*text), &why);
            // The catch below also covers exceptions thrown inside FromJson, so those too end in a
            // null result.
            if (!d) Log::Error("Skeleton ", path, ": ", why);
        } catch (const std::exception& e) {
            Log::Error("Skeleton ", path, " is not valid JSON: ", e.what());
        }
    } else {
        Log::Error("No skeleton data at ", path);
    }
    // Failures are stored as null as well, so a bad path is read and logged once and later calls
    // return null straight away.
    cache[path] = d;
    return d;
}

bool Skeleton::SetSkin(const std::string& skin) {
    if (!data_ || !data_->skins.count(skin)) return false;
    skin_ = skin;
    return true;
}

// Builds an entry without placing it on a track. The duration is copied from the clip, so Update
// needs no lookup by name.
std::shared_ptr<TrackEntry> AnimationState::Make(const std::string& name, bool loop) {
    const SkeletonData::Anim* a = data_ ? data_->FindAnimation(name) : nullptr;
    if (!a) {
        Log::Error("Animation not found: ", name);
        return nullptr;
    }
    auto e = std::make_shared<TrackEntry>();
    e->animationName = name;
    e->loop = loop;
    e->duration = a->clip->duration;
    return e;
}

// Replaces whatever the track plays and drops its queue. A negative track still returns an entry,
// but one that no track holds and Update never moves.
std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, const std::string& name, bool loop) {
    auto e = Make(name, loop);
    if (!e || track < 0) return e;
    // Tracks up to the requested one are created empty: asking for track 3 first makes four slots,
    // three with nothing playing.
    if (static_cast<size_t>(track) >= tracks_.size()) tracks_.resize(static_cast<size_t>(track) + 1);
    Track& t = tracks_[static_cast<size_t>(track)];
    auto old = std::move(t.current);
    t.queue.clear();
    t.current = e;
    // End fires only after the new entry is in place, so a listener that asks for the current
    // entry sees the new one. The reference t must not be used past this point, as a listener may
    // resize the tracks.
    if (old) old->End.Invoke(old.get());
    return e;
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int track, const std::string& name, bool loop, float delay) {
    auto e = Make(name, loop);
    if (!e || track < 0) return e;
    if (static_cast<size_t>(track) >= tracks_.size()) tracks_.resize(static_cast<size_t>(track) + 1);
    Track& t = tracks_[static_cast<size_t>(track)];
    e->delay = delay;
    if (!t.current) {
        t.current = e;
        // On an idle track the delay becomes negative time: a delay of 0.5 starts at -0.5, and
        // Update counts up to 0 before the animation moves. Negative delays count as 0.
        e->trackTime = -std::max(0.0f, delay);
    } else {
        t.queue.push_back(e);
    }
    return e;
}

void AnimationState::ClearTracks() {
    // The tracks are moved out before any End fires, so listeners see an empty state and can start
    // new animations without disturbing this loop.
    auto tracks = std::move(tracks_);
    tracks_.clear();
    for (auto& t : tracks)
        if (t.current) t.current->End.Invoke(t.current.get());
}

// The slot itself stays, so the numbers of the other tracks do not shift.
void AnimationState::ClearTrack(int track) {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return;
    auto old = std::move(tracks_[static_cast<size_t>(track)].current);
    tracks_[static_cast<size_t>(track)].queue.clear();
    if (old) old->End.Invoke(old.get());
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int track) const {
    if (track < 0 || static_cast<size_t>(track) >= tracks_.size()) return nullptr;
    return tracks_[static_cast<size_t>(track)].current;
}

// Counts tracks that are playing something, not slots, so it can be lower than the highest track
// number in use.
int AnimationState::trackCount() const {
    int n = 0;
    for (auto& t : tracks_)
        if (t.current) ++n;
    return n;
}

// Moves each track on, reports completed loops, then starts a queued entry if its time has come.
// Listeners may change the tracks during any event, hence the loop by index and the repeated
// checks.
void AnimationState::Update(float dt) {
    dt *= timeScale;
    for (size_t i = 0; i < tracks_.size(); ++i) {
        // This copy of the shared pointer keeps the entry alive even if a listener replaces it.
        auto cur = tracks_[i].current;
        if (!cur) continue;
        float before = cur->trackTime;
        cur->trackTime += dt * cur->timeScale;
        float d = cur->duration;
        if (d > 0 && cur->trackTime >= 0) {
            // Time before 0 is the delay, and counts as loop 0; otherwise going from -0.2 to 0.1
            // would floor to -1 and 0 and report a false completion.
            int k0 = before < 0 ? 0 : static_cast<int>(std::floor(before / d));
            int k1 = static_cast<int>(std::floor(cur->trackTime / d));
            // A looping entry reports every boundary crossed: with a duration of 1, a step from
            // 0.5 to 2.2 gives 2 - 0 = 2 completions. A non-looping one reports once, on the step
            // that reaches its end.
            int loopsDone = cur->loop ? k1 - k0 : (before < d && cur->trackTime >= d ? 1 : 0);
            for (int k = 0; k < loopsDone; ++k) {
                cur->Complete.Invoke(cur.get());
                Complete.Invoke(cur.get());
                if (i >= tracks_.size() || tracks_[i].current != cur) break;  // a listener changed the track
            }
        }
        if (i >= tracks_.size() || tracks_[i].current != cur) continue;
        auto& q = tracks_[i].queue;
        if (!q.empty()) {
            auto next = q.front();
            // Measured from the start of the current entry, in its own track time.
            float startAt = d + std::max(0.0f, next->delay);
            if (cur->trackTime >= startAt) {
                q.pop_front();
                // The overshoot is carried over to keep timing exact: with duration 1, delay 0.5
                // and track time 1.6, the next entry starts at 0.1.
                next->trackTime = cur->trackTime - startAt;
                tracks_[i].current = next;
                // Fired last, because a listener may resize the tracks and leave q dangling.
                cur->End.Invoke(cur.get());
            }
        }
    }
}

// The skin picture is set first as the fallback, then a frame of the animation replaces it if
// there is one. With nothing on track 0 the pose is left untouched.
void AnimationState::Sample(const std::string& skin, std::shared_ptr<Sprite>& sprite, Pose& pose) const {
    if (data_) {
        auto it = data_->skins.find(skin);
        if (it != data_->skins.end()) sprite = it->second;
    }
    auto cur = GetCurrent(0);
    if (!cur || !data_) return;
    const SkeletonData::Anim* a = data_->FindAnimation(cur->animationName);
    if (!a) return;
    float d = a->clip->duration;
    // During a delay the track time is negative, so the first moment of the animation is shown.
    float t = std::max(0.0f, cur->trackTime);
    float local = cur->loop ? std::fmod(t, d) : std::min(t, d);
    SamplePose(*a->clip, local, pose);
    if (!a->frames.empty()) {
        // Frames share the duration evenly: 4 frames over 2 seconds at 1.1 gives 2.2, so frame 2.
        // A finished non-looping animation gives 4, which the limit turns into 3, the last frame.
        size_t f = std::min(a->frames.size() - 1, static_cast<size_t>(local / d * static_cast<float>(a->frames.size())));
        if (a->frames[f]) sprite = a->frames[f];
    }
}

// A missing key keeps the present value.
void SkeletonPlayer::ReadSettings(const nlohmann::json& s) {
    dataPath = s.value("skeletonData", dataPath);
    initialSkinName = s.value("initialSkinName", initialSkinName);
    startingAnimation = s.value("startingAnimation", startingAnimation);
    startingLoop = s.value("startingLoop", startingLoop);
    timeScale = s.value("timeScale", timeScale);
}

// Does nothing once built, unless overwrite is set; then new objects replace the old, and
// listeners on the old state and raw pointers to either must be renewed. Missing data still yields
// a valid player, which simply has no picture to draw.
void SkeletonPlayer::Initialize(bool overwrite) {
    if (valid() && !overwrite) return;
    auto data = dataPath.empty() ? nullptr : SkeletonData::Load(dataPath);
    skeleton = std::make_shared<Skeleton>(data);
    state = std::make_shared<AnimationState>(data);
    if (!initialSkinName.empty()) skeleton->SetSkin(initialSkinName);
    if (!startingAnimation.empty()) state->SetAnimation(0, startingAnimation, startingLoop);
}

void SkeletonPlayer::Advance(float dt) {
    // Three speeds multiply: this one, the state's and the entry's. With 2, 0.5 and 1 an animation
    // runs at normal speed.
    if (state) state->Update(dt * timeScale);
}

namespace {
struct DrawPose {
    Vector2 offset;
    Vector2 scale{1, 1};
    float rotation = 0;
    float alpha = 1;
};
// Reads only the keys with nothing before the bar, such as "|scale". Whatever is absent keeps its
// neutral default.
DrawPose ReadPose(const Pose& p) {
    DrawPose d;
    auto get = [&](const char* k) -> const std::vector<float>* {
        auto it = p.find(std::string("|") + k);
        return it == p.end() ? nullptr : &it->second;
    };
    if (auto* v = get("scale")) d.scale = {(*v)[0], (*v)[1]};
    // Single axes are read after the pair and so win: scale 2, 2 with scaleX 3 gives 3, 2.
    if (auto* v = get("scaleX")) d.scale.x = (*v)[0];
    if (auto* v = get("scaleY")) d.scale.y = (*v)[0];
    if (auto* v = get("position")) d.offset = {(*v)[0], (*v)[1]};
    if (auto* v = get("rotation")) d.rotation = (*v)[0];
    if (auto* v = get("alpha")) d.alpha = (*v)[0];
    return d;
}
// Positive angles turn x towards y: 90 degrees takes (1, 0) to (0, 1).
Vector2 Rotate(Vector2 v, float deg) {
    float r = deg * Mathf::Deg2Rad, c = std::cos(r), s = std::sin(r);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
} // namespace

void SkeletonAnimation::Configure(const nlohmann::json& s) {
    player.ReadSettings(s);
    sortingLayerName = s.value("sortingLayer", sortingLayerName);
    sortingOrder = s.value("sortingOrder", sortingOrder);
    color = json::ReadColor(s, "color", color);
}

void SkeletonAnimation::Awake() { player.Initialize(false); }

void SkeletonAnimation::Update() { player.Advance(Time::deltaTime()); }

void SkeletonAnimation::SubmitTo(DrawContext& ctx) {
    if (!player.valid()) return;
    std::shared_ptr<Sprite> sprite;
    Pose pose;
    player.state->Sample(player.skeleton->skinName(), sprite, pose);
    if (!sprite || !sprite->texture) return;
    DrawPose dp = ReadPose(pose);
    Vector2 b = sprite->bounds();
    // Places the pivot at the origin, so the pose scales and turns around it. Bounds of 2 by 1
    // with a pivot of 0.5, 0.5 start at (-1, -0.5).
    Vector2 lo{-sprite->pivot.x * b.x, -sprite->pivot.y * b.y};
    Vector2 corners[4] = {lo, {lo.x, lo.y + b.y}, {lo.x + b.x, lo.y + b.y}, {lo.x + b.x, lo.y}};
    Vector2 s[4];
    Transform* t = transform();
    for (int i = 0; i < 4; ++i) {
        // The order matters: scale, rotate, then offset, so the offset is neither scaled nor
        // turned by the pose. The object's own transform comes after.
        Vector2 p = Rotate({corners[i].x * dp.scale.x, corners[i].y * dp.scale.y}, dp.rotation) + dp.offset;
        s[i] = ctx.camera.WorldToScreen(t->TransformPoint({p.x, p.y, 0})).xy();
    }
    std::string layer = sortingLayerName;
    int order = sortingOrder;
    if (auto* mr = GetComponent<MeshRenderer>()) {
        layer = mr->sortingLayerName;
        order = mr->sortingOrder;
    }
    // Works on a copy, so the pose's alpha does not build up in the component's color.
    Color c = color;
    c.a *= dp.alpha;
    auto& cmd = ctx.NewCommand(gameObject(), SortingLayer::ValueOf(layer), order, t->position().z);
    cmd.texture = sprite->texture;
    float tw = static_cast<float>(sprite->texture->width), th = static_cast<float>(sprite->texture->height);
    // The rectangle's y runs opposite to the texture's v: rows 0 to 25 of a picture 100 high
    // become v 0.75 to 1.
    cmd.AddQuad(s, c, {sprite->rect.x / tw, 1 - sprite->rect.yMax() / th}, {sprite->rect.xMax() / tw, 1 - sprite->rect.y / th});
}

void SkeletonGraphic::Configure(const nlohmann::json& s) {
    Graphic::Configure(s);
    player.ReadSettings(s);
}

void SkeletonGraphic::Awake() {
    Graphic::Awake();
    player.Initialize(false);
    // Its pictures are the interface's: ready at their own size, as an image's are, not at the
    // size a board sprite of theirs would have.
    if (const SkeletonData* data = player.skeleton ? player.skeleton->data() : nullptr) {
        for (auto& [name, sprite] : data->skins)
            if (sprite) Sprite::PrepareForInterface(*sprite);
        for (auto& [name, anim] : data->animations)
            for (auto& frame : anim.frames)
                if (frame) Sprite::PrepareForInterface(*frame);
    }
}

void SkeletonGraphic::Update() { player.Advance(Time::deltaTime()); }

// Stretches the picture over the whole rectangle, whatever the sprite's own size, and poses it
// around the rectangle's center instead of the sprite's pivot.
void SkeletonGraphic::Draw(UIDrawer& d) {
    if (!player.valid()) return;
    std::shared_ptr<Sprite> sprite;
    Pose pose;
    player.state->Sample(player.skeleton->skinName(), sprite, pose);
    if (!sprite || !sprite->texture) return;
    DrawPose dp = ReadPose(pose);
    Rect r = rectTransform()->rect();
    Vector2 c = r.center();
    Vector2 corners[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    for (auto& p : corners) {
        Vector2 rel = p - c;
        p = c + Rotate({rel.x * dp.scale.x, rel.y * dp.scale.y}, dp.rotation) + dp.offset;
    }
    Color col = color;
    col.a *= dp.alpha;
    float tw = static_cast<float>(sprite->texture->width), th = static_cast<float>(sprite->texture->height);
    d.Quad(corners, col, sprite->texture, {sprite->rect.x / tw, 1 - sprite->rect.yMax() / th}, {sprite->rect.xMax() / tw, 1 - sprite->rect.y / th});
}

} // namespace engine
