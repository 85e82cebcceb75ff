// Popups: opened by their opener over a dimming background that fades in; closed with one of two
// animations, faded out and removed after the close style's wait, once however often it is asked.
#include "foundation/ui/UiTestSupport.h"

#include "engine/anim/Animator.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "foundation/ui/Popup.h"

using namespace engine;

namespace {

// Opens popups through a PopupOpener and follows popup, background and click sound over stepped
// time. SetUp writes the animator and four templates first, then makes the canvas the popups hang
// under and an opener outside it. Open points that one opener at a template for each call. Tests
// hold Refs to the popup and its background, which turn false once the objects are destroyed, and
// place their checks just before and just after each expected moment.
class PopupTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        StartAudio();
        // Open and Close run the same 0.3 second scale in opposite directions. The states have no
        // transitions between them, so a change of state has to come from the popup's code.
        WriteJson("Animators/TestPopup.json", nlohmann::json::parse(R"({
            "defaultState": "Open",
            "states": {
                "Open": { "duration": 0.3, "tracks": { "scale": [[0, 0.5], [0.3, 1]] } },
                "Close": { "duration": 0.3, "tracks": { "scale": [[0, 1], [0.3, 0.5]] } },
                "Opened": { "duration": 0.3 },
                "Closed": { "duration": 0.3 } } })"));
        Popup("Prefabs/UI/TestPopup", "TestPopup", true, nlohmann::json::object());
        Popup("Prefabs/UI/PlainPopup", "PlainPopup", false, nlohmann::json::object());
        Popup("Prefabs/UI/TargetPopup", "TargetPopup", false, nlohmann::json::object());
        Popup("Prefabs/UI/BlurPopup", "BlurPopup", false, {{"blurMaterial", "UI/Blur"}});
        canvas = MakeCanvasUI2();
        // The extra child keeps the popup from being the canvas's first, so the sibling order
        // check is not met by accident.
        GameObject::Create("Sibling", canvas->transform());
        opener = GameObject::Create("Opener")->AddComponent<PopupOpener>();
        Step();
    }
    // This helper has the same name as the component class and hides it inside the fixture, which
    // is why the tests write ::Popup for the class.
    void Popup(const std::string& path, const std::string& name, bool animated, nlohmann::json settings) {
        settings["type"] = "Popup";
        // json::array states that a list is wanted, since a popup without an animator would
        // otherwise be one object in braces.
        nlohmann::json comps = nlohmann::json::array({settings});
        if (animated) comps.push_back({{"type", "Animator"}, {"controller", "Animators/TestPopup"}});
        nlohmann::json desc = {{"name", name}, {"components", comps}};
        WriteJson(path + ".json", desc);
    }
    ::Popup* Open(const std::string& path, bool sound = false) {
        opener->popupPrefab = path;
        GameObject* go = opener->OpenPopup(sound);
        // A failed open gives null, which the missing template test depends on.
        return go ? go->GetComponent<::Popup>() : nullptr;
    }
    GameObject* canvas = nullptr;
    PopupOpener* opener = nullptr;
};

TEST_F(PopupTest, OpeningWithSoundClicksOnceAtTheEndOfTheFrame) {
    opener->popupPrefab = "Prefabs/UI/TestPopup";
    Ref<::Popup> p;
    // The value -1 would show that the hook never ran, which zero could not.
    int clicksSeenInFrame = -1;
    // The hook opens the popup in the middle of a frame, so the click count can be read before
    // that frame ends. The check on p keeps it from opening another if it runs again.
    int hook = engine().AddFrameHook(Engine::Phase::Tweens, [&] {
        if (!p) {
            p = Ref<::Popup>(opener->OpenPopup(true)->GetComponent<::Popup>());
            clicksSeenInFrame = Clicks();
        }
    });
    Step();
    engine().RemoveFrameHook(hook);
    EXPECT_EQ(clicksSeenInFrame, 0);
    EXPECT_EQ(Clicks(), 1);
    // Half a second more catches a sound that is started again in later frames.
    StepSeconds(0.5f);
    EXPECT_EQ(Clicks(), 1);
    EXPECT_EQ(p->gameObject()->parentObject(), canvas);
}

TEST_F(PopupTest, TheBackgroundSitsRightBehindThePopupAndFadesIn) {
    auto* p = Open("Prefabs/UI/TestPopup");
    ASSERT_NE(p, nullptr);
    ASSERT_TRUE(p->m_background);
    GameObject* bg = p->m_background.get();
    EXPECT_EQ(bg->name(), "PopupBackground");
    EXPECT_EQ(bg->parentObject(), canvas);
    EXPECT_EQ(bg->transform()->GetSiblingIndex() + 1, p->transform()->GetSiblingIndex());
    auto* image = bg->GetComponent<Image>();
    // The fade runs on the tint's alpha, while the color keeps its own alpha of 0.6 throughout.
    EXPECT_FLOAT_EQ(image->tint.a, 0);
    EXPECT_NEAR(image->color.a, 0.6f, 1e-6f);
    EXPECT_NEAR(image->color.r, 10 / 255.0f, 1e-6f);
    // The loose bounds only ask that the fade is under way here; by 0.45 seconds it must be
    // complete.
    StepSeconds(0.2f);
    EXPECT_GT(image->tint.a, 0.2f);
    EXPECT_LT(image->tint.a, 0.9f);
    StepSeconds(0.25f);
    EXPECT_FLOAT_EQ(image->tint.a, 1);
    // Only a popup with a blur material set gives its background a material.
    EXPECT_FALSE(image->material);
}

TEST_F(PopupTest, ABlurMaterialGivesAWhiteBackgroundFadedTheSameWay) {
    auto* p = Open("Prefabs/UI/BlurPopup");
    auto* image = p->m_background->GetComponent<Image>();
    ASSERT_TRUE(image->material);
    EXPECT_EQ(image->material->shaderName(), "UI/Blur");
    EXPECT_FLOAT_EQ(image->color.a, 1);
    EXPECT_FLOAT_EQ(image->color.r, 1);
    EXPECT_FLOAT_EQ(image->tint.a, 0);
    StepSeconds(0.45f);
    EXPECT_FLOAT_EQ(image->tint.a, 1);
}

TEST_F(PopupTest, EachCloseStyleFadesAndRemovesBothAfterItsWait) {
    // Each row pairs a close method with its wait in seconds and whether it clicks: 0.5 for the
    // Close pair and 0.7 for the Closed pair.
    struct Case {
        void (::Popup::*close)();
        float wait;
        bool sound;
    } cases[] = {{&::Popup::Close, 0.5f, true},
                 {&::Popup::CloseNoSound, 0.5f, false},
                 {&::Popup::Closed, 0.7f, true},
                 {&::Popup::ClosedNoSound, 0.7f, false}};
    for (auto& c : cases) {
        SCOPED_TRACE(c.wait);
        AudioRecorder::Clear();
        // The previous round may have clicked, and a click too soon after it would be dropped.
        StepSeconds(0.2f);  // past the click sound's repeat interval
        AudioRecorder::Clear();
        auto* p = Open("Prefabs/UI/PlainPopup");
        // The Refs are taken before closing, because p itself must not be used once the popup is
        // gone.
        Ref<GameObject> popup(p->gameObject()), bg(p->m_background.get());
        StepSeconds(0.5f);
        (p->*c.close)();
        Step();
        EXPECT_EQ(Clicks(), c.sound ? 1 : 0);
        // The background has faded out well before the wait ends, so it stays invisible until it
        // is removed.
        StepSeconds(0.21f);
        EXPECT_FLOAT_EQ(bg->GetComponent<Image>()->tint.a, 0);
        // Together with the 0.21 above this comes to 0.09 short of the wait, plus the single
        // frame: about 0.41 of 0.5 seconds. The next 0.15 goes past it.
        StepSeconds(c.wait - 0.3f);
        EXPECT_TRUE(popup);
        StepSeconds(0.15f);
        EXPECT_FALSE(popup);
        EXPECT_FALSE(bg);
    }
}

TEST_F(PopupTest, ClosingTwiceClosesOnce) {
    auto* p = Open("Prefabs/UI/TestPopup");
    Ref<GameObject> popup(p->gameObject());
    StepSeconds(0.4f);
    p->Close();
    StepSeconds(0.2f);  // past the click sound's repeat interval: a second close would be heard
    p->Close();
    // The other close style with its longer wait must not take over a close already running.
    p->Closed();
    StepSeconds(0.1f);
    EXPECT_EQ(Clicks(), 1);
    EXPECT_TRUE(popup);
    // This is 0.55 seconds after the first close, just past its wait. A wait restarted by the
    // second call would run to 0.7 and leave the popup standing.
    StepSeconds(0.25f);
    EXPECT_FALSE(popup);
}

TEST_F(PopupTest, TheCloseAnimationPlaysOnlyFromTheOpenState) {
    auto* p = Open("Prefabs/UI/TestPopup");
    auto* animator = p->GetComponent<Animator>();
    // The animator needs a frame to enter its default state "Open", which Close checks for before
    // it plays its animation.
    Step();
    ASSERT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Open"));
    p->CloseNoSound();
    Step();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Close"));

    auto* q = Open("Prefabs/UI/TestPopup");
    Ref<GameObject> second(q->gameObject());
    Step();
    q->ClosedNoSound();  // in "Open", not "Opened": no animation, still removed
    Step();
    EXPECT_TRUE(q->GetComponent<Animator>()->GetCurrentAnimatorStateInfo(0).IsName("Open"));
    // The 0.7 second wait runs whether or not an animation played, so removal does not hang on the
    // animator.
    StepSeconds(0.75f);
    EXPECT_FALSE(second);
}

TEST_F(PopupTest, TheTargetPopupGoesByItselfAfterThreeSeconds) {
    // This template differs from "PlainPopup" in nothing but its name and path, so those alone
    // make the popup close by itself.
    auto* p = Open("Prefabs/UI/TargetPopup");
    Ref<GameObject> popup(p->gameObject()), bg(p->m_background.get());
    StepSeconds(2.9f);
    EXPECT_TRUE(popup);
    StepSeconds(0.2f);
    EXPECT_FALSE(popup);
    EXPECT_FALSE(bg);
}

TEST_F(PopupTest, EveryOpenMakesANewCopyAndAMissingTemplateOpensNothing) {
    Open("Prefabs/UI/PlainPopup");
    Open("Prefabs/UI/PlainPopup");
    int n = 0;
    // Popups are not held to one per template, unlike panels in the registry.
    engine().ForEachObject([&](GameObject* g) { n += g->name() == "PlainPopup(Clone)"; });
    EXPECT_EQ(n, 2);
    testsupport::LogCapture log;
    EXPECT_EQ(Open("Prefabs/UI/NoSuchPopup"), nullptr);
    EXPECT_TRUE(log.Contains("Prefabs/UI/NoSuchPopup"));
}

TEST_F(PopupTest, ThePopupsButtonsReachItsCloseOperationsByName) {
    // The button's target ".." is its parent, the popup's root, and the method is found there by
    // its name as text.
    WriteJson("Prefabs/UI/ButtonPopup.json", nlohmann::json::parse(R"({
        "name": "ButtonPopup",
        "components": [ { "type": "Popup" } ],
        "children": [ { "name": "ButtonClose",
            "components": [ { "type": "Image" },
                { "type": "Button", "onClick": [ { "target": "..", "component": "Popup", "method": "CloseNoSound" } ] } ] } ] })"));
    auto* p = Open("Prefabs/UI/ButtonPopup");
    Ref<GameObject> popup(p->gameObject());
    Step();
    p->transform()->Find("ButtonClose")->GetComponent<Button>()->Press();
    // The flag is set within the press, before any time has passed, which is what lets later close
    // calls be ignored.
    EXPECT_TRUE(p->closing());
    StepSeconds(0.55f);
    EXPECT_FALSE(popup);
}

} // namespace
