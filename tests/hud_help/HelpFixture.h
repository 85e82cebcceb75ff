#pragma once
// The play scene of a shipped level with the real tutorial overlay, on the headless engine, and a
// small booster bar of the same shape as the game's (the bar "Booster" under an overlay canvas,
// with the buttons "BoosterSingle", "BoosterBomb" and "BoosterSame", each with its own canvas and
// a selection effect holding particles).
#include "board/controller/Board.h"
#include "board/controller/Booster.h"
#include "board/controller/PlayLauncher.h"
#include "board/pieces/Item.h"
#include "board/pieces/Node.h"
#include "data/level/LevelLoader.h"
#include "data/player/GameDataManager.h"
#include "foundation/events/Messenger.h"
#include "foundation/scenes/GameScenes.h"
#include "screens/level/UINewbieHelp.h"
#include "support/EngineFixture.h"

#include "engine/GameObject.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace helptest {

// A booster button that only records what the bar and the overlay do to it.
struct FakeBoosterItem : UIBoosterItemView {
    int refreshed = 0;
    void Select() override {}
    void Deselect() override {}
    void RefreshView() override { ++refreshed; }
};

class HelpTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Messenger::Cleanup();
        DefineGameLayers();
        RegisterGameScenes(engine());
    }
    void TearDown() override {
        EngineFixture::TearDown();
        Messenger::Cleanup();
    }

    // Opens the play scene of level `n`; the board's first frame runs, the tutorial has not shown.
    void Open(int n) {
        ASSERT_TRUE(OpenPlayLevel(n));
        Step(2);
        board = Board::Instance.get();
        ASSERT_NE(board, nullptr);
        // the scene's overlay, found by the board while it was still active
        help = dynamic_cast<UINewbieHelp*>(board->newbieHelpUI.get());
        ASSERT_NE(help, nullptr);
        EXPECT_FALSE(help->gameObject()->activeSelf());
        level = LevelLoader::Instance.get();
    }
    // Until the board has started its tutorial (2.6 s after it was built).
    void StepToTutorial() {
        for (int k = 0; k < 400 && !board->inNewbieHelp; ++k) Step();
        ASSERT_TRUE(board->inNewbieHelp);
    }

    // The world height of the board's top edge: the top row's cells' upper sides.
    float BoardTop() const {
        float top = -1e9f;
        for (auto& n : board->nodes)
            if (n && n->i == 0) top = std::max(top, n->transform()->position().y);
        return top + board->nodeSize * board->transform()->lossyScale().y / 2;
    }
    // The world height of the shown help picture's lower edge.
    float PictureBottom() const {
        engine::GameObject* p = help->helpImage.get();
        auto* card = p ? p->GetComponent<engine::SpriteRenderer>() : nullptr;
        if (!card || !card->sprite) return -1e9f;
        return p->transform()->position().y - card->sprite->bounds().y * p->transform()->lossyScale().y / 2;
    }

    // Builds the booster bar and gives it to the board and the overlay.
    void AddBoosterBar();

    // Every sprite and mesh renderer of a cell: sorting layer and order.
    struct Sort {
        std::string layer;
        int order;
        bool operator==(const Sort&) const = default;
    };
    static std::map<const engine::Renderer*, Sort> SortsOf(const Node* cell) {
        std::map<const engine::Renderer*, Sort> out;
        for (auto* r : cell->gameObject()->GetComponentsInChildren<engine::Renderer>(true)) out[r] = {r->sortingLayerName, r->sortingOrder};
        return out;
    }
    std::vector<Node*> LiftedCells() const {
        std::vector<Node*> out;
        for (size_t i = 0; i < level->helpScreen.size() && i < board->nodes.size(); ++i)
            if (level->helpScreen[i] > 0) out.push_back(board->nodes[i].get());
        return out;
    }

    Board* board = nullptr;
    UINewbieHelp* help = nullptr;
    LevelLoader* level = nullptr;
    Booster* bar = nullptr;
    std::map<std::string, FakeBoosterItem*> buttons;
    std::map<std::string, engine::ParticleSystem*> sparks;
};

} // namespace helptest
