#pragma once
// The gift box the board places on the bottom bar's gift box spot; the bar opens it once its video
// was watched. A touch on the box itself does nothing.
#include "board/controller/BoardViews.h"

#include "engine/anim/Skeleton.h"

#include <string>

class GiftBox : public GiftBoxView {
public:
    engine::Ref<engine::SkeletonAnimation> sa;
    std::string animName = "animation3_3";

    void Configure(const nlohmann::json& settings) override;
    void Awake() override;
    void OnClick() override;
    void OnComplete(engine::TrackEntry* entry);
    // Opened already (the opening runs or ran).
    bool opened() const { return opened_; }

private:
    bool opened_ = false;
};
