#include "foundation/ui/FreeCoinItem.h"

#include "data/player/GameDataManager.h"
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"

#include <nlohmann/json.hpp>

void FreeCoinItem::Configure(const nlohmann::json& s) { AddCoin = s.value("AddCoin", AddCoin); }

void FreeCoinItem::Awake() { RegisterInvokable("GetFreeCoin", [this] { GetFreeCoin(); }); }

void FreeCoinItem::GetFreeCoin() {
    if (!AddCoin) return;
    if (!GameDataManager::Instance) {
        engine::Log::Error("FreeCoinItem: no player record to add the coins to");
        return;
    }
    GameDataManager::Instance->SetCoinCount(GameDataManager::Instance->CoinCount() + kCoins);
    engine::Destroy(gameObject(), kLife);
}

ENGINE_REGISTER_COMPONENT(FreeCoinItem)
