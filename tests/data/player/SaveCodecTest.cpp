// The save format: JSON text, AES-256-ECB with PKCS7 padding, Base64.
#include "PlayerTestSupport.h"

#include "data/player/IOHelper.h"
#include "data/player/SaveFile.h"
#include "sdk/crypto/Crypto.h"

#include <gtest/gtest.h>
#include <cmath>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>

using namespace playertest;

namespace {

// Checks the way from a record to save text and back: JSON, encryption, Base64, and the limits the
// reader sets on every step. Known fixtures pin the exact bytes, round trips show that saved
// fields survive, and tables of bad input must end in SaveFormatError. IsReadableRecord and
// ClampToReadable are held against a real encode and decode, so the check made on a record cannot
// drift from the reader. Most tests pass their own key; the cloud test leaves it out and uses the
// default.
std::vector<std::string> KeysOf(const std::string& json) {
    std::vector<std::string> keys;
    // The ordered type keeps the keys as they stand in the text; the plain json type would sort
    // them and hide a wrong order.
    nlohmann::ordered_json doc = nlohmann::ordered_json::parse(json);
    for (auto& [key, value] : doc.items()) keys.push_back(key);
    return keys;
}

} // namespace

TEST(SaveCodec, KnownAnswerWithTestKey) {
    // Both fixtures come from outside this code: the JSON written by hand in the record's key
    // order, the save text made from it with the openssl command line.
    std::string json = Fixture("known_record.json");
    std::string saveText = Fixture("known_record.sav");
    GameData record = KnownRecord();

    EXPECT_EQ(IOHelper::SerializeObject(record), json);
    // An exact comparison works because ECB has no random start value: the same record and key
    // give the same text each time.
    EXPECT_EQ(IOHelper::EncodeSaveText(record, kTestKey), saveText);
    // Read back, the short star list comes with one entry per level.
    record.levelStarList.resize(IOHelper::kDefaultTotalLevelNum, 0);
    EXPECT_TRUE(IOHelper::DecodeSaveText(saveText, kTestKey).SameSavedFields(record));
}

TEST(SaveCodec, NewRecordRoundTripsWithKeysInRecordOrder) {
    GameData record = GameData::NewRecord(1);
    // The list is filled to full length first, as the reader would pad a shorter one and the
    // comparison below would then fail.
    record.levelStarList.assign(IOHelper::kDefaultTotalLevelNum, 0);
    record.levelStarList[0] = 3;
    record.playerLevelTaskDatas[0].claimed = true;
    record.lastLifeDownTime = "2026-01-02 03:04:05";
    record.dictPlayerIdAndImage["p1"] = 2;

    GameData back = IOHelper::DecodeSaveText(IOHelper::EncodeSaveText(record, kTestKey), kTestKey);
    // The record still holds an entry in dictPlayerIdAndImage that the read one lacks, so
    // SameSavedFields must leave that map out.
    EXPECT_TRUE(back.SameSavedFields(record));
    EXPECT_TRUE(back.playerLevelTaskDatas[0].claimed);
    // The maps live in memory only.
    EXPECT_TRUE(back.dictPlayerIdAndImage.empty());
    EXPECT_TRUE(back.dictVideoDatas.empty());

    std::string json = IOHelper::SerializeObject(record);
    // Parsing and dumping again without indentation gives the same text only if there were no
    // extra blanks in it.
    EXPECT_EQ(json, nlohmann::ordered_json::parse(json).dump()) << "the JSON is compact";
    EXPECT_EQ(KeysOf(json), (std::vector<std::string>{
                                "coinCount", "levelProgress", "singleBoosterCount", "bombBoosterCount",
                                "sameBoosterCount", "gameBeforeItemColRowBreaker", "gameBeforeItemBombBreaker",
                                "gameBeforeItemRainbow", "removeAds", "totalPayMoney", "lifeAmount",
                                "lastLifeDownTime", "lastRunGameDate", "lastDailyRewardDate", "dailyRewardDays",
                                "levelStarList", "playerLevelTaskDatas", "playerStarTaskData"}));
}

TEST(SaveCodec, CloudBytesAreTheSaveText) {
    GameData record = KnownRecord();
    std::vector<uint8_t> bytes = IOHelper::SetData(record);
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), IOHelper::EncodeSaveText(record));
    EXPECT_TRUE(IOHelper::GetData(std::span<const uint8_t>(bytes)).SameSavedFields(KnownRecordAsRead()));
    // Empty cloud data is an error and not a new record, so a caller must handle the exception.
    EXPECT_THROW(IOHelper::GetData(std::span<const uint8_t>()), SaveFormatError);
    // A payload larger than any save file is refused before it is decoded.
    std::vector<uint8_t> huge(SaveFile::kMaxFileBytes + 1, 'A');
    EXPECT_THROW(IOHelper::GetData(std::span<const uint8_t>(huge)), SaveFormatError);
}

TEST(SaveCodec, MissingKeysKeepTheConstructorValues) {
    GameData d = IOHelper::DeserializeObject("{}");
    EXPECT_EQ(d.coinCount, 0);
    EXPECT_EQ(d.levelProgress, 0);
    EXPECT_EQ(d.singleBoosterCount, 0);
    EXPECT_EQ(d.lifeAmount, 5);
    EXPECT_FALSE(d.removeAds);
    EXPECT_EQ(d.totalPayMoney, 0.0f);
    EXPECT_EQ(d.lastLifeDownTime, "");
    EXPECT_EQ(d.dailyRewardDays, 0);
    // A missing star list stays empty here; padding applies to a list that is present but short.
    EXPECT_TRUE(d.levelStarList.empty());
    // Without chest records a read record gets a new record's.
    EXPECT_EQ(d.playerLevelTaskDatas, GameData::NewLevelTasks());
    EXPECT_EQ(d.playerStarTaskData, PlayerStarTaskData{});
}

TEST(SaveCodec, KeysInAnyOrderAndUnknownKeysAreRead) {
    GameData d = IOHelper::DeserializeObject(
        R"({"lifeAmount":2,"future":{"x":[1]},"coinCount":77,"lastRunGameDate":null,"playerLevelTaskDatas":[]})");
    EXPECT_EQ(d.coinCount, 77);
    EXPECT_EQ(d.lifeAmount, 2);
    EXPECT_EQ(d.lastRunGameDate, "");
    // An explicit empty list is kept as it is, unlike a missing key, which brings in a new
    // record's tasks.
    EXPECT_TRUE(d.playerLevelTaskDatas.empty());
}

TEST(SaveCodec, ShortStarListIsFilledUpToOneEntryPerLevel) {
    // Three entries are read and 2997 zeros follow, so the last index is 2999.
    GameData d = IOHelper::DeserializeObject(R"({"levelStarList":[3,1,2]})", 3000);
    ASSERT_EQ(d.levelStarList.size(), 3000u);
    EXPECT_EQ(d.levelStarList[0], 3);
    EXPECT_EQ(d.levelStarList[2], 2);
    EXPECT_EQ(d.levelStarList[2999], 0);
}

TEST(SaveCodec, LongStarListIsCutToOneEntryPerLevel) {
    // With a limit of 3 the 9 and the "x" are cut off before they are checked; within the limit
    // either would make the record unusable.
    GameData d = IOHelper::DeserializeObject(R"({"levelStarList":[3,1,2,9,"x"]})", 3);
    EXPECT_EQ(d.levelStarList, (std::vector<int>{3, 1, 2})) << "entries past the map's last level are not read";
}

TEST(SaveCodec, UnusableRecordsAreRefused) {
    struct Case {
        const char* json;
        const char* why;
    };
    // Some values sit just past an edge: 4294967296 is 2^32 and would wrap to 0 in a 32-bit int,
    // and progress may reach 3001, one past the last of 3000 levels, but not 3002.
    const Case cases[] = {
        {R"([1,2])", "not an object"},
        {R"({"coinCount":-1})", "negative coins"},
        {R"({"coinCount":"many"})", "text for a count"},
        {R"({"coinCount":10.5})", "fraction for a count"},
        {R"({"coinCount":4294967296})", "count beyond int"},
        {R"({"coinCount":true})", "bool for a count"},
        {R"({"levelProgress":3002})", "progress beyond the last level"},
        {R"({"sameBoosterCount":-3})", "negative boosters"},
        {R"({"lifeAmount":-1})", "negative lives"},
        {R"({"removeAds":1})", "number for a bool"},
        {R"({"totalPayMoney":-2.5})", "negative money"},
        {R"({"lastLifeDownTime":5})", "number for a text"},
        {R"({"dailyRewardDays":8})", "reward day beyond 7"},
        {R"({"levelStarList":{"a":1}})", "object for the star list"},
        {R"({"levelStarList":[1,4]})", "four stars"},
        {R"({"levelStarList":[1,-1]})", "negative stars"},
        {R"({"playerLevelTaskDatas":[5]})", "number for a task"},
        {R"({"playerLevelTaskDatas":[{"targetLevel":"20"}]})", "text for a target level"},
        {R"({"playerStarTaskData":[]})", "list for the star task"},
        {R"({"playerStarTaskData":{"currentStar":-20}})", "negative chest stars"},
        {R"({"coinCount":1)", "cut off"},
        {R"({"coinCount":1} trailing)", "trailing text"},
        {"{\"lastRunGameDate\":\"\xff\xfe\"}", "bad UTF-8"},
    };
    // A value nested far deeper than the record: refused before it is walked.
    const std::string deep = "{\"levelStarList\":" + std::string(20000, '[') + std::string(20000, ']') + "}";
    for (const Case& c : cases) {
        EXPECT_THROW(IOHelper::DeserializeObject(c.json), SaveFormatError) << c.why;
        // The same through the whole format.
        EXPECT_THROW(IOHelper::DecodeSaveText(IOHelper::RijndaelEncrypt(c.json, kTestKey), kTestKey), SaveFormatError)
            << c.why;
    }
    // The exception is caught by hand because its text matters: it shows that the depth limit
    // refused the value, not the later check of the star list.
    try {
        IOHelper::DeserializeObject(deep);
        ADD_FAILURE() << "a deep record was read";
    } catch (const SaveFormatError& e) {
        EXPECT_STREQ(e.what(), "nested deeper than 8 levels");
    }
}

TEST(SaveCodec, TheRecordCheckAgreesWithTheReaderAtEachLimit) {
    // Each change puts one field at its limit (readable) or one step past it (refused); the check
    // on the record and a real encode and decode must give the same answer.
    constexpr int kMax = std::numeric_limits<int>::max();
    // This is the next float above the limit. It is still finite, since the float range ends near
    // 3.4e38, so it tests the limit and not infinity.
    const float kAbovePay = std::nextafter(3.0e38f, std::numeric_limits<float>::infinity());
    struct Case {
        const char* what;
        std::function<void(GameData&)> change;
        bool readable;
    };
    // Negative zero passes because -0.0f < 0 is false, while NaN must be refused although it is
    // neither below nor above a limit. The bad UTF-8 text is readable here, though raw JSON with
    // such bytes is refused, so encoding has to turn it into text the reader accepts.
    const Case cases[] = {
        {"coins 0", [](GameData& d) { d.coinCount = 0; }, true},
        {"coins -1", [](GameData& d) { d.coinCount = -1; }, false},
        {"coins max", [&](GameData& d) { d.coinCount = kMax; }, true},
        {"progress 3001", [](GameData& d) { d.levelProgress = 3001; }, true},
        {"progress 3002", [](GameData& d) { d.levelProgress = 3002; }, false},
        {"bombs -1", [](GameData& d) { d.bombBoosterCount = -1; }, false},
        {"pre rainbow -1", [](GameData& d) { d.gameBeforeItemRainbow = -1; }, false},
        {"lives -1", [](GameData& d) { d.lifeAmount = -1; }, false},
        {"reward day 7", [](GameData& d) { d.dailyRewardDays = 7; }, true},
        {"reward day 8", [](GameData& d) { d.dailyRewardDays = 8; }, false},
        {"pay 3e38", [](GameData& d) { d.totalPayMoney = 3.0e38f; }, true},
        {"pay above 3e38", [&](GameData& d) { d.totalPayMoney = kAbovePay; }, false},
        {"pay -0", [](GameData& d) { d.totalPayMoney = -0.0f; }, true},
        {"pay tiny negative", [](GameData& d) { d.totalPayMoney = -1e-30f; }, false},
        {"pay NaN", [](GameData& d) { d.totalPayMoney = std::numeric_limits<float>::quiet_NaN(); }, false},
        {"star 3", [](GameData& d) { d.levelStarList = {3}; }, true},
        {"star 4", [](GameData& d) { d.levelStarList = {0, 4}; }, false},
        {"task -1", [](GameData& d) { d.playerLevelTaskDatas = {{-1, false}}; }, false},
        {"chest stars -1", [](GameData& d) { d.playerStarTaskData.currentStar = -1; }, false},
        {"bad UTF-8 text", [](GameData& d) { d.lastRunGameDate = std::string(1, static_cast<char>(0xff)); }, true},
    };
    for (const Case& c : cases) {
        // Every case starts from a fresh good record, so the one changed field alone decides the
        // result.
        GameData d = KnownRecord();
        c.change(d);
        bool decodes = true;
        try {
            IOHelper::DecodeSaveText(IOHelper::EncodeSaveText(d, kTestKey), kTestKey);
        } catch (const SaveFormatError&) {
            decodes = false;
        }
        EXPECT_EQ(decodes, c.readable) << c.what;
        EXPECT_EQ(IOHelper::IsReadableRecord(d), c.readable) << c.what;
        // Clamping makes every record readable and changes nothing in a readable one.
        GameData clamped = d;
        // The return value is empty when nothing had to be changed, so it must be empty exactly
        // for the records that were readable before.
        EXPECT_EQ(IOHelper::ClampToReadable(clamped).empty(), c.readable) << c.what;
        EXPECT_TRUE(IOHelper::IsReadableRecord(clamped)) << c.what;
    }
}

TEST(SaveCodec, BrokenSaveTextsAreRefused) {
    std::string good = IOHelper::EncodeSaveText(KnownRecord(), kTestKey);
    // The raw cipher bytes are needed to damage the block structure while the Base64 around it
    // stays well formed.
    std::string cipher = sdk::crypto::Base64Decode(good);
    // Each entry breaks a different layer. Dropping 16 bytes leaves whole blocks but loses the
    // padding, and dropping 3 leaves a partial block. The "ab=c" text keeps the length and
    // misplaces the padding sign. Encrypting an empty text gives one block of pure padding, which
    // decrypts well but holds no JSON.
    const std::pair<std::string, const char*> cases[] = {
        {"", "empty"},
        {"not base64!", "bad characters"},
        {good.substr(0, good.size() - 1), "length not a multiple of 4"},
        {"ab=c" + good.substr(4), "padding in the middle"},
        {sdk::crypto::Base64Encode(cipher.substr(0, cipher.size() - 16)), "last block cut off"},
        {sdk::crypto::Base64Encode(cipher.substr(0, cipher.size() - 3)), "not whole blocks"},
        {IOHelper::EncodeSaveText(KnownRecord(), "otherkeyotherkeyotherkeyotherkey"), "other key"},
        {sdk::crypto::Base64Encode(sdk::crypto::Aes256EcbEncrypt("", kTestKey)), "nothing inside"},
    };
    for (auto& [text, why] : cases) EXPECT_THROW(IOHelper::DecodeSaveText(text, kTestKey), SaveFormatError) << why;
    // Blanks an editor adds at either end are no fault.
    EXPECT_NO_THROW(IOHelper::DecodeSaveText(good + "\n", kTestKey));
    EXPECT_NO_THROW(IOHelper::DecodeSaveText("\r\n \t" + good + " \t\r\n", kTestKey));
}

TEST(SaveCodec, CipherRefusesAKeyOfTheWrongLength) {
    EXPECT_THROW(sdk::crypto::Aes256EcbEncrypt("x", "short"), sdk::crypto::CryptoError);
    try {
        // The key is 31 bytes, one short of the 32 that AES-256 needs, and its text is easy to
        // find in a message.
        sdk::crypto::Aes256EcbEncrypt("x", "secretsecretsecretsecretsecrets");
        FAIL() << "a 31-byte key was taken";
    } catch (const sdk::crypto::CryptoError& e) {
        EXPECT_EQ(std::string(e.what()).find("secret"), std::string::npos) << "the key leaks into the message";
    }
}

TEST(SaveCodec, BuildKeyIsThirtyTwoLowerCaseLetters) {
    const std::string& key = IOHelper::SaveKey();
    // ASSERT stops here on a wrong length, which the cipher would refuse as a key anyway.
    ASSERT_EQ(key.size(), 32u);
    for (char c : key) EXPECT_TRUE(c >= 'a' && c <= 'z');
}
