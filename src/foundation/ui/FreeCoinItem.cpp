/*
 * Grants a fixed number of coins when "GetFreeCoin" is invoked and then schedules its own removal.
 * With AddCoin off, or when the grant fails, the object stays.
 */
#include "foundation/ui/FreeCoinItem.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "foundation/util/GameHooks.h"

#include <nlohmann/json.hpp>

void FreeCoinItem::Configure(const nlohmann::json& s) { AddCoin = s.value("AddCoin", AddCoin); }

void FreeCoinItem::Awake() { RegisterInvokable("GetFreeCoin", [this] { GetFreeCoin(); }); }

void FreeCoinItem::GetFreeCoin() {
    if (!AddCoin) return;
    if (!GameHooks::AddCoins(kCoins)) {
        engine::Log::Error("FreeCoinItem: no player record to add the coins to");
        return;
    }
    engine::Destroy(gameObject(), kLife);
}

ENGINE_REGISTER_COMPONENT(FreeCoinItem)
