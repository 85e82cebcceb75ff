// Possible moves and the reshuffle of a dead board. Three searches name a move: a rainbow that can
// be swapped, a breaker that can be fired, or a swap that lines up three of one colour (twelve
// line patterns and the middle patterns, tried per colour, column, row). The end of the turn and
// the delayed check ask them; when none finds a move the board shrinks its replaceable pieces away
// and fills their cells with new random ones. A board that no reshuffle could change ends the level.
#include "board/controller/Board.h"
#include "board/pieces/BoardFx.h"
#include "board/pieces/Item.h"
#include "board/pieces/Node.h"
#include "data/level/LevelLoader.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/util/Yielders.h"

#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/tween/Shortcuts.h"

#include <algorithm>

namespace {
const engine::WaitForSeconds& Wait(float s) { return Yielders::GetWaitForSeconds(s); }

bool FallingOrDestroyed(const std::vector<engine::Ref<Node>>& nodes) {
    return std::any_of(nodes.begin(), nodes.end(), [](const engine::Ref<Node>& cell) {
        const Item* p = cell ? cell->item() : nullptr;
        return p && (p->dropping || p->destroying);
    });
}
} // namespace

// --- the three searches ---

bool Board::GetHintByRainbow() {
    for (const auto& ref : nodes) {
        Node* cell = ref.get();
        Item* rainbow = cell ? cell->item() : nullptr;
        if (!rainbow || !rainbow->Movable() || !rainbow->IsCookieRainbow()) continue;
        for (Node* n : {cell->leftNeighbor(), cell->TopNeighbor(), cell->RightNeighbor(), cell->BottomNeighbor()}) {
            Item* p = n ? n->item() : nullptr;
            if (!p || !p->Movable() || !(p->Matchable() || p->IsCookieRainbow()) || !CanSwap(rainbow, p)) continue;
            hintItems.emplace_back(rainbow);
            hintItems.emplace_back(p);
            return true;
        }
    }
    hintItems.clear();
    return false;
}

bool Board::GetHintByColRowBomb() {
    for (const auto& ref : nodes) {
        Node* cell = ref.get();
        Item* p = cell ? cell->item() : nullptr;
        if (!p || !p->Movable() || p->movableOil || !(p->IsBombBreaker() || p->IsColOrRowBreaker())) continue;
        if (cell->oil || cell->lockScript) continue;
        hintItems.emplace_back(p);
        return true;
    }
    hintItems.clear();
    return false;
}

void Board::CheckHintNode(Node* cell, int color, bool mustMovable) {
    Item* p = cell ? cell->item() : nullptr;
    if (!p || p->color != color || (mustMovable && !p->Movable()) || !p->Matchable()) return;
    hintItems.emplace_back(p);
}

namespace {
// One line pattern around T = (r, c): the piece at M moves into T, the two cells already hold the
// colour, and the named wall must be absent.
struct LinePattern {
    int mr, mc;             // M relative to T
    int ar, ac, br, bc;     // the two line cells relative to T
    enum Wall { MTop, MBottom, TRight, TLeft, TTop, TBottom } wall;
};
constexpr LinePattern kLinePatterns[] = {
    {1, 0, 0, -1, 0, -2, LinePattern::MTop},     {-1, 0, 0, -1, 0, -2, LinePattern::MBottom},
    {1, 0, 0, 1, 0, 2, LinePattern::MTop},       {-1, 0, 0, 1, 0, 2, LinePattern::MBottom},
    {0, 1, -1, 0, -2, 0, LinePattern::TRight},   {0, 1, 1, 0, 2, 0, LinePattern::TRight},
    {0, -1, -1, 0, -2, 0, LinePattern::TLeft},   {0, -1, 1, 0, 2, 0, LinePattern::TLeft},
    {0, -1, 0, 1, 0, 2, LinePattern::TLeft},     {0, 1, 0, -1, 0, -2, LinePattern::TRight},
    {-1, 0, 1, 0, 2, 0, LinePattern::TTop},      {1, 0, -1, 0, -2, 0, LinePattern::TBottom},
};

bool WallAbsent(const LinePattern& p, const Node* t, const Node* m) {
    switch (p.wall) {
    case LinePattern::MTop: return !m->topBar;
    case LinePattern::MBottom: return !m->bottomBar;
    case LinePattern::TRight: return !t->rightBar;
    case LinePattern::TLeft: return !t->leftBar;
    case LinePattern::TTop: return !t->topBar;
    case LinePattern::TBottom: return !t->bottomBar;
    }
    return false;
}
} // namespace

bool Board::GetHintByColor() {
    for (int color = 1; color <= 6; ++color) {
        for (int c = 0; c < Column(); ++c) {
            for (int r = 0; r < Row(); ++r) {
                Node* t = GetNode(r, c);
                Item* tp = t ? t->item() : nullptr;
                if (!tp || !tp->Movable() || !tp->CanSwap()) continue;
                for (const LinePattern& p : kLinePatterns) {
                    hintItems.clear();
                    Node* m = GetNode(r + p.mr, c + p.mc);
                    CheckHintNode(m, color, true);
                    CheckHintNode(GetNode(r + p.ar, c + p.ac), color, false);
                    CheckHintNode(GetNode(r + p.br, c + p.bc), color, false);
                    if (hintItems.size() == 3 && WallAbsent(p, t, m) && !tp->movableOil && !m->item()->movableOil) return true;
                }
                hintItems.clear();
                // T between pieces of the colour: left, right, top, bottom.
                Item* taken[4] = {};
                const struct {
                    Node* n;
                    bool wall;
                } sides[4] = {{t->leftNeighbor(), t->leftBar}, {t->RightNeighbor(), t->rightBar},
                              {t->TopNeighbor(), t->topBar}, {t->BottomNeighbor(), t->bottomBar}};
                int h = 0, v = 0;
                for (int k = 0; k < 4; ++k) {
                    Item* q = sides[k].n && !sides[k].wall ? sides[k].n->item() : nullptr;
                    if (!q || !q->Matchable() || q->color != color || tp->movableOil || q->movableOil) continue;
                    taken[k] = q;
                    hintItems.emplace_back(q);
                    (k < 2 ? h : v) += 1;
                }
                Item *left = taken[0], *right = taken[1], *top = taken[2], *bottom = taken[3];
                auto name = [this](std::initializer_list<Item*> pieces) {
                    hintItems.assign(pieces.begin(), pieces.end());
                    return true;
                };
                if (h + v == 4) {
                    if (left->Movable()) return name({left, top, bottom});
                    if (right->Movable()) return name({right, top, bottom});
                    if (top->Movable()) return name({left, right, top});
                    if (bottom->Movable()) return name({left, right, bottom});
                } else if (h == 1 && v == 2) {
                    Item* across = left ? left : right;
                    if (across->Movable()) return name({across, top, bottom});
                } else if (h == 2 && v == 1) {
                    Item* vertical = top ? top : bottom;
                    if (vertical->Movable()) return name({left, right, vertical});
                }
                hintItems.clear();
            }
        }
    }
    return false;
}

bool Board::FindAnyHint() {
    hintItems.clear();
    return GetHintByRainbow() || GetHintByColRowBomb() || GetHintByColor();
}

// --- the delayed check ---

void Board::Hint() { StartCoroutine(CheckHint()); }

engine::Routine Board::CheckHint() {
    if (hintCall > 0) co_return;
    hintCall = 1;
    co_await Wait(hintDelay);
    while (swapLock()) co_await Wait(hintDelay);
    co_await Wait(0.2f);
    while (state == GameState::NoMatchesRegenerate) co_await Wait(1);
    if (FindAnyHint() || state != GameState::WaitUserSwap) {
        --hintCall;
        co_return;
    }
    if (FallingOrDestroyed(nodes)) {
        engine::Log::Info("Can't Regenerate Because There some item dropping");
        --hintCall;
        co_return;
    }
    StartCoroutine(NoMatchesRegenerateCoroutine());
    --hintCall;
}

// --- the reshuffle ---

engine::Routine Board::NoMatchesRegenerateCoroutine() {
    if (FlyingItem() > 0) co_return;
    if (FallingOrDestroyed(nodes)) {
        engine::Log::Info("Can't Regenerate Because There some item dropping");
        co_return;
    }
    if (state != GameState::WaitUserSwap) co_return;
    if (NoMoveCanBeMade()) {
        // A reshuffle would leave this very board, and the next turn would ask for one again, for
        // good. The level ends here as the result check would end it.
        engine::Log::Info("Board: no move, and nothing a reshuffle could change");
        stopTimer = true;
        if (IsLevelComplete()) {
            StartCoroutine(OnLevelComplete());
        } else {
            deadBoard = true;
            StartCoroutine(OnLevelFailed());
        }
        co_return;
    }
    state = GameState::NoMatchesRegenerate;
    for (auto& marker : map_exit_symbols)
        if (marker) marker->SetActive(false);
    if (AudioManager::Instance) AudioManager::Instance->PlaySound("Sound/word_shuffling");
    if (tipWordUI) tipWordUI->Show("Textures/word/word_shuffing", 0);
    StartCoroutine(NoMatchesRegenerate([this] {
        OnRegenerateBoardAnimComplete();
        FindMatches();
    }));
}

bool Board::NoMoveCanBeMade() {
    // Every piece is held (under a lock or oil, or of a kind that stays) and no cell could take
    // the bomb of a second reshuffle.
    return !FindAnyHint() && ReshuffleSpots().empty() &&
           std::none_of(nodes.begin(), nodes.end(), [this](const engine::Ref<Node>& cell) { return cell && ReshuffleReplaces(cell->item()); });
}

std::vector<Node*> Board::ReshuffleSpots() const {
    std::vector<Node*> spots;
    for (const auto& ref : nodes) {
        Node* cell = ref.get();
        if (!cell || !cell->CanStoreItem()) continue;
        const Item* p = cell->item();
        if (!p || (p->Movable() && !p->IsHardStone() && !p->IsFactory())) spots.push_back(cell);
    }
    return spots;
}

bool Board::ReshuffleReplaces(const Item* p) const {
    if (!p || !p->Movable()) return false;
    return !(p->IsCoconut() || p->IsCollectable() || p->IsTimebomb() || p->IsCookieRainbow() || p->IsBreaker() ||
             p->IsMonster() || p->IsEgg() || p->IsButterfly() || p->IsMoveStaticStone() || CheckItemIsTarget(p));
}

engine::Routine Board::NoMatchesRegenerate(std::function<void()> action) {
    const auto held = HoldSequence(&TurnSequences::blasts);
    const float now = engine::Time::time();
    if (now - lastNoMatchTime < 10) {
        // A second reshuffle so soon plants a bomb first, on a cell that can take one.
        const std::vector<Node*> spots = ReshuffleSpots();
        if (!spots.empty()) {
            Node* cell = spots[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(spots.size())))];
            if (Item* p = cell->item()) {
                p->ChangeType(ItemType::Cookie1BombBreaker);
                // The bomb's look is colour 1; so is the colour it lines up with.
                p->color = 1;
            } else {
                cell->GenerateItem(ItemType::Cookie1BombBreaker);
            }
        }
    }
    lastNoMatchTime = now;

    std::vector<engine::Ref<Node>> replaced;
    for (const auto& ref : nodes) {
        Node* cell = ref.get();
        Item* p = cell ? cell->item() : nullptr;
        if (!ReshuffleReplaces(p)) continue;
        replaced.emplace_back(cell);
        engine::Ref<engine::GameObject> obj(p->gameObject());
        engine::DOScale(p->transform(), 0.0f, 0.8f)->SetEase(engine::Ease::InBack)->OnComplete([obj] {
            if (obj) engine::Destroy(obj.get());
        });
    }
    co_await Wait(0.3f);
    for (auto& cell : replaced) {
        Item* p = cell ? cell->item() : nullptr;
        if (p && p->IsFruit() && !p->IsBreaker())
            boardfx::Pooled("Effects/hd/effect_destroy_f" + std::to_string(p->color - 1), p->transform()->position());
    }
    co_await Wait(0.55f);
    for (auto& cell : replaced) {
        if (!cell || cell->item()) continue;
        cell->GenerateItem();
        if (Item* made = cell->item()) made->showSpawnAnim = true;
    }
    co_await Wait(0.35f);
    if (action) action();
}

void Board::OnRegenerateBoardAnimComplete() {
    // A level that ended meanwhile (a timed level's clock ran out) stays ended.
    if (state == GameState::NoMatchesRegenerate) state = GameState::WaitUserSwap;
    StartCoroutine(CheckHint());
    for (auto& marker : map_exit_symbols)
        if (marker) marker->SetActive(true);
}
