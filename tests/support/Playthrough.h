#pragma once
// The whole game played as a player plays it: taps and keys reach the game through the engine's
// input (the headless queue, or the real window's events), the board's moves come from the bot's
// choice, and game time moves by fixed frames. The play-throughs of the headless engine and of
// the real window share it; only the hands differ.
#include "support/BoardBot.h"

#include "data/player/GameData.h"
#include "engine/GameObject.h"
#include "engine/input/Input.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

class Board;
class UILevelItem2;
class UIOutOfMove;
class UIWin;
enum class UIType;

namespace testsupport {

// A point of the window in pixels from its top left, as a finger or the mouse gives it.
struct WindowPoint {
    int x = 0, y = 0;
};

// What the player's hands do.
class PlayerHands {
public:
    virtual ~PlayerHands() = default;
    virtual void Pointer(engine::Input::PointerEvent::Kind kind, WindowPoint at) = 0;
    virtual void Key(engine::KeyCode key, bool down) = 0;
};

// Through the engine's input queue: the headless backend has no events of its own.
class QueuedHands : public PlayerHands {
public:
    void Pointer(engine::Input::PointerEvent::Kind kind, WindowPoint at) override;
    void Key(engine::KeyCode key, bool down) override;
};

class Playthrough {
public:
    // `frame` steps the engine by one frame of `frameSeconds` of game time.
    Playthrough(PlayerHands& hands, std::function<void()> frame, float frameSeconds);

    void Frames(int n);
    void Seconds(float seconds);
    // Frames until `done` or `seconds` of game time; whether it came.
    bool Until(const std::function<bool()>& done, float seconds);

    // A tap: press and release on one point.
    void Tap(WindowPoint at);
    // Taps the middle of an interface object where it is drawn; false (nothing tapped) when it
    // is not shown or lies off the screen.
    bool Tap(engine::GameObject* object);
    // A finger put down at `from`, moved to `to` over a few frames and lifted there.
    void Swipe(WindowPoint from, WindowPoint to);
    // A key pressed and let go (the back key is Escape).
    void PressKey(engine::KeyCode key);

    // Where an interface object's middle is drawn, when it is shown on the screen.
    static std::optional<WindowPoint> Drawn(engine::GameObject* object);
    static std::string Scene();
    // The object at a child path of an object (nothing when either is missing).
    static engine::GameObject* Child(engine::GameObject* of, const std::string& path);
    // The panel of the registry, when it is open.
    static engine::GameObject* Panel(UIType type);
    // The text at a child path of an object ("<none>" when there is none).
    static std::string TextOf(engine::GameObject* of, const std::string& path);

    // The board of the play scene once it takes input (the level has started): nothing when it
    // did not within `seconds`.
    Board* WaitForBoard(float seconds = 8);
    // Plays the level on the board to its end with the bot (the tutorial's own swaps when it
    // shows); a frozen board ends the run as the bot's watchdog says.
    BotRun PlayToEnd(Board& board, uint32_t seed);
    // The bot on the board, stepping this play-through's frames.
    BoardBot Bot(Board& board);

    // The record in the save file, read by the game's own reader; nothing (with the reason in
    // the test's failure) when it does not read.
    static std::optional<GameData> SavedRecord(const std::filesystem::path& dataFolder);
    // Writes a record where the game keeps it, as an earlier run of the game would have.
    static void WriteRecord(const std::filesystem::path& dataFolder, const GameData& data);
    // A record that won levels 1 .. progress - 1 with the given stars each.
    static GameData RecordWithLevelsWon(int progress, int stars);

    // The game's screens, each step as a player takes it; false when the screen did not come.
    // The start screen's play button: the map.
    bool StartFromStartScreen();
    // On the map's world view: the world's card opens its pages.
    bool OpenWorld(int world);
    // The map's button of `level` (on the page shown), when the map has one.
    static UILevelItem2* LevelButton(int level);
    // Swipes the map's pages on until the button of `level` is on the screen.
    bool ShowPageOf(int level);
    // The level's button on the map's page (the page swiped to first): its pre-level panel.
    bool OpenLevelFromMap(int level);
    // The pre-level panel of `level` is open (its number shown).
    static bool PreLevelPanelOf(int level);
    // A pre-level booster slot (0 line breaker, 1 bomb, 2 rainbow) of the open pre-level panel.
    bool PickPreLevelBooster(int kind);
    // The open pre-level panel's play button: the level's board, once it takes input.
    Board* PlayFromPreLevelPanel();
    // The win panel, once it has opened and its stars have shown.
    UIWin* WaitForWinPanel(float seconds = 30);
    // The win panel's next button: the map, with the next level's pre-level panel.
    bool NextFromWinPanel(UIWin& win, int nextLevel);
    // The out-of-moves panel, once it has slid in.
    UIOutOfMove* WaitForOutOfMovesPanel(float seconds = 30);
    bool PauseWithBackKey();

    // What one run of the game keeps in memory from scene to scene (the hand-over flags of the
    // scenes, the event bus's listeners) forgotten, as a new launch of the program has it.
    static void ForgetTheRun();

    float frameSeconds() const { return frame_; }

private:
    PlayerHands& hands_;
    std::function<void()> step_;
    float frame_;
};

} // namespace testsupport
