#pragma once
// Animation clips described in data: a length, looping, key frames per property (of the object or
// of a child by path), and events that call a named method of the object's behaviours.
//   { "duration": 0.3, "loop": false,
//     "tracks": { "scale": [[0, 1], [0.1, 0.9], [0.3, 1]], "Content/alpha": [[0, 0], [0.3, 1]] },
//     "events": [ { "time": 1.0, "method": "OnComplete_Show" } ] }   (event time: 0..1 of the clip)
// Properties: scale, scaleX, scaleY, position ([x, y]), positionX, positionY, rotation, alpha
// (canvas group, else graphic, else sprite renderer), active (0 or 1).
#include "engine/Math.h"

#include <nlohmann/json_fwd.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

struct Keyframe {
    float time;
    float value[3];
};

struct AnimationTrack {
    std::string path;      // child path; "" for the object itself
    std::string property;  // see above
    int width = 1;         // values per key
    std::vector<Keyframe> keys;
    void Sample(float t, float out[3]) const;
};

struct AnimationEvent {
    float time;  // normalised
    std::string method;
};

class AnimationClip {
public:
    std::string name;
    float duration = 1;
    bool loop = false;
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;

    // Nothing (and `error` set) when the description is not a clip.
    static std::shared_ptr<AnimationClip> FromJson(const std::string& name, const nlohmann::json& j, std::string* error = nullptr);
};

// The values of one moment of a clip, by "path|property", for blending.
using Pose = std::map<std::string, std::vector<float>>;
void SamplePose(const AnimationClip& clip, float seconds, Pose& out);
// Writes a pose to the object and its children.
void ApplyPose(GameObject* root, const Pose& pose);
// Writes one moment of a clip to the object and its children, as SamplePose and ApplyPose would,
// without building a pose (a clip that plays without blending costs its frame no allocation).
void ApplyClip(GameObject* root, const AnimationClip& clip, float seconds);
// Calls `method` on every behaviour of the object that registered it.
void SendAnimationEvent(GameObject* obj, const std::string& method);

} // namespace engine
