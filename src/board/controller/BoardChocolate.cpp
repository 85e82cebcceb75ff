// The two obstacles that change other pieces: chocolate grows over a neighbouring piece at the end
// of a swap turn that hit no chocolate, and a factory hit three times sends up to four sprites of
// its colour to plain cookies of other colours, which take its colour when they land.
#include "board/controller/Board.h"
#include "board/pieces/Item.h"
#include "board/pieces/Node.h"
#include "board/pieces/SpriteView.h"
#include "data/level/LevelLoader.h"
#include "foundation/resources/SpineManager.h"
#include "foundation/util/Yielders.h"

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/tween/Shortcuts.h"

#include <algorithm>
#include <array>
#include <string>

using engine::Vector3;

namespace {
template <class T> T* PickAny(const std::vector<T*>& from) {
    if (from.empty()) return nullptr;
    return from[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(from.size())))];
}

// A special's animation goes, so that the piece shows the picture it takes next.
void DropAnimatedLook(Item* p) {
    if (!p->goSpineSprite) return;
    if (auto* pooled = p->goSpineSprite->GetComponent<SpinePoolObject>()) pooled->Recircle();
    else engine::Destroy(p->goSpineSprite.get());
    p->goSpineSprite.reset();
    if (!p->goSprite && !p->spriteRenderer) {
        p->spriteRenderer = SpriteView::Of(p->gameObject());
        p->spriteRenderer->sortingOrder = 3;
    }
}

void Overgrow(Item* p) {
    DropAnimatedLook(p);
    p->ChangeType(ItemType::Chocolate);
    p->layerNumber = 1;
}
} // namespace

bool Board::ChocolateCanSpreadTo(const Node* n) const {
    Item* p = n ? n->item() : nullptr;
    if (!p || p->destroying || !p->Movable()) return false;
    if (p->IsCoconut() || p->IsButterfly() || p->IsCookieRainbow() || p->IsTimebomb() || p->IsColOrRowBreaker() ||
        p->IsCollectable())
        return false;
    return !CheckItemIsTarget(p);
}

void Board::ChocolateSpread() {
    LevelLoader* level = levelLoader();
    if (!level) return;
    const std::vector<Item*> chocolate = GetItems(ItemType::Chocolate);
    if (!chocolate.empty()) {
        // A cell beside two chocolate pieces is listed twice, so it is overgrown twice as often.
        std::vector<Node*> candidates;
        for (Item* c : chocolate) {
            const Node* at = c->node.get();
            if (!at) continue;
            for (Node* n : {GetNode(at->i - 1, at->j), GetNode(at->i + 1, at->j), GetNode(at->i, at->j - 1), GetNode(at->i, at->j + 1)})
                if (ChocolateCanSpreadTo(n)) candidates.push_back(n);
        }
        Node* chosen = PickAny(candidates);
        if (!chosen) return;
        // The piece comes back when the chocolate over it is cleared.
        const size_t k = static_cast<size_t>(chosen->OrderOnBoard());
        if (k < level->hideConfigItemLayerData.size()) level->hideConfigItemLayerData[k] = chosen->item()->type;
        Overgrow(chosen->item());
        return;
    }
    const bool chocolateTarget = std::any_of(level->gameTargetData.begin(), level->gameTargetData.end(),
                                             [](const GameTargetPtr& t) { return t && t->type == Orvantis::GameTargetType::Chocolate; });
    if (!chocolateTarget) return;
    std::vector<Item*> candidates;
    for (const auto& cell : nodes) {
        Item* p = cell ? cell->item() : nullptr;
        if (!p || p->destroying || !p->Movable() || !p->Destroyable()) continue;
        if (p->IsBreaker() || p->IsButterfly() || p->IsCookieRainbow() || p->IsTimebomb() || p->IsCollectable()) continue;
        candidates.push_back(p);
    }
    if (Item* p = PickAny(candidates)) Overgrow(p);
}

void Board::FactoryProduce(Item* item) {
    FactoryProduceCoroutine(item);
    // Balances the raise made by the factory's last hit, whatever the production found.
    SetFlyingItem(FlyingItem() - 1);
}

void Board::FactoryProduceCoroutine(Item* factory) {
    factoryNodes.clear();
    if (!factory) return;
    for (const auto& cell : nodes) {
        const Item* p = cell ? cell->item() : nullptr;
        if (!cell || !cell->CanStoreItem() || !p) continue;
        if (p->IsStone() || p->IsChocolate() || p->IsCoconut() || p->color == factory->color) continue;
        factoryNodes.push_back(cell);
    }
    if (factoryNodes.empty()) {
        factory->inProducing = false;
        return;
    }
    constexpr int kPicks = 99, kSprites = 4;
    int produced = 0;
    for (int pick = 0; pick < kPicks && produced < kSprites; ++pick) {
        Node* cell = factoryNodes[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(factoryNodes.size())))].get();
        if (!cell || !cell->CanStoreItem()) continue;
        if (std::any_of(factoryProduceNodeList.begin(), factoryProduceNodeList.end(),
                        [cell](const engine::Ref<Node>& n) { return n.get() == cell; }))
            continue;
        const Item* p = cell->item();
        // A cookie under an oil, a lock or a moving oil keeps its colour.
        if (!p || !p->IsCookie() || cell->oil || cell->lockScript || p->movableOil || p->color == factory->color) continue;
        ++produced;
        StartCoroutine(FactoryFlight(factory, cell));
    }
    if (produced < kSprites) factory->inProducing = false;
}

engine::Routine Board::FactoryFlight(engine::Ref<Item> factory, engine::Ref<Node> cell) {
    const int color = factory->color;
    factoryProduceNodeList.push_back(cell);
    engine::Ref<engine::GameObject> sprite = SpriteView::Create("factory sprite", "Textures/symbol/f" + std::to_string(color - 1), nullptr, 99, "UI");
    const Vector3 from = factory->transform()->position();
    sprite->transform()->SetPosition({from.x, from.y, -19});
    const Vector3 to = cell->item()->transform()->position();
    SetFlyingItem(FlyingItem() + 1);
    co_await FlyTo(sprite, {to.x, to.y, -19}, 0.9f, engine::Ease::InSine);
    if (factory) factory->inProducing = false;
    SetFlyingItem(FlyingItem() - 1);
    if (sprite) engine::Destroy(sprite.get());
    if (cell) {
        if (Item* p = cell->item()) {
            // Only a piece with a colour takes the factory's; an obstacle revealed meanwhile stays.
            if (p->IsFruit()) {
                DropAnimatedLook(p);
                p->ChangeColor(color);
            }
        } else {
            cell->GenerateItem(ItemKinds::CookieOf(color));
        }
    }
    factoryProduceNodeList.erase(std::remove_if(factoryProduceNodeList.begin(), factoryProduceNodeList.end(),
                                                [&cell](const engine::Ref<Node>& n) { return !n || n.get() == cell.get(); }),
                                 factoryProduceNodeList.end());
}

engine::Routine Board::FlyTo(engine::Ref<engine::GameObject> sprite, Vector3 to, float duration, engine::Ease ease) {
    // The flight ends at its time even when the sprite went first, so that its landing always runs.
    if (sprite) engine::DOMove(sprite->transform(), to, duration)->SetEase(ease);
    co_await Yielders::GetWaitForSeconds(duration);
}
