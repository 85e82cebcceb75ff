#pragma once
// What a board object looks like: the resource path of its picture (a template or sprite path the
// game names, "Prefabs/Cookies/f2"), its sorting layer and order, a tint, and the animation a
// special piece plays. The board's rules only read and write these fields, so everything runs
// headless; when a window draws, the picture at the path is loaded the first time it is needed
// (the board loads its views' pictures as it is built, so that this is before the first frame).
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/render/Renderer.h"

#include <string>

class SpriteView : public engine::Cloneable<SpriteView, engine::SpriteRenderer> {
public:
    std::string path;               // "" shows nothing
    std::string skin;               // animated specials: the skin of the shared animation
    std::string animation;          // animated specials: "create" then "normal"

    void Configure(const nlohmann::json& settings) override;
    void SubmitTo(engine::DrawContext& ctx) override;

    // A new object under `parent` at local position zero, showing `path`.
    static engine::GameObject* Create(const std::string& name, const std::string& path, engine::Transform* parent,
                                      int sortingOrder, const std::string& sortingLayer = "Default");
    // The view on an object, added when missing.
    static SpriteView* Of(engine::GameObject* obj);
    // The last part of a resource path ("Prefabs/Items/lock1" -> "lock1").
    static std::string BaseName(const std::string& path);

    // Loads the picture of the current path and skin (and has the window make it ready) when they
    // changed since the last load; drawing does it too.
    void LoadIfChanged();

private:
    std::string loadedPath_;
    std::string loadedSkin_;
};
