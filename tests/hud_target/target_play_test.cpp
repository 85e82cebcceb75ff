// The target list and popup in the play scene of a shipped level, with the real board: the board
// finds both, the list's rows follow the board's flights, and the failed panel books the targets
// left as the list words them.
#include "hud_target/TargetFixture.h"

#include "board/pieces/Item.h"
#include "board/pieces/Node.h"
#include "screens/panels/PanelKit.h"
#include "screens/panels/UIFailed.h"
#include "sdk/analytics/AnalyticsSink.h"

#include <vector>

namespace hudtarget {
namespace {

class TargetPlayTest : public TargetFixture {
protected:
    UITarget* List() { return board ? dynamic_cast<UITarget*>(board->targetUI.get()) : nullptr; }
    // Plain pieces of `color` on the board, at most `n`.
    std::vector<Item*> PiecesOf(int color, size_t n) {
        std::vector<Item*> out;
        for (Item* p : board->GetListItem())
            if (p && p->IsCookie() && p->color == color && !p->destroying && out.size() < n) out.push_back(p);
        return out;
    }
};

TEST_F(TargetPlayTest, TheBoardFindsTheListAndThePopupAndTheListShowsTheLevelsTargets) {
    PlayLevel(2);
    UITarget* list = List();
    ASSERT_NE(list, nullptr) << "the board's target view is the list";
    EXPECT_NE(dynamic_cast<UIPopupTarget*>(board->popupTargetUI.get()), nullptr);
    ASSERT_EQ(level->gameTargetData.size(), 2u);
    ASSERT_EQ(list->targetItems.size(), 2u);
    for (auto& t : level->gameTargetData) EXPECT_EQ(Shown(list, *t), std::to_string(t->amount));
    auto* popup = panelkit::FindInScene<UIPopupTarget>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->targetItems.size(), 2u);
    EXPECT_FALSE(popup->gameObject()->activeSelf()) << "3 s after the start the popup has gone";
}

// Markers set off one after the other while the list is redrawn every frame (as other targets'
// collections do): the counter only ever goes down, and it ends at the model's amount once the
// last marker has landed.
TEST_F(TargetPlayTest, TheCountShownNeverGoesBackUpWhileTheBoardsMarkersFly) {
    PlayLevel(2);
    UITarget* list = List();
    ASSERT_NE(list, nullptr);
    GameTargetPtr target = level->gameTargetData[0];
    ASSERT_EQ(target->type, GameTargetType::Cookie);
    const int before = target->amount;
    std::vector<Item*> pieces = PiecesOf(target->color, 3);
    ASSERT_EQ(pieces.size(), 3u);
    std::vector<int> seen{std::stoi(Shown(list, *target))};
    // one frame: the flights move (and may land), then the list is redrawn; the counter is read
    // after each
    auto frame = [&] {
        Step(1);
        seen.push_back(std::stoi(Shown(list, *target)));
        list->UpdateTargetAmount();
        seen.push_back(std::stoi(Shown(list, *target)));
    };
    for (Item* piece : pieces) {
        board->CollectItem(piece);
        for (int f = 0; f < 6; ++f) frame();
    }
    EXPECT_EQ(target->amount, before - 3) << "the model counts at once";
    EXPECT_FALSE(board->listFlyingCollectableItem.empty());
    ASSERT_TRUE(StepUntil(
        [&] {
            frame();
            return board->listFlyingCollectableItem.empty();
        },
        3));
    for (size_t i = 1; i < seen.size(); ++i) ASSERT_LE(seen[i], seen[i - 1]) << "frame " << i;
    EXPECT_EQ(seen.front(), before);
    EXPECT_EQ(Shown(list, *target), std::to_string(before - 3));
    EXPECT_EQ(list->dictTargetCount[target.get()], before - 3);
}

TEST_F(TargetPlayTest, TheFailedPanelBooksTheTargetsLeftAsTheListWordsThem) {
    PlayLevel(2);
    UITarget* list = List();
    ASSERT_NE(list, nullptr);
    level->gameTargetData[0]->amount = 9;
    level->gameTargetData[1]->amount = 0;
    auto* failed = panelkit::FindInScene<UIFailed>();
    ASSERT_NE(failed, nullptr);
    failed->Show();
    std::string booked;
    for (auto& e : sdk::AnalyticsSink::ReadAll())
        if (e.value("kind", "") == "progression") booked = e.value("progression02", "");
    EXPECT_EQ(booked, "TargetLeft_9_0_");
    EXPECT_EQ(booked, list->getTargetLeft());
}

} // namespace
} // namespace hudtarget
