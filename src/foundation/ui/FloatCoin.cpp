/*
 * Drives a coin label that scales up, flies to a target and counts in steps of one. Configure
 * stores the target's path, Awake turns it into a reference, and Start hides the object by scaling
 * it to zero until MoveTo is called. Every change of the number goes through SetNumber, which
 * keeps m_Number and the text equal.
 */
#include "foundation/ui/FloatCoin.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/anim/Animator.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/UIEvent.h"
#include "foundation/util/Yielders.h"

#include <algorithm>
#include <nlohmann/json.hpp>

void FloatCoin::Configure(const nlohmann::json& s) {
    duration = s.value("duration", duration);
    if (s.contains("ease") && s["ease"].is_string()) {
        engine::Ease e;
        if (engine::EaseFromName(s["ease"].get<std::string>(), e))
            ease = e;
        else
            engine::Log::Warning("FloatCoin: unknown ease \"", s["ease"].get<std::string>(), "\"");
    }
    targetPath_ = s.value("target", targetPath_);
}

void FloatCoin::Awake() {
    if (engine::Transform* t = transform()->Find("TextNumber")) textNumber = engine::Ref<engine::Text>(t->GetComponent<engine::Text>());
    if (!targetPath_.empty() && !target) {
        // The path is tried from this object first and then across the scene; a target set
        // beforehand is kept.
        engine::GameObject* go = engine::ResolveObjectPath(gameObject(), targetPath_);
        if (!go) go = engine::GameObject::Find(targetPath_);
        target = engine::Ref<engine::Transform>(go ? go->transform() : nullptr);
    }
}

void FloatCoin::Start() {
    transform()->SetLocalScale({0, 0, 0});
    SetNumber(kStartNumber);
}

void FloatCoin::SetNumber(int num) {
    m_Number = num;
    if (textNumber) textNumber->text = std::to_string(num);
}

void FloatCoin::MoveTo() {
    engine::DOScale(transform(), 1.0f, duration)->SetEase(ease);
    // The target's position is read once here, so a target that moves later is not followed.
    if (target) engine::DOMove(transform(), target->position(), duration)->SetEase(ease);
}

void FloatCoin::NumberX2() { NumberTo(2 * m_Number); }

void FloatCoin::NumberTo(int numTo) {
    // A request made while a count is running is dropped, not queued.
    if (inNumberUpCoroutine) return;
    StartCoroutine(IENumberUp(numTo));
}

engine::Routine FloatCoin::IENumberUp(int goal) {
    engine::Log::Info("==========> NumTo = ", goal);
    engine::Log::Info("==========> m_Number = ", m_Number);
    inNumberUpCoroutine = true;
    // Doubling 30 gives the goal 60, so 30 steps with 0.02 s waits take at least 0.6 s. A goal at
    // or below the current number changes nothing.
    while (m_Number < goal) {
        SetNumber(std::min(goal, m_Number + 1));
        if (textNumber) {
            if (auto* anim = textNumber->GetComponent<engine::Animation>()) anim->Play("NumberUp");
        }
        co_await Yielders::GetWaitForSeconds(kStepWait);
    }
    inNumberUpCoroutine = false;
}

ENGINE_REGISTER_COMPONENT(FloatCoin)
