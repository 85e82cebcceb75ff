#pragma once
// One piece of the board: its kind and colour, the kind it turns into, its layer and counter values,
// the cell that holds it, its timings and fall speed, and the busy flags that the board and the
// cells test instead of locks. Pieces are made only by their cell.
#include "board/BoardTypes.h"
#include "data/level/ItemType.h"

#include "engine/Behaviour.h"
#include "engine/Math.h"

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
    // May be part of a colour run.
    bool Matchable() const;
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

private:
    SpriteView* TargetView() const;
    engine::Routine SpawnBounce(engine::Ref<engine::GameObject> sprite);
};
