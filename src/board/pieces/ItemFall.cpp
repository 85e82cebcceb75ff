// Falling pieces: one cell at a time under their own gravity, straight down when they can,
// diagonally past obstacles, and through portals. The piece belongs to the cell it heads for from
// the moment the move starts, so the model is always ahead of the picture.
#include "board/controller/Board.h"
#include "board/pieces/Item.h"
#include "board/pieces/Node.h"
#include "data/level/LevelLoader.h"

#include "engine/Time.h"
#include "engine/tween/Shortcuts.h"

#include <algorithm>
#include <cmath>

using engine::Vector3;

namespace {
// Moves a piece through a chain of one-cell drops. FillDown picks the first cell with
// GetNextNodeContainer, hands the piece over with AttachTo and sets dropping; UpdateDrop then
// advances the picture on each call and, on arrival, either chains to another cell or calls Land.
// The state kept between calls is targetPosition, speed and exitTheFromNode, which marks a portal
// drop whose picture is still at the entry while node is already the exit. A target that depends
// on the old cell must be computed before AttachTo, because that replaces node.
bool Accepts(const Node* target) { return target && !target->item() && target->CanStoreItem(); }

// The exit cell a portal entry sends this piece to, or none.
Node* PortalExit(const Board& b, const Node& own) {
    LevelLoader* level = LevelLoader::Instance.get();
    if (!level) return nullptr;
    const CellPos here{own.i, own.j};
    if (b.multiFromTo) {
        auto it = level->dictMultipleFromTo.find(here);
        if (!it) return nullptr;
        // List order decides: the first exit that is empty and can store a piece wins, so with a
        // piece sitting in the first exit the second one is tried.
        for (const CellPos& x : *it)
            if (Node* n = b.GetNode(x.x, x.y); Accepts(n)) return n;
        return nullptr;
    }
    const CellPos* x = level->fromToDict.find(here);
    if (!x) return nullptr;
    Node* n = b.GetNode(x->x, x->y);
    return Accepts(n) ? n : nullptr;
}

// Tells a portal jump from a plain step by looking the pair up in the board's node maps: own must
// be the entry and next one of its exits.
bool IsPortalMove(const Board& b, const Node* own, const Node* next) {
    if (!own || !next) return false;
    if (b.multiFromTo) {
        for (auto& [entry, exits] : b.dictMultipleNodeFromTo)
            if (entry.get() == own)
                return std::any_of(exits.begin(), exits.end(), [&](const engine::Ref<Node>& x) { return x.get() == next; });
        return false;
    }
    for (auto& [entry, exitCell] : b.fromToNodeDict)
        if (entry.get() == own && exitCell.get() == next) return true;
    return false;
}
} // namespace

// The order of the tests is the priority: portal exit, straight below, down-left, down-right. An
// occupied portal exit does not hold the piece, it just goes on to the ordinary cells. CanSwap
// also uses the result to ask whether a piece is at rest.
Node* Item::GetNextNodeContainer() const {
    Board* b = GetBoard();
    Node* own = node.get();
    if (!b || !own) return nullptr;
    if (Node* exitCell = PortalExit(*b, *own)) return exitCell;
    Node* below = b->GetNode(own->i + 1, own->j);
    if (below && below->CanFillDown(own) && !below->topBar) return below;
    // Diagonals: the walls must let the piece through the corner.
    auto diagonal = [&](Node* t, bool ownSide, bool targetSide, bool targetOtherSide) -> Node* {
        // With a floor under the own cell, a wall on the own side or a ceiling on the target
        // closes the corner. Without a floor, a wall on the own side alone does not; the target's
        // facing wall must be there too.
        if (own->bottomBar) {
            if (ownSide || t->topBar) return nullptr;
        } else if (ownSide && targetSide) {
            return nullptr;
        }
        if (!t->CanFillDown(own)) return nullptr;
        if (t->topBar && targetOtherSide) return nullptr;
        return t;
    };
    if (Node* bl = b->GetNode(own->i + 1, own->j - 1))
        if (Node* t = diagonal(bl, own->leftBar, bl->rightBar, bl->rightBar)) return t;
    if (Node* br = b->GetNode(own->i + 1, own->j + 1)) return diagonal(br, own->rightBar, br->leftBar, br->leftBar);
    return nullptr;
}

void Item::SetTargetPosition(Vector3 target) { targetPosition = {target.x, target.y, transform()->position().z}; }

void Item::AttachTo(Node* n) {
    if (!n) return;
    transform()->SetParent(n->transform(), true);
    // The old cell is cleared only while it still holds this piece, so a piece that has since
    // taken it is not wiped out. This has to happen before node is overwritten.
    if (node && node->item() == this) node->SetItem(nullptr);
    node = n;
    n->SetItem(this);
}

void Item::FindDestroyAfterDropdown() {
    if (Board* b = GetBoard()) b->FindMatchesAfterDrop();
}

void Item::FillDown() {
    AnimatorToIdle();
    if (dropping) return;
    Node* next = GetNextNodeContainer();
    if (!next) return;
    Board* b = GetBoard();
    if (!b) return;
    if (IsPortalMove(*b, node.get(), next)) {
        // The picture sinks one cell below the entry while the model already moves to the exit.
        // With a nodeSize of 2 and a board scale of 0.5, the target lies 1 world unit under the
        // entry.
        SetTargetPosition(node->transform()->position() - Vector3(0, b->nodeSize * std::fabs(b->transform()->lossyScale().y), 0));
        exitTheFromNode = true;
    } else {
        SetTargetPosition(next->transform()->position());
    }
    AttachTo(next);
    dropping = true;
    // Keeps the piece in the list at most once, even if it was already entered there.
    if (std::none_of(b->DroppingItemList.begin(), b->DroppingItemList.end(),
                     [this](const engine::Ref<Item>& r) { return r.get() == this; }))
        b->DroppingItemList.emplace_back(this);
}

// Asks whether the cell the piece is attached to is a portal exit, not where its picture is. A
// plain step can also lead into such a cell, so UpdateDrop tests exitTheFromNode as well.
bool Item::PassedPortalExit() const {
    Board* b = GetBoard();
    if (!b || !node) return false;
    if (b->multiFromTo) {
        for (auto& [entry, exits] : b->dictMultipleNodeFromTo)
            for (auto& x : exits)
                if (x.get() == node.get()) return true;
        return false;
    }
    for (auto& [entry, exitCell] : b->fromToNodeDict)
        if (exitCell.get() == node.get()) return true;
    return false;
}

void Item::UpdateDrop(float delta) {
    if (swapping || !dropping) return;
    Board* b = GetBoard();
    if (!b) return;
    engine::Transform* t = transform();
    Vector3 pos = t->position();
    targetPosition.z = pos.z;
    const Vector3 dir{targetPosition.x - pos.x, -std::fabs(targetPosition.y - pos.y), targetPosition.z - pos.z};
    // Fall speeds are in board units; the board's scale turns them into world units.
    const float unit = std::fabs(b->transform()->lossyScale().y);
    speed += b->gravity * delta;
    const float len = dir.magnitude();
    // The step has the same length in any direction: speed 4, delta 0.05 and unit 0.5 give 0.1. A
    // piece already on its target has length 0 and would otherwise divide by zero.
    const Vector3 step = len > 0 ? dir * (speed * delta * unit / len) : Vector3::zero();
    const float d = len;
    bool passed = true;
    // When the step would reach or overshoot the target, the piece is not moved here and passed
    // stays true, which counts as arrival.
    if (d > step.magnitude()) {
        pos = pos + step;
        t->SetPosition(pos);
        passed = targetPosition.y - pos.y >= 0;
    }
    if (d > b->itemArriveDistance * unit && !passed) return;

    if (exitTheFromNode && PassedPortalExit()) {
        // The piece has dropped into the entry; it reappears one cell above its exit.
        exitTheFromNode = false;
        const Vector3 cell = node->transform()->position();
        t->SetPosition({cell.x, cell.y + b->nodeSize * unit, pos.z});
        SetTargetPosition(cell);
        // If the exit cell can be left at once, the piece heads straight for the cell after it.
        if (Node* next = GetNextNodeContainer()) {
            SetTargetPosition(next->transform()->position());
            AttachTo(next);
        }
        return;
    }
    if (Node* next = GetNextNodeContainer()) {
        if (IsPortalMove(*b, node.get(), next)) {
            SetTargetPosition(node->transform()->position() - Vector3(0, b->nodeSize * unit, 0));
            exitTheFromNode = true;
        } else {
            SetTargetPosition(next->transform()->position());
        }
        AttachTo(next);
        // Carries the motion on through the cell without a stop; speed is kept too, since only
        // Land resets it.
        t->SetPosition(t->position() + step);
        return;
    }
    Land();
}

void Item::Land() {
    Board* b = GetBoard();
    dropping = false;
    auto& list = b->DroppingItemList;
    list.erase(std::remove_if(list.begin(), list.end(), [this](const engine::Ref<Item>& r) { return !r || r.get() == this; }),
               list.end());
    // Must come before speed is reset below, because the punch is scaled by the landing speed.
    LandingPunch();
    FindDestroyAfterDropdown();
    transform()->SetPosition(targetPosition);
    speed = b->speed;
    // Game time, so that a stepped test and a replayed seed see the same landings.
    lastDropOverTime = engine::Time::time();
}

// The landing squash: the sprite child dips and stretches by the landing speed, then settles.
void Item::LandingPunch() {
    Board* b = GetBoard();
    engine::Transform* t = transform();
    if (!b || t->childCount() == 0) return;
    engine::Transform* child = t->GetChild(0);
    engine::DOKill(child);
    child->SetLocalPosition(Vector3::zero());
    // A punch cut short leaves the child displaced or stretched, so both values are restored
    // before new tweens start from them.
    child->SetLocalScale(Vector3::one());
    const float k = 0.016f * speed;
    engine::Ref<engine::Transform> c(child);
    engine::DOPunchPosition(child, {0, -k, 0}, b->itemDropPunchPosition.duration, b->itemDropPunchPosition.vibrato, 1)
        ->OnComplete([c] {
            if (c) c->SetLocalPosition(Vector3::zero());
        });
    engine::DOPunchScale(child, {0, k, 0}, b->itemDropPunchScale.duration, b->itemDropPunchScale.vibrato, 1)
        ->OnComplete([c] {
            if (c) c->SetLocalScale(Vector3::one());
        });
}
