#pragma once
// Pools of skeletal-animation objects by path and skin: SpineManager for the screens,
// SpriteSpineManager for the board's special pieces. SpinePoolObject, on every pooled object,
// remembers where it belongs, plays its named animations and returns it to the right pool.
#include "engine/Behaviour.h"
#include "engine/SingleInstance.h"
#include "engine/anim/Skeleton.h"

#include <deque>
#include <map>
#include <string>
#include <vector>

class SpinePools : public engine::Behaviour {
public:
    std::map<std::string, std::map<std::string, std::deque<engine::Ref<engine::GameObject>>>> pools;
    std::vector<engine::Ref<engine::GameObject>> listObjectUsing;
    std::string defaultSkinName = "default";

    // Hands out an object of that path and skin (neither activated nor attached anywhere).
    engine::GameObject* GetSpine(const std::string& path, const std::string& skin, const std::string& animation);
    void RecircleSpine(engine::GameObject* obj);
    void RecircleAllUsingSpineObject();

protected:
    virtual bool ResetsScale() const { return false; }
};

class SpineManager : public SpinePools {
public:
    static inline engine::SingleInstance<SpineManager> Instance;
    void Awake() override;
    void OnDestroy() override;
};

class SpriteSpineManager : public SpinePools {
public:
    static inline engine::SingleInstance<SpriteSpineManager> Instance;
    void Awake() override;
    void OnDestroy() override;

protected:
    bool ResetsScale() const override { return true; }
};

class SpinePoolObject : public engine::CloneableBehaviour<SpinePoolObject> {
public:
    std::string path, skin, animPlaying;
    std::string strAction_Create, strAction_Ideal;
    engine::Ref<engine::SkeletonAnimation> skeletonAnimation;
    bool inPool = false;

    void Configure(const nlohmann::json& settings) override;
    void Init(const std::string& path, const std::string& skin, const std::string& animation);
    void Recircle();
    void SetAnimation(const std::string& animName, bool loop);
    void SetAnimation();
    void SetAnimation_Create();
    void SetAnimation_Normal();
    void Start() override;
    void Update() override;

private:
    engine::SkeletonAnimation* Skeleton();
};
