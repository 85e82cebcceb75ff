#pragma once
// What the board tells the in-level screens. The screens implement these on their own scene
// objects; the board finds them in the play scene when its references are not set.
#include "board/BoardTypes.h"
#include "data/level/GameTarget.h"

#include "engine/Behaviour.h"
#include "engine/Math.h"

#include <functional>
#include <string>

// The top bar: moves, time, score and the score bar.
class UITopView : public engine::Behaviour {
public:
    // Counts the score text up to `score`.
    virtual void UpdateScoreAmount(int score) = 0;
    // The score bar's target fill; the bar sets Board::star as it passes the star marks.
    virtual void SetPercent(float p) = 0;
    virtual void DecreaseMoves() = 0;
    virtual void IncreaseMoves(int n) = 0;
    virtual void UpdateTime(int time) = 0;
    // The level's coin purse fades in (the bonus phase).
    virtual void ShowCoin() = 0;
    // Where bonus coins fly to, in the world.
    virtual engine::Vector3 GetCoinUIPosition() const = 0;
    // One bonus coin landed in the purse.
    virtual void CollectCoin() = 0;
    // The coins in the level's purse.
    virtual int CoinCount() const = 0;
};

// The target list.
class UITargetView : public engine::Behaviour {
public:
    // Builds the rows from the level's targets, once per level.
    virtual void Init() = 0;
    // Redraws the rows from the level's target amounts.
    virtual void UpdateTargetAmount() = 0;
    // A marker of `target` landed: its row's shown count goes down by one.
    virtual void UpdateTargetAmount(const GameTarget& target) = 0;
    // Where the row of `target` is, in the world (markers fly there).
    virtual engine::Vector3 GetTargetItemPosition(const GameTarget& target) const = 0;
};

// The gift box the board places after its special groups. The bottom bar opens it once its video
// was watched; opening it tells the board through `onOpen` (set by the board when it places it).
class GiftBoxView : public engine::Behaviour {
public:
    bool canClick = false;
    std::function<void()> onOpen;
    virtual void OnClick() = 0;
};

// The bottom bar with the charge meter and the gift box button.
class UIBottomView : public engine::Behaviour {
public:
    // The meter's pending fill: the board adds to it and the meter grows toward it.
    float magicToolProgressFillAmountAdd = 0;
    virtual void OnHit() = 0;
    // Where charge points fly to, in the world.
    virtual engine::Vector3 EffectCenter() const = 0;
    // The board placed a gift box: the gift box button becomes usable for it.
    virtual void SetGiftbox(GiftBoxView* giftBox) = 0;
    // The opened gift box pays coins instead of a rainbow piece.
    virtual void ShowCoinTip() = 0;
    // The world centre of the meter's picture, where a full meter's rainbow icon sets off.
    virtual engine::Vector3 MagicToolProgressPosition() const { return EffectCenter(); }
};

// The level-start target popup.
class UIPopupTargetView : public engine::Behaviour {
public:
    virtual void Show() = 0;
};

// The tutorial overlay.
class UINewbieHelpView : public engine::Behaviour {
public:
    int iStepIndex = 1;
    bool clickedMagic = false;
    virtual void Show() = 0;
    // Closes the overlay; `deactivate` false keeps it for a second step.
    virtual void Close(bool deactivate) = 0;
    // The level has a second tutorial step.
    virtual bool CheckMultiStep() = 0;
    virtual void setNextStep2() = 0;
    // A booster tutorial's booster was chosen: the overlay lifts the cell to use it on.
    virtual void NextHelpStep() = 0;
};

// The out-of-moves panel (also its no-more-time form).
class UIOutOfMoveView : public engine::Behaviour {
public:
    virtual void Show() = 0;
    virtual void ShowNoMoreTime() = 0;
};

// The win panel.
class UIWinView : public engine::Behaviour {
public:
    virtual void Show() = 0;
};

// The pause panel.
class UIPauseView : public engine::Behaviour {
public:
    bool isShow = false;
    virtual void Show() = 0;
};

// The praise words over the board (COMBO_1 .. COMBO_5 are 0 .. 4).
class UIComboView : public engine::Behaviour {
public:
    virtual void runComboAction(int comboType) = 0;
};

// The big word over the board (reshuffle, level complete, no more moves, no more time).
class UITipWordView : public engine::Behaviour {
public:
    // Shows the word picture at `wordPath` after `delay` seconds.
    virtual void Show(const std::string& wordPath, float delay) = 0;
};

// One booster button of the booster bar (hammer, bomb or same-colour).
class UIBoosterItemView : public engine::Behaviour {
public:
    BoosterType boosterType = BoosterType::None;
    // The selection effect.
    engine::Ref<engine::GameObject> effect;
    virtual void Select() = 0;
    virtual void Deselect() = 0;
    // Redraws the owned count and the buy button.
    virtual void RefreshView() = 0;
};

// The popup that sells three of a booster for coins.
class UIBuyPropsView : public engine::Behaviour {
public:
    virtual void Show(BoosterType boosterType) = 0;
};

// The booster bar as its buttons, the buy popup and the tutorial reach it; the board's booster bar
// (the scene object "Booster", holding the buttons "BoosterSingle", "BoosterBomb" and
// "BoosterSame") implements it.
class BoosterBarView : public engine::Behaviour {
public:
    // The armed booster; None when nothing is armed.
    BoosterType boosterType = BoosterType::None;
    // A booster tutorial waits for its booster to be chosen.
    bool inHelp = false;
    engine::Ref<UIBuyPropsView> buyPropsUI;
    // A booster button was pressed (after its own level lock test).
    virtual void OnBoosterClick(UIBoosterItemView* item) = 0;
    // Redraws every booster button.
    virtual void RefreshView() = 0;
};
