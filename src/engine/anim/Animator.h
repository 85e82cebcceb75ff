#pragma once
// A state machine of animation clips, described in data (resources, e.g. "Animators/Button"):
//   { "defaultState": "Idle",
//     "parameters": { "Pressed": "trigger", "IsOn": "bool", "Speed": "float", "Count": "int" },
//     "states": { "Idle": { clip }, "ButtonDown": { clip } },
//     "transitions": [ { "from": "Any", "to": "ButtonDown", "trigger": "Pressed", "duration": 0.1 },
//                      { "from": "Idle", "to": "On", "conditions": [["IsOn", "true"]] },
//                      { "from": "ButtonDown", "to": "Idle", "exitTime": 1.0 } ] }
// (clip: see AnimationClip.h; a transition's duration is in seconds of cross-fade.)
#include "engine/Behaviour.h"
#include "engine/anim/AnimationClip.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class AnimatorController {
public:
    enum class ParamType { Trigger, Bool, Float, Int };
    struct Condition {
        std::string param;
        std::string op;  // "true", "false", ">", "<", "==", "!="
        float value = 0;
    };
    struct Transition {
        std::string from;  // "Any" for every state
        std::string to;
        std::vector<Condition> conditions;  // a trigger condition is just its name
        float exitTime = -1;                // normalised; -1: none
        float duration = 0;
    };
    std::string name;
    std::string defaultState;
    std::map<std::string, ParamType> parameters;
    std::map<std::string, std::shared_ptr<AnimationClip>> states;
    std::vector<Transition> transitions;

    static std::shared_ptr<AnimatorController> FromJson(const std::string& name, const nlohmann::json& j, std::string* error = nullptr);
    // By resource path, cached; nothing (logged) when missing or broken.
    static std::shared_ptr<AnimatorController> Load(const std::string& path);
};

struct AnimatorStateInfo {
    std::string name;
    float normalizedTime = 0;  // whole loops plus the part of the current one
    float length = 0;
    bool loop = false;
    bool IsName(const std::string& n) const { return name == n; }
};

class Animator : public CloneableBehaviour<Animator> {
public:
    std::shared_ptr<AnimatorController> runtimeAnimatorController;
    float speed = 1;
    bool updateUnscaled = false;

    void Configure(const nlohmann::json& settings) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Play(const std::string& state, int layer = -1, float normalizedTime = 0);
    // Fades to `state` over `normalizedDuration` of the current state's length.
    void CrossFade(const std::string& state, float normalizedDuration, int layer = -1, float normalizedTimeOffset = 0);
    void CrossFadeInFixedTime(const std::string& state, float seconds);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    void SetBool(const std::string& name, bool v);
    bool GetBool(const std::string& name) const;
    void SetFloat(const std::string& name, float v);
    float GetFloat(const std::string& name) const;
    void SetInteger(const std::string& name, int v);
    int GetInteger(const std::string& name) const;
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    bool HasState(const std::string& state) const;
    bool IsInTransition(int = 0) const { return fadeDuration_ > 0; }
    // Advances by `dt` seconds (the engine does this each frame).
    void Step(float dt);

private:
    void Enter(const std::string& state, float normalizedTime, float fade);
    bool Satisfied(const AnimatorController::Transition& t) const;
    const AnimationClip* Clip(const std::string& state) const;

    std::string state_, previous_;
    float time_ = 0, prevTime_ = 0;
    float fadeDuration_ = 0, fadeElapsed_ = 0;
    std::map<std::string, float> values_;
    std::map<std::string, bool> triggers_;
    bool entered_ = false;
};

// Plays named clips once or looping on the object (the older single-clip animation component).
//   { "type": "Animation", "clips": { "NumberUp": { clip } }, "playAutomatically": false }
class Animation : public CloneableBehaviour<Animation> {
public:
    std::map<std::string, std::shared_ptr<AnimationClip>> clips;
    bool playAutomatically = false;
    std::string defaultClip;

    void Configure(const nlohmann::json& settings) override;
    void Start() override;
    void Update() override;
    bool Play(const std::string& clip);
    bool Play() { return Play(defaultClip); }
    void Stop();
    bool isPlaying() const { return !playing_.empty(); }
    bool IsPlaying(const std::string& clip) const { return playing_ == clip; }

private:
    std::string playing_;
    float time_ = 0;
};

} // namespace engine
