/*
 * Plays levels without a person: it picks a swap, booster or tutorial step from the board's state
 * and performs it as queued mouse and key events, so the game's own input code handles it.
 * PlayLevel plays until a win, a loss or a watchdog stop and follows the board's hints, while
 * PlayRandom makes a given number of random swaps. Nothing moves unless the step callback runs, so
 * each wait is a loop of steps that adds up game time against a limit. A move must start from a
 * board that has settled, as the choices are made from the pieces' current cells. Where a wait
 * runs out, the board's counters are written into the failure text.
 */
#include "support/BoardBot.h"

#include "board/controller/Board.h"
#include "board/controller/Booster.h"
#include "board/pieces/Item.h"
#include "board/pieces/Node.h"
#include "data/level/LevelLoader.h"
#include "data/player/GameDataManager.h"

#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cstdlib>
#include <sstream>

namespace testsupport {

// step must advance the game by one frame and frameSeconds must be the game time of that frame:
// the waits count time by adding it up and never read the clock, so a wrong value stretches or
// shortens every limit.
BoardBot::BoardBot(Board& board, std::function<void()> step, float frameSeconds)
    : board_(board), step_(std::move(step)), frame_(frameSeconds) {}

namespace {
// Accepts null, so callers can pass the content of an empty cell. A piece in the middle of a fall,
// a swap or its destruction is not free, because its cell is about to change.
bool Free(const Item* p) { return p && p->Movable() && !p->movableOil && !p->dropping && !p->destroying && !p->swapping; }

bool Has(const std::vector<engine::Ref<Item>>& list, const Item* p) {
    return std::any_of(list.begin(), list.end(), [p](const engine::Ref<Item>& r) { return r.get() == p; });
}

// Three cells in one row or one column, side by side.
bool InLine(const Node* a, const Node* b, const Node* c) {
    // A spread of 2 with three different values means side by side in any order: 4, 2, 3 passes,
    // while 2, 2, 4 has the same spread but repeats a value.
    auto consecutive = [](int x, int y, int z) {
        const int lo = std::min({x, y, z}), hi = std::max({x, y, z});
        return hi - lo == 2 && x != y && y != z && x != z;
    };
    if (a->i == b->i && b->i == c->i) return consecutive(a->j, b->j, c->j);
    if (a->j == b->j && b->j == c->j) return consecutive(a->i, b->i, c->i);
    return false;
}
} // namespace

// Lists what can be dragged, not what makes a match, so the board may still refuse a swap from it.
// A pair of ordinary pieces appears twice, once from each side, when no wall is set on either.
std::vector<BotSwap> BoardBot::LegalSwaps() const {
    std::vector<BotSwap> out;
    for (const auto& ref : board_.nodes) {
        Node* cell = ref.get();
        Item* p = cell ? cell->item() : nullptr;
        // A piece that reacts to a single press is left out as the one dragged, but it can still
        // be the neighbour of another piece's swap. Such a pair is listed from the other side
        // only.
        if (!Free(p) || !p->CanSwap() || p->CanSingleClick()) continue;
        const struct {
            // Rows grow downwards, so +1 goes with the bottom wall.
            int dr, dc;
            bool wall;
        } dirs[] = {{0, -1, cell->leftBar}, {0, 1, cell->rightBar}, {1, 0, cell->bottomBar}, {-1, 0, cell->topBar}};
        for (auto& d : dirs) {
            if (d.wall) continue;
            // Relies on GetNode giving null beyond the edge; no range is checked here.
            Node* n = board_.GetNode(cell->i + d.dr, cell->j + d.dc);
            Item* q = n ? n->item() : nullptr;
            if (!Free(q) || !q->CanSwap() || (p->IsMonster() && q->IsMonster())) continue;
            out.push_back({p, d.dr, d.dc});
        }
    }
    return out;
}

// Tries the board's hint first and falls back to a random legal swap when the hint cannot be
// turned into a move. False means that there is neither a swap nor a usable hint; out is then not
// to be used.
bool BoardBot::ChooseMove(std::mt19937& pick, BotSwap& out) const {
    const std::vector<BotSwap> legal = LegalSwaps();
    // Has to run before hintItems is read below.
    const bool hinted = board_.FindAnyHint();
    if (legal.empty() && !hinted) return false;
    // Looks for the legal swap that brings the piece "from" onto the cell "to". The comma form
    // stores the swap in out and then returns true.
    auto toward = [&](const Item* from, const Node* to) {
        for (const BotSwap& s : legal) {
            const Node* c = s.piece->node.get();
            if (s.piece == from && c->i + s.dRow == to->i && c->j + s.dCol == to->j) return out = s, true;
        }
        // The same two pieces, dragged the other way.
        for (const BotSwap& s : legal) {
            const Node* c = s.piece->node.get();
            const Node* f = from->node.get();
            if (c == to && c->i + s.dRow == f->i && c->j + s.dCol == f->j) return out = s, true;
        }
        // The second search matters for pieces that LegalSwaps never lists as dragged: their swap
        // exists only as the neighbour's drag.
        return false;
    };
    if (hinted) {
        const auto hint = board_.hintItems;
        // A hint of two pieces means swapping them with each other, so the first goes to the
        // second one's cell.
        if (hint.size() == 2 && hint[0] && hint[1] && hint[1]->node && toward(hint[0].get(), hint[1]->node.get())) return true;
        if (hint.size() == 1 && hint[0]) {
            // A breaker goes off when swapped with any neighbour, or pressed where no neighbour
            // can move.
            for (const BotSwap& s : legal) {
                const Node* c = s.piece->node.get();
                const Node* n = board_.GetNode(c->i + s.dRow, c->j + s.dCol);
                if (s.piece == hint[0].get() || (n && n->item() == hint[0].get())) return out = s, true;
            }
            // A swap of 0 rows and 0 columns stands for a press, and Play treats it so.
            if (Item* breaker = hint[0].get(); Free(breaker) && breaker->CanSingleClick()) return out = {breaker, 0, 0}, true;
        }
        if (hint.size() == 3) {
            // The piece that moves is the one whose step puts it in line with the other two.
            for (size_t m = 0; m < 3; ++m) {
                // Each of the three is tried as the mover, with a and b the cells of the other
                // two. For pieces in columns 2, 3 and 5 of a row, the first two find no place; the
                // third steps to column 4, and 2, 3, 4 are in line.
                Item* mover = hint[m].get();
                Node* from = mover ? mover->node.get() : nullptr;
                const Node* a = hint[(m + 1) % 3] ? hint[(m + 1) % 3]->node.get() : nullptr;
                const Node* b = hint[(m + 2) % 3] ? hint[(m + 2) % 3]->node.get() : nullptr;
                if (!from || !a || !b) continue;
                for (Node* t : {from->leftNeighbor(), from->RightNeighbor(), from->TopNeighbor(), from->BottomNeighbor()}) {
                    // A neighbour cell that holds another hinted piece is no goal, since the swap
                    // would only exchange two pieces of the same hint. An empty cell has nothing
                    // to swap with.
                    if (!t || !t->item() || Has(hint, t->item())) continue;
                    if (InLine(t, a, b) && toward(mover, t)) return true;
                }
            }
        }
    }
    // Reached with a hint but no legal swap when the hint could not be played; the distribution
    // below needs at least one entry.
    if (legal.empty()) return false;
    out = legal[std::uniform_int_distribution<size_t>(0, legal.size() - 1)(pick)];
    return true;
}

// The waiting state alone is not enough: the board can be in it with no moves left, with its
// targets complete or while a rainbow effect still runs.
bool BoardBot::TakesInput() const {
    return board_.state == GameState::WaitUserSwap && board_.MoveLeft() >= 1 && !board_.inRainbowDestroy() &&
           !board_.IsTargetsComplete();
}

bool BoardBot::Ended() const { return board_.state == GameState::GameWin || board_.state == GameState::GameFailed; }

// Performs the move and returns after its last frame, without waiting for the result; whether the
// board took it must be read from its move count afterwards.
void BoardBot::Play(const BotSwap& s) {
    using engine::Input;
    if (s.dRow == 0 && s.dCol == 0) {
        Press(s.piece);
        ++played;
        return;
    }
    // Both screen points are worked out before the first step, so they stay fixed even if the
    // piece starts to follow the pointer.
    const engine::CameraView view = engine::Camera::MainView();
    const engine::Vector3 at = s.piece->transform()->position();
    // The distance between neighbouring cells in world units, with the board's scale included.
    const float pitch = board_.nodeSize * board_.transform()->lossyScale().x;
    const engine::Vector3 from = view.WorldToScreen(at);
    // Six tenths of a cell is far enough to point clearly at the neighbour. Rows grow downwards
    // but world y grows upwards, hence the minus: one row down is -0.6 of the pitch.
    const engine::Vector3 to = view.WorldToScreen(at + engine::Vector3(s.dCol * pitch * 0.6f, -s.dRow * pitch * 0.6f, 0));
    Input::QueueMouseMove({from.x, from.y});
    // Button down, movement and release are put in different frames, so that the game sees a held
    // drag. The whole swap takes four steps.
    Input::QueueMouseButton(0, true, {from.x, from.y});
    step_();
    Input::QueueMouseMove({to.x, to.y});
    step_();
    step_();
    Input::QueueMouseButton(0, false, {to.x, to.y});
    step_();
    ++played;
}

// The keys act as switches: pressing the key of an armed booster disarms it, which ArmAndPress
// uses. Down and up go in separate frames.
void BoardBot::PressBoosterKey(BoosterType booster) {
    using engine::Input;
    const engine::KeyCode key = booster == BoosterType::SingleDestroy ? engine::KeyCode::Alpha1
                                : booster == BoosterType::BombDestroy ? engine::KeyCode::Alpha2
                                                                      : engine::KeyCode::Alpha3;
    Input::QueueKey(key, true);
    step_();
    Input::QueueKey(key, false);
    step_();
}

namespace {
// Without a data manager nothing counts as owned, so the bot plays on without boosters.
int Owned(BoosterType type) {
    GameDataManager* data = GameDataManager::Instance.get();
    return data ? data->GetBoosterItemAmount(type) : 0;
}

// What a press with each booster takes, as the board's input decides it.
bool Takes(BoosterType type, const Item* p) {
    // Has to follow the board's own rule: if the two drift apart, the bot presses pieces the board
    // refuses and loses the waiting time in ArmAndPress. The piece must not be null.
    switch (type) {
    case BoosterType::SingleDestroy:
        // The last three kinds are accepted even where the general test fails, for example when
        // they are not destroyable.
        return (!p->IsCollectable() && p->Destroyable()) || p->IsCookieRainbow() || p->IsFireflyBox() || p->IsFactory();
    case BoosterType::BombDestroy:
        return (!p->IsCollectable() && !p->destroying && p->Destroyable()) || p->IsFireflyBox() || p->IsFactory();
    case BoosterType::SameDestroy: return p->IsFruit() || p->IsTimebomb();
    default: return false;
    }
}
} // namespace

// Success is read from the stock: true means that the amount owned has fallen. After a refusal the
// booster is disarmed again where it is still armed.
bool BoardBot::ArmAndPress(BoosterType booster, Item* piece) {
    Booster* bar = board_.boosterUI.get();
    if (!bar || !piece || Owned(booster) <= 0) return false;
    // An armed booster gets no key press, since a second press would switch it off.
    if (bar->boosterType != booster) PressBoosterKey(booster);
    // The bar may have ignored the key; pressing the piece now would be an ordinary press, not a
    // booster.
    if (bar->boosterType != booster) return false;
    const int before = Owned(booster);
    Press(piece);
    // The booster goes 0.65 s or 0.85 s after the press.
    for (float t = 0; t < 1.5f && Owned(booster) == before && !Ended(); t += frame_) step_();
    // The wait above lasts up to 1.5 s, longer than the later of the two delays, so an unchanged
    // amount means a refusal.
    if (Owned(booster) < before) return true;
    // Refused: disarmed again, so that the next press swaps.
    if (bar->boosterType == booster) PressBoosterKey(booster);
    return false;
}

// Draws one of the owned boosters and then a piece it takes, with pieces that count towards the
// level's targets first. If the drawn booster suits no piece, the call gives up without trying
// another.
bool BoardBot::UseBooster(std::mt19937& pick) {
    if (!board_.boosterUI) return false;
    std::vector<BoosterType> owned;
    for (BoosterType t : {BoosterType::SingleDestroy, BoosterType::BombDestroy, BoosterType::SameDestroy})
        if (Owned(t) > 0) owned.push_back(t);
    if (owned.empty()) return false;
    const BoosterType type = owned[std::uniform_int_distribution<size_t>(0, owned.size() - 1)(pick)];
    // "any" holds all pieces the booster takes, "wanted" those of them that are targets themselves
    // or lie under a target layer.
    std::vector<Item*> wanted, any;
    const std::vector<Item*> targets = board_.GetListItemTarget();
    const std::vector<Item*> layers = board_.GetListItemLayerTarget();
    for (const auto& c : board_.nodes) {
        Item* p = c ? c->item() : nullptr;
        // Free is not used here because it asks for a movable piece, and a booster may well be
        // aimed at one that cannot move.
        if (!p || p->dropping || p->destroying || p->swapping || !Takes(type, p)) continue;
        any.push_back(p);
        if (std::find(targets.begin(), targets.end(), p) != targets.end() || std::find(layers.begin(), layers.end(), p) != layers.end())
            wanted.push_back(p);
    }
    const std::vector<Item*>& from = wanted.empty() ? any : wanted;
    if (from.empty()) return false;
    return ArmAndPress(type, from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(pick)]);
}

// Takes two steps, one for the button going down and one for its release. Also used to aim an
// armed booster.
void BoardBot::Press(Item* piece) {
    using engine::Input;
    const engine::Vector3 at = engine::Camera::MainView().WorldToScreen(piece->transform()->position());
    Input::QueueMouseMove({at.x, at.y});
    Input::QueueMouseButton(0, true, {at.x, at.y});
    step_();
    Input::QueueMouseButton(0, false, {at.x, at.y});
    step_();
}

// The board is tested before each step, so a board already at rest costs no frame. The last return
// covers a board that settles in the final step.
bool BoardBot::WaitStill(float seconds) {
    for (float t = 0; t < seconds; t += frame_) {
        // Once the level is won or lost nothing more needs to settle.
        if (board_.IsBoardStill() || Ended()) return true;
        step_();
    }
    return board_.IsBoardStill();
}

// Prints the counters that the waits test, so a failure text shows which of them kept the board
// busy.
std::string BoardBot::Describe() const {
    std::ostringstream o;
    const TurnSequences& live = board_.liveSequences();
    o << "cascades " << live.cascades << ", landing scans " << live.afterDrops << ", blasts " << live.blasts
      << ", matchCount " << board_.matchCount << ", swapLock " << board_.swapLock() << ", flying " << board_.FlyingItem()
      << ", FindMatches pending " << board_.IsInvoking("FindMatches") << ", state " << static_cast<int>(board_.state)
      << ", moves " << board_.MoveLeft() << ", inRainbowDestroy " << board_.inRainbowDestroy() << ", inBreakerEffect "
      << board_.inBreakerEffect << ", inBigCross " << board_.inBigCross << ", inMagicCharging " << board_.inMagicCharging()
      << ", hintCall " << board_.hintCallCount() << ", inNewbieHelp " << board_.inNewbieHelp;
    // The three flags are counted separately, so a piece with two of them set adds to two counts.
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

// Looser than WaitStill: the landing scans in afterDrops may still run. What must be over is what
// would disturb a new swap, namely cascades, blasts, matching and pieces on their way.
bool BoardBot::WaitQuiet(float seconds) {
    for (float t = 0; t < seconds; t += frame_) {
        if (Ended()) return true;
        const TurnSequences& live = board_.liveSequences();
        if (live.cascades == 0 && live.blasts == 0 && board_.matchCount == 0 && !board_.swapLock() &&
            board_.DroppingItem() == 0 && board_.DestroyingItem() == 0 && board_.FlyingItem() <= 0)
            return true;
        step_();
    }
    return false;
}

// Returns an empty text when all went well and a description when the board did not settle in
// time. The same seed makes the same draws, so a failing run can be repeated.
std::string BoardBot::PlayRandom(int swaps, uint32_t seed, float stillBound) {
    std::mt19937 pick(seed);
    for (int n = 0; n < swaps; ++n) {
        // A player does not wait for the landing re-scans; every tenth swap the whole board must
        // have come to rest as well.
        const bool full = n % 10 == 0;
        if (!(full ? WaitStill(stillBound) : WaitQuiet(stillBound)))
            return std::string(full ? "not still " : "not quiet ") + std::to_string(stillBound) + " s after swap " +
                   std::to_string(n) + ": " + Describe();
        // A won, lost or used-up level ends the run early and is no failure; the same holds for a
        // board without a legal swap.
        if (!TakesInput()) return {};
        auto legal = LegalSwaps();
        if (legal.empty()) return {};
        Play(legal[std::uniform_int_distribution<size_t>(0, legal.size() - 1)(pick)]);
    }
    // The last swap has no following pass to wait for it, so its result is awaited here.
    if (!WaitStill(stillBound)) return "not still at the end: " + Describe();
    return {};
}

// Answers as if the two pieces had changed places, without touching the board. In a row of colours
// 1 1 2 1, swapping the last two puts 1 beside the first pair: the count from that cell is 3, a
// run.
bool BoardBot::SwapMakesRun(Node* a, Node* b) const {
    Item* pa = a->item();
    Item* pb = b->item();
    if (!pa || !pb || !pa->Matchable() || !pb->Matchable()) return false;
    // Gives the colour after the imagined swap. Missing cells and pieces that do not match give
    // -1, which ends the counting at the board's edge; a matchable piece must therefore never have
    // the colour -1.
    auto colourAt = [&](int i, int j) {
        const Node* n = board_.GetNode(i, j);
        if (n == a) return pb->color;
        if (n == b) return pa->color;
        const Item* p = n ? n->item() : nullptr;
        return p && p->Matchable() ? p->color : -1;
    };
    // Starts at 1 for the piece itself and counts both ways along the row, then along the column.
    // The two directions are not added together, so an L of three is no run.
    auto runThrough = [&](const Node* c, int colour) {
        for (auto [di, dj] : {std::pair{0, 1}, std::pair{1, 0}}) {
            int n = 1;
            for (int k = 1; colourAt(c->i + di * k, c->j + dj * k) == colour; ++k) ++n;
            for (int k = 1; colourAt(c->i - di * k, c->j - dj * k) == colour; ++k) ++n;
            if (n >= 3) return true;
        }
        return false;
    };
    return runThrough(a, pb->color) || runThrough(b, pa->color);
}

// Makes one action of the tutorial. True means that something was done and steps may have passed;
// false means that nothing could be done yet, and the caller has to let the game run on.
bool BoardBot::PlayTutorial(BotRun& run) {
    LevelLoader* level = LevelLoader::Instance.get();
    if (!board_.inNewbieHelp || !level) return false;
    UINewbieHelpView* help = board_.newbieHelpUI.get();
    if (level->helpMagic && !level->helpMagic->empty()) {
        // A booster tutorial: its booster, chosen with its key, goes on the tutorial's cell.
        const std::string& magic = *level->helpMagic;
        // An unknown name becomes None and ends in the skip below.
        const BoosterType type = magic == "hammer" ? BoosterType::SingleDestroy
                                 : magic == "bomb" ? BoosterType::BombDestroy
                                 : magic == "same" ? BoosterType::SameDestroy
                                                   : BoosterType::None;
        // The tutorial's x is the row and its y the column, as GetNode takes them.
        Node* cell = board_.GetNode(level->helpMagicPoint.x, level->helpMagicPoint.y);
        // The overlay's stand-ins leave the bar's tutorial flag to the bot: the real overlay sets
        // it when it shows a booster step.
        if (Booster* bar = board_.boosterUI.get(); bar && help && !help->clickedMagic && Owned(type) > 0) bar->inHelp = true;
        if (type != BoosterType::None && cell && cell->item() && ArmAndPress(type, cell->item())) {
            ++run.boostersUsed;
            return true;
        }
        // A booster the bot cannot use would hold the level forever, so the tutorial is ended by
        // hand and a note is left in the run. The result is still true because the board is free
        // to play now.
        board_.inNewbieHelp = false;
        if (help) help->Close(true);
        run.notes.push_back("booster tutorial skipped (no " + magic + " to use)");
        return true;
    }
    const auto& points = level->helpPointsList;
    auto helpCell = [&](const CellPos& p) { return board_.GetNode(p.x, p.y); };
    // Step 1 asks for a swap. Without an overlay there is no step to read, and a swap is assumed.
    if ((!help || help->iStepIndex == 1) && !points.empty()) {
        for (const CellPos& pa : points)
            for (const CellPos& pb : points) {
                Node* a = helpCell(pa);
                Node* b = helpCell(pb);
                // Distances in rows and columns must add up to 1, which rules out diagonal cells
                // and a cell paired with itself.
                if (!a || !b || std::abs(a->i - b->i) + std::abs(a->j - b->j) != 1) continue;
                if (!Free(a->item()) || !Free(b->item()) || !SwapMakesRun(a, b)) continue;
                Play({a->item(), b->i - a->i, b->j - a->j});
                return true;
            }
        // The board changed before the tutorial showed (a move made in its first seconds): any
        // swap into one of its cells ends it.
        for (const BotSwap& s : LegalSwaps()) {
            const Node* c = s.piece->node.get();
            const CellPos to{c->i + s.dRow, c->j + s.dCol};
            if (std::find(points.begin(), points.end(), to) == points.end()) continue;
            Play(s);
            return true;
        }
        // No swap reaches a tutorial cell at the moment; the caller steps on and asks again.
        return false;
    }
    // A click step: a tutorial cell's piece, or any piece when the step names none.
    for (const CellPos& p : points)
        if (Node* c = helpCell(p); c && Free(c->item())) return Press(c->item()), true;
    for (const auto& c : board_.nodes)
        if (c && Free(c->item())) return Press(c->item()), true;
    return false;
}

// The text for a tutorial that does not go on. A step or an armed booster of -1 means that the
// overlay or the bar does not exist.
std::string BoardBot::DescribeTutorial() const {
    std::ostringstream o;
    LevelLoader* level = LevelLoader::Instance.get();
    UINewbieHelpView* help = board_.newbieHelpUI.get();
    o << "step " << (help ? help->iStepIndex : -1) << ", booster chosen " << (help && help->clickedMagic) << ", inNewbieHelp "
      << board_.inNewbieHelp << ", state " << static_cast<int>(board_.state);
    if (!level) return o.str() + ", no level";
    if (level->helpMagic && !level->helpMagic->empty()) {
        const Booster* bar = board_.boosterUI.get();
        o << "; waits for the " << *level->helpMagic << " on cell " << level->helpMagicPoint.x << "," << level->helpMagicPoint.y
          << " (bar armed " << (bar ? static_cast<int>(bar->boosterType) : -1) << ")";
    }
    // A press goes to the piece under the pointer as the tutorial's camera sees it.
    const engine::CameraView tutorial = board_.uiCamera ? board_.uiCamera->View() : engine::Camera::MainView();
    const engine::CameraView main = engine::Camera::MainView();
    o << "; waits for a " << (help && help->iStepIndex == 2 ? "press" : "swap") << " on its cells:";
    for (const CellPos& at : level->helpPointsList) {
        o << " [" << at.x << "," << at.y;
        const Node* cell = board_.GetNode(at.x, at.y);
        Item* p = cell ? cell->item() : nullptr;
        if (!p) {
            o << " empty]";
            continue;
        }
        // Takes the piece's place to the screen with the main camera and back to the world with
        // the tutorial's. If the two cameras disagree, the point falls on another piece or on
        // nothing, and the press goes there.
        const engine::Vector3 screen = main.WorldToScreen(p->transform()->position());
        const engine::Vector3 seen = tutorial.ScreenToWorld(screen);
        const engine::BoxCollider2D* hit = engine::Physics2D::OverlapPoint({seen.x, seen.y});
        const Item* picked = hit ? hit->gameObject()->GetComponent<Item>() : nullptr;
        o << " kind " << static_cast<int>(p->type) << ", free " << Free(p) << ", can swap " << p->CanSwap() << ", can fall "
          << (p->GetNextNodeContainer() != nullptr) << ", a press picks "
          << (picked == p ? "it" : picked && picked->node ? "the piece of " + std::to_string(picked->node->i) + "," + std::to_string(picked->node->j) : "nothing")
          << ", drag " << p->drag << "]";
    }
    return o.str();
}

// Plays one level to its end and reports it. turnBound is the longest wait in game seconds and
// grows with the board: 10 x 10 cells give 100 / 81, about 1.23 times as much, while smaller
// boards keep the given value.
BotRun BoardBot::PlayLevel(uint32_t seed, float turnBound) {
    // A board larger than 9 x 9 refills longer columns and fires more specials in its bonus phase.
    turnBound *= std::max(1.0f, static_cast<float>(board_.Row() * board_.Column()) / 81);
    BotRun run;
    std::mt19937 pick(seed);
    const float start = engine::Time::time();
    const int initialMoves = board_.MoveLeft();
    bool playing = true;
    // Fixes the number of moves used at the first sight of a state outside normal play. Later
    // calls change nothing, so moves that the end phase itself consumes are not counted as the
    // bot's. A reshuffle still belongs to play.
    auto note = [&] {
        if (playing && board_.state != GameState::WaitUserSwap && board_.state != GameState::NoMatchesRegenerate) {
            run.movesUsed = initialMoves - board_.MoveLeft();
            playing = false;
        }
    };
    // Used by all ways out, so a stopped run has its score and time too.
    auto finish = [&](BotRun::End end) {
        note();
        run.end = end;
        run.score = board_.score();
        // The three comparisons add up to the stars: a score at the second mark but below the
        // third gives 1 + 1 + 0 = 2.
        run.stars = (run.score >= board_.iScoreStar1) + (run.score >= board_.iScoreStar2) + (run.score >= board_.iScoreStar3);
        run.gameSeconds = engine::Time::time() - start;
        return run;
    };
    // A swap that the board keeps refusing (hint and board disagree) is not tried forever.
    int refusedInRow = 0;
    int tutorialTries = 0, tutorialStep = -1;
    // One pass makes one move. The inner loop runs until a move is ready or the level has ended,
    // and the limit applies to each pass anew.
    for (;;) {
        float waited = 0;
        BotSwap move;
        bool ready = false;
        while (!Ended()) {
            note();
            // The strict test is used, landing scans included, because a hint taken from a board
            // still changing may be out of date when it is played.
            if (board_.IsBoardStill()) {
                if (board_.inNewbieHelp) {
                    // The tutorial's moves count against the same bound: one that never lets go
                    // is a frozen level.
                    if (PlayTutorial(run)) {
                        // A fixed charge of four frames, the length of a swap, whatever the
                        // tutorial's action took.
                        waited += 4 * frame_;
                        // The same step played again and again: the tutorial does not take the
                        // bot's move, and says here what it waits for.
                        const int step = board_.newbieHelpUI ? board_.newbieHelpUI->iStepIndex : 0;
                        // Counts tries at the same step in a row; a new step starts again at 1, so
                        // a long tutorial that moves on is not stopped.
                        tutorialTries = step == tutorialStep ? tutorialTries + 1 : 1;
                        tutorialStep = step;
                        if (board_.inNewbieHelp && tutorialTries >= kTutorialTries) {
                            run.failure = "the tutorial did not take " + std::to_string(tutorialTries) + " moves: " + DescribeTutorial();
                            return finish(BotRun::End::Watchdog);
                        }
                        // The action has stepped the game already, so the step at the loop's end
                        // is left out and the board is looked at afresh.
                        continue;
                    }
                } else if (TakesInput()) {
                    // About one move in six goes to a booster while the player has one.
                    if (std::uniform_int_distribution<int>(0, 5)(pick) == 0 && UseBooster(pick)) {
                        ++run.boostersUsed;
                        // A used booster is progress, so the time limit starts again.
                        waited = 0;
                        continue;
                    }
                    // After four refusals in a row the hint is given up and a random swap is
                    // tried, because the same board would give the same hint again.
                    if (refusedInRow > 3) {
                        std::vector<BotSwap> legal = LegalSwaps();
                        if (!legal.empty()) move = legal[std::uniform_int_distribution<size_t>(0, legal.size() - 1)(pick)];
                        ready = !legal.empty();
                    } else {
                        ready = ChooseMove(pick, move);
                    }
                    if (ready) break;
                }
            }
            // Also catches a board that is at rest but offers no move and does not reshuffle.
            if (waited > turnBound) {
                run.failure = "the board did not come to rest within " + std::to_string(static_cast<int>(turnBound)) +
                              " s of game time: " + Describe();
                return finish(BotRun::End::Watchdog);
            }
            step_();
            waited += frame_;
        }
        // Without a move, the inner loop can only have ended because the level did.
        if (!ready) break;
        const int before = board_.MoveLeft();
        Play(move);
        ++run.swaps;
        // The move is spent once the swap completes; a refused one comes back.
        for (float t = 0; t < 1 && board_.MoveLeft() == before && !Ended(); t += frame_) step_();
        // An unchanged move count after up to a second means a refusal. A taken move sets the
        // count back to 0, so that the hints are used again.
        refusedInRow = board_.MoveLeft() == before ? refusedInRow + 1 : 0;
        if (refusedInRow > 200) {
            run.failure = "every swap is refused: " + Describe();
            return finish(BotRun::End::Watchdog);
        }
    }
    note();
    // Whatever the end set off comes to rest: no sequence left, nothing in flight, no repeated pass.
    auto atRest = [&] {
        // More than the stillness test during play can rely on: after the end, landing scans,
        // switch sequences and a pending FindMatches must be gone as well, so that nothing runs on
        // into the next test.
        const TurnSequences& live = board_.liveSequences();
        return live.cascades == 0 && live.afterDrops == 0 && live.afterSwitches == 0 && live.blasts == 0 &&
               board_.matchCount == 0 && !board_.IsInvoking("FindMatches") && board_.DroppingItem() == 0 &&
               board_.DestroyingItem() == 0 && board_.FlyingItem() <= 0;
    };
    // Time starts at 0 again, so the end phase has the full limit to itself.
    for (float t = 0; !atRest(); t += frame_) {
        if (t > turnBound) {
            run.failure = "the board did not come to rest after the level ended: " + Describe();
            return finish(BotRun::End::Watchdog);
        }
        step_();
    }
    return finish(board_.state == GameState::GameWin ? BotRun::End::Win : BotRun::End::Loss);
}

} // namespace testsupport
