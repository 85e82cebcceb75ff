/*
 * Drives the asset loader through whole engine steps and checks what its cache, its queue and its
 * listeners show. A synchronous load answers and fills the cache within the call, while an
 * asynchronous one waits, starts at one step and finishes at a later one, so the tests choose
 * their step counts to stop between those points. Listeners append to one shared log, which lets a
 * test compare both the outcome and the order of the calls. The last two tests cover sprite
 * creation, which bypasses that cache.
 */
#include "support/EngineFixture.h"

#include "engine/AtomicFile.h"
#include "engine/Resources.h"
#include "engine/SceneBuilder.h"
#include "engine/render/Renderer.h"
#include "foundation/resources/ResMgr.h"

using namespace engine;

namespace {
// Template files in a folder of their own, read before the packed resources.
class ResMgrTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // All four templates have the same content, so a test can tell them apart only by asset
        // path, which is what the recorder logs.
        for (const char* name : {"A", "B", "C", "D"}) Write(std::string("Prefabs/") + name + ".json", R"({"name": "X"})");
        Write("Textures/map/map_exit.svg", R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20"></svg>)");
        // The loader is a component, so it needs a live object from the engine that the base SetUp
        // prepares.
        mgr_ = GameObject::Create("ResMgr")->AddComponent<ResMgr>();
    }
    void Write(const std::string& rel, const std::string& text) { WriteResource(rel, text); }
    // Records what a listener hears, in order.
    std::shared_ptr<LoadListener> Recorder(const std::string& tag) {
        // A success that carries no asset is logged as "ok:none", which keeps it distinct from
        // "fail". The lambdas hold the fixture by plain pointer, so a listener must not be called
        // after the test has ended.
        return LoadListener::Make([this, tag](const ResMgr::AssetRef& a) { log_.push_back(tag + ":ok:" + (a ? a->path : "none")); },
                                  [this, tag] { log_.push_back(tag + ":fail"); });
    }
    ResMgr* mgr_ = nullptr;
    std::vector<std::string> log_;
};
} // namespace

TEST_F(ResMgrTest, FirstLoaderIsTheInstanceAndClampsProcessorCount) {
    EXPECT_EQ(ResMgr::GetInstance(), mgr_);
    EXPECT_TRUE(mgr_->gameObject()->survivesSceneLoads());
    // The accepted range is 1 to 8: 12 comes down to 8, while 0 and -3 come up to 1. The values 4
    // and 8 pass unchanged, the latter proving that the upper bound is included.
    struct Case {
        int given, want;
    } cases[] = {{12, 8}, {0, 1}, {-3, 1}, {4, 4}, {8, 8}};
    for (auto c : cases) {
        ResMgr::SetProcessorCount(c.given);
        EXPECT_EQ(ResMgr::ProcessorCount(), c.want) << c.given;
    }
    // A later loader no longer takes over: it removes itself and the first keeps its cache.
    mgr_->LoadAssetSync("Prefabs/A");
    testsupport::LogCapture log;
    GameObject::Create("ResMgr2")->AddComponent<ResMgr>();
    EXPECT_EQ(ResMgr::GetInstance(), mgr_);
    EXPECT_TRUE(log.Contains("ResMgr2"));
    // The rejected loader's object goes away only with the next step, so the lookup for it must
    // come after this one. The instance was already checked before the step, because the newcomer
    // must not hold the place even briefly.
    Step(1);
    EXPECT_EQ(GameObject::Find("ResMgr2"), nullptr);
    EXPECT_EQ(ResMgr::GetInstance(), mgr_);
    EXPECT_TRUE(ResMgr::GetInstance()->loadedAssets().count("Prefabs/A"));
}

TEST_F(ResMgrTest, SyncMissIsCachedAsEmptyAndAnsweredAtOnceAfterwards) {
    EXPECT_EQ(mgr_->LoadAssetSync("Prefabs/Missing"), nullptr);
    // The entry exists but holds no asset, so the test asks whether the key is present rather than
    // looking at the value.
    ASSERT_TRUE(mgr_->loadedAssets().count("Prefabs/Missing"));
    // the file appears later: the cached miss still stands
    Write("Prefabs/Missing.json", R"({"name": "Late"})");
    EXPECT_EQ(mgr_->LoadAssetSync("Prefabs/Missing"), nullptr);
    // an asynchronous request for the cached miss succeeds at once, with nothing
    mgr_->LoadAsset("Prefabs/Missing", Recorder("a"));
    // No step ran before this check: the answer came inside the call, through the success
    // callback.
    EXPECT_EQ(log_, (std::vector<std::string>{"a:ok:none"}));
}

TEST_F(ResMgrTest, SyncLoadIgnoresTheTypeOfACachedEntry) {
    auto tpl = mgr_->LoadAssetSync("Prefabs/A");
    ASSERT_NE(tpl, nullptr);
    EXPECT_EQ(tpl->type, AssetType::Template);
    // The cache is keyed by path alone. Asking for an audio clip still returns the very template
    // loaded above, so a caller must check the type itself.
    EXPECT_EQ(mgr_->LoadAssetSync("Prefabs/A", AssetType::AudioClip), tpl);
    // A synchronous load marks its entry to be kept, without being asked to.
    EXPECT_TRUE(mgr_->loadedAssets().at("Prefabs/A").m_IsKeepInMemory);
}

TEST_F(ResMgrTest, AsyncMissIsNotCachedAndItsListenersFail) {
    mgr_->LoadAsset("Prefabs/Nope", Recorder("a"));
    mgr_->LoadAsset("Prefabs/Nope", Recorder("b"));
    // A load needs one step to start and one to finish, so three steps leave a spare one.
    Step(3);
    EXPECT_EQ(log_, (std::vector<std::string>{"a:fail", "b:fail"}));
    // Unlike a synchronous miss, this one leaves no entry behind; a cached miss would have blocked
    // the retry below.
    EXPECT_FALSE(mgr_->loadedAssets().count("Prefabs/Nope"));
    // a later request tries again, and now finds it
    Write("Prefabs/Nope.json", R"({"name": "Now"})");
    mgr_->LoadAsset("Prefabs/Nope", Recorder("c"));
    Step(3);
    EXPECT_EQ(log_.back(), "c:ok:Prefabs/Nope");
}

TEST_F(ResMgrTest, EmptyNameFailsAtOnceAndCachedNameSucceedsBeforeReturning) {
    mgr_->LoadAsset("", Recorder("empty"));
    EXPECT_EQ(log_, (std::vector<std::string>{"empty:fail"}));
    mgr_->LoadAsset("", nullptr);  // nobody to tell: nothing happens
    mgr_->LoadAssetSync("Prefabs/A");
    mgr_->LoadAsset("Prefabs/A", Recorder("cached"));
    EXPECT_EQ(log_.back(), "cached:ok:Prefabs/A");
    // Neither the empty name nor the cached one entered the queue, since both were settled within
    // the call.
    EXPECT_EQ(mgr_->waitingCount(), 0u);
}

TEST_F(ResMgrTest, MergedRequestsLoadOnceAndTellEveryListenerInOrder) {
    auto same = Recorder("same");
    mgr_->LoadAsset("Prefabs/A", Recorder("first"), AssetType::Template, true);
    // This request differs in type and in keep flag, so the checks at the end can tell whose
    // settings were used.
    mgr_->LoadAsset("Prefabs/A", same, AssetType::AudioClip, false);
    mgr_->LoadAsset("Prefabs/A", same);  // the same listener twice is told once
    // Three requests for one path make a single waiting entry; only their listeners add up.
    EXPECT_EQ(mgr_->waitingCount(), 1u);
    Step(1);  // started
    EXPECT_TRUE(log_.empty());
    Step(1);  // finished at the next step
    EXPECT_EQ(log_, (std::vector<std::string>{"first:ok:Prefabs/A", "same:ok:Prefabs/A"}));
    // the first request's type and keep flag stand
    auto& pack = mgr_->loadedAssets().at("Prefabs/A");
    EXPECT_EQ(pack.m_AssetType, AssetType::Template);
    EXPECT_TRUE(pack.m_IsKeepInMemory);
}

TEST_F(ResMgrTest, InFlightLimitAndRequestsDoneTogetherFinishLastStartedFirst) {
    ResMgr::SetProcessorCount(3);
    // With a limit of 3, the first step starts A, B and C and leaves D waiting.
    for (const char* n : {"A", "B", "C", "D"}) mgr_->LoadAsset(std::string("Prefabs/") + n, Recorder(n));
    Step(1);
    EXPECT_EQ(mgr_->loadingCount(), 3u);
    EXPECT_EQ(mgr_->waitingCount(), 1u);
    Step(1);
    // The finished loads are reported from the newest to the oldest, hence C, B, A. Code that
    // listens to several loads must not rely on the order in which it asked for them.
    EXPECT_EQ(log_, (std::vector<std::string>{"C:ok:Prefabs/C", "B:ok:Prefabs/B", "A:ok:Prefabs/A"}));
    EXPECT_EQ(mgr_->loadingCount(), 1u);  // D started as the others left
    Step(1);
    EXPECT_EQ(log_.back(), "D:ok:Prefabs/D");
}

TEST_F(ResMgrTest, RequestWithoutListenersLeavesNoCacheEntry) {
    // The file exists, so the load itself can succeed; the result is dropped because nobody is
    // listening.
    mgr_->LoadAsset("Prefabs/B", nullptr);
    Step(3);
    EXPECT_FALSE(mgr_->loadedAssets().count("Prefabs/B"));
}

TEST_F(ResMgrTest, SyncLoadWhileAsyncPendingKeepsTheSyncEntry) {
    mgr_->LoadAsset("Prefabs/C", Recorder("async"), AssetType::Template, false);
    Step(1);
    // The asynchronous load has started but not finished here. When it ends at the next step it
    // must tell its listener without replacing this entry, whose keep flag differs from the false
    // it asked for.
    auto sync = mgr_->LoadAssetSync("Prefabs/C");
    Step(1);
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_EQ(mgr_->loadedAssets().at("Prefabs/C").m_Asset, sync);
    EXPECT_TRUE(mgr_->loadedAssets().at("Prefabs/C").m_IsKeepInMemory);
}

TEST_F(ResMgrTest, ReleaseRespectsTheKeepFlag) {
    mgr_->LoadAsset("Prefabs/D", Recorder("d"), AssetType::Template, false);
    Step(2);
    mgr_->LoadAssetSync("Prefabs/A");
    // With false, a kept entry survives the release, and A is kept because it was loaded
    // synchronously. D was loaded without the flag and goes. Passing true removes even a kept
    // entry.
    mgr_->ReleaseAsset("Prefabs/A", false);
    EXPECT_TRUE(mgr_->loadedAssets().count("Prefabs/A"));
    mgr_->ReleaseAsset("Prefabs/D", false);
    EXPECT_FALSE(mgr_->loadedAssets().count("Prefabs/D"));
    mgr_->ReleaseAsset("Prefabs/A", true);
    EXPECT_FALSE(mgr_->loadedAssets().count("Prefabs/A"));
}

TEST_F(ResMgrTest, CreateSpriteNamesPlacesAndSortsTheObject) {
    GameObject* g = ResourceManager::CreateSprite("Textures/map/map_exit", 5);
    ASSERT_NE(g, nullptr);
    // The object is named after the last part of the path.
    EXPECT_EQ(g->name(), "map_exit");
    EXPECT_EQ(g->parentObject(), nullptr);
    EXPECT_EQ(g->transform()->localPosition(), Vector3::zero());
    auto* sr = g->GetComponent<SpriteRenderer>();
    ASSERT_NE(sr, nullptr);
    ASSERT_NE(sr->sprite, nullptr);
    // The width is the one in the SVG written by SetUp.
    EXPECT_EQ(sr->sprite->rect.width, 40);
    EXPECT_EQ(sr->sortingLayerName, "default");
    EXPECT_EQ(sr->sortingOrder, 5);
    // not through the loader's cache
    EXPECT_FALSE(mgr_->loadedAssets().count("Textures/map/map_exit"));
}

TEST_F(ResMgrTest, CreateSpriteOfAMissingTemplateLogsAndHasNoSprite) {
    testsupport::LogCapture log;
    GameObject* parent = GameObject::Create("Parent");
    GameObject* g = ResourceManager::CreateSprite("Textures/none", parent->transform(), 2, "FX");
    // A missing picture still yields an object, placed under its parent and with a renderer, so
    // callers must test the sprite and not the returned pointer.
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->parentObject(), parent);
    EXPECT_EQ(g->GetComponent<SpriteRenderer>()->sprite, nullptr);
    EXPECT_TRUE(log.Contains("path is null: Textures/none"));
}
