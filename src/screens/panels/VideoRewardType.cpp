/*
 * Converts a reward type to its name and back through one table, where a name's index is the
 * enum's number, so Hammer, 4, must stay at index 4.
 */
#include "screens/panels/VideoRewardType.h"

#include <iterator>

namespace {
constexpr const char* kNames[] = {"Coin", "BeforeColRow", "BeforeBomb", "BeforeSame", "Hammer", "Bomb", "Same", "InfiniteLife", "Count"};
}

const char* VideoRewardTypeName(VideoRewardType type) {
    auto i = static_cast<size_t>(type);
    // A number outside the table, such as 9, gives an empty string.
    return i < std::size(kNames) ? kNames[i] : "";
}

std::optional<VideoRewardType> VideoRewardTypeFromName(const std::string& name) {
    for (size_t i = 0; i < std::size(kNames); ++i)
        if (name == kNames[i]) return static_cast<VideoRewardType>(i);
    return std::nullopt;
}
