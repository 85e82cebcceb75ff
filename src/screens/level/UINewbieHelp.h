#pragma once
// The tutorial overlay of the play scene. It darkens the board, shows a help picture and lifts what
// the player must use above the darkening: some board cells with a hand that shows a swap or a
// touch, or one booster button with a pulsing hand and then the cell to use the booster on. The
// board and the pieces restrict input while it runs and close it when the shown action is done.
//
// The darkening is a canvas that sorts among the world's sprites (sorting layer "UI", order 30):
// the board's pieces stay below it and lifted cells are raised above it. What the overlay raises
// it records, and closing puts back exactly that (a cell is raised once however often it is
// listed).
#include "board/controller/BoardViews.h"

#include "engine/Routine.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"

#include <string>
#include <vector>

class Board;
class Booster;
class LevelLoader;
namespace engine {
class ParticleSystem;
}

class UINewbieHelp : public UINewbieHelpView {
public:
    static constexpr float kMaskAlpha = 0.8f;
    static constexpr float kFadeIn = 0.5f;
    static constexpr float kFadeOut = 0.55f;
    static constexpr float kPictureScale = 2.4f;
    // The room a board picture leaves above the board's top edge (the frame and a little air).
    static constexpr float kPictureAboveBoard = 0.2f;
    // How far lifted renderers are raised (the darkening sits at SortingOrders::UI_NewbieHelp).
    static constexpr int kLift = 30;
    // Where a lifted booster button's canvas lands.
    static constexpr int kButtonOrder = 31;
    static inline const std::string kHelpFolder = "Textures/help/";

    engine::Ref<LevelLoader> levelLoader;
    engine::Ref<Board> board;
    engine::Ref<Booster> booster;
    std::vector<engine::Ref<engine::GameObject>> hightlightGoList;
    engine::Ref<engine::GameObject> helpHand;
    engine::Ref<engine::GameObject> helpHandSpineClick;
    engine::Ref<engine::GameObject> helpImage;
    int magicSortOrderAdd = 0;
    // The darkening.
    engine::Ref<engine::Image> mask;

    void Awake() override;
    void Start() override;

    void Show() override;
    void Close(bool isDiactiveObject) override;
    void HideAnim(bool isDiactiveObject);
    void NextHelpStep() override;
    void setNextStep2() override;
    engine::Routine IEShowDelay();
    bool CheckMultiStep() override;

    // What is raised now (tests and the window check read it).
    size_t LiftedRendererCount() const { return raised_.size(); }

private:
    struct RaisedRenderer {
        engine::Ref<engine::Renderer> renderer;
        std::string layer;
        int order = 0;
    };
    struct MovedObject {
        engine::Ref<engine::GameObject> object;
        int layer = 0;
    };
    struct RaisedCanvas {
        engine::Ref<engine::Canvas> canvas;
        int add = 0;
    };
    struct RaisedParticles {
        engine::Ref<engine::ParticleSystem> particles;
        int add = 0;
    };

    void ShowBoardHelp();
    void ShowBoosterHelp();
    void MakePicture();
    // Puts a cell and what it holds above the darkening; `withParticles` also moves its particle
    // systems to the effects layer.
    void LiftCell(engine::GameObject* cell, bool withParticles);
    void LiftButton(engine::GameObject* button);
    void LowerButtons();
    void LowerCells();
    void FadePicture(float to, float duration);
    void PlaceHandOn(engine::GameObject* cell, engine::GameObject* hand);
    void KillHandTweens();
    engine::GameObject* BoosterButton(const std::string& magic) const;
    // The world height of the board's top row.
    float TopRowHeight() const;
    // Where a board picture comes to rest: 5 above the highest lifted cell, but never over the
    // board's top row; with no lifted cell, just above the board.
    float PictureRest(float top, bool anyCell) const;
    void Take();

    std::vector<RaisedRenderer> raised_;
    std::vector<MovedObject> moved_;
    std::vector<RaisedCanvas> raisedCanvases_;
    std::vector<RaisedParticles> raisedParticles_;
    std::vector<engine::Ref<engine::GameObject>> liftedCells_;
};
