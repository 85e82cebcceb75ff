/*
 * Holds the current level for the whole run and fills it from the level texts. The first instance
 * to wake claims the shared Instance, and hooks installed at program start let the foundation
 * query it. Reads of the text format go through ReadStaged, which works on a copy and replaces the
 * model only on success. Two delayed checks, started before a reported load, send an analytics
 * event unless they are cancelled in time.
 */
#include "data/level/LevelLoader.h"

#include "data/player/GameDataManager.h"
#include "data/settings/ConfigureGame.h"

#include "data/level/ConfigReader.h"
#include "sdk/analytics/AnalyticsSink.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "foundation/util/GameHooks.h"

using engine::Log;

ENGINE_REGISTER_COMPONENT(LevelLoader)

namespace {
// The foundation's camera, tutorial fix and scene fade read the level through these.
[[maybe_unused]] const bool kHooksInstalled = [] {
    // This runs during static initialisation, before a loader has woken. The hooks therefore look
    // Instance up at each call and answer nullopt, or do nothing, while there is no holder.
    GameHooks& hooks = GameHooks::Get();
    hooks.levelNumber = []() -> std::optional<int> {
        if (!LevelLoader::Instance) return std::nullopt;
        return LevelLoader::Instance->level;
    };
    hooks.levelColumns = []() -> std::optional<int> {
        if (!LevelLoader::Instance) return std::nullopt;
        return LevelLoader::Instance->column;
    };
    hooks.levelRows = []() -> std::optional<int> {
        if (!LevelLoader::Instance) return std::nullopt;
        return LevelLoader::Instance->row;
    };
    hooks.levelLoadingDone = [] {
        if (LevelLoader::Instance) LevelLoader::Instance->loading = false;
    };
    return true;
}();
} // namespace

void LevelLoader::Awake() {
    engine::DontDestroyOnLoad(gameObject());
    if (!Instance.Claim(this)) return;  // the first holder of the run stays
    RegisterInvokable(kCheckError, [this] { SendCheckReport(":ERROR_CANNOT_LOAD_LEVEL:Level_"); });
    RegisterInvokable(kCheckMissTarget, [this] { SendCheckReport(":MISSNG_TARGET_ON_LEVEL:Level_"); });
}

void LevelLoader::Start() {
    // An instance that lost the claim in Awake must not read the table; only the holder's list is
    // used.
    if (Instance.get() != this) return;
    LoadDifficultLevels();
}

void LevelLoader::OnDestroy() {
    Instance.Release(this);
}

void LevelLoader::LoadDifficultLevels() {
    listDifficultLevel.clear();
    try {
        auto value = ConfigReader::ReadKey(ConfigReader::ReadDifficultLevel(), "difficult_level");
        if (!value) {
            Log::Warning("LevelLoader: the difficulty table has no [difficult_level]; no level counts as difficult");
            return;
        }
        if (auto list = ConfigReader::ParseMatrixInt(*value)) listDifficultLevel = *list;
    } catch (const LevelFormatError& e) {
        Log::Error("LevelLoader: difficulty table: ", e.what());
        listDifficultLevel.clear();
    }
}

namespace {
bool UseTestLevels() {
    return LevelLoader::useTestScreenSource ? LevelLoader::useTestScreenSource()
                                            : (GameDataManager::Instance && GameDataManager::Instance->useTestScreen);
}
} // namespace

bool LevelLoader::LoadLevel(int levelNumber, bool report) {
    level = levelNumber;
    // The checks start before the read, so a level that fails to load still has its reports
    // pending; nothing in this method cancels them.
    if (report) {
        StartCheckError();
        StartCheck_MissTarget();
    }
    return ReadStaged(levelNumber, [](LevelModel& m) { m.LoadLevelConfig(UseTestLevels()); });
}

bool LevelLoader::LoadLevelConfig_ForTestLevel(int levelNumber) {
    Log::Info("-------- START LOAD LEVEL = ", levelNumber, "----------");
    // A successful read moves the staged model over this one, including the test level's number,
    // so the own number is saved here and put back afterwards.
    const int ownLevel = level;
    bool ok = ReadStaged(levelNumber, [levelNumber](LevelModel& m) {
        // Every step reads for the test level: its text, its hidden layers, its star band.
        m.level = levelNumber;
        m.ReadLevelText(ConfigReader::ReadConfig(levelNumber, UseTestLevels()), ConfigReader::ReadHideConfig(levelNumber),
                        LevelReadOrder::TestLevel);
    });
    level = ownLevel;
    return ok;
}

bool LevelLoader::ReadStaged(int levelNumber, const std::function<void(LevelModel&)>& read) {
    // Read into a copy so that a text that breaks off halfway never reaches the board; what the
    // model keeps between levels (star scores, charge meter, portal mode...) comes along.
    LevelModel staged = static_cast<const LevelModel&>(*this);
    staged.ClearDatas();
    try {
        read(staged);
    } catch (const std::exception& e) {
        // A broken text (LevelFormatError) or anything else the reader trips over: the game goes on.
        Log::Error("LevelLoader: level ", levelNumber, ": ", e.what());
        ClearDatas();
        // ClearDatas leaves the board size alone, so it is zeroed here; otherwise a size without
        // cells would remain.
        row = 0;
        column = 0;
        return false;
    }
    // Assigning through the base class replaces the level data only; the Behaviour part, with its
    // pending invokes, stays as it is.
    static_cast<LevelModel&>(*this) = std::move(staged);
    return true;
}

engine::Routine LevelLoader::IETest3000Level() {
    co_await engine::WaitForSeconds(1.0f);
    for (int n = kTestFirstLevel; n <= kTestLastLevel; ++n) {
        ClearDatas();
        co_await engine::WaitForSeconds(0.05f);
        if (!LoadLevelConfig_ForTestLevel(n)) co_return;  // the error is logged
        co_await engine::EndOfFrame();
    }
}

bool LevelLoader::LoadLevel() {
    const std::string path = "Levels/" + std::to_string(level);
    try {
        auto text = engine::Resources::LoadText(path);
        if (!text) throw LevelFormatError("the tile map \"" + path + "\" does not exist");
        ReadTileMapJson(*text);  // changes the model only once the whole map is read
    } catch (const std::exception& e) {
        Log::Error("LevelLoader: level ", level, ": ", e.what());
        return false;
    }
    return true;
}

void LevelLoader::StartCheckError() { Invoke(kCheckError, kCheckDelay); }
void LevelLoader::StartCheck_MissTarget() { Invoke(kCheckMissTarget, kCheckDelay); }
void LevelLoader::CancelCheckError() { CancelInvoke(kCheckError); }
void LevelLoader::CancelCheckMissTarget() { CancelInvoke(kCheckMissTarget); }

void LevelLoader::CheckMissingTargetAndDo() {
    if (!gameTargetData.empty()) CancelCheckMissTarget();
}

// Joins version, check and level into one event name: version "7" and level 12 give
// "LEVEL_VER_7:ERROR_CANNOT_LOAD_LEVEL:Level_12". The version falls back to ConfigureGame, then to
// an empty string.
void LevelLoader::SendCheckReport(const char* what) {
    std::string version = levelVersionSource ? levelVersionSource()
                          : ConfigureGame::Instance ? ConfigureGame::Instance->strLEVEL_VERSION : std::string();
    sdk::SecondAnalytics::NewDesignEvent("LEVEL_VER_" + version + what + std::to_string(level));
}

// With 9 columns, (2, 3) gives 21. Without a holder the column count is 0 and the result is just
// j.
int LevelLoader::NodeOrder(int i, int j) { return j + (Instance ? Instance->column : 0) * i; }
