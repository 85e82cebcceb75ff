// The board's frame: the result and collect timers, the fall step of every piece, and the
// player's presses, drags, releases and double presses (and the back key), turned into drags,
// clicks and the pause step; with a booster armed a press uses it instead (BoardBoosters.cpp). A
// press picks the piece or empty cell under the pointer through the engine's point query.
#include "board/controller/Board.h"
#include "board/controller/Booster.h"
#include "board/pieces/Item.h"
#include "board/pieces/Node.h"
#include "data/level/LevelLoader.h"
#include "data/settings/ConfigureGame.h"
#include "foundation/audio/AudioManager.h"

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/Camera.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/EventSystem.h"

#include <algorithm>

using engine::Input;
using engine::Vector3;

namespace {
bool Busy(const Item* p) { return p->dropping || p->destroying || p->swapping; }

bool InList(const std::vector<CellPos>& list, const Node* cell) {
    return cell && std::find(list.begin(), list.end(), CellPos{cell->i, cell->j}) != list.end();
}
} // namespace

void Board::Update() {
    const float dt = engine::Time::deltaTime();
    checkMissionResultTimer += dt;
    if (checkMissionResultTimer > CheckMissionResultInterval) {
        MissionResultCheck();
        checkMissionResultTimer = 0;
    }
    timerCollectCollectable += dt;
    // Pieces still falling when the level ends (won or lost) land all the same; left in the air
    // they would stay there for good. A rainbow icon's flight holds only its own piece: holding
    // every piece, flight after flight, kept a large board's cascade in the air.
    UpdateItemsPosition(dt);
    if (state == GameState::WaitUserSwap || state == GameState::NoMatchesRegenerate || state == GameState::BonusTime) {
        if (timerCollectCollectable > intervalCollectCollectable) {
            CollectCollectable();
            timerCollectCollectable = 0;
        }
    }
    HandleInput();
}

void Board::UpdateItemsPosition(float delta) {
    if (!levelLoader()) return;
    for (int i = Row() - 1; i >= 0; --i) {
        for (int j = 0; j < Column(); ++j) {
            Node* cell = GetNode(i, j);
            Item* p = cell ? cell->item() : nullptr;
            if (!p || (inMagicCharging() && p == flightTarget_.get())) continue;
            if (inRainbowDestroy() &&
                (p->IsCookieRainbow() || std::any_of(dictEffectItem.begin(), dictEffectItem.end(),
                                                     [p](auto& e) { return e.first.get() == p; })))
                continue;
            p->UpdateDrop(delta);
        }
    }
}

engine::GameObject* Board::PickAt(Vector3 screenPoint) const {
    const Vector3 world = engine::Camera::MainView().ScreenToWorld(screenPoint);
    engine::BoxCollider2D* hit = engine::Physics2D::OverlapPoint({world.x, world.y});
    return hit ? hit->gameObject() : nullptr;
}

Item* Board::PickItem() const {
    engine::GameObject* g = PickAt(Input::mousePosition());
    return g ? g->GetComponent<Item>() : nullptr;
}

bool Board::IsFree(const Item* p) const { return p && p->Movable() && !p->movableOil; }

void Board::StartDrag(Item* p) {
    previourClickItem = p;
    p->drag = true;
    p->mousePosition = Item::GetMousePosition();
}

bool Board::HandleNewbieInput() {
    LevelLoader* level = levelLoader();
    if (!level || !level->hasHelp || !inNewbieHelp) return false;
    SetNextHintTime();
    UINewbieHelpView* help = newbieHelpUI.get();
    if (Input::GetMouseButtonDown(0)) {
        Item* p = PickItemThroughUICamera();
        if (!p) return false;
        // A booster tutorial's second phase: the armed booster goes on the tutorial's cell.
        if (help && help->clickedMagic && p->node && CellPos{p->node->i, p->node->j} == level->helpMagicPoint && boosterUI &&
            boosterUI->boosterType != BoosterType::None) {
            help->Close(true);
            inNewbieHelp = false;
            UseArmedBoosterOn(p);
            Invoke("FindMatches", 0.3f);
            return true;
        }
        if (IsFree(p) && !Busy(p) && !p->GetNextNodeContainer() && p->CanSwap() && InList(level->helpPointsList, p->node.get()) &&
            help && help->iStepIndex == 1) {
            StartDrag(p);
        } else if (IsFree(p) && (InList(level->helpPointsList, p->node.get()) || level->helpPointsList.empty()) && !Busy(p) &&
                   help && help->iStepIndex == 2) {
            // A second step that names no cell (a picture only) closes at a touch on any piece;
            // otherwise it could never close and every swap would be refused.
            help->Close(true);
            inNewbieHelp = false;
            p->OnClick();
        }
    } else if (Input::GetMouseButtonUp(0)) {
        if (Item* p = PickItemThroughUICamera(); IsFree(p)) p->drag = false;
    }
    return false;
}

void Board::HandleInput() {
    HandleBoosterKeys();
    if (HandleNewbieInput()) return;
    if (inRainbowDestroy() || moveLeft < 1) return;
    if (nextHintTime < engine::Time::time()) PlayHintAnim();
    // Everything below acts on a press, a release, the back key or a developer key; the interface
    // test is only worth its cost when one came.
    if (!Input::GetMouseButtonDown(0) && !Input::GetMouseButtonUp(0) && !Input::GetKeyDown(engine::KeyCode::Escape) &&
        !Input::GetKeyDown(engine::KeyCode::R) && !Input::GetKeyDown(engine::KeyCode::UpArrow))
        return;
    if (engine::EventSystem* es = engine::EventSystem::current(); es && es->IsPointerOverGameObject()) return;
    if (Input::GetKeyDown(engine::KeyCode::Escape) && !inNewbieHelp) {
        if (state == GameState::BonusTime || state == GameState::GameFailed || state == GameState::GameWin) return;
        if (!pauseUI || !pauseUI->isShow) {
            if (AudioManager::Instance) AudioManager::Instance->PlaySoundButtonClick();
            ++pauseRequests_;
            if (pauseUI) pauseUI->Show();
        }
    }
    // A timed level whose clock ran out takes no new move while its last one is played out.
    if (state != GameState::WaitUserSwap || IsTargetsComplete() || (timeMode && timeLeft <= 0)) return;
    // With a booster armed a press uses it, and never starts a swap.
    if (boosterUI && boosterUI->boosterType != BoosterType::None) {
        HandleBoosterInput();
        return;
    }
    const float now = engine::Time::time();
    if (Input::GetMouseButtonDown(0)) {
        Item* p = PickItem();
        if (now - clickTime < clickInterval) {
            if (p && IsFree(p) && !p->dropping && !p->destroying) {
                SetNextHintTime();
                p->OnClick();
            }
        } else if (p) {
            if (p->Movable()) {
                ShakeItemScale(p);
            } else {
                if (AudioManager::Instance) AudioManager::Instance->PlaySoundNoSwap();
                ShakeItemPosition(p);
            }
            const bool inRoad = std::any_of(roadMoveItemList.begin(), roadMoveItemList.end(),
                                            [p](const engine::Ref<Item>& r) { return r.get() == p; });
            if (IsFree(p) && p->CanSingleClick() && !Busy(p)) {
                p->OnClick();
            } else if (IsFree(p) && !Busy(p) && p->CanSwap() && !inRoad && !p->prepareToMove) {
                SetNextHintTime();
                StartDrag(p);
            }
        }
        clickTime = now;
    } else if (Input::GetMouseButtonUp(0)) {
        if (previourClickItem) previourClickItem->drag = false;
        if (Item* p = PickItem(); IsFree(p)) p->drag = false;
    }
    HandleDeveloperKeys();
}

bool Board::DeveloperKeysOn() {
    // A phone has no keyboard; on the desktop every player has one (and presses Space by accident),
    // so the keys wait for the developer setting.
    return ConfigureGame::DeveloperPanelEnabled();
}

void Board::HandleDeveloperKeys() {
    // R reshuffles, the up arrow gives five more moves.
    if (!DeveloperKeysOn()) return;
    if (Input::GetKeyDown(engine::KeyCode::R)) StartCoroutine(NoMatchesRegenerateCoroutine());
    if (Input::GetKeyDown(engine::KeyCode::UpArrow)) {
        SetMoveLeft(moveLeft + 5);
        if (topUI) topUI->IncreaseMoves(5);
    }
}

void Board::SetNextHintTime() {
    playingHintAnim = false;
    nextHintTime = engine::Time::time() + hintInterval;
}

void Board::PlayHintAnim() {
    if (!playingHintAnim) {
        hintItems.clear();
        if (GetHintByRainbow() || GetHintByColRowBomb() || GetHintByColor()) playingHintAnim = true;
        return;
    }
    for (auto& p : hintItems)
        if (p) p->PlayHintShake();
}

void Board::StopHintAnim() {
    for (auto& p : hintItems)
        if (p) p->StopAnimator();
}

void Board::ShakeItemScale(Item* item) {
    if (!item || item->inShakeScale) return;
    item->inShakeScale = true;
    engine::Ref<Item> p(item);
    engine::DOPunchScale(item->transform(), {-0.2f, -0.2f, -0.2f}, 0.35f, 10, 1)->OnComplete([p] {
        if (!p) return;
        p->transform()->SetLocalScale(Vector3::one());
        p->inShakeScale = false;
    });
}

void Board::ShakeItemPosition(Item* item) {
    if (!item || item->inShakeScale) return;
    item->inShakeScale = true;
    engine::Ref<Item> p(item);
    const Vector3 home = item->transform()->position();
    const float s = itemShakePosition.strength;
    engine::DOShakePosition(item->transform(), itemShakePosition.duration, {s, s, 0}, itemShakePosition.vibrato,
                            itemShakePosition.randomness)
        ->OnComplete([p, home] {
            if (!p) return;
            p->transform()->SetPosition(home);
            p->inShakeScale = false;
        });
}
