/*
 * Pops a word picture up on the screen and shrinks it away again. Show with a path raises the
 * backdrop, loads the picture and plays delay, optional particle burst, growth, hold and shrinking
 * as one sequence, while a separate timed call removes the backdrop. Show without arguments
 * replays the picture already set, with no backdrop, delay or burst. Awake must run first, since
 * it finds the image and the backdrop.
 */
#include "screens/level/UITipWord.h"

#include "screens/level/UIBottom.h"
#include "screens/panels/PanelKit.h"

#include "engine/ComponentRegistry.h"
#include "engine/assets/Assets.h"
#include "engine/render/Sprite.h"
#include "engine/tween/Shortcuts.h"
#include "foundation/resources/ParticleManager.h"
#include "foundation/resources/ResMgr.h"

#include <nlohmann/json.hpp>

using namespace panelkit;

namespace {
constexpr const char* kBurstPath = "Effects/Common/effect_score_middle";
}

// Invoke in Show finds the method by this string, so the two names have to stay the same.
UITipWord::UITipWord() { RegisterInvokable("DisActiveBg", [this] { DisActiveBg(); }); }

void UITipWord::Configure(const nlohmann::json& s) { darkBgPath = s.value("darkBgPath", darkBgPath); }

void UITipWord::Awake() {
    objDarkBg = ObjectRef(this, darkBgPath);
    SetShown(objDarkBg, false);
    imageWord = PartAt<engine::Image>(this, "Image");
    // Zero width and height hide the word until a sequence scales it up.
    if (imageWord) imageWord->transform()->SetLocalScale({0, 0, 1});
}

// The match is on the full path, so a word moved to another folder loses its burst.
bool UITipWord::HasBurst(const std::string& wordPath) {
    return wordPath == "Textures/word/word_amaze" || wordPath == "Textures/word/word_excited" ||
           wordPath == "Textures/word/word_incredible";
}

void UITipWord::Show(const std::string& wordPath, float delay) {
    SetShown(objDarkBg, true);
    if (!imageWord) return;
    std::shared_ptr<engine::Sprite> sprite;
    if (ResMgr* rm = ResMgr::GetInstance()) {
        const ResMgr::AssetRef asset = rm->LoadAssetSync(wordPath);
        // The path may yield a template, whose renderer holds the picture, or a plain sprite
        // asset. Anything else leaves the sprite null.
        if (auto* tpl = dynamic_cast<const engine::TemplateAsset*>(asset.get())) sprite = tpl->RendererSprite();
        // the name may have been cached as the bare picture
        else if (auto* picture = dynamic_cast<const engine::SpriteAsset*>(asset.get())) sprite = picture->sprite;
    }
    // Made ready at its full size now: it is first drawn at scale 0.
    if (sprite) engine::Sprite::PrepareForInterface(*sprite);
    imageWord->sprite = sprite;
    // The size is taken from the sprite, so this has to follow the assignment.
    imageWord->SetNativeSize();
    engine::Transform* t = imageWord->transform();
    t->SetLocalScale({0, 0, 1});
    auto s = engine::DOTween::Sequence();
    s->SetTarget(t);
    s->AppendInterval(delay);
    if (HasBurst(wordPath)) {
        // The callback runs only after the delay, when the image may be gone, so it holds a
        // reference it can test instead of a raw pointer.
        engine::Ref<engine::Image> word = imageWord;
        s->AppendCallback([word] {
            if (!word) return;
            if (ParticleManager* pm = ParticleManager::Instance())
                pm->SpawnParticle(kBurstPath, hudbottom::WorldPointOf(word->gameObject()), nullptr, -1);
        });
    }
    // The burst callback takes no time of its own, so the particles start together with the
    // growth.
    s->Append(engine::DOScale(t, 1.0f, kGrow)->SetEase(engine::Ease::OutBounce));
    s->AppendInterval(kHold);
    s->Append(engine::DOScale(t, 0.0f, kGrow)->SetEase(engine::Ease::InBack));
    // The backdrop goes at a fixed time, however late the word comes.
    Invoke("DisActiveBg", kBackdropTime);
}

void UITipWord::Show() {
    if (!imageWord) return;
    engine::Transform* t = imageWord->transform();
    t->SetLocalScale({0, 0, 1});
    auto s = engine::DOTween::Sequence();
    s->SetTarget(t);
    s->Append(engine::DOScale(t, 1.0f, kGrow)->SetEase(engine::Ease::OutBounce));
    // The hold is a fixed second here and does not follow kHold.
    s->AppendInterval(1);
    s->Append(engine::DOScale(t, 0.0f, kGrow)->SetEase(engine::Ease::InBack));
}

// Runs when the timed call from Show comes due, whatever stage the word's sequence has reached.
void UITipWord::DisActiveBg() { SetShown(objDarkBg, false); }

ENGINE_REGISTER_COMPONENT(UITipWord)
