// The cascade: one copy per trigger repeats cycles (collect every group, destroy them, wait for a
// still board, refill) until no run of three is left, then tries to finish the turn. One copy at a
// time runs the end of the turn; every wait in it has a bound, so a stuck flag can only delay a
// turn, never silence every later one. Also the two smaller passes that share the group
// collection: right after a special swap, and 2.5 s after a landing.
#include "board/controller/Board.h"
#include "board/pieces/Item.h"
#include "board/pieces/Node.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/util/Yielders.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Shortcuts.h"

#include <algorithm>

namespace {
const engine::WaitForSeconds& Wait(float s) { return Yielders::GetWaitForSeconds(s); }

// True once `deadline` has passed; logs what the turn stopped waiting for.
bool Overdue(float deadline, const char* what) {
    if (engine::Time::time() <= deadline) return false;
    engine::Log::Warning("Board: the turn stopped waiting for ", what, " after its time bound");
    return true;
}
} // namespace

std::vector<Item*>& MatchGroups::Kind::Add() {
    if (count == lists.size()) lists.emplace_back();
    std::vector<Item*>& g = lists[count++];
    g.clear();
    return g;
}

void Board::FindMatches() {
    if (inBreakerEffect) return;
    SetSwapLock(true);
    ++cascadeRuns_;
    StartCoroutine(DestroyMatches());
    // The repetition a completed level starts ends with the level, won or lost.
    if (state == GameState::GameWin || state == GameState::GameFailed) CancelInvoke("FindMatches");
}

void Board::FindMatchesAfterSwitch() { StartCoroutine(DestroyMatchesAfterSwitch()); }

void Board::FindMatchesAfterDrop() { StartCoroutine(DestroyMatchesAfterDrop()); }

bool Board::EnterEndOfTurn() {
    if (++matchCount > 1) {
        --matchCount;
        return false;
    }
    return true;
}

void Board::LeaveEndOfTurn() {
    if (matchCount <= 0) {
        // A second lowering would let two copies in at once for the rest of the level.
        engine::Log::Warning("Board: the end of the turn was left more often than it was entered");
        matchCount = 0;
        return;
    }
    --matchCount;
}

bool Board::IsBoardStill() {
    const TurnSequences& live = *turnSequences_;
    if (live.cascades > 0 || live.afterDrops > 0 || live.afterSwitches > 0 || live.blasts > 0) return false;
    if (IsInvoking("FindMatches") || swapLock() || matchCount != 0) return false;
    if (DroppingItem() > 0 || DestroyingItem() > 0 || FlyingItem() > 0) return false;
    listFlyingCollectableItem.erase(std::remove_if(listFlyingCollectableItem.begin(), listFlyingCollectableItem.end(),
                                                   [](const engine::Ref<engine::GameObject>& g) { return !g; }),
                                    listFlyingCollectableItem.end());
    if (!listFlyingCollectableItem.empty()) return false;
    for (const auto& cell : nodes)
        if (Item* p = cell ? cell->item() : nullptr; p && (p->swapping || p->dropping || p->destroying)) return false;
    return true;
}

// --- group collection, shared by the three passes ---

void Board::CollectGroups(MatchGroups& groups, bool skipFreshFive) {
    groups.Clear();
    const float now = engine::Time::time();
    constexpr float detectTimeDelta = 0.1f;
    // The cells worth asking, found once: the four passes mark pieces but change no piece, colour
    // or cell that the pre-test reads.
    std::vector<Node*>& cells = matchCandidates_;
    cells.clear();
    for (const auto& ref : nodes)
        if (Node* cell = ref.get(); cell && cell->CanGoToMatching()) cells.push_back(cell);
    for (Node* cell : cells) {
        const auto* same = cell->GetMatchesSame();
        if (!same || same->empty()) continue;
        if (skipFreshFive && std::any_of(same->begin(), same->end(),
                                         [&](const Item* p) { return now - p->lastDropOverTime < detectTimeDelta; }))
            continue;
        auto& g = groups.rainbow.Add();
        g.assign(same->begin(), same->end());
        SetItemsToBeCombine(g);
    }
    for (Node* cell : cells) {
        const auto& bomb = cell->GetMatchesBomb();
        if (bomb.empty()) continue;
        auto& g = groups.bomb.Add();
        g.assign(bomb.begin(), bomb.end());
        SetItemsToBeCombine(g);
    }
    for (Node* cell : cells) {
        const auto* four = cell->GetMatchesColRow();
        if (!four || four->empty()) continue;
        auto& g = groups.colRow.Add();
        g.assign(four->begin(), four->end());
        SetItemsToBeCombine(g);
    }
    for (Node* cell : cells) {
        const auto* plain = cell->GetMatchesNormal();
        if (!plain || plain->size() <= 2) continue;
        auto& g = groups.normal.Add();
        g.assign(plain->begin(), plain->end());
        for (Item* p : g) p->toBeDestroy = true;
    }
}

void Board::DestroyGroups(const MatchGroups& groups, bool addChargePoint) {
    DestroyMatchesListSame(groups.rainbow, addChargePoint);
    DestroyMatchesListBomb(groups.bomb, addChargePoint);
    DestroyMatchesListColRow(groups.colRow, addChargePoint);
    DestroyMatchesListNormal(groups.normal);
}

// --- the cascade ---

engine::Routine Board::DestroyMatches() {
    const auto held = HoldSequence(&TurnSequences::cascades);
    int combo = 0;
    bool isCombineDestroy = false;
    MatchGroups groups;
    while (inMagicCharging()) co_await Wait(0.5f);
    // Since when the passes have found a run but no group to take (-1: the last pass took one).
    float idleSince = -1;
    for (;;) {
        groups.Clear();
        co_await Wait(0.02f);
        CollectGroups(groups, false);
        if (groups.Any()) idleSince = -1;
        else if (idleSince < 0) idleSince = engine::Time::time();
        if (groups.AnySpecial()) isCombineDestroy = true;
        DestroyGroups(groups, true);
        if (combo > 0 && AudioManager::Instance) AudioManager::Instance->PlaySoundCombo(combo);

        float until = engine::Time::time() + turnWaitBound;
        while (FlyingItem() > 0 && !Overdue(until, "flying pieces")) co_await Wait(0.02f);
        until = engine::Time::time() + turnWaitBound;
        do {
            co_await Wait(0.02f);
        } while (DestroyingItem() > 0 && !Overdue(until, "pieces being destroyed"));
        if (isCombineDestroy) co_await Wait(waitTime04);
        if (inBigCross) {
            co_await Wait(waitTime02);
            inBigCross = false;
        }
        Refill();
        co_await Wait(0.02f);
        until = engine::Time::time() + turnWaitBound;
        while (DroppingItem() > 0 && !Overdue(until, "falling pieces")) {
            Refill();
            co_await Wait(0.02f);
        }
        if (!AnyMatches(FindDirection::None, 3)) break;
        // A run whose pieces still carry a rainbow's mark, left by an effect that ended without
        // taking them, is seen by the run test but taken by no group: the passes would go on for
        // ever. Once no rainbow effect runs that could still take them, the marks go.
        if (idleSince >= 0 && engine::Time::time() - idleSince > turnWaitBound && !inRainbowDestroy()) {
            int stale = 0;
            for (Item* p : GetListItem())
                if (p && p->destroyingRainbow && !p->destroying) {
                    p->destroyingRainbow = false;
                    ++stale;
                }
            if (stale > 0) {
                engine::Log::Warning("Board: ", stale, " pieces held by stale rainbow marks were freed");
                idleSince = -1;
            }
        }
        ++combo;
    }
    co_await EndOfTurn(combo);
}

engine::Routine Board::EndOfTurn(int combo) {
    if (!EnterEndOfTurn()) co_return;
    if (state != GameState::WaitUserSwap) {
        roadMoveItemList.clear();
        SetSwapLock(false);
        LeaveEndOfTurn();
        co_return;
    }
    // Roads.
    float until = engine::Time::time() + turnWaitBound;
    while (WaitForRoadMove() && !Overdue(until, "pieces on roads")) co_await Wait(0.02f);
    if (CanRoadMove()) {
        LockItemsInRoad();
        co_await Wait(0.02f);
        if (AudioManager::Instance) AudioManager::Instance->PlaySoundRoad();
        co_await RoadMove();
        const float timer = engine::Time::time();
        while (roadMoveItemCount >= 1 && engine::Time::time() - timer <= 1) co_await Wait(0.1f);
        FindMatches();
        co_await Wait(0.1f);
    }

    bool possibleMoves = true;
    if (timeMode) {
        if (timeLeft <= 0) {
            stopTimer = true;
            if (IsLevelComplete()) {
                // The level is over: the lock stays, and this copy leaves the end of the turn so
                // that the board's counters come back to rest.
                EnterEndState(GameState::GameWin);
                LeaveEndOfTurn();
                co_await Wait(0.5f);
                if (winUI) winUI->Show();
                co_return;
            }
            EnterEndState(GameState::GameFailed);
            co_await Wait(0.1f);
            SetSwapLock(false);
            LeaveEndOfTurn();
            if (outofmoveUI) {
                outofmoveUI->Show();
                outofmoveUI->ShowNoMoreTime();
            }
            co_return;
        }
        if (IsLevelComplete()) StartCoroutine(OnLevelComplete());
        co_await Wait(0.5f);
        if (CanMoveMonster()) {
            co_await engine::EndOfFrame();
            FindMatches();
            co_await Wait(0.5f);
        }
    } else if (moveLeft <= 0) {
        possibleMoves = false;
    } else if (CanMoveMonster()) {
        co_await MoveMonster();
        const std::vector<Item*> arrived = GetMonstersArriveTop();
        if (!arrived.empty()) {
            engine::Log::Info("GameOver! Monster Arrive Top!");
            EnterEndState(GameState::GameFailed);
            std::vector<engine::Ref<Item>> monsters(arrived.begin(), arrived.end());
            co_await Wait(0.5f);
            for (auto& m : monsters) {
                if (!m || m->transform()->childCount() == 0) continue;
                engine::Transform* child = m->transform()->GetChild(0);
                if (int fx = engine::LayerMask::NameToLayer("FX"); fx >= 0) child->gameObject()->SetLayer(fx);
                engine::Ref<Item> monster = m;
                engine::DOScale(child, 5.0f, 1)->SetEase(engine::Ease::OutExpo)->OnComplete([monster] {
                    if (monster) monster->Destroy(true, true);
                });
                if (auto* sprite = child->gameObject()->GetComponent<engine::SpriteRenderer>()) engine::DOFade(sprite, 0, 0.9f);
            }
            SetMoveLeft(0);
            SetSwapLock(false);
            LeaveEndOfTurn();
            co_await Wait(0.1f);
            if (outofmoveUI) outofmoveUI->Show();
            co_return;
        }
        co_await Wait(0.02f);
        FindMatches();
        co_await Wait(0.5f);
    }

    if (possibleMoves) {
        if (!FindAnyHint()) {
            co_await Wait(1);
            StartCoroutine(NoMatchesRegenerateCoroutine());
        }
        Hint();
        if (findMatchesCauseBySwap) {
            if (!destroyedChocolate) ChocolateSpread();
            destroyedChocolate = false;
        }
        findMatchesCauseBySwap = false;
    }

    // Time bombs. A bomb that ran out on the winning move, or once the level is being won, loses
    // nothing: the level is won.
    if (!CheckTimebombTimeOver().empty() && state == GameState::WaitUserSwap && !IsLevelComplete()) {
        EnterEndState(GameState::GameFailed);
        SetTimeBombTimeOver(true);
        std::vector<engine::Ref<Item>> bombs;
        for (Item* p : CheckTimebombTimeOver()) bombs.emplace_back(p);
        for (auto& bomb : bombs)
            if (bomb) bomb->TimebombBomb();
        co_await Wait(0.09f);
        if (outofmoveUI) outofmoveUI->Show();
        // The lock stays set: the out-of-moves panel's revive releases it.
        LeaveEndOfTurn();
        co_return;
    }

    // Praise.
    if (combo >= 1 && engine::Time::time() - timeLastShowComboWord > 6 && state == GameState::WaitUserSwap) {
        if (combo != 1) ShowInspiringPopup();
        timeLastShowComboWord = engine::Time::time();
    }
    roadMoveItemList.clear();
    SetSwapLock(false);
    ++endOfTurnRuns_;
    LeaveEndOfTurn();
}

// --- the two smaller passes ---

engine::Routine Board::DestroyMatchesAfterSwitch() {
    const auto held = HoldSequence(&TurnSequences::afterSwitches);
    CollectGroups(switchGroups_, false);
    DestroyGroups(switchGroups_, false);
    co_await engine::NextFrame();
}

engine::Routine Board::DestroyMatchesAfterDrop() {
    const auto held = HoldSequence(&TurnSequences::afterDrops);
    co_await Wait(2.5f);
    // A landing after the level ended, won or lost, matches nothing more.
    if (state == GameState::GameWin || state == GameState::GameFailed) co_return;
    // Landings of one frame wake their scans in one frame: the first finds and marks every
    // group, the others would find none.
    const int frame = engine::Time::frameCount();
    if (frame == landingScanFrame_) co_return;
    landingScanFrame_ = frame;
    MatchGroups groups;
    CollectGroups(groups, true);
    DestroyGroups(groups, true);
    if (groups.Any()) FindMatches();
    co_await engine::NextFrame();
}
