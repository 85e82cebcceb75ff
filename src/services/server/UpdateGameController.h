#pragma once
// The update prompt: before its first frame it compares this build's version code (the part of
// ConfigureGame::strAppVersion_AND after "-") with the newest code the server layer holds for this
// game. When the server's is higher it shows the update button with both versions and how many
// codes this build is behind, and opens the update popup; both lead to this game's store page.
#include "engine/Behaviour.h"

#include <cstdint>
#include <optional>
#include <string>

namespace engine {
class Text;
}

class UpdateGameController : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> objBtnUpdateGame;
    engine::Ref<engine::Text> txCurVersion, txLastVersion, txNumberUpdate;
    engine::Ref<engine::GameObject> objPopupUpdate;
    engine::Ref<engine::Text> txPUCurVersion, txPULastVersion;
    int m_iCurVersionCode_AND = 0;
    std::string m_strServerVersion_AND;
    int m_iServerVersionCode_AND = 0;

    void Configure(const nlohmann::json& settings) override;
    void Awake() override;
    void Start() override;

    void OnClickBtn_UPDATEGAME();
    void OnClickBtnPopup_UpdateNow();
    void OnClickBtnPopup_NoThanks();

    // What the check shows, as plain data.
    struct Outcome {
        bool newer = false;
        std::string curVersion, lastVersion, numberUpdate;  // the button's texts
        std::string popupCur, popupLast;                    // the popup's texts
        std::string markKey;                                // the preference set to 1
    };
    // This build's code: the part after the first "-" (up to a second one), blanks trimmed, as a
    // decimal number that fits an int; nothing otherwise.
    static std::optional<int> VersionCode(const std::string& appVersion);
    // Blanks removed and every "-" shown as " - ".
    static std::string PopupForm(const std::string& version);
    // Nothing when this build's version text has no code (the check then stops).
    static std::optional<Outcome> Check(const std::string& appVersion, const std::string& serverName, int serverCode);

private:
    std::string paths_[7];
};
