// How a level ends: the level-complete sequence with its bonus phase (the moves or seconds left
// become breakers, every special piece goes off for a coin, the board settles, the win panel
// opens) and the level-failed sequence. The star record and the instant pass: BoardStars.cpp.
#include "board/controller/Board.h"
#include "board/pieces/BoardFx.h"
#include "board/pieces/Item.h"
#include "board/pieces/Node.h"
#include "data/level/LevelLoader.h"
#include "data/settings/ConfigureGame.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/util/Yielders.h"
#include "sdk/analytics/AnalyticsSink.h"

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/tween/Shortcuts.h"

#include <algorithm>
#include <exception>

using engine::Vector3;

namespace {
const engine::WaitForSeconds& Wait(float s) { return Yielders::GetWaitForSeconds(s); }

bool Alive(const engine::Ref<Item>& p) { return static_cast<bool>(p); }
} // namespace

// Both endings come through here. Once state has left WaitUserSwap, OnLevelComplete refuses to
// start and the reshuffle coroutines give up.
void Board::EnterEndState(GameState endState) {
    state = endState;
    // The match passes repeated once the last target was met are over, however the level ended.
    CancelInvoke("FindMatches");
}

engine::Routine Board::OnLevelComplete() {
    // The result check and the end of a timed turn may both find the level complete: one of them
    // starts the bonus phase, and only from play.
    if (state != GameState::WaitUserSwap) {
        // Any state other than play is refused here, a failed level or a running reshuffle
        // included, so the logged number tells which one it was.
        engine::Log::Info("Board: the level is complete already (state ", static_cast<int>(state), ")");
        co_return;
    }
    bool special = false;
    for (const auto& cell : nodes)
        if (Item* p = cell && cell->CanStoreItem() ? cell->item() : nullptr; p && (p->IsBreaker() || p->IsCookieRainbow()))
            special = true;
    // Only a negative move count with no breaker or rainbow on the board skips the bonus phase.
    // With exactly 0 moves left the full sequence still runs and simply converts nothing.
    if (moveLeft < 0 && !special) {
        EnterEndState(GameState::GameWin);
        co_await Wait(1.5f);
        if (winUI) winUI->Show();
        co_return;
    }
    stopTimer = true;
    // The state changes before the first wait of this path, so a second call arriving during the
    // 2.5 seconds fails the check at the top.
    state = GameState::BonusTime;
    if (LevelLoader* level = levelLoader()) level->ColorCount = 6;
    if (tipWordUI) tipWordUI->Show("Textures/word/word_complete", 0);
    if (AudioManager::Instance) AudioManager::Instance->PlaySound("Sound/word_missioncompleted");
    co_await Wait(2.5f);
    StartCoroutine(BonusTime());
}

// Unlike OnLevelComplete, this does not look at the state first: the caller has already decided
// that the level is lost.
engine::Routine Board::OnLevelFailed() {
    EnterEndState(GameState::GameFailed);
    co_await Wait(0.1f);
    // CheckHint loops while the swap lock holds. Once released it goes on, finds the state is no
    // longer WaitUserSwap and ends without a reshuffle.
    SetSwapLock(false);
    if (outofmoveUI) outofmoveUI->Show();
}

// Draws without replacement, so no piece comes twice. The result may be shorter than asked: a
// count of 8 on a board with 5 cookies returns those 5 in random order, and a count of 0 returns
// none.
std::vector<Item*> Board::GetRandomCookies(int count) const {
    std::vector<Item*> candidates, out;
    for (Item* p : GetListItem())
        if (p && p->IsCookie()) candidates.push_back(p);
    while (static_cast<int>(out.size()) < count && !candidates.empty()) {
        const size_t k = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())));
        out.push_back(candidates[k]);
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(k));
    }
    return out;
}

std::vector<Item*> Board::GetAllSpecialItems() const {
    std::vector<Item*> out;
    for (Item* p : GetListItem())
        if (p && (p->IsColOrRowBreaker() || p->IsBombBreaker() || p->IsCookieRainbow())) out.push_back(p);
    return out;
}

// BonusTime repeats until this list is empty. Pieces in a locked cell are left out, or one that
// stays locked would keep the rounds going up to their limit.
std::vector<Item*> Board::GetAllDestroyableSpecialItems() const {
    std::vector<Item*> out = GetAllSpecialItems();
    std::erase_if(out, [](const Item* p) { return p->node && p->node->lockScript; });
    return out;
}

void Board::EffectFlyBonusTime(Vector3 startPos, Vector3 endPos) {
    engine::GameObject* fx = boardfx::Copy("Effects/Common/effect_juneng_fly");
    // The flight is decoration only; without the effect the caller still converts its piece.
    if (!fx) return;
    fx->transform()->SetPosition({startPos.x, startPos.y, 80});
    engine::Ref<engine::GameObject> flying(fx);
    engine::DOMove(fx->transform(), {endPos.x, endPos.y, 80}, 0.2f)->SetEase(engine::Ease::InOutSine)->OnComplete([flying] {
        if (flying) engine::Destroy(flying.get(), 0.5f);
    });
}

engine::Routine Board::BonusTime() {
    const auto held = HoldSequence(&TurnSequences::blasts);
    co_await Wait(0.5f);
    if (topUI) topUI->ShowCoin();
    LevelLoader* level = levelLoader();
    // Read once, before the loop below lowers the same counter with each converted piece.
    const int count = timeMode ? timeLeft : moveLeft;
    // True when the level was won with its whole move allowance still unspent.
    if (!timeMode && level && moveLeft == level->moves) {
        const std::string version = ConfigureGame::Instance ? ConfigureGame::Instance->strLEVEL_VERSION : "";
        sdk::SecondAnalytics::NewDesignEvent("LEVEL_VER_" + version + ":LEVEL_MISSING_TARGET:Level_" + std::to_string(level->level));
    }

    // The moves (or seconds) left become breakers of the pieces' own colours.
    if (count > 0) {
        fBonusTimeCount = fBonusTimeConst;
        const Vector3 from = pMoveTarGet ? pMoveTarGet->position()
                                         : transform()->TransformPoint({0, nodeSize * (static_cast<float>(Row()) / 2 + 1), 0});
        // The loop waits between pieces, and an effect may destroy a later one meanwhile; the
        // references let that be noticed.
        std::vector<engine::Ref<Item>> pieces;
        for (Item* p : GetRandomCookies(count)) pieces.emplace_back(p);
        for (auto& piece : pieces) {
            try {
                // A piece another effect took meanwhile is not converted, and spends nothing.
                if (piece && !piece->destroying) {
                    piece->SetRandomCookieBreakerNextType();
                    if (timeMode) {
                        SetTimeLeft(timeLeft - 1);
                        if (topUI) topUI->UpdateTime(timeLeft);
                    } else {
                        // Only a converted piece is paid for: 8 moves and 5 cookies leave the
                        // counter at 3.
                        SetMoveLeft(moveLeft - 1);
                    }
                    EffectFlyBonusTime(from, piece->transform()->position());
                    piece->Destroy(false, true);
                }
            } catch (const std::exception& e) {
                // A failure costs this one piece; the loop goes on, so the win panel is still
                // reached.
                engine::Log::Error("::::::::::::::::::::::::::::::::::Error when bonus (", e.what(), ")");
            }
            // Each pause is 0.02 s shorter than the last, down to 0.1 s. A start of 0.3 s, for
            // example, would reach that floor after ten pieces.
            fBonusTimeCount = std::max(fBonusTimeCount - 0.02f, 0.1f);
            co_await Wait(fBonusTimeCount);
        }
    }
    co_await Wait(0.35f);

    // Every special piece goes off, one coin each; what the cascades make goes off too.
    constexpr int kRounds = 100;
    // Each round collects the list afresh. The empty test comes before the limit, so a board
    // cleared by the hundredth round ends without the warning.
    for (int round = 0;; ++round) {
        std::vector<engine::Ref<Item>> specials;
        for (Item* p : GetAllDestroyableSpecialItems()) specials.emplace_back(p);
        if (specials.empty()) break;
        if (round == kRounds) {
            engine::Log::Warning("Board: the bonus phase stopped firing special pieces after ", kRounds, " rounds");
            break;
        }
        while (!specials.empty()) {
            const size_t k = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(specials.size())));
            // A copy, not a reference into the vector, because the erase calls below would leave
            // such a reference dangling.
            engine::Ref<Item> piece = specials[k];
            if (!piece) {
                specials.erase(specials.begin() + static_cast<std::ptrdiff_t>(k));
                continue;
            }
            // A covered rainbow takes the plain Destroy branch instead of its own sequence.
            const bool covered = (piece->node && (piece->node->oil || piece->node->lockScript)) || piece->movableOil;
            if (piece->IsCookieRainbow() && !covered) {
                specials.erase(specials.begin() + static_cast<std::ptrdiff_t>(k));
                co_await Wait(0.25f);
                if (!piece) continue;
                // The position is taken before firing, as the piece may be gone when its coin is
                // collected.
                const Vector3 at = piece->transform()->position();
                // The rainbow's own sequence sets the effect flag when it starts; its guard may
                // refuse a rainbow that already fired, and then nothing is awaited.
                RainbowWithNothing(piece.get());
                if (!inRainbowDestroy()) continue;
                // The time limit keeps an effect flag that never clears from holding back the win.
                const float until = engine::Time::time() + 3 * turnWaitBound;
                while (inRainbowDestroy() && engine::Time::time() <= until) co_await Wait(0.6f);
                if (inRainbowDestroy()) engine::Log::Warning("Board: the bonus phase stopped waiting for a rainbow effect");
                StartCoroutine(CollectCoinCoroutine(at));
            } else {
                const Vector3 at = piece->transform()->position();
                piece->Destroy(false, true);
                co_await Wait(0.05f);
                StartCoroutine(CollectCoinCoroutine(at));
                // Pieces this blast took along are dropped without a coin of their own here. The
                // fired piece is dropped even if it still exists; should it survive, the next
                // round collects it again.
                std::erase_if(specials, [&](const engine::Ref<Item>& r) { return !Alive(r) || r.get() == piece.get(); });
            }
        }
        GenerateNewItem();
        co_await Wait(0.02f);
        Fill();
        co_await Wait(0.02f);
        float until = engine::Time::time() + turnWaitBound;
        while (DroppingItem() > 0 && engine::Time::time() <= until) {
            GenerateNewItem();
            co_await Wait(0.02f);
            Fill();
            co_await Wait(0.02f);
        }
        co_await Wait(0.02f);
        // Awaited before the next round, so that special pieces left by these matches are found by
        // its fresh list.
        co_await DestroyMatches();
    }

    // Destruction is waited out before falling, each with its own time limit, so a stuck piece
    // delays the end but cannot prevent it.
    float until = engine::Time::time() + turnWaitBound;
    while (DestroyingItem() > 0 && engine::Time::time() <= until) co_await Wait(0.1f);
    co_await engine::EndOfFrame();
    until = engine::Time::time() + turnWaitBound;
    while (DroppingItem() > 0 && engine::Time::time() <= until) co_await Wait(0.1f);
    co_await engine::EndOfFrame();
    co_await Wait(0.5f);
    // Set only after the board has settled, because Update collects collectables during BonusTime
    // but no longer in GameWin.
    EnterEndState(GameState::GameWin);
    co_await Wait(0.5f);
    if (winUI) winUI->Show();
}
