#pragma once
// One booster button of the level's booster bar (hammer, bomb or same-colour): it shows how many
// of its booster the player owns, stays locked on early levels, arms its booster through the bar
// and offers a buy button when none is owned. Its parts are found by child path when it is made.
#include "board/controller/BoardViews.h"

#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <string>

class Booster;

// The booster bar that holds `from` (its nearest parent with one), else the scene's.
Booster* FindBoosterBar(const engine::GameObject* from);

class UIBoosterItem : public UIBoosterItemView {
public:
    engine::Ref<Booster> boosterScript;
    engine::Ref<engine::Button> btnBoost;
    engine::Ref<engine::Button> btnBuy;
    engine::Ref<engine::GameObject> btn;
    engine::Ref<engine::Text> textAmount;
    engine::Ref<engine::Image> imageItem;
    engine::Ref<engine::Image> imageLock;
    engine::Ref<engine::Animator> imgAnim;
    bool boosterOpened = false;
    int amount = 0;

    // The booster bar's lock rule (Booster::UnlockLevel, Booster::LockedOn), which the keys obey too.
    static int UnlockLevel(BoosterType type);
    static bool LockedOn(BoosterType type, int level, bool useTestScreen);

    void Configure(const nlohmann::json& settings) override;
    void Awake() override;
    void Start() override;

    void OnBoost();
    void OnBuy();
    void RefreshView() override;
    void Select() override;
    void Deselect() override;

    // Locked on this level (what a press and the buy button go by).
    bool Locked() const;

private:
    std::string effectPath_ = "Effect";
};
