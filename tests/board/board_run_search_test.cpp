// The cascade's question after each refill, whether any run of three is left, answered by one walk
// along the rows and columns: always what the cells' own floods answer, whatever pieces fall, are
// claimed by a group, are gone or have gone off.
#include "board/BoardFixture.h"

#include <random>

namespace boardtest {
namespace {

bool AnyFloodFindsThree(Board* b) {
    for (int i = 0; i < b->Row(); ++i)
        for (int j = 0; j < b->Column(); ++j)
            if (Node* cell = b->GetNode(i, j))
                if (const auto* run = cell->FindMatches(FindDirection::None, 3); run && run->size() >= 3) return true;
    return false;
}

TEST_F(BoardTest, TheRunSearchAgreesWithEveryCellsFlood) {
    std::mt19937 pick(7);
    int found = 0, none = 0;
    for (int grid = 0; grid < 12; ++grid) {
        std::vector<std::string> rows(7, std::string(7, '1'));
        for (auto& r : rows)
            for (char& c : r) c = static_cast<char>('1' + pick() % 3);
        // three colours on the board make runs common; the level says four, as the reader refuses
        // fewer (the refill is off anyway)
        ASSERT_TRUE(BuildGrid(rows, "", "", 4));
        NoRefill(board);
        std::vector<Item*> pieces;
        for (auto& cell : board->nodes)
            if (cell && cell->item()) pieces.push_back(cell->item());
        for (int round = 0; round < 40; ++round) {
            // from a few pieces claimed or falling to nearly all of them
            const unsigned busy = 1 + static_cast<unsigned>(round % 4) * 3;
            for (Item* p : pieces) {
                const unsigned roll = pick() % 12;
                p->dropping = roll < busy / 3;
                p->toBeCombine = roll < busy;
                if (roll == 11) p->color = 1 + static_cast<int>(pick() % 3);
            }
            if (round % 8 == 7) {
                const int k = static_cast<int>(pick() % 49);
                Empty(k / 7, k % 7);
            }
            const bool expected = AnyFloodFindsThree(board);
            ASSERT_EQ(board->AnyMatches(FindDirection::None, 3), expected) << "grid " << grid << ", round " << round;
            (expected ? found : none) += 1;
        }
    }
    // both answers came up often
    EXPECT_GT(found, 30);
    EXPECT_GT(none, 30);
}

} // namespace
} // namespace boardtest
