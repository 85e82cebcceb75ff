/*
 * Orders leaderboard rows by the number parsed from their score text and merges one player's row
 * into a list. Sorting and merging both rest on ScoreValue, which decides whether a score counts
 * as a number. CombineData sorts first because its later steps need the lowest row last, and it
 * reports back through the returned list and through the caller's row.
 */
#include "data/player/RankItemData.h"

#include <algorithm>
#include <charconv>

std::optional<long long> RankItemData::ScoreValue() const {
    long long v = 0;
    const char* b = score.data();
    const char* e = b + score.size();
    auto [p, ec] = std::from_chars(b, e, v);
    // The whole text must be used up: "12a" stops early, "+5" and " 5" do not parse, and a value
    // too large for long long is refused, while "-5" counts.
    if (ec != std::errc() || p != e || score.empty()) return std::nullopt;
    return v;
}

int RankItemData::CompareTo(const RankItemData& other) const {
    auto a = ScoreValue(), b = other.ScoreValue();
    if (a && b) return *a > *b ? -1 : *a < *b ? 1 : 0;
    if (a) return -1;
    if (b) return 1;
    return 0;
}

void RankItemData::Sort(std::vector<RankItemData>& list) {
    std::stable_sort(list.begin(), list.end(), [](const RankItemData& x, const RankItemData& y) { return x.CompareTo(y) < 0; });
}

std::optional<std::vector<RankItemData>> RankItemData::CombineData(std::optional<std::vector<RankItemData>> dataList,
                                                                   RankItemData* other) {
    if (!dataList) {
        if (!other) return std::nullopt;
        return std::vector<RankItemData>{*other};
    }
    if (!other) return dataList;
    std::vector<RankItemData>& list = *dataList;
    // list.back() below needs at least one row.
    if (list.empty()) return dataList;
    Sort(list);
    auto found = std::find_if(list.begin(), list.end(), [&](const RankItemData& r) { return r.playerId == other->playerId; });
    const bool matched = found != list.end();
    bool taken = false;
    if (matched) {
        auto stored = found->ScoreValue(), mine = other->ScoreValue();
        if (!stored || !mine) return dataList;
        if (*mine > *stored) {
            // The stable sort puts the pushed row behind equal scores: with 90, 70, 50, a player
            // going from 50 to 70 ends third.
            list.erase(found);
            list.push_back(*other);
            Sort(list);
            taken = true;
        } else {
            other->score = found->score;
        }
    } else {
        auto last = list.back().ScoreValue(), mine = other->ScoreValue();
        if (!last || !mine) return dataList;
        // A tie does not displace the last row, and the list keeps its length: 60 against 90, 70,
        // 50 replaces the 50.
        if (*mine > *last) {
            list.back() = *other;
            Sort(list);
            taken = true;
        }
    }
    for (size_t i = 0; i < list.size(); ++i) list[i].rank = std::to_string(i + 1);
    // The merged row's own rank: where it stands now, or where the stored row of the player stands.
    if (taken || matched) {
        auto at = std::find_if(list.begin(), list.end(), [&](const RankItemData& r) { return r.playerId == other->playerId; });
        if (at != list.end()) other->rank = at->rank;
    }
    return dataList;
}
