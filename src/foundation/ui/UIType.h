#pragma once
// The panels that the registry opens by type. Each type's template lies under "Prefabs/UI/".
#include <optional>
#include <string>

enum class UIType {
    None = 0,
    RaycastMask = 1,
    Store = 2,
    WatchVideo = 3,
    BuyBeforeItem = 4,
    LevelInfo = 5,
    QuitGame = 6,
    DailyReward = 7,
    Rank = 8,
    GiftboxTip = 9,
    GetProps = 10,
    VideoReward = 11,
    Discount = 12,
    Discount0099 = 13,
    Discount0499 = 14,
    Discount0999 = 15,
    Discount1999 = 16,
    Discount4999 = 17,
    Discount9999 = 18,
    RatePage = 19,
};

// The type's template path; nothing for the types that have no template of their own.
std::optional<std::string> UITemplatePath(UIType type);
