#pragma once
// The save format of the player record, from the record outwards:
//   1. compact JSON, the keys in the record's field order (coinCount .. playerStarTaskData);
//   2. its UTF-8 bytes encrypted with AES-256 in ECB mode with PKCS7 padding, under the UTF-8
//      bytes of the build's 32-letter save key;
//   3. the cipher bytes as standard Base64.
// The save file holds exactly that text; the cloud payload is its ASCII bytes.
//
// Reading checks the record as well as the format: wrong types and values the game cannot use
// (a negative count, a star outside 0..3, a reward day outside 0..7) make it fail, so such a
// record never reaches the game.
#include "data/player/GameData.h"
#include "engine/AtomicFile.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// A save text or file that cannot be read; the message says at which stage and why.
class SaveFormatError : public std::runtime_error {
public:
    explicit SaveFormatError(const std::string& msg) : std::runtime_error(msg) {}
};

class IOHelper {
public:
    static constexpr int kDefaultTotalLevelNum = 3000;
    // The largest total payment the reader accepts.
    static constexpr double kMaxPayMoney = 3.0e38;

    // Brings every saved field of the record into what the reader accepts (counts not below 0,
    // progress within 0..totalLevelNum + 1, stars 0..3, reward day 0..7, a finite payment within
    // 0..kMaxPayMoney) and returns one note per field it had to change.
    static std::vector<std::string> ClampToReadable(GameData& data, int totalLevelNum = kDefaultTotalLevelNum);
    // Whether the reader would accept the record, checked on the record itself.
    static bool IsReadableRecord(const GameData& data, int totalLevelNum = kDefaultTotalLevelNum);

    // The build's save key (never logged).
    static const std::string& SaveKey();

    static std::string SerializeObject(const GameData& data);
    // JSON into a new record. Keys may come in any order, unknown keys are ignored, missing keys
    // keep the constructor's values (missing chest tasks get a new record's). A star list shorter
    // than the number of levels is filled up with zeros, a longer one is cut to it. JSON nested
    // deeper than the record is refused unparsed. Throws SaveFormatError.
    static GameData DeserializeObject(std::string_view json, int totalLevelNum = kDefaultTotalLevelNum);

    static std::string RijndaelEncrypt(std::string_view text, std::string_view key);
    // Throws SaveFormatError.
    static std::string RijndaelDecrypt(std::string_view base64, std::string_view key);

    // The whole format, with any key (tests use their own).
    static std::string EncodeSaveText(const GameData& data, std::string_view key = SaveKey());
    // The record's JSON inside a save text. Surrounding white space (a line end added by an
    // editor) is ignored. Throws SaveFormatError. The game and the savefile tool both read this way.
    static std::string DecryptSaveText(std::string_view text, std::string_view key = SaveKey());
    // DecryptSaveText, then DeserializeObject. Throws SaveFormatError.
    static GameData DecodeSaveText(std::string_view text, std::string_view key = SaveKey(),
                                   int totalLevelNum = kDefaultTotalLevelNum);

    // Writes the record's save text to the file (SaveFile::Write: atomic, keeps a backup); false
    // when the disk refused it. WriteData says why, and logs nothing.
    static bool SetData(const std::filesystem::path& file, const GameData& data);
    static engine::WriteOutcome WriteData(const std::filesystem::path& file, const GameData& data);
    // Throws SaveFormatError (also when the file cannot be read, or is larger than a save file).
    static GameData GetData(const std::filesystem::path& file, int totalLevelNum = kDefaultTotalLevelNum);
    // The cloud payload. Throws SaveFormatError, also for a payload larger than a save file.
    static std::vector<uint8_t> SetData(const GameData& data);
    static GameData GetData(std::span<const uint8_t> bytes, int totalLevelNum = kDefaultTotalLevelNum);

    static bool IsFileExists(const std::filesystem::path& file);
    static bool IsDirectoryExists(const std::filesystem::path& folder);
    static bool CreateFile(const std::filesystem::path& file, const std::string& content);
    // Creates the folder when it is missing.
    static bool CreateDirectory(const std::filesystem::path& folder);
};
