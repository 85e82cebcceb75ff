// Pressable buttons: the extended button's click, press look and on/off flip, the pointer relay,
// and the button transition's triggers.
#include "foundation/ui/UiTestSupport.h"

#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "foundation/ui/ButtonTransition.h"
#include "foundation/ui/EXButton.h"
#include "foundation/ui/UUIEventListener.h"

using namespace engine;

namespace {

// Drives an extended button through press, release, leave and drag events and checks the sprite on
// show, the inDown and buttonOff flags and the recorded click sounds. Most tests call the button's
// UUIEventListener directly; one queues real mouse input and lets the engine route it. SetUp
// starts the audio before a button exists, so that clicks land in the recorder that Clicks()
// reads. The last two tests take the listener and the button transition on plain objects without
// an EXButton.
class ButtonsTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        StartAudio();
        canvas = MakeCanvasUI2();
        onNormal = Pic("onNormal");
        onPressed = Pic("onPressed");
        offNormal = Pic("offNormal");
        offPressed = Pic("offPressed");
    }
    // A switch button in the middle of the screen.
    EXButton* MakeButton(bool offLook) {
        GameObject* go = GameObject::Create("Switch", canvas->transform());
        auto* image = go->AddComponent<Image>();
        image->rectTransform()->SetSizeDelta({200, 100});
        go->AddComponent<Button>();
        auto* b = go->AddComponent<EXButton>();
        b->OnSpriteSwap = {onNormal, onPressed};
        // Without this pair the off look stays at its default, which is the case the test without
        // an off look relies on.
        if (offLook) b->OffSpriteSwap = {offNormal, offPressed};
        // The starting sprite is set by hand, so a test can tell an untouched look from one that
        // an event has changed.
        image->sprite = onNormal;
        return b;
    }
    void AfterInterval() {
        StepSeconds(0.1f);  // past the click sound's repeat interval
    }
    // A button with no sprite fails the comparison in the test instead of dereferencing null here.
    static std::string Shown(EXButton* b) { return b->m_Image->sprite ? b->m_Image->sprite->name : ""; }
    // Events enter through the listener and not through EXButton itself. Most tests send one right
    // after MakeButton with no frame in between, so the button must have its handlers attached by
    // then.
    void Down(EXButton* b) { UUIEventListener::Get(b->gameObject())->OnPointerDown(data); }
    void Up(EXButton* b) { UUIEventListener::Get(b->gameObject())->OnPointerUp(data); }
    void Exit(EXButton* b) { UUIEventListener::Get(b->gameObject())->OnPointerExit(data); }

    GameObject* canvas = nullptr;
    std::shared_ptr<Sprite> onNormal, onPressed, offNormal, offPressed;
    PointerEventData data;
};

TEST_F(ButtonsTest, FullPressesFlipTheLookAndClickEachTime) {
    auto* b = MakeButton(true);
    struct Step {
        const char* down;
        const char* up;
        bool offAfter;
    } steps[] = {{"onPressed", "offNormal", true}, {"offPressed", "onNormal", false}, {"onPressed", "offNormal", true}};
    // Before the click check n is the round's index for the trace, and the increment there turns
    // it into the expected total: 1, 2, then 3.
    int n = 0;
    for (auto& s : steps) {
        SCOPED_TRACE(n);
        Down(b);
        EXPECT_TRUE(b->inDown);
        EXPECT_EQ(Shown(b), s.down);
        Up(b);
        EXPECT_FALSE(b->inDown);
        EXPECT_EQ(Shown(b), s.up);
        EXPECT_EQ(b->buttonOff, s.offAfter);
        EXPECT_EQ(Clicks(), ++n);
        // Without this wait the next press could fall inside the click sound's repeat interval,
        // and Clicks() would stay behind n.
        AfterInterval();
    }
}

TEST_F(ButtonsTest, WithoutAnOffLookTheOnLookShowsEveryTime) {
    auto* b = MakeButton(false);
    for (int i = 0; i < 3; ++i) {
        Down(b);
        EXPECT_EQ(Shown(b), "onPressed");
        Up(b);
        EXPECT_EQ(Shown(b), "onNormal");
        // The flag still flips although the look does not: true after the first press, false after
        // the second, true after the third.
        EXPECT_EQ(b->buttonOff, i % 2 == 0);
    }
}

TEST_F(ButtonsTest, APressOnADisabledButtonOnlyClicks) {
    auto* b = MakeButton(true);
    b->SetInteractable(false);
    Down(b);
    // The sound is already there before any release, so it belongs to the press and does not
    // depend on the button being enabled.
    EXPECT_EQ(Clicks(), 1);
    EXPECT_FALSE(b->inDown);
    EXPECT_EQ(Shown(b), "onNormal");
    // The press never set inDown, so this release has nothing to complete and must not flip the
    // switch.
    Up(b);
    EXPECT_FALSE(b->buttonOff);
    EXPECT_EQ(Shown(b), "onNormal");
}

TEST_F(ButtonsTest, LeavingTheButtonCancelsThePressAndKeepsTheLook) {
    auto* b = MakeButton(true);
    Down(b);
    Exit(b);
    EXPECT_FALSE(b->inDown);
    EXPECT_EQ(Shown(b), "onNormal");
    Up(b);  // released elsewhere: no flip
    EXPECT_FALSE(b->buttonOff);
    EXPECT_EQ(Shown(b), "onNormal");
}

TEST_F(ButtonsTest, ASwitchPutOffShowsTheOffLookAndTheNextPressTurnsItOn) {
    auto* b = MakeButton(true);
    b->SetOffSprite();
    EXPECT_TRUE(b->buttonOff);
    // Putting the switch off shows the pressed off sprite, not offNormal as a finished press does.
    EXPECT_EQ(Shown(b), "offPressed");
    Down(b);
    // The press asks for the sprite that is already on show, so the first visible change comes
    // with the release.
    EXPECT_EQ(Shown(b), "offPressed");
    Up(b);
    EXPECT_EQ(Shown(b), "onNormal");
    EXPECT_FALSE(b->buttonOff);
}

TEST_F(ButtonsTest, ARealPressThroughTheInterfaceReachesTheButton) {
    auto* b = MakeButton(true);
    // This counts the Button's own onClick calls, while Clicks() counts recorded sounds; one press
    // must give exactly one of each.
    int clicks = 0;
    b->GetComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    Step();
    // The point is half of the canvas's 540 by 960 reference size, where the switch sits.
    Input::QueueMouseMove({270, 480});
    // Queued input takes effect in the next Step, so press and release get a frame each and the
    // held state can be checked between them.
    Input::QueueMouseButton(0, true, {270, 480});
    Step();
    EXPECT_TRUE(b->inDown);
    EXPECT_EQ(Shown(b), "onPressed");
    Input::QueueMouseButton(0, false, {270, 480});
    Step();
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(b->buttonOff);
    EXPECT_EQ(Shown(b), "offNormal");
    EXPECT_EQ(Clicks(), 1);
}

TEST_F(ButtonsTest, DragsStartedOnTheButtonGoToItsCallback) {
    auto* b = MakeButton(true);
    GameObject* seen = nullptr;
    Vector2 delta;
    b->DragCallback = [&](GameObject* go, PointerEventData& d) {
        seen = go;
        delta = d.delta;
    };
    data.delta = {3, -7};
    // No press comes first: the relay hands a drag on by itself, with the button's own object and
    // the event's delta.
    UUIEventListener::Get(b->gameObject())->OnDrag(data);
    EXPECT_EQ(seen, b->gameObject());
    EXPECT_FLOAT_EQ(delta.y, -7);
}

TEST_F(ButtonsTest, TheRelayIsAddedOnceAndCallsOnlyWhatIsAttached) {
    GameObject* go = GameObject::Create("Plain", canvas->transform());
    UUIEventListener* l = UUIEventListener::Get(go);
    // Get adds the listener on the first call and must hand back the same one afterwards, or
    // handlers would be spread over several components.
    EXPECT_EQ(UUIEventListener::Get(go), l);
    EXPECT_EQ(go->GetComponents<UUIEventListener>().size(), 1u);
    l->OnPointerDown(data);  // nothing attached: nothing happens
    int ups = 0;
    // The count rises only if the relay passes its own object, so a wrong argument fails the test
    // as well as a missing call.
    l->OnPointUpEvent.AddListener([&](GameObject* g, PointerEventData&) { ups += g == go; });
    l->OnPointerUp(data);
    EXPECT_EQ(ups, 1);
}

TEST_F(ButtonsTest, TheButtonTransitionFiresItsTriggers) {
    // Both transitions start from "Any", so "Clicked" can follow "Pressed" directly, with no
    // return to "Normal" in between.
    auto controller = AnimatorController::FromJson("T", nlohmann::json::parse(R"({
        "defaultState": "Normal",
        "parameters": { "Pressed": "trigger", "Clicked": "trigger" },
        "states": { "Normal": { "duration": 1, "loop": true }, "Pressed": { "duration": 1, "loop": true },
                    "Clicked": { "duration": 1, "loop": true } },
        "transitions": [ { "from": "Any", "to": "Pressed", "trigger": "Pressed" },
                         { "from": "Any", "to": "Clicked", "trigger": "Clicked" } ] })"));
    ASSERT_TRUE(controller);
    GameObject* go = GameObject::Create("Btn", canvas->transform());
    go->AddComponent<Image>();
    go->AddComponent<Button>();
    auto* animator = go->AddComponent<Animator>();
    animator->runtimeAnimatorController = controller;
    auto* t = go->AddComponent<ButtonTransition>();
    // After this frame the transition must have found the Animator and Button on its own object.
    Step();
    EXPECT_EQ(t->m_Animator.get(), animator);
    EXPECT_TRUE(t->m_Button);
    t->OnPointerDown(data);
    // A trigger only asks for a transition; the animator changes state when it is next updated, so
    // each check needs a frame first.
    Step();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Pressed"));
    t->OnPointerUp(data);
    Step();
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo().IsName("Clicked"));
}

} // namespace
