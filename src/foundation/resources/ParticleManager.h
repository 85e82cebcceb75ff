#pragma once
// Pools of effect objects by resource path. Spawning takes the oldest parked object of the path or
// makes a new one; effects carrying FXSelfDestroy park themselves again after their play time.
#include "engine/Behaviour.h"
#include "engine/SingleInstance.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

class ParticleManager : public engine::Behaviour {
public:
    static inline engine::SingleInstance<ParticleManager> instance;
    // The instance: the scene's object named "ParticleManager", or a new one that survives scene loads.
    static ParticleManager* Instance();

    std::map<std::string, std::deque<engine::Ref<engine::GameObject>>> goPools;

    // destroyAfter -1 or -2: removed 5 s later (unless it goes back to its pool first).
    engine::GameObject* SpawnParticle(const std::string& path, engine::Vector3 spawnPos, engine::Transform* parent,
                                      float destroyAfter);
    void RecycleParticle(const std::string& path, engine::GameObject* go);
    // Parks one copy of a pooled effect now (while a level loads) unless one is parked already, so
    // that its first spawn reads, rasterises and builds nothing.
    void Preload(const std::string& path);
    // For an effect made anew at each use: reads its template and readies the pictures it names.
    static void PreloadArt(const std::string& path);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    size_t pendingRemovals() const { return removals_.size(); }

private:
    engine::GameObject* NewInstance(const std::string& path, engine::Vector3 spawnPos);
    struct Removal {
        engine::Ref<engine::GameObject> obj;
        float due;
    };
    std::vector<Removal> removals_;
};

// On effect templates: parks the effect in its pool after `destroyTime` seconds of play.
class FXSelfDestroy : public engine::CloneableBehaviour<FXSelfDestroy> {
public:
    std::string path;
    float destroyTime = 5;
    float timer = 0;
    void Configure(const nlohmann::json& settings) override;
    void Update() override;
};
