// Falling and refill: empty spawner cells get a new piece (a cat or a coconut when a target still
// needs one, otherwise a draw from the refill bag), and every movable piece with a free cell
// below starts falling into it. The cascade calls both every 0.02 s until nothing falls.
#include "board/controller/Board.h"
#include "board/pieces/Item.h"
#include "board/pieces/Node.h"
#include "data/level/LevelLoader.h"

#include "engine/Random.h"
#include "engine/Time.h"

#include <algorithm>

void Board::GenerateNewItem() {
    for (int j = 0; j < Column(); ++j) {
        for (int i = 0; i < Row(); ++i) {
            Node* cell = GetNode(i, j);
            // the spawner test first: most cells are none, and every cascade copy asks each frame
            if (!cell || !cell->IsSpawner() || cell->item() || !cell->CanStoreItem()) continue;
            if (const auto* cats = CheckGenerateCollectable(); cats && engine::Random::Range(0, 2) == 1) {
                cell->SpawnItemByList(*cats);
            } else if (CheckGenerateCoconut() && engine::Random::Range(0, 5) == 1) {
                cell->SpawnItemByList(coconut1Types);
            } else {
                cell->SpawnItemByRatioDict();
            }
        }
    }
}

void Board::Refill() {
    // A second pass in the same frame would find every spawner filled and every piece that can
    // fall already falling; with hundreds of cascade copies on a large board it is what the frame
    // spent its time on.
    const int frame = engine::Time::frameCount();
    if (frame == refillFrame_) return;
    refillFrame_ = frame;
    GenerateNewItem();
    Fill();
}

void Board::Fill() {
    for (int j = 0; j < Column(); ++j)
        for (int i = Row() - 1; i >= 0; --i)
            if (Node* cell = GetNode(i, j))
                if (Item* p = cell->item(); p && p->Movable()) p->FillDown();
}

const std::vector<ItemType>* Board::CheckGenerateCollectable() {
    if (collectableTargets.empty()) return nullptr;
    collectableGenerateTypes.clear();
    for (const auto& t : collectableTargets) {
        if (!t || t->amount <= 0) continue;
        if (std::find(collectableGenerateTypes.begin(), collectableGenerateTypes.end(), t->itemType) !=
            collectableGenerateTypes.end())
            continue;
        if (GetItemCountInBoard(t->itemType) > 0) continue;
        collectableGenerateTypes.push_back(t->itemType);
    }
    return collectableGenerateTypes.empty() ? nullptr : &collectableGenerateTypes;
}

bool Board::CheckGenerateCoconut() {
    LevelLoader* level = levelLoader();
    if (!level) return false;
    for (const auto& t : level->gameTargetData)
        if (t && t->type == Orvantis::GameTargetType::Coconut) return GetItemCountInBoard(coconutTypes) < t->amount;
    return false;
}

int Board::GetItemCountInBoard(const std::vector<ItemType>& types) const {
    int n = 0;
    for (const auto& cell : nodes)
        if (Item* p = cell ? cell->item() : nullptr; p && std::find(types.begin(), types.end(), p->type) != types.end()) ++n;
    return n;
}

int Board::GetItemCountInBoard(ItemType type) const {
    int n = 0;
    for (const auto& cell : nodes)
        if (Item* p = cell ? cell->item() : nullptr; p && p->type == type) ++n;
    return n;
}
