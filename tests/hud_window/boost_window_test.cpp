// The level's booster bar in the real window (Xvfb in CI): the three buttons drawn with their
// counts, a lock on an early level, the buy button of a booster none of which is owned, a click
// that arms the bar, and the buy popup over the darkened board.
#include "support/BottomBarStandIn.h"
#include "HudWindowFixture.h"
#include "support/TestMedia.h"

#include "board/controller/Board.h"
#include "board/controller/Booster.h"
#include "data/level/LevelLoader.h"
#include "screens/level/UIBoosterItem.h"
#include "screens/level/UIBuyProps.h"

#include "engine/Resources.h"
#include "engine/SceneBuilder.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"

#include <fstream>

using testsupport::Rgb;

namespace {

constexpr Rgb kSlot{0x4f, 0xa3, 0xdc};
constexpr Rgb kLockedSlot{0x9a, 0xa3, 0xb1};
constexpr Rgb kBuy{0x5c, 0xd6, 0x5c};
constexpr Rgb kPlate{0xff, 0xe7, 0xc2};

const char* ButtonName(BoosterType t) {
    return t == BoosterType::SingleDestroy ? "BoosterSingle" : t == BoosterType::BombDestroy ? "BoosterBomb" : "BoosterSame";
}

class BoostWindowTest : public testsupport::HudWindowFixture {
protected:
    void SetUp() override {
        HudWindowFixture::SetUp();
        if (IsSkipped()) return;
        InstallBottomBarWhenEmpty();
    }
    void TearDown() override {
        HudWindowFixture::TearDown();
        engine::Resources::ClearSearchFolders();
    }

    // The booster bar is laid out by the bottom bar that holds it (a stand-in while that is empty).
    void InstallBottomBarWhenEmpty() {
        auto standIn = testsupport::BottomBarStandIn();
        if (!standIn) return;
        stand_ = std::make_unique<testsupport::TempFolder>();
        std::filesystem::create_directories(stand_->path() / "Prefabs/PlayScene");
        std::ofstream(stand_->path() / (std::string(testsupport::kBottomBarTemplate) + ".json")) << *standIn;
        engine::Resources::AddSearchFolder(stand_->path());
    }

    void Play(int level, int hammers, int bombs, int sames) {
        engine::SceneManager::LoadScene("Splash");
        Frames(3);
        ASSERT_TRUE(LevelLoader::Instance);
        ASSERT_TRUE(LevelLoader::Instance->LoadLevel(level, false));
        engine::SceneManager::LoadScene("Play");
        Frames(3);
        ASSERT_TRUE(Board::Instance);
        GameDataManager& d = *GameDataManager::Instance;
        d.SetSingleBoosterCount(hammers);
        d.SetBombBoosterCount(bombs);
        d.SetSameBoosterCount(sames);
        Frames(30);
        bar = Board::Instance->boosterUI.get();
        ASSERT_NE(bar, nullptr);
    }
    UIBoosterItem* ItemOf(BoosterType t) const {
        engine::Transform* child = bar->transform()->Find(ButtonName(t));
        return child ? child->gameObject()->GetComponent<UIBoosterItem>() : nullptr;
    }
    // The screen rectangle of an object (pixels, y up), from its world corners on an overlay canvas.
    static engine::Rect ScreenRect(const engine::Component* c) {
        auto* rt = dynamic_cast<const engine::RectTransform*>(c->transform());
        if (!rt) return {};
        return engine::ScreenRectOf(rt, nullptr);
    }
    // The window pixel at a point given in a rectangle's own pixels from its centre (y up).
    Rgb AtIn(const engine::Rect& r, float dx, float dy) {
        const float x = r.x + r.width / 2 + dx, y = r.y + r.height / 2 + dy;
        return At(static_cast<int>(x), static_cast<int>(960 - y));
    }
    void ClickOn(const engine::Component* c) {
        ASSERT_NE(c, nullptr) << "nothing to click on";
        const engine::Rect r = ScreenRect(c);
        Click(static_cast<int>(r.x + r.width / 2), static_cast<int>(960 - (r.y + r.height / 2)));
    }
    // White pixels of a count's digits in the middle of its badge.
    int DigitPixels(const UIBoosterItem* item) {
        const engine::Rect r = ScreenRect(item->btn->transform());
        int n = 0;
        for (int dy = -6; dy <= 6; ++dy)
            for (int dx = -5; dx <= 5; ++dx) {
                Rgb p = AtIn(r, static_cast<float>(dx), static_cast<float>(dy));
                n += p.r > 200 && p.g > 200 && p.b > 200;
            }
        return n;
    }

    std::unique_ptr<testsupport::TempFolder> stand_;
    Booster* bar = nullptr;
};

TEST_F(BoostWindowTest, LevelSixteensBarIsDrawnWithItsCountsAndTheBuyButtonOfABoosterNoneOwned) {
    Play(16, 1, 8, 0);
    Save("boost_bar_level16.png");
    UIBoosterItem* hammer = ItemOf(BoosterType::SingleDestroy);
    UIBoosterItem* bomb = ItemOf(BoosterType::BombDestroy);
    UIBoosterItem* same = ItemOf(BoosterType::SameDestroy);
    ASSERT_TRUE(hammer && bomb && same);
    for (UIBoosterItem* item : {hammer, bomb, same}) {
        SCOPED_TRACE(item->gameObject()->name());
        const engine::Rect face = ScreenRect(item->btnBoost.get());
        EXPECT_GT(face.width, 60.0f) << "the button is laid out at its size";
        EXPECT_TRUE(testsupport::NearColour(AtIn(face, -34, -11), kSlot, 24)) << "an unlocked slot";
        EXPECT_GT(face.y, 50.0f) << "above the banner strip";
        EXPECT_LT(face.y + face.height, 230.0f) << "below the board";
    }
    const int one = DigitPixels(hammer), eight = DigitPixels(bomb), zero = DigitPixels(same);
    EXPECT_GT(one, 4) << "the hammer's count is drawn";
    EXPECT_GT(eight, one) << "an 8 has more ink than a 1";
    EXPECT_GT(zero, 4);
    const engine::Rect buy = ScreenRect(same->btnBuy.get());
    EXPECT_TRUE(testsupport::NearColour(AtIn(buy, -14, 2), kBuy, 24)) << "the buy button of the same-colour booster";
    EXPECT_FALSE(testsupport::NearColour(AtIn(ScreenRect(hammer->btnBuy.get()), -14, 2), kBuy, 24)) << "no buy button with one owned";
}

TEST_F(BoostWindowTest, AnEarlyLevelDrawsTheLockedSlots) {
    Play(7, 0, 0, 0);
    Save("boost_bar_level7.png");
    const engine::Rect hammer = ScreenRect(ItemOf(BoosterType::SingleDestroy)->btnBoost.get());
    const engine::Rect bomb = ScreenRect(ItemOf(BoosterType::BombDestroy)->btnBoost.get());
    const engine::Rect same = ScreenRect(ItemOf(BoosterType::SameDestroy)->btnBoost.get());
    EXPECT_TRUE(testsupport::NearColour(AtIn(hammer, -34, -11), kSlot, 24));
    EXPECT_TRUE(testsupport::NearColour(AtIn(bomb, -34, -11), kLockedSlot, 24));
    EXPECT_TRUE(testsupport::NearColour(AtIn(same, -34, -11), kLockedSlot, 24));
    EXPECT_FALSE(testsupport::NearColour(AtIn(ScreenRect(ItemOf(BoosterType::BombDestroy)->btnBuy.get()), -14, 2), kBuy, 24))
        << "a locked slot has no buy button";
}

TEST_F(BoostWindowTest, AClickOnAButtonArmsTheBarAndOneOnAnUnownedBoosterOpensThePopup) {
    Play(16, 2, 0, 2);
    ClickOn(ItemOf(BoosterType::SingleDestroy)->btnBoost.get());
    Frames(5);
    EXPECT_EQ(bar->boosterType, BoosterType::SingleDestroy);
    EXPECT_TRUE(ItemOf(BoosterType::SingleDestroy)->boosterOpened);
    ClickOn(ItemOf(BoosterType::SingleDestroy)->btnBoost.get());
    Frames(5);
    EXPECT_EQ(bar->boosterType, BoosterType::None);

    ClickOn(ItemOf(BoosterType::BombDestroy)->btnBoost.get());
    Frames(60);
    Save("boost_buy_popup.png");
    auto* popup = dynamic_cast<UIBuyProps*>(bar->buyPropsUI.get());
    ASSERT_NE(popup, nullptr);
    // a popup never opened has no parts yet (its close button among them)
    ASSERT_TRUE(popup->gameObject()->activeSelf());
    EXPECT_EQ(popup->currentBoosterType, BoosterType::BombDestroy);
    EXPECT_EQ(bar->boosterType, BoosterType::None);
    // The dialog's plate is drawn at the middle of the screen, over the darkened board.
    EXPECT_TRUE(testsupport::NearColour(At(270 - 150, 480 + 60), kPlate, 24));
    const Rgb corner = At(20, 300);
    EXPECT_LT(corner.r + corner.g + corner.b, 3 * 80) << "the backdrop darkens the board";
    // The close button ends it.
    ClickOn(popup->btnClose.get());
    Frames(60);
    EXPECT_FALSE(popup->gameObject()->activeSelf());
}

} // namespace
