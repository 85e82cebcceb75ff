/*
 * Turns moments of play into named partner events and logs those that pass. The hooks translate a
 * login streak, level, store item or video into event names and hand them to SendEvent, which
 * looks the name up in the table, checks the mark, sets it and writes the log line. The table is
 * read when the single instance is constructed and replaced as a whole on a new read. Marks live
 * in the preferences, so they outlast both the table and the instance.
 */
#include "services/events/PellumEventManager.h"

#include "data/level/ConfigReader.h"
#include "data/player/InitScript.h"
#include "engine/Log.h"
#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "services/events/AdjustEventName.h"

#include <memory>
#include <vector>

namespace {

// The holder is a local static, so it exists from the first call on, whatever the order in which
// other statics are set up.
std::unique_ptr<PellumEventManager>& Held() {
    static std::unique_ptr<PellumEventManager> instance;
    return instance;
}

// The store items the purchase hooks know: click, purchase and verified-purchase events.
struct SkuEvents {
    const char* sku;
    const char* click;
    const char* buy;
    const char* verified;
};
// The item text is compared whole, so it has to equal the identifier the store reports. A new item
// needs a row here, and its event names also need lines in the partner table, or SendEvent drops
// them.
constexpr SkuEvents kSkuEvents[] = {
    {"q4_vlen736290558.coins1000.0099", AdjustEventName::n_buy0099_click, AdjustEventName::n_buy0099_buy, AdjustEventName::buy0099},
    {"q4_vlen736290558.coins5500.0499", AdjustEventName::n_buy0499_click, AdjustEventName::n_buy0499_buy, AdjustEventName::buy0499},
    {"q4_vlen736290558.coins12000.0999", AdjustEventName::n_buy0999_click, AdjustEventName::n_buy0999_buy, AdjustEventName::buy0999},
    {"q4_vlen736290558.coins25000.1999", AdjustEventName::n_buy1999_click, AdjustEventName::n_buy1999_buy, AdjustEventName::buy1999},
    {"q4_vlen736290558.coins70000.4999", AdjustEventName::n_buy4999_click, AdjustEventName::n_buy4999_buy, AdjustEventName::buy4999},
    {"q4_vlen736290558.coins150000.9999", AdjustEventName::n_buy9999_click, AdjustEventName::n_buy9999_buy, AdjustEventName::buy9999},
    {"q4_vlen736290558.coinspack1.0199", AdjustEventName::n_buydiscount1_click, AdjustEventName::n_buydiscount1_buy, AdjustEventName::buydiscount1},
    {"q4_vlen736290558.coinspack2.0399", AdjustEventName::n_buydiscount2_click, AdjustEventName::n_buydiscount2_buy, AdjustEventName::buydiscount2},
    {"q4_vlen736290558.coinspack3.0799", AdjustEventName::n_buydiscount3_click, AdjustEventName::n_buydiscount3_buy, AdjustEventName::buydiscount3},
    {"q4_vlen736290558.coinspack4.2499", AdjustEventName::n_buydiscount4_click, AdjustEventName::n_buydiscount4_buy, AdjustEventName::buydiscount4},
    {"q4_vlen736290558.coinspack5.3999", AdjustEventName::n_buydiscount5_click, AdjustEventName::n_buydiscount5_buy, AdjustEventName::buydiscount5},
    {"q4_vlen736290558.coinspack6.8999", AdjustEventName::n_buydiscount6_click, AdjustEventName::n_buydiscount6_buy, AdjustEventName::buydiscount6},
    {"q4_vlen736290558.adsremove.0099", AdjustEventName::n_buynoad_click, AdjustEventName::n_buynoad_buy, AdjustEventName::buynoad},
};

// Returns null for an unknown item, and the three purchase hooks then do nothing.
const SkuEvents* FindSku(const std::string& sku) {
    for (auto& e : kSkuEvents)
        if (sku == e.sku) return &e;
    return nullptr;
}

} // namespace

const char* MarkTypeName(MarkType type) {
    switch (type) {
    case MarkType::Single: return "Single";
    case MarkType::Repeat: return "Repeat";
    case MarkType::SingleAndReset: return "SingleAndReset";
    case MarkType::RepeatAndReset: return "RepeatAndReset";
    }
    return "";
}

PellumEventManager* PellumEventManager::Instance() {
    // The constructor is private, which rules out std::make_unique; the pointer is therefore
    // created here and handed to the holder.
    if (!Held()) Held().reset(new PellumEventManager());
    return Held().get();
}

void PellumEventManager::Reset() { Held().reset(); }

PellumEventManager::PellumEventManager() { ReadConfig(); }

// One bad line rejects the whole table, since the exception leaves before anything is returned. A
// blank line in the middle is bad too, having fewer than three fields, while fields after the
// third are ignored. Line numbers in the messages start at 1 and count from the trimmed text.
std::map<std::string, PellumEventDataBase> PellumEventManager::ParseTable(std::string_view text) {
    std::map<std::string, PellumEventDataBase> table;
    auto lines = ConfigReader::Split(ConfigReader::Trim(text), '\n');
    for (size_t i = 0; i < lines.size(); ++i) {
        auto fields = ConfigReader::Split(lines[i], ',');
        if (fields.size() < 3)
            throw PellumTableError("line " + std::to_string(i + 1) + " has " + std::to_string(fields.size()) +
                                   " field(s), not name, id and mark");
        // Only an exact "2" repeats; "2\r" (a CR LF file) does not.
        MarkType mark = fields[2] == "2" ? MarkType::Repeat : MarkType::Single;
        if (!table.emplace(fields[0], PellumEventDataBase(fields[0], fields[1], mark)).second)
            throw PellumTableError("line " + std::to_string(i + 1) + " names \"" + fields[0] + "\" a second time");
    }
    return table;
}

// The old table is cleared first, so a failed read never leaves earlier events in use.
// PellumTableError is the one type caught here; a missing resource is thrown as one too, so that
// both failures share the same log line.
bool PellumEventManager::ReadConfig() {
    eventList.clear();
    auto text = engine::Resources::LoadText(configPath);
    try {
        if (!text) throw PellumTableError("the resource is missing");
        eventList = ParseTable(*text);
        return true;
    } catch (const PellumTableError& e) {
        engine::Log::Error("Partner events: cannot read \"", configPath, "\": ", e.what(), "; no partner events are sent");
        eventList.clear();
        return false;
    }
}

void PellumEventManager::Init() { ReadConfig(); }

// The key is built from the partner id, not the event name, so two names with the same id share
// one mark. Changing this format would lose sight of the marks already stored, and single events
// would go out again.
std::string PellumEventManager::MarkKey(const std::string& eventID) { return "[" + KEY + "][" + eventID + "]"; }

// Any mark type other than Single passes without a look at the preferences, and SetSendMark stores
// nothing for it. ParseTable produces Single and Repeat.
bool PellumEventManager::CheckNeedToSend(const PellumEventDataBase& data) const {
    if (data.markType != MarkType::Single) return true;
    return engine::Prefs::GetInt(MarkKey(data.eventID), 0) == 0;
}

void PellumEventManager::SetSendMark(const PellumEventDataBase& data) {
    if (data.markType == MarkType::Single) engine::Prefs::SetInt(MarkKey(data.eventID), 1);
}

void PellumEventManager::SendEvent(const std::string& eventName) {
    auto it = eventList.find(eventName);
    if (it == eventList.end()) return;
    const PellumEventDataBase& data = it->second;
    if (!CheckNeedToSend(data)) return;
    SetSendMark(data);
    engine::Log::Info("SendAdjustEvent:Name=", data.eventName, ",ID=", data.eventID, ",MarkType=", MarkTypeName(data.markType));
}

// The events add up with the streak: 2 days send the 2d event; 3 days send 2d, 3d and than_3d; 4
// days add 4d; 5 or more add 5d. Single marks in the table are what keep the lower ones from
// repeating daily.
void PellumEventManager::PellumContinuousLoginDay() {
    int days = InitScript::GetContinuousLoginDays();
    if (days < 2) return;
    SendEvent(AdjustEventName::n_login_continue_2d);
    if (days >= 3) {
        SendEvent(AdjustEventName::n_login_continue_3d);
        SendEvent(AdjustEventName::n_than_3d);
    }
    if (days >= 4) SendEvent(AdjustEventName::n_login_continue_4d);
    if (days > 4) SendEvent(AdjustEventName::n_login_continue_5d);
}

// Level 20 asks for "n_start_20" and level 21 for nothing. There is no lower bound, so for level 0
// the table decides.
void PellumEventManager::PellumStartLevel(int level) {
    if (level <= 20) SendEvent("n_start_" + std::to_string(level));
}

void PellumEventManager::PellumEnterPage(const std::string& page) {
    if (page == "shop") SendEvent(AdjustEventName::n_buycoins_dialog);
}

void PellumEventManager::PellumShopItemButtonClick(const std::string& skuID) {
    if (auto* e = FindSku(skuID)) SendEvent(e->click);
}

void PellumEventManager::PellPurchaseSuccess(const std::string& skuID) {
    if (auto* e = FindSku(skuID)) SendEvent(e->buy);
}

void PellumEventManager::PellPurchaseVerifySuccess(const std::string& skuID) {
    if (auto* e = FindSku(skuID)) SendEvent(e->verified);
}

// Sends the general event and then the specific one. The watched kind is recorded even when the
// table lacks the event, and a name outside the map records an empty kind.
void PellumEventManager::PellumWatchVideo(const std::string& eventName) {
    SendEvent(AdjustEventName::n_video_all);
    SendEvent(eventName);
    static const std::map<std::string, const char*> kinds = {
        {AdjustEventName::n_video_login, InitScript::VIDEO_DAILY_LOGIN},
        {AdjustEventName::n_video_freecoins, InitScript::VIDEO_FREECOIN},
        {AdjustEventName::n_video_freepower, InitScript::VIDEO_BEFOREITEM},
        {AdjustEventName::n_addlife_video_ad_click, InitScript::VIDEO_LIFE},
        {AdjustEventName::n_video_gaming, InitScript::VIDEO_GAMEGIFT},
        {AdjustEventName::n_video_goon_freecoin, InitScript::VIDEO_WIN},
    };
    auto it = kinds.find(eventName);
    InitScript::SetWatchedVideo(it == kinds.end() ? "" : it->second);
}

void PellumEventManager::PellumShowVideoButton(const std::string& eventName) { SendEvent(eventName); }

void PellumEventManager::PellPurchaseTimes() {
    // Counted before the total is read, so a first payment gives 1 and "money_pay_1". The 14th
    // gives "money_pay_14", and from the 15th on the shared "15more" event is used.
    InitScript::AddTotalPayTime(1);
    SendEvent(AdjustEventName::money_pay);
    int times = InitScript::GetTotalPayTimes();
    if (times >= 1 && times <= 14) SendEvent("money_pay_" + std::to_string(times));
    else if (times > 14) SendEvent(AdjustEventName::money_pay_15more);
}
