/*
 * Turns a resource path and a wanted type into a typed asset, and makes scene objects from
 * templates. A load first refuses unacceptable paths, and for every type but text checks that a
 * matching file exists before calling that type's loader. Templates come from a JSON description
 * or, failing that, from a bare picture wrapped in a small made-up description. The asynchronous
 * form runs the same load in a task posted to the engine's next frame.
 */
#include "engine/assets/Assets.h"

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneBuilder.h"

#include <nlohmann/json.hpp>

namespace engine {
namespace {
// "Textures/Effects/spark" gives "spark"; a path without a slash is returned whole.
std::string LastPart(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The path check comes first, so Resolve is only asked about accepted paths.
bool Quiet(const std::string& path, const std::vector<std::string>& exts) {
    return Resources::IsSafePath(path) && Resources::Resolve(path, exts).has_value();
}
} // namespace

// The name is taken from the member path, since p has been moved from by then; this relies on path
// being declared before name.
Asset::Asset(AssetType t, std::string p) : type(t), path(std::move(p)), name(LastPart(path)) {}

TemplateAsset::TemplateAsset(std::string path, std::shared_ptr<const nlohmann::json> desc, bool fromPicture)
    : Asset(AssetType::Template, std::move(path)), desc_(std::move(desc)), fromPicture_(fromPicture) {}

// A template from a file is instantiated by its path, not from the stored description. One made
// from a picture has no such file, so it is built from the description and gets its "(Clone)"
// suffix here.
GameObject* TemplateAsset::Instantiate(Transform* parent) const {
    if (!fromPicture_) return SceneBuilder::InstantiateTemplate(path, parent);
    GameObject* g = SceneBuilder::Build(*desc_, parent, path);
    if (g) g->SetName(g->name() + "(Clone)");
    return g;
}

// Looks only at the root's own components, not at children, and takes the first sprite renderer
// that names a sprite.
std::shared_ptr<engine::Sprite> TemplateAsset::RendererSprite() const {
    if (!desc_->contains("components")) return nullptr;
    for (auto& c : (*desc_)["components"])
        if (c.value("type", std::string()) == "SpriteRenderer" && c.contains("sprite") && c["sprite"].is_string())
            return engine::Sprite::Load(c["sprite"].get<std::string>());
    return nullptr;
}

// Each case must return the class that belongs to its type, because the typed Load templates cast
// the result without checking.
std::shared_ptr<Asset> Assets::Load(const std::string& path, AssetType type) {
    if (!Resources::IsSafePath(path)) {
        Log::Error("Resource path refused: \"", path, "\"");
        return nullptr;
    }
    switch (type) {
    case AssetType::Template: {
        // A JSON file wins over a picture of the same path.
        if (Quiet(path, {".json"})) {
            const nlohmann::json* desc = SceneBuilder::LoadTemplate(path);
            if (!desc) return nullptr;
            // The description is copied, so the asset does not depend on how long the builder
            // keeps its own.
            return std::make_shared<TemplateAsset>(path, std::make_shared<const nlohmann::json>(*desc), false);
        }
        if (Quiet(path, {".svg", ".png"})) {
            auto desc = std::make_shared<nlohmann::json>(nlohmann::json{
                {"name", LastPart(path)}, {"components", nlohmann::json::array({{{"type", "SpriteRenderer"}, {"sprite", path}}})}});
            return std::make_shared<TemplateAsset>(path, desc, true);
        }
        return nullptr;
    }
    case AssetType::Sprite:
        if (!Quiet(path, {".svg", ".png"})) return nullptr;
        if (auto s = engine::Sprite::Load(path)) return std::make_shared<SpriteAsset>(path, s);
        return nullptr;
    case AssetType::AudioClip:
        if (!Quiet(path, {".wav"})) return nullptr;
        if (auto c = engine::AudioClip::Load(path)) return std::make_shared<AudioClipAsset>(path, c);
        return nullptr;
    case AssetType::AnimatorController:
        if (!Quiet(path, {".json"})) return nullptr;
        if (auto c = AnimatorController::Load(path)) return std::make_shared<AnimatorControllerAsset>(path, c);
        return nullptr;
    case AssetType::Text:
        if (auto t = Resources::LoadText(path)) return std::make_shared<TextAsset>(path, *t);
        return nullptr;
    }
    return nullptr;
}

// The caller polls isDone; a finished request with no asset means the load failed.
std::shared_ptr<AssetRequest> Assets::LoadAsync(const std::string& path, AssetType type) {
    auto req = std::make_shared<AssetRequest>();
    Engine* e = Engine::Current();
    if (!e) {
        // Without a current engine there is no next frame to wait for, so the request is already
        // done when returned.
        req->asset = Load(path, type);
        req->progress = 1;
        req->isDone = true;
        return req;
    }
    req->progress = 0.5f;
    // The task shares ownership of the request, so the caller may drop it early, and holds its own
    // copy of the path, which may be gone by the next frame.
    e->PostToNextFrame([req, path, type] {
        req->asset = Load(path, type);
        req->progress = 1;
        req->isDone = true;
    });
    return req;
}

GameObject* Instantiate(const TemplateAsset* tpl, Transform* parent) { return tpl ? tpl->Instantiate(parent) : nullptr; }

GameObject* Instantiate(const std::shared_ptr<Asset>& asset, Transform* parent) {
    // A null asset also casts to null and returns quietly; only an asset of another type is
    // logged.
    auto* tpl = dynamic_cast<const TemplateAsset*>(asset.get());
    if (!tpl) {
        if (asset) Log::Error("Instantiate: ", asset->path, " is not a template");
        return nullptr;
    }
    return tpl->Instantiate(parent);
}

} // namespace engine
