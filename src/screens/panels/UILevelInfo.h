#pragma once
// The pre-level panel: the level number, the best score, the level's targets and the three
// pre-level booster slots (line breaker, bomb, rainbow) the player picks for the board to place
// when the level starts; a slot with none owned offers the purchase panel. Its play button (or a
// rewarded video that grants one free booster) switches to "Play" behind the loading canvas; its
// close button returns to the map (over the board of a replay, it switches to "LevelSelect").
#include "foundation/ui/BaseUIPanel.h"

#include "engine/Routine.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <array>
#include <string>
#include <vector>

class UIBuyGameBeforeItem;
class ExPanel;

class UILevelInfo : public BaseUIPanel {
public:
    // Pre-level booster kinds, also the slots' order under "SpecialItemContainer".
    enum Kind { ColRow = 0, Bomb = 1, Rainbow = 2 };
    static constexpr std::array<const char*, 3> kSlotNames{"ItemColRow", "ItemBomb", "ItemSame"};
    // From this level every slot is open, whatever the level file allows.
    static constexpr int kAllSlotsLevel = 35;
    // The slots glow from these levels on (when one is owned).
    static constexpr std::array<int, 3> kGlowLevel{12, 20, 35};
    static constexpr float kVideoStartDelay = 1.0f;
    static constexpr float kCloseDelay = 0.5f;

    engine::Ref<engine::GameObject> content;
    engine::Ref<engine::Text> textLevelNum;
    engine::Ref<engine::Text> txHighestScore;
    engine::Ref<engine::GameObject> targetItemTemplate;
    engine::Ref<engine::Transform> targetItemContainer;
    std::vector<engine::Ref<engine::GameObject>> targetItemGOList;
    engine::Ref<engine::Transform> magicSelectContainer;
    std::array<engine::Ref<engine::Text>, 3> textCounts;     // textColRowBreakerCount, textBombBreakerCount, textRainbowCount
    std::array<engine::Ref<engine::GameObject>, 3> imagePlus;  // imagePlusColRow, imagePlusBomb, imagePlusRainbow
    std::array<engine::Ref<engine::GameObject>, 3> objGlow;    // objGlowRow, objGlowBom, objGlowRainbow
    engine::Ref<engine::Button> btnPlay;
    engine::Ref<engine::Button> btnWatchVideo;
    engine::Ref<engine::Transform> transNoAdPosition;
    engine::Ref<engine::GameObject> objTitleDiffLevel;

    // Child paths of the parts the layout places (the rest are fixed).
    std::string highScorePath = "Content/TextHighScore";
    std::string targetTemplatePath = "Content/TargetContainer/TargetItem";
    std::string difficultTitlePath = "Content/TitleDifficult";

    void Configure(const nlohmann::json& settings) override;
    void OnPanelCreated() override;
    void OnPanelFirstFrame() override;
    void OnEnable() override;
    void RefreshView() override;
    void Show() override;
    void OnClose() override;
    UIType GetUIType() const override { return UIType::LevelInfo; }

    // Opens the pre-level panel of the level just loaded (nothing when one is open).
    static void Open();

    void ClosePanel() { OnClose(); }
    void OnItemClick(engine::GameObject* go);
    void OnBtnWatchVideoClick();
    void WatchVideoAds_success();
    void WatchVideoAds_failse();
    void OnPlayButton();
    void DeactiveSelf();

    // The open purchase panel, made through the registry when none is open.
    UIBuyGameBeforeItem* BuyGameBeforeItemPanel();

    // The kind of a slot by its name, -1 for any other name.
    static int KindOfSlot(const std::string& name);
    // The kind a video's draw r (0..99) grants: 0 below 70, 1 below 90, else 2.
    static int VideoKind(int r) { return r < 70 ? ColRow : r < 90 ? Bomb : Rainbow; }
    // The owned count of a kind.
    static int OwnedCount(int kind);
    // Whether the slot of a kind is open on a level, with the level file's allowed kinds.
    static bool SlotOpen(int kind, int level, const std::vector<int>& allowed);
    // Whether a switch to "Play" was started from this panel.
    bool starting() const { return starting_; }
    int level() const { return level_; }

private:
    engine::GameObject* Slot(int kind) const;
    engine::Routine IEStartPlay();
    // The play and video buttons go dead once a switch is under way.
    void BeginStart();
    void AfterVideo(bool granted);
    int LevelFromText() const;
    // "Level" and the number read as one title centred on the ribbon, whatever the number's width.
    void CentreTitle();

    engine::Ref<engine::Text> titleWord_;
    int level_ = 0;
    bool starting_ = false;
    bool closing_ = false;
    engine::Ref<ExPanel> exPanel_;
};
