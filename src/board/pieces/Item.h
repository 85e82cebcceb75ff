#pragma once
// One piece of the board: its kind and colour, the kind it turns into, its layer and counter values,
// the cell that holds it, its timings and fall speed, and the busy flags that the board and the
// cells test instead of locks. Pieces are made only by their cell.
#include "board/BoardTypes.h"
#include "data/level/ItemType.h"

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/anim/Animator.h"

#include <string>

#include <vector>

class Board;
class Node;
class MovableOil;
class SpriteView;

class Item : public engine::Behaviour {
public:
    engine::Ref<Node> node;
    engine::Ref<Node> neighborNode;
    engine::Ref<Item> swapItem;
    engine::Ref<MovableOil> movableOil;
    engine::Ref<engine::GameObject> goSprite;
    engine::Ref<engine::GameObject> goSpineSprite;
    // The hint's shake plays on it; made for the piece by the hint or a layer step.
    engine::Ref<engine::Animator> m_Animator;
    ItemType type = ItemType::None;
    BreakerEffect effect = BreakerEffect::None;
    bool drag = false;
    engine::Vector3 mousePosition;
    engine::Vector3 deltaPosition;
    engine::Vector3 swapDirection;
    float swapTime = 0.2f;
    float destroyTime = 0.35f;
    float lastDropOverTime = 0;
    int color = 0;
    int bombRange = 2;
    int timebombNumber = -1;
    int layerNumber = -1;
    ItemType next = ItemType::None;
    bool destroying = false;
    bool dropping = false;
    engine::Ref<SpriteView> spriteRenderer;
    engine::Vector3 targetPosition;
    engine::Ref<engine::GameObject> rainbowHitEffect;
    float gravity = 9;
    bool exitTheFromNode = false;
    bool swapping = false;
    bool toBeCombine = false;
    bool prepareToMove = false;
    bool isSecondBomb = false;
    float speed = 11;
    float butterflyDestroyTime = 0;
    bool dontDestroyNeighbor = false;
    bool rainbowDestroying = false;
    bool inProducing = false;
    float hitTimer = 0;
    bool collected = false;
    bool showSpawnAnim = false;
    bool inShakeScale = false;
    bool destroyingRainbow = false;
    bool toBeDestroy = false;
    std::vector<engine::Ref<Item>> listOnCompleteSwapMatchesHere;
    std::vector<engine::Ref<Item>> listOnCompleteSwapMatchesNeighbor;
    bool showSpineAnimCreate = true;
    float timerSecondBomb = 0;

    static constexpr float kSpawnAnimTime = 0.8f;

    void Awake() override;
    void Start() override;
    void Update() override;

    // `Next`: the kind the piece turns into when its destroy completes.
    ItemType Next() const { return next; }
    void SetNext(ItemType value);
    Board* GetBoard() const;
    // The visible child: the animation object of a rainbow, the sprite child of anything else.
    engine::GameObject* ChildSpriteGameObject() const;

    // Kind predicates: the piece's own kind.
    bool IsCookie() const { return ItemKinds::IsCookie(type); }
    bool IsColumnBreaker() const { return ItemKinds::IsColumnBreaker(type); }
    bool IsRowBreaker() const { return ItemKinds::IsRowBreaker(type); }
    bool IsColOrRowBreaker() const { return ItemKinds::IsColOrRowBreaker(type); }
    bool IsBombBreaker() const { return ItemKinds::IsBombBreaker(type); }
    bool IsBreaker() const { return ItemKinds::IsBreaker(type); }
    bool IsFruit() const { return ItemKinds::IsFruit(type); }
    bool IsRainbowBreaker() const { return ItemKinds::IsRainbowBreaker(type); }
    bool IsCookieRainbow() const { return ItemKinds::IsCookieRainbow(type); }
    bool IsCat() const { return ItemKinds::IsCat(type); }
    bool IsCollectable() const { return IsCat() && !movableOil; }
    bool IsStone() const { return ItemKinds::IsStone(type); }
    bool IsHardStone() const { return ItemKinds::IsHardStone(type); }
    bool IsMoveStaticStone() const { return ItemKinds::IsMoveStaticStone(type); }
    bool IsCoconut() const { return ItemKinds::IsCoconut(type); }
    bool IsChocolate() const { return ItemKinds::IsChocolate(type); }
    bool IsMonster() const { return ItemKinds::IsMonster(type); }
    bool IsButterfly() const { return ItemKinds::IsButterfly(type); }
    bool IsEgg() const { return ItemKinds::IsEgg(type); }
    bool IsTimebomb() const { return ItemKinds::IsTimebomb(type); }
    bool IsFactory() const { return ItemKinds::IsFactory(type); }
    bool IsCake() const { return ItemKinds::IsCake(type); }
    bool IsFireflyBox() const { return ItemKinds::IsFireflyBox(type); }

    // May be swapped and may fall: never for fixed obstacles, and not while a lock or oil holds it.
    bool Movable() const;
    // May be part of a colour run (inline: the match passes ask every cell).
    bool Matchable() const { return ItemKinds::MatchableKind(type) && !(IsBombBreaker() && isSecondBomb); }
    bool Swapable() const { return !IsMoveStaticStone(); }
    // No orthogonal neighbour holds a piece that can move.
    bool CanSingleClick() const;
    // The cell holds a lock or oil, or the piece carries moving oil.
    bool HasUpperLayer() const;
    // The level placed a random piece on this piece's cell.
    bool IsOriginRandom() const;

    // Look and layering.
    void SetSpineSprite();
    void SetChildSpriteLayer(const std::string& layer);
    void SetChildSpriteSortingOrder(int order);

    // Kind and colour changes.
    void ChangeType(ItemType typeTo);
    void ChangeColor(int newColor);
    void ChangeSprite(int newColor);
    // A colour none of the four orthogonal neighbours has (from 1..5), with its look.
    void GenerateColor();
    void SetRandomCookieBreakerNextType();

    // Busy flags.
    void ResetDestroying();
    void ResetDestroyingDelay(float delay);

    // Starts the fall of a piece just made in a spawner: one cell above, heading for its cell.
    void Generating();

    // --- The piece's animator (ItemAnimator.cpp) ---
    static inline const std::string kAnimatorController = "Animations/col0";
    static inline const std::string kIdle = "Idle";
    static inline const std::string kHintShake = "HintShake";
    // The piece's animator: the one on its object, else a new one with the pieces' controller.
    engine::Animator* EnsureAnimator();
    // The hint's shake, sent at once; a shake already running goes on rather than starting over,
    // so a hint sent every frame still shakes.
    void PlayHintShake();
    bool InHintShake() const;
    // Back to "Idle" at once (a swap, a fall).
    void AnimatorToIdle();
    // The animator stops (a swap going back, the hint put away, the piece's destruction).
    void StopAnimator();

    // --- Falling (ItemFall.cpp) ---
    // The cell the piece would move into next (portal exit, below, below-left, below-right).
    Node* GetNextNodeContainer() const;
    void FillDown();
    void UpdateDrop(float delta);
    void SetTargetPosition(engine::Vector3 target);
    void AttachTo(Node* n);
    void FindDestroyAfterDropdown();

    // --- Swap gesture and swap resolution (ItemSwap.cpp; the pair handlers in ItemPairs.cpp) ---
    // May take part in a swap now.
    bool CanSwap() const;
    static engine::Vector3 GetMousePosition();
    void SwapDirection(engine::Vector3 delta);
    void Swap();
    void OnStartSwap();
    void OnCompleteSwap();
    void SwapItem();
    void SwapItemBack();
    void OnCompleteSwapBack();
    void Reset();
    void OnClick();
    void SetToSecondBomb();
    // The eight pair handlers of a special swap, each acting only on its own pair.
    static void RainbowDestroy(Item* thisItem, Item* otherItem);
    static void ColRomBreakerDestroy(Item* item, Item* otherItem);
    static void BombBreakerDestroy(Item* item, Item* swapItem);
    static void RainbowAndBombCombineDestroy(Item* thisItem, Item* otherItem);
    static void RainbowAndColOrRowCombinedestroy(Item* item1, Item* item2);
    static void TwoColRowCombineDestroy(Item* thisItem, Item* otherItem);
    static void TwoBombCombineDestroy(Item* thisItem, Item* otherItem);
    static void BombAndColRowBreakerCombineDestroy(Item* item, Item* swapItem);
    // Offered for a rainbow and a butterfly; the swap resolution sends that pair to RainbowDestroy.
    static void RainbowAndButterflyDestroy(Item* thisItem, Item* otherItem);
    // The partner of a pair that sweeps it as a plain piece (counted first as the special it was).
    void ChangeToNormalCookie();
    // The same-colour booster on `itemToChange`: every plain piece and time bomb of `color` is
    // queued (a breaker target turns the plain ones into its kind first) and destroyed one by one.
    void DestroyItemSameColor(int color, Item* itemToChange);
    // The board-wide wave from this piece; nothing in the game starts it.
    void DestroyAllItems();
    engine::Routine DestroyALlItemsCoroutine();

    // --- Destruction (ItemDestroy.cpp) ---
    bool Destroyable() const;
    void Destroy(bool forced, bool destroyNeighbour);
    void DestroyByCombine(engine::Vector3 combinePos, bool forced);
    void OnStartDestroy();
    void OnCompleteDestroy();
    void MovableOilExplode();
    void ButterflyDestroy();
    void CollectThisItem();

    // --- Blasts (ItemBlast.cpp); their sequences run on the board ---
    // The line blasts as sequences for the board to host: from (row, column) outward along the
    // column (row); `carpetRow`, `carpetCol` is the cell the blast's carpet starts from.
    static engine::Routine ColumnDestroyCoroutine(engine::Ref<Board> board, int column, int row, int carpetRow, int carpetCol);
    static engine::Routine RowDestroyCoroutine(engine::Ref<Board> board, int row, int column, int carpetRow, int carpetCol);
    void ColumnDestroy(int column, int row);
    void RowDestroy(int row, int column);
    void CrossDestroy();
    void BigColumDestroy();
    void BigRowDestroy();
    void BombDestory();
    static bool CanDestroyNeighborByCollumRowBreak(const Item* item);
    void FootclothSpreadBySwitch();
    void FootclothSpreadByRow(int row, int column);
    void FootclothSpreadByColumn(int row, int column);
    void FootclothSpreadByBomb(int row, int column, int range);

    // --- Obstacle layer steps and hits (ItemLayers.cpp) ---
    void LayerStep();
    void OnHit();
    void TimebombBomb();

    // Game time at which the current swap started; a swap flag older than its tween is stale.
    float swapStartTime = 0;
    // The swap's move tween ended (or the piece went back) and the gesture is over.
    bool swapTweenDone = true;

private:
    bool HitOverlay();
    bool PassedPortalExit() const;
    void Land();
    void LandingPunch();
    void PlayCreateLook(Item* made);
    void HealStaleSwap();
    SpriteView* TargetView() const;
    engine::Routine SpawnBounce(engine::Ref<engine::GameObject> sprite);
    // The end of one shake: the picture back at its own scale.
    void OnHintShakeEnd();
    void RestorePictureScale();
};
