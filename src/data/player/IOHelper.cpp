/*
 * Turns a player record into save text and back. Writing goes from SerializeObject through
 * RijndaelEncrypt to a file or a byte payload; reading trims the text, then undoes those stages in
 * reverse and checks the values before a record is returned. Reading stages report their failures
 * as SaveFormatError. ReadRecord and ClampToReadable state the same ranges separately, so a
 * changed limit has to be changed in both, or a clamped record could be refused when it is read
 * back.
 */
#include "data/player/IOHelper.h"

#include "data/player/SaveFile.h"
#include "engine/AtomicFile.h"
#include "engine/BoundedRead.h"
#include "engine/Log.h"
#include "sdk/crypto/Crypto.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <system_error>

#ifndef GAME_SAVE_KEY_SETTING
#error "GAME_SAVE_KEY_SETTING is not set: configure with -DGAME_SAVE_KEY=<32 lower-case letters>"
#endif

namespace fs = std::filesystem;
using json = nlohmann::json;
using ordered_json = nlohmann::ordered_json;

namespace {

// The float as its shortest decimal text, so that 1.1f is written 1.1 and not 1.100000023841858.
double FloatForJson(float value) {
    char buf[32];
    // The shortest text that gives the same float back is parsed again as a double, so the JSON
    // writer prints just those digits. An infinity or NaN stays non-finite on the way, and
    // PayMoneyReadable then turns it down.
    auto r = std::to_chars(buf, buf + sizeof buf, value);
    double out = 0;
    std::from_chars(buf, r.ptr, out);
    return out;
}

// The payment as the file holds it (its shortest decimal text) is what the reader checks.
bool PayMoneyReadable(double written) { return std::isfinite(written) && written >= 0 && written <= IOHelper::kMaxPayMoney; }

[[noreturn]] void Bad(const std::string& what) { throw SaveFormatError("bad record: " + what); }

// A missing key leaves the field as it was, which is how a new record keeps its constructor's
// values. A null is not a whole number and fails here, unlike in ReadText and FindObject.
void ReadInt(const json& obj, const char* key, int& field, long long min = INT_MIN, long long max = INT_MAX) {
    auto it = obj.find(key);
    if (it == obj.end()) return;
    // This accepts signed and unsigned JSON integers but not 5.0, which the parser holds as a
    // floating-point number.
    if (!it->is_number_integer()) Bad(std::string(key) + " is not a whole number");
    long long v = 0;
    if (it->is_number_unsigned()) {
        auto u = it->get<unsigned long long>();
        // Tested while still unsigned: 18446744073709551615 would turn into -1 as a long long and
        // could then pass a caller's negative minimum.
        if (u > static_cast<unsigned long long>(INT_MAX)) Bad(std::string(key) + " is out of range");
        v = static_cast<long long>(u);
    } else {
        v = it->get<long long>();
    }
    // The caller's maximum can lie above the int range, as totalLevelNum + 1 does for INT_MAX
    // levels, so the int limits are tested as well before the narrowing cast.
    if (v < min || v > max || v < INT_MIN || v > INT_MAX) Bad(std::string(key) + " is out of range (" + std::to_string(v) + ")");
    field = static_cast<int>(v);
}

void ReadBool(const json& obj, const char* key, bool& field) {
    auto it = obj.find(key);
    if (it == obj.end()) return;
    if (!it->is_boolean()) Bad(std::string(key) + " is not true or false");
    field = it->get<bool>();
}

// An absent text is written as "" and may come back as null from other writers.
void ReadText(const json& obj, const char* key, std::string& field) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return;
    if (!it->is_string()) Bad(std::string(key) + " is not a text");
    field = it->get<std::string>();
}

// Returns nullptr for a key that is absent or null, and throws for other values that are not
// objects. The pointer leads into obj and is valid only as long as that document lives unchanged.
const json* FindObject(const json& obj, const char* key) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return nullptr;
    if (!it->is_object()) Bad(std::string(key) + " is not an object");
    return &*it;
}

void ReadRecord(const json& doc, GameData& d, int totalLevelNum) {
    if (!doc.is_object()) Bad("the text is not a JSON object");
    ReadInt(doc, "coinCount", d.coinCount, 0);
    // Progress may stand one past the last level, so a map of 3000 levels allows 3001. Widening
    // before the addition keeps it from overflowing.
    ReadInt(doc, "levelProgress", d.levelProgress, 0, static_cast<long long>(totalLevelNum) + 1);
    ReadInt(doc, "singleBoosterCount", d.singleBoosterCount, 0);
    ReadInt(doc, "bombBoosterCount", d.bombBoosterCount, 0);
    ReadInt(doc, "sameBoosterCount", d.sameBoosterCount, 0);
    ReadInt(doc, "gameBeforeItemColRowBreaker", d.gameBeforeItemColRowBreaker, 0);
    ReadInt(doc, "gameBeforeItemBombBreaker", d.gameBeforeItemBombBreaker, 0);
    ReadInt(doc, "gameBeforeItemRainbow", d.gameBeforeItemRainbow, 0);
    ReadBool(doc, "removeAds", d.removeAds);
    if (auto it = doc.find("totalPayMoney"); it != doc.end()) {
        if (!it->is_number()) Bad("totalPayMoney is not a number");
        double v = it->get<double>();
        // The range is checked on the double, before narrowing: a value such as 1e39 does not fit
        // in a float, and converting it would be undefined.
        if (!PayMoneyReadable(v)) Bad("totalPayMoney is out of range");
        d.totalPayMoney = static_cast<float>(v);
    }
    ReadInt(doc, "lifeAmount", d.lifeAmount, 0);
    ReadText(doc, "lastLifeDownTime", d.lastLifeDownTime);
    ReadText(doc, "lastRunGameDate", d.lastRunGameDate);
    ReadText(doc, "lastDailyRewardDate", d.lastDailyRewardDate);
    ReadInt(doc, "dailyRewardDays", d.dailyRewardDays, 0, 7);

    if (auto it = doc.find("levelStarList"); it != doc.end() && !it->is_null()) {
        if (!it->is_array()) Bad("levelStarList is not a list");
        // Entries past the map's last level belong to no level: the list is cut to the map.
        const size_t levels = static_cast<size_t>(std::max(totalLevelNum, 0));
        // With 3000 levels and 3005 entries, 3000 are kept. The loop below runs only over those,
        // so a bad value in the dropped tail does not make the record fail.
        const size_t kept = std::min(it->size(), levels);
        if (kept < it->size())
            engine::Log::Warning("The record's star list has ", it->size(), " entries for a map of ", levels,
                                 " levels; the entries past the last level are dropped");
        d.levelStarList.reserve(kept);
        for (size_t i = 0; i < kept; ++i) {
            const json& star = (*it)[i];
            // The type test has to come first: get on a text would throw the JSON library's own
            // exception instead of SaveFormatError.
            if (!star.is_number_integer() || star.get<long long>() < 0 || star.get<long long>() > 3)
                Bad("levelStarList entry " + std::to_string(i) + " is not 0..3");
            d.levelStarList.push_back(star.get<int>());
        }
        // The board indexes the list by level: a short list (from an older game) gets zeros.
        if (!d.levelStarList.empty() && d.levelStarList.size() < static_cast<size_t>(std::max(totalLevelNum, 0)))
            d.levelStarList.resize(static_cast<size_t>(totalLevelNum), 0);
    }

    if (auto it = doc.find("playerLevelTaskDatas"); it != doc.end() && !it->is_null()) {
        if (!it->is_array()) Bad("playerLevelTaskDatas is not a list");
        for (size_t i = 0; i < it->size(); ++i) {
            const json& t = (*it)[i];
            if (!t.is_object()) Bad("playerLevelTaskDatas entry " + std::to_string(i) + " is not an object");
            PlayerLevelTaskData task;
            ReadInt(t, "targetLevel", task.targetLevel, 0);
            ReadBool(t, "claimed", task.claimed);
            d.playerLevelTaskDatas.push_back(task);
        }
    } else {
        // Only an absent or null list gets a new record's tasks; a list that is present but empty
        // adds none.
        d.playerLevelTaskDatas = GameData::NewLevelTasks();
    }

    if (const json* s = FindObject(doc, "playerStarTaskData")) {
        ReadInt(*s, "currentStar", d.playerStarTaskData.currentStar, 0);
        ReadBool(*s, "claimed", d.playerStarTaskData.claimed);
    }
}

} // namespace

const std::string& IOHelper::SaveKey() {
    // Built on the first call and kept until the program ends, so the string_view default
    // arguments made from it do not dangle during a call.
    static const std::string key = GAME_SAVE_KEY_SETTING;
    return key;
}

std::string IOHelper::SerializeObject(const GameData& d) {
    // The ordered type keeps keys in the order they are assigned, while the plain json type sorts
    // them, so the order of the lines below is the order in the file. Each key must be spelled as
    // in ReadRecord, because the reader ignores unknown keys and a mismatch would silently bring
    // back the default value.
    ordered_json doc = ordered_json::object();
    doc["coinCount"] = d.coinCount;
    doc["levelProgress"] = d.levelProgress;
    doc["singleBoosterCount"] = d.singleBoosterCount;
    doc["bombBoosterCount"] = d.bombBoosterCount;
    doc["sameBoosterCount"] = d.sameBoosterCount;
    doc["gameBeforeItemColRowBreaker"] = d.gameBeforeItemColRowBreaker;
    doc["gameBeforeItemBombBreaker"] = d.gameBeforeItemBombBreaker;
    doc["gameBeforeItemRainbow"] = d.gameBeforeItemRainbow;
    doc["removeAds"] = d.removeAds;
    doc["totalPayMoney"] = FloatForJson(d.totalPayMoney);
    doc["lifeAmount"] = d.lifeAmount;
    doc["lastLifeDownTime"] = d.lastLifeDownTime;
    doc["lastRunGameDate"] = d.lastRunGameDate;
    doc["lastDailyRewardDate"] = d.lastDailyRewardDate;
    doc["dailyRewardDays"] = d.dailyRewardDays;
    doc["levelStarList"] = d.levelStarList;
    ordered_json tasks = ordered_json::array();
    for (auto& t : d.playerLevelTaskDatas) {
        ordered_json task = ordered_json::object();
        task["targetLevel"] = t.targetLevel;
        task["claimed"] = t.claimed;
        tasks.push_back(std::move(task));
    }
    doc["playerLevelTaskDatas"] = std::move(tasks);
    ordered_json star = ordered_json::object();
    star["currentStar"] = d.playerStarTaskData.currentStar;
    star["claimed"] = d.playerStarTaskData.claimed;
    doc["playerStarTaskData"] = std::move(star);
    // Texts the game writes are its own; a stray bad byte in one is replaced rather than
    // making the whole save fail.
    return doc.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

GameData IOHelper::DeserializeObject(std::string_view text, int totalLevelNum) {
    // The record is three levels deep.
    constexpr int kMaxDepth = 8;
    json doc;
    std::string why;
    if (!engine::ParseOutsideJson(text, doc, &why, kMaxDepth)) throw SaveFormatError(why);
    // Missing keys take their values from this new record. If ReadRecord throws halfway, the
    // partly filled record is discarded and the caller gets none of it.
    GameData d;
    ReadRecord(doc, d, totalLevelNum);
    return d;
}

std::string IOHelper::RijndaelEncrypt(std::string_view text, std::string_view key) {
    return sdk::crypto::Base64Encode(sdk::crypto::Aes256EcbEncrypt(text, key));
}

std::string IOHelper::RijndaelDecrypt(std::string_view base64, std::string_view key) {
    std::string cipher;
    // Base64 and decryption are caught separately so that the message names the stage that failed.
    // CryptoError does not leave this method from either call, which lets callers handle a single
    // exception type.
    try {
        cipher = sdk::crypto::Base64Decode(base64);
    } catch (const sdk::crypto::CryptoError& e) {
        throw SaveFormatError(std::string("not Base64: ") + e.what());
    }
    try {
        return sdk::crypto::Aes256EcbDecrypt(cipher, key);
    } catch (const sdk::crypto::CryptoError& e) {
        throw SaveFormatError(std::string("does not decrypt: ") + e.what());
    }
}

std::string IOHelper::EncodeSaveText(const GameData& data, std::string_view key) {
    return RijndaelEncrypt(SerializeObject(data), key);
}

std::string IOHelper::DecryptSaveText(std::string_view text, std::string_view key) {
    auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
    // A text of nothing but white space also ends here, with its own message instead of a failure
    // from a later stage.
    if (text.empty()) throw SaveFormatError("the save text is empty");
    return RijndaelDecrypt(text, key);
}

GameData IOHelper::DecodeSaveText(std::string_view text, std::string_view key, int totalLevelNum) {
    return DeserializeObject(DecryptSaveText(text, key), totalLevelNum);
}

// Changes the record in place. An empty result means that nothing had to change, and
// IsReadableRecord relies on this, so any new correction made here must also add a note.
std::vector<std::string> IOHelper::ClampToReadable(GameData& d, int totalLevelNum) {
    std::vector<std::string> notes;
    // Values inside the range return early without a note. A dailyRewardDays of 9 with limits 0
    // and 7 becomes 7 and is noted as "dailyRewardDays 9 kept as 7".
    auto clamp = [&](const char* name, int& field, int min, int max) {
        if (field >= min && field <= max) return;
        int was = field;
        field = field < min ? min : max;
        notes.push_back(std::string(name) + " " + std::to_string(was) + " kept as " + std::to_string(field));
    };
    constexpr int kNoLimit = INT_MAX;
    clamp("coinCount", d.coinCount, 0, kNoLimit);
    // The upper limit is worked out as a long long and then brought into the int range: INT_MAX
    // levels would overflow an int sum, and a level count below -1 would put the maximum under the
    // minimum of 0.
    clamp("levelProgress", d.levelProgress, 0,
          static_cast<int>(std::clamp(static_cast<long long>(totalLevelNum) + 1, 0LL, static_cast<long long>(INT_MAX))));
    clamp("singleBoosterCount", d.singleBoosterCount, 0, kNoLimit);
    clamp("bombBoosterCount", d.bombBoosterCount, 0, kNoLimit);
    clamp("sameBoosterCount", d.sameBoosterCount, 0, kNoLimit);
    clamp("gameBeforeItemColRowBreaker", d.gameBeforeItemColRowBreaker, 0, kNoLimit);
    clamp("gameBeforeItemBombBreaker", d.gameBeforeItemBombBreaker, 0, kNoLimit);
    clamp("gameBeforeItemRainbow", d.gameBeforeItemRainbow, 0, kNoLimit);
    // Tests the value in the form SerializeObject writes, not the raw float. A payment set to the
    // maximum is written as 3e+38, which parses to exactly kMaxPayMoney, so it passes when checked
    // again.
    if (!PayMoneyReadable(FloatForJson(d.totalPayMoney))) {
        float was = d.totalPayMoney;
        // NaN needs its own test because it compares false with everything, including "was < 0".
        // NaN and negative amounts become 0, while positive infinity and amounts that are too
        // large become the maximum.
        d.totalPayMoney = std::isnan(was) || was < 0 ? 0.0f : static_cast<float>(kMaxPayMoney);
        notes.push_back("totalPayMoney " + std::to_string(was) + " kept as " + std::to_string(d.totalPayMoney));
    }
    clamp("lifeAmount", d.lifeAmount, 0, kNoLimit);
    clamp("dailyRewardDays", d.dailyRewardDays, 0, 7);
    // The star entries share one note carrying a count, so a long list full of bad values does not
    // produce a note for each. The list's length is left alone here, since the reader fills up or
    // cuts it itself.
    int starsChanged = 0;
    for (int& star : d.levelStarList)
        if (star < 0 || star > 3) {
            star = star < 0 ? 0 : 3;
            ++starsChanged;
        }
    if (starsChanged) notes.push_back(std::to_string(starsChanged) + " levelStarList entries outside 0..3 kept within it");
    for (auto& task : d.playerLevelTaskDatas) clamp("playerLevelTaskDatas targetLevel", task.targetLevel, 0, kNoLimit);
    clamp("playerStarTaskData currentStar", d.playerStarTaskData.currentStar, 0, kNoLimit);
    return notes;
}

bool IOHelper::IsReadableRecord(const GameData& data, int totalLevelNum) {
    // ClampToReadable alters its argument, so the check runs on a copy and the caller's record
    // stays as it was.
    GameData copy = data;
    return ClampToReadable(copy, totalLevelNum).empty();
}

// The readability check uses the default level count, so a progress above 3001 marks the text as
// Unchecked. The record is still encoded as it stands: nothing is clamped on this path.
engine::WriteOutcome IOHelper::WriteData(const fs::path& file, const GameData& data) {
    // SaveFile::Write reads as a record what it knows to be readable; the backup rule rests on it.
    return SaveFile::Write(file, EncodeSaveText(data), IsReadableRecord(data) ? SaveFile::Text::Readable
                                                                              : SaveFile::Text::Unchecked);
}

bool IOHelper::SetData(const fs::path& file, const GameData& data) { return WriteData(file, data).ok(); }

GameData IOHelper::GetData(const fs::path& file, int totalLevelNum) {
    engine::SmallFile read = engine::ReadSmallFile(file, SaveFile::kMaxFileBytes);
    // A file that cannot be read raises the same exception type as a damaged one, so one handler
    // covers both, and the message begins with the path.
    if (!read.read()) throw SaveFormatError(file.string() + " " + read.problem);
    return DecodeSaveText(read.text, SaveKey(), totalLevelNum);
}

std::vector<uint8_t> IOHelper::SetData(const GameData& data) {
    // The payload is the same text that WriteData puts in the file, one byte per character, so
    // either form can be decoded by the same path.
    std::string text = EncodeSaveText(data);
    return std::vector<uint8_t>(text.begin(), text.end());
}

GameData IOHelper::GetData(std::span<const uint8_t> bytes, int totalLevelNum) {
    // The size is tested before the bytes are copied and decoded. A payload of exactly
    // kMaxFileBytes is still accepted.
    if (bytes.size() > SaveFile::kMaxFileBytes)
        throw SaveFormatError("the payload is larger than " + std::to_string(SaveFile::kMaxFileBytes) + " bytes");
    std::string text(bytes.begin(), bytes.end());
    return DecodeSaveText(text, SaveKey(), totalLevelNum);
}

bool IOHelper::IsFileExists(const fs::path& file) {
    std::error_code ec;
    // The error_code overload does not throw on a file system error. False therefore covers a
    // missing path, a folder and a path that could not be examined.
    return fs::is_regular_file(file, ec);
}

bool IOHelper::IsDirectoryExists(const fs::path& folder) {
    std::error_code ec;
    return fs::is_directory(folder, ec);
}

bool IOHelper::CreateFile(const fs::path& file, const std::string& content) {
    // The content is written as given, without encoding, and does not go through SaveFile::Write
    // as the record does.
    return engine::WriteFileAtomically(file, content);
}

bool IOHelper::CreateDirectory(const fs::path& folder) {
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return true;
    // Missing parent folders are created too. The error code decides the result, because the
    // return value only tells whether a new folder was made.
    fs::create_directories(folder, ec);
    return !ec;
}
