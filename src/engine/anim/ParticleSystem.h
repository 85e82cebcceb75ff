#pragma once
// A stand-in for particle effects: an emitter of sprites that fly out, fall, shrink and fade.
//   { "type": "ParticleSystem", "duration": 1, "looping": false, "playOnAwake": true,
//     "startLifetime": 0.6, "startSpeed": 3, "startSize": 0.4, "endSize": 0.1,
//     "startColor": "#ffd24a", "endColor": "#ffd24a00", "gravity": 4, "rate": 0, "burst": 12,
//     "spread": 360, "sprite": "Textures/Effects/spark", "sortingLayer": "FX", "sortingOrder": 5 }
#include "engine/Behaviour.h"
#include "engine/render/Renderer.h"

#include <random>
#include <vector>

namespace engine {

class ParticleSystem : public CloneableBehaviour<ParticleSystem>, public FrameContributor {
public:
    struct MainModule {
        float duration = 1;
        bool loop = false;
        bool playOnAwake = true;
        float startLifetime = 1;
        float startSpeed = 2;
        float startSize = 0.3f;
        float endSize = 0.3f;
        Color startColor = Color::white();
        Color endColor{1, 1, 1, 0};
        float gravity = 0;
        int maxParticles = 200;
    } main;
    float rate = 10;     // particles a second while emitting
    int burst = 0;       // particles at the start of each cycle
    float spread = 360;  // degrees around "up"
    std::shared_ptr<Sprite> sprite;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    void Configure(const nlohmann::json& settings) override;
    void OnEnable() override;
    void Update() override;
    void SubmitTo(DrawContext& ctx) override;

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, bool clear = false);
    void Pause(bool withChildren = true);
    void Clear(bool withChildren = true);
    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return paused_; }
    bool isEmitting() const { return playing_ && !paused_ && (main.loop || time_ < main.duration); }
    bool isStopped() const { return !playing_ && particles_.empty(); }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    float time() const { return time_; }
    // Advances by `dt` seconds (the engine does this each frame).
    void Simulate(float dt);

private:
    struct Particle {
        Vector3 pos, vel;
        float age, life;
    };
    void Emit(int n);
    template <class F> void ForChildren(F&& f);
    std::vector<Particle> particles_;
    bool playing_ = false, paused_ = false;
    float time_ = 0, carry_ = 0;
    bool burstDone_ = false;
    std::mt19937 rng_{1234};
};

} // namespace engine
