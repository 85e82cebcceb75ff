#pragma once
// The popup that shows the level's targets as the level starts: it drops in from above, stays a
// moment, slides out to the side and switches itself off, 2.9 s in all. A script on an object of
// the play scene, from the template "Prefabs/PlayScene/UIPopupTarget"; its parts are named by
// child paths in the template's settings.
#include "board/controller/BoardViews.h"

#include "engine/tween/Tween.h"

#include <string>
#include <vector>

class UIPopupTarget : public UIPopupTargetView {
public:
    static constexpr float kDropDelay = 0.5f;
    static constexpr float kDrop = 0.7f;
    static constexpr float kStay = 0.7f;
    static constexpr float kSlide = 0.5f;
    static constexpr float kAfterSlide = 0.5f;
    static constexpr float kDuration = kDropDelay + kDrop + kStay + kSlide + kAfterSlide;

    engine::Ref<engine::Transform> content;
    engine::Ref<engine::Transform> targetContainer;
    engine::Ref<engine::GameObject> targetItemUIPrefab;
    std::vector<engine::Ref<engine::GameObject>> targetItems;
    engine::Ref<engine::Transform> startPosTrans;
    engine::Ref<engine::Transform> endPosTrans;
    engine::Ref<engine::Transform> outPosTrans;

    void Configure(const nlohmann::json& settings) override;
    void Awake() override;

    void Show() override;
    void Init();

private:
    std::string contentPath_ = "Content", containerPath_ = "Content/Container", rowPath_ = "Content/Row";
    std::string startPath_ = "StartPos", endPath_ = "EndPos", outPath_ = "OutPos";
    engine::SequencePtr sequence_;
};
