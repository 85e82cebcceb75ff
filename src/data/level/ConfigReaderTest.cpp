/*
 * Takes level 1 through the ConfigReader steps from text to section to grid, and logs and returns
 * on a missing section or a LevelFormatError instead of letting the error leave Start.
 */
#include "data/level/ConfigReaderTest.h"

#include "data/level/ConfigReader.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"

ENGINE_REGISTER_COMPONENT(ConfigReaderTest)

void ConfigReaderTest::Start() {
    // Emptied first, so a run that returns early leaves no cells from an earlier one.
    symbol.clear();
    try {
        std::string text = ConfigReader::ReadConfig(1);
        auto screen = ConfigReader::ReadKey(text, "screen");
        auto map = screen ? ConfigReader::ReadKey(*screen, "map") : std::nullopt;
        if (!map) {
            engine::Log::Warning("ConfigReaderTest: level 1 has no [screen] [map]");
            return;
        }
        symbol = ConfigReader::ParseMatrixString(*map).value_or(std::vector<std::string>{});
    } catch (const LevelFormatError& e) {
        engine::Log::Error("ConfigReaderTest: level 1: ", e.what());
        return;
    }
    std::string line;
    for (auto& s : symbol) line += (line.empty() ? "" : ",") + s;
    engine::Log::Info("ConfigReaderTest: ", symbol.size(), " map cells: ", line);
}
