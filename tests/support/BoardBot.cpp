#include "support/BoardBot.h"

#include "board/controller/Board.h"
#include "board/pieces/Item.h"
#include "board/pieces/Node.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"

#include <sstream>

namespace testsupport {

BoardBot::BoardBot(Board& board, std::function<void()> step, float frameSeconds)
    : board_(board), step_(std::move(step)), frame_(frameSeconds) {}

namespace {
bool Free(const Item* p) { return p && p->Movable() && !p->movableOil && !p->dropping && !p->destroying && !p->swapping; }
} // namespace

std::vector<BotSwap> BoardBot::LegalSwaps() const {
    std::vector<BotSwap> out;
    for (const auto& ref : board_.nodes) {
        Node* cell = ref.get();
        Item* p = cell ? cell->item() : nullptr;
        if (!Free(p) || !p->CanSwap() || p->CanSingleClick()) continue;
        const struct {
            int dr, dc;
            bool wall;
        } dirs[] = {{0, -1, cell->leftBar}, {0, 1, cell->rightBar}, {1, 0, cell->bottomBar}, {-1, 0, cell->topBar}};
        for (auto& d : dirs) {
            if (d.wall) continue;
            Node* n = board_.GetNode(cell->i + d.dr, cell->j + d.dc);
            Item* q = n ? n->item() : nullptr;
            if (!Free(q) || !q->CanSwap() || (p->IsMonster() && q->IsMonster())) continue;
            out.push_back({p, d.dr, d.dc});
        }
    }
    return out;
}

bool BoardBot::TakesInput() const {
    return board_.state == GameState::WaitUserSwap && board_.MoveLeft() >= 1 && !board_.inRainbowDestroy() &&
           !board_.IsTargetsComplete();
}

void BoardBot::Play(const BotSwap& s) {
    using engine::Input;
    const engine::CameraView view = engine::Camera::MainView();
    const engine::Vector3 at = s.piece->transform()->position();
    const float pitch = board_.nodeSize * board_.transform()->lossyScale().x;
    const engine::Vector3 from = view.WorldToScreen(at);
    const engine::Vector3 to = view.WorldToScreen(at + engine::Vector3(s.dCol * pitch * 0.6f, -s.dRow * pitch * 0.6f, 0));
    Input::QueueMouseMove({from.x, from.y});
    Input::QueueMouseButton(0, true, {from.x, from.y});
    step_();
    Input::QueueMouseMove({to.x, to.y});
    step_();
    step_();
    Input::QueueMouseButton(0, false, {to.x, to.y});
    step_();
    ++played;
}

bool BoardBot::WaitStill(float seconds) {
    for (float t = 0; t < seconds; t += frame_) {
        // Once the level is won or lost nothing more needs to settle.
        if (board_.IsBoardStill() || board_.state == GameState::GameWin || board_.state == GameState::GameFailed) return true;
        step_();
    }
    return board_.IsBoardStill();
}

std::string BoardBot::Describe() const {
    std::ostringstream o;
    const TurnSequences& live = board_.liveSequences();
    o << "cascades " << live.cascades << ", landing scans " << live.afterDrops << ", blasts " << live.blasts
      << ", matchCount " << board_.matchCount << ", swapLock " << board_.swapLock() << ", flying " << board_.FlyingItem()
      << ", FindMatches pending " << board_.IsInvoking("FindMatches") << ", state " << static_cast<int>(board_.state);
    int dropping = 0, destroying = 0, swapping = 0;
    for (const auto& c : board_.nodes)
        if (Item* p = c ? c->item() : nullptr) {
            dropping += p->dropping;
            destroying += p->destroying;
            swapping += p->swapping;
        }
    o << ", pieces dropping " << dropping << ", destroying " << destroying << ", swapping " << swapping;
    return o.str();
}

bool BoardBot::WaitQuiet(float seconds) {
    for (float t = 0; t < seconds; t += frame_) {
        if (board_.state == GameState::GameWin || board_.state == GameState::GameFailed) return true;
        const TurnSequences& live = board_.liveSequences();
        if (live.cascades == 0 && live.blasts == 0 && board_.matchCount == 0 && !board_.swapLock() &&
            board_.DroppingItem() == 0 && board_.DestroyingItem() == 0 && board_.FlyingItem() <= 0)
            return true;
        step_();
    }
    return false;
}

std::string BoardBot::PlayRandom(int swaps, uint32_t seed, float stillBound) {
    std::mt19937 pick(seed);
    for (int n = 0; n < swaps; ++n) {
        // A player does not wait for the landing re-scans; every tenth swap the whole board must
        // have come to rest as well.
        const bool full = n % 10 == 0;
        if (!(full ? WaitStill(stillBound) : WaitQuiet(stillBound)))
            return std::string(full ? "not still " : "not quiet ") + std::to_string(stillBound) + " s after swap " +
                   std::to_string(n) + ": " + Describe();
        if (!TakesInput()) return {};
        auto legal = LegalSwaps();
        if (legal.empty()) return {};
        Play(legal[std::uniform_int_distribution<size_t>(0, legal.size() - 1)(pick)]);
    }
    if (!WaitStill(stillBound)) return "not still at the end: " + Describe();
    return {};
}

} // namespace testsupport
