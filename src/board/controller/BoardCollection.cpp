// Target collection: what a destroyed piece or a cleared layer counts for, and the flights that
// carry a marker of it to its row of the target list (bears and bonus coins too). A target's
// amount in the level model falls at once, so the completion test sees it; the count the list
// shows falls when the marker lands. Also the board's questions about targets: which pieces a
// target counts, and which pieces stand over a target layer.
#include "board/controller/Board.h"
#include "board/controller/TargetMarkers.h"
#include "board/pieces/BoardFx.h"
#include "board/pieces/Item.h"
#include "board/pieces/Node.h"
#include "board/pieces/Overlays.h"
#include "board/pieces/SpriteView.h"
#include "data/level/LevelLoader.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/util/Yielders.h"

#include "engine/Time.h"
#include "engine/anim/Skeleton.h"

#include <algorithm>
#include <cmath>

using engine::GameObject;
using engine::Vector3;
using Orvantis::GameTargetType;

namespace {
// The floor at zero matters because pieces keep being collected after a target is met: the next
// one finds amount 0 and changes nothing.
void Lower(GameTarget& t) {
    if (t.amount > 0) --t.amount;
}

// The piece counts for a target of this kind (the counting rules of a destroyed piece).
bool CountsFor(const GameTarget& t, const Item& p) {
    // Layered pieces count in one state only, so the item must be passed in while it is in that
    // state: a stone as Stone1Layer, a hard stone with layerNumber 0, chocolate with layerNumber
    // 1. A Cookie target also needs the colour to match.
    switch (t.type) {
    case GameTargetType::Cookie:
        return (p.IsFruit() || p.IsEgg() || p.IsTimebomb() || p.IsButterfly()) && p.color == t.color;
    case GameTargetType::Stone: return p.type == ItemType::Stone1Layer;
    case GameTargetType::HardStone: return p.IsHardStone() && p.layerNumber == 0;
    case GameTargetType::MoveStaticStone: return p.type == ItemType::MoveStaticStone1;
    case GameTargetType::Coconut: return p.type == ItemType::Coconut1Layer;
    case GameTargetType::Chocolate: return p.IsChocolate() && p.layerNumber == 1;
    case GameTargetType::Firefly: return p.IsFireflyBox();
    case GameTargetType::Bomb: return p.IsBombBreaker();
    case GameTargetType::Line: return p.IsColOrRowBreaker();
    case GameTargetType::Same: return p.IsCookieRainbow();
    // Bear, Jelly, Oil and Lock targets end here because they are lowered by CollectBearCoroutine,
    // CollectJelly, CollectOil and CollectLock instead.
    default: return false;
    }
}

// NameToLayer gives -1 for a name that is not set up, and the object then keeps the layer it has.
// Null is accepted.
void OnUiLayer(GameObject* g) {
    if (int ui = engine::LayerMask::NameToLayer("UI"); g && ui >= 0) g->SetLayer(ui);
}

// The flight path to the interface: slow at first, fast at the end, bowed toward the upper right
// by at most about 0.21 x `bend`, meeting both ends exactly.
Vector3 ArcPoint(Vector3 from, Vector3 to, float bend, float t, float duration) {
    // The sum equals 1 - cos(t / duration x 90 degrees): 0 at the start, about 0.29 at half time,
    // 1 at the end. A zero duration gives 1, the end point, and avoids the division. The last step
    // of a flight usually takes t past the duration; the clamp then holds the straight part of the
    // path at `to`.
    const float a = duration > 0 ? std::sin((t / duration) * 1.5707964f + 4.712389f) + 1 : 1;
    Vector3 p = from + (to - from) * std::clamp(a, 0.0f, 1.0f);
    // Zero when a is 0 and when a is 1. At half time a is 0.29, so the bow is 0.90 - 0.71, about
    // 0.19 x `bend`, added equally to x and y.
    const float bow = (std::cos(a * 1.5707964f) - (1 - a)) * bend;
    p.x += bow;
    p.y += bow;
    return p;
}

// Leaves out z, because pieces and list rows lie at other depths than the flights, which run at z
// -19.
float PlanarDistance(Vector3 a, Vector3 b) { return std::hypot(b.x - a.x, b.y - a.y); }
} // namespace

// One piece can count for several targets, and each is handled by itself. A target that still
// needs pieces and has a marker gets a flight; one that is already met, or has no marker to show,
// is settled at once and the list refreshed.
void Board::CollectItem(Item* item) {
    LevelLoader* level = levelLoader();
    if (!item || !level) return;
    for (auto& t : level->gameTargetData) {
        if (!t || !CountsFor(*t, *item)) continue;
        GameObject* marker = nullptr;
        if (t->amount > 0) {
            if (t->type == GameTargetType::Firefly) {
                marker = boardfx::Copy("Prefabs/Anim/target_firefly_0");
            } else if (std::string path = targetmarkers::MarkerPath(*t); !path.empty()) {
                marker = SpriteView::Create("collect marker", path, transform(), 11, "UI");
            }
        }
        if (marker) {
            if (auto* view = marker->GetComponent<SpriteView>()) view->sortingLayerName = "UI";
            // Lowered before the flight starts, so that the next piece sees the new amount. With
            // amount 1 and two pieces destroyed together, the first sends a marker and brings it
            // to 0; the second finds 0 and sends none.
            Lower(*t);
            StartCoroutine(CollectItemCoroutine(marker, item, t->type, false, t));
        } else {
            Lower(*t);
            if (targetUI) targetUI->UpdateTargetAmount();
        }
    }
}

// The marker and the piece may both go while this runs, so they are tested before each use. The
// time depends on the distance alone, so a lost marker still leads to the list update, the sound
// and the completion test.
engine::Routine Board::CollectItemCoroutine(engine::Ref<GameObject> collectingItem, engine::Ref<Item> item,
                                            GameTargetType, bool, GameTargetPtr wantedTarget) {
    listFlyingCollectableItem.push_back(collectingItem);
    // The piece is hidden by its scale, so that the marker seems to be the piece itself leaving
    // the board. A firefly box and a factory stay in view.
    if (item && !item->IsFireflyBox() && !item->IsFactory()) item->transform()->SetLocalScale(Vector3::zero());
    if (collectingItem) {
        if (auto* view = collectingItem->GetComponent<SpriteView>()) view->sortingOrder = 11;
        OnUiLayer(collectingItem.get());
    }
    const Vector3 at = item ? item->transform()->position() : (collectingItem ? collectingItem->transform()->position() : Vector3::zero());
    const Vector3 from{at.x, at.y, -19};
    // Without a target list the marker has nowhere to go: distance and duration are 0, and the
    // loop ends as soon as some time has passed.
    Vector3 to = from;
    if (targetUI && wantedTarget) {
        const Vector3 row = targetUI->GetTargetItemPosition(*wantedTarget);
        to = {row.x, row.y, -19};
    }
    // An average of 15 units a second, so a path of 7.5 units takes 0.5 s; its bend is 4.5, which
    // bows the path by at most about 0.95 units.
    const float duration = PlanarDistance(from, to) / 15;
    const float bend = 3 * (to - from).magnitude() / 5;
    if (collectingItem) collectingItem->transform()->SetPosition(from);
    for (float t = 0; t <= duration;) {
        const float dt = engine::Time::deltaTime();
        t += dt;
        if (collectingItem) {
            engine::Transform* m = collectingItem->transform();
            m->SetPosition(ArcPoint(from, to, bend, t, duration));
            // Within 1.75 units of the row the marker shrinks by 4.5 a second on each axis, so
            // from scale 1 it is gone in about 0.22 s. The second test ends the shrinking near
            // zero.
            if (PlanarDistance(m->position(), to) < 1.75f && m->localScale().x > 0.01f)
                m->SetLocalScale(m->localScale() - Vector3(4.5f, 4.5f, 4.5f) * dt);
        }
        co_await engine::NextFrame();
    }
    if (targetUI && wantedTarget) targetUI->UpdateTargetAmount(*wantedTarget);
    if (AudioManager::Instance) AudioManager::Instance->PlaySoundCollect();
    // Also drops entries whose object has gone in the meantime.
    std::erase_if(listFlyingCollectableItem,
                  [&](const engine::Ref<GameObject>& g) { return !g || g.get() == collectingItem.get(); });
    if (collectingItem) engine::Destroy(collectingItem.get());
    if (IsLevelComplete()) {
        co_await Yielders::GetWaitForSeconds(0.52f);
        RepeatMatchPassesOnceComplete(0);
    }
    checkMissionResultTimer = 0;
}

// Any cleared jelly may free a bear, whatever its layer, but only Jelly1, the last layer, counts
// for a Jelly target. The jelly must already be off its node, or the bear over that node is held
// back.
void Board::CollectJelly(Jelly* jelly) {
    LevelLoader* level = levelLoader();
    if (!level) return;
    const bool last = jelly && jelly->type == JellyType::Jelly1;
    for (auto& t : level->gameTargetData) {
        if (!t) continue;
        if (t->type == GameTargetType::Bear) {
            if (level->bearLayerData.empty()) return;
            for (auto& bear : level->bearLayerData) {
                // The cleared flag keeps a bear from being freed again, since later jellies scan
                // the whole list once more.
                if (bear.type == "0" || bear.type == "1" || bear.type == "2" || bear.cleared || bear.nodes.empty()) continue;
                if (std::any_of(bear.nodes.begin(), bear.nodes.end(), [](const engine::Ref<Node>& n) { return n && n->jelly; }))
                    continue;
                FreeBear(bear, t);
            }
        } else if (t->type == GameTargetType::Jelly && last && t->amount > 0) {
            // Jelly has no marker flight, so the model and the list change together.
            Lower(*t);
            if (targetUI) targetUI->UpdateTargetAmount();
        }
    }
}

// The bear's picture turns into its animation, which flies to the target list; the target counts
// when it lands.
void Board::FreeBear(TargetBearData& bear, const GameTargetPtr& target) {
    // Set before the flight begins: the target's amount falls only on landing, so until then this
    // flag is what shows that the bear is taken.
    bear.cleared = true;
    GameObject* anim = boardfx::Copy("Prefabs/SpineAnim/jellybear");
    // An empty object stands in for a missing prefab, so that the flight still runs and the target
    // is still lowered.
    if (!anim) anim = GameObject::Create("jellybear");
    if (AudioManager::Instance) AudioManager::Instance->PlaySound("Sound/sound_clear_bear");
    Vector3 start = anim->transform()->position();
    if (GameObject* picture = bear.bearGameObject.get()) {
        start = picture->transform()->position();
        anim->transform()->SetPosition(start);
        // The world scale is taken, parents' scaling included, so that the animation starts at the
        // size the picture had on screen.
        anim->transform()->SetLocalScale(picture->transform()->lossyScale());
        OnUiLayer(picture);
        // A picture turned by exactly 90 degrees plays jellybear_heng, any other jellybear_shu,
        // once and without looping.
        if (auto* sk = anim->GetComponent<engine::SkeletonAnimation>()) {
            if (auto* state = sk->GetAnimationState())
                state->SetAnimation(0, picture->transform()->eulerZ() == 90 ? "jellybear_heng" : "jellybear_shu", false);
        }
        engine::Destroy(picture);
    }
    OnUiLayer(anim);
    StartCoroutine(CollectBearCoroutine(anim, start, GameTargetType::None, false, target));
}

// Unlike a piece's marker, the bear lowers its target here, on landing. The steps after the loop
// do not depend on the bear's object still being there.
engine::Routine Board::CollectBearCoroutine(engine::Ref<GameObject> collectingItem, Vector3 startPos, GameTargetType,
                                            bool, GameTargetPtr wantedTarget) {
    collectingItemGoList.push_back(collectingItem);
    co_await Yielders::GetWaitForSeconds(0.5f);
    if (collectingItem)
        if (auto* sk = collectingItem->GetComponent<engine::SkeletonAnimation>()) sk->sortingOrder = 11;
    // Raised after the half-second wait and lowered again near the end; the two must stay paired,
    // or the count of flying items would never return to its former value.
    SetFlyingItem(FlyingItem() + 1);
    const Vector3 from{startPos.x, startPos.y, -19};
    Vector3 to = from;
    if (targetUI && wantedTarget) {
        const Vector3 row = targetUI->GetTargetItemPosition(*wantedTarget);
        to = {row.x, row.y, -19};
    }
    const float duration = PlanarDistance(from, to) / 15;
    const Vector3 startScale = collectingItem ? collectingItem->transform()->localScale() : Vector3::one();
    const Vector3 endScale{0.2f, 0.2f, 0.2f};
    const float bend = 3 * (to - from).magnitude() / 5;
    if (collectingItem) collectingItem->transform()->SetPosition(from);
    for (float t = 0; t <= duration;) {
        t += engine::Time::deltaTime();
        if (collectingItem) {
            // Scale follows plain time while the position is eased, so a bear of scale 1 is at 0.6
            // halfway through the time but has covered only about 0.29 of the way.
            const float k = duration > 0 ? std::clamp(t / duration, 0.0f, 1.0f) : 1;
            collectingItem->transform()->SetLocalScale(startScale + (endScale - startScale) * k);
            collectingItem->transform()->SetPosition(ArcPoint(from, to, bend, t, duration));
        }
        co_await engine::NextFrame();
    }
    // Must come before the list update and the completion test, which both read the amount.
    if (wantedTarget) Lower(*wantedTarget);
    if (targetUI) targetUI->UpdateTargetAmount();
    if (IsLevelComplete()) FindMatches();
    std::erase_if(collectingItemGoList, [&](const engine::Ref<GameObject>& g) { return !g || g.get() == collectingItem.get(); });
    if (AudioManager::Instance) AudioManager::Instance->PlaySoundCollect();
    if (collectingItem) engine::Destroy(collectingItem.get());
    SetFlyingItem(FlyingItem() - 1);
    // Runs after the flying count is lowered, so that this pass no longer finds the bear in the
    // air.
    FindMatches();
}

// The coin is paid on landing through CollectCoin, also when its object has gone part-way. At 9
// units a second it flies slower than the target markers.
engine::Routine Board::CollectCoinCoroutine(Vector3 startPosition) {
    GameObject* coin = boardfx::Copy("Prefabs/Anim/effect_coin_6");
    if (!coin) coin = GameObject::Create("coin");
    if (auto* view = coin->GetComponent<SpriteView>()) {
        view->sortingLayerName = "UI";
        view->sortingOrder = 11;
    }
    OnUiLayer(coin);
    engine::Ref<GameObject> flying(coin);
    const Vector3 from{startPosition.x, startPosition.y, -19};
    Vector3 to = from;
    if (topUI) {
        const Vector3 purse = topUI->GetCoinUIPosition();
        to = {purse.x, purse.y, -19};
    }
    const float duration = PlanarDistance(from, to) / 9;
    const float bend = 3 * (to - from).magnitude() / 5;
    coin->transform()->SetPosition(from);
    for (float t = 0; t <= duration;) {
        t += engine::Time::deltaTime();
        if (flying) flying->transform()->SetPosition(ArcPoint(from, to, bend, t, duration));
        co_await engine::NextFrame();
    }
    if (topUI) topUI->CollectCoin();
    if (AudioManager::Instance) AudioManager::Instance->PlaySoundCollect();
    if (flying) engine::Destroy(flying.get());
}

// Only the last layer, Oil1, counts; thicker oil returns at once. No marker flies, so the
// completion test can follow directly, with the first match pass 0.5 s later.
void Board::CollectOil(Oil* oil) {
    LevelLoader* level = levelLoader();
    if (!level || !oil || oil->type != OilType::Oil1) return;
    for (auto& t : level->gameTargetData) {
        if (!t || t->type != GameTargetType::Oil) continue;
        Lower(*t);
        if (targetUI) targetUI->UpdateTargetAmount();
        if (IsLevelComplete()) RepeatMatchPassesOnceComplete(0.5f);
    }
    if (targetUI) targetUI->UpdateTargetAmount();
}

void Board::CollectLock(Lock* lock) {
    LevelLoader* level = levelLoader();
    if (!level || !lock || lock->type != LockType::Lock1) return;
    for (auto& t : level->gameTargetData) {
        // A met target is skipped here, which is why the plain decrement below cannot go under
        // zero.
        if (!t || t->type != GameTargetType::Lock || t->amount <= 0) continue;
        --t->amount;
        if (targetUI) targetUI->UpdateTargetAmount();
    }
}

// Once the last target is met, match passes run every 0.5 s until the level is won, so that the
// end of the turn and the result check see a settled board; `firstAfter` 0 runs the first at once.
// The end-of-turn counter is left to the copies that hold it.
void Board::RepeatMatchPassesOnceComplete(float firstAfter) {
    if (state == GameState::GameWin || state == GameState::GameFailed) return;
    // With `firstAfter` 0 the passes come at 0, 0.5 and 1 s, the first from the direct call below;
    // with 0.5 they come at 0.5 and 1 s.
    InvokeRepeating("FindMatches", firstAfter > 0 ? firstAfter : 0.5f, 0.5f);
    if (firstAfter <= 0) FindMatches();
}

bool Board::isS5TargetExist() const {
    LevelLoader* level = levelLoader();
    // A target already met no longer counts as existing, since its amount is 0.
    return level && std::any_of(level->gameTargetData.begin(), level->gameTargetData.end(),
                                [](const GameTargetPtr& t) { return t && t->amount > 0 && t->itemType == ItemType::Cookie6; });
}

bool Board::isS5OnBoardExist() const { return GetItemCountInBoard(ItemType::Cookie6) > 0; }

// --- which pieces the targets concern ---

bool Board::CheckItemIsTarget(const Item* item) const {
    // Wider than CountsFor: it asks whether a piece concerns a target at all, not whether
    // destroying it now would count. Chocolate with layerNumber 2 passes here but not there.
    // Amounts are not looked at, so pieces of a met target still pass. ChocolateCanSpreadTo relies
    // on this to keep chocolate off such pieces.
    LevelLoader* level = levelLoader();
    if (!item || !level) return false;
    for (const auto& t : level->gameTargetData) {
        if (!t) continue;
        switch (t->type) {
        case GameTargetType::Cookie:
            if ((item->IsCookie() || item->IsBreaker() || item->IsEgg() || item->IsTimebomb()) && item->color == t->color)
                return true;
            break;
        case GameTargetType::Stone:
            // A range test on the enum, so Stone1Layer to Stone5Layer must stay in order with no
            // other type between them.
            if (item->type >= ItemType::Stone1Layer && item->type <= ItemType::Stone5Layer) return true;
            break;
        case GameTargetType::HardStone:
            if (item->IsHardStone() && item->layerNumber >= 0) return true;
            break;
        case GameTargetType::MoveStaticStone:
            if (item->IsMoveStaticStone()) return true;
            break;
        case GameTargetType::Coconut:
            if (item->IsCoconut()) return true;
            break;
        case GameTargetType::Cat:
            if (item->IsCat()) return true;
            break;
        case GameTargetType::Chocolate:
            if (item->IsChocolate() && item->layerNumber >= 1) return true;
            break;
        case GameTargetType::Firefly:
            if (item->IsFireflyBox()) return true;
            break;
        case GameTargetType::Bomb:
            if (item->IsBombBreaker()) return true;
            break;
        case GameTargetType::Line:
            if (item->IsColOrRowBreaker()) return true;
            break;
        case GameTargetType::Same:
            if (item->IsCookieRainbow()) return true;
            break;
        default: break;
        }
    }
    return false;
}

// Each piece appears at most once, in board order. The pointers do not keep the pieces alive, so
// the list should be used before any are destroyed.
std::vector<Item*> Board::GetListItemTarget() const {
    std::vector<Item*> out;
    for (const auto& cell : nodes)
        if (Item* p = cell ? cell->item() : nullptr; p && CheckItemIsTarget(p)) out.push_back(p);
    return out;
}

// Lists by cell, not by piece: an entry is null where the cell holds no piece, and a cell that
// concerns two targets is entered twice. Callers must allow for both.
std::vector<Item*> Board::GetListItemLayerTarget() const {
    std::vector<Item*> out;
    LevelLoader* level = levelLoader();
    if (!level) return out;
    auto anyOf = [](const auto& layer, auto none) {
        return std::any_of(layer.begin(), layer.end(), [none](auto v) { return v != none; });
    };
    auto eachCell = [&](auto pred) {
        for (const auto& cell : nodes)
            if (cell && pred(*cell)) out.push_back(cell->item());
    };
    for (const auto& t : level->gameTargetData) {
        if (!t) continue;
        switch (t->type) {
        case GameTargetType::Bear:
            if (level->bearLayerData.empty()) return out;
            for (const auto& bear : level->bearLayerData) {
                // The same filter as in CollectJelly; the two must agree, so that the cells listed
                // are those whose jelly still holds a bear back.
                if (bear.type == "0" || bear.type == "1" || bear.type == "2" || bear.cleared || bear.nodes.empty()) continue;
                for (const auto& cell : bear.nodes)
                    if (cell && cell->jelly) out.push_back(cell->item());
            }
            break;
        case GameTargetType::Jelly:
            if (!anyOf(level->jellyLayerData, JellyType::None)) return out;
            // Jelly of any layer is listed, since the upper layers have to go before the last one
            // can count.
            eachCell([](const Node& n) { return static_cast<bool>(n.jelly); });
            break;
        case GameTargetType::Oil:
            if (!anyOf(level->oilLayerData, OilType::None)) return out;
            eachCell([](const Node& n) { return static_cast<bool>(n.oil); });
            break;
        case GameTargetType::Lock:
            if (!anyOf(level->lockLayerData, LockType::None)) return out;
            eachCell([](const Node& n) { return static_cast<bool>(n.lockScript); });
            break;
        case GameTargetType::Footcloth:
            // A footcloth cell is listed only while a lock, oil or jelly is on it too; a bare
            // footcloth is left out.
            eachCell([](const Node& n) { return n.footcloth && (n.lockScript || n.oil || n.jelly); });
            break;
        default: break;
        }
    }
    return out;
}
