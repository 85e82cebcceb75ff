#pragma once
// A chest button of the map. The level chest is ready once the level progress reaches its next
// target (20, 40, ... 300); the star chest once its star count reaches 20. A ready chest opens
// the prize panel and is claimed; one that is not ready opens the hint panel. Readiness is worked
// out when the map is set up.
#include "engine/Behaviour.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

class UIChest : public engine::Behaviour {
public:
    bool isBlueChest = false;
    bool toBeClaimed = false;
    engine::Ref<engine::Transform> TransUnComplete, TransComplete;
    engine::Ref<engine::Text> textChestTarget;
    engine::Ref<engine::Image> imageStarProgress;
    // Index of the level chest's current task in the record's list; -1 when all are claimed.
    int currentLevelTask = -1;

    void Configure(const nlohmann::json& settings) override;
    void Awake() override;
    void Start() override;
    void OnClick();

    int currentStar() const;
    int currentTargetLevel() const;

private:
    void ShowReady(bool ready);
    void ShowStars();
    static int FirstUnclaimedTask();
};
