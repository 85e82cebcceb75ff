/*
 * Widens an orthographic camera until the board fits the screen and scales the background by the
 * same factor. Start takes columns and rows from GameHooks, and Update calls UpdateOrtho again
 * when the screen size differs from the last fitted one. Awake resolves the background before that
 * first fit, which records its scale.
 */
#include "foundation/camera/GameCamera.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/UIEvent.h"
#include "foundation/util/GameHooks.h"

#include <nlohmann/json.hpp>

#include <algorithm>

float GameCamera::DevWidthForColumns(int columns, float current) {
    if (columns <= 9) return 11.5f;
    if (columns == 10) return 13;
    if (columns == 11) return 14;
    return current;
}

void GameCamera::Configure(const nlohmann::json& s) {
    devWidth = s.value("devWidth", devWidth);
    margin = s.value("margin", margin);
    cellSize = s.value("cellSize", cellSize);
    barsShare = s.value("barsShare", barsShare);
    backgroundPath_ = s.value("background", backgroundPath_);
}

void GameCamera::Awake() {
    if (backgroundPath_.empty()) return;
    engine::GameObject* go = engine::ResolveObjectPath(gameObject(), backgroundPath_);
    if (!go) go = engine::GameObject::Find(backgroundPath_);
    if (!go) engine::Log::Warning("GameCamera: no background at \"", backgroundPath_, "\"");
    background = engine::Ref<engine::Transform>(go ? go->transform() : nullptr);
}

void GameCamera::Start() {
    if (auto columns = GameHooks::LevelColumns()) {
        devWidth = DevWidthForColumns(*columns, devWidth);
        // Past the column counts the design knows, the width follows the board.
        if (*columns >= 12 && cellSize > 0) devWidth = std::max(devWidth, static_cast<float>(*columns) * cellSize);
    }
    // No row count gives 0, which turns the height rule off.
    rows_ = GameHooks::LevelRows().value_or(0);
    UpdateOrtho();
}

void GameCamera::Update() {
    if (engine::Screen::width() != fittedWidth_ || engine::Screen::height() != fittedHeight_) UpdateOrtho();
}

void GameCamera::UpdateOrtho() {
    auto* cam = GetComponent<engine::Camera>();
    if (!cam || engine::Screen::height() <= 0) return;
    if (!sceneTaken_) {
        // Recorded once: the fit overwrites both values further down, so reading them again would
        // enlarge the result of the last fit.
        sceneTaken_ = true;
        sceneSize_ = cam->orthographicSize;
        if (background) sceneBackgroundScale_ = background->localScale();
    }
    fittedWidth_ = engine::Screen::width();
    fittedHeight_ = engine::Screen::height();
    float aspect = static_cast<float>(fittedWidth_) / static_cast<float>(fittedHeight_);
    float size = sceneSize_;
    const float width = devWidth + margin;
    // The orthographic size is half the visible height. With size 5, aspect 0.5 and a width of
    // 11.5, the view is 5 wide, so the size becomes 11.5. Twelve rows of 1 unit with barsShare 0.2
    // then ask for 6 / 0.6 = 10, and the larger value stays.
    float fitted = width > 2 * size * aspect ? width / (2 * aspect) : size;
    // A tall board: its half height must stay inside the band the bars leave free.
    if (cellSize > 0 && rows_ > 0 && barsShare < 0.5f)
        fitted = std::max(fitted, static_cast<float>(rows_) * cellSize / 2 / (1 - 2 * barsShare));
    if (background && size > 0) {
        float k = fitted / size;
        const engine::Vector3& s = sceneBackgroundScale_;
        background->SetLocalScale({s.x * k, s.y * k, s.z * k});
    }
    cam->orthographicSize = fitted;
}

ENGINE_REGISTER_COMPONENT(GameCamera)
