/*
 * Plays the game as a person would: it finds what is drawn, taps, swipes or presses keys through a
 * PlayerHands, and steps frames until the expected screen shows. Tap, Swipe, PressKey and Until
 * are the base, and the methods below them chain into a route from the start screen over the map
 * and the pre-level panel to a board and its end panels. Most of these steps report failure by
 * false or a null pointer, so a test should check each before the next. The save record can be
 * written and read directly, without the screens.
 */
#include "support/Playthrough.h"

#include "board/controller/Board.h"
#include "data/player/GameDataManager.h"
#include "data/player/IOHelper.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/events/Messenger.h"
#include "foundation/ui/UIManager.h"
#include "screens/map/LevelSelectSceneController.h"
#include "screens/map/UILevelItem2.h"
#include "screens/map/UISelectLevel.h"
#include "screens/panels/PanelKit.h"
#include "screens/panels/UIOutOfMove.h"
#include "screens/panels/UIPause.h"
#include "screens/panels/UIWin.h"
#include "screens/start/UISplash.h"

#include <gtest/gtest.h>

namespace testsupport {
namespace fs = std::filesystem;

namespace {
// The engine's input wants screen pixels with y up from the bottom left.
engine::Vector2 ToScreen(WindowPoint p) {
    // Window points count y down from the top: in a window 960 high, y 100 becomes 860.
    return {static_cast<float>(p.x), static_cast<float>(engine::Screen::height() - p.y)};
}

fs::path SaveFileIn(const fs::path& dataFolder) { return dataFolder / "Save" / "GameData.sav"; }
} // namespace

void QueuedHands::Pointer(engine::Input::PointerEvent::Kind kind, WindowPoint at) {
    using Kind = engine::Input::PointerEvent::Kind;
    // The event is only queued here; frames have to be stepped for the game to act on it.
    const engine::Vector2 p = ToScreen(at);
    if (kind == Kind::Move) engine::Input::QueueMouseMove(p);
    else engine::Input::QueueMouseButton(0, kind == Kind::Down, p);
}

void QueuedHands::Key(engine::KeyCode key, bool down) { engine::Input::QueueKey(key, down); }

// The step function alone advances the game; the frame length is handed on to the BoardBot.
Playthrough::Playthrough(PlayerHands& hands, std::function<void()> frame, float frameSeconds)
    : hands_(hands), step_(std::move(frame)), frame_(frameSeconds) {}

void Playthrough::Frames(int n) {
    for (int i = 0; i < n; ++i) step_();
}

void Playthrough::Seconds(float seconds) {
    // The limit is in game time, so the loop ends only while the step function moves the engine's
    // clock. The margin in the test below allows for float rounding.
    const float until = engine::Time::time() + seconds;
    while (engine::Time::time() + 1e-4f < until) step_();
}

bool Playthrough::Until(const std::function<bool()>& done, float seconds) {
    const float until = engine::Time::time() + seconds;
    // The condition is tested before the first step and after each one, so one that already holds
    // costs no frame, and one met by the last step still counts.
    while (!done()) {
        if (engine::Time::time() > until) return false;
        step_();
    }
    return true;
}

void Playthrough::Tap(WindowPoint at) {
    using Kind = engine::Input::PointerEvent::Kind;
    // The pointer arrives before it presses, and the frames between press and release let the game
    // see them as separate events.
    hands_.Pointer(Kind::Move, at);
    hands_.Pointer(Kind::Down, at);
    Frames(2);
    hands_.Pointer(Kind::Up, at);
    Frames(2);
}

bool Playthrough::Tap(engine::GameObject* object) {
    // The place is worked out at the moment of the tap, so an object that is still moving should
    // be left to settle first.
    const std::optional<WindowPoint> at = Drawn(object);
    if (!at) return false;
    Tap(*at);
    return true;
}

void Playthrough::Swipe(WindowPoint from, WindowPoint to) {
    using Kind = engine::Input::PointerEvent::Kind;
    hands_.Pointer(Kind::Move, from);
    hands_.Pointer(Kind::Down, from);
    Frames(1);
    constexpr int kSteps = 6;
    for (int k = 1; k <= kSteps; ++k) {
        // Multiplying before dividing keeps the integer steps even and lands the last one exactly
        // on the target: from x 420 to 120 the points are 370, 320, 270, 220, 170 and 120.
        hands_.Pointer(Kind::Move, {from.x + (to.x - from.x) * k / kSteps, from.y + (to.y - from.y) * k / kSteps});
        Frames(1);
    }
    hands_.Pointer(Kind::Up, to);
    Frames(2);
}

void Playthrough::PressKey(engine::KeyCode key) {
    hands_.Key(key, true);
    Frames(2);
    hands_.Key(key, false);
    Frames(2);
}

// Gives the window point at the object's centre, or nothing when the object is null, inactive,
// outside a canvas or centred off the screen. Only the centre counts, and whether something else
// covers it is not looked at.
std::optional<WindowPoint> Playthrough::Drawn(engine::GameObject* object) {
    if (!object || !object->activeInHierarchy()) return std::nullopt;
    auto* rect = dynamic_cast<engine::RectTransform*>(object->transform());
    auto* canvas = object->GetComponentInParent<engine::Canvas>();
    if (!rect || !canvas) return std::nullopt;
    // Pending layout changes are applied first, as the rectangle would otherwise be that of an
    // earlier layout.
    engine::Canvas::ForceUpdateCanvases();
    const engine::Rect r = engine::ScreenRectOf(rect, canvas);
    const float cx = r.x + r.width / 2, cy = r.y + r.height / 2;
    if (cx < 0 || cy < 0 || cx >= static_cast<float>(engine::Screen::width()) || cy >= static_cast<float>(engine::Screen::height()))
        return std::nullopt;
    // Turns y back to counting from the top: with a height of 960, a centre at 200.5 gives 759.
    // The extra 1 keeps the result between 0 and 959.
    return WindowPoint{static_cast<int>(cx), engine::Screen::height() - 1 - static_cast<int>(cy)};
}

std::string Playthrough::Scene() { return engine::SceneManager::GetActiveSceneName(); }

engine::GameObject* Playthrough::Child(engine::GameObject* of, const std::string& path) {
    // A null parent gives a null child, so lookups can be nested and checked once at the end.
    engine::Transform* t = of ? of->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
}

engine::GameObject* Playthrough::Panel(UIType type) { return UIManager::Instance ? UIManager::Instance->GetPanel(type) : nullptr; }

std::string Playthrough::TextOf(engine::GameObject* of, const std::string& path) {
    engine::GameObject* g = Child(of, path);
    auto* t = g ? g->GetComponent<engine::Text>() : nullptr;
    // A missing object or text component gives this marker, so a comparison with the expected text
    // fails instead of crashing.
    return t ? t->text : "<none>";
}

Board* Playthrough::WaitForBoard(float seconds) {
    Board* found = nullptr;
    Until(
        [&] {
            // The board is looked up anew on each pass, because a scene change can replace it
            // while this waits.
            found = Scene() == "Play" ? Board::Instance.get() : nullptr;
            return found && BoardBot(*found, step_, frame_).TakesInput();
        },
        seconds);
    // On a timeout found may still point to a board that is not ready, so readiness is tested
    // again before it is returned.
    return found && BoardBot(*found, step_, frame_).TakesInput() ? found : nullptr;
}

BoardBot Playthrough::Bot(Board& board) { return BoardBot(board, step_, frame_); }

BotRun Playthrough::PlayToEnd(Board& board, uint32_t seed) { return Bot(board).PlayLevel(seed); }

std::optional<GameData> Playthrough::SavedRecord(const fs::path& dataFolder) {
    try {
        // A SaveFormatError becomes a test failure and an empty result; other exceptions pass
        // through to the test.
        return IOHelper::GetData(SaveFileIn(dataFolder));
    } catch (const SaveFormatError& e) {
        ADD_FAILURE() << "the save file does not read: " << e.what();
        return std::nullopt;
    }
}

void Playthrough::WriteRecord(const fs::path& dataFolder, const GameData& data) {
    // In a fresh data folder the save folder does not exist yet.
    fs::create_directories(SaveFileIn(dataFolder).parent_path());
    ASSERT_TRUE(IOHelper::SetData(SaveFileIn(dataFolder), data));
}

GameData Playthrough::RecordWithLevelsWon(int progress, int stars) {
    GameData d = GameData::NewRecord(progress);
    d.levelStarList.assign(IOHelper::kDefaultTotalLevelNum, 0);
    // Progress is the level to play next, so only those before it get stars: a progress of 4 with
    // 3 stars fills indexes 0 to 2. It must not exceed the length of the star list by more than
    // one.
    for (int level = 1; level < progress; ++level) d.levelStarList[static_cast<size_t>(level - 1)] = stars;
    return d;
}

void Playthrough::ForgetTheRun() {
    // These are static and outlive an engine, so one play-through would otherwise pass its state
    // to the next.
    Messenger::Cleanup();
    GameDataManager::SceneJumpFromPlayScene = false;
    LevelSelectSceneController::win = false;
    LevelSelectSceneController::onReplay = false;
}

bool Playthrough::StartFromStartScreen() {
    // Both the scene name and its screen object are awaited, since the next lines use the object.
    if (!Until([] { return Scene() == "Splash" && engine::FindObjectOfType<UISplash>(); }, 3)) return false;
    UISplash* splash = engine::FindObjectOfType<UISplash>();
    Frames(10);
    if (!splash->btnStart || !Tap(splash->btnStart->gameObject())) return false;
    return Until([] { return Scene() == "LevelSelect" && engine::FindObjectOfType<UISelectLevel>(); }, 3);
}

bool Playthrough::OpenWorld(int world) {
    Frames(10);
    UISelectLevel* map = engine::FindObjectOfType<UISelectLevel>();
    // Worlds count from 0 here, while levels count from 1.
    if (!map || world < 0 || static_cast<size_t>(world) >= map->listBigLevelGameObjects.size()) return false;
    if (!Tap(Child(map->listBigLevelGameObjects[static_cast<size_t>(world)].get(), "ImageGroup"))) return false;
    return Until([map] { return map->pageViewShown(); }, 2);
}

UILevelItem2* Playthrough::LevelButton(int level) {
    UISelectLevel* map = engine::FindObjectOfType<UISelectLevel>();
    if (!map) return nullptr;
    // A button is found whatever page it is on; ShowPageOf uses Drawn to learn whether it can be
    // seen.
    for (auto& item : map->levelItems)
        if (item && item->level == level) return item.get();
    return nullptr;
}

bool Playthrough::PreLevelPanelOf(int level) {
    engine::GameObject* panel = Panel(UIType::LevelInfo);
    // The number in the panel is compared too, so a panel open for another level does not count.
    return panel && panel->activeInHierarchy() && TextOf(panel, "Content/Text") == std::to_string(level);
}

bool Playthrough::ShowPageOf(int level) {
    // The swipes go only forward, so a level on a page before the current one is not reached. The
    // limit of 12 ends the search when the button never comes into view.
    for (int page = 0; page < 12; ++page) {
        UILevelItem2* button = LevelButton(level);
        if (!button) return false;
        if (Drawn(button->gameObject())) return true;
        // Right to left: the next page.
        Swipe({420, 480}, {120, 480});
        // The page gets time to come to rest before Drawn measures the button again.
        Seconds(0.6f);
    }
    return false;
}

bool Playthrough::OpenLevelFromMap(int level) {
    Frames(10);
    if (!ShowPageOf(level)) return false;
    UILevelItem2* button = LevelButton(level);
    if (!button || !Tap(button->gameObject())) return false;
    // The panel grows in.
    if (!Until([level] { return PreLevelPanelOf(level); }, 3)) return false;
    // Waiting here lets the next tap find the buttons at their final places.
    Seconds(0.8f);
    return true;
}

bool Playthrough::PickPreLevelBooster(int kind) {
    static const char* const kSlots[] = {"ItemColRow", "ItemBomb", "ItemSame"};
    if (kind < 0 || kind > 2) return false;
    // Without a panel the slot is null, and Tap then returns false.
    engine::GameObject* slot = Child(Panel(UIType::LevelInfo), std::string("Content/SpecialItemContainer/") + kSlots[kind]);
    if (!Tap(slot)) return false;
    // The slot shows its tick in place of its count.
    return Until([slot] { return Child(slot, "ImageNumber/ImageGou") && Child(slot, "ImageNumber/ImageGou")->activeSelf(); }, 1);
}

Board* Playthrough::PlayFromPreLevelPanel() {
    engine::GameObject* panel = Panel(UIType::LevelInfo);
    // The board already there, if any, is remembered: when the panel lies over it, the scene is
    // Play and an instance exists before the tap has done anything.
    engine::Ref<engine::GameObject> old;
    if (Board* b = Board::Instance.get()) old = engine::Ref<engine::GameObject>(b->gameObject());
    if (!Tap(Child(panel, "Content/ButtonPlay"))) return nullptr;
    // Behind the loading canvas: a fresh board, also when the pre-level panel lay over a board.
    if (!Until([&old] { return Scene() == "Play" && Board::Instance && Board::Instance->gameObject() != old.get(); }, 5)) return nullptr;
    return WaitForBoard();
}

UIWin* Playthrough::WaitForWinPanel(float seconds) {
    UIWin* win = nullptr;
    if (!Until(
            [&] {
                // The panel is searched for on each pass, as it may not exist when the wait
                // begins.
                win = panelkit::FindInScene<UIWin>();
                return win && win->gameObject()->activeInHierarchy();
            },
            seconds))
        return nullptr;
    // Past the star sequence and the coin count.
    Seconds(2.5f);
    return win;
}

bool Playthrough::NextFromWinPanel(UIWin& win, int nextLevel) {
    if (!Tap(Child(win.gameObject(), "Content/ButtonQuit"))) return false;
    // The map alone is not enough: the pre-level panel of the next level must have opened on it as
    // well.
    if (!Until([nextLevel] { return Scene() == "LevelSelect" && PreLevelPanelOf(nextLevel); }, 6)) return false;
    Seconds(0.8f);
    return true;
}

UIOutOfMove* Playthrough::WaitForOutOfMovesPanel(float seconds) {
    UIOutOfMove* out = nullptr;
    if (!Until(
            [&] {
                out = panelkit::FindInScene<UIOutOfMove>();
                // Finding the panel is not enough either; it must have reached its open phase.
                return out && out->phase() == UIOutOfMove::Phase::Open;
            },
            seconds))
        return nullptr;
    // The slide in.
    Seconds(0.8f);
    return out;
}

bool Playthrough::PauseWithBackKey() {
    PressKey(engine::KeyCode::Escape);
    // PressKey has already stepped four frames, so the panel is looked up just once, and a missing
    // one means that the key did not pause the game.
    UIPause* pause = panelkit::FindInScene<UIPause>();
    if (!pause) return false;
    if (!Until([pause] { return pause->isShow; }, 1)) return false;
    Seconds(0.8f);
    return true;
}

} // namespace testsupport
