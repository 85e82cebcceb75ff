#pragma once
// The server layer: at start it caches the built-in app list (first start only), asks the maker's
// server for the list's version and, when the server has a newer list, fetches and caches it. The
// list in use then fills the three display stores, each entry once its picture has loaded, and
// gives the newest version of this game to the update prompt.
//
// The server's address is a setting (`strServerAddress`); empty means offline, and the cached list
// is used. What comes from the server is checked: only a reply with a "data" list is cached; only
// well-formed package ids are used; pictures come only over https, with time-outs, a size cap and
// a cap on their dimensions, and any that fails shows `m_spriteDefault`.
#include "engine/Behaviour.h"
#include "engine/SingleInstance.h"
#include "engine/render/Sprite.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <string>

class ControllerServer : public engine::Behaviour {
public:
    static inline engine::SingleInstance<ControllerServer> Instance;

    // Settings.
    std::string strServerAddress;  // the maker's server, "https://host/path/"; empty: offline
    std::string strDefaultSprite = "Textures/MoreGames/promo_default";
    double fRequestTimeout = 10;     // seconds, each request
    size_t iMaxListBytes = 512 * 1024;
    size_t iMaxPictureBytes = 2 * 1024 * 1024;
    int iMaxPictureSide = 2048;

    std::shared_ptr<engine::Sprite> m_spriteDefault;
    std::string strUrlVersion;
    std::string strUrlDataListApp;
    nlohmann::json m_JsonDataAppList;
    std::string m_strServerVersion_AND = "1.1.01";
    int m_iServerVersionCode_AND = 1;
    int iCountSS_AG = 0, iCountSS_NAV = 0, iCountSS_MG = 0;

    void Configure(const nlohmann::json& settings) override;
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Builds the three stores from m_JsonDataAppList and starts the picture downloads.
    void PrepareLoadInfoListApp();
    engine::Routine IELoadAGInfo(int iIndex, std::string strUrlSS, std::string strNameTmp, std::string strPackTmp);
    engine::Routine IELoadNAVInfo(int iIndex, std::string strUrlSS, std::string strNameTmp, std::string strPackTmp);
    engine::Routine IELoadMGInfo(int iIndex, std::string strUrlIcon, std::string strNameTmp, std::string strDesTmp,
                                 std::string strPackTmp);
    // Waits 3 s, then opens the more-games panel.
    engine::Routine IEWaitToActiveMG();

    // Whether the start-up sequence has ended (its requests answered or failed).
    bool startupDone() const { return startupDone_; }
    // A version name the game may show and use in a preference key: 1 to 20 characters, digits
    // and letters in dot-separated parts, starting with a digit ("1.4", "2.10.3b").
    static bool IsVersionLikeName(const std::string& text);

private:
    engine::Routine IEStartUp();
    struct Picture;
    engine::Routine IELoadPicture(std::string url, std::shared_ptr<Picture> out);
    // Parses and processes the cached list; false when it does not parse.
    bool UseCachedList();

    bool startupDone_ = false;
    bool listIsBuiltIn_ = false;
    int pictureSerial_ = 0;
};
