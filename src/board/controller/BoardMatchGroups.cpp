// Match-group destruction: which piece of a special group becomes the special and by which
// tie-break, the slide of the group into it, carpet growth inside a group, charge points, the
// gift-box counter, praise words, and the board-wide run search that keeps the cascade going.
#include "board/controller/Board.h"
#include "board/pieces/Item.h"
#include "board/pieces/Node.h"
#include "board/pieces/Overlays.h"
#include "board/pieces/SpriteView.h"
#include "data/level/LevelLoader.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/resources/ResMgr.h"
#include "foundation/util/Yielders.h"

#include "engine/Random.h"
#include "engine/assets/Assets.h"
#include "engine/tween/Shortcuts.h"

#include <algorithm>
#include <optional>

using engine::Vector3;

std::vector<const std::vector<Item*>*> Board::GetMatches(FindDirection direction, int matches) {
    std::vector<const std::vector<Item*>*> groups;
    for (int i = 0; i < Row(); ++i)
        for (int j = 0; j < Column(); ++j)
            if (Node* cell = GetNode(i, j))
                if (auto* group = cell->FindMatches(direction, matches); group && static_cast<int>(group->size()) >= matches)
                    groups.push_back(group);
    return groups;
}

namespace {
// A cell's piece as a cell's flood counts it (Node::FindMoreMatches): on a cell, matchable, not
// falling.
const Item* RunPiece(const Node* cell) {
    const Item* p = cell ? cell->item() : nullptr;
    return p && p->node && p->Matchable() && !p->dropping ? p : nullptr;
}

// Whether some cell's flood would find a row or a column of three (AnyMatches(None, 3)), from one
// walk along every row and every column instead of two floods from every cell: a flood from a
// cell whose own piece is free of a group counts the whole stretch of like pieces through it.
// Nothing when the walk cannot tell (a piece on two cells, a cell of another board): the floods
// decide then.
std::optional<bool> AnyRunOfThree(const Board& b) {
    const int rows = b.Row(), cols = b.Column();
    for (const bool alongRows : {true, false}) {
        const int lines = alongRows ? rows : cols, length = alongRows ? cols : rows;
        for (int line = 0; line < lines; ++line) {
            int start = 0, run = 0, colour = 0;
            bool free = false;
            for (int k = 0; k < length; ++k) {
                const Node* cell = alongRows ? b.GetNode(line, k) : b.GetNode(k, line);
                if (cell && cell->board.get() != &b) return std::nullopt;
                const Item* p = RunPiece(cell);
                if (!p) {
                    run = 0;
                    continue;
                }
                if (run > 0 && p->color == colour) {
                    ++run;
                } else {
                    start = k;
                    run = 1;
                    colour = p->color;
                    free = false;
                }
                free = free || !p->toBeCombine;
                if (run < 3 || !free) continue;
                // a flood stops at a piece it counted already
                std::vector<const Item*> seen;
                for (int m = start; m <= k; ++m) {
                    const Item* q = RunPiece(alongRows ? b.GetNode(line, m) : b.GetNode(m, line));
                    if (std::find(seen.begin(), seen.end(), q) != seen.end()) return std::nullopt;
                    seen.push_back(q);
                }
                return true;
            }
        }
    }
    return false;
}
} // namespace

bool Board::AnyMatches(FindDirection direction, int matches) {
    // The cascade asks this after every refill, once for each live copy of it.
    if (direction == FindDirection::None && matches == 3)
        if (const std::optional<bool> any = AnyRunOfThree(*this)) return *any;
    for (int i = 0; i < Row(); ++i)
        for (int j = 0; j < Column(); ++j)
            if (Node* cell = GetNode(i, j))
                if (auto* group = cell->FindMatches(direction, matches); group && static_cast<int>(group->size()) >= matches)
                    return true;
    return false;
}

void Board::SetItemsToBeCombine(const std::vector<Item*>& items) {
    for (Item* p : items) p->toBeCombine = true;
}

void Board::FootclothProgressInFindMatches(const std::vector<Item*>& group) {
    const bool onCarpet =
        std::any_of(group.begin(), group.end(), [](const Item* p) { return p->node && p->node->footcloth; });
    if (!onCarpet) return;
    for (Item* p : group)
        if (Node* cell = p->node.get()) cell->LayFootcloth();
}

namespace {
Item* FirstWithNext(const std::vector<Item*>& group) {
    for (Item* p : group)
        if (p->Next() != ItemType::None) return p;
    return nullptr;
}
} // namespace

// The three special destroyers differ only in the piece they choose and the kind it becomes.
void Board::DestroySpecialGroups(const MatchGroups::Kind& groups, bool addChargePoint, ItemType kindOf5) {
    for (const auto& group : groups) {
        if (group.empty()) continue;
        FootclothProgressInFindMatches(group);
        Item* place = FirstWithNext(group);
        if (!place) {
            if (kindOf5 == ItemType::CookieRainbow) {
                place = group[(group.size() - 1) / 2];
                place->SetNext(ItemType::CookieRainbow);
            } else if (kindOf5 == ItemType::Cookie1BombBreaker) {
                Node* centre = GetBombCombineCenter(group);
                place = centre && centre->item() ? centre->item() : group.front();
                place->SetNext(ItemKinds::GetBombBreaker(place->type, place->color));
            } else {
                place = group.front();
                for (Item* p : group)
                    if (p->lastDropOverTime > place->lastDropOverTime) place = p;
                const Vector3 p0 = group[0]->transform()->position();
                const Vector3 p1 = group.size() > 1 ? group[1]->transform()->position() : p0;
                place->SetNext(ItemKinds::GetColRowBreaker(place->type, place->color, p0.y - p1.y, p0.x - p1.x));
            }
        }
        const Vector3 combinePos = place->transform()->position();
        // The pieces are held by handle: a slide's start may already remove a neighbour.
        std::vector<engine::Ref<Item>> pieces(group.begin(), group.end());
        for (auto& p : pieces) {
            if (!p) continue;
            p->DestroyByCombine(combinePos, false);
            if (p) p->SetToSecondBomb();
        }
        GiftboxCounterDown(combinePos);
        const int n = static_cast<int>(group.size());
        if (addChargePoint) AddChargePoint(n * n, combinePos);
    }
}

void Board::DestroyMatchesListSame(const MatchGroups::Kind& groups, bool addChargePoint) {
    DestroySpecialGroups(groups, addChargePoint, ItemType::CookieRainbow);
}

void Board::DestroyMatchesListBomb(const MatchGroups::Kind& groups, bool addChargePoint) {
    DestroySpecialGroups(groups, addChargePoint, ItemType::Cookie1BombBreaker);
}

void Board::DestroyMatchesListColRow(const MatchGroups::Kind& groups, bool addChargePoint) {
    DestroySpecialGroups(groups, addChargePoint, ItemType::Cookie1ColumnBreaker);
}

void Board::DestroyMatchesListNormal(const MatchGroups::Kind& groups) {
    for (const auto& group : groups) {
        FootclothProgressInFindMatches(group);
        std::vector<engine::Ref<Item>> pieces(group.begin(), group.end());
        for (auto& p : pieces) {
            if (!p) continue;
            if (p->IsBombBreaker()) p->SetToSecondBomb();
            p->Destroy(false, true);
        }
    }
}

Node* Board::GetBombCombineCenter(const std::vector<Item*>& group) {
    std::vector<std::pair<int, int>> rows, cols;  // value, count, in order of first appearance
    auto count = [](std::vector<std::pair<int, int>>& table, int v) {
        for (auto& e : table)
            if (e.first == v) return void(++e.second);
        table.emplace_back(v, 1);
    };
    for (const Item* p : group) {
        if (!p->node) continue;
        count(rows, p->node->i);
        count(cols, p->node->j);
    }
    int row = -1, col = -1;
    for (auto& e : rows)
        if (e.second >= 2) {
            row = e.first;
            break;
        }
    for (auto& e : cols)
        if (e.second >= 2) {
            col = e.first;
            break;
        }
    return GetNode(row, col);
}

void Board::GiftboxCounterDown(Vector3 position) {
    if (generatedGiftbox) return;
    if (iGiftboxCounterTmp > 0) {
        --iGiftboxCounterTmp;
    } else {
        ++giftboxCounter;
        iGiftboxCounterTmp = giftboxCounter;
    }
    if (iGiftboxCounterTmp <= 0) {
        generatedGiftbox = true;
        StartCoroutine(GenerateGiftBoxCoroutine(position));
    }
}

void Board::AddChargePoint(int count) { SetChargePoint(ChargePoint() + count); }

void Board::AddChargePoint(int count, Vector3 position) {
    if (state == GameState::BonusTime || state == GameState::GameFailed || state == GameState::GameWin) return;
    StartCoroutine(ChargeFlight(count, position));
}

// The charge effect flies to the charge meter in 1 s; its points arrive with it.
engine::Routine Board::ChargeFlight(int count, Vector3 position) {
    engine::GameObject* fx = nullptr;
    ResMgr::AssetRef asset;
    if (ResMgr* rm = ResMgr::GetInstance()) asset = rm->LoadAssetSync("Effects/Common/effect_juneng_fly", engine::AssetType::Template);
    if (asset) fx = engine::Instantiate(asset);
    if (fx) {
        fx->transform()->SetPosition({position.x, position.y, 80});
        const Vector3 to = bottomUI ? bottomUI->EffectCenter() : Vector3::zero();
        engine::DOMove(fx->transform(), {to.x, to.y, 80}, 1)->SetEase(engine::Ease::InOutSine);
    }
    co_await Yielders::GetWaitForSeconds(1);
    if (fx) engine::Destroy(fx, 0.5f);
    SetChargePoint(ChargePoint() + count);
    if (bottomUI) bottomUI->OnHit();
}

void Board::ShowInspiringPopup() {
    const int k = engine::Random::Range(0, 5);
    if (scriptComboAction) scriptComboAction->runComboAction(k);
    AudioManager* audio = AudioManager::Instance;
    if (!audio) return;
    switch (k) {
    case 0: audio->PlaySound_CoolAudio(); break;
    case 1: audio->PlaySound_GoodAudio(); break;
    case 2: audio->PlaySound_GreatAudio(); break;
    case 3: audio->PlaySound_ExellentAudio(); break;
    default: audio->PlaySound_PerfectAudio(); break;
    }
}
