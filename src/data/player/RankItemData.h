#pragma once
// One leaderboard row as the rank panel shows it; every field is text.
#include <string>

struct RankItemData {
    std::string userName;
    std::string rank;   // a number as text, "1" for the first
    std::string score;  // a number as text
    std::string imageUrl;
    std::string playerId;
};
