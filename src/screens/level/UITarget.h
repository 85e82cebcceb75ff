#pragma once
// The target list of a level: one row per target of the level model (its icon and the count still
// to collect, a check mark once done), placed left to right under "ItemContainer". The board's
// collection code redraws it from the model's amounts, lowers a row's count by one as each flying
// marker lands, and asks where a row is (the markers' goal). A script on an object of the play
// scene, from the template "Prefabs/PlayScene/UITarget".
//
// A row has two counts: the model's amount, which falls as soon as something counts, and the
// landing count, which falls as markers land. Rows of targets whose markers fly always show the
// landing count, so a redraw in the middle of a flight never shows a number that a later landing
// would raise again; the other rows show the model's amount.
#include "board/controller/BoardViews.h"

#include "engine/assets/Assets.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class LevelModel;

class UITarget : public UITargetView {
public:
    static inline const std::string kTargetItemPath = "Prefabs/UI/TargetItem";

    engine::Ref<engine::GameObject> itemContainer;
    std::shared_ptr<engine::Asset> targetItemUIPrefab;
    std::vector<engine::Ref<engine::GameObject>> targetItems;
    std::map<const GameTarget*, engine::Ref<engine::GameObject>> typeGoDict;
    std::map<const GameTarget*, engine::Ref<engine::Text>> dictTargetText;
    std::map<const GameTarget*, int> dictTargetCount;
    float itemSize = 45;
    float itemSpace = 19;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    bool hide = false;
    bool bIsUpdatingTarget = false;

    void Configure(const nlohmann::json& settings) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void Init() override;
    void UpdateTargetAmount() override;
    void UpdateTargetAmount(const GameTarget& target) override;
    // The centre of the row, in the world the board's camera shows (markers fly there).
    engine::Vector3 GetTargetItemPosition(const GameTarget& wantTarget) const override;
    // "TargetLeft_" and each target's amount followed by "_" (the failed panel's analytics).
    std::string getTargetLeft() const;
    void Hide() { hide = true; }

    static std::string TargetLeftText(const LevelModel& level);
    // The count a row shows when the list is redrawn.
    int ShownCount(const GameTarget& target) const;

private:
    // Shows the check mark in place of the counter, once.
    static void MarkComplete(engine::GameObject* row, engine::Text* counter);
    // The targets the rows were built for, held so that their keys stay theirs.
    std::vector<GameTargetPtr> targets_;
    mutable std::mutex countLock_;
    // Where the middle of the rows goes, the container's place in the template.
    // The container's anchored place in the template (anchored to the top of the canvas, so that
    // it stays in the top strip whatever the window's shape).
    engine::Vector2 containerHome_{};
};
