/*
 * Maps each panel type to the resource path of its template through one switch. The paths are
 * written out in full because they do not follow from the type names: BuyBeforeItem leads to
 * "PanelBuyGameBeforeItem", and RatePage has no "Panel" prefix.
 */
#include "foundation/ui/UIType.h"

std::optional<std::string> UITemplatePath(UIType type) {
    switch (type) {
    case UIType::RaycastMask: return "Prefabs/UI/PanelRaycastMask";
    case UIType::Store: return "Prefabs/UI/PanelStore";
    case UIType::WatchVideo: return "Prefabs/UI/WatchVideo";
    case UIType::BuyBeforeItem: return "Prefabs/UI/PanelBuyGameBeforeItem";
    case UIType::LevelInfo: return "Prefabs/UI/PanelLevelInfo";
    case UIType::QuitGame: return "Prefabs/UI/PanelQuitGame";
    case UIType::DailyReward: return "Prefabs/UI/PanelDailyReward";
    case UIType::Rank: return "Prefabs/UI/PanelRank";
    case UIType::GiftboxTip: return "Prefabs/UI/PanelGiftboxTip";
    case UIType::GetProps: return "Prefabs/UI/PanelGetProps";
    case UIType::VideoReward: return "Prefabs/UI/PanelVideoReward";
    case UIType::Discount0099: return "Prefabs/UI/PanelDiscount0099";
    case UIType::Discount0499: return "Prefabs/UI/PanelDiscount0499";
    case UIType::Discount0999: return "Prefabs/UI/PanelDiscount0999";
    case UIType::Discount1999: return "Prefabs/UI/PanelDiscount1999";
    case UIType::Discount4999: return "Prefabs/UI/PanelDiscount4999";
    case UIType::Discount9999: return "Prefabs/UI/PanelDiscount9999";
    case UIType::RatePage: return "Prefabs/UI/RatePage";
    // These two are listed instead of a default branch, so a compiler that checks switches can
    // point out a new type without a path. Callers must handle the empty result.
    case UIType::None:
    case UIType::Discount: break;
    }
    return std::nullopt;
}
