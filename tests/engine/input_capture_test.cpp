// A layer over the game that takes the input (a full-screen ad), and the app's pause: while a
// layer holds the input the game sees no key, press, touch or text, and only the holder reads
// them; while the app is paused the game's clock stands still.
#include "engine/Application.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "support/EngineFixture.h"

using namespace engine;

namespace {

class InputCaptureTest : public testsupport::EngineFixture {};

TEST_F(InputCaptureTest, WhileHeldTheGameSeesNoInputAndOnlyTheHolderReadsIt) {
    const int token = Input::Capture();
    Input::QueueKey(KeyCode::Escape, true);
    Input::QueueMouseButton(0, true, {10, 20});
    Input::QueueTouch(1, TouchPhase::Began, {10, 20});
    Input::QueueText("x");
    Step(1);
    EXPECT_TRUE(Input::captured());
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_FALSE(Input::anyKeyDown());
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_TRUE(Input::inputString().empty());
    EXPECT_EQ(Input::mousePosition().x, 10) << "the pointer still moves";
    EXPECT_TRUE(Input::CapturedKeyDown(KeyCode::Escape)) << "the holder reads the key";

    // Released in a frame, the game still sees nothing for the rest of that frame.
    Input::ReleaseCapture(token);
    EXPECT_TRUE(Input::captured());
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    Input::QueueKey(KeyCode::Escape, false);
    Input::QueueKey(KeyCode::R, true);
    Step(1);
    EXPECT_FALSE(Input::captured());
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::R));
    EXPECT_TRUE(Input::GetMouseButton(0)) << "still held";
}

TEST_F(InputCaptureTest, TheInputStaysTakenWhileAnyHolderKeepsIt) {
    const int first = Input::Capture(), second = Input::Capture();
    Input::ReleaseCapture(first);
    Step(1);
    EXPECT_TRUE(Input::captured());
    Input::ReleaseCapture(first);  // twice: nothing more
    Input::ReleaseCapture(second);
    Step(1);
    EXPECT_FALSE(Input::captured());
}

TEST_F(InputCaptureTest, WhilePausedTheClockStandsStillAndListenersHearTheFirstPauseAndTheLastResume) {
    std::vector<bool> heard;
    const int id = Application::AddPauseListener([&](bool p) { heard.push_back(p); });
    Step(6);
    const float game = Time::time(), unscaled = Time::unscaledTime();
    Application::NotifyPause(true);
    Application::NotifyPause(true);  // the window minimised under an ad
    Step(60);
    EXPECT_TRUE(Application::isPaused());
    EXPECT_EQ(Time::time(), game);
    EXPECT_EQ(Time::deltaTime(), 0);
    EXPECT_NEAR(Time::unscaledTime() - unscaled, 1.0f, 1e-3f);
    Application::NotifyPause(false);
    Step(6);
    EXPECT_TRUE(Application::isPaused()) << "one pause still holds";
    EXPECT_EQ(Time::time(), game);
    Application::NotifyPause(false);
    Application::NotifyPause(false);  // a resume of nothing
    Step(6);
    EXPECT_FALSE(Application::isPaused());
    EXPECT_NEAR(Time::time() - game, 0.1f, 1e-3f);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    Application::RemovePauseListener(id);
}

} // namespace
