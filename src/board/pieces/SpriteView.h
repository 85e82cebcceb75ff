#pragma once
// What a board object looks like, as plain data: the resource path of its picture (a template or
// sprite path the game names, "Prefabs/Cookies/f2"), its sorting layer and order, a tint and the
// animation a special piece plays. The renderer draws from it; the board's rules never need
// more than this, so everything runs headless.
#include "engine/GameObject.h"
#include "engine/Math.h"

#include <string>

class SpriteView : public engine::Cloneable<SpriteView, engine::Component> {
public:
    std::string path;               // "" shows nothing
    std::string sortingLayer = "Default";
    int sortingOrder = 0;
    engine::Color color = engine::Color::white();
    std::string skin;               // animated specials: the skin of the shared animation
    std::string animation;          // animated specials: "create" then "normal"
    bool enabled = true;

    void Configure(const nlohmann::json& settings) override;

    // A new object under `parent` at local position zero, showing `path`.
    static engine::GameObject* Create(const std::string& name, const std::string& path, engine::Transform* parent,
                                      int sortingOrder, const std::string& sortingLayer = "Default");
    // The view on an object, added when missing.
    static SpriteView* Of(engine::GameObject* obj);
    // The last part of a resource path ("Prefabs/Items/lock1" -> "lock1").
    static std::string BaseName(const std::string& path);
};
