/*
 * Builds the server layer from a scene description on a headless engine and points it at an HTTP
 * server run by the test. Set-up permits plain HTTP to the loopback address and gives the game its
 * package id; tear-down takes both back, since they are static settings that outlive one test.
 * Starting the server steps the engine until start-up and downloads have ended, and only then do
 * the item counts mean anything. The free functions and text builders make the answers and
 * pictures for the local server to hand out.
 */
#pragma once
// A headless game with the server layer against a local HTTP server of the test.
#include "engine/Prefs.h"
#include "engine/SceneBuilder.h"
#include "sdk/app/AppInfo.h"
#include "sdk/capture/ScreenCapture.h"
#include "sdk/http/HttpClient.h"
#include "services/server/AssetsStorage.h"
#include "services/server/ControllerServer.h"
#include "services/server/DataManager.h"
#include "support/EngineFixture.h"
#include "support/LocalHttpServer.h"
#include "support/NetworkSteps.h"

#include <nlohmann/json.hpp>

namespace servicestest {

inline constexpr const char* kOwnPackage = "org.cookiecascade.game";

// One entry of an app list.
inline nlohmann::json Entry(const std::string& package, const std::string& name, const std::string& picture,
                            const char* adsPower = "0", const char* adsNative = "0") {
    // One picture address fills both icon_url and ss_url. Numbers and flags are sent as strings.
    return {{"index", "1"},        {"icon_url", picture}, {"name", name},          {"description", name + " is fun"},
            {"package", package}, {"ss_url", picture},   {"ads_power", adsPower}, {"ads_native", adsNative}};
}

inline std::string PngPicture(int w, int h) {
    sdk::capture::Image img;
    img.width = w;
    img.height = h;
    // Four bytes per pixel, so a 2 by 3 picture takes 24. The casts come first to keep the product
    // out of int arithmetic.
    img.rgba.assign(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 200);
    auto png = sdk::capture::EncodePng(img);
    return std::string(png.begin(), png.end());
}

class ServerFixture : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        sdk::http::HttpClient::AllowLoopbackHttp(true);
        sdk::app::SetPackageId(kOwnPackage);
    }
    void TearDown() override {
        sdk::http::HttpClient::AllowLoopbackHttp(false);
        sdk::app::SetPackageId("");
        EngineFixture::TearDown();
    }
    // The server layer as the scene makes it, run until its start-up and picture loads ended.
    ControllerServer* StartServer(const std::string& address, nlohmann::json settings = nlohmann::json::object()) {
        settings["type"] = "ControllerServer";
        settings["strServerAddress"] = address;
        nlohmann::json desc = {{"name", "ControllerServer"}, {"components", nlohmann::json::array({settings})}};
        engine::GameObject* go = engine::SceneBuilder::Build(desc, nullptr, "test");
        ControllerServer* server = go ? go->GetComponent<ControllerServer>() : nullptr;
        // Null tells the test that the object or its component could not be built.
        if (!server) return nullptr;
        // Start-up can be done while pictures are still downloading, so both conditions are
        // awaited.
        testsupport::StepUntil(engine(), [&] { return server->startupDone() && sdk::http::HttpClient::Instance().pending() == 0; });
        Step(2);  // the picture sequences take their results
        return server;
    }
    ControllerServer* RestartServer(const std::string& address) {
        // Saved first, so that the new run finds the preferences of the old one. Extra settings
        // given to StartServer are not repeated.
        engine::Prefs::Save();
        Restart();
        return StartServer(address);
    }
    // -1 means there is no storage object, as distinct from 0 for one without items.
    static int AG() { return AGAssetsStorage::Instance ? AGAssetsStorage::Instance->Count() : -1; }
    static int NAV() { return NAVAssetsStorage::Instance ? NAVAssetsStorage::Instance->Count() : -1; }
    static int MG() { return MGAssetsStorage::Instance ? MGAssetsStorage::Instance->Count() : -1; }
    // Unlike the counts above, this dereferences the instances, so all three storages must exist.
    static bool StoresUnset() {
        return !AGAssetsStorage::Instance->m_pStructItem && !NAVAssetsStorage::Instance->m_pStructItem &&
               !MGAssetsStorage::Instance->m_pStructItem;
    }
    // An empty vector gives a valid answer whose "data" is an empty array.
    static std::string ListOf(std::vector<nlohmann::json> entries) { return nlohmann::json{{"data", entries}}.dump(); }
    static std::string Version(const nlohmann::json& ver) { return nlohmann::json{{"version", {{"ver", ver}}}}.dump(); }
};

} // namespace servicestest
