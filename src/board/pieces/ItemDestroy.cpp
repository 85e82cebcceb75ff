// Every piece leaves the board through here: the destroy entry decides whether a hit is refused,
// taken by an overlay, or carried out as a short shrink (or, for the pieces of a match of four or
// more, a slide into the special's cell). The shrink's start hits the jelly, damages neighbours,
// sets off the piece's blast and steps its obstacle layer down; its end scores, puts the pending
// kind in place or empties the cell, counts the piece toward the targets and removes it.
#include "board/controller/Board.h"
#include "board/pieces/BoardFx.h"
#include "board/pieces/Item.h"
#include "board/pieces/Node.h"
#include "board/pieces/Overlays.h"
#include "board/pieces/SpriteView.h"
#include "data/settings/ConfigureGame.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/resources/SpineManager.h"

#include "engine/tween/Shortcuts.h"

#include <algorithm>

using engine::Vector3;

namespace {
// Empty Refs go out along with `p`, so each removal also clears away entries of pieces that no
// longer exist.
void Drop(std::vector<engine::Ref<Item>>& list, const Item* p) {
    list.erase(std::remove_if(list.begin(), list.end(), [p](const engine::Ref<Item>& r) { return !r || r.get() == p; }),
               list.end());
}

// The tween's callbacks reach the piece only while it lives.
engine::TweenPtr WithDestroyCallbacks(engine::TweenPtr t, Item* piece) {
    engine::Ref<Item> self(piece);
    return t->OnStart([self] {
                 if (self) self->OnStartDestroy();
             })
        ->OnComplete([self] {
            if (self) self->OnCompleteDestroy();
        });
}
} // namespace

// A lock, oil or moving oil over the piece takes the hit instead; the piece stays.
bool Item::HitOverlay() {
    // One hit is taken by one overlay, in this order: with a lock and oil on the cell, the first
    // hit goes to the lock and the oil waits for the next.
    if (node && node->lockScript) {
        node->LockExplode();
    } else if (node && node->oil) {
        node->OilExplode();
    } else if (movableOil) {
        MovableOilExplode();
    } else {
        return false;
    }
    return true;
}

// Says whether an unforced hit has any effect, overlays included. A cat can be hit only through a
// lock or moving oil, which then takes the hit; oil on its cell does not count. A cake on layer 1
// and an armed second bomb refuse.
bool Item::Destroyable() const {
    const bool lock = node && node->lockScript;
    const bool oil = node && node->oil;
    if (IsCat()) return lock || movableOil;
    if (IsCookieRainbow()) return lock || oil || movableOil;
    if (IsFactory() || IsFireflyBox()) return false;
    if (IsCake() && layerNumber == 1) return false;
    if (IsBombBreaker() && isSecondBomb) return false;
    return true;
}

void Item::Destroy(bool forced, bool destroyNeighbour) {
    dontDestroyNeighbor = !destroyNeighbour;
    Board* b = GetBoard();
    // In bonus time a piece that is a key of `dictEffectItem` is refused even when forced.
    if (b && b->state == GameState::BonusTime &&
        std::any_of(b->dictEffectItem.begin(), b->dictEffectItem.end(), [this](auto& e) { return e.first.get() == this; }))
        return;
    // `forced` overrides Destroyable but not `destroying`, so a second hit cannot start a second
    // shrink.
    if ((!Destroyable() && !forced) || destroying) return;
    destroying = true;
    StopAnimator();

    // The overlay ends the call before any tween starts, so nothing here clears `destroying`; for
    // moving oil the delayed reset in MovableOilExplode does it.
    if (HitOverlay()) return;
    // The effect names count from 0 and colours from 1: colour 1 plays `effect_destroy_f0`.
    if (IsCookie()) boardfx::Pooled("Effects/hd/effect_destroy_f" + std::to_string(color - 1), transform()->position());
    if (IsCollectable() && node) node->Blur();
    if (b) b->listDestroyingItem.emplace_back(this);
    WithDestroyCallbacks(engine::DOScale(transform(), 0.0f, destroyTime)->SetEase(engine::Ease::InOutQuart), this);
}

// Butterflies and eggs do not slide: they go through the plain destroy, unforced whatever `forced`
// says.
void Item::DestroyByCombine(Vector3 combinePos, bool forced) {
    if (IsButterfly() || IsEgg()) {
        Destroy(false, true);
        return;
    }
    if (destroying) return;
    destroying = true;
    StopAnimator();
    // With the default `destroyTime` of 0.35 a plain piece slides for 0.45 s and one with a
    // pending kind for 0.25 s, so the new kind is put in place before the others finish.
    float travel = destroyTime + 0.1f;
    if (next != ItemType::None) {
        boardfx::Pooled("Effects/Common/effect_collect", transform()->position());
        travel = destroyTime - 0.1f;
    }
    OnHit();
    if (!Destroyable() && !forced) {
        // Refused: the piece stays as it was and can be hit again.
        destroying = false;
        return;
    }
    if (HitOverlay()) return;
    Board* b = GetBoard();
    if (b) b->listDestroyingItem.emplace_back(this);
    if (node) node->Blur();
    if (transform()->childCount() > 0) {
        engine::Transform* child = transform()->GetChild(0);
        // Ends any tween still running on the child, which would otherwise fight the shrink over
        // its scale.
        engine::DOKill(child);
        engine::DOScale(child, 0.1f, destroyTime);
    }
    // Counts the piece at the start of the slide; `collected` then keeps OnCompleteDestroy from
    // counting it again.
    CollectThisItem();
    WithDestroyCallbacks(engine::DOMove(transform(), combinePos, travel)->SetEase(engine::Ease::OutQuint), this);
}

void Item::CollectThisItem() {
    if (collected) return;
    collected = true;
    if (Board* b = GetBoard()) b->CollectItem(this);
}

void Item::MovableOilExplode() {
    boardfx::Plain("Effects/Common/effect_xiaochu_move_oil", transform()->position());
    if (movableOil) {
        // The last layer removes the oil, and clearing the Ref makes the `movableOil` tests fail
        // from here on. Otherwise one layer goes: 3 becomes 2 and the picture `moveoil2`.
        if (movableOil->layerNumber <= 1) {
            engine::Destroy(movableOil->gameObject());
            movableOil.reset();
        } else {
            --movableOil->layerNumber;
            SpriteView* v = SpriteView::Of(movableOil->gameObject());
            v->path = "Textures/symbol/moveoil" + std::to_string(movableOil->layerNumber);
            v->sortingOrder = 9;
        }
    }
    // The piece itself survives, so `destroying` is released after a quarter second and it can be
    // hit again.
    ResetDestroyingDelay(0.25f);
}

void Item::ButterflyDestroy() {
    Board* b = GetBoard();
    if (!b) return;
    b->SetFlyingItem(b->FlyingItem() + 1);
    b->DestroyButterfly(this);
}

void Item::OnStartDestroy() {
    if (AudioManager* audio = AudioManager::Instance) {
        if (IsColOrRowBreaker()) audio->PlaySound("Sound/sound_tool_line");
        else if (IsBombBreaker()) audio->PlaySound("Sound/sound_tool_bomb1");
    }
    if (node) node->JellyExplode();
    Board* b = GetBoard();
    if (b) {
        // `dontDestroyNeighbor` holds back only this call; the two below run for every destroyed
        // piece.
        if (!dontDestroyNeighbor) b->DestoryNeighborItems(this);
        b->DestroyNeighborOilChocolate(this);
        b->HitNeighborItems(this);
    }
    // Without a cell the 0, 0 never turns into a blast, since the line and bomb methods return
    // when `node` is empty.
    const int i = node ? node->i : 0, j = node ? node->j : 0;
    // A set `effect` replaces the blast of the piece's own kind: a column breaker with Cross fires
    // the cross and not its column as well.
    switch (effect) {
    case BreakerEffect::Column: ColumnDestroy(j, i); break;
    case BreakerEffect::Row: RowDestroy(i, j); break;
    case BreakerEffect::Cross: CrossDestroy(); break;
    case BreakerEffect::BigColumn: BigColumDestroy(); break;
    case BreakerEffect::BigRow: BigRowDestroy(); break;
    case BreakerEffect::BigCross:
        if (b) b->BigCrossDestroy(this);
        break;
    case BreakerEffect::None:
        if (IsColumnBreaker()) ColumnDestroy(j, i);
        else if (IsRowBreaker()) RowDestroy(i, j);
        else if (IsBombBreaker()) BombDestory();
        else if (IsButterfly()) ButterflyDestroy();
        else if (IsCookie() && AudioManager::Instance) AudioManager::Instance->PlaySound("Sound/sound_combo0");
        break;
    }
    LayerStep();
}

void Item::PlayCreateLook(Item* made) {
    if (!made) return;
    engine::GameObject* spine = made->goSpineSprite.get();
    if (!spine) return;
    if (auto* pooled = spine->GetComponent<SpinePoolObject>()) {
        pooled->SetAnimation_Create();
        pooled->SetAnimation_Normal();
        made->showSpineAnimCreate = false;
    }
}

void Item::OnCompleteDestroy() {
    Board* b = GetBoard();
    if (b) {
        const bool bonus = b->state == GameState::BonusTime;
        // Without settings the base is 1, or 2 in bonus time. A plain piece then scores 1 * 50 =
        // 50, a breaker 100 and a fixed obstacle 200, each doubled in bonus time.
        const int base = ConfigureGame::Instance ? (bonus ? ConfigureGame::Instance->finishedScoreItem : ConfigureGame::Instance->scoreItem)
                                                 : (bonus ? 2 : 1);
        int factor = 50;
        if (IsCookie()) factor = 50;
        else if (IsCookieRainbow() || IsBreaker()) factor = 100;
        else factor = Movable() ? 50 : 200;
        b->AddScore(base * factor);
    }
    Node* cell = node.get();
    // An egg never turns into its pending kind here; it takes the other branch and leaves its cell
    // empty.
    if (next != ItemType::None && !IsEgg() && cell) {
        cell->GenerateItem(next);
        Item* made = cell->item();
        if (made && made != this) {
            made->isSecondBomb = isSecondBomb;
            // An armed bomb's second blast is the same bomb: it counted for the targets once.
            if (isSecondBomb && made->IsBombBreaker()) made->collected = true;
            // The new piece starts with its own defaults, so the range must be handed over for a
            // later blast to keep its size.
            made->bombRange = bombRange;
            PlayCreateLook(made);
        }
    } else if (cell && cell->item() == this) {
        // Reached only while the cell still holds this piece, so a piece that has already taken
        // its place is not wiped out.
        cell->SetItem(nullptr);
    }
    if (!collected && !IsFireflyBox()) CollectThisItem();
    // If `destroying` was cleared during the tween the piece is kept: score, cell and target count
    // are done, but its object is not removed.
    if (!destroying) return;
    if (goSpineSprite) {
        if (auto* pooled = goSpineSprite->GetComponent<SpinePoolObject>()) pooled->Recircle();
    }
    if (b) {
        // The piece leaves both board lists before its object is destroyed.
        Drop(b->listDestroyingItem, this);
        Drop(b->DroppingItemList, this);
    }
    engine::Destroy(gameObject());
}
