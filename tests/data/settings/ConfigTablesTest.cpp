// The shipped partner event table and the app settings object.
#include "data/settings/ConfigureGame.h"
#include "engine/Resources.h"
#include "engine/SceneBuilder.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>

TEST(AdjustMarkTable, EveryLineNamesOneEventWithItsIdAndMark) {
    auto text = engine::Resources::LoadText("Config/AdjustMarkTable");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->find('\r'), std::string::npos) << "a CR would turn repeat marks into single ones";
    std::istringstream in(*text);
    std::set<std::string> names;
    std::string line;
    while (std::getline(in, line)) {
        std::vector<std::string> f;
        std::stringstream cells(line);
        // Reading cells with getline yields nothing after a trailing comma: "a,b," gives two
        // cells, not three. A line with an empty last cell therefore fails the size check below,
        // which must stay an ASSERT because f[0] to f[2] are read after it.
        for (std::string cell; std::getline(cells, cell, ',');) f.push_back(cell);
        ASSERT_EQ(f.size(), 3u) << line;
        EXPECT_TRUE(names.insert(f[0]).second) << "twice: " << f[0];
        EXPECT_EQ(f[1].size(), 6u) << line;
        EXPECT_EQ(f[1].find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789"), std::string::npos) << line;
        EXPECT_TRUE(f[2] == "1" || f[2] == "2") << line;
    }
    // The count is exact, so adding or removing an event in the table means changing this number
    // too.
    EXPECT_EQ(names.size(), 109u);
    // The events the game sends.
    for (const char* sent : {"n_start_1", "n_start_20", "n_login_continue_2d", "n_login_continue_5d", "n_than_3d"})
        EXPECT_EQ(names.count(sent), 1u) << sent;
}

class ConfigureGameTest : public testsupport::EngineFixture {};

TEST_F(ConfigureGameTest, DefaultsSceneValuesAndOneInstance) {
    nlohmann::json desc = {{"name", "ConfigureGame"},
                           {"components", {{{"type", "ConfigureGame"}, {"iReplayPrice", 700}, {"scoreItem", "x"}}}}};
    // The capture has to exist before the object is built, because the complaint about scoreItem
    // is logged while the scene values are applied.
    testsupport::LogCapture log;
    engine::GameObject* first = engine::SceneBuilder::Build(desc, nullptr, "test");
    ASSERT_TRUE(first);
    ConfigureGame* cfg = ConfigureGame::Instance.get();
    ASSERT_EQ(cfg, first->GetComponent<ConfigureGame>());
    EXPECT_EQ(cfg->iReplayPrice, 700);
    // The description gives the text "x" for a number. Only that field falls back to its default;
    // iReplayPrice beside it still takes its 700.
    EXPECT_EQ(cfg->scoreItem, 1) << "a value of the wrong type keeps the default";
    EXPECT_TRUE(log.Contains("scoreItem"));
    EXPECT_EQ(cfg->iMinLevel_ShowRate, 20);
    EXPECT_EQ(cfg->iMinLevel_ShowAdsFull, 5);
    EXPECT_EQ(cfg->iMinRevive_ShowSkipButton, -1);
    EXPECT_EQ(cfg->dialog_rate_title3, "Rate me 5 stars");
    EXPECT_NE(cfg->strAppVersion_AND.find('-'), std::string::npos);

    // A second object is built from the same description while the first is alive. After one step
    // just one component is left, and it is the first: a newcomer neither replaces Instance nor
    // stays beside it.
    engine::SceneBuilder::Build(desc, nullptr, "test");
    Step();
    EXPECT_EQ(ConfigureGame::Instance.get(), cfg);
    EXPECT_EQ(engine::FindObjectsOfType<ConfigureGame>().size(), 1u);
}
