/*
 * Exercises the pools that lend out particle effects and skeleton symbols, using small JSON
 * prefabs written as resources before each test. An object is handed out by a spawn or get call,
 * comes back on its own timer or through a recycle call, and waits in a queue keyed by its path,
 * or by prefab and skin for skeletons. The tests compare pointers to tell a reused object from a
 * new one, and hold a Ref where the object may be destroyed meanwhile. The skeleton fixture builds
 * on the particle one, which supplies the resources and the ResMgr.
 */
#include "support/EngineFixture.h"

#include "engine/AtomicFile.h"
#include "engine/Resources.h"
#include "engine/SceneBuilder.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/anim/Skeleton.h"
#include "engine/render/DrawList.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"
#include "foundation/resources/ParticleManager.h"
#include "foundation/resources/ResMgr.h"
#include "foundation/resources/SpineManager.h"

#include <algorithm>

using namespace engine;

namespace {
// Returns itself to the pool after 1 s, under the path given here, which has to equal the path it
// is spawned by. It does not play on awake, so a playing system in a test was started by the
// spawn.
const char* kSpark = R"({ "name": "spark", "components": [
  { "type": "ParticleSystem", "playOnAwake": false, "burst": 3, "duration": 0.5 },
  { "type": "FXSelfDestroy", "path": "Effects/Test/spark", "destroyTime": 1 } ] })";
// Has no part that returns it, so it stays out until a timer removes it or a test recycles it.
const char* kPuff = R"({ "name": "puff", "components": [ { "type": "ParticleSystem", "playOnAwake": false } ] })";
const char* kSymbol = R"({ "name": "SpineSymbol", "components": [
  { "type": "SkeletonAnimation", "skeletonData": "Spine/Symbol" },
  { "type": "SpinePoolObject", "strAction_Create": "create", "strAction_Ideal": "normal" } ] })";
// Carries no SpinePoolObject of its own, yet SpineManager can still take objects made from it back
// into a pool.
const char* kGroup = R"({ "name": "SpineImageGroup", "components": [ { "type": "SkeletonAnimation", "skeletonData": "Spine/Symbol" } ] })";
// The skin and animation names must match those asked for in the prefabs and tests. "create" runs
// once for 0.3 s, while the others loop.
const char* kSkeleton = R"({ "skins": { "default": "Textures/t/a", "Cookie1ColumnBreaker": "Textures/t/b", "Cookie2RowBreaker": "Textures/t/a" },
  "animations": { "create": { "duration": 0.3 }, "normal": { "duration": 1, "loop": true }, "animation": { "duration": 2, "loop": true } } })";
const char* kPicture = R"(<svg xmlns="http://www.w3.org/2000/svg" width="10" height="10"></svg>)";

class PoolTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Write("Effects/Test/spark.json", kSpark);
        Write("Effects/Test/puff.json", kPuff);
        // The trail has the same content as puff, so any difference in how it is pooled comes from
        // its path alone.
        Write("Effects/Common/effect_same_fly1.json", kPuff);
        Write("Prefabs/SpineAnim/SpineSymbol.json", kSymbol);
        Write("Prefabs/SpineAnim/SpineImageGroup.json", kGroup);
        Write("Spine/Symbol.json", kSkeleton);
        Write("Textures/t/a.svg", kPicture);
        Write("Textures/t/b.svg", kPicture);
        GameObject::Create("ResMgr")->AddComponent<ResMgr>();
    }
    void Write(const std::string& rel, const std::string& text) { WriteResource(rel, text); }
    // Goes through Instance() at each use, which makes the manager when there is none yet.
    ParticleManager& PM() { return *ParticleManager::Instance(); }
};
} // namespace

TEST_F(PoolTest, ReturnedEffectsAreReusedOldestFirstWithoutTheirCloneSuffix) {
    GameObject* a = PM().SpawnParticle("Effects/Test/spark", {1, 0, 0}, nullptr, 0);
    // Five frames between the spawns make a expire before b. That fixes the order in the pool, and
    // the oldest one returned must be the first handed out again.
    Step(5);
    GameObject* b = PM().SpawnParticle("Effects/Test/spark", {2, 0, 0}, nullptr, 0);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->name(), "spark(Clone)");
    EXPECT_TRUE(a->GetComponent<ParticleSystem>()->isPlaying());
    StepSeconds(1.2f);  // both past their play time: back in the pool, inactive
    EXPECT_FALSE(a->activeSelf());
    EXPECT_FALSE(b->activeSelf());
    EXPECT_EQ(a->name(), "spark");
    EXPECT_EQ(PM().goPools["Effects/Test/spark"].size(), 2u);
    EXPECT_EQ(PM().SpawnParticle("Effects/Test/spark", {}, nullptr, 0), a);
    EXPECT_EQ(PM().SpawnParticle("Effects/Test/spark", {}, nullptr, 0), b);
    EXPECT_TRUE(a->activeSelf());
    EXPECT_NE(PM().SpawnParticle("Effects/Test/spark", {}, nullptr, 0), a);  // the pool is empty again
}

TEST_F(PoolTest, SpawnPlacesByParentOrWorld) {
    GameObject* parent = GameObject::Create("Parent");
    // The offset tells the two rules apart: under a parent {1, 2, 0} is a local position, so the
    // effect stands at {11, 12, 0} in the world. Without a parent the same vector is the world
    // position.
    parent->transform()->SetPosition({10, 10, 0});
    GameObject* withParent = PM().SpawnParticle("Effects/Test/puff", {1, 2, 0}, parent->transform(), 0);
    GameObject* free = PM().SpawnParticle("Effects/Test/puff", {1, 2, 0}, nullptr, 0);
    EXPECT_EQ(withParent->parentObject(), parent);
    EXPECT_EQ(withParent->transform()->localPosition(), (Vector3{1, 2, 0}));
    EXPECT_EQ(free->parentObject(), nullptr);
    EXPECT_EQ(free->transform()->position(), (Vector3{1, 2, 0}));
}

TEST_F(PoolTest, TimedRemovalTakesTheEffectAfterFiveSeconds) {
    // The last argument is a mode and not a number of seconds: -1 asks for removal after 5 s,
    // while the 5 on the next line asks for none. Checks at 4.9 s and 5.1 s enclose the moment of
    // removal.
    Ref<GameObject> fx(PM().SpawnParticle("Effects/Test/puff", {}, nullptr, -1));
    Ref<GameObject> kept(PM().SpawnParticle("Effects/Test/puff", {}, nullptr, 5));
    StepSeconds(4.9f);
    EXPECT_TRUE(fx);
    StepSeconds(0.2f);
    EXPECT_FALSE(fx);
    EXPECT_TRUE(kept);  // any other value schedules nothing
}

TEST_F(PoolTest, ParkedEffectIsNeverRemovedByAnOldTimerNorHandedOutDead) {
    // spark returns itself after 1 s; its 5 s removal is called off when it is parked
    Ref<GameObject> fx(PM().SpawnParticle("Effects/Test/spark", {}, nullptr, -2));
    StepSeconds(1.2f);
    EXPECT_FALSE(fx->activeSelf());
    // Now 6.2 s after the spawn, past the 5 s removal. Had the timer survived parking, it would
    // have destroyed an object the pool still holds.
    StepSeconds(5);
    ASSERT_TRUE(fx);
    EXPECT_EQ(PM().SpawnParticle("Effects/Test/spark", {}, nullptr, 0), fx.get());
    // a parked effect destroyed from outside is replaced by a new one
    StepSeconds(1.2f);
    // No frame passes before the next spawn, so the pool still holds the object while its
    // destruction is pending. The spawn has to notice this and make a new one.
    Destroy(fx.get());
    GameObject* next = PM().SpawnParticle("Effects/Test/spark", {}, nullptr, 0);
    EXPECT_NE(next, fx.get());
    Step(1);
    EXPECT_FALSE(fx);
    EXPECT_TRUE(next->activeSelf());
}

// Recycling is accepted for this path but never leads to reuse: the next spawn is a different
// object.
TEST_F(PoolTest, RainbowTrailIsAlwaysNew) {
    GameObject* a = PM().SpawnParticle("Effects/Common/effect_same_fly1", {}, nullptr, 0);
    PM().RecycleParticle("Effects/Common/effect_same_fly1", a);
    GameObject* b = PM().SpawnParticle("Effects/Common/effect_same_fly1", {}, nullptr, 0);
    EXPECT_NE(a, b);
}

TEST_F(PoolTest, MissingEffectGivesNothing) {
    testsupport::LogCapture log;
    // A caller must be ready for a null result: an unknown path logs an error and gives no object,
    // even when timed removal was asked for.
    EXPECT_EQ(PM().SpawnParticle("Effects/None", {}, nullptr, -1), nullptr);
    EXPECT_FALSE(log.errors().empty());
}

// A preloaded effect waits parked in its pool, once however often it is preloaded, and is what
// the first spawn hands out; the trail that is always new and a missing effect park nothing.
TEST_F(PoolTest, APreloadedEffectIsParkedOnceAndHandedOutFirst) {
    PM().Preload("Effects/Test/spark");
    PM().Preload("Effects/Test/spark");
    // Refers to the map entry itself, so the later checks see the pool emptied by the spawn and
    // filled again without another lookup.
    auto& pool = PM().goPools["Effects/Test/spark"];
    ASSERT_EQ(pool.size(), 1u);
    Ref<GameObject> parked(pool.front().get());
    EXPECT_FALSE(parked->activeSelf());
    EXPECT_EQ(parked->name(), "spark");
    EXPECT_EQ(PM().SpawnParticle("Effects/Test/spark", {3, 0, 0}, nullptr, 0), parked.get());
    EXPECT_TRUE(parked->activeSelf());
    EXPECT_TRUE(parked->GetComponent<ParticleSystem>()->isPlaying());
    // Preloading fills only an empty pool. The first object is out in use, so this call makes a
    // second one, where the repeated call above added nothing.
    PM().Preload("Effects/Test/spark");
    EXPECT_EQ(pool.size(), 1u) << "the pool was empty again";
    EXPECT_NE(pool.front().get(), parked.get());

    PM().Preload("Effects/Common/effect_same_fly1");
    // Looked up with count because operator[] would itself create the entry whose absence is being
    // checked.
    EXPECT_EQ(PM().goPools.count("Effects/Common/effect_same_fly1"), 0u);
    testsupport::LogCapture log;
    PM().Preload("Effects/None");
    EXPECT_FALSE(log.errors().empty());
    EXPECT_TRUE(PM().goPools["Effects/None"].empty());
}

// An effect made anew at each use has the pictures its template names ready (its children's too).
TEST_F(PoolTest, PreloadingAnEffectsArtReadiesEveryPictureItNames) {
    // Stands in for the renderer and notes each texture it is asked to prepare, which makes the
    // preloading visible without drawing.
    struct Counting : RenderDevice {
        std::vector<const Texture*> prepared;
        Vector2 MeasureText(const std::string&, int, bool) override { return {}; }
        void PrepareTexture(const std::shared_ptr<Texture>& t, float) override { prepared.push_back(t.get()); }
    } device;
    // The root names one picture through a SpriteRenderer and the child another through a
    // ParticleSystem, so both the walk into children and the two component types are covered.
    Write("Effects/Test/burst.json", R"({ "name": "burst",
      "components": [ { "type": "SpriteRenderer", "sprite": "Textures/t/a" } ],
      "children": [ { "name": "sparks", "components": [ { "type": "ParticleSystem", "sprite": "Textures/t/b" } ] } ] })");
    RenderDevice::SetCurrent(&device);
    ParticleManager::PreloadArt("Effects/Test/burst");
    // The device is a local object, so it is taken out of use before the function can end,
    // including an early end through the ASSERT below.
    RenderDevice::SetCurrent(nullptr);
    // Textures are compared by address, which works because loading the same path again yields the
    // texture that was prepared.
    auto a = Sprite::Load("Textures/t/a"), b = Sprite::Load("Textures/t/b");
    ASSERT_TRUE(a && b);
    EXPECT_NE(std::find(device.prepared.begin(), device.prepared.end(), a->texture.get()), device.prepared.end());
    EXPECT_NE(std::find(device.prepared.begin(), device.prepared.end(), b->texture.get()), device.prepared.end());
    EXPECT_TRUE(FindObjectsOfType<SpriteRenderer>().empty()) << "nothing is built";
}

// The fixture creates no ParticleManager, so the first call has to make one, and the second must
// return that same object instead of making another.
TEST_F(PoolTest, ParticleManagerIsFoundOrMadeAndSurvives) {
    ParticleManager* pm = ParticleManager::Instance();
    ASSERT_NE(pm, nullptr);
    EXPECT_EQ(pm->gameObject()->name(), "ParticleManager");
    EXPECT_TRUE(pm->gameObject()->survivesSceneLoads());
    EXPECT_EQ(ParticleManager::Instance(), pm);
}

namespace {
class SpineTest : public PoolTest {
protected:
    void SetUp() override {
        // Must come first: it writes the prefabs and skeleton data and creates the ResMgr that the
        // managers are used with.
        PoolTest::SetUp();
        sprite_ = GameObject::Create("SpriteSpineManager")->AddComponent<SpriteSpineManager>();
        screens_ = GameObject::Create("SpineManager")->AddComponent<SpineManager>();
    }
    SpriteSpineManager* sprite_ = nullptr;
    SpineManager* screens_ = nullptr;
    static constexpr const char* kSym = "Prefabs/SpineAnim/SpineSymbol";
};
} // namespace

// One symbol is parked before the second manager appears. Getting the same pointer back afterwards
// shows that the first manager's pool was not emptied or replaced.
TEST_F(SpineTest, SecondManagerGoesAndTheFirstKeepsItsPools) {
    GameObject* s = sprite_->GetSpine(kSym, "Cookie1ColumnBreaker", "normal");
    s->GetComponent<SpinePoolObject>()->Recircle();
    Ref<GameObject> second(GameObject::Create("Second"));
    second->AddComponent<SpriteSpineManager>();
    Step(1);
    EXPECT_FALSE(second);
    EXPECT_EQ(SpriteSpineManager::Instance, sprite_);
    EXPECT_EQ(sprite_->GetSpine(kSym, "Cookie1ColumnBreaker", "normal"), s);
}

TEST_F(SpineTest, PoolsAreKeyedBySkinAndHandOutOldestFirst) {
    GameObject* a = sprite_->GetSpine(kSym, "Cookie1ColumnBreaker", "normal");
    GameObject* b = sprite_->GetSpine(kSym, "Cookie1ColumnBreaker", "normal");
    Step(1);
    a->GetComponent<SpinePoolObject>()->Recircle();
    b->GetComponent<SpinePoolObject>()->Recircle();
    // The same prefab with another skin must not be served from the two objects just parked, since
    // their skin is part of the key.
    GameObject* other = sprite_->GetSpine(kSym, "Cookie2RowBreaker", "normal");
    EXPECT_NE(other, a);
    EXPECT_NE(other, b);
    EXPECT_EQ(sprite_->GetSpine(kSym, "Cookie1ColumnBreaker", "normal"), a);
    EXPECT_EQ(sprite_->GetSpine(kSym, "Cookie1ColumnBreaker", "normal"), b);
    // The three now out are other, a and b. Returned objects leave this list; otherwise the two
    // earlier loans would still count and make it five.
    EXPECT_EQ(sprite_->listObjectUsing.size(), 3u);
}

TEST_F(SpineTest, ReturnedSymbolTakesItsSkinAsNameIsParkedAndStopsAnimating) {
    GameObject* board = GameObject::Create("Board");
    GameObject* s = sprite_->GetSpine(kSym, "Cookie1ColumnBreaker", "normal");
    // Parent, position and scale are all changed here so that the return and the next hand-out
    // have something to undo.
    s->transform()->SetParent(board->transform());
    s->transform()->SetLocalPosition({3, 3, 0});
    s->transform()->SetLocalScale({2, 2, 1});
    auto* spo = s->GetComponent<SpinePoolObject>();
    Step(1);
    auto* sk = s->GetComponent<SkeletonAnimation>();
    EXPECT_EQ(sk->GetSkeleton()->skinName(), "Cookie1ColumnBreaker");
    EXPECT_EQ(s->GetComponent<MeshRenderer>()->sortingOrder, 3);
    spo->SetAnimation_Create();
    spo->SetAnimation_Normal();
    // By 0.5 s the 0.3 s create animation has had time to finish, so track 0 must have moved on to
    // normal.
    StepSeconds(0.5f);
    EXPECT_EQ(sk->GetAnimationState()->GetCurrent(0)->animationName, "normal");
    spo->Recircle();
    EXPECT_TRUE(spo->inPool);
    EXPECT_EQ(s->name(), "Cookie1ColumnBreaker");
    EXPECT_EQ(s->parentObject(), sprite_->gameObject());
    EXPECT_EQ(s->transform()->localPosition(), Vector3::zero());
    // Unlike a parked particle effect, a parked symbol stays active. It is moved under its
    // manager, and its animation tracks are cleared by the next frame.
    EXPECT_TRUE(s->activeSelf());
    Step(1);
    EXPECT_EQ(sk->GetAnimationState()->trackCount(), 0);
    GameObject* again = sprite_->GetSpine(kSym, "Cookie1ColumnBreaker", "normal");
    EXPECT_EQ(again, s);
    // The scale of 2 set above is checked only once the object is out again, when it must be back
    // to one.
    EXPECT_EQ(again->transform()->localScale(), Vector3::one());
    EXPECT_FALSE(spo->inPool);
    EXPECT_EQ(sk->GetSkeleton()->skinName(), "Cookie1ColumnBreaker");
}

TEST_F(SpineTest, RecircleAllSkipsObjectsDestroyedWithTheirScene) {
    GameObject* holder = GameObject::Create("MapContent");
    GameObject* a = screens_->GetSpine("Prefabs/SpineAnim/SpineImageGroup", "default", "animation");
    GameObject* b = screens_->GetSpine("Prefabs/SpineAnim/SpineImageGroup", "default", "animation");
    GameObject* c = screens_->GetSpine("Prefabs/SpineAnim/SpineImageGroup", "default", "animation");
    // Destroying the holder takes b with it, as a scene change would, while the manager's list of
    // lent objects may still have an entry for it.
    b->transform()->SetParent(holder->transform());
    Destroy(holder);
    Step(1);
    screens_->RecircleAllUsingSpineObject();
    // Either outcome is accepted: the dead entry is dropped, or it stays as the single empty
    // reference.
    EXPECT_TRUE(screens_->listObjectUsing.empty() ||
                (screens_->listObjectUsing.size() == 1 && !screens_->listObjectUsing[0]));
    auto& queue = screens_->pools["Prefabs/SpineAnim/SpineImageGroup"]["default"];
    ASSERT_EQ(queue.size(), 2u);
    // walked from the last handed out to the first
    EXPECT_EQ(queue[0].get(), c);
    EXPECT_EQ(queue[1].get(), a);
    EXPECT_EQ(a->parentObject(), screens_->gameObject());
}

TEST_F(SpineTest, ReturningAnObjectWithoutPoolPartDoesNothing) {
    // This object has no SpinePoolObject, so the call must leave it alone and create no pool entry
    // for it.
    GameObject* plain = GameObject::Create("Plain");
    sprite_->RecircleSpine(plain);
    EXPECT_TRUE(sprite_->pools.empty());
}
