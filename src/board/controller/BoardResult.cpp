// What ends a level or moves it toward its end: the result check every 2 s, the collect pass of
// cats, the one-second level timer of timed levels, the level-complete and level-failed
// sequences, and the counting of destroyed pieces and cleared layers toward the targets.
#include "board/controller/Board.h"
#include "board/pieces/Item.h"
#include "board/pieces/Node.h"
#include "board/pieces/Overlays.h"
#include "board/pieces/SpriteView.h"
#include "data/level/Configure.h"
#include "data/level/LevelLoader.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/util/Yielders.h"

#include "engine/Log.h"

#include <algorithm>

using Orvantis::GameTargetType;

namespace {
void Lower(GameTarget& t) {
    if (t.amount > 0) --t.amount;
}
} // namespace

void Board::MissionResultCheck() {
    if (state == GameState::BonusTime || state == GameState::GameFailed || state == GameState::GameWin) return;
    if (moveLeft <= 0) {
        listFlyingCollectableItem.erase(std::remove_if(listFlyingCollectableItem.begin(), listFlyingCollectableItem.end(),
                                                       [](const engine::Ref<engine::GameObject>& g) { return !g; }),
                                        listFlyingCollectableItem.end());
        if (!listFlyingCollectableItem.empty() || !DroppingItemList.empty() || !listDestroyingItem.empty() ||
            FlyingItem() > 0 || HasItemCanFill() || inRainbowDestroy())
            return;
        if (IsLevelComplete()) StartCoroutine(OnLevelComplete());
        else StartCoroutine(OnLevelFailed());
        return;
    }
    if (DestroyingItem() > 0 || !IsLevelComplete()) return;
    StartCoroutine(OnLevelComplete());
}

bool Board::CollectCollectable() {
    LevelLoader* level = levelLoader();
    if (!level) return false;
    auto isCat = [](const GameTargetPtr& t) { return t && t->type == GameTargetType::Cat; };
    if (std::none_of(level->gameTargetData.begin(), level->gameTargetData.end(), isCat)) return false;
    std::vector<std::pair<engine::Ref<Item>, GameTargetPtr>> collected;
    for (const auto& cell : nodes) {
        Item* p = cell ? cell->item() : nullptr;
        if (!p || !p->IsCollectable() || p->dropping || p->swapping || !p->node) continue;
        const CellPos here{p->node->i, p->node->j};
        const bool atExit = level->mapExitData.empty()
                                ? p->node->i == level->row - 1
                                : std::find(level->mapExitData.begin(), level->mapExitData.end(), here) != level->mapExitData.end();
        if (!atExit) continue;
        for (auto& t : level->gameTargetData) {
            if (!isCat(t) || t->color != p->color || p->destroying) continue;
            collected.emplace_back(p, t);
            p->Destroy(true, true);
        }
    }
    FindMatches();
    if (collected.empty()) return false;
    for (auto& [piece, target] : collected) {
        if (AudioManager::Instance) AudioManager::Instance->PlaySound("Sound/sound_clear_collectable");
        if (target->amount > 0) {
            --target->amount;
            // The repeated pass ends the level once it is won; the end-of-turn counter is left to
            // the copies that hold it, so it never goes below 0.
            if (IsLevelComplete()) {
                FindMatches();
                InvokeRepeating("FindMatches", 0.5f, 0.5f);
            }
        }
        // The marker's flight to the target list comes with target collection; the list is redrawn
        // at once.
        if (targetUI) targetUI->UpdateTargetAmount();
        checkMissionResultTimer = 0;
    }
    return true;
}

void Board::TimeModeTimer() {
    if (stopTimer) return;
    if (timeLeft > 0) {
        SetTimeLeft(timeLeft - 1);
        if (timeLeft > 0) {
            if (topUI) topUI->UpdateTime(timeLeft);
            return;
        }
    }
    stopTimer = true;
    state = GameState::GameFailed;
    if (outofmoveUI) outofmoveUI->ShowNoMoreTime();
    if (topUI) topUI->UpdateTime(timeLeft);
}

engine::Routine Board::OnLevelComplete() {
    bool special = false;
    for (const auto& cell : nodes)
        if (Item* p = cell && cell->CanStoreItem() ? cell->item() : nullptr; p && (p->IsBreaker() || p->IsCookieRainbow()))
            special = true;
    if (moveLeft < 0 && !special) {
        state = GameState::GameWin;
        co_await Yielders::GetWaitForSeconds(1.5f);
        if (winUI) winUI->Show();
        co_return;
    }
    stopTimer = true;
    state = GameState::BonusTime;
    if (LevelLoader* level = levelLoader()) level->ColorCount = 6;
    if (AudioManager::Instance) AudioManager::Instance->PlaySound("Sound/word_missioncompleted");
    co_await Yielders::GetWaitForSeconds(2.5f);
    StartCoroutine(BonusTime());
}

engine::Routine Board::OnLevelFailed() {
    state = GameState::GameFailed;
    co_await Yielders::GetWaitForSeconds(0.1f);
    SetSwapLock(false);
    if (outofmoveUI) outofmoveUI->Show();
}

void Board::CollectItem(Item* item) {
    LevelLoader* level = levelLoader();
    if (!item || !level) return;
    bool redraw = false;
    for (auto& t : level->gameTargetData) {
        if (!t) continue;
        bool counts = false;
        switch (t->type) {
        case GameTargetType::Cookie:
            counts = (item->IsFruit() || item->IsEgg() || item->IsTimebomb() || item->IsButterfly()) && item->color == t->color;
            break;
        case GameTargetType::Stone: counts = item->type == ItemType::Stone1Layer; break;
        case GameTargetType::HardStone: counts = item->IsHardStone() && item->layerNumber == 0; break;
        case GameTargetType::MoveStaticStone: counts = item->type == ItemType::MoveStaticStone1; break;
        case GameTargetType::Coconut: counts = item->type == ItemType::Coconut1Layer; break;
        case GameTargetType::Chocolate: counts = item->IsChocolate() && item->layerNumber == 1; break;
        case GameTargetType::Firefly: counts = item->IsFireflyBox(); break;
        case GameTargetType::Bomb: counts = item->IsBombBreaker(); break;
        case GameTargetType::Line: counts = item->IsColOrRowBreaker(); break;
        case GameTargetType::Same: counts = item->IsCookieRainbow(); break;
        case GameTargetType::Cat: counts = item->IsCat() && item->color == t->color; break;
        default: break;
        }
        if (!counts) continue;
        Lower(*t);
        redraw = true;
    }
    // The sprite's flight to the target list comes with target collection; until then the list is
    // redrawn at once and the result timer restarts as a finished flight does.
    if (redraw) {
        if (targetUI) targetUI->UpdateTargetAmount();
        checkMissionResultTimer = 0;
    }
}

void Board::CollectJelly(Jelly* jelly) {
    LevelLoader* level = levelLoader();
    if (!level) return;
    const bool last = jelly && jelly->type == JellyType::Jelly1;
    for (auto& t : level->gameTargetData) {
        if (!t) continue;
        if (t->type == GameTargetType::Bear) {
            if (level->bearLayerData.empty()) break;
            for (auto& bear : level->bearLayerData) {
                if (bear.type == "0" || bear.type == "1" || bear.type == "2" || bear.cleared || bear.nodes.empty()) continue;
                if (std::any_of(bear.nodes.begin(), bear.nodes.end(), [](const engine::Ref<Node>& n) { return n && n->jelly; }))
                    continue;
                bear.cleared = true;
                if (AudioManager::Instance) AudioManager::Instance->PlaySound("Sound/sound_clear_bear");
                if (bear.bearGameObject) engine::Destroy(bear.bearGameObject.get());
                // The bear's flight comes with target collection; it counts at once.
                Lower(*t);
                if (targetUI) targetUI->UpdateTargetAmount();
            }
        } else if (t->type == GameTargetType::Jelly && last) {
            Lower(*t);
            if (targetUI) targetUI->UpdateTargetAmount();
        }
    }
}

void Board::CollectLock(Lock* lock) {
    LevelLoader* level = levelLoader();
    if (!level || !lock || lock->type != LockType::Lock1) return;
    for (auto& t : level->gameTargetData)
        if (t && t->type == GameTargetType::Lock && t->amount > 0) --t->amount;
    if (targetUI) targetUI->UpdateTargetAmount();
}

void Board::CollectOil(Oil* oil) {
    LevelLoader* level = levelLoader();
    if (!level || !oil || oil->type != OilType::Oil1) return;
    for (auto& t : level->gameTargetData)
        if (t && t->type == GameTargetType::Oil && t->amount > 0) --t->amount;
    if (targetUI) targetUI->UpdateTargetAmount();
    if (IsLevelComplete()) InvokeRepeating("FindMatches", 0.5f, 0.5f);
}

bool Board::IsLevelComplete() {
    LevelLoader* level = levelLoader();
    if (level && level->ColorCount == 5) {
        const bool s5Target = std::any_of(level->gameTargetData.begin(), level->gameTargetData.end(),
                                          [](const GameTargetPtr& t) { return t && t->amount > 0 && t->itemType == ItemType::Cookie6; });
        if (s5Target && GetItemCountInBoard(ItemType::Cookie6) == 0) level->ColorCount = 6;
    }
    return IsAllTargetComplete();
}

bool Board::HasItemCanFill() {
    for (const auto& cell : nodes)
        if (Item* p = cell ? cell->item() : nullptr; p && p->Movable() && !p->dropping && p->GetNextNodeContainer()) return true;
    return false;
}

bool Board::IsTargetFotclotheExist() const { return HasTarget(GameTargetType::Footcloth); }

std::vector<Item*> Board::CheckTimebombTimeOver() const {
    std::vector<Item*> out;
    for (const auto& cell : nodes)
        if (Item* p = cell ? cell->item() : nullptr; p && p->IsTimebomb() && p->timebombNumber <= 0) out.push_back(p);
    return out;
}

std::vector<Item*> Board::GetMonstersArriveTop() const {
    std::vector<Item*> out;
    for (int j = 0; j < Column(); ++j) {
        for (int i = 0; i < Row(); ++i) {
            Node* cell = GetNode(i, j);
            if (!cell || !cell->CanStoreItem()) continue;
            if (Item* p = cell->item(); p && p->IsMonster()) out.push_back(p);
            break;
        }
    }
    return out;
}

void Board::UpdateTimebomb() {
    for (const auto& cell : nodes) {
        Item* p = cell ? cell->item() : nullptr;
        if (!p || !p->IsTimebomb() || p->timebombNumber <= 0) continue;
        --p->timebombNumber;
        // The counter's digit sits on the bomb's frame.
        if (engine::Transform* num = p->transform()->Find("timer_bomb/bomb_timer_frame/num"))
            SpriteView::Of(num->gameObject())->path = Configure::timebombNumberPrefix + std::to_string(std::max(0, p->timebombNumber));
    }
}

bool Board::WaitForRoadMove() {
    for (const auto& road : roads)
        for (const auto& cell : road)
            if (Item* p = cell ? cell->item() : nullptr; p && (p->swapping || p->destroying)) return true;
    return false;
}
