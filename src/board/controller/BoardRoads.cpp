// The two obstacles that move by themselves once per spent move, at the end of the turn: roads
// (every piece of a road shifts one cell toward its first cell, the first piece re-enters at the
// last cell) and monsters (each climbs one cell by swapping with the piece above). The end of the
// turn asks whether they may move, runs the moves and decides what follows.
#include "board/controller/Board.h"
#include "board/pieces/Item.h"
#include "board/pieces/Node.h"
#include "data/level/LevelLoader.h"
#include "foundation/util/Yielders.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/tween/Shortcuts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

using engine::Vector3;

namespace {
const engine::WaitForSeconds& Wait(float s) { return Yielders::GetWaitForSeconds(s); }

bool IsClosed(const std::vector<engine::Ref<Node>>& road) {
    const Node* first = road.front().get();
    const Node* last = road.back().get();
    return first && last && std::abs(first->i - last->i) <= 1 && std::abs(first->j - last->j) <= 1;
}
} // namespace

bool Board::CanRoadMove() {
    if (roads.empty() || !canRoadMove) return false;
    canRoadMove = false;
    return CheckRoadMove();
}

bool Board::CheckRoadMove() const {
    for (const auto& road : roads)
        for (const auto& cell : road) {
            const Item* p = cell ? cell->item() : nullptr;
            if (!p || !p->Movable()) return false;
        }
    return true;
}

Board::RoadTween Board::TweenAlongRoad(Item* piece, Node* to) {
    // The count falls when the tween ends; a tween that dies with its piece (destroyed on the way)
    // never ends, so the watcher below lowers the count for it.
    auto ended = std::make_shared<bool>(false);
    engine::Ref<Board> self(this);
    ++roadMoveItemCount;
    Vector3 at = to->transform()->position();
    at.z = piece->transform()->position().z;
    engine::TweenPtr t = engine::DOMove(piece->transform(), at, 0.5f)->SetEase(engine::Ease::OutBack)->OnComplete([self, ended] {
        if (*ended) return;
        *ended = true;
        if (self) --self->roadMoveItemCount;
    });
    return {t, ended};
}

engine::Routine Board::WatchRoadTweens(std::vector<RoadTween> tweens) {
    while (!tweens.empty()) {
        co_await Wait(0.1f);
        auto gone = [this](const RoadTween& rt) {
            if (rt.tween && rt.tween->IsActive() && !*rt.ended) return false;
            if (!*rt.ended) {
                *rt.ended = true;
                --roadMoveItemCount;
            }
            return true;
        };
        tweens.erase(std::remove_if(tweens.begin(), tweens.end(), gone), tweens.end());
    }
}

engine::Routine Board::RoadMove() {
    // A road cell may have been emptied (or its piece locked) since the check: checked again here,
    // with the same rule, so no piece is lost and none moves into a hole.
    if (!CheckRoadMove()) {
        engine::Log::Info("Board: a road changed after its check; no road moves this turn");
        co_return;
    }
    const float pitch = nodeSize * std::fabs(transform()->lossyScale().x);
    std::vector<RoadTween> tweens;
    for (const auto& road : roads) {
        const size_t n = road.size();
        if (n < 2) continue;
        Node* first = road[0].get();
        Node* last = road[n - 1].get();
        Node* beforeLast = road[n - 2].get();
        Item* p0 = first->item();
        if (!IsClosed(road)) {
            Vector3 at = last->item()->transform()->position();
            if (last->i == beforeLast->i) at.x += last->j < beforeLast->j ? -pitch : pitch;
            else at.y += last->i < beforeLast->i ? pitch : -pitch;
            p0->transform()->SetPosition(at);
        }
        first->SetItem(nullptr);
        for (size_t k = 0; k + 1 < n; ++k) {
            Item* q = road[k + 1]->item();
            q->AttachTo(road[k].get());
            tweens.push_back(TweenAlongRoad(q, road[k].get()));
        }
        p0->AttachTo(last);
        tweens.push_back(TweenAlongRoad(p0, last));
    }
    if (!tweens.empty()) StartCoroutine(WatchRoadTweens(std::move(tweens)));
    co_await Wait(0.02f);
}

bool Board::CanMoveMonster() {
    LevelLoader* level = levelLoader();
    if (!level || moveLeft == level->moves || !canMoveMonster) return false;
    canMoveMonster = false;
    return std::any_of(nodes.begin(), nodes.end(), [](const engine::Ref<Node>& c) { return c && c->item() && c->item()->IsMonster(); });
}

namespace {
// Clears the flags of a climb when its tween ends.
void EndClimb(const engine::Ref<Item>& p) {
    if (!p) return;
    p->swapping = false;
    p->prepareToMove = false;
}

void Climb(Item* p, Vector3 to) {
    p->swapping = true;
    p->swapStartTime = engine::Time::time();
    engine::Ref<Item> self(p);
    engine::DOMove(p->transform(), to, 0.35f)->SetEase(engine::Ease::InBack)->OnComplete([self] { EndClimb(self); });
}
} // namespace

engine::Routine Board::MoveMonster() {
    std::vector<engine::Ref<Item>> monsters;
    for (const auto& cell : nodes)
        if (Item* p = cell ? cell->item() : nullptr; p && p->IsMonster()) monsters.emplace_back(p);
    if (monsters.empty()) co_return;
    // The lowest monster first, so that of two stacked monsters only the upper one climbs.
    std::stable_sort(monsters.begin(), monsters.end(),
                     [](const engine::Ref<Item>& a, const engine::Ref<Item>& b) { return a->node->i > b->node->i; });
    for (auto& m : monsters) {
        m->prepareToMove = true;
        engine::Log::Info("monster row ", m->node->i);
    }
    for (auto& m : monsters) {
        if (!m) continue;
        Item* up = GetCanSwapUpperItem(m.get());
        // A swap that never ends would hold the end of the turn for good: the monster waits for it
        // only so long, then stays where it is.
        const float until = engine::Time::time() + monsterWaitBound;
        while (m && up && (m->swapping || up->swapping)) {
            if (engine::Time::time() > until) {
                engine::Log::Warning("Board: a monster stopped waiting for a swap above it after its time bound");
                up = nullptr;
                break;
            }
            co_await Wait(0.1f);
            up = m ? GetCanSwapUpperItem(m.get()) : nullptr;
        }
        if (!m) continue;
        if (!up) {
            m->prepareToMove = false;
            continue;
        }
        if (m->goSprite)
            if (auto* animator = m->goSprite->GetComponent<engine::Animator>()) animator->SetTrigger("Jump");
        const Vector3 mine = m->transform()->position();
        const Vector3 theirs = up->transform()->position();
        Climb(m.get(), theirs);
        Climb(up, mine);
        m->swapItem = up;
        m->neighborNode = up->node;
        m->SwapItem();
    }
}
