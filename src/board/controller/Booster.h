#pragma once
// The booster bar of a level (the scene object "Booster"): it keeps the armed booster that the
// board's next press uses, answers its booster buttons (arm, switch, disarm, or the buy popup when
// none is owned), glows the bar's own buttons and redraws the buttons when the player's data
// changes. The board reads `boosterType` and disarms the bar after a use.
#include "board/controller/BoardViews.h"

#include "engine/Behaviour.h"
#include "engine/ui/Selectable.h"

#include <string>
#include <vector>

class Board;

class Booster : public BoosterBarView {
public:
    // The booster button that armed `boosterType`, or none.
    engine::Ref<UIBoosterItemView> currentOpenBooster;
    // The bar's booster buttons; those of the scene when not set.
    std::vector<engine::Ref<UIBoosterItemView>> boosterItems;
    // The glow of each of the bar's own buttons.
    engine::Ref<engine::GameObject> fxHammer, fxBomb, fxSame;
    // The level's board (read for its swap lock); found in the scene when not set.
    engine::Ref<Board> board;
    // The bar's own buttons (optional; set by child paths in the settings).
    engine::Ref<engine::Button> btnSingleBooster, btnBombBooster, btnSameBooster;

    void Configure(const nlohmann::json& settings) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void OnBoosterClick(UIBoosterItemView* uIBoosterItem) override;
    void DeselectAllBooster();
    static void StartEffect(engine::GameObject* effect);
    static void StopEffect(engine::GameObject* effect);
    void RefreshView() override;
    void OnSingleBoosterClick();
    void OnBombBoosterClick();
    void OnSameBoosterClick();
    void SetBoosterType(BoosterType type);
    void BoostUsed();

    // The glow of a booster's own button.
    engine::GameObject* EffectOf(BoosterType type) const;

    // The level a booster opens at (the level number must be at least this); 0 for a booster that
    // is never locked.
    static int UnlockLevel(BoosterType type);
    // Whether `type` is locked on `level` (the test-levels switch lifts every lock).
    static bool LockedOn(BoosterType type, int level, bool useTestScreen);
    // Locked on the level being played: its button shows the lock, and neither it nor a key arms it.
    static bool LockedNow(BoosterType type);

private:
    void OwnButtonClick(BoosterType type);
    void OpenBuy(BoosterType type);
    void AdvanceHelp();
    bool subscribed_ = false;
    struct Paths {
        std::string fxHammer, fxBomb, fxSame;
        std::string btnSingle, btnBomb, btnSame;
    } paths_;
};
