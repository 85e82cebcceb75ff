// The cell applies the hits on its overlays: jelly under the piece, a lock or oil over it, carpet
// laid on it, and the bomb explosion centred on the cell that the bomb booster uses.
#include "board/controller/Board.h"
#include "board/pieces/BlastHits.h"
#include "board/pieces/BoardFx.h"
#include "board/pieces/Item.h"
#include "board/pieces/Node.h"
#include "board/pieces/Overlays.h"
#include "board/pieces/SpriteView.h"
#include "data/level/Configure.h"
#include "data/level/LevelLoader.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/util/Yielders.h"

#include "engine/Engine.h"

namespace {
void Sound(const char* path) {
    if (AudioManager::Instance) AudioManager::Instance->PlaySound(path);
}

bool ShieldsJelly(const Item* p) {
    return !(p->IsButterfly() || p->IsCookie() || p->IsBombBreaker() || p->IsColumnBreaker() || p->IsRowBreaker() ||
             p->type == ItemType::Coconut1Layer);
}

void ReArm(Node& cell) {
    if (Item* p = cell.item()) p->ResetDestroyingDelay(0.25f);
}

// The row and column are passed instead of the cell, which is looked up only after the first wait.
// If there is no cell there by then, the blast is skipped but the closing wait and FindMatches
// still run. The hold taken at the top lasts until the coroutine ends, so it covers both waits and
// the match search.
engine::Routine BombDestroyByNodeCoroutine(engine::Ref<Board> board, int row, int column, int range) {
    const auto held = board->HoldSequence(&TurnSequences::blasts);
    co_await Yielders::GetWaitForSeconds(board->breakerDestroyBeforeTime);
    Board& b = *board;
    Node* centre = b.GetNode(row, column);
    if (centre) {
        const std::vector<Node*> diamond = b.GetDiamondNodes(centre, range);
        // The carpet goes down before the hits. FootclothSpread refuses cells that hold jelly, a
        // lock or oil, so this call judges each cell by the overlays it had before the blast
        // strips them.
        centre->FootclothSpreadByBombByNode(row, column, range);
        centre->Blur();
        for (Node* cell : diamond) blasthits::BombHit(b, cell, nullptr);
    }
    co_await Yielders::GetWaitForSeconds(board->bombDestroyAfterTime);
    board->FindMatches();
}
} // namespace

// One hit takes one layer: Jelly2 becomes Jelly1 with a new picture and returns before any
// counting, and the next hit removes the jelly and reports it. A shielding piece stops the hit
// before anything changes; an empty cell shields nothing.
void Node::JellyExplode() {
    if (Item* p = item(); p && ShieldsJelly(p)) return;
    if (!jelly) return;
    const engine::Vector3 at = transform()->position();
    if (jelly->type == JellyType::Jelly2) {
        boardfx::Pooled("Effects/hd/effect_destroy_jelly2", at);
        SpriteView::Of(jelly->gameObject())->path = Configure::Jelly1;
        jelly->type = JellyType::Jelly1;
        return;
    }
    boardfx::Pooled("Effects/hd/effect_destroy_jelly1", at);
    // The slot is emptied before the board is told, so during CollectJelly this cell already reads
    // as having no jelly.
    Jelly* gone = jelly.get();
    engine::Destroy(gone->gameObject());
    jelly.reset();
    if (board) board->CollectJelly(gone);
}

// The sound and the reset of the piece's destroying delay happen even when the cell has no lock;
// only the layer change depends on one.
void Node::LockExplode() {
    Sound("Sound/sound_clear_lock");
    if (lockScript) {
        const engine::Vector3 at = item() ? item()->transform()->position() : transform()->position();
        if (lockScript->type == LockType::Lock2) {
            boardfx::Plain("Effects/hd/effect_destroy_lock2", at);
            SpriteView::Of(lockScript->gameObject())->path = Configure::Lock1;
            lockScript->type = LockType::Lock1;
        } else {
            boardfx::Plain("Effects/hd/effect_destroy_lock1", at);
            // The lock is counted while the cell still holds it, and only then destroyed and
            // cleared.
            Lock* gone = lockScript.get();
            if (board) board->CollectLock(gone);
            engine::Destroy(gone->gameObject());
            lockScript.reset();
        }
    }
    ReArm(*this);
}

// Works in layers like LockExplode, but the sound depends on the layer, so a cell without oil
// stays silent and only its piece's delay is reset.
void Node::OilExplode() {
    if (oil) {
        const engine::Vector3 at = item() ? item()->transform()->position() : transform()->position();
        if (oil->type == OilType::Oil2) {
            Sound("Sound/sound_clear_oil2");
            boardfx::Plain("Effects/Common/effect_xiaochu_move_oil", at);
            SpriteView::Of(oil->gameObject())->path = Configure::Oil1;
            oil->type = OilType::Oil1;
        } else {
            Sound("Sound/sound_clear_oil");
            boardfx::Plain("Effects/Common/effect_xiaochu_move_oil", at);
            Oil* gone = oil.get();
            if (board) board->CollectOil(gone);
            engine::Destroy(gone->gameObject());
            oil.reset();
        }
    }
    ReArm(*this);
}

void Node::FootclothSpread() {
    if (!CanStoreItem() || footcloth || lockScript || oil || jelly) return;
    if (Item* p = item(); p && (p->IsStone() || p->IsHardStone())) return;
    LayFootcloth();
}

// Checks only for existing carpet; the tests for overlays and stones are in FootclothSpread, so a
// direct call lays carpet regardless of them.
void Node::LayFootcloth() {
    if (footcloth) return;
    engine::GameObject* obj = SpriteView::Create("footcloth", "Prefabs/Items/footcloth", transform(), 1);
    footcloth = obj->AddComponent<Footcloth>();
    if (LevelLoader* level = LevelLoader::Instance.get()) {
        for (auto& t : level->gameTargetData) {
            if (t && t->type == Orvantis::GameTargetType::Footcloth) {
                // Only the first carpet target is lowered, and it stops at zero: 3 becomes 2,
                // while 0 stays 0 however much more carpet is laid.
                if (t->amount > 0) --t->amount;
                break;
            }
        }
    }
    if (board && board->targetUI) board->targetUI->UpdateTargetAmount();
}

void Node::FootclothSpreadByBombByNode(int row, int column, int range) {
    Node* at = board ? board->GetNode(row, column) : nullptr;
    // Carpet spreads only from carpet: without it on the cell at row and column, the blast lays
    // none here. The diamond itself is centred on this cell.
    if (!at || !at->footcloth) return;
    for (Node* cell : board->GetDiamondNodes(this, range)) cell->FootclothSpread();
}

void Node::BombDestoryByNode() {
    boardfx::Pooled("Effects/Common/BombExplosion_S", transform()->position());
    if (board) board->Host(BombDestroyByNodeCoroutine(board.get(), i, j, bombRange));
}
