#pragma once
// The world map: a world view (one card per world of 300 levels, swiped one card at a time) and
// a page view (the current world's pages of 25 level buttons, swiped one page at a time). A world
// card opens its page view; the return button goes back to the world view, then to "Splash".
// The map reopens where the player left it (the last played level's world and page).
#include "screens/map/UILevelItem2.h"

#include "engine/Behaviour.h"
#include "engine/render/Sprite.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"

#include <memory>
#include <set>
#include <string>
#include <vector>

struct BigLevelInfo {
    std::string Name;
    std::string SpineSkinName;
};

class UISelectLevel : public engine::Behaviour {
public:
    static constexpr int LEVEL_ON_WORLD = 300;
    static constexpr int LEVEL_ON_PAGE = 25;
    // A swipe moves a strip by one card or page, whatever the interval fields say.
    static constexpr float kSwipeMove = 530;
    static constexpr float kSwipeTime = 0.3f;
    static constexpr float kSwipeThreshold = 10;
    static constexpr float kRefreshDelay = 0.1f;
    static inline const std::string kStartScene = "Splash";

    int bigLevelNum = 0;
    bool inDrag = false;
    bool m_bIsSetSmallLevelGroup = false;
    std::vector<engine::Ref<UILevelItem2>> levelItems;
    std::vector<engine::Ref<engine::GameObject>> listBigLevelGameObjects;
    engine::Vector3 smallLevelContentOriginPosition{};
    float bigLevelContentPositionInterval = 530;
    float smallLevelContentPositionInterval = 530;

    engine::Ref<engine::GameObject> levelGroupGo, smallLevelGroupGo;
    engine::Ref<engine::RectTransform> levelGroupContent, smallLevelGroupContent;
    std::string bigLevelPrefab, levelDotGoTemplate, uiLevelItemPrefabNew;
    engine::Ref<engine::Transform> bigLevelDotContainer;
    std::vector<std::shared_ptr<engine::Sprite>> groupNames, groupImages;
    std::vector<BigLevelInfo> bigLevelInfos;
    std::vector<engine::Ref<engine::Image>> levelGroupDots, smallLevelGroupDots;
    engine::Ref<engine::GameObject> objImgActiveDotlevelGroup, objImgActiveDotSmallLevel, objMaskLimit;
    engine::Ref<engine::Text> txtCointCount;
    engine::Ref<engine::InputField> inputField;
    engine::Ref<engine::Button> btnGo, btnReturn;

    int CurLevelGroupIndex() const { return curLevelGroupIndex_; }
    // Also written to the preference "CurLevelGroupIndex" (nothing reads it back).
    void SetCurLevelGroupIndex(int value);
    int CurSmallGroupIndex() const { return curSmallGroupIndex_; }
    void SetCurSmallGroupIndex(int value);
    engine::Vector3 SmallLevelGroupContentLocalPosition() const;
    engine::Vector3 BigLevelGroupContentLocalPosition() const;
    // Pages in the page strip.
    int PageCount() const;
    bool pageViewShown() const;

    void Configure(const nlohmann::json& settings) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void RefreshMap();
    void UpdateMapUI();
    void RefreshView();
    engine::Vector3 GetBigLevelContentPos(int levelNum);
    engine::Vector3 GetSmallLevelContentPos(int levelNum);
    void SetInitialPositionSmallLevelGroup();

    void OnLevelGroupClick();
    void OnLevelGroupDrag(engine::GameObject* go, engine::PointerEventData& eventData);
    void OnSmallLevelGroupDrag(engine::GameObject* go, engine::PointerEventData& eventData);
    void OnBtnReturn();
    void OnBtnGoClick();
    void OnChange(const std::string& text);
    void OnBtnStarChestClick();
    void OnBtnToonChestClick();

    // The swipe tests, without moving anything: -1 refused quietly, 0 edge marker, 1 moves.
    enum class SwipeResult { Ignored, Edge, Moves };
    SwipeResult PageSwipeResult(float dx) const;
    SwipeResult WorldSwipeResult(float dx) const;

private:
    void SetupLevelGroup();
    void SetupSmallLevelGroup();
    void BuildLevelButtons(bool forwardDrags);
    void DestroyLevelButtons();
    void HookPageDrags();
    void PlaceWorldMarker();
    void PlacePageMarker();
    void ShowPageDots();
    void ShowEdgeMarker(float scaleX);
    void SetWorldLock(int world);
    static void ShowOnly(engine::RectTransform* strip, int current, int leaving = -1);
    int LevelsInWorld(int world) const;
    int TotalLevels() const;
    engine::Routine IERefreshMap();

    int curLevelGroupIndex_ = 0;
    int curSmallGroupIndex_ = 0;
    bool refreshSubscribed_ = false;
    std::set<const engine::GameObject*> hookedPages_;
};
