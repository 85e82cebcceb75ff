/*
 * Picks the in-level booster's price by type; unlisted types share the default price.
 */
#include "screens/panels/Price.h"

#include "board/BoardTypes.h"

int Price::GetMagicPrice(BoosterType type) {
    switch (type) {
    case BoosterType::SingleDestroy: return MagicHammer;
    case BoosterType::SameDestroy: return MagicSame;
    default: return MagicColRowBreaker;
    }
}
