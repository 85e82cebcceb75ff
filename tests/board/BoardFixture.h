#pragma once
// A headless play scene for board tests: the level holder, recording stand-ins for the screens the
// board talks to, and the board itself, built from a shipped or a fixture level.
#include "board/controller/Board.h"
#include "board/controller/BoardViews.h"
#include "board/pieces/Item.h"
#include "board/pieces/Node.h"
#include "board/pieces/Overlays.h"
#include "data/level/LevelLoader.h"
#include "support/EngineFixture.h"

#include "engine/Resources.h"
#include "engine/input/Input.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace boardtest {

struct FakeTop : UITopView {
    std::vector<int> scores;
    std::vector<float> percents;
    std::vector<int> times;
    int decreased = 0;
    std::vector<int> increased;
    int coinShows = 0, coins = 0;
    engine::Vector3 coinAt{6, 12, 0};
    void UpdateScoreAmount(int s) override { scores.push_back(s); }
    void SetPercent(float p) override { percents.push_back(p); }
    void DecreaseMoves() override { ++decreased; }
    void IncreaseMoves(int n) override { increased.push_back(n); }
    void UpdateTime(int t) override { times.push_back(t); }
    void ShowCoin() override { ++coinShows; }
    engine::Vector3 GetCoinUIPosition() const override { return coinAt; }
    void CollectCoin() override { ++coins; }
    // A purse of 20 before the bonus coins.
    int CoinCount() const override { return 20 + coins; }
};
// The target list: its shown count per target starts at the level's amount and falls as markers
// land; rows lie 7.5 units above the board's centre.
struct FakeTarget : UITargetView {
    int inits = 0, redraws = 0;
    std::map<const GameTarget*, int> landed;
    engine::Vector3 rowAt{0, 7.5f, 0};
    void Init() override { ++inits; }
    void UpdateTargetAmount() override { ++redraws; }
    void UpdateTargetAmount(const GameTarget& t) override { ++landed[&t]; }
    engine::Vector3 GetTargetItemPosition(const GameTarget&) const override { return rowAt; }
};
struct FakeTipWord : UITipWordView {
    std::vector<std::string> words;
    void Show(const std::string& path, float) override { words.push_back(path); }
};
struct FakeBottom : UIBottomView {
    int hits = 0, coinTips = 0;
    std::vector<GiftBoxView*> giftboxes;
    engine::Vector3 meterAt{-4, -9, 0};
    void OnHit() override { ++hits; }
    engine::Vector3 EffectCenter() const override { return {0, -9, 0}; }
    void SetGiftbox(GiftBoxView* box) override { giftboxes.push_back(box); }
    void ShowCoinTip() override { ++coinTips; }
    engine::Vector3 MagicToolProgressPosition() const override { return meterAt; }
};
struct FakePopup : UIPopupTargetView {
    std::vector<float> shownAt;
    void Show() override;
};
struct FakeHelp : UINewbieHelpView {
    std::vector<float> shownAt;
    std::vector<bool> closes;
    bool multiStep = false;
    int nextSteps = 0;
    void Show() override;
    void Close(bool deactivate) override { closes.push_back(deactivate); }
    bool CheckMultiStep() override { return multiStep; }
    void setNextStep2() override { ++nextSteps; }
    int helpSteps = 0;
    void NextHelpStep() override {
        ++helpSteps;
        clickedMagic = true;
    }
};
struct FakeOutOfMove : UIOutOfMoveView {
    int shown = 0, noMoreTime = 0;
    void Show() override { ++shown; }
    void ShowNoMoreTime() override { ++noMoreTime; }
};
struct FakeWin : UIWinView {
    int shown = 0;
    void Show() override { ++shown; }
};
struct FakePause : UIPauseView {
    int shown = 0;
    void Show() override {
        ++shown;
        isShow = true;
    }
};

// Five colours in every row, so that moving one piece by one cell lines up nothing; the rainbow
// gives the possible-move check a move, so no reshuffle follows.
inline const std::vector<std::string> kLatinRows = {"12345", "34561", "56123", "12345", "3456R"};

// Counts the "UI_Refresh" broadcasts while it lives.
struct RefreshCounter : engine::Behaviour {
    int count = 0;
    void Awake() override;
    void OnDestroy() override;
    void On() { ++count; }
};

// An overlay of `type` on a cell (the caller hangs it on the cell's field).
template <class T> T* AddOverlay(Node* cell, decltype(T::type) type) {
    T* o = engine::GameObject::Create("overlay", cell->transform())->AddComponent<T>();
    o->type = type;
    return o;
}

// A target of the level of `type` (colour 0) with `amount` to go.
GameTargetPtr AddTarget(LevelLoader* level, Orvantis::GameTargetType type, int amount);
// No cell spawns: emptied cells stay empty.
void NoRefill(Board* b);

struct BoardShape {
    const char* name;
    int rows, columns, colours, moves;
    bool jelly;
};

// The text of a level of `rows` x `columns` cells of random pieces (jelly under all of them when
// `jelly`).
std::string LevelOf(const BoardShape& b);

class BoardTest : public testsupport::EngineFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Loads level `n` (fixture levels are numbered from 900) and builds its board; the board's
    // first frame runs.
    Board* BuildLevel(int n);
    // Loads level `n` into the holder without building a board.
    bool LoadLevel(int n);
    // A board object that has not had its first frame (for the bags and the properties).
    Board* MakeBoard();
    // Builds a board from one string per row: '1'..'6' a plain piece of that colour, '*' a random
    // one, 'A'..'E' a stone of 1..5 layers, 'R' the rainbow, '#' no cell. `screen` and `config` are
    // added to the level's [screen] and [config] sections; `targets`, when given, replaces the
    // level's own target keys. The level's own first cascade is cancelled: the tests start every
    // cascade themselves.
    Board* BuildGrid(const std::vector<std::string>& rows, const std::string& screen = "", const std::string& config = "",
                     int colors = 5, int moves = 20, const std::string& targets = "");
    // BuildGrid with six colours and no refill: the board stays as the test leaves it.
    void BuildStill(const std::vector<std::string>& rows = kLatinRows);
    // Removes the piece of a cell; the cell stays empty.
    void Empty(int i, int j);
    // Replaces the piece at a cell by one of `kind` (its first frame runs).
    Item* Place(int i, int j, ItemType kind);
    // Steps until the board is still (false after `seconds`).
    bool SettleBoard(float seconds = 20);
    // Steps until `done` holds (false after `seconds`).
    bool StepUntil(const std::function<bool()>& done, float seconds);
    // Presses at a cell's piece and drags by (dCol, dRow) cells through the engine's input, then
    // releases.
    void DragCell(int i, int j, int dRow, int dCol);
    // Presses at a cell and releases there, through the engine's input.
    void PressCell(int i, int j);
    // Presses a key for one frame and releases it.
    void PressKey(engine::KeyCode key);
    // The app settings with the developer setting on (R, the up arrow and Space work).
    static void EnableDeveloperKeys();

    LevelLoader* level() const { return LevelLoader::Instance.get(); }
    Node* Cell(int i, int j) const { return board->GetNode(i, j); }
    size_t Order(int i, int j) const { return static_cast<size_t>(level()->Order(i, j)); }

    Board* board = nullptr;
    FakeTop* top = nullptr;
    FakeTarget* targets = nullptr;
    FakeBottom* bottom = nullptr;
    FakePopup* popup = nullptr;
    FakeHelp* help = nullptr;
    FakeOutOfMove* outOfMove = nullptr;
    FakeWin* win = nullptr;
    FakePause* pause = nullptr;
    FakeTipWord* words = nullptr;
};

// An n x n grid of four colours with no line of three anywhere and a move at every piece.
std::vector<std::string> NoLineGrid(int n);

} // namespace boardtest
