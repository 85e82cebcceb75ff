// Obstacles whose destroy does not simply empty their cell: a layered kind comes back one layer
// lower in place, the last layer reveals the cell's hidden layer, an egg hatches; the hit
// reactions of firefly boxes and factories; and the time bomb that ran out.
#include "board/controller/Board.h"
#include "board/pieces/BoardFx.h"
#include "board/pieces/Item.h"
#include "board/pieces/Node.h"
#include "board/pieces/Overlays.h"
#include "board/pieces/SpriteView.h"
#include "data/level/Configure.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/util/Yielders.h"

#include "engine/Random.h"
#include "engine/Time.h"

#include <string>

namespace {
using K = ItemKinds;

// Replaces or removes an obstacle in its cell after a destroy, and counts down the hits on pieces
// that survive them. LayerStep branches on the kind, plays its effect and then either creates the
// successor through the cell or empties the cell and offers the hidden layer. OnHit works on the
// piece itself: a firefly box loses layers until it is destroyed, while a factory steps through
// three sprite stages and then starts StartFactoryProduce on the board. TimebombBomb takes the
// piece and the cell's overlays away without any successor.
void Sound(const char* path) {
    if (AudioManager::Instance) AudioManager::Instance->PlaySound(path);
}

// The last layer went: the cell empties and offers its hidden layer.
void EmptyAndReveal(Node* cell, Item* piece) {
    // The cell may already hold another piece, which must stay; only this one is taken out.
    if (cell->item() == piece) cell->SetItem(nullptr);
    cell->SetNextByHide();
}

// The factory's production waits until no piece is being destroyed. It runs on the board, so the
// raise of the flying count made by the hit is always balanced, whatever happens to the factory.
engine::Routine StartFactoryProduce(engine::Ref<Board> board, engine::Ref<Item> factory) {
    // While this flag is set, OnHit ignores the factory, so waiting for the board to settle cannot
    // queue a second production.
    if (factory) factory->inProducing = true;
    while (board->DestroyingItem() > 0) co_await Yielders::GetWaitForSeconds(0.1f);
    if (factory) {
        board->FactoryProduce(factory.get());
    } else {
        board->SetFlyingItem(board->FlyingItem() - 1);
    }
}
} // namespace

void Item::LayerStep() {
    Node* cell = node.get();
    // A piece without a cell has nowhere to put a successor, so nothing happens, not even the
    // effect.
    if (!cell) return;
    Board* b = GetBoard();
    const engine::Vector3 at = transform()->position();
    const int v = ToInt(type);
    if (type == ItemType::Stone1Layer) {
        Sound("Sound/sound_clear_stone");
        boardfx::Pooled("Effects/hd/effect_xiaochu_stone1", at);
        EmptyAndReveal(cell, this);
    } else if (v >= ToInt(ItemType::Stone2Layer) && v <= ToInt(ItemType::Stone5Layer)) {
        // The stone types are consecutive numbers, so one less is one layer less. Stone3Layer
        // gives n = 3, plays effect stone3 and generates Stone2Layer.
        const int n = v - ToInt(ItemType::Stone1Layer) + 1;
        Sound("Sound/sound_clear_stone");
        boardfx::Plain("Effects/hd/effect_xiaochu_stone" + std::to_string(n), at);
        cell->GenerateItem(static_cast<ItemType>(v - 1));
    } else if (type == ItemType::StoneOil) {
        Sound("Sound/sound_clear_stone");
        boardfx::Plain("Effects/hd/effect_xiaochu_stone_oil", at);
        EmptyAndReveal(cell, this);
    } else if (IsMoveStaticStone()) {
        // Counts layers from 1. At d = 4 the cell gets the type with d = 3; at d = 1 there is no
        // lower type, so the cell is emptied.
        const int d = v - ToInt(ItemType::MoveStaticStone1) + 1;
        boardfx::Pooled(d == 3 || d == 4 ? "Effects/hd/effect_xiaochu_stone2" : "Effects/hd/effect_xiaochu_stone1", at);
        if (d >= 2) cell->GenerateItem(static_cast<ItemType>(v - 1));
        else EmptyAndReveal(cell, this);
    } else if (type == ItemType::Coconut1Layer) {
        Sound("Sound/sound_clear_move_stone");
        boardfx::Plain("Effects/hd/effect_xiaochu_move_stone1", at);
        EmptyAndReveal(cell, this);
    } else if (IsCoconut()) {
        Sound("Sound/sound_clear_move_stone");
        boardfx::Plain("Effects/hd/effect_xiaochu_move_stone2", at);
        cell->GenerateItem(static_cast<ItemType>(v - 1));
    } else if (type == ItemType::Chocolate) {
        boardfx::Plain("Effects/Common/effect_xiaochu_chocolate", at);
        // The type stays Chocolate for both layers, so the layer is passed on as a number: 2 makes
        // a new piece with 1, and any other value empties the cell.
        if (layerNumber == 2) {
            Sound("Sound/sound_clear_chocolate2");
            layerNumber = 1;
            cell->InstantiateItem(ItemType::Chocolate, color, 1);
        } else {
            Sound("Sound/sound_clear_chocolate");
            EmptyAndReveal(cell, this);
        }
    } else if (IsEgg()) {
        Sound("Sound/sound_clear_egg");
        boardfx::Pooled("Effects/Common/effect_egg_f" + std::to_string(color - 1), at);
        // What hatches is chosen in this order: the piece preset in next, the cell's hidden layer,
        // a random type from the board's egg list, and a random cookie when that list is empty or
        // there is no board.
        if (next != ItemType::None) {
            cell->GenerateItem(next);
        } else if (!cell->SetNextByHide()) {
            const auto& eggs = b ? b->ItemTypeGenerateRatioEggList() : std::vector<ItemType>{};
            if (eggs.empty()) cell->GenerateItemRandomByList(Configure::cookieTypeList);
            else cell->InstantiateItem(eggs[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(eggs.size())))]);
        }
        if (cell->item() && cell->item() != this) cell->item()->showSpawnAnim = true;
    } else if (IsCake()) {
        boardfx::Plain("FX/FXExplosionCake" + std::to_string(layerNumber), at);
        if (layerNumber > 1) {
            --layerNumber;
            cell->InstantiateItem(ItemType::Cake, color, layerNumber);
            // The cake with one layer left goes to DestroyCake as soon as it is made. It has to be
            // the new piece in the cell, not this one.
            if (layerNumber == 1 && b && cell->item()) b->DestroyCake(cell->item());
        } else if (cell->item() == this) {
            cell->SetItem(nullptr);
        }
    } else if (IsHardStone()) {
        boardfx::Plain("FX/FXExplosionHardStone" + std::to_string(layerNumber), at);
        // The effect above uses the number before the decrement. With was = 2 a stone with layer 1
        // follows; with was = 1 the stone is gone and the cell is refilled below.
        const int was = layerNumber--;
        if (was > 1) {
            cell->InstantiateItem(ItemType::HardStone, color, layerNumber);
        } else if (cell->footcloth) {
            // The cell is emptied before the hidden layer is offered, and a new piece is made only
            // if there was none to reveal.
            if (cell->item() == this) cell->SetItem(nullptr);
            if (!cell->SetNextByHide()) cell->InstantiateItem(cell->GetRandomBreakType());
        } else {
            if (cell->item() == this) cell->SetItem(nullptr);
            if (!cell->SetNextByHide() && b) {
                const auto& bag = b->ItemTypeGenerateRatioList();
                // An empty list has no valid index, so the cell then stays empty.
                if (!bag.empty()) cell->InstantiateItem(bag[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(bag.size())))]);
            }
            if (b && b->IsTargetFotclotheExist()) cell->FootclothSpread();
        }
    } else if (IsCookie() && !cell->useHideConfig) {
        cell->SetNextByHide();
    }
    // A piece made here sits exactly on its cell.
    if (Item* made = cell->item(); made && made != this) {
        const engine::Vector3 l = made->transform()->localPosition();
        made->transform()->SetLocalPosition({0, 0, l.z});
    }
}

void Item::OnHit() {
    Board* b = GetBoard();
    if (IsFireflyBox()) {
        if (layerNumber > 0) {
            --layerNumber;
            Sound("Sound/sound_item_firefly");
            if (b) b->CollectItem(this);
        }
        // Not an else: a box on its last layer goes from 1 to 0, is collected and is destroyed
        // within the same hit.
        if (layerNumber <= 0) Destroy(true, true);
        return;
    }
    if (!IsFactory() || inProducing || !b) return;
    const float now = engine::Time::time();
    // Hits less than 0.2 seconds after a counted one are dropped, so one blast reaching the
    // factory several times moves it a single stage.
    if (now < hitTimer) return;
    hitTimer = now + 0.2f;
    engine::Transform* t = transform();
    SpriteView* basket = t->childCount() > 0 ? SpriteView::Of(t->GetChild(0)->gameObject()) : nullptr;
    int stage = 3;
    // The stage is stored only as the last character of the sprite path: "Sprites/basket1_2" reads
    // as 2. A missing path or any character outside 1 to 3 counts as 3.
    if (basket && !basket->path.empty()) stage = basket->path.back() - '0';
    if (stage < 1 || stage > 3) stage = 3;
    // Starting at 3, the first two counted hits show 2 and 1, and the third starts production and
    // shows 3 again. The flying count goes up before the routine is hosted, because the routine
    // may lower it again.
    if (stage == 1) {
        b->SetFlyingItem(b->FlyingItem() + 1);
        b->Host(StartFactoryProduce(b, this));
        stage = 3;
    } else {
        --stage;
    }
    if (basket) basket->path = "Sprites/basket" + std::to_string(color - 1) + "_" + std::to_string(stage);
}

void Item::TimebombBomb() {
    boardfx::Pooled("Effects/Common/effect_shijianboom", transform()->position());
    if (Node* cell = node.get()) {
        if (cell->oil) engine::Destroy(cell->oil->gameObject());
        if (cell->lockScript) engine::Destroy(cell->lockScript->gameObject());
        // The references are dropped together with their objects, so later tests of the cell find
        // no oil or lock.
        cell->oil.reset();
        cell->lockScript.reset();
        if (cell->item() == this) cell->SetItem(nullptr);
    }
    if (Board* b = GetBoard()) {
        auto& list = b->DroppingItemList;
        // Taken off the falling list before its object is destroyed, so the list does not keep an
        // entry for a removed piece.
        list.erase(std::remove_if(list.begin(), list.end(), [this](const engine::Ref<Item>& r) { return r.get() == this; }),
                   list.end());
    }
    engine::Destroy(gameObject());
}
