// The 2D point query: a box follows its object's place and scale, and the query finds the enabled
// box under a point, the one nearest the camera where boxes overlap.
#include "support/EngineFixture.h"

#include "engine/physics/Collider2D.h"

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
