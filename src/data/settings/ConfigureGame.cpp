/*
 * Fills the app-wide settings from a component's JSON, publishes one instance of them and passes
 * the package id on to the app layer. Configure has to run before Awake for a configured package
 * id to be the one handed over. OnDestroy gives back the claim that Awake made on Instance.
 */
#include "data/settings/ConfigureGame.h"

#include "data/settings/SceneSetting.h"
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "sdk/app/AppInfo.h"

#include <nlohmann/json.hpp>

ENGINE_REGISTER_COMPONENT(ConfigureGame)

void ConfigureGame::Configure(const nlohmann::json& s) {
    Component::Configure(s);
    // Anything but a JSON object holds no named settings, so the fields keep their defaults.
    if (!s.is_object()) return;
    // The generic lambda lets each field's own type choose the conversion. A missing key changes
    // nothing, and a number of another kind is converted without an error: 20.7 for an int field
    // becomes 20.
    auto take = [&](const char* key, auto& field) { TakeSceneSetting(s, "ConfigureGame", key, field); };
    take("bIsBuildForTest", bIsBuildForTest);
    take("strAppVersion_AND", strAppVersion_AND);
    take("strAppVersion_IOS", strAppVersion_IOS);
    take("strPackageID_AND", strPackageID_AND);
    take("strPackageID_IOS", strPackageID_IOS);
    take("strStoreWebAddress", strStoreWebAddress);
    take("strAppName", strAppName);
    take("strLEVEL_VERSION", strLEVEL_VERSION);
    take("strTimeBuilded", strTimeBuilded);
    take("iMinLevel_ShowRate", iMinLevel_ShowRate);
    take("iMinLevel_ShowAdsFull", iMinLevel_ShowAdsFull);
    take("iMax_RateCount", iMax_RateCount);
    take("iShowRate_Model", iShowRate_Model);
    take("iShowRate_TimeNumber", iShowRate_TimeNumber);
    take("iMinRevive_ShowSkipButton", iMinRevive_ShowSkipButton);
    take("common_give_5_start_prompt3", common_give_5_start_prompt3);
    take("dialog_rate_title3", dialog_rate_title3);
    take("dialog_rate_dislike3", dialog_rate_dislike3);
    take("dialog_rate_nothanks3", dialog_rate_nothanks3);
    take("dialog_rate_fivestar3", dialog_rate_fivestar3);
    take("admobCoin", admobCoin);
    take("altAdsCoin", altAdsCoin);
    take("admobFullCoin", admobFullCoin);
    take("iReplayPrice", iReplayPrice);
    take("iReplayPriceNext", iReplayPriceNext);
    take("strRemoteConfigURL", strRemoteConfigURL);
    take("bEnableDeveloperPanel", bEnableDeveloperPanel);
    take("scoreItem", scoreItem);
    take("finishedScoreItem", finishedScoreItem);
}

void ConfigureGame::Awake() {
    engine::DontDestroyOnLoad(gameObject());
    // An instance whose claim fails stops here, so it does not replace the package id.
    if (!Instance.Claim(this)) return;
    // The platform reports the installed package; on the desktop it is this setting.
    sdk::app::SetPackageId(strPackageID_AND);
}

void ConfigureGame::OnDestroy() {
    Instance.Release(this);
}

// Instance is tested first, so it is not followed when no settings object has claimed it.
bool ConfigureGame::DeveloperPanelEnabled() { return Instance && Instance->bEnableDeveloperPanel; }
