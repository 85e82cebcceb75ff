#include "board/BoardFixture.h"

#include "engine/Time.h"

namespace boardtest {

void FakePopup::Show() { shownAt.push_back(engine::Time::time()); }
void FakeHelp::Show() { shownAt.push_back(engine::Time::time()); }

void BoardTest::SetUp() {
    EngineFixture::SetUp();
    engine::Resources::AddSearchFolder(std::string(TEST_FIXTURES_DIR) + "/board");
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

} // namespace boardtest
