// What ends a level or moves it toward its end: the result check every 2 s, the collect pass of
// cats at the exits, the one-second level timer of timed levels, and the board's questions about
// the level's hazards (time bombs, monsters at the top, pieces that can still fall, road waits).
#include "board/controller/Board.h"
#include "board/pieces/BoardFx.h"
#include "board/pieces/Item.h"
#include "board/pieces/Node.h"
#include "board/pieces/Overlays.h"
#include "board/pieces/SpriteView.h"
#include "data/level/Configure.h"
#include "data/level/LevelLoader.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/util/Yielders.h"

#include "engine/Log.h"
#include "engine/Time.h"

#include <algorithm>

using Orvantis::GameTargetType;

void Board::MissionResultCheck() {
    if (state == GameState::BonusTime || state == GameState::GameFailed || state == GameState::GameWin) return;
    if (moveLeft <= 0) {
        listFlyingCollectableItem.erase(std::remove_if(listFlyingCollectableItem.begin(), listFlyingCollectableItem.end(),
                                                       [](const engine::Ref<engine::GameObject>& g) { return !g; }),
                                        listFlyingCollectableItem.end());
        // A cascade copy between its destruction and its refill leaves holes that nothing falls
        // into yet: the level is not over until it has refilled them (pieces do not fall once
        // the level has ended, and its matches may still meet the targets).
        if (!listFlyingCollectableItem.empty() || !DroppingItemList.empty() || !listDestroyingItem.empty() ||
            FlyingItem() > 0 || HasItemCanFill() || inRainbowDestroy() || liveSequences().cascades > 0)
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
        // A lock or oil over a wanted cat takes the hit and the cat stays: it counts when it leaves.
        if ((p->node->lockScript || p->node->oil) &&
            std::any_of(level->gameTargetData.begin(), level->gameTargetData.end(),
                        [&](const GameTargetPtr& t) { return isCat(t) && t->color == p->color; })) {
            p->Destroy(true, true);
            continue;
        }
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
        const engine::Vector3 at = piece ? piece->transform()->position() : transform()->position();
        engine::GameObject* marker =
            SpriteView::Create("collect marker", "Textures/symbol/f1" + std::to_string(target->color + 1), transform(), 11, "UI");
        marker->transform()->SetPosition(at);
        boardfx::Pooled("Effects/Common/effect_collect", at);
        if (target->amount > 0) {
            --target->amount;
            // The repeated pass ends the level once it is won; the end-of-turn counter is left to
            // the copies that hold it, so it never goes below 0.
            if (IsLevelComplete()) RepeatMatchPassesOnceComplete(0);
        }
        StartCoroutine(CollectItemCoroutine(marker, piece, GameTargetType::Cat, false, target));
    }
    return true;
}

bool Board::TurnUnderWay() {
    const TurnSequences& live = liveSequences();
    return swapLock() || live.cascades > 0 || live.afterSwitches > 0 || live.blasts > 0 || DestroyingItem() > 0 ||
           FlyingItem() > 0 || inRainbowDestroy();
}

void Board::TimeModeTimer() {
    if (stopTimer) return;
    if (timeLeft > 0) {
        SetTimeLeft(timeLeft - 1);
        if (timeLeft > 0) {
            if (topUI) topUI->UpdateTime(timeLeft);
            timeUpSince_ = -1;
            return;
        }
    }
    if (state == GameState::BonusTime || state == GameState::GameWin) {
        stopTimer = true;
        return;
    }
    if (state != GameState::GameFailed) {
        // Targets met before the clock ran out win, however late the last of them was counted.
        if (IsLevelComplete()) {
            // During a reshuffle the next tick asks again.
            if (state == GameState::WaitUserSwap) StartCoroutine(OnLevelComplete());
            return;
        }
        // The last move is still being played out: the end of its turn decides, or a later tick.
        const float now = engine::Time::time();
        if (timeUpSince_ < 0) timeUpSince_ = now;
        if (TurnUnderWay()) {
            if (now - timeUpSince_ <= turnWaitBound) return;
            engine::Log::Warning("Board: the time ran out and the turn did not end within its bound");
        }
    }
    timeUpSince_ = -1;
    stopTimer = true;
    EnterEndState(GameState::GameFailed);
    if (outofmoveUI) outofmoveUI->ShowNoMoreTime();
    if (topUI) topUI->UpdateTime(timeLeft);
}

bool Board::IsLevelComplete() {
    LevelLoader* level = levelLoader();
    if (level && level->ColorCount == 5 && isS5TargetExist() && !isS5OnBoardExist()) level->ColorCount = 6;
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
