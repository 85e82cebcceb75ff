// The rank rows' ordering and the merge of the player's own row into a top list.
#include "data/player/RankItemData.h"

#include <gtest/gtest.h>

namespace {

// Checks how rank rows are ordered by their score text and how the player's own row is merged into
// a top list. The rows are built from an id and a score, and the results are compared as short
// texts that show order and rank together. CombineData takes the player's row by pointer and
// writes the final rank and score back into it, so the tests look at that row as well as at the
// returned list.
RankItemData Row(const std::string& id, const std::string& score) { return {id + "_name", "", score, "", id}; }

// Joins id and rank, as in "c:2", so one comparison covers both the order and the numbering.
std::vector<std::string> Ids(const std::vector<RankItemData>& list) {
    std::vector<std::string> out;
    for (auto& r : list) out.push_back(r.playerId + ":" + r.rank);
    return out;
}

TEST(RankItemDataTest, HigherScoresFirstTiesKeepTheirOrderAndNonNumbersLast) {
    // "a" and "d" tie at 10 and must stay in that order, while "x" and the empty score go last in
    // the order they came.
    std::vector<RankItemData> list{Row("a", "10"), Row("b", "x"), Row("c", "30"), Row("d", "10"), Row("e", "")};
    RankItemData::Sort(list);
    std::vector<std::string> ids;
    for (auto& r : list) ids.push_back(r.playerId);
    EXPECT_EQ(ids, (std::vector<std::string>{"c", "a", "d", "b", "e"}));
    EXPECT_EQ(Row("a", "5").CompareTo(Row("b", "5")), 0);
}

TEST(RankItemDataTest, TheMergeTakesTheBetterOfTheStoredAndTheNewRow) {
    const std::vector<RankItemData> top{Row("a", "300"), Row("b", "200"), Row("c", "100")};
    struct Case {
        const char* name;
        RankItemData mine;
        std::vector<std::string> ids;
        std::string myRank, myScore;
    } cases[] = {
        {"a stored player scores higher", Row("c", "250"), {"a:1", "c:2", "b:3"}, "2", "250"},
        {"a stored player scores lower: the stored score stands", Row("b", "50"), {"a:1", "b:2", "c:3"}, "2", "200"},
        {"a new player above the last row replaces it", Row("n", "150"), {"a:1", "b:2", "n:3"}, "3", "150"},
        {"a new player at the last row's score stays out", Row("n", "100"), {"a:1", "b:2", "c:3"}, "", "100"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy is passed because the merge changes the row: "b" goes in with 50 and comes out
        // with the stored 200 and rank 2.
        RankItemData mine = c.mine;
        auto merged = RankItemData::CombineData(top, &mine);
        ASSERT_TRUE(merged);
        EXPECT_EQ(Ids(*merged), c.ids);
        EXPECT_EQ(mine.rank, c.myRank);
        EXPECT_EQ(mine.score, c.myScore);
    }
}

TEST(RankItemDataTest, TheMergeWithoutAListOrARowOrWithABadScore) {
    RankItemData mine = Row("m", "10");
    // Without a list the player's row makes a list of one; with neither list nor row, as below,
    // there is no result.
    auto only = RankItemData::CombineData(std::nullopt, &mine);
    ASSERT_TRUE(only);
    EXPECT_EQ(only->size(), 1u);
    EXPECT_FALSE(RankItemData::CombineData(std::nullopt, nullptr));
    const std::vector<RankItemData> top{Row("a", "300"), Row("b", "200")};
    auto same = RankItemData::CombineData(top, nullptr);
    ASSERT_TRUE(same);
    EXPECT_EQ(same->size(), 2u);
    RankItemData bad = Row("n", "lots");
    auto kept = RankItemData::CombineData(top, &bad);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->back().playerId, "b") << "a score that is not a number changes nothing";
}

} // namespace
