#pragma once
// One leaderboard row as the rank panel shows it; every field is text. Rows order by score, the
// higher first; a score that is not a whole number comes after those that are.
#include <optional>
#include <string>
#include <vector>

struct RankItemData {
    std::string userName;
    std::string rank;   // a number as text, "1" for the first
    std::string score;  // a number as text
    std::string imageUrl;
    std::string playerId;

    // Below 0 when this row comes before `other`, above 0 when after, 0 when they tie.
    int CompareTo(const RankItemData& other) const;
    // Sorts best first (ties keep their order).
    static void Sort(std::vector<RankItemData>& list);

    // Merges one player's row `other` into the top list: a stored row of the same player is
    // replaced when `other` scores higher (else `other` takes the stored score); a new player
    // replaces the last row when it scores above it. The ranks are then numbered from "1", and
    // `other` gets the rank it holds in the list (the stored row's when it was not taken in).
    // No list: a new list of `other` (none without `other`). A score that is not a whole number
    // ends the merge with the list as the steps before left it.
    static std::optional<std::vector<RankItemData>> CombineData(std::optional<std::vector<RankItemData>> dataList, RankItemData* other);

    // The score as a whole number, when it is one.
    std::optional<long long> ScoreValue() const;
};

// A row of the built-in sample list.
struct PlayerRankData {
    std::string name;
    int score = 0;
    int level = 0;
    int headImageIndex = 0;
    PlayerRankData() = default;
    PlayerRankData(std::string name_, int score_, int level_, int headImageIndex_)
        : name(std::move(name_)), score(score_), level(level_), headImageIndex(headImageIndex_) {}
};
