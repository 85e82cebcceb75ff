// The start of a level on the board: what the board does when the play scene creates it, the
// first-frame build of cells, layers and pieces, the removal of ready-made lines, and the delayed
// starts that follow.
#include "board/controller/Board.h"
#include "board/controller/BoardArt.h"
#include "board/pieces/Item.h"
#include "board/pieces/Node.h"
#include "board/pieces/SpriteView.h"
#include "data/level/Configure.h"
#include "data/level/LevelLoader.h"
#include "foundation/audio/AudioManager.h"
#include "services/ads/AdmobManager.h"

#include "engine/Application.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/physics/Collider2D.h"

using engine::GameObject;

void Board::Awake() {
    Instance.Claim(this, engine::DuplicateRule::StayOut);
    if (!newbieHelpUI) newbieHelpUI = engine::FindObjectOfType<UINewbieHelpView>();
    if (!topUI) topUI = engine::FindObjectOfType<UITopView>();
    if (!targetUI) targetUI = engine::FindObjectOfType<UITargetView>();
    if (!bottomUI) bottomUI = engine::FindObjectOfType<UIBottomView>();
    if (!popupTargetUI) popupTargetUI = engine::FindObjectOfType<UIPopupTargetView>();
    RegisterInvokable("FindMatches", [this] { FindMatches(); });
    RegisterInvokable("StartGame", [this] { StartGame(); });
    RegisterInvokable("StartNewbieHelp", [this] { StartNewbieHelp(); });
    RegisterInvokable("TimeModeTimer", [this] { TimeModeTimer(); });
    if (!outofmoveUI) outofmoveUI = engine::FindObjectOfType<UIOutOfMoveView>();
    if (!winUI) winUI = engine::FindObjectOfType<UIWinView>();
    if (!pauseUI) pauseUI = engine::FindObjectOfType<UIPauseView>();
    if (!scriptComboAction) scriptComboAction = engine::FindObjectOfType<UIComboView>();
    if (AdmobManager::Instance) AdmobManager::Instance->firebase_AnalyticHitScreen();
}

void Board::OnDestroy() {
    Instance.Release(this);
}

void Board::Start() {
    LevelLoader* level = levelLoader();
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
    targetScore = level->iTargetScoreStar3;
    SetScore(0);
    MagicChargeNeed = level->magicChargePoint;
    GenerateBoard();
    PreloadLevelArt(*level);
    PreloadLevelEffects(*level);
    InitProperties();
    GenerateNoMatches();
    if (targetUI) targetUI->Init();
    bombPunch = TweenPunchStruct{0.56f, 3};
    bombPower = 1;
    if (timeMode) InvokeRepeating("TimeModeTimer", 1, 1);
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
    collectableTargets.clear();
    if (LevelLoader* level = levelLoader())
        for (auto& t : level->gameTargetData)
            if (t && t->type == Orvantis::GameTargetType::Cat) collectableTargets.push_back(t);
}

void Board::GenerateNoMatches() {
    auto groups = GetMatches(FindDirection::None, 3);
    for (int pass = 0; pass < kNoMatchesPasses && !groups.empty(); ++pass) {
        // Copy first: recolouring a piece and the next search overwrite the cells' buffers.
        std::vector<std::vector<Item*>> copies;
        copies.reserve(groups.size());
        for (auto* g : groups) copies.push_back(*g);
        for (auto& group : copies) {
            for (Item* piece : group) {
                if (piece && piece->IsOriginRandom()) {
                    piece->GenerateColor();
                    break;
                }
            }
        }
        groups = GetMatches(FindDirection::None, 3);
    }
}

void Board::StartGame() {
    // The pre-level boosters are placed here once the destruction pipeline can turn a piece into
    // its special; until then the first cascade starts at once.
    FindMatches();
}

void Board::StartNewbieHelp() {
    inNewbieHelp = true;
    if (newbieHelpUI) newbieHelpUI->Show();
}
