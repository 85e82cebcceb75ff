// The order the window draws a frame in: runs of one texture and clip come together, and nothing
// that overlaps changes which is drawn over which.
#include "engine/Random.h"
#include "engine/render/DrawList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace engine;

namespace {
struct Scene {
    std::vector<DrawCommand> commands;
    std::vector<uint32_t> state;  // the drawing state (texture) of each command

    void Box(float x, float y, float w, float h, int st) {
        DrawCommand c;
        Vector2 corners[4] = {{x, y}, {x, y + h}, {x + w, y + h}, {x + w, y}};
        c.AddQuad(corners, Color::white());
        commands.push_back(std::move(c));
        state.push_back(static_cast<uint32_t>(st));
    }
    std::vector<uint32_t> Order(DrawBatcher& b) const {
        return b.Order(commands, state);
    }
    int Runs(const std::vector<uint32_t>& order) const {
        int runs = 0;
        for (size_t k = 0; k < order.size(); ++k)
            if (k == 0 || state[order[k]] != state[order[k - 1]]) ++runs;
        return runs;
    }
};

bool Overlap(const DrawCommand& a, const DrawCommand& b) {
    auto box = [](const DrawCommand& c) {
        float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
        for (auto& v : c.vertices) {
            x0 = std::min(x0, v.pos.x), y0 = std::min(y0, v.pos.y);
            x1 = std::max(x1, v.pos.x), y1 = std::max(y1, v.pos.y);
        }
        return Rect::MinMax(x0, y0, x1, y1);
    };
    // edges that meet, give or take rounding, cover no pixel twice
    constexpr float kTouch = 1e-3f;
    Rect p = box(a), q = box(b);
    return std::min(p.xMax(), q.xMax()) - std::max(p.xMin(), q.xMin()) > kTouch &&
           std::min(p.yMax(), q.yMax()) - std::max(p.yMin(), q.yMin()) > kTouch;
}

// Every command once, and every overlapping pair in its first order.
void ExpectKeepsWhatIsDrawnOverWhat(const Scene& s, const std::vector<uint32_t>& order) {
    ASSERT_EQ(order.size(), s.commands.size());
    std::vector<size_t> at(order.size(), SIZE_MAX);
    for (size_t k = 0; k < order.size(); ++k) {
        ASSERT_LT(order[k], order.size());
        ASSERT_EQ(at[order[k]], SIZE_MAX) << "command " << order[k] << " twice";
        at[order[k]] = k;
    }
    for (size_t i = 0; i < s.commands.size(); ++i)
        for (size_t j = i + 1; j < s.commands.size(); ++j) {
            if (Overlap(s.commands[i], s.commands[j])) {
                EXPECT_LT(at[i], at[j]) << "commands " << i << " and " << j;
            }
        }
}
} // namespace

// A board: tiles of two textures in a checker, a border piece over each edge tile, a piece of one
// of five colours on each cell, and a lock over some of them. Drawn as made, each cell changes
// texture several times; batched, each texture is one run.
TEST(DrawBatcherTest, ABoardDrawsEachOfItsTexturesInOneRun) {
    Scene s;
    enum { Dark, Light, Border, Piece0, Lock = Piece0 + 5 };
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) {
            float x = 20 + 56.0f * static_cast<float>(c), y = 200 + 56.0f * static_cast<float>(r);
            s.Box(x, y, 56, 56, (r + c) % 2 ? Light : Dark);
            if (r == 0) s.Box(x, y - 4, 56, 6, Border);  // over its own tile and the frame
        }
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < 9; ++c) s.Box(28 + 56.0f * static_cast<float>(c), 208 + 56.0f * static_cast<float>(r), 40, 40, Piece0 + (r * 2 + c) % 5);
    for (int c = 3; c < 6; ++c) s.Box(28 + 56.0f * static_cast<float>(c), 208 + 56.0f * 4, 40, 40, Lock);
    DrawBatcher b;
    auto order = s.Order(b);
    ExpectKeepsWhatIsDrawnOverWhat(s, order);
    EXPECT_EQ(s.Runs(order), 9);
    std::vector<uint32_t> asMade(s.commands.size());
    for (uint32_t i = 0; i < asMade.size(); ++i) asMade[i] = i;
    EXPECT_GT(s.Runs(asMade), 100);
}

TEST(DrawBatcherTest, ACommandOverAnotherStaysOverItEvenWhenItBreaksARun) {
    Scene s;
    s.Box(0, 0, 10, 10, 0);
    s.Box(5, 5, 10, 10, 1);   // over the first
    s.Box(12, 12, 10, 10, 0); // over the second: cannot join the first
    s.Box(100, 0, 10, 10, 0); // over nothing: joins the first
    DrawBatcher b;
    auto order = s.Order(b);
    ExpectKeepsWhatIsDrawnOverWhat(s, order);
    EXPECT_EQ(order, (std::vector<uint32_t>{0, 3, 1, 2}));
}

TEST(DrawBatcherTest, BoxesThatOnlyTouchDoNotHoldEachOtherBack) {
    Scene s;
    s.Box(0, 0, 10, 10, 0);
    s.Box(10, 0, 10, 10, 1);
    s.Box(20, 0, 10, 10, 0);
    s.Box(10, 10, 10, 10, 0);
    DrawBatcher b;
    auto order = s.Order(b);
    EXPECT_EQ(s.Runs(order), 2);
}

// Random scenes, some crowded, some sparse: the order is always a safe one, and never has more
// runs than the order they were made in.
TEST(DrawBatcherTest, RandomScenesKeepEveryOverlapInOrder) {
    std::mt19937 rng(12345);
    DrawBatcher b;  // one batcher for all, as the window keeps it
    for (int round = 0; round < 60; ++round) {
        Scene s;
        int n = 1 + static_cast<int>(rng() % 300);
        float spread = round % 3 == 0 ? 100.0f : 600.0f;
        int states = 1 + static_cast<int>(rng() % 8);
        for (int i = 0; i < n; ++i) {
            float x = static_cast<float>(rng() % 1000) / 1000.0f * spread, y = static_cast<float>(rng() % 1000) / 1000.0f * spread;
            float w = 5 + static_cast<float>(rng() % 60), h = 5 + static_cast<float>(rng() % 60);
            s.Box(x, y, w, h, static_cast<int>(rng() % static_cast<unsigned>(states)));
        }
        auto order = s.Order(b);
        SCOPED_TRACE(testing::Message() << "round " << round << ", " << n << " commands");
        ExpectKeepsWhatIsDrawnOverWhat(s, order);
        std::vector<uint32_t> asMade(s.commands.size());
        for (uint32_t i = 0; i < asMade.size(); ++i) asMade[i] = i;
        EXPECT_LE(s.Runs(order), s.Runs(asMade));
    }
}

TEST(DrawBatcherTest, AnEmptyFrameHasAnEmptyOrder) {
    Scene s;
    DrawBatcher b;
    EXPECT_TRUE(s.Order(b).empty());
}

// A board of many cells (a 99 x 99 level, each cell a tile and a piece, under one background): the
// number of rectangles compared grows with the commands, not with their square, and the order is
// still a safe one.
TEST(DrawBatcherTest, ALargeBoardComparesAFewRectanglesPerCommand) {
    for (int side : {20, 99}) {
        Scene s;
        s.Box(0, 0, 540, 960, 0);
        const float pitch = 540.0f / static_cast<float>(side);
        for (int r = 0; r < side; ++r)
            for (int c = 0; c < side; ++c) {
                float x = pitch * static_cast<float>(c), y = 200 + pitch * static_cast<float>(r);
                s.Box(x, y, pitch, pitch, 1 + (r + c) % 2);
                s.Box(x + pitch * 0.1f, y + pitch * 0.1f, pitch * 0.8f, pitch * 0.8f, 3 + (r * 3 + c) % 5);
            }
        DrawBatcher b;
        auto order = s.Order(b);
        SCOPED_TRACE(testing::Message() << side << " x " << side);
        ASSERT_EQ(order.size(), s.commands.size());
        EXPECT_LE(b.pairsCompared(), 12 * s.commands.size());
        if (side == 20) ExpectKeepsWhatIsDrawnOverWhat(s, order);
        EXPECT_LE(s.Runs(order), 8);
    }
}
