#pragma once
// The controller of one level: exactly one lives in the play scene. It builds the cells and pieces
// from the level model, holds the board's state that pieces, cells and panels read and write
// directly, addresses the cells, runs the turn (the cascade and its end, falls and refills, the
// match groups, obstacle reactions, blasts hosted for pieces), takes the player's input and checks
// the level's result. Each concern lives in its own BoardXxx.cpp.
#include "board/BoardTypes.h"
#include "board/controller/BoardViews.h"
#include "data/level/GameTarget.h"
#include "data/level/LevelLoader.h"
#include "data/level/LevelTypes.h"
#include "foundation/util/Util.h"

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/SingleInstance.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Camera;
}

class Booster;
class Item;
class Node;
class LevelLoader;
class Jelly;
class Lock;
class Oil;

// Punch parameters of a tween.
using PunchParams = TweenPunchStruct;

// The groups one match pass collected: five in line, L/T, four in line, plain. The inner lists
// keep their storage from pass to pass.
struct MatchGroups {
    struct Kind {
        std::vector<std::vector<Item*>> lists;
        size_t count = 0;
        void Clear() { count = 0; }
        std::vector<Item*>& Add();
        auto begin() const { return lists.begin(); }
        auto end() const { return lists.begin() + static_cast<std::ptrdiff_t>(count); }
        bool empty() const { return count == 0; }
    };
    Kind rainbow, bomb, colRow, normal;
    void Clear() { rainbow.Clear(), bomb.Clear(), colRow.Clear(), normal.Clear(); }
    bool Any() const { return !rainbow.empty() || !bomb.empty() || !colRow.empty() || !normal.empty(); }
    bool AnySpecial() const { return !rainbow.empty() || !bomb.empty() || !colRow.empty(); }
};

// Live copies of the board's turn sequences. Each copy holds a token for its whole life, so a copy
// that ends early (its host destroyed, a stop) is never counted again.
struct TurnSequences {
    int cascades = 0;      // DestroyMatches copies
    int afterDrops = 0;    // landing re-scans still waiting or running
    int afterSwitches = 0;
    int blasts = 0;        // blasts and other board-hosted effects that end in a match pass
    class Token {
    public:
        Token(std::shared_ptr<TurnSequences> s, int TurnSequences::*field) : s_(std::move(s)), field_(field) { ++((*s_).*field_); }
        ~Token() { --((*s_).*field_); }
        Token(const Token&) = delete;
        Token& operator=(const Token&) = delete;

    private:
        std::shared_ptr<TurnSequences> s_;
        int TurnSequences::*field_;
    };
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
    engine::Ref<UIOutOfMoveView> outofmoveUI;
    engine::Ref<UIWinView> winUI;
    engine::Ref<UIPauseView> pauseUI;
    engine::Ref<UIComboView> scriptComboAction;
    engine::Ref<UITipWordView> tipWordUI;
    // The camera through which the tutorial picks pieces: the main camera unless the scene names
    // one (the setting "uiCamera", an object's name).
    engine::Ref<engine::Camera> uiCamera;
    // Where the bonus phase's flights start (the moves counter); the scene object "pMoveTarGet".
    engine::Ref<engine::Transform> pMoveTarGet;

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
    int giftboxCounter = 2;
    int iGiftboxCounterTmp = 2;
    bool generatedGiftbox = false;
    bool alreadyAnalyticsLevelFailed = false;
    // The level was lost on a board with no move that no reshuffle could change: more moves or
    // seconds cannot help it, so it is offered no revive.
    bool deadBoard = false;

    // --- Turn state: every flag and counter the turn's exclusion relies on ---------------------
    // Copies inside the end of the turn (0 or 1); changed only by EnterEndOfTurn/LeaveEndOfTurn.
    int matchCount = 0;
    bool findMatchesCauseBySwap = false;
    bool destroyedChocolate = false;
    bool canRoadMove = false;
    bool canMoveMonster = false;
    bool inNewbieHelp = false;
    // A board-wide wave (the two-rainbow circle too) holds the match passes.
    bool inBreakerEffect = false;
    // A bomb-and-line pair runs; the cascade waits waitTime02 before refilling, then clears it.
    bool inBigCross = false;
    std::vector<engine::Ref<Item>> listDestroyingItem;
    std::vector<engine::Ref<Item>> DroppingItemList;
    float checkMissionResultTimer = 0;
    float timerCollectCollectable = 0;
    // The other turn counters sit in the private part: the swap lock, the flying count, the
    // rainbow and charge flags (inRainbowDestroy, inMagicCharging), the hint gate (hintCall) and the
    // live copies of sequences (`turnSequences_`). A rainbow piece's own `rainbowDestroying` marks
    // that its effect started.
    // ---------------------------------------------------------------------------------------------

    // --- Boosters, the charge meter's rainbow and the gift box ----------------------------------
    // The booster bar; the scene object "Booster" when not set.
    engine::Ref<Booster> boosterUI;
    // Where the hammer's animation stands, from the cell's centre.
    engine::Vector3 fMagicHammerPosOffset{0.6f, 0.6f, 0};
    // Where the gift box comes to rest; the scene object at `giftboxSpawnPath` when not set.
    engine::Ref<engine::Transform> giftboxSpawnPoint;
    std::string giftboxSpawnPath = "Giftbox/SpawnPoint";
    // The object whose camera becomes `uiCamera`; none: the main camera.
    std::string uiCameraName;
    // ---------------------------------------------------------------------------------------------

    // --- Obstacle state: roads, monsters, chocolate, factories, cakes, butterflies ------------
    // (with `canRoadMove`, `canMoveMonster`, `destroyedChocolate` above and the road, cake,
    // factory and fish lists under the board content)
    // The pieces the butterfly being handled sends its fish to.
    std::vector<engine::Ref<Item>> listDestroyByButterfly;
    // How long a monster waits for a swap above it to end before it stays where it is.
    float monsterWaitBound = 2;
    // ---------------------------------------------------------------------------------------------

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
    engine::Ease easyTypeSameFlyTrail = engine::Ease::InOutQuint;
    float bombPower = 1;
    PunchParams bombPunch{0.39f, 3};
    // Longest time a turn waits for a still board at one step before it logs and goes on.
    float turnWaitBound = 10;

    static constexpr float kStartGameDelay = 2.2f;
    static constexpr float fBonusTimeConst = 0.35f;
    static constexpr float kNewbieHelpDelay = 2.6f;
    static constexpr int kNoMatchesPasses = 100;

    Board();

    void Awake() override;
    void Start() override;
    void Update() override;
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
    int Row() const { return LevelLoader::Instance ? LevelLoader::Instance->row : 0; }
    int Column() const { return LevelLoader::Instance ? LevelLoader::Instance->column : 0; }
    LevelLoader* levelLoader() const;
    bool inRainbowDestroy() const { return _inRainbowDestroy; }
    void SetInRainbowDestroy(bool v) { _inRainbowDestroy = v; }
    bool inMagicCharging() const { return _inMagicCharging; }
    void SetInMagicCharging(bool v) { _inMagicCharging = v; }
    // Copies of the delayed possible-move check past their entry (0 or 1).
    int hintCallCount() const { return hintCall; }
    float lastReshuffleTime() const { return lastNoMatchTime; }

    // Cell addressing. The refill and the match passes ask for every cell many times a frame, so
    // this one is inline and looks the level up once.
    Node* GetNode(int row, int column) const {
        const LevelLoader* level = LevelLoader::Instance.get();
        if (!level || row < 0 || column < 0 || row >= level->row || column >= level->column) return nullptr;
        const size_t k = static_cast<size_t>(column + row * level->column);
        return k < nodes.size() ? nodes[k].get() : nullptr;
    }
    int NodeOrder(int i, int j) const;
    engine::Vector3 NodeLocalPosition(int i, int j) const;

    // --- The cascade (BoardCascade.cpp) ---
    // The single entry into the cascade: nothing while a board-wide wave runs; otherwise locks
    // swapping and starts one cascade copy. Also run by name ("FindMatches").
    void FindMatches();
    engine::Routine DestroyMatches();
    void FindMatchesAfterSwitch();
    void FindMatchesAfterDrop();
    // Cascade copies started so far (each call that got past the wave gate).
    int cascadeRunsStarted() const { return cascadeRuns_; }
    const TurnSequences& liveSequences() const { return *turnSequences_; }
    // Ends of the turn run through to the release of the swap lock so far.
    int endOfTurnRuns() const { return endOfTurnRuns_; }
    // Nothing left of any turn: no cascade copy or landing re-scan alive, no pending "FindMatches"
    // call, nothing falling, being destroyed or flying, the swap lock free and nobody inside the
    // end of the turn.
    bool IsBoardStill();

    // --- Match groups (BoardMatchGroups.cpp) ---
    // Every group of at least `matches` pieces, once for each cell that finds it; the groups are
    // the cells' own buffers.
    std::vector<const std::vector<Item*>*> GetMatches(FindDirection direction, int matches);
    bool AnyMatches(FindDirection direction, int matches);
    void SetItemsToBeCombine(const std::vector<Item*>& items);
    void DestroyMatchesListSame(const MatchGroups::Kind& groups, bool addChargePoint);
    void DestroyMatchesListBomb(const MatchGroups::Kind& groups, bool addChargePoint);
    void DestroyMatchesListColRow(const MatchGroups::Kind& groups, bool addChargePoint);
    void DestroyMatchesListNormal(const MatchGroups::Kind& groups);
    Node* GetBombCombineCenter(const std::vector<Item*>& group);
    void FootclothProgressInFindMatches(const std::vector<Item*>& group);
    void GiftboxCounterDown(engine::Vector3 position);
    void AddChargePoint(int count);
    void AddChargePoint(int count, engine::Vector3 position);
    void ShowInspiringPopup();

    // --- Falling and refill (BoardRefill.cpp) ---
    void GenerateNewItem();
    void Fill();
    // Both, once a frame however many cascade copies ask for them.
    void Refill();
    const std::vector<ItemType>* CheckGenerateCollectable();
    bool CheckGenerateCoconut();
    int GetItemCountInBoard(const std::vector<ItemType>& types) const;
    int GetItemCountInBoard(ItemType type) const;

    // --- Frame and input (BoardFrame.cpp) ---
    void UpdateItemsPosition(float delta);
    void SetNextHintTime();
    void PlayHintAnim();
    void StopHintAnim();
    void ShakeItemScale(Item* item);
    void ShakeItemPosition(Item* item);
    // The piece or empty cell under a screen point.
    engine::GameObject* PickAt(engine::Vector3 screenPoint) const;
    // The piece under the pointer as the tutorial sees it, through `uiCamera`.
    Item* PickItemThroughUICamera() const;
    // Back key presses that reached the pause step (the pause panel is a view of the screens).
    int pauseRequests() const { return pauseRequests_; }

    // --- Queries (BoardQueries.cpp) ---
    std::vector<Node*> GetColumnNodes(int column) const;
    std::vector<Node*> GetRowNodes(int row) const;
    std::vector<Node*> GetAroundNodes(const Node* cell) const;
    std::vector<Node*> GetDiamondNodes(const Node* cell, int radius) const;
    std::vector<Item*> GetListItem() const;
    std::vector<Item*> GetItems(ItemType kind) const;
    Item* GetCanSwapUpperItem(const Item* monster) const;
    bool CanSwap(const Item* a, const Item* b) const;

    // --- Obstacle reactions (BoardObstacles.cpp) ---
    void DestoryNeighborItems(Item* item);
    void DestroyNeighborOilChocolate(Item* item);
    void HitNeighborItems(Item* item);
    void DestoryCoconut(Item* item);
    void DestroyStone(Item* item);
    void DestroyMoveStaticStone(Item* item);
    void DestroyCakePart(Item* item);
    void DestroyOil(Item* item);
    void DestoryChocolate(Item* item);

    // --- Result check, cat collection and level timer (BoardResult.cpp) ---
    void MissionResultCheck();
    bool CollectCollectable();
    void TimeModeTimer();
    // A move is still being played out: a swap, a cascade, an effect, pieces being destroyed or
    // flying to the targets.
    bool TurnUnderWay();
    bool IsLevelComplete();
    bool HasItemCanFill();
    bool IsTargetFotclotheExist() const;
    std::vector<Item*> CheckTimebombTimeOver() const;
    std::vector<Item*> GetMonstersArriveTop() const;
    void UpdateTimebomb();
    bool WaitForRoadMove();

    // --- Target collection and the flights to the interface (BoardCollection.cpp) ---
    void CollectItem(Item* item);
    void CollectJelly(Jelly* jelly);
    void CollectLock(Lock* lock);
    void CollectOil(Oil* oil);
    engine::Routine CollectItemCoroutine(engine::Ref<engine::GameObject> collectingItem, engine::Ref<Item> item,
                                         Orvantis::GameTargetType targetType, bool decrease, GameTargetPtr wantedTarget);
    engine::Routine CollectBearCoroutine(engine::Ref<engine::GameObject> collectingItem, engine::Vector3 startPos,
                                         Orvantis::GameTargetType targetType, bool decrease, GameTargetPtr wantedTarget);
    engine::Routine CollectCoinCoroutine(engine::Vector3 startPosition);
    bool isS5TargetExist() const;
    bool isS5OnBoardExist() const;
    bool CheckItemIsTarget(const Item* item) const;
    std::vector<Item*> GetListItemTarget() const;
    std::vector<Item*> GetListItemLayerTarget() const;

    // --- Level start (BoardSetup.cpp), result sequences and bonus phase (BoardFinish.cpp) ---
    engine::Routine StartGameCoroutine();
    engine::Routine OnLevelComplete();
    engine::Routine OnLevelFailed();
    engine::Routine BonusTime();
    std::vector<Item*> GetRandomCookies(int count) const;
    std::vector<Item*> GetAllDestroyableSpecialItems() const;
    std::vector<Item*> GetAllSpecialItems() const;
    void EffectFlyBonusTime(engine::Vector3 startPos, engine::Vector3 endPos);
    // A win or a loss: the state is set and the repeated match pass of a completed level ends.
    void EnterEndState(GameState endState);

    // --- Hints and the reshuffle of a dead board (BoardHints.cpp) ---
    bool GetHintByRainbow();
    bool GetHintByColRowBomb();
    bool GetHintByColor();
    // Empties the hint and runs the three searches in their order; true when one found a move.
    bool FindAnyHint();
    void CheckHintNode(Node* cell, int color, bool mustMovable);
    void Hint();
    engine::Routine CheckHint();
    engine::Routine NoMatchesRegenerateCoroutine();
    engine::Routine NoMatchesRegenerate(std::function<void()> action);
    // The cells a reshuffle's bomb may go to: empty ones that can hold a piece, and those of
    // movable pieces other than hard stones and factories.
    std::vector<Node*> ReshuffleSpots() const;
    // Whether a reshuffle replaces this piece (movable, not special, not counted by a target).
    bool ReshuffleReplaces(const Item* p) const;
    // No move exists, and no reshuffle could make one: more moves or seconds cannot help.
    bool NoMoveCanBeMade();
    void OnRegenerateBoardAnimComplete();

    // --- Rainbow effects (BoardRainbow.cpp) ---
    void RainbowDestroy(Item* rainbow, int color, Item* swapItem);
    void RainbowWithBreaker(Item* rainbow, ItemType changeTo, int color, Item* swapItem);
    void RainbowWithNothing(Item* rainbow);
    void TwoRainbowDestroy(Item* item, Item* item2);
    engine::Routine RainbowDestroyCoroutine(engine::Ref<Item> rainbow, int color, engine::Ref<Item> swapItem);
    engine::Routine RainbowWithBreakerCoroutine(engine::Ref<Item> rainbow, ItemType changeTo, int color, engine::Ref<Item> swapItem);
    engine::Routine RainbowWithNothingCoroutine(engine::Ref<Item> rainbow);
    engine::Routine TwoRainbowDestroyCoroutine(engine::Ref<Item> item, engine::Ref<Item> item2);
    // How far the two-rainbow circle grows from `start`.
    float TwoRainbowReach(engine::Vector3 start) const;

    // --- Line and bomb combinations and board-wide effects (BoardSpecials.cpp) ---
    void BigCrossDestroy(Item* item);
    engine::Routine BigCrossDestroyCoroutine(engine::Ref<Item> item);
    void DestroySameColorList(bool footclothSpread);
    engine::Routine StartDestroySameColorList(bool footclothSpread);
    void DestroyChangeItemList();
    engine::Routine StartDestroyChangeItemList();
    void DestroyAllItems(Item* item);
    engine::Routine DestroyALlItemsCoroutine(engine::Ref<Item> item);
    void DestroyAllItem();
    void StartWaveEffect(engine::Vector3 centerPos);
    void StopWaveEffect();
    void ChangeBoardCookiesType(ItemType kind, int color);
    void SetRainbowCombie(const std::vector<Item*>& items);
    void SetColRowBreakerCombine(const std::vector<Item*>& items);
    void SetBombBreakerCombine(const std::vector<std::vector<Item*>>& groups);

    // --- Roads and monsters (BoardRoads.cpp) ---
    // Whether the roads move at the end of this turn: once per permission, and only when every
    // road cell holds a movable piece.
    bool CanRoadMove();
    bool CheckRoadMove() const;
    // Shifts every road by one cell toward its first cell; the first piece re-enters at the last.
    engine::Routine RoadMove();
    // Whether monsters climb at the end of this turn: once per permission, never before the
    // level's first spent move.
    bool CanMoveMonster();
    // Every monster climbs one cell where the piece above may swap with it, the lowest first.
    engine::Routine MoveMonster();

    // --- Chocolate and factories (BoardChocolate.cpp) ---
    void ChocolateSpread();
    bool ChocolateCanSpreadTo(const Node* n) const;
    // The factory's production, then the balance of the raise its last hit made.
    void FactoryProduce(Item* item);
    // Starts up to four sprite flights of the factory's colour; returns at once.
    void FactoryProduceCoroutine(Item* item);

    // --- Cakes and butterflies (BoardCakes.cpp) ---
    // A cake part came back at its last layer: its cake's completion test follows.
    void DestroyCake(Item* item);
    engine::Routine DestroyCakeCoroutine(engine::Ref<Node> cell);
    engine::Routine CakeExplosion();
    void DestroyButterfly(Item* item);

    // --- Boosters (BoardBoosters.cpp) ---
    // What one booster sequence sends, plays, waits and does.
    struct BoosterSteps;
    // The five booster sequences; each holds the input mask, spends one booster and costs no move.
    engine::Routine OnMagicHammer(engine::Ref<Item> item);
    engine::Routine OnMagicHammer(engine::Ref<Node> pNode);
    engine::Routine OnMagicBomb(engine::Ref<Item> item);
    engine::Routine OnMagicBomb(engine::Ref<Node> pNode);
    engine::Routine OnMagicSame(engine::Ref<Item> item);
    // The armed booster used on a piece or an empty cell, as a press would: false when it does
    // not apply there (nothing armed, or a piece or cell that booster refuses).
    bool UseArmedBooster(engine::GameObject* picked);
    // Starts the armed booster's sequence on a piece without the tests of a press (the booster
    // tutorial's cell).
    bool UseArmedBoosterOn(Item* item);

    // --- Charge meter and gift box (BoardCharge.cpp) ---
    engine::Routine MagicChargeCompleteCoroutine();
    void OnMagicChargeComplete();
    Item* GetCanChangeTypeCookieItem();
    engine::Routine GenerateGiftBoxCoroutine(engine::Vector3 startPos);
    void GiftboxOpen();
    engine::Routine GiftboxOpenCoroutine();

    bool IsAllTargetComplete() const;
    bool IsTargetsComplete();
    void AddScore(int addAmount);
    void DecreaseMoveLeft();
    // Keeps the better of the stored and the board's `star` for the current level in the player
    // record; the stars a win adds also go toward the star chest.
    void WriteLevelStarToData();
    // The instant win (the developer panel's pass, the out-of-moves panel's skip): the timer
    // stops, the level is won with three stars and the win panel opens.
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

    // Starts a sequence of a piece (a blast, a layer step's wait) on the board, so that it outlives
    // the piece.
    engine::Coroutine Host(engine::Routine routine) { return StartCoroutine(std::move(routine)); }
    // Held by a sequence for its whole life so that the stillness query sees it.
    TurnSequences::Token HoldSequence(int TurnSequences::*kind) { return TurnSequences::Token(turnSequences_, kind); }

private:
    bool HasTarget(Orvantis::GameTargetType t) const;
    engine::GameObject* MakeLayerObject(Node* cell, const std::string& path, const std::string& name, int order);
    void StartPortalEffect(Node* cell, const std::string& path, float y);
    engine::Routine ExitMarkerLoop(engine::Ref<engine::GameObject> marker);

    // The cascade's parts.
    engine::Routine DestroyMatchesAfterSwitch();
    engine::Routine DestroyMatchesAfterDrop();
    engine::Routine EndOfTurn(int combo);
    void CollectGroups(MatchGroups& groups, bool skipFreshFive);
    void DestroyGroups(const MatchGroups& groups, bool addChargePoint);
    void DestroySpecialGroups(const MatchGroups::Kind& groups, bool addChargePoint, ItemType kindOf5);
    engine::Routine ChargeFlight(int count, engine::Vector3 position);
    // The end of the turn's one-copy gate: true when this copy got in.
    bool EnterEndOfTurn();
    void LeaveEndOfTurn();
    // The frame step's input part.
    void HandleInput();
    // True when the tutorial took the press.
    bool HandleNewbieInput();
    bool IsFree(const Item* p) const;
    void StartDrag(Item* p);
    Item* PickItem() const;

    // Rainbow effects (BoardRainbow.cpp).
    void RaiseRainbow(Item* rainbow, bool emptyHits);
    engine::Ref<engine::GameObject> GlowOn(Item* rainbow);
    void RainbowBlast(engine::Ref<Item>& rainbow, engine::Ref<engine::GameObject>& glow, engine::Vector3& at);
    void EndRainbowEffect();
    engine::GameObject* EffectOf(const Item* p) const;
    void SetEffectOf(Item* p, engine::GameObject* effect);
    // Roads, factories and butterflies (BoardRoads.cpp, BoardChocolate.cpp, BoardCakes.cpp).
    struct RoadTween {
        engine::TweenPtr tween;
        std::shared_ptr<bool> ended;
    };
    RoadTween TweenAlongRoad(Item* piece, Node* to);
    // Lowers the road count for tweens that died with their piece instead of ending.
    engine::Routine WatchRoadTweens(std::vector<RoadTween> tweens);
    engine::Routine FactoryFlight(engine::Ref<Item> factory, engine::Ref<Node> cell);
    engine::Routine FishFlight(int color, engine::Vector3 from, engine::Ref<Item> target, bool onCarpet);
    // A sprite's flight that ends at its time even when the sprite is gone before.
    engine::Routine FlyTo(engine::Ref<engine::GameObject> sprite, engine::Vector3 to, float duration, engine::Ease ease);
    // Boosters and the charge's rainbow (BoardBoosters.cpp, BoardCharge.cpp).
    engine::Routine BoosterSequence(const BoosterSteps& steps, engine::Ref<Node> cell, engine::Ref<Item> item);
    void HandleBoosterInput();
    void HandleBoosterKeys();
    // R and the up arrow, taken in play with no booster armed.
    void HandleDeveloperKeys();
    // R, the up arrow and Space work only with the developer setting on.
    static bool DeveloperKeysOn();
    engine::Routine RainbowFlight(bool fromGiftbox);
    // The gift box's rest point (`fallback` when the scene has none).
    engine::Vector3 GiftboxRestPosition(engine::Vector3 fallback);
    // Collection (BoardCollection.cpp).
    void FreeBear(TargetBearData& bear, const GameTargetPtr& target);
    void RepeatMatchPassesOnceComplete(float firstAfter);

    int _score = 0;
    bool _swapLock = false;
    int timeLeft = 0;
    int chargePoint = 0;
    bool timeBombTimeOver = false;
    int flyingItem = 0;
    bool _inRainbowDestroy = false;
    bool _inMagicCharging = false;
    // The piece a rainbow icon flies to: it stays where the icon heads while the rest falls.
    engine::Ref<Item> flightTarget_;
    float fBonusTimeCount = 0;
    float timeLastShowComboWord = -100;
    float lastNoMatchTime = 0;
    // When the level clock reached 0 with the last move still being played out; -1 otherwise.
    float timeUpSince_ = -1;
    int hintCall = 0;
    float CheckMissionResultInterval = 2;
    float intervalCollectCollectable = 0.6f;
    float clickTime = -100;
    float clickInterval = 0.39f;
    engine::Ref<Item> previourClickItem;
    float nextHintTime = 0;
    float hintInterval = 9;
    float hintDelay = 3;
    bool playingHintAnim = false;
    bool inShakeAnim = false;
    float rainbowMoveUpTime = 0.25f;
    PunchParams itemShakePosition{0.6f, 12, false, 0, 0.12f};
    engine::Vector3 bearScale{0.325f, 0.17f, 0};
    std::vector<ItemType> itemTypeGenerateRatioList;
    bool ratioListBuilt_ = false;
    std::vector<ItemType> itemTypeGenerateRatioEggList;
    bool eggListBuilt_ = false;
    int cascadeRuns_ = 0;
    int refillFrame_ = -1;
    int landingScanFrame_ = -1;
    bool setupFailed_ = false;
    int pauseRequests_ = 0;
    int endOfTurnRuns_ = 0;
    std::shared_ptr<TurnSequences> turnSequences_ = std::make_shared<TurnSequences>();
    MatchGroups switchGroups_;
    std::vector<Node*> matchCandidates_;  // the group collection's cells, kept for their storage
};
