#pragma once
// The publishing partner's event layer. Other parts report moments of the player's journey by
// event name (a login streak, the start of one of the first 20 levels); the layer looks the name
// up in the packed table "Config/AdjustMarkTable" (name, partner id, mark kind per line), lets a
// single-mark event through once per installation (its mark is a preference), and writes one log
// line per event sent. Nothing leaves the device. A plain single instance made on first access.
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>

enum class MarkType { Single = 0, Repeat = 1, SingleAndReset = 2, RepeatAndReset = 3 };
const char* MarkTypeName(MarkType type);

class PellumEventDataBase {
public:
    std::string eventName;
    std::string eventID;
    MarkType markType = MarkType::Single;
    std::string content;

    PellumEventDataBase() = default;
    PellumEventDataBase(std::string name, std::string id, MarkType mark)
        : eventName(std::move(name)), eventID(std::move(id)), markType(mark) {}
};

class PellumTableError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class PellumEventManager {
public:
    // Made on first access, which reads the table. A table that cannot be read is logged once
    // and leaves the layer with no events (every send does nothing).
    static PellumEventManager* Instance();
    // Forgets the layer; the next access makes it again (a new run, in tests).
    static void Reset();

    static inline const std::string KEY = "/!RMPGDDABURHZHKRKA~/";
    std::map<std::string, PellumEventDataBase> eventList;
    std::string configPath = "Config/AdjustMarkTable";

    // Sends one event by name; a name the table lacks does nothing.
    void SendEvent(const std::string& eventName);
    // The login-streak events for InitScript's continuous login days.
    void PellumContinuousLoginDay();
    // "n_start_" + the level, for levels up to 20.
    void PellumStartLevel(int level);

    // Hooks that the game does not call yet.
    void PellumEnterPage(const std::string& page);
    void PellumShopItemButtonClick(const std::string& skuID);
    void PellumWatchVideo(const std::string& eventName);
    void PellumShowVideoButton(const std::string& eventName);
    void PellPurchaseVerifySuccess(const std::string& skuID);
    void PellPurchaseSuccess(const std::string& skuID);
    void PellPurchaseTimes();
    // Reads the table again.
    void Init();

    bool CheckNeedToSend(const PellumEventDataBase& data) const;
    void SetSendMark(const PellumEventDataBase& data);
    // The preference that marks a single-mark event as sent.
    static std::string MarkKey(const std::string& eventID);

    // Reads the table; false (logged) when it cannot be read, and the table is then empty.
    bool ReadConfig();
    // The table's text: lines split at line feeds only, fields at commas; the mark "1" is Single,
    // "2" Repeat, anything else Single. Throws PellumTableError for a line with fewer than three
    // fields or a name read twice.
    static std::map<std::string, PellumEventDataBase> ParseTable(std::string_view text);

private:
    PellumEventManager();
};
