#pragma once
// What a grant gave the player, as the reward panel shows it.
#include <optional>
#include <string>

enum class VideoRewardType { Coin = 0, BeforeColRow = 1, BeforeBomb = 2, BeforeSame = 3, Hammer = 4, Bomb = 5, Same = 6, InfiniteLife = 7, Count = 8 };

const char* VideoRewardTypeName(VideoRewardType type);
std::optional<VideoRewardType> VideoRewardTypeFromName(const std::string& name);
