// The piece's side of a move: the drag that picks a neighbour, the swap animation, the decision
// taken once the two pieces have changed places (swap back, or spend the move and start the
// cascade or a special pair's effect), the click on a special piece and the armed bomb.
#include "board/controller/Board.h"
#include "board/pieces/Item.h"
#include "board/pieces/Node.h"
#include "board/pieces/Overlays.h"
#include "data/level/LevelLoader.h"
#include "foundation/audio/AudioManager.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/tween/Shortcuts.h"

#include <algorithm>
#include <cmath>

using engine::Vector3;

namespace {
using K = ItemKinds;

// Carries a swap from the drag to its result. SwapDirection picks the partner and fills swapItem
// and neighborNode, Swap animates both pieces, and OnStartSwap locks the board and marks them as
// swapping. OnCompleteSwap exchanges the cells first and then looks for matches: without a match
// or special pair the pieces travel back and OnCompleteSwapBack undoes the exchange, otherwise the
// move is spent. Reset ends the normal paths and drops the partner, so nothing that needs swapItem
// may run after it. HealStaleSwap covers swaps whose completion never came.
bool Busy(const Item* p) { return p->dropping || p->destroying || p->swapping; }

bool InHelpPoints(const Node* cell) {
    LevelLoader* level = LevelLoader::Instance.get();
    if (!level || !cell) return false;
    const CellPos here{cell->i, cell->j};
    return std::find(level->helpPointsList.begin(), level->helpPointsList.end(), here) != level->helpPointsList.end();
}

void Reparent(Item* p, Node* cell) {
    if (p && cell) p->transform()->SetParent(cell->transform(), true);
}

// Works in local coordinates, so the piece must already be a child of its cell; the z value is
// kept.
void SettleOnCell(Item* p) {
    if (!p) return;
    const Vector3 l = p->transform()->localPosition();
    p->transform()->SetLocalPosition({0, 0, l.z});
}
} // namespace

// Beyond the piece's own flags, this walks down the column from its own cell, following portals,
// and refuses while something there is still in motion. Without a board only the flags count.
bool Item::CanSwap() const {
    if (dropping || destroying || swapping || prepareToMove || isSecondBomb || IsMoveStaticStone() || movableOil) return false;
    Board* b = GetBoard();
    if (!b) return true;
    if (std::any_of(b->roadMoveItemList.begin(), b->roadMoveItemList.end(),
                    [this](const engine::Ref<Item>& r) { return r.get() == this; }))
        return false;
    // Nothing under the piece in its column may still be falling or being destroyed.
    const Node* cell = node.get();
    // The bound ends the walk even if portals lead in a circle: on a 9 by 9 board it stops after
    // 82 cells.
    for (int guard = 0; cell && guard < b->Row() * b->Column() + 1; ++guard) {
        if (Item* p = cell->item()) {
            // A piece that cannot move carries whatever is above it, so nothing further down can
            // matter.
            if (!p->Movable()) return true;
            // A piece still falling into its cell (through a portal, or sideways) is not at rest.
            if (p->destroying || p->dropping) return false;
            // A piece that has a free cell to go to will fall soon, even if it has not started
            // yet.
            if (p->GetNextNodeContainer()) return false;
        }
        // With several exits per entry there is no single path to follow, so only the piece's own
        // cell is checked.
        if (b->multiFromTo) return true;
        const Node* next = nullptr;
        for (auto& [entry, exitCell] : b->fromToNodeDict)
            if (entry.get() == cell) next = exitCell.get();
        // The portal exit takes precedence over the cell below, just as it does when a piece
        // falls.
        if (!next) next = cell->BottomNeighbor();
        if (!next || !next->CanStoreItem()) return true;
        cell = next;
    }
    return true;
}

Vector3 Item::GetMousePosition() { return engine::Camera::MainView().ScreenToWorld(engine::Input::mousePosition()); }

void Item::SwapDirection(Vector3 delta) {
    deltaPosition = delta;
    if (delta.magnitude() <= 0.1f) return;
    if (std::fabs(delta.x) > std::fabs(delta.y) && delta.x != 0) swapDirection.x = delta.x > 0 ? 1.0f : -1.0f;
    else if (std::fabs(delta.x) < std::fabs(delta.y) && delta.y != 0) swapDirection.y = delta.y > 0 ? 1.0f : -1.0f;

    Node* own = node.get();
    Node* n = nullptr;
    if (own) {
        if (swapDirection.x > 0 && !own->leftBar) n = own->leftNeighbor();
        else if (swapDirection.x < 0 && !own->rightBar) n = own->RightNeighbor();
        else if (swapDirection.y > 0 && !own->bottomBar) n = own->BottomNeighbor();
        else if (swapDirection.y < 0 && !own->topBar) n = own->TopNeighbor();
    }
    Item* partner = n ? n->item() : nullptr;
    // An exact diagonal, a wall or the edge of the board gives no partner and also ends here.
    if (!partner || !partner->Movable() || Busy(partner) || !partner->CanSwap()) {
        Reset();
        return;
    }
    neighborNode = n;
    swapItem = partner;

    Board* b = GetBoard();
    if (b && b->inNewbieHelp) {
        UINewbieHelpView* help = b->newbieHelpUI.get();
        LevelLoader* level = LevelLoader::Instance.get();
        // During the tutorial only a neighbour on one of the level's help points is accepted; any
        // other drag is dropped.
        if (!InHelpPoints(n)) {
            Reset();
            return;
        }
        if (help && help->iStepIndex == 2) {
            help->Close(true);
            b->inNewbieHelp = false;
        } else if (help && level && (level->level == 2 || level->level == 3) && help->iStepIndex == 1 && help->CheckMultiStep()) {
            // This branch keeps inNewbieHelp set, so the next drag is still guided; the other two
            // branches end the tutorial before they swap.
            Swap();
            help->Close(false);
            help->setNextStep2();
            return;
        } else {
            b->inNewbieHelp = false;
            if (help) help->Close(true);
        }
        Swap();
        return;
    }
    if (IsMonster() && partner->IsMonster()) {
        Reset();
        return;
    }
    Swap();
}

void Item::Swap() {
    Item* partner = swapItem.get();
    if (!partner) return;
    if (Board* b = GetBoard()) b->StopHintAnim();
    AnimatorToIdle();
    partner->AnimatorToIdle();
    const Vector3 mine = transform()->position(), theirs = partner->transform()->position();
    // The callbacks hold a reference and test it, because the piece may be gone by the time they
    // run. Only this piece's tween has callbacks, so the pair completes once.
    engine::Ref<Item> self(this);
    swapTweenDone = false;
    engine::DOMove(transform(), theirs, swapTime)
        ->SetEase(engine::Ease::InOutSine)
        ->OnStart([self] {
            if (self) self->OnStartSwap();
        })
        ->OnComplete([self] {
            if (self) self->OnCompleteSwap();
        });
    engine::DOMove(partner->transform(), mine, swapTime)->SetEase(engine::Ease::InOutSine);
}

void Item::OnStartSwap() {
    if (Board* b = GetBoard()) b->SetSwapLock(true);
    swapping = true;
    swapStartTime = engine::Time::time();
    // The cells have not been exchanged yet, so the neighbour cell still holds the partner. It
    // gets the same start time, which lets HealStaleSwap judge each piece on its own.
    if (neighborNode && neighborNode->item()) {
        neighborNode->item()->swapping = true;
        neighborNode->item()->swapStartTime = swapStartTime;
    }
}

// Changes all four links together: each cell's item and each piece's node. A missing partner or
// cell leaves everything as it was.
void Item::SwapItem() {
    Item* partner = swapItem.get();
    Node* mine = node.get();
    Node* theirs = neighborNode.get();
    if (!partner || !mine || !theirs) return;
    mine->SetItem(partner);
    theirs->SetItem(this);
    node = theirs;
    partner->node = mine;
    Reparent(this, theirs);
    Reparent(partner, mine);
}

void Item::SwapItemBack() {
    Item* partner = swapItem.get();
    Node* now = node.get();
    // After SwapItem, neighborNode is this piece's own cell, so the way back is read from the
    // partner's node.
    Node* theirs = partner ? partner->node.get() : nullptr;
    if (!partner || !now || !theirs) return;
    now->SetItem(partner);
    theirs->SetItem(this);
    node = theirs;
    partner->node = now;
    Reparent(this, theirs);
    Reparent(partner, now);
}

void Item::OnCompleteSwap() {
    swapTweenDone = true;
    Item* partner = swapItem.get();
    Board* b = GetBoard();
    if (!partner || !b) {
        Reset();
        return;
    }
    // The match search reads the cells, so the model has to be exchanged before copyRun is called.
    SwapItem();
    SettleOnCell(this);
    SettleOnCell(partner);
    auto copyRun = [](Node* cell, std::vector<engine::Ref<Item>>& out) {
        out.clear();
        if (const auto* run = cell ? cell->FindMatches(FindDirection::None, 3) : nullptr)
            for (Item* p : *run) out.emplace_back(p);
    };
    copyRun(node.get(), listOnCompleteSwapMatchesHere);
    copyRun(partner->node.get(), listOnCompleteSwapMatchesNeighbor);

    auto special = [](const Item* p) { return p->IsCookieRainbow() || p->IsBreaker(); };
    bool isSpecial = special(this) || special(partner);
    if (IsMonster() || partner->IsMonster()) isSpecial = false;
    // A rainbow with a coconut or a collectable does not count as a special pair, so this swap
    // stands only if it makes an ordinary match.
    auto rainbowWith = [](const Item* a, const Item* c) { return a->IsCookieRainbow() && (c->IsCoconut() || c->IsCollectable()); };
    if (rainbowWith(this, partner) || rainbowWith(partner, this)) isSpecial = false;

    if (!isSpecial && listOnCompleteSwapMatchesHere.empty() && listOnCompleteSwapMatchesNeighbor.empty()) {
        if (AudioManager::Instance) AudioManager::Instance->PlaySoundNoSwap();
        StopAnimator();
        partner->StopAnimator();
        // Each piece goes back to the cell it came from.
        const Vector3 home = partner->node->transform()->position(), theirs = node->transform()->position();
        engine::Ref<Item> self(this);
        swapTweenDone = false;
        engine::DOMove(transform(), home, swapTime)->SetEase(engine::Ease::InOutSine)->OnComplete([self] {
            if (self) self->OnCompleteSwapBack();
        });
        engine::DOMove(partner->transform(), theirs, swapTime)->SetEase(engine::Ease::InOutSine);
        return;
    }

    b->findMatchesCauseBySwap = true;
    // From here on the swap stands and costs one move, whether a match or a special pair caused
    // it.
    b->SetMoveLeft(b->MoveLeft() - 1);
    b->UpdateTimebomb();
    b->canRoadMove = true;
    b->canMoveMonster = true;
    FootclothSpreadBySwitch();
    const Vector3 direction = transform()->position() - partner->transform()->position();
    if (node) node->SetCombineType(direction);
    if (partner->node) partner->node->SetCombineType(direction);
    if (isSpecial) {
        // The handlers below may destroy either piece, so both are held by reference and fetched
        // again for each call. The handlers check for null themselves.
        engine::Ref<Item> a(this), c(partner);
        b->FindMatchesAfterSwitch();
        RainbowDestroy(a.get(), c.get());
        ColRomBreakerDestroy(a.get(), c.get());
        BombBreakerDestroy(a.get(), c.get());
        RainbowAndBombCombineDestroy(a.get(), c.get());
        RainbowAndColOrRowCombinedestroy(a.get(), c.get());
        // Keep this before the bomb and line handler: it turns the second line piece into a plain
        // cookie, so the pair is not taken up again.
        TwoColRowCombineDestroy(a.get(), c.get());
        TwoBombCombineDestroy(a.get(), c.get());
        BombAndColRowBreakerCombineDestroy(a.get(), c.get());
        if (a) a->Reset();
        return;
    }
    // Clears the swapping flags of both pieces before the match search starts.
    Reset();
    b->checkMissionResultTimer = 0;
    b->FindMatches();
}

void Item::OnCompleteSwapBack() {
    swapTweenDone = true;
    // Needs swapItem, as does settling the partner, so Reset comes after both.
    SwapItemBack();
    SettleOnCell(this);
    SettleOnCell(swapItem.get());
    Reset();
    // The lock stays while a cascade still runs: only a quiet board is released by the swap back.
    if (Board* b = GetBoard(); b && b->liveSequences().cascades == 0 && b->matchCount == 0) b->SetSwapLock(false);
}

void Item::Reset() {
    swapping = false;
    // The partner's flag has to be cleared while the reference still exists; otherwise the partner
    // would stay busy.
    if (swapItem) swapItem->swapping = false;
    drag = false;
    swapDirection = Vector3::zero();
    swapItem.reset();
    neighborNode.reset();
}

// A swap whose move tween was killed (its piece removed mid-swap) never completes; its flag must
// not hold the piece, or a road wait, for the rest of the level.
void Item::HealStaleSwap() {
    if (!swapping) return;
    // Allows for the way there and back plus half a second: a swapTime of 0.2 gives 0.9 seconds. A
    // piece whose tween is still running is left alone even after that.
    const float stale = swapTime * 2 + 0.5f;
    if (engine::Time::time() - swapStartTime <= stale || engine::DOTween::IsTweening(transform())) return;
    engine::Log::Warning("Board: a swap of the piece at ", node ? node->i : -1, ",", node ? node->j : -1,
                         " never completed; its swap flag is cleared");
    swapping = false;
    swapTweenDone = true;
    drag = false;
    swapDirection = Vector3::zero();
    swapItem.reset();
    neighborNode.reset();
}

// A click on a breaker costs a move, just like a swap, and destroys the piece before matches are
// searched. The first call arms a bomb and does nothing for other pieces.
void Item::OnClick() {
    SetToSecondBomb();
    Board* b = GetBoard();
    if (!b) return;
    if (IsBreaker()) {
        b->SetNextHintTime();
        b->StopHintAnim();
        b->canMoveMonster = true;
        b->canRoadMove = true;
        b->SetMoveLeft(b->MoveLeft() - 1);
        b->UpdateTimebomb();
        Destroy(false, true);
        b->FindMatches();
        return;
    }
    if (IsCookieRainbow() && !HasUpperLayer()) b->RainbowWithNothing(this);
}

// Arms a bomb once: a repeated call returns early, so next is not chosen again. A lock or oil on
// the cell prevents arming. An armed bomb can no longer be swapped, because CanSwap tests
// isSecondBomb.
void Item::SetToSecondBomb() {
    if (!IsBombBreaker() || isSecondBomb || !Destroyable() || !node) return;
    if (node->lockScript || node->oil || movableOil) return;
    next = K::GetBombBreaker(type, color);
    isSecondBomb = true;
}
