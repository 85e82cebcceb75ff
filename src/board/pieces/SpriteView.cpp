/*
 * Turns a resource path and skin into the sprite that the base renderer draws. Other code just
 * writes the fields; SubmitTo compares them with what was last loaded and fetches a new picture
 * only on a difference. Create and Of supply the view that such code writes to.
 */
#include "board/pieces/SpriteView.h"

#include "engine/ComponentRegistry.h"
#include "engine/render/Sprite.h"

#include <nlohmann/json.hpp>

ENGINE_REGISTER_COMPONENT(SpriteView)

void SpriteView::Configure(const nlohmann::json& settings) {
    SpriteRenderer::Configure(settings);
    // A key missing from the settings keeps the field's present value.
    path = settings.value("path", path);
    skin = settings.value("skin", skin);
    animation = settings.value("animation", animation);
}

void SpriteView::LoadIfChanged() {
    if (path == loadedPath_ && skin == loadedSkin_) return;
    // Recorded before loading, so a picture that fails to load is not tried again on every draw.
    loadedPath_ = path;
    loadedSkin_ = skin;
    // An animated special shows the picture of its skin ("Prefabs/SpineAnim/SpineSymbol/row2");
    // a missing picture is logged once by the loader and then draws nothing.
    const std::string want = skin.empty() ? path : path + "/" + skin;
    sprite = want.empty() ? nullptr : engine::Sprite::LoadForWorld(want);
}

void SpriteView::SubmitTo(engine::DrawContext& ctx) {
    LoadIfChanged();
    SpriteRenderer::SubmitTo(ctx);
}

engine::GameObject* SpriteView::Create(const std::string& name, const std::string& path, engine::Transform* parent,
                                       int sortingOrder, const std::string& sortingLayer) {
    engine::GameObject* obj = engine::GameObject::Create(name, parent);
    if (!obj) return nullptr;
    obj->transform()->SetLocalPosition(engine::Vector3::zero());
    auto* view = obj->AddComponent<SpriteView>();
    view->path = path;
    view->sortingOrder = sortingOrder;
    view->sortingLayerName = sortingLayer;
    return obj;
}

SpriteView* SpriteView::Of(engine::GameObject* obj) {
    if (!obj) return nullptr;
    if (auto* v = obj->GetComponent<SpriteView>()) return v;
    return obj->AddComponent<SpriteView>();
}

std::string SpriteView::BaseName(const std::string& path) {
    // A path without a slash comes back whole, and one ending in a slash gives an empty name.
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
