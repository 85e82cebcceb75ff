#include "board/pieces/SpriteView.h"

#include "engine/ComponentRegistry.h"

#include <nlohmann/json.hpp>

ENGINE_REGISTER_COMPONENT(SpriteView)

void SpriteView::Configure(const nlohmann::json& settings) {
    path = settings.value("path", path);
    sortingLayer = settings.value("sortingLayer", sortingLayer);
    sortingOrder = settings.value("sortingOrder", sortingOrder);
    skin = settings.value("skin", skin);
    animation = settings.value("animation", animation);
    enabled = settings.value("enabled", enabled);
    if (auto it = settings.find("color"); it != settings.end() && it->is_array() && it->size() >= 3) {
        color = engine::Color((*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(),
                              it->size() > 3 ? (*it)[3].get<float>() : 1.0f);
    }
}

engine::GameObject* SpriteView::Create(const std::string& name, const std::string& path, engine::Transform* parent,
                                       int sortingOrder, const std::string& sortingLayer) {
    engine::GameObject* obj = engine::GameObject::Create(name, parent);
    if (!obj) return nullptr;
    obj->transform()->SetLocalPosition(engine::Vector3::zero());
    auto* view = obj->AddComponent<SpriteView>();
    view->path = path;
    view->sortingOrder = sortingOrder;
    view->sortingLayer = sortingLayer;
    return obj;
}

SpriteView* SpriteView::Of(engine::GameObject* obj) {
    if (!obj) return nullptr;
    if (auto* v = obj->GetComponent<SpriteView>()) return v;
    return obj->AddComponent<SpriteView>();
}

std::string SpriteView::BaseName(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}
