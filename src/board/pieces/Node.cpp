/*
 * Lets a grid cell hold a piece, tell where it sits, reach its neighbours, flash when hit and
 * flood outward for pieces of its own colour. Neighbour queries and the flood share one board
 * lookup, so a cell with no board collects no pieces. The flash plays over later frames and
 * restarts on a new hit, while a search finishes within the call, in a buffer the next search here
 * overwrites.
 */
#include "board/pieces/Node.h"

#include "board/controller/Board.h"
#include "board/controller/Tile.h"
#include "board/pieces/Item.h"
#include "board/pieces/SpriteView.h"
#include "data/level/LevelLoader.h"

#include "engine/ComponentRegistry.h"
#include "engine/physics/Collider2D.h"
#include "engine/Time.h"

#include <algorithm>

using engine::Vector3;

ENGINE_REGISTER_COMPONENT(Node)

Node::Node() {
    findMatchesList.reserve(16);
    findMatchesOrder.reserve(16);
}

void Node::SetItem(Item* value) {
    _item = value;
    if (auto* box = GetComponent<engine::BoxCollider2D>()) box->SetEnabled(value == nullptr);
}

bool Node::colliderEnabled() const {
    auto* box = GetComponent<engine::BoxCollider2D>();
    return box && box->enabled();
}

Vector3 Node::WorldPosition() const { return board ? board->NodeLocalPosition(i, j) : Vector3::zero(); }

// Row-major index into the level's flat per-cell lists: with 9 columns, row 2 and column 3 give 3
// + 9 * 2 = 21.
int Node::OrderOnBoard() const { return j + (LevelLoader::Instance ? LevelLoader::Instance->column : 0) * i; }

Node* Node::At(int row, int col) const { return board ? board->GetNode(row, col) : nullptr; }
Node* Node::TopNeighbor() const { return At(i - 1, j); }
Node* Node::BottomNeighbor() const { return At(i + 1, j); }
Node* Node::leftNeighbor() const { return At(i, j - 1); }
Node* Node::RightNeighbor() const { return At(i, j + 1); }
Node* Node::TopLeftNeighbor() const { return At(i - 1, j - 1); }
Node* Node::TopRightNeighbor() const { return At(i - 1, j + 1); }
Node* Node::BottomLeftNeighbor() const { return At(i + 1, j - 1); }
Node* Node::BottomRightNeighbor() const { return At(i + 1, j + 1); }

void Node::Blur() {
    if (!goBlur || !CanStoreItem()) return;
    if (!goBlur->activeSelf()) goBlur->SetActive(true);
    ++blurCount;
    // A fade left running would go on writing the alpha and switch the object off in the middle of
    // the new flash.
    if (blurFade_) StopCoroutine(blurFade_);
    blurFade_ = StartCoroutine(BlurFade());
}

// The flash shows at once and fades out, then its object goes quiet until the next hit.
engine::Routine Node::BlurFade() {
    engine::Transform* t = goBlur ? goBlur->transform()->Find("Sprite") : nullptr;
    SpriteView* view = t ? t->gameObject()->GetComponent<SpriteView>() : nullptr;
    float elapsed = 0;
    // With no sprite view found the loop is skipped and the object is hidden at once. `goBlur` is
    // tested again after each wait because it may be gone by then; halfway, at 0.15 s, alpha is
    // 0.5.
    while (goBlur && view && elapsed < kBlurTime) {
        view->color.a = 1 - elapsed / kBlurTime;
        co_await engine::NextFrame();
        elapsed += engine::Time::deltaTime();
    }
    if (goBlur) goBlur->SetActive(false);
    blurFade_ = {};
}


// Null means this cell's piece cannot take part at all; a run that is too short gives an empty
// list instead, so callers must check both.
const std::vector<Item*>* Node::FindMatches(FindDirection direction, int matches) {
    findMatchesOrder.clear();
    findMatchesList.clear();
    Item* own = item();
    if (!own || !own->Matchable() || own->dropping || own->toBeCombine) return nullptr;
    if (direction != FindDirection::Colum) {
        FindMoreMatches(own->color, FindDirection::Row, i, j);
        // When both directions are asked, a long enough row stays in the list, so the column walk
        // finds its start piece already counted and adds nothing. With `matches` 3, a row of 2 is
        // dropped and a column of 4 is then returned.
        if (static_cast<int>(findMatchesOrder.size()) < matches) {
            findMatchesOrder.clear();
        }
    }
    if (direction != FindDirection::Row) {
        FindMoreMatches(own->color, FindDirection::Colum, i, j);
        if (static_cast<int>(findMatchesOrder.size()) < matches) {
            findMatchesOrder.clear();
        }
    }
    findMatchesList.assign(findMatchesOrder.begin(), findMatchesOrder.end());
    return &findMatchesList;
}

void Node::FindMoreMatches(int c, FindDirection direction, int row, int col) {
    // Walks one way first (up or left), then the other, from the start cell; a piece already
    // counted stops the walk, which keeps a row flood from being counted twice.
    auto join = [&](int r, int k) -> bool {
        Node* cell = At(r, k);
        Item* p = cell ? cell->item() : nullptr;
        if (!p || p->color != c || !p->node || !p->Matchable()) return false;
        // A run is at most a row or a column long: a look through the counted pieces is cheaper
        // than a table, and allocates nothing.
        if (std::find(findMatchesOrder.begin(), findMatchesOrder.end(), p) != findMatchesOrder.end()) return false;
        if (p->dropping) return false;
        findMatchesOrder.push_back(p);
        return true;
    };
    if (!join(row, col)) return;
    const int dr = direction == FindDirection::Colum ? 1 : 0;
    const int dc = direction == FindDirection::Row ? 1 : 0;
    for (int r = row - dr, k = col - dc; join(r, k); r -= dr, k -= dc) {}
    for (int r = row + dr, k = col + dc; join(r, k); r += dr, k += dc) {}
}
