// The level reader on any text: it must end with the model read or with a LevelFormatError,
// never a crash, a sanitizer report, a hang or a huge allocation. An input with a NUL byte is
// split there: the level text before it, its hidden-layer text after it.
#include "FuzzSupport.h"

#include "data/level/ConfigReader.h"
#include "data/level/LevelModel.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::QuietOnce();
    std::string_view input(reinterpret_cast<const char*>(data), size);
    size_t cut = input.find('\0');
    std::string text(input.substr(0, cut));
    std::optional<std::string> hide;
    if (cut != std::string_view::npos) hide = std::string(input.substr(cut + 1));
    LevelModel model;
    try {
        model.ReadLevelText(text, hide);
    } catch (const LevelFormatError&) {
        return 0;
    }
    // A model that was read has one entry per cell in every whole layer.
    const size_t cells = static_cast<size_t>(model.CellCount());
    if (model.tileLayerData.size() != cells || model.itemLayerData.size() != cells) std::abort();
    return 0;
}
