#pragma once
// The long-lived holder of the current level: a scene object that survives scene switches and
// keeps the level model read by the last successful LoadLevel. Pieces, cells, the board and the
// panels read its fields directly through LevelLoader::Instance.
#include "data/level/LevelModel.h"

#include "engine/Behaviour.h"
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
};
