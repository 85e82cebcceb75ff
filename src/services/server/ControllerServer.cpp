/*
 * Gets the app list, from the server or from the copy that DataManager keeps, and fills the three
 * promotion stores from it. Start launches IEStartUp, which asks for the list version first and
 * downloads the list only when DataManager's comparison accepts that version. A usable list goes
 * into m_JsonDataAppList, and PrepareLoadInfoListApp sizes the stores before it starts a loader
 * coroutine for each record. A loader waits for IELoadPicture and then writes its record at the
 * index it was given, so the records may fill in any order.
 */
#include "services/server/ControllerServer.h"

#include "data/settings/SceneSetting.h"
#include "engine/AtomicFile.h"
#include "engine/BoundedRead.h"
#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Prefs.h"
#include "sdk/capture/ScreenCapture.h"
#include "sdk/http/HttpClient.h"
#include "services/server/AssetsStorage.h"
#include "services/server/DataManager.h"
#include "services/server/PromotionPanels.h"
#include "services/server/StoreLink.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

ENGINE_REGISTER_COMPONENT(ControllerServer)

namespace fs = std::filesystem;
using json = nlohmann::json;
using engine::Log;

namespace {

constexpr const char* kResourceScheme = "resource:";
// Limit for the version reply alone, 16384 bytes; the list and the pictures have their own limits
// among the scene settings.
constexpr size_t kMaxVersionBytes = 16 * 1024;

// Awaited as named objects: GCC 12 destroys a lambda's captures twice when the awaitable is a
// temporary inside the co_await expression.
struct Reply {
    bool done = false;
    sdk::http::Response response;
};

// Starts a GET and returns at once; the caller waits until `done` is set. The callback holds its
// own reference to the Reply, so a late answer still has valid memory to write to when the waiting
// coroutine is gone.
std::shared_ptr<Reply> Fetch(const std::string& url, double timeout, size_t maxBytes) {
    auto reply = std::make_shared<Reply>();
    sdk::http::Options options;
    options.timeoutSeconds = timeout;
    options.maxBytes = maxBytes;
    sdk::http::HttpClient::Instance().Get(url, options, [reply](const sdk::http::Response& r) {
        // The response is stored before `done` is set, because `done` tells the waiting coroutine
        // that the response can be read.
        reply->response = r;
        reply->done = true;
    });
    return reply;
}

// An entry's value as text: texts as they are, null as "null", numbers in decimal, a missing key
// or any other value as "".
std::string Text(const json& entry, const char* key) {
    if (!entry.is_object()) return "";
    auto it = entry.find(key);
    if (it == entry.end()) return "";
    if (it->is_null()) return "null";
    if (it->is_string()) return it->get<std::string>();
    // A number becomes its JSON text, so a version code given as 12 or as "12" reads the same,
    // while 12.0 becomes "12.0" and later fails WholeNumber.
    if (it->is_number()) return it->dump();
    return "";
}

// A whole decimal number in the text, nothing when there is anything else.
std::optional<long long> WholeNumber(const std::string& text) {
    long long v = 0;
    const char* end = text.data() + text.size();
    auto r = std::from_chars(text.data(), end, v);
    // The whole text must be used up: "12" gives 12 and "-5" gives -5, but "12a", "+5", " 5", an
    // empty text and a number too large for long long give nothing.
    if (r.ec != std::errc() || r.ptr != end) return std::nullopt;
    return v;
}

// An entry's value as an integer: a JSON number or a numeric text; anything else reads 0.
long long Integer(const json& entry, const char* key) {
    if (!entry.is_object()) return 0;
    auto it = entry.find(key);
    if (it == entry.end()) return 0;
    // An unsigned value above LLONG_MAX is cut to LLONG_MAX, since a plain cast would turn it
    // negative and fail the "> 0" tests made on the result.
    if (it->is_number_integer()) return it->is_number_unsigned() ? static_cast<long long>(std::min<unsigned long long>(it->get<unsigned long long>(), LLONG_MAX)) : it->get<long long>();
    if (it->is_number_float()) {
        double d = it->get<double>();
        // The bound keeps the cast inside the range of long long, outside which it is undefined.
        // The fraction is dropped, so 2.9 gives 2, while the text "2.9" gives 0 through
        // WholeNumber.
        return std::isfinite(d) && std::fabs(d) < 9e18 ? static_cast<long long>(d) : 0;
    }
    if (it->is_string()) return WholeNumber(it->get<std::string>()).value_or(0);
    return 0;
}

// The list version of a version reply: "version" then "ver", a JSON number or a numeric text;
// anything else (and a value that is not finite) reads 0.
float ReadListVersion(const json& doc) {
    if (!doc.is_object()) return 0;
    auto v = doc.find("version");
    if (v == doc.end() || !v->is_object()) return 0;
    auto ver = v->find("ver");
    if (ver == v->end()) return 0;
    double value = 0;
    if (ver->is_number()) {
        value = ver->get<double>();
    } else if (ver->is_string()) {
        const std::string& s = ver->get_ref<const std::string&>();
        const char* end = s.data() + s.size();
        auto r = std::from_chars(s.data(), end, value);
        // from_chars accepts a leading number and stops there, so "1.5b" has already put 1.5 into
        // `value`; the reset makes it read 0.
        if (r.ec != std::errc() || r.ptr != end) value = 0;
    }
    // 1e30 is well inside the range of float, so the cast below cannot overflow.
    if (!std::isfinite(value) || std::fabs(value) > 1e30) return 0;
    return static_cast<float>(value);
}

// A package id from the list that may go into a store: a well-formed id ("null" and broken ids
// do not).
bool UsablePackage(const std::string& pack) {
    // Text gives "null" for a JSON null, so such an entry is skipped without the warning that a
    // malformed id gets.
    if (pack == "null") return false;
    if (!StoreLink::IsValidPackageId(pack)) {
        Log::Warning("App list: the entry with package \"", pack, "\" is skipped; it is not a well-formed package id");
        return false;
    }
    return true;
}

// Puts exactly one slash between the parts when the base ends in none or one: "host/api" and
// "host/api/" both give "host/api/GetVersion.php". An empty base stays empty.
std::string JoinAddress(const std::string& base, const char* path) {
    if (base.empty()) return "";
    return base.back() == '/' ? base + path : base + "/" + path;
}

fs::path PictureFolder() { return engine::Paths::UserDataFolder() / "promo-pictures"; }

} // namespace

// Carries the sprite out of IELoadPicture, which as a coroutine returns only its Routine. It is
// shared, so it lives as long as either the loader or the picture coroutine needs it.
struct ControllerServer::Picture {
    std::shared_ptr<engine::Sprite> sprite;
};

// Accepts 1 to 20 characters: parts of ASCII letters and digits, separated by single dots, with a
// digit first. "1.2.3" and "1.2b" pass; "v1.2", "1..2" and "1." do not.
bool ControllerServer::IsVersionLikeName(const std::string& text) {
    if (text.empty() || text.size() > 20) return false;
    if (text.front() < '0' || text.front() > '9') return false;
    // True right after a dot, while the next part is still empty; a second dot or the end of the
    // text in that state is refused.
    bool partStart = false;
    for (char c : text) {
        bool alnum = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        if (c == '.') {
            if (partStart) return false;
            partStart = true;
        } else if (alnum) {
            partStart = false;
        } else {
            return false;
        }
    }
    return !partStart;
}

void ControllerServer::Configure(const json& s) {
    Component::Configure(s);
    if (!s.is_object()) return;
    auto take = [&](const char* key, auto& field) { TakeSceneSetting(s, "ControllerServer", key, field); };
    take("strServerAddress", strServerAddress);
    take("strDefaultSprite", strDefaultSprite);
    take("fRequestTimeout", fRequestTimeout);
    take("iMaxListBytes", iMaxListBytes);
    take("iMaxPictureBytes", iMaxPictureBytes);
    take("iMaxPictureSide", iMaxPictureSide);
}

void ControllerServer::Awake() {
    // A copy that fails to claim the instance stops here, before it reads the environment or adds
    // stores.
    if (!Instance.Claim(this)) return;
    engine::DontDestroyOnLoad(gameObject());
    // The environment variable replaces the scene's address and must be read before the two
    // request addresses are built from it. Setting it to an empty text turns the server requests
    // off.
    if (const char* env = std::getenv("GAME_MAKER_SERVER")) strServerAddress = env;
    strUrlVersion = JoinAddress(strServerAddress, "GetVersion.php");
    strUrlDataListApp = JoinAddress(strServerAddress, "GetListApp.php");
    m_spriteDefault = engine::Sprite::Load(strDefaultSprite);
    // The stores live as long as the downloads that fill them: with this object, unless the
    // scene brings its own.
    if (!AGAssetsStorage::Instance) gameObject()->AddComponent<AGAssetsStorage>();
    if (!NAVAssetsStorage::Instance) gameObject()->AddComponent<NAVAssetsStorage>();
    if (!MGAssetsStorage::Instance) gameObject()->AddComponent<MGAssetsStorage>();
}

void ControllerServer::Start() {
    // Awake does not stop Start from being called on a copy that lost the claim, so the check is
    // repeated to keep the start-up to one object.
    if (Instance.get() == this) StartCoroutine(IEStartUp());
}

void ControllerServer::OnDestroy() {
    Instance.Release(this);
}

// Parses the cached text and starts filling the stores from it. When the text cannot be parsed it
// returns false and leaves m_JsonDataAppList and the stores as they were.
bool ControllerServer::UseCachedList() {
    std::string text = DataManager::GetClientDataListApp();
    json doc;
    std::string why;
    if (!engine::ParseOutsideJson(text, doc, &why)) {
        Log::Error("The cached app list cannot be read (", why, "); the promotion stores stay empty for this run");
        return false;
    }
    m_JsonDataAppList = std::move(doc);
    // An exact comparison with the default text decides whether "resource:" pictures are allowed.
    // It must be set before the loaders start, because IELoadPicture reads it.
    listIsBuiltIn_ = text == DataManager::strDefaultData();
    PrepareLoadInfoListApp();
    return true;
}

// Runs the start-up once, with startupDone_ set on each way out. With no server, a failed version
// request or a version that is not accepted, the cached list is used; after an unreadable version
// reply or a failed or unusable list, the stores are not filled.
engine::Routine ControllerServer::IEStartUp() {
    // A missing key reads "Yes", so the first run stores the default list before anything below
    // can ask for the cached one.
    if (engine::Prefs::GetString("OpenApp_FirstTime", "Yes") == "Yes") {
        engine::Prefs::SetString("OpenApp_FirstTime", "No");
        DataManager::SaveDefaultDataListApp();
    }
    // Pictures of an earlier run are not used again.
    std::error_code ec;
    // Must come before the first picture is written. The error_code form reports a failure without
    // throwing, and a missing folder is no error.
    fs::remove_all(PictureFolder(), ec);

    if (strServerAddress.empty()) {
        Log::Info("No maker's server is set: the cached app list is used");
        UseCachedList();
        startupDone_ = true;
        co_return;
    }
    auto version = Fetch(strUrlVersion, fRequestTimeout, kMaxVersionBytes);
    engine::WaitUntil versionDone([version] { return version->done; });
    co_await versionDone;
    if (!version->response.ok) {
        Log::Warning("The app-list version request failed (", version->response.error, "); the cached list is used");
        UseCachedList();
        startupDone_ = true;
        co_return;
    }
    json reply;
    if (!engine::ParseOutsideJson(version->response.body, reply)) {
        Log::Error("The app-list version reply is not JSON within ", engine::kMaxJsonDepth, " levels (\"",
                   version->response.body.substr(0, 60), "\"); the promotion stores stay empty for this run");
        startupDone_ = true;
        co_return;
    }
    float v = ReadListVersion(reply);
    // A version that cannot be read arrives here as 0 and goes through the same comparison.
    if (!DataManager::CompareVersionApp(v)) {
        Log::Info("--- Go here for previous version");
        UseCachedList();
        startupDone_ = true;
        co_return;
    }
    Log::Info("--- Go here for update");
    auto list = Fetch(strUrlDataListApp, fRequestTimeout, iMaxListBytes);
    engine::WaitUntil listDone([list] { return list->done; });
    co_await listDone;
    if (!list->response.ok) {
        Log::Error("Error when request data from server!");
        Log::Warning("The app-list request failed: ", list->response.error);
        startupDone_ = true;
        co_return;
    }
    // Only a list the game can use replaces the cached one.
    json doc;
    // The order of the tests matters: `contains` and the lookup of "data" run only once the reply
    // is known to be an object.
    if (!engine::ParseOutsideJson(list->response.body, doc) || !doc.is_object() || !doc.contains("data") ||
        !doc["data"].is_array()) {
        Log::Error("The app list from the server has no \"data\" list; it is not cached, and the cached list stays");
        startupDone_ = true;
        co_return;
    }
    m_JsonDataAppList = std::move(doc);
    listIsBuiltIn_ = false;
    // The version is saved together with the list, and only after the list has passed the checks,
    // so a failed download does not mark the new version as received.
    DataManager::SaveServerData2Client(v, list->response.body);
    PrepareLoadInfoListApp();
    startupDone_ = true;
}

// Works in two passes over the list: the first checks the entries and counts the records for each
// store, the second starts a loader for each record. With this game and two others, one with
// ads_power 1 and one with both ads_power and ads_native 1, the sizes are 3 for MG, 2 for AG and 1
// for NAV.
void ControllerServer::PrepareLoadInfoListApp() {
    std::string own = StoreLink::OwnPackageId();
    static const json kNoEntries = json::array();
    const json* data = &kNoEntries;
    if (m_JsonDataAppList.is_object() && m_JsonDataAppList.contains("data") && m_JsonDataAppList["data"].is_array())
        data = &m_JsonDataAppList["data"];

    // Keeps each verdict for the second pass, so both passes agree on the indexes and a malformed
    // package is logged once.
    std::vector<bool> usable;
    usable.reserve(data->size());
    for (const json& e : *data) {
        std::string pack = Text(e, "package");
        bool use = UsablePackage(pack);
        usable.push_back(use);
        if (!use) continue;
        // This game's own entry supplies the server's version name and code. Empty and "null"
        // values are passed over silently; other unusable ones are logged and leave the fields
        // unchanged.
        if (pack == own) {
            std::string name = Text(e, "version");
            if (!name.empty() && name != "null") {
                if (IsVersionLikeName(name))
                    m_strServerVersion_AND = name;
                else
                    Log::Warning("App list: this game's version name \"", name, "\" is not a version; it is ignored");
            }
            std::string code = Text(e, "version_code");
            if (!code.empty() && code != "null") {
                auto n = WholeNumber(code);
                // The range check protects the cast to int: 2147483647 is accepted and 2147483648
                // is ignored.
                if (n && *n >= 0 && *n <= INT_MAX)
                    m_iServerVersionCode_AND = static_cast<int>(*n);
                else
                    Log::Warning("App list: this game's version code \"", code, "\" is not a whole number; it is ignored");
            }
        }
        // Every usable entry gets a more-games record, this game included; the other two stores
        // leave this game out.
        ++iCountSS_MG;
        if (pack != own) {
            if (Integer(e, "ads_power") > 0) ++iCountSS_AG;
            if (Integer(e, "ads_native") > 0) ++iCountSS_NAV;
        }
    }
    // The arrays must exist before a loader finishes, since SetDataForStruct drops a record that
    // has no slot.
    if (AGAssetsStorage::Instance) AGAssetsStorage::Instance->CreateArrayStructItems(iCountSS_AG);
    if (NAVAssetsStorage::Instance) NAVAssetsStorage::Instance->CreateArrayStructItems(iCountSS_NAV);
    if (MGAssetsStorage::Instance) MGAssetsStorage::Instance->CreateArrayStructItems(iCountSS_MG);
    // From here the counters serve as the next free index of each store, so they start again at 0.
    iCountSS_AG = iCountSS_NAV = iCountSS_MG = 0;

    for (size_t i = 0; i < data->size(); ++i) {
        if (!usable[i]) continue;
        const json& e = (*data)[i];
        std::string pack = Text(e, "package");
        // These conditions must match those of the first pass, or the indexes would not fit the
        // sizes made above.
        if (pack != own && Integer(e, "ads_power") > 0) {
            StartCoroutine(IELoadAGInfo(iCountSS_AG, Text(e, "ss_url"), Text(e, "name"), pack));
            ++iCountSS_AG;
        }
        if (pack != own && Integer(e, "ads_native") > 0) {
            StartCoroutine(IELoadNAVInfo(iCountSS_NAV, Text(e, "ss_url"), Text(e, "name"), pack));
            ++iCountSS_NAV;
        }
        StartCoroutine(IELoadMGInfo(iCountSS_MG, Text(e, "icon_url"), Text(e, "name"), Text(e, "description"), pack));
        ++iCountSS_MG;
    }
}

// Takes the address by value because the coroutine outlives the caller's text. The default sprite
// is set first, so every early exit below leaves `out` with it.
engine::Routine ControllerServer::IELoadPicture(std::string url, std::shared_ptr<Picture> out) {
    out->sprite = m_spriteDefault;
    if (url.rfind(kResourceScheme, 0) == 0) {
        // Packed pictures are for the built-in list only.
        if (!listIsBuiltIn_) {
            Log::Warning("App list: the picture \"", url, "\" is not an https address; the default picture is shown");
            co_return;
        }
        // The scheme's length is cut off to leave the resource name; a sprite that cannot be
        // loaded leaves the default in place.
        if (auto sprite = engine::Sprite::Load(url.substr(std::char_traits<char>::length(kResourceScheme)))) out->sprite = sprite;
        co_return;
    }
    std::string why;
    if (!sdk::http::HttpClient::IsAllowedUrl(url, &why)) {
        Log::Warning("App list: the picture \"", url, "\" is not fetched (", why, "); the default picture is shown");
        co_return;
    }
    auto reply = Fetch(url, fRequestTimeout, iMaxPictureBytes);
    engine::WaitUntil replyDone([reply] { return reply->done; });
    co_await replyDone;
    if (!reply->response.ok) {
        Log::Warning("App list: the picture ", url, " did not load (", reply->response.error, "); the default picture is shown");
        co_return;
    }
    const std::string& body = reply->response.body;
    // The body is decoded from its bytes with a limit on both sides, so data that is not a picture
    // or is too large ends in the warning below.
    auto image = sdk::capture::DecodePicture(std::span(reinterpret_cast<const uint8_t*>(body.data()), body.size()),
                                             {iMaxPictureSide, iMaxPictureSide}, &why);
    if (!image) {
        Log::Warning("App list: the picture ", url, " cannot be shown (", why, "); the default picture is shown");
        co_return;
    }
    // The engine draws pictures from files: the checked pixels go into a PNG of our own.
    std::vector<uint8_t> png = sdk::capture::EncodePng(*image);
    // The serial gives each picture its own file name, so loaders running at the same time do not
    // overwrite each other's files.
    fs::path file = PictureFolder() / ("picture_" + std::to_string(++pictureSerial_) + ".png");
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    // An empty encoding or a failed write ends here without a log line, and the default picture
    // stays.
    if (png.empty() || !engine::WriteFileAtomically(file, std::string(png.begin(), png.end()))) co_return;
    auto texture = engine::Texture::FromFile(file);
    if (!texture) co_return;
    out->sprite = engine::Sprite::Create(texture, engine::Rect(0, 0, static_cast<float>(image->width), static_cast<float>(image->height)),
                                         {0.5f, 0.5f}, 100);
}

engine::Routine ControllerServer::IELoadAGInfo(int iIndex, std::string strUrlSS, std::string strNameTmp, std::string strPackTmp) {
    auto picture = std::make_shared<Picture>();
    engine::Routine load = IELoadPicture(std::move(strUrlSS), picture);
    co_await std::move(load);
    // The store is looked up after the wait, as it may have been destroyed meanwhile. The record
    // is written even when the picture failed, then with the default sprite.
    if (AGAssetsStorage::Instance) AGAssetsStorage::Instance->SetDataForStruct(iIndex, picture->sprite, strNameTmp, strPackTmp);
}

engine::Routine ControllerServer::IELoadNAVInfo(int iIndex, std::string strUrlSS, std::string strNameTmp, std::string strPackTmp) {
    auto picture = std::make_shared<Picture>();
    engine::Routine load = IELoadPicture(std::move(strUrlSS), picture);
    co_await std::move(load);
    if (NAVAssetsStorage::Instance) NAVAssetsStorage::Instance->SetDataForStruct(iIndex, picture->sprite, strNameTmp, strPackTmp);
}

// Differs from the other two loaders in taking the entry's icon and in carrying its description
// along.
engine::Routine ControllerServer::IELoadMGInfo(int iIndex, std::string strUrlIcon, std::string strNameTmp, std::string strDesTmp,
                                               std::string strPackTmp) {
    auto picture = std::make_shared<Picture>();
    engine::Routine load = IELoadPicture(std::move(strUrlIcon), picture);
    co_await std::move(load);
    if (MGAssetsStorage::Instance)
        MGAssetsStorage::Instance->SetDataForStruct(iIndex, picture->sprite, strNameTmp, strDesTmp, strPackTmp);
}

engine::Routine ControllerServer::IEWaitToActiveMG() {
    co_await engine::WaitForSeconds(3);
    // The instance is read only after the three seconds, so a controller that appears or goes away
    // during the wait is handled.
    if (MoreGameController::Instance) MoreGameController::Instance->EnableMoreGame();
}
