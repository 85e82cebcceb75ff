#pragma once
// The win panel's flying coin counter: starts invisible, grows while it flies to its target,
// shows the coins won and can count up to twice its amount.
#include "engine/Behaviour.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Text.h"

#include <string>

class FloatCoin : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> target;
    float duration = 1;
    engine::Ease ease = engine::Ease::OutQuad;
    engine::Ref<engine::Text> textNumber;
    int m_Number = 0;

    static constexpr int kStartNumber = 30;
    static constexpr float kStepWait = 0.02f;

    void Configure(const nlohmann::json& settings) override;
    void Awake() override;
    void Start() override;

    void SetNumber(int num);
    int GetCurrentNumber() const { return m_Number; }
    void MoveTo();
    void NumberX2();
    void NumberTo(int numTo);
    bool counting() const { return inNumberUpCoroutine; }

private:
    engine::Routine IENumberUp(int goal);
    bool inNumberUpCoroutine = false;
    std::string targetPath_;
};
