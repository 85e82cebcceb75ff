#pragma once
// Typed assets by resource path: templates (object trees to copy), sprites, audio clips, animator
// controllers and text files, loaded synchronously or asynchronously (the request is done at the
// start of a later frame, on the main thread).
#include "engine/GameObject.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Sprite.h"

#include <memory>
#include <string>

namespace engine {

enum class AssetType { Template, Sprite, AudioClip, AnimatorController, Text };

class Asset {
public:
    virtual ~Asset() = default;
    AssetType type;
    std::string path;
    std::string name;  // the path's last part

protected:
    Asset(AssetType t, std::string p);
};

class TemplateAsset : public Asset {
public:
    TemplateAsset(std::string path, std::shared_ptr<const nlohmann::json> desc, bool fromPicture);
    // A copy of the tree, named "NAME(Clone)", under `parent` (a scene root when none).
    GameObject* Instantiate(Transform* parent = nullptr) const;
    // The sprite of the template's own sprite renderer, if it has one.
    std::shared_ptr<engine::Sprite> RendererSprite() const;
    const nlohmann::json& description() const { return *desc_; }

private:
    std::shared_ptr<const nlohmann::json> desc_;
    bool fromPicture_;
};

class SpriteAsset : public Asset {
public:
    SpriteAsset(std::string path, std::shared_ptr<engine::Sprite> s) : Asset(AssetType::Sprite, std::move(path)), sprite(std::move(s)) {}
    std::shared_ptr<engine::Sprite> sprite;
};

class AudioClipAsset : public Asset {
public:
    AudioClipAsset(std::string path, std::shared_ptr<engine::AudioClip> c) : Asset(AssetType::AudioClip, std::move(path)), clip(std::move(c)) {}
    std::shared_ptr<engine::AudioClip> clip;
};

class AnimatorControllerAsset : public Asset {
public:
    AnimatorControllerAsset(std::string path, std::shared_ptr<AnimatorController> c)
        : Asset(AssetType::AnimatorController, std::move(path)), controller(std::move(c)) {}
    std::shared_ptr<AnimatorController> controller;
};

class TextAsset : public Asset {
public:
    TextAsset(std::string path, std::string t) : Asset(AssetType::Text, std::move(path)), text(std::move(t)) {}
    std::string text;
};

struct AssetRequest {
    bool isDone = false;
    float progress = 0;
    std::shared_ptr<Asset> asset;  // nothing when the asset is missing
};

class Assets {
public:
    // Nothing when no such asset exists. A template path with only a picture behind it gives a
    // template of one sprite renderer showing that picture.
    static std::shared_ptr<Asset> Load(const std::string& path, AssetType type);
    template <class T> static std::shared_ptr<T> Load(const std::string& path);
    static std::shared_ptr<AssetRequest> LoadAsync(const std::string& path, AssetType type);
};

template <> inline std::shared_ptr<TemplateAsset> Assets::Load<TemplateAsset>(const std::string& p) {
    return std::static_pointer_cast<TemplateAsset>(Load(p, AssetType::Template));
}
template <> inline std::shared_ptr<SpriteAsset> Assets::Load<SpriteAsset>(const std::string& p) {
    return std::static_pointer_cast<SpriteAsset>(Load(p, AssetType::Sprite));
}
template <> inline std::shared_ptr<AudioClipAsset> Assets::Load<AudioClipAsset>(const std::string& p) {
    return std::static_pointer_cast<AudioClipAsset>(Load(p, AssetType::AudioClip));
}
template <> inline std::shared_ptr<TextAsset> Assets::Load<TextAsset>(const std::string& p) {
    return std::static_pointer_cast<TextAsset>(Load(p, AssetType::Text));
}

// A copy of a template asset (as Instantiate does for scene objects).
GameObject* Instantiate(const TemplateAsset* tpl, Transform* parent = nullptr);
GameObject* Instantiate(const std::shared_ptr<Asset>& asset, Transform* parent = nullptr);

} // namespace engine
