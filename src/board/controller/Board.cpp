/*
 * Keeps the board's running numbers (score, moves, time, magic charge, flying items) and answers
 * questions about cell positions, targets and refill bags. The setters do more than store: they
 * tell the UI, start the magic charge or look for matches, so writing a field directly skips those
 * effects. Level data is read through the shared LevelLoader, and the queries here cope with its
 * absence. The two refill bags are filled on first use and then handed out by reference.
 */
#include "board/controller/Board.h"

#include "board/pieces/Item.h"
#include "board/pieces/Node.h"
#include "data/level/Configure.h"
#include "data/level/LevelLoader.h"
#include "foundation/events/Messenger.h"

#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <nlohmann/json.hpp>

using engine::Vector3;

ENGINE_REGISTER_COMPONENT(Board)

namespace {
// Erases the references that have gone null and counts the rest, so asking for a count changes the
// list. Don't call it while iterating over that same list.
template <class T> int CountLive(std::vector<engine::Ref<T>>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](const engine::Ref<T>& r) { return !r; }), list.end());
    return static_cast<int>(list.size());
}
} // namespace

Board::Board() = default;

// An absent key leaves the field as it was. For the five numbers a value of the wrong type, such
// as a string, throws; the three settings below are skipped instead when their type is wrong.
void Board::Configure(const nlohmann::json& settings) {
    nodeSize = settings.value("nodeSize", nodeSize);
    speed = settings.value("speed", speed);
    gravity = settings.value("gravity", gravity);
    itemArriveDistance = settings.value("itemArriveDistance", itemArriveDistance);
    bombDestroyAfterTime = settings.value("bombDestroyAfterTime", bombDestroyAfterTime);
    if (auto it = settings.find("fMagicHammerPosOffset"); it != settings.end() && it->is_array() && it->size() >= 2)
        fMagicHammerPosOffset = {(*it)[0].get<float>(), (*it)[1].get<float>(), 0};
    if (auto it = settings.find("giftboxSpawnPoint"); it != settings.end() && it->is_string()) giftboxSpawnPath = it->get<std::string>();
    if (auto it = settings.find("uiCamera"); it != settings.end() && it->is_string()) uiCameraName = it->get<std::string>();
}

// Returns null both when no collider lies under the pointer and when the object hit has no Item.
Item* Board::PickItemThroughUICamera() const {
    // A camera gone since the set-up leaves the main one.
    const engine::CameraView view = uiCamera ? uiCamera->View() : engine::Camera::MainView();
    const engine::Vector3 world = view.ScreenToWorld(engine::Input::mousePosition());
    engine::BoxCollider2D* hit = engine::Physics2D::OverlapPoint({world.x, world.y});
    return hit ? hit->gameObject()->GetComponent<Item>() : nullptr;
}

void Board::SetScore(int value) {
    _score = value;
    if (topUI) topUI->UpdateScoreAmount(value);
}

void Board::SetMoveLeft(int value) {
    moveLeft = value;
    Messenger::Broadcast("UI_Refresh");
}

void Board::SetTimeLeft(int value) {
    timeLeft = value;
    Messenger::Broadcast("UI_Refresh");
}

// While a charge is running, points pile up in chargePoint without starting a second coroutine.
void Board::SetChargePoint(int value) {
    const int old = chargePoint;
    const int need = MagicChargeNeed;
    chargePoint = value;
    if (need > 0 && value >= need && !_inMagicCharging) {
        // The points past the need stay for the next fill.
        chargePoint = value - need;
        StartCoroutine(MagicChargeCompleteCoroutine());
    }
    // The bar gets the raw gain, not the remainder kept above: with a need of 20, going from 18 to
    // 23 leaves 3 points but adds 0.25. The test on need also prevents a division by zero.
    if (need > 0 && bottomUI)
        bottomUI->magicToolProgressFillAmountAdd += static_cast<float>(value) / need - static_cast<float>(old) / need;
}

// Every call with zero or less searches for matches again, even if the count was already zero.
void Board::SetFlyingItem(int value) {
    flyingItem = value;
    if (value <= 0) FindMatches();
}

int Board::DestroyingItem() { return CountLive(listDestroyingItem); }
int Board::DroppingItem() { return CountLive(DroppingItemList); }

LevelLoader* Board::levelLoader() const { return LevelLoader::Instance.get(); }

int Board::NodeOrder(int i, int j) const { return j + i * Column(); }

// Centres the grid on the origin with row 0 at the top. With 9 rows, 9 columns and nodeSize 1,
// cell (0, 0) lies at (-4, 4) and cell (8, 8) at (4, -4).
Vector3 Board::NodeLocalPosition(int i, int j) const {
    const float rows = static_cast<float>(Row()), cols = static_cast<float>(Column());
    return {nodeSize * j + nodeSize * (1 - cols) / 2, nodeSize * (rows - 1) / 2 - nodeSize * i, 0};
}

// Null entries and amounts of zero or below count as complete, as does having no level.
bool Board::IsAllTargetComplete() const {
    LevelLoader* level = levelLoader();
    if (!level) return true;
    return std::none_of(level->gameTargetData.begin(), level->gameTargetData.end(),
                        [](const GameTargetPtr& t) { return t && t->amount > 0; });
}

bool Board::IsTargetsComplete() {
    if (!gameTargets && levelLoader()) gameTargets = &levelLoader()->gameTargetData;
    if (!gameTargets) return true;
    return std::none_of(gameTargets->begin(), gameTargets->end(), [](const GameTargetPtr& t) { return t && t->amount > 0; });
}

void Board::AddScore(int addAmount) {
    SetScore(score() + addAmount);
    if (topUI && targetScore != 0) topUI->SetPercent(static_cast<float>(score()) / static_cast<float>(targetScore));
}

// Lowers the field without SetMoveLeft, so no "UI_Refresh" goes out; only topUI hears of it.
void Board::DecreaseMoveLeft() {
    --moveLeft;
    if (topUI) topUI->DecreaseMoves();
}

// Ignores the amount left, so a target already met still counts.
bool Board::HasTarget(Orvantis::GameTargetType t) const {
    LevelLoader* level = levelLoader();
    return level && std::any_of(level->gameTargetData.begin(), level->gameTargetData.end(),
                                [t](const GameTargetPtr& g) { return g && g->type == t; });
}

// Refill bags.

const std::vector<ItemType>& Board::ItemTypeGenerateRatioList() {
    if (state == GameState::BonusTime) return itemTypeGenerateRatioBounusList;
    if (ratioListBuilt_) return itemTypeGenerateRatioList;
    ratioListBuilt_ = true;
    itemTypeGenerateRatioList.clear();
    LevelLoader* level = levelLoader();
    if (!level) return itemTypeGenerateRatioList;
    itemTypeGenerateRatioList = level->RefillBag(HasTarget(Orvantis::GameTargetType::Cat));
    return itemTypeGenerateRatioList;
}

const std::vector<ItemType>& Board::ItemTypeGenerateRatioEggList() {
    if (state == GameState::BonusTime) return itemTypeGenerateRatioBounusList;
    if (eggListBuilt_) return itemTypeGenerateRatioEggList;
    eggListBuilt_ = true;
    itemTypeGenerateRatioEggList.clear();
    LevelLoader* level = levelLoader();
    if (!level) return itemTypeGenerateRatioEggList;
    const int c = level->ColorCount;
    // Five rounds give each listed colour five base copies, whatever its weight, unless that is
    // -1. Four such colours make 20 entries before the weighted copies are added below.
    for (int n = 0; n < 5; ++n)
        for (int k = 0; k < c && k < 6; ++k) {
            const int* w = level->ratioEggDict.find("radio_color_" + std::to_string(k));
            if (w && *w != -1) itemTypeGenerateRatioEggList.push_back(ItemKinds::CookieOf(k + 1));
        }
    const bool catLevel = HasTarget(Orvantis::GameTargetType::Cat);
    for (const auto& [key, weight] : level->ratioEggDict) {
        LevelModel::AppendRatioCopies(itemTypeGenerateRatioEggList, key, weight, catLevel);
    }
    return itemTypeGenerateRatioEggList;
}
