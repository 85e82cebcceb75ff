// The boosters a player arms on the booster bar: the press that uses the armed one on a piece or
// an empty cell, the bar's keys in the window, and the five booster sequences. Each sequence sends
// its design event, holds the input mask while its animation plays, applies its effect to what
// the cell holds by then, disarms the bar and spends one booster; a use costs no move.
#include "board/controller/Board.h"
#include "board/controller/Booster.h"
#include "board/pieces/BoardFx.h"
#include "board/pieces/Item.h"
#include "board/pieces/Node.h"
#include "data/level/LevelLoader.h"
#include "data/player/GameDataManager.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/ui/UIManager.h"
#include "foundation/util/Yielders.h"
#include "sdk/analytics/AnalyticsSink.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/input/Input.h"
#include "engine/tween/Shortcuts.h"

#include <algorithm>

using engine::Input;
using engine::Vector3;

struct Board::BoosterSteps {
    enum class Effect { HammerPiece, HammerCell, BombPiece, BombCell, Same };
    BoosterType type;
    Effect effect;
    const char* event;
    const char* sound;
    const char* anim;
    float firstWait;
};

namespace {
using Steps = Board::BoosterSteps;
using Fx = Steps::Effect;

constexpr const char* kHammerEvent = "USE_BoosterItem_SingleDestroy:Level ";
constexpr const char* kBombEvent = "USE_BoosterItem_BombDestroy:Level ";
constexpr const char* kHammerSound = "Sound/sound_magic_hammer";
constexpr const char* kBombSound = "Sound/sound_magic_bomb_fly";
const Steps kHammerPiece{BoosterType::SingleDestroy, Fx::HammerPiece, kHammerEvent, kHammerSound, "Prefabs/Anim/hammer", 0.65f};
const Steps kHammerCell{BoosterType::SingleDestroy, Fx::HammerCell, kHammerEvent, kHammerSound, "Prefabs/Anim/hammer", 0.65f};
const Steps kBombPiece{BoosterType::BombDestroy, Fx::BombPiece, kBombEvent, kBombSound, "Prefabs/Anim/bomb", 0.85f};
const Steps kBombCell{BoosterType::BombDestroy, Fx::BombCell, kBombEvent, kBombSound, "Prefabs/Anim/bomb", 0.85f};
const Steps kSame{BoosterType::SameDestroy, Fx::Same, "USE_BoosterItem_SameDestroy:Level ", "Sound/sound_magic_same",
                  "Prefabs/Anim/magicSame", 0.85f};
constexpr float kLastWait = 0.5f;
// The hammer's and the bomb's animation go 1 s after the effect, the same-colour one 1 s after
// the last wait.
constexpr float kAnimLife = 1;

// The full-screen input mask, held for a booster's whole sequence; it also closes when the
// sequence is stopped part-way.
class InputMaskHold {
public:
    InputMaskHold() {
        if (UIManager* ui = UIManager::Instance) ui->ShowPanel(UIType::RaycastMask);
    }
    ~InputMaskHold() {
        if (UIManager* ui = UIManager::Instance) ui->HidePanel(UIType::RaycastMask, true);
    }
    InputMaskHold(const InputMaskHold&) = delete;
    InputMaskHold& operator=(const InputMaskHold&) = delete;
};

void Sound(const char* path) {
    if (AudioManager::Instance) AudioManager::Instance->PlaySound(path);
}

void Spend(BoosterType type) {
    GameDataManager* data = GameDataManager::Instance.get();
    if (!data) return;
    // Never below none: the count may have changed since the booster was armed.
    switch (type) {
    case BoosterType::SingleDestroy: data->SetSingleBoosterCount(std::max(0, data->SingleBoosterCount() - 1)); break;
    case BoosterType::BombDestroy: data->SetBombBoosterCount(std::max(0, data->BombBoosterCount() - 1)); break;
    case BoosterType::SameDestroy: data->SetSameBoosterCount(std::max(0, data->SameBoosterCount() - 1)); break;
    default: break;
    }
}

bool HammerTakes(const Item* p) {
    return (!p->IsCollectable() && p->Destroyable()) || p->IsCookieRainbow() || p->IsFireflyBox() || p->IsFactory();
}
bool BombTakes(const Item* p) {
    return (!p->IsCollectable() && !p->destroying && p->Destroyable()) || p->IsFireflyBox() || p->IsFactory();
}
bool SameTakes(const Item* p) { return p->IsFruit() || p->IsTimebomb(); }
} // namespace

engine::Routine Board::OnMagicHammer(engine::Ref<Item> item) {
    return BoosterSequence(kHammerPiece, item ? item->node : engine::Ref<Node>(), item);
}
engine::Routine Board::OnMagicHammer(engine::Ref<Node> pNode) { return BoosterSequence(kHammerCell, pNode, {}); }
engine::Routine Board::OnMagicBomb(engine::Ref<Item> item) {
    return BoosterSequence(kBombPiece, item ? item->node : engine::Ref<Node>(), item);
}
engine::Routine Board::OnMagicBomb(engine::Ref<Node> pNode) { return BoosterSequence(kBombCell, pNode, {}); }
engine::Routine Board::OnMagicSame(engine::Ref<Item> item) {
    return BoosterSequence(kSame, item ? item->node : engine::Ref<Node>(), item);
}

engine::Routine Board::BoosterSequence(const BoosterSteps& steps, engine::Ref<Node> cell, engine::Ref<Item> item) {
    // The stillness query waits for the whole sequence: its effect comes 0.65 s or 0.85 s in.
    const auto held = HoldSequence(&TurnSequences::blasts);
    LevelLoader* level = levelLoader();
    sdk::SecondAnalytics::NewDesignEvent(steps.event + std::to_string(level ? level->level : 0));
    Sound(steps.sound);
    const InputMaskHold mask;
    if (!cell) {
        engine::Log::Error("Board: a booster was used on a piece outside any cell");
        co_return;
    }
    const Vector3 at = cell->transform()->position();
    engine::Ref<engine::GameObject> anim(boardfx::Copy(steps.anim));
    if (anim) {
        const bool hammer = steps.type == BoosterType::SingleDestroy;
        anim->transform()->SetPosition(hammer ? at + fMagicHammerPosOffset : at);
    } else {
        engine::Log::Error("Board: no booster animation at ", steps.anim);
    }
    co_await Yielders::GetWaitForSeconds(steps.firstWait);
    if (anim && steps.effect != Fx::Same) engine::Destroy(anim.get(), kAnimLife);

    if (cell) {
        Item* now = cell->item();
        const Vector3 here = cell->transform()->position();
        switch (steps.effect) {
        case Fx::HammerPiece:
        case Fx::HammerCell:
            // The piece's picture shakes: the piece itself may be shrinking away at the same time.
            if (now && !engine::DOTween::IsTweening(now->transform()))
                if (engine::GameObject* look = now->ChildSpriteGameObject())
                    engine::DOShakeScale(look->transform(), 0.3f, {1, 1, 1}, 10, 90);
            boardfx::Pooled("Effects/Common/effect_chuizi_daji", here);
            canRoadMove = true;
            if (steps.effect == Fx::HammerPiece) {
                if (now) {
                    if (now->IsMonster()) now->Destroy(true, true);
                    else if (now->IsFactory() || now->IsFireflyBox()) now->OnHit();
                    else if (now->IsCookieRainbow() && !now->HasUpperLayer()) RainbowWithNothing(now);
                    else now->Destroy(false, false);
                }
            } else if (cell->jelly) {
                cell->JellyExplode();
            }
            Invoke("FindMatches", 0.03f);
            break;
        case Fx::BombPiece:
            if (now) {
                boardfx::Pooled("Effects/Common/effect_bomb_explode", now->transform()->position());
                Sound("Sound/sound_tool_bomb1");
                now->BombDestory();
            } else {
                boardfx::Pooled("Effects/Common/effect_bomb_explode", here);
            }
            break;
        case Fx::BombCell:
            boardfx::Pooled("Effects/Common/effect_bomb_explode", here);
            Sound("Sound/sound_tool_bomb1");
            cell->BombDestoryByNode();
            break;
        case Fx::Same:
            // Only the touched piece: one that went in the meantime leaves just the animation.
            if (item) item->DestroyItemSameColor(item->color, item.get());
            break;
        }
    }
    if (boosterUI) boosterUI->BoostUsed();
    Spend(steps.type);
    if (boosterUI) boosterUI->RefreshView();
    co_await Yielders::GetWaitForSeconds(kLastWait);
    if (anim && steps.effect == Fx::Same) engine::Destroy(anim.get(), kAnimLife);
}

bool Board::UseArmedBooster(engine::GameObject* picked) {
    if (!boosterUI || !picked) return false;
    Item* p = picked->GetComponent<Item>();
    Node* cell = p ? nullptr : picked->GetComponent<Node>();
    if (p && !p->node) return false;
    switch (boosterUI->boosterType) {
    case BoosterType::SingleDestroy:
        if (p && HammerTakes(p)) StartCoroutine(OnMagicHammer(engine::Ref<Item>(p)));
        else if (cell && !cell->item() && cell->jelly) StartCoroutine(OnMagicHammer(engine::Ref<Node>(cell)));
        else return false;
        break;
    case BoosterType::BombDestroy:
        if (p && BombTakes(p)) StartCoroutine(OnMagicBomb(engine::Ref<Item>(p)));
        else if (cell && !cell->item()) StartCoroutine(OnMagicBomb(engine::Ref<Node>(cell)));
        else return false;
        break;
    case BoosterType::SameDestroy:
        if (p && SameTakes(p)) StartCoroutine(OnMagicSame(engine::Ref<Item>(p)));
        else return false;
        break;
    default: return false;
    }
    StopHintAnim();
    Invoke("FindMatches", 0.3f);
    return true;
}

bool Board::UseArmedBoosterOn(Item* item) {
    if (!boosterUI || !item || !item->node) return false;
    switch (boosterUI->boosterType) {
    case BoosterType::SingleDestroy: StartCoroutine(OnMagicHammer(engine::Ref<Item>(item))); break;
    case BoosterType::BombDestroy: StartCoroutine(OnMagicBomb(engine::Ref<Item>(item))); break;
    case BoosterType::SameDestroy: StartCoroutine(OnMagicSame(engine::Ref<Item>(item))); break;
    default: return false;
    }
    StopHintAnim();
    return true;
}

void Board::HandleBoosterKeys() {
    // 1, 2 and 3 press the bar's own buttons, but never arm a booster the level still locks (its
    // button shows the lock).
    if (boosterUI) {
        const struct {
            engine::KeyCode key;
            BoosterType type;
            void (Booster::*press)();
        } keys[] = {{engine::KeyCode::Alpha1, BoosterType::SingleDestroy, &Booster::OnSingleBoosterClick},
                    {engine::KeyCode::Alpha2, BoosterType::BombDestroy, &Booster::OnBombBoosterClick},
                    {engine::KeyCode::Alpha3, BoosterType::SameDestroy, &Booster::OnSameBoosterClick}};
        for (const auto& k : keys)
            if (Input::GetKeyDown(k.key) && !Booster::LockedNow(k.type)) (boosterUI.get()->*k.press)();
    }
    // The developer's key for a full charge meter.
    if (DeveloperKeysOn() && Input::GetKeyDown(engine::KeyCode::Space)) StartCoroutine(MagicChargeCompleteCoroutine());
}

void Board::HandleBoosterInput() {
    if (!Input::GetMouseButtonDown(0)) return;
    const bool testMode = GameDataManager::Instance && GameDataManager::Instance->TestMode;
    if (!testMode && (DroppingItem() > 0 || DestroyingItem() > 0)) return;
    UseArmedBooster(PickAt(Input::mousePosition()));
}
