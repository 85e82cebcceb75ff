// The preferences store on any "prefs.json": the start reads it (or sets it aside, or leaves a
// file it cannot read), never crashes, and every value it keeps has the type asked for. A depth
// of nesting of 20,000 levels needs inputs of 40 KB (scripts/fuzz gives this harness 64 KB).
#include "FuzzSupport.h"

#include "engine/Paths.h"
#include "engine/Prefs.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::QuietOnce();
    fuzzsupport::LogWithoutOutputOnce();
    namespace fs = std::filesystem;
    static const fs::path base = engine::Paths::UserDataFolder();
    const fs::path folder = fuzzsupport::InputFolder("prefs");  // without the files the last input set aside
    engine::Paths::SetUserDataFolder(folder);
    fuzzsupport::PutFile(folder / "prefs.json", data, size);
    engine::Prefs::Reload();
    // The keys the game reads at start, of each type.
    for (const char* key : {"FIRST_TIME_OPEN", "/CONTINUOUS_LOGIN_DAYS/", "Version", "DataListApp", "GooglePlayLogin"}) {
        (void)engine::Prefs::HasKey(key);
        (void)engine::Prefs::GetInt(key, 1);
        if (!std::isfinite(engine::Prefs::GetFloat(key, 1.0f))) std::abort();
        (void)engine::Prefs::GetString(key, "");
    }
    engine::Prefs::SetInt("FIRST_TIME_OPEN", 0);
    if (engine::Prefs::GetInt("FIRST_TIME_OPEN", 1) != 0) std::abort();
    engine::Prefs::Reload();  // nothing written: a write per input would cost a flush to disk
    engine::Paths::SetUserDataFolder(base);
    return 0;
}
