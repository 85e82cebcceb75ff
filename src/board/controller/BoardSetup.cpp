// The start of a level on the board: what the board does when the play scene creates it, the
// first-frame build of cells, layers and pieces, the removal of ready-made lines, and the delayed
// starts that follow (the tutorial, and the pre-level boosters with the first cascade).
#include "board/controller/Board.h"
#include "board/controller/BoardArt.h"
#include "board/controller/Booster.h"
#include "board/pieces/Item.h"
#include "board/pieces/Node.h"
#include "board/pieces/SpriteView.h"
#include "data/level/Configure.h"
#include "data/level/LevelLoader.h"
#include "data/player/GameDataManager.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/util/Yielders.h"
#include "sdk/analytics/AnalyticsSink.h"
#include "services/ads/AdmobManager.h"

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"

#include <algorithm>

using engine::GameObject;

// Startup runs in three stages. Awake fills in references the scene left unset and registers the
// names that Invoke looks up later, so it has to come before Start. Start copies the level's
// limits and star scores, builds the cells and pieces, recolours ready-made lines and then arms
// the timers. After its delay StartGame runs a coroutine that spends the picked boosters and ends
// in FindMatches, with or without boosters, which hands control to the normal cascade.
void Board::Awake() {
    Instance.Claim(this, engine::DuplicateRule::StayOut);
    if (!newbieHelpUI) newbieHelpUI = engine::FindObjectOfType<UINewbieHelpView>();
    if (!topUI) topUI = engine::FindObjectOfType<UITopView>();
    if (!targetUI) targetUI = engine::FindObjectOfType<UITargetView>();
    if (!bottomUI) bottomUI = engine::FindObjectOfType<UIBottomView>();
    if (!popupTargetUI) popupTargetUI = engine::FindObjectOfType<UIPopupTargetView>();
    // Invoke and InvokeRepeating find their target by string, so these names must match the ones
    // used in Start letter for letter.
    RegisterInvokable("FindMatches", [this] { FindMatches(); });
    RegisterInvokable("StartGame", [this] { StartGame(); });
    RegisterInvokable("StartNewbieHelp", [this] { StartNewbieHelp(); });
    RegisterInvokable("TimeModeTimer", [this] { TimeModeTimer(); });
    if (!outofmoveUI) outofmoveUI = engine::FindObjectOfType<UIOutOfMoveView>();
    if (!winUI) winUI = engine::FindObjectOfType<UIWinView>();
    if (!pauseUI) pauseUI = engine::FindObjectOfType<UIPauseView>();
    if (!scriptComboAction) scriptComboAction = engine::FindObjectOfType<UIComboView>();
    if (!tipWordUI) tipWordUI = engine::FindObjectOfType<UITipWordView>();
    if (!pMoveTarGet)
        if (GameObject* point = GameObject::Find("pMoveTarGet")) pMoveTarGet = point->transform();
    // A camera set beforehand wins, then the one on the object called uiCameraName, then the main
    // camera. The error appears only when a name was given and led to no camera.
    if (!uiCamera && !uiCameraName.empty()) {
        if (GameObject* holder = GameObject::Find(uiCameraName)) uiCamera = holder->GetComponent<engine::Camera>();
        if (!uiCamera) engine::Log::Error("Board: no camera on \"", uiCameraName, "\"; the tutorial picks through the main camera");
    }
    if (!uiCamera) uiCamera = engine::Camera::main();
    if (AdmobManager::Instance) AdmobManager::Instance->firebase_AnalyticHitScreen();
}

void Board::OnDestroy() {
    Instance.Release(this);
}

void Board::Start() {
    // The booster bar is a scene object of its own, made with the board's scene.
    if (!boosterUI)
        if (GameObject* bar = GameObject::Find("Booster")) boosterUI = bar->GetComponent<Booster>();
    LevelLoader* level = levelLoader();
    // Without a level nothing below runs: no cells are made and no StartGame is scheduled.
    if (!level) {
        engine::Log::Error("Board: no level is loaded; the board stays empty");
        return;
    }
    if (AudioManager::Instance) AudioManager::Instance->PlayBGMGame();
    SetMoveLeft(level->moves);
    timeMode = level->timeMode;
    SetTimeLeft(level->timeTotal);
    iScoreStar1 = level->iTargetScoreStar1;
    iScoreStar2 = level->iTargetScoreStar2;
    iScoreStar3 = level->iTargetScoreStar3;
    // The score to reach is the three-star mark, the same value as iScoreStar3.
    targetScore = level->iTargetScoreStar3;
    SetScore(0);
    MagicChargeNeed = level->magicChargePoint;
    GenerateBoard();
    PreloadLevelArt(*level);
    PreloadLevelEffects(*level);
    InitProperties();
    // Needs the pieces from GenerateBoard, and runs before StartGame is scheduled so that the
    // first cascade does not begin with lines the layout made by chance.
    GenerateNoMatches();
    if (targetUI) targetUI->Init();
    bombPunch = TweenPunchStruct{0.56f, 3};
    bombPower = 1;
    // The first tick comes one second after the start, then one each second. Levels without a time
    // limit never start this timer.
    if (timeMode) InvokeRepeating("TimeModeTimer", 1, 1);
    // The tutorial and the game start are separate timers, so which comes first depends only on
    // the two delay constants.
    if (level->hasHelp) Invoke("StartNewbieHelp", kNewbieHelpDelay);
    Invoke("StartGame", kStartGameDelay);
    if (popupTargetUI) popupTargetUI->Show();
    playingHintAnim = false;
    nextHintTime = engine::Time::time() + hintInterval;
    if (AdmobManager::Instance && engine::Application::internetReachability() != engine::NetworkReachability::NotReachable)
        AdmobManager::Instance->ShowBanner(true);
}

void Board::GenerateBoard() {
    const int rows = Row(), cols = Column();
    nodes.clear();
    nodes.reserve(static_cast<size_t>(rows * cols));
    for (int i = 0; i < rows; ++i) {
        for (int j = 0; j < cols; ++j) {
            // The number in the name is the cell's place in `nodes`, row by row: with 9 columns,
            // row 2 column 3 is 3 + 9 * 2 = 21. Swapping the two loops would break that match.
            GameObject* obj = GameObject::Create("Node " + std::to_string(j + cols * i), transform());
            obj->transform()->SetLocalPosition(NodeLocalPosition(i, j));
            auto* box = obj->AddComponent<engine::BoxCollider2D>();
            box->size = {nodeSize, nodeSize};
            Node* cell = obj->AddComponent<Node>();
            cell->board = this;
            cell->i = i;
            cell->j = j;
            nodes.emplace_back(cell);
            GameObject* blur = GameObject::Create("NodeBlurMask", obj->transform());
            SpriteView::Create("Sprite", Configure::NodeBlurMaskPrefabPath, blur->transform(), 2);
            // The mask starts hidden, and the cell keeps it in goBlur to switch it later.
            blur->SetActive(false);
            cell->goBlur = blur;
        }
    }
    GenerateTileLayer();
    GenerateTileBoard();
    GenerateBar();
    GenerateJellyLayer();
    GenerateFootclothLayer();
    GenerateRoadLayer();
    // When setup has failed by this point the build stops: the cells and the layers above stay,
    // but bears, pieces, oil, locks and exits are not made.
    if (setupFailed_) return;
    GenerateBearLayer();
    GenerateItemLayer();
    GenerateOilLayer();
    GenerateLockLayer();
    GenerateMapExitSprite();
}

void Board::InitProperties() {
    InitFromToData();
    InitCakeData();
    // Emptied first, so that a second call does not list the same Cat targets twice.
    collectableTargets.clear();
    if (LevelLoader* level = levelLoader())
        for (auto& t : level->gameTargetData)
            if (t && t->type == Orvantis::GameTargetType::Cat) collectableTargets.push_back(t);
}

void Board::GenerateNoMatches() {
    // Each pass recolours one piece per group and searches again, because a new colour can
    // complete another line. The pass limit is needed for groups with no random piece: they are
    // never changed and would keep the loop going forever. Groups left at the limit stay on the
    // board.
    auto groups = GetMatches(FindDirection::None, 3);
    for (int pass = 0; pass < kNoMatchesPasses && !groups.empty(); ++pass) {
        // Copy first: recolouring a piece and the next search overwrite the cells' buffers.
        std::vector<std::vector<Item*>> copies;
        copies.reserve(groups.size());
        for (auto* g : groups) copies.push_back(*g);
        for (auto& group : copies) {
            for (Item* piece : group) {
                // Only a piece whose colour the level left to chance may change. In a line of
                // fixed, random, random, the second piece is recoloured and the third is left
                // alone, since one change is enough to try.
                if (piece && piece->IsOriginRandom()) {
                    piece->GenerateColor();
                    break;
                }
            }
        }
        groups = GetMatches(FindDirection::None, 3);
    }
}

void Board::StartGame() { StartCoroutine(StartGameCoroutine()); }

namespace {
// Member pointers let one piece of code serve the three counters. The level number is appended to
// `event`, so the bomb on level 12 reports "USE_BeginItem_Bomb:Level 12". The table's order must
// match kMade in StartGameCoroutine, as both are indexed by the same booster value.
struct PreLevelBooster {
    int (GameDataManager::*owned)() const;
    void (GameDataManager::*setOwned)(int);
    const char* event;
};
// By the value the pre-level panel records: 0 line breaker, 1 bomb, 2 rainbow.
constexpr PreLevelBooster kPreLevelBoosters[] = {
    {&GameDataManager::GameBeforeItemColRowBreaker, &GameDataManager::SetGameBeforeItemColRowBreaker, "USE_BeginItem_ColRow:Level "},
    {&GameDataManager::GameBeforeItemBombBreaker, &GameDataManager::SetGameBeforeItemBombBreaker, "USE_BeginItem_Bomb:Level "},
    {&GameDataManager::GameBeforeItemRainbow, &GameDataManager::SetGameBeforeItemRainbow, "USE_BeginItem_Same:Level "},
};

bool IsHelpCell(const LevelLoader& level, const Node* cell) {
    const CellPos here{cell->i, cell->j};
    if (std::find(level.helpPointsList.begin(), level.helpPointsList.end(), here) != level.helpPointsList.end()) return true;
    // helpMagicPoint counts only when the level has a non-empty helpMagic; otherwise its value
    // would shut out a cell for no reason.
    return level.helpMagic && !level.helpMagic->empty() && level.helpMagicPoint == here;
}
} // namespace

// The pre-level boosters the player took into the level turn random plain pieces (never a
// tutorial cell) into colour-1 specials; then the first cascade starts.
engine::Routine Board::StartGameCoroutine() {
    LevelLoader* level = levelLoader();
    GameDataManager* data = GameDataManager::Instance.get();
    std::vector<engine::Ref<Item>> candidates;
    for (Item* p : GetListItem())
        if (p && p->node && p->IsFruit() && !p->IsBreaker() && !(level && IsHelpCell(*level, p->node.get()))) candidates.emplace_back(p);
    const std::vector<int> picked = data ? data->tempData.magicSelectList : std::vector<int>{};
    // With no boosters the cascade starts at once, without the short wait at the end.
    if (picked.empty()) {
        FindMatches();
        co_return;
    }
    for (int booster : picked) {
        // Destroying an earlier pick may have taken other candidates with it, so dead references
        // are dropped before each draw.
        std::erase_if(candidates, [](const engine::Ref<Item>& p) { return !p; });
        if (candidates.empty()) break;
        // The value indexes two tables of three entries, so it is checked before either is read.
        // An unknown value is skipped and the remaining boosters still apply.
        if (booster < 0 || booster > 2) {
            engine::Log::Error("Board: unknown pre-level booster ", booster);
            continue;
        }
        // Relies on Range leaving out its upper bound: with 4 candidates k is 0 to 3. The list
        // cannot be empty here.
        const size_t k = static_cast<size_t>(engine::Random::Range(0, static_cast<int>(candidates.size())));
        const bool row = engine::Random::Range(0, 2) == 1;
        Item* piece = candidates[k].get();
        static constexpr ItemType kMade[] = {ItemType::Cookie1ColumnBreaker, ItemType::Cookie1BombBreaker, ItemType::CookieRainbow};
        // Only the line breaker uses the coin toss: row when `row` is true, otherwise the column
        // kind from kMade[0].
        piece->SetNext(booster == 0 && row ? ItemType::Cookie1RowBreaker : kMade[booster]);
        const PreLevelBooster& b = kPreLevelBoosters[booster];
        // A booster the pre-level panel's video granted was never owned: nothing to count down.
        if (data && (data->*b.owned)() > 0) (data->*b.setOwned)((data->*b.owned)() - 1);
        sdk::SecondAnalytics::NewDesignEvent(b.event + std::to_string(level ? level->level : 0));
        // The next type has to be set before Destroy, so that the piece leaves its special behind.
        // Erasing it from the candidates keeps a second booster from landing on the same piece.
        piece->Destroy(false, true);
        candidates.erase(candidates.begin() + static_cast<std::ptrdiff_t>(k));
    }
    co_await Yielders::GetWaitForSeconds(0.2f);
    FindMatches();
}

void Board::StartNewbieHelp() {
    inNewbieHelp = true;
    if (newbieHelpUI) newbieHelpUI->Show();
}
