/*
 * Keeps the kind, colour and picture of one board piece in step and runs its timed states. Awake
 * prepares the press area and the delayed calls; Start then moves the picture from the piece's own
 * renderer to a child, or starts the spine object of a special piece. Later changes of look
 * therefore go through TargetView or SetSpineSprite to whatever shows the piece at that time.
 * Update handles the armed bomb, the butterfly's recovery, the depth and the drag. Much of the
 * code accepts a piece without a node or board.
 */
#include "board/pieces/Item.h"

#include "board/controller/Board.h"
#include "board/pieces/Node.h"
#include "board/pieces/Overlays.h"
#include "board/pieces/SpriteView.h"
#include "data/level/Configure.h"
#include "data/level/LevelLoader.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/resources/SpineManager.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/anim/Skeleton.h"
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>

using engine::GameObject;
using engine::Vector3;

ENGINE_REGISTER_COMPONENT(Item)

namespace {
using K = ItemKinds;

// The out-bounce ease of the spawn animation.
float OutBounce(float t) {
    // Four parabolas joined end to end, each rising back to 1. At t = 0.5 the second one applies:
    // 0.5 - 1.5/2.75 is about -0.045, which gives 0.766. At t = 1 the last one gives 0.015625 +
    // 0.984375 = 1, so the piece ends at full size.
    const float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Colours count from 1 and picture names from 0, so colour 1 gives "0".
std::string ColorSuffix(int c) { return std::to_string(c - 1); }
} // namespace

void Item::Awake() {
    spriteRenderer = GetComponent<SpriteView>();
    // The press area of the piece: one cell, whatever its picture.
    if (!GetComponent<engine::BoxCollider2D>()) gameObject()->AddComponent<engine::BoxCollider2D>()->size = {2, 2};
    auto p = transform()->localPosition();
    transform()->SetLocalPosition({p.x, p.y, 9});
    // Delayed calls find their method by this name, so it must match the string used in Invoke.
    RegisterInvokable("ResetDestroying", [this] { ResetDestroying(); });
    RegisterInvokable("OnHintShakeEnd", [this] { OnHintShakeEnd(); });
}

// Records the kind to become and plays the creation sound; `type` itself does not change here.
void Item::SetNext(ItemType value) {
    if (AudioManager::Instance) AudioManager::Instance->PlaySoundCreate();
    next = value;
}

Board* Item::GetBoard() const { return node ? node->board.get() : nullptr; }

GameObject* Item::ChildSpriteGameObject() const {
    return IsCookieRainbow() ? goSpineSprite.get() : goSprite.get();
}

// A piece without a node is judged by its kind alone. A lock or oil object whose type is None does
// not hold the piece.
bool Item::Movable() const {
    if (!K::MovableKind(type)) return false;
    if (!node) return true;
    if (node->lockScript && node->lockScript->type != LockType::None) return false;
    if (node->oil && node->oil->type != OilType::None) return false;
    return true;
}

// True when no direct neighbour holds a movable piece, and also for a piece without a node.
bool Item::CanSingleClick() const {
    if (!node) return true;
    for (Node* n : {node->BottomNeighbor(), node->leftNeighbor(), node->TopNeighbor(), node->RightNeighbor()})
        if (n && n->item() && n->item()->Movable()) return false;
    return true;
}

// The mere presence of a lock or oil counts here, even with type None, whereas Movable looks at
// the type.
bool Item::HasUpperLayer() const {
    if (!node) return false;
    return node->lockScript || node->oil || movableOil;
}

bool Item::IsOriginRandom() const {
    LevelLoader* level = LevelLoader::Instance.get();
    if (!node || !level) return false;
    // The level's cell list is indexed by the node's order on the board. A negative order would
    // turn into a huge number here and fail the range test below.
    size_t k = static_cast<size_t>(node->OrderOnBoard());
    return k < level->itemDetailedInfomation.size() && level->itemDetailedInfomation[k].isOriginalRandom;
}

namespace {
// The special pieces' pool: the scene's, or one made for the board when the scene has none.
SpriteSpineManager* SymbolPool() {
    if (SpriteSpineManager::Instance) return SpriteSpineManager::Instance;
    GameObject* g = GameObject::Create("SpriteSpineManager");
    return g ? g->AddComponent<SpriteSpineManager>() : nullptr;
}
} // namespace

// Replaces the spine object by one with the skin of the current `type`, so `type` must be set
// before the call.
void Item::SetSpineSprite() {
    if (goSpineSprite) {
        // An object from the pool goes back to it for reuse; others are destroyed.
        if (auto* pooled = goSpineSprite->GetComponent<SpinePoolObject>()) pooled->Recircle();
        else engine::Destroy(goSpineSprite.get());
        goSpineSprite.reset();
    }
    const std::string skin = Configure::GetSpineSymbolSkinName(type);
    SpriteSpineManager* pool = SymbolPool();
    GameObject* spine = pool ? pool->GetSpine(Configure::SpineSymbol, skin, "normal") : nullptr;
    // When no spine can be had, the old one is already gone and goSpineSprite stays empty.
    if (!spine) return;
    spine->transform()->SetParent(transform(), false);
    spine->transform()->SetLocalPosition(Vector3::zero());
    spine->SetActive(true);
    if (auto* sk = spine->GetComponent<engine::SkeletonAnimation>()) {
        sk->sortingOrder = 3;
        sk->player.initialSkinName = skin;
        sk->Initialize(false);
        if (auto* skeleton = sk->GetSkeleton()) skeleton->SetSkin(skin);
    }
    const int layer = engine::LayerMask::NameToLayer("Default");
    // A failed layer lookup is negative and falls back to layer 0.
    spine->SetLayer(layer < 0 ? 0 : layer);
    goSpineSprite = spine;
}

void Item::SetChildSpriteLayer(const std::string& layer) {
    GameObject* child = IsCookieRainbow() ? goSpineSprite.get() : goSprite.get();
    int l = engine::LayerMask::NameToLayer(layer);
    if (child && l >= 0) child->SetLayer(l);
}

void Item::SetChildSpriteSortingOrder(int order) {
    GameObject* child = IsCookieRainbow() ? goSpineSprite.get() : goSprite.get();
    if (!child) return;
    if (auto* sk = child->GetComponent<engine::SkeletonAnimation>()) sk->sortingOrder = order;
    else if (SpriteView* v = child->GetComponent<SpriteView>()) v->sortingOrder = order;
}

// Before Start has made the child, the piece's own renderer shows the picture; afterwards the
// child does.
SpriteView* Item::TargetView() const {
    if (goSprite) return SpriteView::Of(goSprite.get());
    return spriteRenderer.get();
}

void Item::ChangeType(ItemType typeTo) {
    auto it = Configure::TypeResourcePathDict.find(typeTo);
    // A kind without a picture path is refused as a whole: `type` stays too, so kind and look do
    // not drift apart.
    if (it == Configure::TypeResourcePathDict.end() || it->second.empty()) return;
    SpriteView* target = TargetView();
    if (!target) {
        engine::Log::Error("SpriteRenderer is NULL,name=", node ? node->i : -1, " ", node ? node->j : -1);
        return;
    }
    // The child shows the picture now, so the piece's own renderer is emptied to avoid drawing a
    // second one.
    if (goSprite && spriteRenderer) spriteRenderer->path.clear();
    target->path = it->second;
    type = typeTo;
}

void Item::ChangeColor(int newColor) {
    color = newColor;
    // A value that is not a colour is still stored, but picture and kind stay. A real colour turns
    // the piece into the plain cookie of that colour, whatever it was.
    if (!K::IsColor(newColor)) return;
    if (goSprite) SpriteView::Of(goSprite.get())->path = Configure::cookiePrefix + ColorSuffix(newColor);
    else if (spriteRenderer) spriteRenderer->path = Configure::cookiePrefix + ColorSuffix(newColor);
    type = K::CookieOf(newColor);
}

// Recolours the piece within its family, so a row breaker stays a row breaker. The `color` field
// is not written here; GenerateColor sets it before calling.
void Item::ChangeSprite(int newColor) {
    if (!K::IsColor(newColor)) return;
    std::string path;
    if (IsEgg()) {
        path = Configure::eggPrefix + ColorSuffix(newColor);
    } else if (IsCookie()) {
        path = Configure::cookiePrefix + ColorSuffix(newColor);
        type = K::CookieOf(newColor);
    } else {
        auto it = Configure::typePrefixDict.find(type);
        if (it == Configure::typePrefixDict.end()) {
            // A kind without a colour family cannot be recoloured; its look stays.
            engine::Log::Error("Order", node ? node->OrderOnBoard() : -1);
            return;
        }
        path = it->second + ColorSuffix(newColor);
        if (IsButterfly()) {
            type = K::ButterflyOf(newColor);
        } else if (IsBreaker()) {
            type = IsColumnBreaker() ? K::ColumnBreakerOf(newColor)
                   : IsRowBreaker()  ? K::RowBreakerOf(newColor)
                                     : K::BombBreakerOf(newColor);
            // The skin is taken from `type`, which is why the new kind is assigned first.
            if (goSpineSprite) SetSpineSprite();
            return;
        }
    }
    if (IsTimebomb()) {
        // The time bomb shows its colour on its first child.
        engine::Transform* t = transform();
        for (int k = 0; k < t->childCount(); ++k) {
            if (auto* v = t->GetChild(k)->gameObject()->GetComponent<SpriteView>()) {
                v->path = path;
                return;
            }
        }
        return;
    }
    if (SpriteView* v = TargetView()) v->path = path;
}

void Item::GenerateColor() {
    // Only the level's own colours: a colour outside them would never come back with the refill.
    LevelLoader* level = LevelLoader::Instance.get();
    // The count is held to 1 to 6, with 5 when no loader exists, so the candidate list starts with
    // at least one colour.
    const int colors = std::clamp(level ? level->ColorCount : 5, 1, 6);
    std::vector<int> candidates;
    for (int c = 1; c <= colors; ++c) candidates.push_back(c);
    if (node) {
        // Removes the colours of the four direct neighbours. With 4 colours and neighbours of
        // colour 1, 1 and 3, the candidates left are 2 and 4; a repeated colour simply removes
        // nothing the second time.
        for (Node* n : {node->TopNeighbor(), node->leftNeighbor(), node->RightNeighbor(), node->BottomNeighbor()}) {
            if (!n || !n->item()) continue;
            int c = n->item()->color;
            candidates.erase(std::remove(candidates.begin(), candidates.end(), c), candidates.end());
        }
    }
    // With every colour taken by a neighbour, any of the level's colours will do.
    if (candidates.empty())
        for (int c = 1; c <= colors; ++c) candidates.push_back(c);
    // The upper bound of Range is exclusive, so the list size keeps the index inside the list.
    color = candidates[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())))];
    ChangeSprite(color);
}

void Item::SetRandomCookieBreakerNextType() {
    if (!K::IsColor(color)) return;
    // Gives 0, 1 or 2, so the default case stands for the bomb breaker. A piece without a real
    // colour has returned above, as it has no breaker to become.
    switch (engine::Random::Range(0, 3)) {
    case 0: SetNext(K::ColumnBreakerOf(color)); break;
    case 1: SetNext(K::RowBreakerOf(color)); break;
    default: SetNext(K::BombBreakerOf(color)); break;
    }
}

void Item::ResetDestroying() {
    destroying = false;
    toBeCombine = false;
    dontDestroyNeighbor = false;
    destroyingRainbow = false;
    toBeDestroy = false;
    if (Board* b = GetBoard()) {
        auto& d = b->dictEffectItem;
        // Erases each entry for this piece, repeated ones included, so the board no longer lists
        // it as being in an effect.
        d.erase(std::remove_if(d.begin(), d.end(), [this](auto& e) { return e.first.get() == this; }), d.end());
    }
}

void Item::ResetDestroyingDelay(float delay) { Invoke("ResetDestroying", delay); }

void Item::Generating() {
    Board* b = GetBoard();
    // The piece is lifted by one cell, 2 units without a board, and then falls back into place.
    float pitch = b ? b->nodeSize : 2.0f;
    transform()->SetLocalPosition(transform()->localPosition() + Vector3(0, pitch, 0));
    dropping = true;
    // The piece is entered once in the board's dropping list, even if Generating runs again.
    if (b && std::none_of(b->DroppingItemList.begin(), b->DroppingItemList.end(),
                          [this](const engine::Ref<Item>& r) { return r.get() == this; }))
        b->DroppingItemList.emplace_back(this);
    // The goal is the node's position, as the piece's own has just been raised.
    if (node) targetPosition = node->transform()->position();
}

void Item::Start() {
    if (Board* b = GetBoard()) {
        speed = b->speed;
        gravity = b->gravity;
        if (auto* box = GetComponent<engine::BoxCollider2D>()) box->size = {b->nodeSize, b->nodeSize};
    }
    // These kinds are shown by their spine object, so they return before the "Sprite" child is
    // made.
    if (IsCookieRainbow() || IsBreaker()) {
        if (auto* pooled = goSpineSprite ? goSpineSprite->GetComponent<SpinePoolObject>() : nullptr) {
            if (showSpineAnimCreate) {
                pooled->SetAnimation_Create();
                pooled->SetAnimation_Normal();
            } else {
                pooled->SetAnimation("normal", true);
            }
        }
        return;
    }
    bool hasUpper = node && (node->oil || node->lockScript);
    // A piece that cannot move keeps its own renderer, except when oil or a lock is on it: then it
    // gets the child like a movable one.
    if (!Movable() && !hasUpper) return;
    // The time bomb keeps its children as they are, because ChangeSprite looks for its picture
    // among them.
    if (IsTimebomb()) return;
    if (IsMonster()) {
        GameObject* anim = SpriteView::Create("monsterItem", Configure::AnimMonster, transform(), 3);
        // The climb at the end of a turn fires its "Jump".
        anim->AddComponent<engine::Animator>()->runtimeAnimatorController = engine::AnimatorController::Load("Animators/Monster");
        goSprite = anim;
        if (spriteRenderer) spriteRenderer->SetEnabled(false);
        return;
    }
    GameObject* sprite = GameObject::Create("Sprite", transform());
    // The new child goes first, so that a child that was there before is now at index 1. It is
    // taken for the overlay and moved under the sprite, to follow its movement and scale.
    sprite->transform()->SetAsFirstSibling();
    if (transform()->childCount() > 1) {
        engine::Transform* overlay = transform()->GetChild(1);
        float z = overlay->localPosition().z;
        overlay->SetParent(sprite->transform(), false);
        overlay->SetLocalPosition({0, -0.15f, z});
    }
    // Movable oil is centred on the piece, replacing the lowered position set above.
    if (movableOil && sprite->transform()->childCount() > 0) sprite->transform()->GetChild(0)->SetLocalPosition(Vector3::zero());
    sprite->transform()->SetLocalPosition(Vector3::zero());
    SpriteView* view = sprite->AddComponent<SpriteView>();
    if (spriteRenderer) {
        // Picture and sorting move to the child, and the path left behind is cleared so that the
        // piece is not drawn twice.
        view->path = spriteRenderer->path;
        view->sortingOrder = spriteRenderer->sortingOrder;
        view->sortingLayerName = spriteRenderer->sortingLayerName;
        spriteRenderer->path.clear();
    }
    goSprite = sprite;
    if (showSpawnAnim) {
        // The coroutine first waits a frame, so the scale is set to zero here; otherwise the
        // sprite would show at full size before growing.
        sprite->transform()->SetLocalScale(Vector3::zero());
        showSpawnAnim = false;
        StartCoroutine(SpawnBounce(sprite));
    }
}

engine::Routine Item::SpawnBounce(engine::Ref<GameObject> sprite) {
    float t = 0;
    while (t < kSpawnAnimTime) {
        co_await engine::NextFrame();
        // The sprite may have been destroyed during the wait, so the Ref is tested after each
        // resume.
        if (!sprite) co_return;
        t += engine::Time::deltaTime();
        // The cap at 1 makes the last step land on full size even when a long frame overshoots the
        // time.
        float s = OutBounce(std::min(t / kSpawnAnimTime, 1.0f));
        sprite->transform()->SetLocalScale({s, s, s});
    }
}

void Item::Update() {
    const float dt = engine::Time::deltaTime();
    timerSecondBomb += dt;
    if (IsBombBreaker() && isSecondBomb && timerSecondBomb > 1) {
        timerSecondBomb = 0;
        // An armed bomb goes off the first time it rests; a falling one waits another second.
        if (!dropping && !GetNextNodeContainer()) Destroy(true, false);
    }
    if (IsButterfly()) {
        // A butterfly still marked as being destroyed after more than a second is released again.
        // With frames of 0.25 s the timer reaches 1.25 on the fifth frame and the sixth clears the
        // mark. The timer returns to 0 whenever the mark is off.
        if (butterflyDestroyTime > 1) {
            destroying = false;
            butterflyDestroyTime = 0;
        } else if (destroying) {
            butterflyDestroyTime += dt;
        } else {
            butterflyDestroyTime = 0;
        }
    }
    if ((IsChocolate() || IsCookieRainbow() || IsBreaker()) && goSprite && goSprite->transform()->childCount() > 0) {
        engine::Transform* first = goSprite->transform()->GetChild(0);
        first->SetLocalPosition({0, 0, transform()->position().z});
    }
    auto p = transform()->localPosition();
    // Brings the piece from the depth 9 given in Awake to 0 on its first update, and writes the
    // position just when the depth differs.
    if (p.z != 0) transform()->SetLocalPosition({p.x, p.y, 0});
    if (drag) {
        // The stored point minus the current one, so a pull to the right gives a negative x.
        deltaPosition = mousePosition - GetMousePosition();
        // The direction is worked out while it is still zero; once set, further movement in the
        // same drag does not change it here.
        if (swapDirection.x == 0 && swapDirection.y == 0 && swapDirection.z == 0) SwapDirection(deltaPosition);
    }
    HealStaleSwap();
}
