#pragma once
// The controller of one level: exactly one lives in the play scene. It builds the cells and pieces
// from the level model, holds the board's state that pieces, cells and panels read and write
// directly, addresses the cells, and is the single entry into the cascade.
#include "board/BoardTypes.h"
#include "board/controller/BoardViews.h"
#include "data/level/GameTarget.h"
#include "data/level/LevelTypes.h"

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/SingleInstance.h"

#include <map>
#include <string>
#include <vector>

class Item;
class Node;
class LevelLoader;

// Punch parameters of a tween.
struct PunchParams {
    float duration = 0.35f;
    int vibrato = 10;
    float elasticity = 1;
    bool snapping = false;
    float randomness = 0;
    float strength = 1;
};

class Board : public engine::Behaviour {
public:
    // A later board stays out of the slot while the first one lives.
    static inline engine::SingleInstance<Board> Instance;

    // Scene references (the screens); found in the scene when not set.
    engine::Ref<UITopView> topUI;
    engine::Ref<UITargetView> targetUI;
    engine::Ref<UIBottomView> bottomUI;
    engine::Ref<UIPopupTargetView> popupTargetUI;
    engine::Ref<UINewbieHelpView> newbieHelpUI;

    // Cells and board content.
    std::vector<engine::Ref<Node>> nodes;
    InsertionOrderedMap<engine::Ref<Node>, engine::Ref<Node>> fromToNodeDict;
    InsertionOrderedMap<engine::Ref<Node>, std::vector<engine::Ref<Node>>> dictMultipleNodeFromTo;
    bool multiFromTo = false;
    std::map<int, Cake> cakeIndexDict;
    int cakeWaitForDestroyIndex = -1;
    std::vector<std::vector<engine::Ref<Node>>> roads;
    std::vector<engine::Ref<Item>> roadMoveItemList;
    int roadMoveItemCount = 0;
    std::vector<engine::Ref<engine::GameObject>> map_exit_symbols;
    std::vector<engine::Ref<Item>> hintItems;
    std::vector<engine::Ref<Item>> changeItemsList;
    std::vector<engine::Ref<Item>> sameColorList;
    std::vector<std::pair<engine::Ref<Item>, engine::Ref<engine::GameObject>>> dictEffectItem;
    std::vector<engine::Ref<Item>> butterflyFlyingToList;
    std::vector<engine::Ref<engine::GameObject>> listFlyingCollectableItem;
    std::vector<engine::Ref<engine::GameObject>> collectingItemGoList;
    std::vector<engine::Ref<Item>> canChangeTypeCookieItem;
    std::vector<engine::Ref<Node>> factoryNodes;
    std::vector<engine::Ref<Node>> factoryProduceNodeList;
    std::map<int, engine::Ref<Item>> dictOrderItem;
    std::map<int, engine::Ref<Node>> dictOrderNode;
    std::vector<GameTargetPtr> collectableTargets;
    std::vector<GameTargetPtr>* gameTargets = nullptr;
    std::vector<ItemType> coconut1Types{ItemType::Coconut1Layer};
    std::vector<ItemType> coconutTypes{ItemType::Coconut1Layer, ItemType::Coconut2Layer, ItemType::Coconut3Layer};
    std::vector<ItemType> catTypes{ItemType::Cat1, ItemType::Cat2};
    std::vector<ItemType> collectableGenerateTypes;
    std::vector<ItemType> itemTypeGenerateRatioBounusList{ItemType::Cookie1, ItemType::Cookie2, ItemType::Cookie3,
                                                         ItemType::Cookie4, ItemType::Cookie5, ItemType::Cookie6};

    // Level progress.
    int moveLeft = 0;
    bool timeMode = false;
    bool stopTimer = false;
    int targetScore = 100;
    int iScoreStar1 = 0;
    int iScoreStar2 = 0;
    int iScoreStar3 = 0;
    int star = 0;
    int MagicChargeNeed = 200;
    GameState state = GameState::WaitUserSwap;
    int matchCount = 0;
    bool findMatchesCauseBySwap = false;
    int giftboxCounter = 2;
    int iGiftboxCounterTmp = 2;
    bool generatedGiftbox = false;
    bool destroyedChocolate = false;
    bool canRoadMove = false;
    bool canMoveMonster = false;
    bool alreadyAnalyticsLevelFailed = false;
    bool inNewbieHelp = false;

    // Turn gates and counters.
    std::vector<engine::Ref<Item>> listDestroyingItem;
    std::vector<engine::Ref<Item>> DroppingItemList;
    bool inBreakerEffect = false;
    bool inBigCross = false;

    // Timers of the frame.
    float checkMissionResultTimer = 0;

    // Tuning read by pieces and effects.
    float nodeSize = 2;
    float speed = 8;
    float gravity = 4;
    float itemArriveDistance = 0.05f;
    PunchParams itemDropPunchPosition{0.35f, 10};
    PunchParams itemDropPunchScale{0.35f, 10};
    float waitTime = 0.3f;
    float waitTime02 = 0.7f;
    float waitTime04 = 0.15f;
    float shotTime = 0.01f;
    float bombDestroyAfterTime = 0.7f;
    float breakerDestroyBeforeTime = 0.05f;
    float fxWaitTime_effect_xiaochu_hengshuxiao_top = 0.45f;
    float rainbowDestroyDelay = 0.6f;
    float rainbowDestroyDelay2 = 0.6f;
    float bombPower = 1;
    PunchParams bombPunch{0.39f, 3};

    static constexpr float kStartGameDelay = 2.2f;
    static constexpr float kNewbieHelpDelay = 2.6f;
    static constexpr int kNoMatchesPasses = 100;

    Board();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Configure(const nlohmann::json& settings) override;

    // Properties.
    int score() const { return _score; }
    void SetScore(int value);
    bool swapLock() const { return _swapLock; }
    void SetSwapLock(bool value) { _swapLock = value; }
    int MoveLeft() const { return moveLeft; }
    void SetMoveLeft(int value);
    int TimeLeft() const { return timeLeft; }
    void SetTimeLeft(int value);
    int ChargePoint() const { return chargePoint; }
    void SetChargePoint(int value);
    bool TimeBombTimeOver() const { return timeBombTimeOver; }
    void SetTimeBombTimeOver(bool value) { timeBombTimeOver = value; }
    int FlyingItem() const { return flyingItem; }
    void SetFlyingItem(int value);
    int DestroyingItem();
    int DroppingItem();
    int Row() const;
    int Column() const;
    LevelLoader* levelLoader() const;
    bool inRainbowDestroy() const { return _inRainbowDestroy; }
    bool inMagicCharging() const { return _inMagicCharging; }

    // Cell addressing.
    Node* GetNode(int row, int column) const;
    int NodeOrder(int i, int j) const;
    engine::Vector3 NodeLocalPosition(int i, int j) const;

    // The single entry into the cascade: nothing while a board-wide wave runs; otherwise locks
    // swapping and starts one cascade run. Also run by name ("FindMatches").
    void FindMatches();
    // Cascade runs started so far (each call that got past the wave gate).
    int cascadeRunsStarted() const { return cascadeRuns_; }

    bool IsAllTargetComplete() const;
    bool IsTargetsComplete();
    void AddScore(int addAmount);
    void DecreaseMoveLeft();
    // Keeps the better of the stored and the board's `star` for the current level in the player
    // record; the stars a win adds also go toward the star chest.
    void WriteLevelStarToData();
    // The instant win (the developer panel's pass button): the timer stops, the level is won
    // with three stars and the win panel opens.
    void OneKeyPassGame();

    // Refill bags.
    const std::vector<ItemType>& ItemTypeGenerateRatioList();
    const std::vector<ItemType>& ItemTypeGenerateRatioEggList();

    // Set-up.
    void GenerateBoard();
    void InitProperties();
    void GenerateNoMatches();
    void StartGame();
    void StartNewbieHelp();
    // Every group of at least `matches` pieces, once for each cell that finds it; the groups are
    // the cells' own buffers.
    std::vector<const std::vector<Item*>*> GetMatches(FindDirection direction, int matches);

    // Layers, in the order set-up runs them.
    void GenerateTileLayer();
    void GenerateTileBoard();
    void GenerateBar();
    void GenerateJellyLayer();
    void GenerateFootclothLayer();
    void GenerateRoadLayer();
    void GenerateBearLayer();
    void GenerateItemLayer();
    void GenerateMovableOilLayer();
    void GenerateOilLayer();
    void GenerateLockLayer();
    void GenerateMapExitSprite();
    void InitFromToData();
    void InitCakeData();
    void LockItemsInRoad();

    // The set-up stopped at a layer that could not be built (a broken road).
    bool setupFailed() const { return setupFailed_; }

private:
    bool HasTarget(Orvantis::GameTargetType t) const;
    engine::GameObject* MakeLayerObject(Node* cell, const std::string& path, const std::string& name, int order);
    void StartPortalEffect(Node* cell, const std::string& path, float y);
    engine::Routine DestroyMatches();
    engine::Routine ExitMarkerLoop(engine::Ref<engine::GameObject> marker);

    int _score = 0;
    bool _swapLock = false;
    int timeLeft = 0;
    int chargePoint = 0;
    bool timeBombTimeOver = false;
    int flyingItem = 0;
    bool _inRainbowDestroy = false;
    bool _inMagicCharging = false;
    float fBonusTimeCount = 0;
    float timeLastShowComboWord = 0;
    float lastNoMatchTime = 0;
    int hintCall = 0;
    float CheckMissionResultInterval = 2;
    float timerCollectCollectable = 0;
    float intervalCollectCollectable = 0.6f;
    float clickTime = 0;
    float clickInterval = 0.39f;
    engine::Ref<Item> previourClickItem;
    float nextHintTime = 0;
    float hintInterval = 9;
    float hintDelay = 3;
    bool playingHintAnim = false;
    bool inShakeAnim = false;
    float rainbowMoveUpTime = 0.25f;
    PunchParams itemShakePosition{0.6f, 12, 1, false, 0, 0.12f};
    engine::Vector3 bearScale{0.325f, 0.17f, 0};
    std::vector<ItemType> itemTypeGenerateRatioList;
    bool ratioListBuilt_ = false;
    std::vector<ItemType> itemTypeGenerateRatioEggList;
    bool eggListBuilt_ = false;
    int cascadeRuns_ = 0;
    bool setupFailed_ = false;
};
