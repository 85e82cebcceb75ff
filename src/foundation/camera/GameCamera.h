#pragma once
// Widens the play scene's orthographic camera so that the board's width always fits the screen;
// the design width comes from the level's column count. The fit runs again whenever the window
// changes its shape, always from the scene's own size: the camera never shrinks below it.
#include "engine/Behaviour.h"

#include <string>

class GameCamera : public engine::Behaviour {
public:
    // Scaled together with the camera (may be missing).
    engine::Ref<engine::Transform> background;
    float devWidth = 11.5f;
    // Room beside the design width that must fit too (the board's frame and a little air; the
    // scene sets it, 0 fits the design width alone).
    float margin = 0;
    // A level may be larger than the design's 11 columns and 9 rows. With the board's cell size
    // (world units; 0 leaves the fit to the column count alone) the whole board is kept on the
    // screen and clear of the interface bars above and below it: `barsShare` is the taller bar's
    // share of the screen height, the board being centred on the camera.
    float cellSize = 0;
    float barsShare = 0;

    // The design width for a column count (the current one for 12 columns or more).
    static float DevWidthForColumns(int columns, float current);

    void Configure(const nlohmann::json& settings) override;
    void Awake() override;
    void Start() override;
    void Update() override;
    void UpdateOrtho();

private:
    std::string backgroundPath_;
    // What the scene gave the camera and the background, taken at the first fit.
    bool sceneTaken_ = false;
    float sceneSize_ = 0;
    engine::Vector3 sceneBackgroundScale_;
    // The screen the last fit was for.
    int fittedWidth_ = 0, fittedHeight_ = 0;
    int rows_ = 0;
};
