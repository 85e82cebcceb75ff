/*
 * Runs a reward chest of the level map as either the level-progress chest or the star chest,
 * chosen by isBlueChest. Awake finds the child objects and starts from the shut look; Start then
 * picks the current task, writes the label and opens the chest if its goal is already met. A click
 * claims a ready chest through the player record, or shows a hint about the goal. Both paths turn
 * on toBeClaimed, which ShowReady keeps in step with the half that is visible.
 */
#include "screens/map/UIChest.h"

#include "screens/map/UISelectLevel.h"

#include "screens/panels/UIGetProps.h"
#include "screens/panels/UIGiftboxTip.h"

#include "data/level/Configure.h"
#include "data/player/GameDataManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/ui/Selectable.h"
#include "foundation/ui/UIManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace {
// Can be null, so each caller tests it before use.
GameDataManager* Data() { return GameDataManager::Instance.get(); }
}

void UIChest::Configure(const nlohmann::json& s) { isBlueChest = s.value("isBlueChest", isBlueChest); }

void UIChest::Awake() {
    if (auto* b = GetComponent<engine::Button>()) b->onClick.AddListener([this] { OnClick(); });
    TransUnComplete = engine::Ref<engine::Transform>(transform()->Find("UnComplete"));
    TransComplete = engine::Ref<engine::Transform>(transform()->Find("Complete"));
    // Gives both halves and the flag a known state, whatever the template left active.
    ShowReady(false);
    if (engine::Transform* t = transform()->Find("UnComplete/Text")) textChestTarget = engine::Ref<engine::Text>(t->GetComponent<engine::Text>());
    if (!isBlueChest)
        if (engine::Transform* t = transform()->Find("UnComplete/ImageStarProgress"))
            imageStarProgress = engine::Ref<engine::Image>(t->GetComponent<engine::Image>());
}

// Depends on the order of the record's list: with the first two tasks claimed it returns 2. A
// missing record gives -1 too, the same answer as having nothing left to claim.
int UIChest::FirstUnclaimedTask() {
    if (!Data()) return -1;
    const auto& tasks = Data()->PlayerLevelTaskData();
    for (size_t i = 0; i < tasks.size(); ++i)
        if (!tasks[i].claimed) return static_cast<int>(i);
    return -1;
}

int UIChest::currentStar() const { return Data() ? Data()->PlayerStarTaskData().currentStar : 0; }

int UIChest::currentTargetLevel() const {
    // 0 stands for "no target"; the size test below gives the same answer if the list is shorter
    // than the stored index.
    if (!Data() || currentLevelTask < 0) return 0;
    const auto& tasks = Data()->PlayerLevelTaskData();
    return static_cast<size_t>(currentLevelTask) < tasks.size() ? tasks[static_cast<size_t>(currentLevelTask)].targetLevel : 0;
}

void UIChest::ShowReady(bool ready) {
    if (TransUnComplete) TransUnComplete->gameObject()->SetActive(!ready);
    if (TransComplete) TransComplete->gameObject()->SetActive(ready);
    toBeClaimed = ready;
}

void UIChest::ShowStars() {
    int stars = currentStar();
    if (textChestTarget) textChestTarget->text = std::to_string(stars) + "/" + std::to_string(Configure::ChestStarTargetAmount);
    // The casts avoid an integer division, which would give 0 until the goal is met. With a goal
    // of 20, 5 stars fill 0.25; 25 stars fill 1.0 while the label still reads 25/20.
    if (imageStarProgress)
        imageStarProgress->fillAmount = std::clamp(static_cast<float>(stars) / static_cast<float>(Configure::ChestStarTargetAmount), 0.0f, 1.0f);
}

void UIChest::Start() {
    // The level chest goes on in every world: a record made in the first world gets the tasks of
    // the world its progress is in.
    if (isBlueChest && Data()) {
        // Progress 300 gives world 0 and tasks up to level 300; 301 gives world 1 and tasks up to
        // 600. The max keeps a progress of 0 in world 0.
        const int world = (std::max(Data()->LevelProgress(), 1) - 1) / UISelectLevel::LEVEL_ON_WORLD;
        Data()->AddLevelTasksThrough((world + 1) * UISelectLevel::LEVEL_ON_WORLD);
    }
    // Must follow the call that adds tasks, or a task just added would not be found.
    currentLevelTask = FirstUnclaimedTask();
    if (isBlueChest) {
        // With every task claimed the label keeps the template's text and the chest stays shut.
        if (currentLevelTask < 0) return;
        int target = currentTargetLevel();
        if (textChestTarget) textChestTarget->text = std::to_string(target);
        if (Data() && Data()->LevelProgress() >= target) ShowReady(true);
    } else {
        ShowStars();
        if (currentStar() >= Configure::ChestStarTargetAmount) ShowReady(true);
    }
}

void UIChest::OnClick() {
    if (!UIManager::Instance) return;
    if (toBeClaimed) {
        engine::GameObject* panel = UIManager::Instance->ShowAndGetPanel(UIType::GetProps);
        if (!panel) return;
        if (auto* props = panel->GetComponent<UIGetProps>()) {
            props->amount = 1;
            props->propType = isBlueChest ? UIGetProps::PropType::BlueChest : UIGetProps::PropType::RedChest;
        }
        ShowReady(false);
        if (isBlueChest) {
            // The record is told the target level, not the index. The claim has to come before the
            // search below, which would otherwise find the same task again.
            if (Data()) Data()->ClaimLevelTask(currentTargetLevel());
            // The old task stays current when none is left.
            if (int next = FirstUnclaimedTask(); next >= 0) currentLevelTask = next;
            if (textChestTarget) textChestTarget->text = std::to_string(currentTargetLevel());
        } else {
            if (Data()) Data()->ClaimStarTask(Configure::ChestStarTargetAmount);
            ShowStars();
        }
        return;
    }
    // The level chest with every task claimed has nothing to point at.
    if (isBlueChest && currentLevelTask < 0) return;
    engine::GameObject* panel = UIManager::Instance->ShowAndGetPanel(UIType::GiftboxTip);
    if (!panel) return;
    if (auto* tip = panel->GetComponent<UIGiftboxTip>()) {
        if (isBlueChest)
            tip->SetBlue(currentTargetLevel());
        else
            tip->SetRed();
    }
}

ENGINE_REGISTER_COMPONENT(UIChest)
