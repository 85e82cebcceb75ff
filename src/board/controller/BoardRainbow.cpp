// The rainbow's effects. Swapped with a coloured piece, fired alone, or swapped with a breaker, the
// rainbow rises, claims every piece of one colour and sends a trail to each (one every 0.08 s);
// then the claimed pieces go (with a breaker partner, each first becomes a breaker of that kind and
// they go off one by one) and the rainbow bursts. Two rainbows swapped together burst into a
// circle that grows over the board and destroys every piece it reaches. Input waits while any of
// these runs; each ends with a match pass.
#include "board/controller/Board.h"
#include "board/pieces/BoardFx.h"
#include "board/pieces/Item.h"
#include "board/pieces/Node.h"
#include "board/pieces/SpriteView.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/util/Yielders.h"

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <functional>

using engine::GameObject;
using engine::Vector3;

namespace {
const engine::WaitForSeconds& Wait(float s) { return Yielders::GetWaitForSeconds(s); }

void PlaySound(const char* path) {
    if (AudioManager::Instance) AudioManager::Instance->PlaySound(path);
}

float PlanarDistance(Vector3 a, Vector3 b) { return std::hypot(b.x - a.x, b.y - a.y); }

// An effect object at a point, or a bare object in its place when the effect's template is
// missing, so that what moves it still runs.
GameObject* EffectAt(const std::string& path, Vector3 at, engine::Transform* parent = nullptr) {
    GameObject* fx = boardfx::Pooled(path, at, parent);
    if (!fx) {
        fx = GameObject::Create("effect", parent);
        if (parent) fx->transform()->SetLocalPosition(at);
        else fx->transform()->SetPosition(at);
    }
    return fx;
}

void StopLooping(GameObject* effect) {
    if (!effect) return;
    for (auto* ps : effect->GetComponentsInChildren<engine::ParticleSystem>(true)) ps->main.loop = false;
}

// The trails of one rainbow: one leaves every 0.08 s for a random pending piece and flies there
// at `speed`; `arrive` runs when it lands.
class Trails {
public:
    using Arrive = std::function<void(engine::Ref<Item> target, engine::Ref<GameObject> trail)>;
    Trails(std::vector<engine::Ref<Item>> targets, float speed, engine::Ease ease, Arrive arrive)
        : pending_(std::move(targets)), speed_(speed), ease_(ease), arrive_(std::move(arrive)) {}

    bool Pending() const { return !pending_.empty(); }

    // One pass of the loop: the interval timer advances by the frame time, and once it passes
    // 0.08 s a trail leaves. Returns the piece it left for, or null.
    Item* Pass(Vector3 from) {
        timer_ += engine::Time::deltaTime();
        if (timer_ <= kInterval) return nullptr;
        timer_ = 0;
        const size_t k = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(pending_.size())));
        engine::Ref<Item> target = pending_[k];
        pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(k));
        if (!target) return nullptr;
        GameObject* trail = EffectAt("Effects/Common/effect_same_fly1", from);
        if (launched_++ % 2 == 0) PlaySound("Sound/sound_rainbow_fly");
        const Vector3 to = target->transform()->position();
        engine::Ref<GameObject> trailRef(trail);
        Arrive arrive = arrive_;
        engine::DOMove(trail->transform(), to, PlanarDistance(from, to) / speed_)->SetEase(ease_)->OnComplete([arrive, target, trailRef] {
            if (trailRef) engine::Destroy(trailRef.get(), 2);
            if (target) arrive(target, trailRef);
        });
        return target.get();
    }

    // Sees each piece a trail leaves for.
    std::function<void(Item*)> onLaunch;

    // Sends every trail from the rainbow (from `at` once it is gone): one pass a frame, and a frame
    // more after each launch.
    engine::Routine SendAll(engine::Ref<Item> rainbow, Vector3 at) {
        while (Pending()) {
            Item* target = Pass(rainbow ? rainbow->transform()->position() : at);
            if (target && onLaunch) onLaunch(target);
            co_await engine::NextFrame();
            if (target) co_await engine::NextFrame();
        }
    }

private:
    static constexpr float kInterval = 0.08f;
    std::vector<engine::Ref<Item>> pending_;
    float speed_;
    engine::Ease ease_;
    Arrive arrive_;
    float timer_ = 0;
    int launched_ = 0;
};

// Every piece of `color` a rainbow claims: plain pieces, breakers, time bombs, eggs, butterflies.
std::vector<engine::Ref<Item>> ClaimColour(const Board& b, int color, bool skipDestroying) {
    std::vector<engine::Ref<Item>> out;
    for (Item* p : b.GetListItem()) {
        if (!p || p->color != color) continue;
        if (!(p->IsCookie() || p->IsBreaker() || p->IsTimebomb() || p->IsEgg() || p->IsButterfly())) continue;
        if (skipDestroying && p->destroying) continue;
        out.emplace_back(p);
    }
    return out;
}

bool OnCarpet(const Item* a, const Item* b) {
    return (a && a->node && a->node->footcloth) || (b && b->node && b->node->footcloth);
}

engine::Ref<Item> DrawAndRemove(std::vector<engine::Ref<Item>>& list) {
    const size_t k = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(list.size())));
    engine::Ref<Item> p = list[k];
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(k));
    return p;
}
} // namespace

// --- starters ---

void Board::RainbowDestroy(Item* rainbow, int color, Item* swapItem) {
    if (rainbow && !rainbow->rainbowDestroying) StartCoroutine(RainbowDestroyCoroutine(rainbow, color, swapItem));
}

void Board::RainbowWithBreaker(Item* rainbow, ItemType changeTo, int color, Item* swapItem) {
    if (rainbow && !rainbow->rainbowDestroying) StartCoroutine(RainbowWithBreakerCoroutine(rainbow, changeTo, color, swapItem));
}

void Board::RainbowWithNothing(Item* rainbow) {
    if (rainbow && !rainbow->rainbowDestroying) StartCoroutine(RainbowWithNothingCoroutine(rainbow));
}

void Board::TwoRainbowDestroy(Item* item, Item* item2) {
    if (item && item2) StartCoroutine(TwoRainbowDestroyCoroutine(item, item2));
}

// --- the parts the three trail sequences share ---

// The effect starts: input waits, and the rainbow lifts above the board.
void Board::RaiseRainbow(Item* rainbow, bool emptyHits) {
    rainbow->rainbowDestroying = true;
    SetInRainbowDestroy(true);
    if (emptyHits) dictEffectItem.clear();
    rainbow->SetChildSpriteLayer("UI");
    rainbow->SetChildSpriteSortingOrder(99);
    engine::DOMove(rainbow->transform(), rainbow->transform()->position() + Vector3(0, 0.5f, 0), rainbowMoveUpTime)
        ->SetEase(engine::Ease::InOutSine);
}

// The charge glow on the rainbow's picture.
engine::Ref<GameObject> Board::GlowOn(Item* rainbow) {
    GameObject* visible = rainbow->ChildSpriteGameObject();
    return EffectAt("Effects/Common/effect_same_fashe", Vector3::zero(), (visible ? visible : rainbow->gameObject())->transform());
}

// The rainbow's own burst: the glow goes, the rainbow is destroyed where it stands.
void Board::RainbowBlast(engine::Ref<Item>& rainbow, engine::Ref<GameObject>& glow, Vector3& at) {
    if (glow) engine::Destroy(glow.get());
    if (rainbow) at = rainbow->transform()->position();
    boardfx::Pooled("Effects/Common/effect_same_fly_end", at);
    if (rainbow) {
        at = rainbow->transform()->position();
        rainbow->Destroy(true, true);
    }
    PlaySound("Sound/sound_tool_same_blast_2");
    boardfx::Pooled("Effects/Common/effect_rainbow_blast", at);
}

// Ends a rainbow sequence: the cascade starts, and input is taken again. Nothing is aimed at any
// more (a piece left marked would refuse every later hit of the bonus phase).
void Board::EndRainbowEffect() {
    FindMatches();
    SetInRainbowDestroy(false);
    dictEffectItem.clear();
}

GameObject* Board::EffectOf(const Item* p) const {
    for (auto& [piece, effect] : dictEffectItem)
        if (piece.get() == p) return effect.get();
    return nullptr;
}

void Board::SetEffectOf(Item* p, GameObject* effect) {
    for (auto& [piece, fx] : dictEffectItem)
        if (piece.get() == p) return void(fx = effect);
    dictEffectItem.emplace_back(p, effect);
}

// --- rainbow with a coloured piece ---

engine::Routine Board::RainbowDestroyCoroutine(engine::Ref<Item> rainbow, int color, engine::Ref<Item> swapItem) {
    const auto held = HoldSequence(&TurnSequences::blasts);
    if (!rainbow || rainbow->rainbowDestroying) co_return;
    RaiseRainbow(rainbow.get(), true);
    engine::Ref<GameObject> glow = GlowOn(rainbow.get());
    Vector3 at = rainbow->transform()->position();
    const bool carpet = OnCarpet(rainbow.get(), swapItem.get());

    changeItemsList = ClaimColour(*this, color, true);
    for (auto& p : changeItemsList) p->destroyingRainbow = true;
    if (changeItemsList.empty()) {
        RainbowBlast(rainbow, glow, at);
        if (swapItem) swapItem->Destroy(false, true);
        EndRainbowEffect();
        co_return;
    }
    Trails trails(changeItemsList, 25, engine::Ease::InExpo, [this, carpet](engine::Ref<Item> target, engine::Ref<GameObject>) {
        GameObject* hit = EffectAt("Effects/Common/effect_same_shouji_normal", target->transform()->position());
        hit->transform()->SetParent(target->transform());
        SetEffectOf(target.get(), hit);
        if (carpet && target->node) target->node->FootclothSpread();
    });
    co_await trails.SendAll(rainbow, at);
    co_await Wait(rainbowDestroyDelay);
    while (!changeItemsList.empty()) {
        engine::Ref<Item> p = DrawAndRemove(changeItemsList);
        if (!p) continue;
        StopLooping(EffectOf(p.get()));
        Node* cell = p->node.get();
        p->Destroy(true, true);
        if (cell) cell->Blur();
    }
    if (swapItem) swapItem->Destroy(false, true);
    RainbowBlast(rainbow, glow, at);
    co_await Wait(rainbowDestroyDelay2);
    EndRainbowEffect();
}

// --- rainbow fired alone ---

engine::Routine Board::RainbowWithNothingCoroutine(engine::Ref<Item> rainbow) {
    const auto held = HoldSequence(&TurnSequences::blasts);
    if (!rainbow || rainbow->rainbowDestroying) co_return;
    RaiseRainbow(rainbow.get(), true);
    engine::Ref<GameObject> glow = GlowOn(rainbow.get());
    Vector3 at = rainbow->transform()->position();

    std::vector<Item*> plain;
    for (const auto& cell : nodes)
        if (Item* p = cell && cell->CanStoreItem() ? cell->item() : nullptr; p && p->IsCookie()) plain.push_back(p);
    if (plain.empty()) {
        RainbowBlast(rainbow, glow, at);
        EndRainbowEffect();
        co_return;
    }
    engine::Ref<Item> chosen = plain[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(plain.size())))];
    const bool carpet = OnCarpet(rainbow.get(), chosen.get());
    changeItemsList = ClaimColour(*this, chosen->color, true);
    for (auto& p : changeItemsList) p->destroyingRainbow = true;
    if (changeItemsList.empty()) {
        RainbowBlast(rainbow, glow, at);
        if (chosen) chosen->Destroy(false, true);
        EndRainbowEffect();
        co_return;
    }
    Trails trails(changeItemsList, 25, engine::Ease::InExpo, [carpet](engine::Ref<Item> target, engine::Ref<GameObject>) {
        GameObject* hit = EffectAt("Effects/Common/effect_same_shouji_normal", target->transform()->position());
        hit->transform()->SetParent(target->transform());
        target->rainbowHitEffect = hit;
        if (carpet && target->node) target->node->FootclothSpread();
    });
    // Aimed at: in the bonus phase nothing else may destroy it now.
    trails.onLaunch = [this](Item* target) { SetEffectOf(target, nullptr); };
    co_await trails.SendAll(rainbow, at);
    co_await Wait(rainbowDestroyDelay);
    while (!changeItemsList.empty()) {
        engine::Ref<Item> p = DrawAndRemove(changeItemsList);
        if (!p) continue;
        if (GameObject* effect = EffectOf(p.get())) {
            StopLooping(effect);
            effect->transform()->SetParent(transform());
        }
        std::erase_if(dictEffectItem, [&](auto& e) { return !e.first || e.first.get() == p.get(); });
        Node* cell = p->node.get();
        p->Destroy(true, true);
        if (cell) cell->Blur();
        if (p && p->rainbowHitEffect) engine::Destroy(p->rainbowHitEffect.get());
    }
    if (chosen) chosen->Destroy(false, true);
    RainbowBlast(rainbow, glow, at);
    co_await Wait(rainbowDestroyDelay2);
    EndRainbowEffect();
}

// --- rainbow with a line or bomb breaker ---

engine::Routine Board::RainbowWithBreakerCoroutine(engine::Ref<Item> rainbow, ItemType changeTo, int color,
                                                   engine::Ref<Item> swapItem) {
    const auto held = HoldSequence(&TurnSequences::blasts);
    if (!rainbow || rainbow->rainbowDestroying) co_return;
    RaiseRainbow(rainbow.get(), false);
    co_await Wait(waitTime);
    if (!rainbow) {
        // Another effect took the rainbow meanwhile: the partner still goes.
        if (swapItem) swapItem->Destroy(false, true);
        EndRainbowEffect();
        co_return;
    }
    Vector3 at = rainbow->transform()->position();
    engine::Ref<GameObject> glow = GlowOn(rainbow.get());
    const bool carpet = OnCarpet(rainbow.get(), swapItem.get());

    changeItemsList = ClaimColour(*this, color, false);
    if (changeItemsList.empty()) {
        RainbowBlast(rainbow, glow, at);
        if (swapItem) swapItem->Destroy(false, true);
        EndRainbowEffect();
        co_return;
    }
    Trails trails(changeItemsList, 19, easyTypeSameFlyTrail, [changeTo, carpet](engine::Ref<Item> target, engine::Ref<GameObject>) {
        if (GameObject* hit = boardfx::Pooled("Effects/Common/effect_same_shouji", target->transform()->position()))
            engine::Destroy(hit, 3.5f);
        if (!target->IsButterfly() && !target->IsTimebomb() && !target->IsEgg())
            target->ChangeType(ItemKinds::GetRandomChangeType(changeTo));
        if (carpet && target->node) target->node->FootclothSpread();
    });
    co_await trails.SendAll(rainbow, at);
    co_await Wait(rainbowDestroyDelay);
    RainbowBlast(rainbow, glow, at);
    while (!changeItemsList.empty()) {
        engine::Ref<Item> p = DrawAndRemove(changeItemsList);
        if (!p) continue;
        p->SetToSecondBomb();
        Node* cell = p->node.get();
        p->Destroy(true, true);
        if (cell) cell->Blur();
        co_await Wait(0.09f);
    }
    if (swapItem) swapItem->Destroy(false, true);
    co_await Wait(rainbowDestroyDelay2);
    EndRainbowEffect();
}

// --- two rainbows ---

float Board::TwoRainbowReach(Vector3 start) const {
    // The nine-by-nine board's own measure; a larger board, or one without that cell, is passed
    // to its farthest cell (the measure from 4,4 left most of a 40 x 40 board out or overshot it).
    if (Row() <= 9 && Column() <= 9)
        if (Node* centre = GetNode(4, 4)) return 1.5f * PlanarDistance(start, centre->transform()->position()) + 5;
    float reach = 0;
    for (const auto& cell : nodes)
        if (cell) reach = std::max(reach, PlanarDistance(start, cell->transform()->position()));
    return reach + nodeSize;
}

engine::Routine Board::TwoRainbowDestroyCoroutine(engine::Ref<Item> item, engine::Ref<Item> item2) {
    const auto held = HoldSequence(&TurnSequences::blasts);
    if (!item || !item2) co_return;
    engine::Image* mask = nullptr;
    if (GameObject* canvas = GameObject::Find("CanvasFX"))
        if (engine::Transform* panel = canvas->transform()->Find("Panel")) mask = panel->gameObject()->GetComponent<engine::Image>();
    engine::Ref<engine::Image> maskRef(mask);
    if (mask) {
        mask->gameObject()->SetActive(true);
        mask->color = {0, 0, 0, 0};
        engine::DOFade(mask, 0.85f, 0.15f)->SetEase(engine::Ease::OutSine);
    }
    const bool carpet = OnCarpet(item.get(), item2.get());
    SetInRainbowDestroy(true);
    if (AudioManager::Instance) AudioManager::Instance->PlaySoundToolSameSame();
    const Vector3 start = item->transform()->position();
    const Vector3 centre = (start + item2->transform()->position()) * 0.5f;
    const bool sameColumn = item->node && item2->node && item->node->j == item2->node->j;

    if (GameObject* burst = boardfx::Pooled("Effects/Common/effect_same_tow", centre); burst && sameColumn)
        burst->transform()->SetLocalEulerZ(90);
    for (Item* r : {item.get(), item2.get()})
        if (r->goSprite) SpriteView::Of(r->goSprite.get())->path.clear();
    co_await Wait(0.5f);
    boardfx::Pooled("Effects/Common/effect_xiaochu_same_tow1", centre);
    if (maskRef) {
        engine::DOFade(maskRef.get(), 0, 1.5f)->SetEase(engine::Ease::InOutSine)->OnComplete([maskRef] {
            if (maskRef) maskRef->gameObject()->SetActive(false);
        });
    }
    co_await Wait(0.25f);

    PlaySound("Sound/sound_tool_bomb1");
    if (item) item->Destroy(true, true);
    if (item2) item2->Destroy(true, true);
    float radius = 0;
    inBreakerEffect = true;
    const float reach = TwoRainbowReach(start);
    // The circle grows 8 units a second, faster on a board it would take longer than 3 s to
    // cross: its time stays that of the nine-by-nine board however large the board.
    const float kGrowth = std::max(8.0f, reach / 3);
    engine::Log::Info("Redius: ", reach);
    dictOrderItem.clear();
    dictOrderNode.clear();
    while (radius < reach) {
        co_await engine::EndOfFrame();
        radius += kGrowth * engine::Time::deltaTime();
        for (const auto& ref : nodes) {
            Node* cell = ref.get();
            if (!cell) continue;
            const int order = cell->OrderOnBoard();
            if (!dictOrderNode.count(order) && PlanarDistance(start, cell->transform()->position()) < radius) {
                cell->Blur();
                dictOrderNode[order] = cell;
            }
            Item* p = cell->item();
            if (!p || dictOrderItem.count(order) || PlanarDistance(start, p->transform()->position()) >= radius) continue;
            dictOrderItem[order] = p;
            if (carpet) cell->FootclothSpread();
            engine::Ref<Item> piece(p);
            if (p->Movable()) {
                if (p->transform()->childCount() > 0) p->transform()->GetChild(0)->SetLocalPosition(Vector3::zero());
                p->SetToSecondBomb();
            }
            if (piece) piece->Destroy(false, true);
        }
    }
    co_await Wait(0.1f);
    inBreakerEffect = false;
    EndRainbowEffect();
}
