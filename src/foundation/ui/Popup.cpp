/*
 * Opens popups from templates and takes them down again together with their dimming background.
 * PopupOpener instantiates the template under the canvas and calls Open on the copy, which adds
 * the background and starts its fade. The four close methods meet in CloseWith, which starts the
 * animation and the fade-out and leaves the removal to a timed routine. The background is a
 * separate object beside the popup, not a child of it, so m_background must be held for the popup
 * to remove it.
 */
#include "foundation/ui/Popup.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/anim/Animator.h"
#include "engine/render/JsonRead.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Image.h"
#include "foundation/audio/AudioManager.h"
#include "foundation/ui/UITemplates.h"
#include "foundation/util/Yielders.h"

#include <nlohmann/json.hpp>

engine::Routine IEPlayClickSoundAtEndOfFrame() {
    co_await Yielders::EndOfFrame();
    // The instance is looked up after the wait, so it is the one present when the sound is due.
    if (AudioManager::Instance) AudioManager::Instance->PlaySoundButtonClick();
}

void Popup::Configure(const nlohmann::json& s) {
    backgroundColor = engine::json::ReadColor(s, "backgroundColor", backgroundColor);
    if (s.contains("blurMaterial") && s["blurMaterial"].is_string())
        m_pMatBlur = engine::Material::Create(s["blurMaterial"].get<std::string>());
}

void Popup::Awake() {
    // The template's buttons and animation events call these by name.
    RegisterInvokable("Close", [this] { Close(); });
    RegisterInvokable("CloseNoSound", [this] { CloseNoSound(); });
    RegisterInvokable("Closed", [this] { Closed(); });
    RegisterInvokable("ClosedNoSound", [this] { ClosedNoSound(); });
}

void Popup::OnDestroy() {
    // A popup that goes some other way never leaves its dimming behind.
    if (m_background) engine::Destroy(m_background.get());
}

void Popup::Open() {
    AddBackground();
    // This one popup removes itself after 3 s without a close call. The match is on the full name,
    // including the "(Clone)" suffix of an instantiated copy, so renaming the template turns the
    // timer off.
    if (gameObject()->name() == "TargetPopup(Clone)") StartCoroutine(IEDestroyAfter(kTargetPopupLife));
}

void Popup::AddBackground() {
    // A popup without a parent falls back to "CanvasUI2". With neither, m_background stays empty
    // and the later steps skip it.
    engine::Transform* canvas = transform()->parent();
    if (!canvas) {
        if (auto* c = uitemplates::FindCanvasUI2()) canvas = c->transform();
    }
    if (!canvas) {
        engine::Log::Warning("Popup ", gameObject()->name(), ": no canvas for the background");
        return;
    }
    engine::GameObject* bg = engine::GameObject::Create("PopupBackground", canvas);
    auto* image = bg->AddComponent<engine::Image>();
    // With a blur material the configured backgroundColor is not used at all.
    if (m_pMatBlur) {
        image->material = m_pMatBlur;
        image->color = engine::Color::white();
    } else {
        image->color = backgroundColor;
    }
    auto* rt = image->rectTransform();
    rt->SetLocalScale({1, 1, 1});
    // Anchors at the two corners with zero offsets stretch the picture over the whole canvas,
    // whatever its size.
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetOffsets({0, 0}, {0, 0});
    rt->SetLocalPosition({0, 0, 0});
    // Right behind the popup among the canvas's children.
    if (transform()->parent() == canvas) bg->transform()->SetSiblingIndex(transform()->GetSiblingIndex());
    // The fade runs on the tint, so the alpha in the picture's color (0.6 by default) is left as
    // configured. SetTarget ties the tween to the picture, which lets CloseWith stop it with
    // DOKill.
    image->tint.a = 0;
    engine::DOTween::To<float>([image] { return image->tint.a; }, [image](float v) { image->tint.a = v; }, 1.0f, kFadeIn)
        ->SetTarget(image);
    m_background = engine::Ref<engine::GameObject>(bg);
}

void Popup::Close() { CloseWith("Open", "Close", kCloseWait, true); }
void Popup::CloseNoSound() { CloseWith("Open", "Close", kCloseWait, false); }
void Popup::Closed() { CloseWith("Opened", "Closed", kClosedWait, true); }
void Popup::ClosedNoSound() { CloseWith("Opened", "Closed", kClosedWait, false); }

void Popup::CloseWith(const char* openState, const char* closeState, float wait, bool sound) {
    // A second close (a double tap on the button) would play the sound again and start a second
    // removal; the popup closes once.
    if (closing_) return;
    closing_ = true;
    if (sound) StartCoroutine(IEPlayClickSoundAtEndOfFrame());
    if (auto* animator = GetComponent<engine::Animator>()) {
        // The close animation plays only from the expected open state. In another state, or
        // without an animator, the popup is still removed after the wait.
        if (animator->GetCurrentAnimatorStateInfo(0).IsName(openState)) animator->Play(closeState);
    }
    if (m_background) {
        if (auto* image = m_background->GetComponent<engine::Image>()) {
            // A close during the fade-in would otherwise leave two tweens writing the same alpha.
            // The new fade starts from the value reached so far and, at 0.2 s, ends before either
            // wait is over.
            engine::DOKill(image);
            engine::DOTween::To<float>([image] { return image->tint.a; }, [image](float v) { image->tint.a = v; }, 0.0f, kFadeOut)
                ->SetTarget(image);
        }
    }
    StartCoroutine(IEDestroyAfter(wait));
}

engine::Routine Popup::IEDestroyAfter(float seconds) {
    co_await Yielders::GetWaitForSeconds(seconds);
    if (m_background) engine::Destroy(m_background.get());
    engine::Destroy(gameObject());
}

void PopupOpener::Configure(const nlohmann::json& s) { popupPrefab = s.value("popupPrefab", popupPrefab); }

void PopupOpener::Start() {
    if (auto* c = uitemplates::FindCanvasUI2()) m_canvas = engine::Ref<engine::Canvas>(c->GetComponent<engine::Canvas>());
}

engine::GameObject* PopupOpener::OpenPopup(bool bIsPlaySound) {
    // The sound is started before the template is loaded, so the click is heard even when nothing
    // opens.
    if (bIsPlaySound) StartCoroutine(IEPlayClickSoundAtEndOfFrame());
    auto tpl = uitemplates::Load(popupPrefab, "PopupOpener");
    if (!tpl) return nullptr;
    // The canvas may not have existed when Start ran, so an empty reference is looked up again
    // here.
    if (!m_canvas) {
        if (auto* c = uitemplates::FindCanvasUI2()) m_canvas = engine::Ref<engine::Canvas>(c->GetComponent<engine::Canvas>());
    }
    if (!m_canvas) {
        engine::Log::Error("PopupOpener: no canvas \"CanvasUI2\" for ", popupPrefab);
        return nullptr;
    }
    engine::GameObject* popup = tpl->Instantiate(m_canvas->transform());
    if (!popup) return nullptr;
    if (!popup->activeSelf()) popup->SetActive(true);
    // A copy whose root has no Popup is still returned, but it gets no background.
    if (auto* p = popup->GetComponent<Popup>()) p->Open();
    return popup;
}

ENGINE_REGISTER_COMPONENT(Popup)
ENGINE_REGISTER_COMPONENT(PopupOpener)
