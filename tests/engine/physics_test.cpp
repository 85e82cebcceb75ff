// The 2D point query: a box follows its object's place and scale, and the query finds the enabled
// box under a point, the one nearest the camera where boxes overlap.
#include "support/EngineFixture.h"

#include "engine/physics/Collider2D.h"
#include "engine/platform/headless/HeadlessBackend.h"

using namespace engine;

namespace {
class PhysicsTest : public testsupport::EngineFixture {
protected:
    BoxCollider2D* Box(const char* name, Vector3 at, Vector2 size, Transform* parent = nullptr) {
        GameObject* g = GameObject::Create(name, parent);
        g->transform()->SetLocalPosition(at);
        BoxCollider2D* box = g->AddComponent<BoxCollider2D>();
        box->size = size;
        return box;
    }
};
} // namespace

TEST_F(PhysicsTest, ABoxFollowsItsObjectsPlaceAndScale) {
    GameObject* board = GameObject::Create("Board");
    board->transform()->SetLocalScale({0.5f, 0.5f, 1});
    BoxCollider2D* box = Box("Cell", {4, 0, 0}, {2, 2}, board->transform());
    // The cell sits at x = 2 in the world and spans 1 unit.
    EXPECT_EQ(Physics2D::OverlapPoint({2.4f, 0.4f}), box);
    EXPECT_EQ(Physics2D::OverlapPoint({2.6f, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({4, 0}), nullptr);
}

TEST_F(PhysicsTest, DisabledBoxesAndInactiveObjectsAreNotFound) {
    BoxCollider2D* a = Box("A", {0, 0, 0}, {1, 1});
    a->SetEnabled(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    a->SetEnabled(true);
    a->gameObject()->SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    a->gameObject()->SetActive(true);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), a);
    Destroy(a->gameObject());
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr) << "a box on its way out is not pressed";
}

TEST_F(PhysicsTest, WhereBoxesOverlapTheOneNearestTheCameraWins) {
    Box("Back", {0, 0, 5}, {2, 2});
    BoxCollider2D* front = Box("Front", {0.5f, 0, -1}, {2, 2});
    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0}), front);
    EXPECT_EQ(Physics2D::OverlapPoint({-0.8f, 0})->gameObject()->name(), "Back");
}

// On equal z the box met first in the scene tree wins (roots in order, a parent before its
// children), whatever order the boxes were made in; boxes that are off, on their way out or gone
// drop out without disturbing the rest.
TEST_F(PhysicsTest, OnEqualDepthTheFirstBoxInTheTreeWinsWhateverOrderTheyWereMadeIn) {
    BoxCollider2D* a = Box("A", {0, 0, 0}, {2, 2});
    BoxCollider2D* b = Box("B", {0.5f, 0, 0}, {2, 2});
    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0}), a);
    b->transform()->SetAsFirstSibling();
    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0}), b) << "B is the first root now";

    // Made last, but it sits under A, ahead of the later root D; it follows its parent.
    BoxCollider2D* d = Box("D", {0, 0, 0}, {2, 2});
    d->transform()->SetAsFirstSibling();
    BoxCollider2D* c = Box("C", {0, 0, 0}, {2, 2}, a->transform());
    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0}), d);
    d->gameObject()->SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0}), b);
    b->gameObject()->SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0}), a) << "a parent comes before its child";

    Destroy(a);
    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0}), c) << "a box on its way out is passed over";
    Step();
    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0}), c);
    Destroy(c->gameObject());
    Step();
    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0}), nullptr);
    d->gameObject()->SetActive(true);
    b->gameObject()->SetActive(true);
    EXPECT_EQ(Physics2D::OverlapPoint({0.2f, 0}), d) << "the boxes left are still all found";
    EXPECT_EQ(Physics2D::OverlapPoint({1.2f, 0}), b);
}

TEST_F(PhysicsTest, OnlyTheFirstBoxOfAnObjectAndOnlyTheCurrentEnginesBoxesCount) {
    BoxCollider2D* first = Box("A", {0, 0, 0}, {2, 2});
    BoxCollider2D* second = first->gameObject()->AddComponent<BoxCollider2D>();
    second->size = {8, 8};
    EXPECT_EQ(Physics2D::OverlapPoint({3, 0}), nullptr) << "an object is pressed through its first box";
    Destroy(first);
    EXPECT_EQ(Physics2D::OverlapPoint({3, 0}), second);

    {
        Engine other(std::make_unique<HeadlessBackend>());
        EXPECT_EQ(Physics2D::OverlapPoint({3, 0}), nullptr) << "the newer engine is current";
        BoxCollider2D* mine = Box("Other", {0, 0, 0}, {8, 8});
        EXPECT_EQ(Physics2D::OverlapPoint({3, 0}), mine);
    }
    EXPECT_EQ(Physics2D::OverlapPoint({3, 0}), second);
}
