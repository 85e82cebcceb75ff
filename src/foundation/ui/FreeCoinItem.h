#pragma once
// A pick-up that grants 30 coins and goes a few seconds later.
#include "engine/Behaviour.h"

class FreeCoinItem : public engine::Behaviour {
public:
    bool AddCoin = true;
    static constexpr int kCoins = 30;
    static constexpr float kLife = 6;

    void Configure(const nlohmann::json& settings) override;
    void Awake() override;
    void GetFreeCoin();
};
