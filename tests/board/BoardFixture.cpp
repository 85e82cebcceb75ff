/*
 * Builds boards for tests from short text grids and drives them with simulated input. BuildGrid
 * writes a level file, BuildLevel loads it through the LevelLoader made in SetUp and creates the
 * Board, and the result stays in the board member that the cell and input helpers use. A board
 * therefore has to be built before any of those helpers is called. Time moves only through Step,
 * so queued input and destroyed or generated items take effect as the helpers step the engine.
 */
#include "board/BoardFixture.h"
#include "board/controller/Tile.h"
#include "data/settings/ConfigureGame.h"
#include "foundation/events/Messenger.h"

#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"

#include <sstream>

namespace boardtest {

// The returned pointer shares the object in the level's list, so a test sees the changes the game
// makes to it.
GameTargetPtr AddTarget(LevelLoader* level, Orvantis::GameTargetType type, int amount) {
    auto t = std::make_shared<GameTarget>(type, 0, amount, "");
    level->gameTargetData.push_back(t);
    return t;
}

// Turns off the spawners so that emptied cells are not refilled with new items. It covers only the
// tiles present at the time of the call.
void NoRefill(Board* b) {
    for (auto& cell : b->nodes)
        if (cell->tile) cell->tile->IsSpawner = false;
}

void RefreshCounter::Awake() { Messenger::AddListener("UI_Refresh", Callback::Of(this, &RefreshCounter::On)); }
// Must mirror Awake with the same event and method, or Messenger would keep a callback to a
// destroyed counter.
void RefreshCounter::OnDestroy() { Messenger::RemoveListener("UI_Refresh", Callback::Of(this, &RefreshCounter::On)); }

void FakePopup::Show() { shownAt.push_back(engine::Time::time()); }
void FakeHelp::Show() { shownAt.push_back(engine::Time::time()); }

void BoardTest::SetUp() {
    EngineFixture::SetUp();
    engine::Resources::AddSearchFolder(std::string(TEST_FIXTURES_DIR) + "/board");
    // The loader has to exist before LoadLevel, which reaches it through level().
    engine::GameObject::Create("LevelLoader")->AddComponent<LevelLoader>();
    engine::GameObject* screens = engine::GameObject::Create("Screens");
    top = screens->AddComponent<FakeTop>();
    targets = screens->AddComponent<FakeTarget>();
    bottom = screens->AddComponent<FakeBottom>();
    popup = screens->AddComponent<FakePopup>();
    help = screens->AddComponent<FakeHelp>();
    outOfMove = screens->AddComponent<FakeOutOfMove>();
    win = screens->AddComponent<FakeWin>();
    pause = screens->AddComponent<FakePause>();
    words = screens->AddComponent<FakeTipWord>();
}

void BoardTest::TearDown() {
    board = nullptr;
    EngineFixture::TearDown();
    engine::Resources::ClearSearchFolders();
}

bool BoardTest::LoadLevel(int n) { return level()->LoadLevel(n, false); }

Board* BoardTest::MakeBoard() {
    board = engine::GameObject::Create("Board")->AddComponent<Board>();
    return board;
}

Board* BoardTest::BuildLevel(int n) {
    if (!LoadLevel(n)) return nullptr;
    MakeBoard();
    Step(1);
    return board;
}

Board* BoardTest::BuildGrid(const std::vector<std::string>& rows, const std::string& screen, const std::string& config,
                            int colors, int moves, const std::string& targets) {
    // The width comes from the first row, and each row is read up to that width, so no row may be
    // shorter.
    const size_t n = rows.size(), m = rows.empty() ? 0 : rows[0].size();
    std::ostringstream map, sym;
    for (const auto& r : rows) {
        for (size_t c = 0; c < m; ++c) {
            const char ch = r[c];
            map << (c ? "," : "") << (ch == '#' ? "0" : "1");
            std::string code = "*";
            // Digits shift down by one, so '3' is written as "2". The row "1#R" becomes "1,0,1" in
            // the map and "0,*,8" in the symbols: '#' is a hole in the map, and a character with
            // no code of its own leaves "*".
            if (ch >= '1' && ch <= '6') code = std::string(1, static_cast<char>(ch - 1));
            else if (ch >= 'A' && ch <= 'E') code = std::string(1, ch);
            else if (ch == 'R') code = "8";
            sym << (c ? "," : "") << code;
        }
        map << "\n";
        sym << "\n";
    }
    std::ostringstream text;
    // Each section is closed by a repeat of its opening tag. The screen and config arguments go in
    // just before their closing tags, so they can add whole sections or settings. Empty targets
    // give a goal of 10 for target_s0.
    text << "[screen]\n[map]\n" << map.str() << "[map]\n[symbol]\n" << sym.str() << "[symbol]\n" << screen << "[screen]\n"
         << "[config]\n[row_count]" << n << "[row_count]\n[column_count]" << m << "[column_count]\n[color_count]" << colors
         << "[color_count]\n[moves_total]" << moves << "[moves_total]\n" << config << "[config]\n"
         << "[target]\n" << (targets.empty() ? "[target_s0]10[target_s0]\n" : targets)
         << "[target_score_star1]100[target_score_star1]\n"
         << "[target_score_star2]200[target_score_star2]\n[target_score_star3]300[target_score_star3]\n[target]\n";
    // The number in the file name must match the one passed to BuildLevel, and each call
    // overwrites the level before it.
    WriteResource("Levels/Screens/level_001_950.txt", text.str());
    if (!BuildLevel(950)) return nullptr;
    // The tests start every cascade themselves.
    board->CancelInvoke("StartGame");
    return board;
}

// ASSERT_TRUE needs a void function, so the board is reached through the member. A failed
// assertion leaves only this function, not the test that called it.
void BoardTest::BuildStill(const std::vector<std::string>& rows) {
    ASSERT_TRUE(BuildGrid(rows, "", "", 6, 20));
    NoRefill(board);
}

void BoardTest::Empty(int i, int j) {
    Node* cell = Cell(i, j);
    if (Item* old = cell->item()) engine::Destroy(old->gameObject());
    // The cell's pointer is cleared as well, so that it does not go on naming the destroyed item.
    cell->SetItem(nullptr);
}

Item* BoardTest::Place(int i, int j, ItemType kind) {
    Empty(i, j);
    Node* cell = Cell(i, j);
    cell->GenerateItem(kind);
    Step(1);
    return cell->item();
}

// The test comes before the step, so a board already at rest is not advanced. The last check
// covers the final step, which the loop itself would not look at.
bool BoardTest::SettleBoard(float seconds) {
    for (float t = 0; t < seconds; t += kStep) {
        if (board->IsBoardStill()) return true;
        Step(1);
    }
    return board->IsBoardStill();
}

void BoardTest::DragCell(int i, int j, int dRow, int dCol) {
    const engine::CameraView view = engine::Camera::MainView();
    const engine::Vector3 at = Cell(i, j)->transform()->position();
    // The distance between neighbouring cells in world units: nodeSize 2 at scale 0.5 gives 1, and
    // the drag then ends 0.6 away. Rows count downwards while world y points up, hence the minus
    // on dRow.
    const float pitch = board->nodeSize * board->transform()->lossyScale().x;
    const engine::Vector3 a = view.WorldToScreen(at);
    const engine::Vector3 b = view.WorldToScreen(at + engine::Vector3(dCol * pitch * 0.6f, -dRow * pitch * 0.6f, 0));
    engine::Input::QueueMouseMove({a.x, a.y});
    engine::Input::QueueMouseButton(0, true, {a.x, a.y});
    // The press gets a step of its own before the pointer moves, so the game sees a press on the
    // cell and then a drag.
    Step(1);
    engine::Input::QueueMouseMove({b.x, b.y});
    Step(2);
    engine::Input::QueueMouseButton(0, false, {b.x, b.y});
    Step(1);
}

bool BoardTest::StepUntil(const std::function<bool()>& done, float seconds) {
    for (float t = 0; t < seconds; t += kStep) {
        if (done()) return true;
        Step(1);
    }
    return done();
}

// Press and release are queued in separate steps; within one step the game might never see the
// button held.
void BoardTest::PressCell(int i, int j) {
    const engine::Vector3 at = engine::Camera::MainView().WorldToScreen(Cell(i, j)->transform()->position());
    engine::Input::QueueMouseMove({at.x, at.y});
    engine::Input::QueueMouseButton(0, true, {at.x, at.y});
    Step(1);
    engine::Input::QueueMouseButton(0, false, {at.x, at.y});
    Step(1);
}

void BoardTest::PressKey(engine::KeyCode key) {
    engine::Input::QueueKey(key, true);
    Step(1);
    engine::Input::QueueKey(key, false);
    Step(1);
}

void BoardTest::EnableDeveloperKeys() {
    if (!ConfigureGame::Instance) engine::GameObject::Create("ConfigureGame")->AddComponent<ConfigureGame>();
    // Instance is dereferenced right after the component is added, so ConfigureGame must set it
    // while being added.
    ConfigureGame::Instance->bEnableDeveloperPanel = true;
}

// Neighbours in a row differ by 1 and in a column by 2, modulo 4, so no two touching cells are
// equal and no line can form. For n = 4 the rows are "1234", "3412", "1234", "3412".
std::vector<std::string> NoLineGrid(int n) {
    std::vector<std::string> rows;
    for (int i = 0; i < n; ++i) {
        std::string r;
        for (int j = 0; j < n; ++j) r += static_cast<char>('1' + (2 * i + j) % 4);
        rows.push_back(r);
    }
    return rows;
}

// Every cell is open and has the symbol "*". Jelly rows are written without commas, so three
// columns give "111" beside "1,1,1" in the map. With jelly the goal is to clean it; otherwise it
// is 30 for target_s0.
std::string LevelOf(const BoardShape& b) {
    std::ostringstream map, symbol, jelly;
    for (int i = 0; i < b.rows; ++i) {
        for (int j = 0; j < b.columns; ++j) {
            map << (j ? "," : "") << "1";
            symbol << (j ? "," : "") << "*";
            jelly << "1";
        }
        map << "\n";
        symbol << "\n";
        jelly << "\n";
    }
    std::ostringstream t;
    t << "[screen]\n[map]\n" << map.str() << "[map]\n[symbol]\n" << symbol.str() << "[symbol]\n";
    if (b.jelly) t << "[jelly]\n" << jelly.str() << "[jelly]\n";
    t << "[screen]\n[config]\n[row_count]" << b.rows << "[row_count]\n[column_count]" << b.columns << "[column_count]\n[color_count]"
      << b.colours << "[color_count]\n[moves_total]" << b.moves << "[moves_total]\n[config]\n[target]\n"
      << (b.jelly ? "[clean_jelly]true[clean_jelly]\n" : "[target_s0]30[target_s0]\n")
      << "[target_score_star1]100[target_score_star1]\n[target_score_star2]200[target_score_star2]\n"
      << "[target_score_star3]300[target_score_star3]\n[target]\n";
    return t.str();
}

} // namespace boardtest
