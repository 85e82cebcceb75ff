/*
 * Compares version codes once, in Start, and fills the button and popup from the result. Check
 * works on plain values and returns an Outcome, so the decision needs no scene objects; Start only
 * copies its strings into the texts. Configure has to fill paths_ before Awake looks the objects
 * up, and Awake has to bind them before Start writes to them. Start and the click handlers test
 * each bound object before use, so a panel without one of them still shows the rest.
 */
#include "services/server/UpdateGameController.h"

#include "data/settings/ConfigureGame.h"
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/ui/Text.h"
#include "services/server/ControllerServer.h"
#include "services/server/PanelParts.h"
#include "services/server/StoreLink.h"

#include <charconv>
#include <climits>

ENGINE_REGISTER_COMPONENT(UpdateGameController)

using engine::Log;

namespace {
// The order is shared by three arrays: entry i here, entry i of kDefaults and paths_[i] describe
// the same object. Awake picks them by number, 0 and 4 being the objects and the others texts, so
// a new entry must go into both tables at the same place and the 7s must grow with it.
constexpr const char* kKeys[7] = {"objBtnUpdateGame", "txCurVersion", "txLastVersion", "txNumberUpdate",
                                  "objPopupUpdate",   "txPUCurVersion", "txPULastVersion"};
constexpr const char* kDefaults[7] = {"ButtonUpdate",       "ButtonUpdate/CurVersion", "ButtonUpdate/LastVersion",
                                      "ButtonUpdate/Number", "Popup",                   "Popup/Content/CurVersion",
                                      "Popup/Content/LastVersion"};

bool Blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
} // namespace

// "1.2.03 - 15" has its dash at index 7, so the part is " 15" and the result 15. "1.0-7-beta"
// gives 7, because the second dash ends the part. Text with no dash, or with only blanks after it,
// gives nothing.
std::optional<int> UpdateGameController::VersionCode(const std::string& appVersion) {
    size_t dash = appVersion.find('-');
    if (dash == std::string::npos) return std::nullopt;
    size_t end = appVersion.find('-', dash + 1);
    std::string part = appVersion.substr(dash + 1, end == std::string::npos ? std::string::npos : end - dash - 1);
    size_t a = 0, b = part.size();
    while (a < b && Blank(part[a])) ++a;
    while (b > a && Blank(part[b - 1])) --b;
    if (a == b) return std::nullopt;
    int code = 0;
    auto r = std::from_chars(part.data() + a, part.data() + b, code);
    // The number must use up the whole part: "12b" stops at the "b" and is refused, and a value
    // too large for an int comes back as an error. A minus sign never gets this far, as a second
    // dash would have ended the part.
    if (r.ec != std::errc() || r.ptr != part.data() + b) return std::nullopt;
    return code;
}

// Old blanks go first, so "1.2-15" and "1.2 - 15" both come out as "1.2 - 15" without doubled
// spaces.
std::string UpdateGameController::PopupForm(const std::string& version) {
    std::string out;
    for (char c : version) {
        if (Blank(c)) continue;
        if (c == '-')
            out += " - ";
        else
            out += c;
    }
    return out;
}

std::optional<UpdateGameController::Outcome> UpdateGameController::Check(const std::string& appVersion,
                                                                         const std::string& serverName, int serverCode) {
    std::optional<int> c = VersionCode(appVersion);
    if (!c) return std::nullopt;
    Outcome o;
    std::string server = serverName + " - " + std::to_string(serverCode);
    // An equal code counts as up to date. The Outcome then has newer false and empty texts, which
    // differs from the empty optional returned for unreadable version text.
    if (*c >= serverCode) return o;
    o.newer = true;
    o.curVersion = appVersion;
    // For app version "1.2.03-12" and a server at "1.3.00" with code 15, lastVersion is "1.3.00 -
    // 15" and numberUpdate is "3".
    o.lastVersion = server;
    // In 64 bits: any two ints differ by less than that holds.
    o.numberUpdate = std::to_string(static_cast<int64_t>(serverCode) - static_cast<int64_t>(*c));
    o.popupCur = PopupForm(appVersion);
    o.popupLast = PopupForm(server);
    // The name becomes a preference key; the server layer only keeps names that look like versions.
    if (ControllerServer::IsVersionLikeName(serverName)) o.markKey = serverName + "_" + std::to_string(serverCode);
    return o;
}

void UpdateGameController::Configure(const nlohmann::json& s) {
    for (int i = 0; i < 7; ++i) paths_[i] = PanelParts::Path(s, kKeys[i], kDefaults[i]);
}

// The invokables are registered by name, so these strings must match the names that the panel's
// buttons call.
void UpdateGameController::Awake() {
    auto text = [&](int i) { return engine::Ref<engine::Text>(PanelParts::Get<engine::Text>(this, paths_[i], "UpdateGameController")); };
    objBtnUpdateGame = engine::Ref<engine::GameObject>(PanelParts::Object(this, paths_[0], "UpdateGameController"));
    txCurVersion = text(1);
    txLastVersion = text(2);
    txNumberUpdate = text(3);
    objPopupUpdate = engine::Ref<engine::GameObject>(PanelParts::Object(this, paths_[4], "UpdateGameController"));
    txPUCurVersion = text(5);
    txPULastVersion = text(6);
    RegisterInvokable("OnClickBtn_UPDATEGAME", [this] { OnClickBtn_UPDATEGAME(); });
    RegisterInvokable("OnClickBtnPopup_UpdateNow", [this] { OnClickBtnPopup_UpdateNow(); });
    RegisterInvokable("OnClickBtnPopup_NoThanks", [this] { OnClickBtnPopup_NoThanks(); });
}

void UpdateGameController::Start() {
    std::string appVersion = ConfigureGame::Instance ? ConfigureGame::Instance->strAppVersion_AND : std::string();
    ControllerServer* server = ControllerServer::Instance.get();
    // With no server object the comparison runs against code 1, so a build with code 1 or higher
    // shows no update.
    std::string serverName = server ? server->m_strServerVersion_AND : "1.1.01";
    int serverCode = server ? server->m_iServerVersionCode_AND : 1;
    std::optional<Outcome> o = Check(appVersion, serverName, serverCode);
    if (!o) {
        Log::Error("The app version \"", appVersion, "\" has no version code after \"-\"; no update check");
        return;
    }
    // Check has already read a code from the same text, so this second parse has a value to
    // dereference.
    m_iCurVersionCode_AND = *VersionCode(appVersion);
    m_strServerVersion_AND = serverName + " - " + std::to_string(serverCode);
    m_iServerVersionCode_AND = serverCode;
    if (!o->newer) {
        if (objBtnUpdateGame) objBtnUpdateGame->SetActive(false);
        return;
    }
    if (txCurVersion) txCurVersion->text = o->curVersion;
    if (txLastVersion) txLastVersion->text = o->lastVersion;
    if (txNumberUpdate) txNumberUpdate->text = o->numberUpdate;
    if (objBtnUpdateGame) objBtnUpdateGame->SetActive(true);
    if (txPUCurVersion) txPUCurVersion->text = o->popupCur;
    if (txPULastVersion) txPULastVersion->text = o->popupLast;
    if (objPopupUpdate) objPopupUpdate->SetActive(true);
    // The key is empty when the server's name does not look like a version, and then no preference
    // is written. For "1.3.00" and code 15 it is "1.3.00_15".
    if (!o->markKey.empty()) engine::Prefs::SetInt(o->markKey, 1);
}

void UpdateGameController::OnClickBtn_UPDATEGAME() {
    PanelParts::PlayClick();
    StoreLink::OpenStorePage(StoreLink::OwnPackageId());
}

// The popup closes whatever OpenStorePage returns, so a page that could not be opened does not
// leave it on screen.
void UpdateGameController::OnClickBtnPopup_UpdateNow() {
    PanelParts::PlayClick();
    StoreLink::OpenStorePage(StoreLink::OwnPackageId());
    if (objPopupUpdate) objPopupUpdate->SetActive(false);
}

void UpdateGameController::OnClickBtnPopup_NoThanks() {
    PanelParts::PlayClick();
    if (objPopupUpdate) objPopupUpdate->SetActive(false);
}
