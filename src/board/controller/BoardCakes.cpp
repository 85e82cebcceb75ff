// The two obstacles that act on the whole board: a 2 x 2 cake whose four parts are all down to
// their last layer explodes a second later and clears every destroyable piece; a destroyed
// butterfly sends up to three fish to the pieces the level needs (or to random pieces), and each
// fish destroys the piece it lands on.
#include "board/controller/Board.h"
#include "board/pieces/Item.h"
#include "board/pieces/Node.h"
#include "board/pieces/Overlays.h"
#include "board/pieces/SpriteView.h"
#include "data/level/LevelLoader.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/util/Yielders.h"

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <string>

using engine::Vector3;

namespace {
const engine::WaitForSeconds& Wait(float s) { return Yielders::GetWaitForSeconds(s); }

bool Contains(const std::vector<engine::Ref<Item>>& list, const Item* p) {
    return std::any_of(list.begin(), list.end(), [p](const engine::Ref<Item>& r) { return r.get() == p; });
}

// Moves `count` entries drawn at random without repeats from `from` to the end of `to`.
void DrawInto(std::vector<Item*>& from, size_t count, std::vector<engine::Ref<Item>>& to) {
    // Each draw erases its entry, so no entry comes out twice, and an emptied list ends the loop
    // early: asking for 3 of 2 moves 2. The index must stay below the size, so Range's upper bound
    // has to be exclusive.
    for (size_t k = 0; k < count && !from.empty(); ++k) {
        const size_t at = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(from.size())));
        to.emplace_back(from[at]);
        from.erase(from.begin() + static_cast<std::ptrdiff_t>(at));
    }
}

// A part that counts as worn down: a cake part at its last layer that is not already going.
bool AtLastLayer(const Node* cell) {
    const Item* p = cell ? cell->item() : nullptr;
    return p && p->IsCake() && p->layerNumber == 1 && !p->destroying;
}
} // namespace

void Board::DestroyCake(Item* item) {
    // The coroutine gets the cell and not the piece, because the piece may be gone by the time its
    // waits are over.
    if (item && item->node) StartCoroutine(DestroyCakeCoroutine(item->node));
}

// Several parts of one cake can each start a copy of this. The first to find all parts worn down
// claims the cake through cakeWaitForDestroyIndex; the others poll every 0.35 s until it is back
// at -1, then test the parts again, and AtLastLayer refuses those that are gone or going.
engine::Routine Board::DestroyCakeCoroutine(engine::Ref<Node> cell) {
    co_await Wait(0.02f);
    while (cakeWaitForDestroyIndex != -1) co_await Wait(0.35f);
    if (!cell) co_return;
    for (const auto& [index, cake] : cakeIndexDict) {
        const auto& parts = cake.cakeParts;
        if (parts.empty() || std::none_of(parts.begin(), parts.end(), [&](const engine::Ref<Node>& n) { return n == cell; })) continue;
        if (!std::all_of(parts.begin(), parts.end(), [](const engine::Ref<Node>& n) { return AtLastLayer(n.get()); })) continue;
        cakeWaitForDestroyIndex = index;
        StartCoroutine(CakeExplosion());
    }
}

engine::Routine Board::CakeExplosion() {
    engine::Log::Info("CakeExplosion");
    // The raised count keeps IsBoardStill false and holds back the cascade's refill until it is
    // lowered below or the cascade's time bound passes.
    SetFlyingItem(FlyingItem() + 1);
    co_await Wait(1);
    // Pieces are gathered first and destroyed in a second loop, so the walk over the cells does
    // not see the board change under it. An entry is tested again before use, as an earlier
    // Destroy may have taken its piece along.
    std::vector<engine::Ref<Item>> hit;
    for (const auto& cell : nodes) {
        if (!cell) continue;
        Item* p = cell->item();
        if (!p || p->IsCake()) cell->JellyExplode();
        else hit.emplace_back(p);
    }
    for (auto& p : hit)
        if (p) p->Destroy(false, true);
    if (auto it = cakeIndexDict.find(cakeWaitForDestroyIndex); it != cakeIndexDict.end()) {
        std::vector<engine::Ref<Item>> parts;
        for (const auto& cell : it->second.cakeParts)
            if (cell && cell->item()) parts.emplace_back(cell->item());
        for (auto& p : parts)
            if (p) p->Destroy(true, true);
    }
    co_await Wait(0.1f);
    // The claim is freed only after the parts were told to go; sooner, a waiting copy could find
    // them still worn down and explode the cake again.
    cakeWaitForDestroyIndex = -1;
    SetFlyingItem(FlyingItem() - 1);
    if (LevelLoader* level = levelLoader()) {
        for (auto& t : level->gameTargetData) {
            if (!t || t->type != Orvantis::GameTargetType::Cake) continue;
            if (t->amount > 0) --t->amount;
            // Only the first cake target is touched, even when it already stands at 0: 2 becomes
            // 1, 0 stays 0.
            break;
        }
    }
    if (targetUI) targetUI->UpdateTargetAmount();
}

// Expects the flying count to have been raised once for this butterfly, which is why the null path
// lowers it too.
void Board::DestroyButterfly(Item* item) {
    if (!item) {
        SetFlyingItem(FlyingItem() - 1);
        return;
    }
    if (!item->collected) item->CollectThisItem();
    const bool onCarpet = item->node && item->node->footcloth;
    listDestroyByButterfly.clear();

    // Pieces that another fish is still flying to are left out, so butterflies going off together
    // spread their fish.
    auto excluded = [this](const Item* p) { return !p || p->destroying || Contains(butterflyFlyingToList, p) || p->IsButterfly(); };
    std::vector<Item*> wanted;
    auto addWanted = [&](Item* p) {
        if (excluded(p) || std::find(wanted.begin(), wanted.end(), p) != wanted.end()) return;
        // A rainbow piece is wanted only when its cell holds a lock, oil or jelly; the random
        // picks below leave rainbows out altogether.
        if (p->IsCookieRainbow() && !(p->node && (p->node->lockScript || p->node->oil || p->node->jelly))) return;
        wanted.push_back(p);
    };
    for (Item* p : GetListItemTarget()) addWanted(p);
    for (Item* p : GetListItemLayerTarget()) addWanted(p);
    std::vector<Item*> others;
    for (Item* p : GetListItem())
        if (!excluded(p) && !p->IsCookieRainbow() && std::find(wanted.begin(), wanted.end(), p) == wanted.end()) others.push_back(p);

    constexpr size_t kFish = 3;
    if (wanted.size() >= kFish) {
        DrawInto(wanted, kFish, listDestroyByButterfly);
    } else {
        DrawInto(wanted, wanted.size(), listDestroyByButterfly);
        // With 2 wanted pieces both are taken and 1 is drawn from the others; with too few of
        // both, fewer than three fish fly.
        DrawInto(others, kFish - listDestroyByButterfly.size(), listDestroyByButterfly);
    }
    const Vector3 from = item->transform()->position();
    for (auto& target : listDestroyByButterfly) {
        butterflyFlyingToList.push_back(target);
        StartCoroutine(FishFlight(item->color, from, target, onCarpet));
    }
    // Balances the raise made when the butterfly's destroy started.
    SetFlyingItem(FlyingItem() - 1);
}

// The parameters are taken by value because the flight outlives the caller's loop, and the next
// butterfly clears listDestroyByButterfly while fish may still be in the air.
engine::Routine Board::FishFlight(int color, Vector3 from, engine::Ref<Item> target, bool onCarpet) {
    const std::string suffix = std::to_string(color - 1);
    engine::Ref<engine::GameObject> fish = SpriteView::Create("fish", "Textures/symbol/fish" + suffix, transform(), 6, "UI");
    if (AudioManager::Instance) AudioManager::Instance->PlaySound("Sound/sound_item_birdfly");
    auto* animator = fish->AddComponent<engine::Animator>();
    animator->runtimeAnimatorController = engine::AnimatorController::Load("Animator/Fish");
    if (animator->runtimeAnimatorController) animator->Play("FishAnim" + suffix);
    if (int ui = engine::LayerMask::NameToLayer("UI"); ui >= 0) fish->SetLayer(ui);
    const Vector3 to3 = target->transform()->position();
    if (from.x < to3.x) fish->transform()->SetLocalScale({-1, 1, 1});
    const Vector3 start{from.x, from.y, -19}, to{to3.x, to3.y, -19};
    fish->transform()->SetPosition(start);
    SetFlyingItem(FlyingItem() + 1);
    // The third argument is the distance divided by 5: from (0, 0) to (3, 4) it is 1. Depth adds
    // nothing, as both ends lie at -19.
    co_await FlyTo(fish, to, (to - start).magnitude() / 5, engine::Ease::InSine);
    if (onCarpet && target && target->node) target->node->FootclothSpread();
    SetFlyingItem(FlyingItem() - 1);
    if (fish) engine::Destroy(fish.get());
    if (target) {
        if (target->IsFactory() || target->IsFireflyBox()) target->OnHit();
        else target->Destroy(false, true);
    }
    // Reached even when the target vanished in flight. A piece that outlives its hit would
    // otherwise stay excluded for later butterflies; entries whose piece is gone are dropped as
    // well.
    butterflyFlyingToList.erase(std::remove_if(butterflyFlyingToList.begin(), butterflyFlyingToList.end(),
                                               [&target](const engine::Ref<Item>& r) { return !r || r == target; }),
                                butterflyFlyingToList.end());
}
