// The board's side of special combinations and board-wide effects: the big cross of a bomb paired
// with a line breaker (three columns, then three rows), the one-by-one destruction of the
// same-colour list and of the changed pieces, the wave that destroys every piece within a growing
// circle, the screen ripple switches, and the operations that make a group's special piece.
#include "board/controller/Board.h"
#include "board/pieces/BoardFx.h"
#include "board/pieces/Item.h"
#include "board/pieces/Node.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/camera/WaterWaveEffect.h"
#include "foundation/resources/ParticleManager.h"
#include "foundation/util/Yielders.h"

#include "engine/Time.h"
#include "engine/render/Camera.h"
#include "engine/tween/Shortcuts.h"

#include <algorithm>
#include <cmath>

using engine::Vector3;

namespace {
// The destruction effects share one pattern: a public method starts a coroutine, which takes a
// hold on TurnSequences::blasts, destroys pieces with waits in between and ends in FindMatches.
// They work from shared lists: ChangeBoardCookiesType fills changeItemsList, and
// DestroyChangeItemList later uses it up and clears it. The methods that make specials destroy
// nothing; they only record through SetNext what a piece is to become. Two of them leave a group
// alone once it holds such a mark, so the order in which they are called decides which special
// wins.
const engine::WaitForSeconds& Wait(float s) { return Yielders::GetWaitForSeconds(s); }

void PlaySound(const char* path) {
    if (AudioManager::Instance) AudioManager::Instance->PlaySound(path);
}

// Gives null when there is no main camera or it has no WaterWaveEffect; both callers then do
// nothing.
WaterWaveEffect* Ripple() {
    engine::Camera* cam = engine::Camera::main();
    return cam ? cam->gameObject()->GetComponent<WaterWaveEffect>() : nullptr;
}
} // namespace

// --- bomb with line breaker ---

void Board::BigCrossDestroy(Item* item) {
    if (item) StartCoroutine(BigCrossDestroyCoroutine(item));
}

engine::Routine Board::BigCrossDestroyCoroutine(engine::Ref<Item> item) {
    // Must stay a named local: it lives in the coroutine's frame, so the hold lasts across the
    // waits and ends on the early exit too.
    const auto held = HoldSequence(&TurnSequences::blasts);
    if (!item || !item->node) co_return;
    // Copied now because the first sweep includes the item's own cell and may destroy the item
    // long before the row half needs its position.
    const int i = item->node->i, j = item->node->j;
    engine::Ref<Board> self(this);
    // A cell off the board still shows its effect where it would lie.
    auto sweep = [this](int row, int col, const char* effect, float lift) {
        // GetNode gives null off the board. The position is then computed from row and column, and
        // there is no piece to destroy.
        Node* cell = GetNode(row, col);
        const Vector3 at = cell ? cell->transform()->position() : transform()->TransformPoint(NodeLocalPosition(row, col));
        boardfx::Pooled(effect, at + Vector3(0, lift, 0));
        if (Item* p = cell ? cell->item() : nullptr) p->Destroy(false, true);
    };
    boardfx::Pooled("Effects/Common/effect_xiaochu_hengshuxiao_top", item->node->transform()->position());
    co_await Wait(fxWaitTime_effect_xiaochu_hengshuxiao_top);
    // The three columns come first. For an item at row 4, column 0 this sweeps row 4 at columns
    // -1, 0 and 1, and column -1 shows only its effect.
    for (int col = j - 1; col <= j + 1; ++col) sweep(i, col, "Effects/Common/effect_shuxiao_jianhua1", 0);
    co_await Wait(breakerDestroyBeforeTime);
    // The column routines are hosted, not awaited, so the three run side by side. They start from
    // row i, where the sweep has already hit.
    for (int col = j - 1; col <= j + 1; ++col) Host(Item::ColumnDestroyCoroutine(self, col, i, i, j));
    PlaySound("Sound/sound_tool_bomb_line");
    co_await Wait(0.7f);
    // The row half repeats the steps with the axes exchanged, and the effect is raised by half a
    // cell. It hits whatever pieces lie in these cells by now.
    for (int row = i - 1; row <= i + 1; ++row) sweep(row, j, "Effects/Common/effect_hengxiao_jianhua1", nodeSize * 0.5f);
    co_await Wait(breakerDestroyBeforeTime);
    for (int row = i - 1; row <= i + 1; ++row) Host(Item::RowDestroyCoroutine(self, row, j, i, j));
    PlaySound("Sound/sound_tool_bomb_line");
    FindMatches();
}

// --- lists destroyed one piece at a time ---

void Board::DestroySameColorList(bool footclothSpread) { StartCoroutine(StartDestroySameColorList(footclothSpread)); }

engine::Routine Board::StartDestroySameColorList(bool footclothSpread) {
    const auto held = HoldSequence(&TurnSequences::blasts);
    co_await Wait(0.1f);
    // The size is read again on every round and access is by index, so pieces added to the list
    // during a wait are still handled and no iterator can go stale.
    for (size_t k = 0; k < sameColorList.size(); ++k) {
        engine::Ref<Item> p = sameColorList[k];
        // Pieces already gone or being destroyed are skipped without a wait.
        if (!p || p->destroying) continue;
        // The spread and the cell pointer are taken before Destroy, while the piece still has its
        // node.
        if (footclothSpread && p->node) p->node->FootclothSpread();
        Node* cell = p->node.get();
        p->Destroy(false, true);
        if (cell) cell->Blur();
        co_await Wait(0.05f);
    }
    sameColorList.clear();
    FindMatches();
}

void Board::DestroyChangeItemList() { StartCoroutine(StartDestroyChangeItemList()); }

engine::Routine Board::StartDestroyChangeItemList() {
    const auto held = HoldSequence(&TurnSequences::blasts);
    co_await Wait(0.1f);
    // Same indexed walk as for the same-colour list, but at 0.1 s a piece: 12 live pieces take
    // about 1.2 s after the opening wait.
    for (size_t k = 0; k < changeItemsList.size(); ++k) {
        engine::Ref<Item> p = changeItemsList[k];
        if (!p || p->destroying) continue;
        p->Destroy(false, true);
        co_await Wait(0.1f);
    }
    changeItemsList.clear();
    FindMatches();
}

// --- the board-wide wave ---

void Board::DestroyAllItems(Item* item) {
    if (item) StartCoroutine(DestroyALlItemsCoroutine(item));
}

engine::Routine Board::DestroyALlItemsCoroutine(engine::Ref<Item> item) {
    const auto held = HoldSequence(&TurnSequences::blasts);
    co_await Wait(0.1f);
    // The item may have died during the wait. From here on only its copied position is used, so
    // the wave carries on without it.
    if (!item) co_return;
    const Vector3 start = item->transform()->position();
    StartWaveEffect(start);
    std::vector<engine::Ref<Item>> pieces;
    // A snapshot: pieces that appear after the wave sets off are not in it. The references turn
    // empty for pieces that die on the way.
    for (Item* p : GetListItem()) pieces.emplace_back(p);
    std::vector<bool> reached(pieces.size(), false);
    inBreakerEffect = true;
    float radius = 0;
    constexpr float kSpeed = 4.5f, kReach = 20;
    while (radius < kReach) {
        co_await engine::EndOfFrame();
        // Growth follows frame time, so the wave lasts about 20 / 4.5 = 4.4 s at any frame rate.
        radius += kSpeed * engine::Time::deltaTime();
        for (size_t k = 0; k < pieces.size(); ++k) {
            engine::Ref<Item>& p = pieces[k];
            if (reached[k] || !p) continue;
            const Vector3 to = p->transform()->position() - start;
            const float distance = std::hypot(to.x, to.y);
            if (distance >= radius) continue;
            // Marked before the node test, so each piece is handled at most once even though
            // Destroy may leave it alive for some frames.
            reached[k] = true;
            if (!p->node) continue;
            if (p->Movable() && p->transform()->childCount() > 0) {
                engine::Transform* sprite = p->transform()->GetChild(0);
                // The punch moves the child picture, not the piece. The picture is put back to
                // rest and its old tweens are stopped, so that the new punch starts from zero.
                sprite->SetLocalPosition(Vector3::zero());
                engine::DOKill(sprite);
                // The push points away from the centre with length bombPower / sqrt(distance):
                // with power 1 it is 1 at distance 1 and 0.5 at distance 4. A piece exactly at the
                // centre gets no push, which avoids dividing by zero.
                const Vector3 push = distance > 0 ? Vector3(to.x, to.y, 0) * (1 / distance) * (bombPower / std::sqrt(distance))
                                                  : Vector3::zero();
                // Held by reference because the picture can be destroyed before its tweens end;
                // the reset then does nothing.
                engine::Ref<engine::GameObject> child(sprite->gameObject());
                auto reset = [child] {
                    if (!child) return;
                    child->transform()->SetLocalPosition(Vector3::zero());
                    child->transform()->SetLocalScale(Vector3::one());
                };
                engine::DOPunchPosition(sprite, push, bombPunch.duration, bombPunch.vibrato, 1)->OnComplete(reset);
                engine::DOPunchScale(sprite, push * 0.1f, bombPunch.duration, bombPunch.vibrato, 1)->OnComplete(reset);
            }
            p->Destroy(false, true);
        }
    }
    co_await Wait(0.1f);
    inBreakerEffect = false;
    FindMatches();
}

void Board::DestroyAllItem() {
    // Everything goes in one call: no hold is taken and no search for matches follows.
    for (Item* p : GetListItem()) {
        engine::Ref<Item> piece(p);
        if (piece) piece->Destroy(false, true);
    }
}

void Board::StartWaveEffect(Vector3 centerPos) {
    if (WaterWaveEffect* wave = Ripple()) {
        wave->SetEnabled(true);
        wave->enableEffect = true;
        wave->StartWave(centerPos);
    }
}

void Board::StopWaveEffect() {
    if (WaterWaveEffect* wave = Ripple()) wave->SetEnabled(false);
}

// --- special pieces made from groups ---

void Board::ChangeBoardCookiesType(ItemType kind, int color) {
    for (Item* p : GetListItem()) {
        if (!p || !p->IsCookie() || p->color != color) continue;
        p->ChangeType(kind);
        // Appends without clearing, so entries from an earlier change remain until
        // DestroyChangeItemList has run.
        changeItemsList.emplace_back(p);
    }
}

namespace {
bool AnyNext(const std::vector<Item*>& group) {
    return std::any_of(group.begin(), group.end(), [](const Item* p) { return p && p->Next() != ItemType::None; });
}
} // namespace

void Board::SetRainbowCombie(const std::vector<Item*>& items) {
    // Needs at least five pieces, which also keeps index 2 valid. In a line of five listed in
    // order, that is the middle piece.
    if (items.size() < 5 || AnyNext(items)) return;
    items[2]->SetNext(ItemType::CookieRainbow);
}

void Board::SetColRowBreakerCombine(const std::vector<Item*>& items) {
    if (AnyNext(items)) return;
    Item* special = nullptr;
    // Picks the movable piece with the lowest board order; a group without one gets no special.
    for (Item* p : items)
        if (p && p->Movable() && p->node && (!special || p->node->OrderOnBoard() < special->node->OrderOnBoard())) special = p;
    if (!special) return;
    const Node* right = special->node->RightNeighbor();
    const Node* below = special->node->BottomNeighbor();
    for (Item* p : items) {
        if (!p || !p->node) continue;
        // If the right neighbour is in the group, the line runs along the row and the piece
        // becomes a column breaker; if the lower neighbour is, it becomes a row breaker. At the
        // board's edge a missing neighbour is null and matches nothing, since p->node is set here.
        if (p->node.get() == right) return special->SetNext(ItemKinds::GetColumnBreaker(special->type));
        if (p->node.get() == below) return special->SetNext(ItemKinds::GetRowBreaker(special->type));
    }
}

void Board::SetBombBreakerCombine(const std::vector<std::vector<Item*>>& groups) {
    for (const auto& group : groups) {
        for (Item* p : group) {
            if (!p || !p->node || p->Next() != ItemType::None) continue;
            // Meant for groups that lie along a row: a piece that also stands in a column run of
            // three or more is where the two lines cross. In a vertical group every unmarked piece
            // would pass this test.
            if (const auto* run = p->node->FindMatches(FindDirection::Colum, 3); run && run->size() > 2)
                p->SetNext(ItemKinds::GetBombBreaker(p->type, p->color));
        }
    }
}
