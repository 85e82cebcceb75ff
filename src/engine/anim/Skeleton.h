#pragma once
// A stand-in for skeletal animation: a skeleton's look is one picture per skin, and its animations
// are clips (AnimationClip) that scale, turn, move and fade that picture, with an optional run of
// frames. Data by resource path:
//   { "skins": { "default": "Textures/Spine/glow", "Cookie1ColumnBreaker": "Textures/Spine/col1" },
//     "animations": { "create": { clip, "frames": ["Textures/a", "Textures/b"] }, "normal": { clip } } }
// Tracks play an animation once or looping, queue the next, and report each completed loop.
#include "engine/Behaviour.h"
#include "engine/anim/AnimationClip.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UIEvent.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SkeletonData {
public:
    std::string name;
    std::map<std::string, std::shared_ptr<Sprite>> skins;
    struct Anim {
        std::shared_ptr<AnimationClip> clip;
        std::vector<std::shared_ptr<Sprite>> frames;
    };
    std::map<std::string, Anim> animations;

    const Anim* FindAnimation(const std::string& n) const;
    static std::shared_ptr<SkeletonData> FromJson(const std::string& name, const nlohmann::json& j, std::string* error = nullptr);
    static std::shared_ptr<SkeletonData> Load(const std::string& path);
};

class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<SkeletonData> data) : data_(std::move(data)) {}
    // False (the skin unchanged) when the data has no such skin.
    bool SetSkin(const std::string& skin);
    const std::string& skinName() const { return skin_; }
    void SetSlotsToSetupPose() {}
    const SkeletonData* data() const { return data_.get(); }

private:
    std::shared_ptr<SkeletonData> data_;
    std::string skin_ = "default";
};

class TrackEntry {
public:
    std::string animationName;
    bool loop = false;
    float delay = 0;
    float trackTime = 0;
    float timeScale = 1;
    float duration = 0;
    UIEvent<TrackEntry*> Complete;  // at the end of each loop
    UIEvent<TrackEntry*> End;       // when replaced or cleared
    bool IsComplete() const { return duration <= 0 || trackTime >= duration; }
};

class AnimationState {
public:
    explicit AnimationState(std::shared_ptr<SkeletonData> data) : data_(std::move(data)) {}
    // Nothing (logged) when the data has no such animation.
    std::shared_ptr<TrackEntry> SetAnimation(int track, const std::string& name, bool loop);
    // Plays after the track's current animation (its first completion) plus `delay`.
    std::shared_ptr<TrackEntry> AddAnimation(int track, const std::string& name, bool loop, float delay);
    void ClearTracks();
    void ClearTrack(int track);
    std::shared_ptr<TrackEntry> GetCurrent(int track) const;
    int trackCount() const;
    float timeScale = 1;
    UIEvent<TrackEntry*> Complete;
    void Update(float dt);
    // The look at this moment: the skin picture or the current frame, and the pose of track 0.
    void Sample(const std::string& skin, std::shared_ptr<Sprite>& sprite, Pose& pose) const;

private:
    struct Track {
        std::shared_ptr<TrackEntry> current;
        std::deque<std::shared_ptr<TrackEntry>> queue;
    };
    std::shared_ptr<TrackEntry> Make(const std::string& name, bool loop);
    std::shared_ptr<SkeletonData> data_;
    std::vector<Track> tracks_;
};

// Shared by the world and interface versions.
class SkeletonPlayer {
public:
    std::string dataPath;
    std::string initialSkinName = "default";
    std::string startingAnimation;
    bool startingLoop = true;
    float timeScale = 1;
    std::shared_ptr<Skeleton> skeleton;
    std::shared_ptr<AnimationState> state;

    void ReadSettings(const nlohmann::json& s);
    void Initialize(bool overwrite = false);
    bool valid() const { return skeleton && state; }
    void Advance(float dt);
};

// In the world: drawn with the sorting of the object's mesh renderer when it has one.
class SkeletonAnimation : public CloneableBehaviour<SkeletonAnimation>, public FrameContributor {
public:
    SkeletonPlayer player;
    engine::Skeleton* GetSkeleton() { return player.skeleton.get(); }
    engine::AnimationState* GetAnimationState() { return player.state.get(); }
    void Initialize(bool overwrite) { player.Initialize(overwrite); }

    void Configure(const nlohmann::json& settings) override;
    void Awake() override;
    void Update() override;
    void SubmitTo(DrawContext& ctx) override;

    std::string sortingLayerName = "Default";
    int sortingOrder = 0;
    Color color = Color::white();
};

// On an interface canvas.
class SkeletonGraphic : public Cloneable<SkeletonGraphic, Graphic> {
public:
    SkeletonPlayer player;
    engine::Skeleton* GetSkeleton() { return player.skeleton.get(); }
    engine::AnimationState* GetAnimationState() { return player.state.get(); }
    void Initialize(bool overwrite) { player.Initialize(overwrite); }

    void Configure(const nlohmann::json& settings) override;
    void Awake() override;
    void Update() override;
    void Draw(UIDrawer& drawer) override;
};

} // namespace engine
