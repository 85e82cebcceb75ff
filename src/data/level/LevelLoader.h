#pragma once
// The long-lived holder of the current level: a scene object that survives scene switches and
// keeps the level model read by the last successful LoadLevel. Pieces, cells, the board and the
// panels read its fields directly through LevelLoader::Instance.
#include "data/level/LevelModel.h"

#include "engine/Behaviour.h"
#include "engine/Routine.h"
#include "engine/SingleInstance.h"

#include <functional>
#include <string>

class LevelLoader : public engine::Behaviour, public LevelModel {
public:
    static inline engine::SingleInstance<LevelLoader> Instance;

    // The level-data version that the load reports carry, and the developer switch that reads the
    // test levels. Unset, they are read from ConfigureGame and GameDataManager; tests replace them.
    static inline std::function<std::string()> levelVersionSource;
    static inline std::function<bool()> useTestScreenSource;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Reads level `levelNumber` into the model. With `report` (the map's level button) the two
    // load checks start first. Returns false when the text cannot be read: the error is logged
    // once and the model is left empty, so nothing half-read is ever used.
    bool LoadLevel(int levelNumber, bool report);
    // The older reader: "Levels/" + `level` as a JSON tile-map export (LevelModel::ReadTileMapJson).
    // False, with the error logged and the model unchanged, when it cannot be read.
    bool LoadLevel();

    // Developer check of the test levels: after 1 s, for every level from 1001 to 3000, empties
    // the model, waits 0.05 s, reads the level with the test reader and waits for the end of the
    // frame. Ends at the first level that cannot be read. Nothing in the game starts it.
    engine::Routine IETest3000Level();
    // Reads level `levelNumber` as LoadLevel does, except that the tools are laid before the
    // locks and the targets and a jelly level gets the bear or the jelly target, never both;
    // `level` keeps its value. On failure the error is logged and the model is left empty.
    bool LoadLevelConfig_ForTestLevel(int levelNumber);
    static constexpr int kTestFirstLevel = 1001;
    static constexpr int kTestLastLevel = 3000;

    // The load checks, by name.
    void StartCheckError();
    void StartCheck_MissTarget();
    void CancelCheckError();
    void CancelCheckMissTarget();
    // Stops the missing-target check when the level has a target.
    void CheckMissingTargetAndDo();

    // j + columns x i, by the holder's column count.
    static int NodeOrder(int i, int j);
    static bool IsMoveStaticStone(ItemType type) { return ItemKinds::IsMoveStaticStone(type); }
    static bool IsFireflyBox(ItemType type) { return ItemKinds::IsFireflyBox(type); }

    // Reads the difficulty table into listDifficultLevel.
    void LoadDifficultLevels();

    static constexpr float kCheckDelay = 1.5f;
    static inline const std::string kCheckError = "IECheckError";
    static inline const std::string kCheckMissTarget = "IECheckMissTarget";

private:
    void SendCheckReport(const char* what);
    // Runs `read` on a cleared copy of the model and keeps the copy only when it succeeds; on
    // failure logs the error and leaves the model empty.
    bool ReadStaged(int levelNumber, const std::function<void(LevelModel&)>& read);
};
