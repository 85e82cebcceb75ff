// The pair handlers of a special swap: the swap resolution offers every special pair to all of
// them in one order, with the moved piece first; each acts only on its own pair, destroying the
// pieces with a prepared blast or handing the pair to an effect of the board. Also the colour
// clear that the same-colour booster runs through the piece it targets.
#include "board/controller/Board.h"
#include "board/pieces/Item.h"
#include "board/pieces/Node.h"

void Item::ChangeToNormalCookie() {
    // The pair used this special: it counts for the targets as what it was, and not again when
    // the sweep destroys it as a plain piece.
    CollectThisItem();
    type = ItemType::Cookie1;
    effect = BreakerEffect::None;
}

namespace {
bool InRainbowPartnerSet(const Item* p) {
    return p->IsCookie() || p->IsCoconut() || p->IsButterfly() || p->IsEgg() || p->IsTimebomb();
}
BreakerEffect LineEffectOf(const Item* p) {
    if (p->IsRowBreaker()) return BreakerEffect::Row;
    if (p->IsColumnBreaker()) return BreakerEffect::Column;
    return BreakerEffect::None;
}
} // namespace

void Item::RainbowDestroy(Item* a, Item* c) {
    if (!a || !c) return;
    Board* b = a->GetBoard();
    if (!b) return;
    if (a->IsCookieRainbow() && InRainbowPartnerSet(c)) {
        b->RainbowDestroy(a, c->color, c);
        return;
    }
    if (!c->IsCookieRainbow()) return;
    if (InRainbowPartnerSet(a)) {
        b->RainbowDestroy(c, a->color, a);
        return;
    }
    if (a->IsCookieRainbow()) b->TwoRainbowDestroy(a, c);
}

void Item::ColRomBreakerDestroy(Item* item, Item* other) {
    if (!item || !other) return;
    if (!((item->Movable() && other->IsColOrRowBreaker()) || (item->IsColOrRowBreaker() && other->Movable()))) return;
    if (item->IsColOrRowBreaker() && other->IsColOrRowBreaker()) return;
    item->effect = LineEffectOf(item);
    other->effect = LineEffectOf(other);
    if (item->IsColOrRowBreaker()) {
        if (other->IsBombBreaker() || other->IsCookieRainbow()) return;
        item->Destroy(false, false);
    } else {
        if (item->IsBombBreaker() || item->IsCookieRainbow()) return;
        other->Destroy(false, false);
    }
}

void Item::BombBreakerDestroy(Item* item, Item* swapItem) {
    if (!item || !swapItem) return;
    if (item->IsBombBreaker() && !swapItem->IsCookieRainbow() && !swapItem->IsColOrRowBreaker()) {
        item->SetToSecondBomb();
        item->Destroy(false, false);
        return;
    }
    if (swapItem->IsBombBreaker() && !item->IsCookieRainbow() && !item->IsColOrRowBreaker() && !item->IsBombBreaker()) {
        swapItem->SetToSecondBomb();
        swapItem->Destroy(false, false);
    }
}

void Item::RainbowAndBombCombineDestroy(Item* a, Item* c) {
    if (!a || !c) return;
    Board* b = a->GetBoard();
    if (!b) return;
    if (a->IsCookieRainbow() && c->IsBombBreaker()) b->RainbowWithBreaker(a, c->type, c->color, c);
    else if (c->IsCookieRainbow() && a->IsBombBreaker()) b->RainbowWithBreaker(c, a->type, a->color, a);
}

void Item::RainbowAndColOrRowCombinedestroy(Item* a, Item* c) {
    if (!a || !c) return;
    Board* b = a->GetBoard();
    if (!b) return;
    if (a->IsCookieRainbow() && c->IsColOrRowBreaker()) b->RainbowWithBreaker(a, c->type, c->color, c);
    else if (c->IsCookieRainbow() && a->IsColOrRowBreaker()) b->RainbowWithBreaker(c, a->type, a->color, a);
}

void Item::TwoColRowCombineDestroy(Item* a, Item* c) {
    if (!a || !c || !a->IsColOrRowBreaker() || !c->IsColOrRowBreaker()) return;
    a->effect = BreakerEffect::Cross;
    c->ChangeToNormalCookie();
    a->Destroy(false, false);
}

void Item::TwoBombCombineDestroy(Item* a, Item* c) {
    if (!a || !c || !a->IsBombBreaker() || !c->IsBombBreaker()) return;
    a->bombRange = 3;
    c->bombRange = 3;
    a->SetToSecondBomb();
    a->Destroy(false, false);
    c->SetToSecondBomb();
    c->Destroy(false, false);
    if (Board* b = a->GetBoard()) b->FindMatches();
}

void Item::BombAndColRowBreakerCombineDestroy(Item* a, Item* c) {
    if (!a || !c) return;
    if (!((a->IsBombBreaker() && c->IsColOrRowBreaker()) || (a->IsColOrRowBreaker() && c->IsBombBreaker()))) return;
    a->effect = BreakerEffect::BigCross;
    if (Board* b = a->GetBoard()) b->inBigCross = true;
    c->ChangeToNormalCookie();
    a->Destroy(false, true);
}

void Item::RainbowAndButterflyDestroy(Item* a, Item* c) {
    if (!a || !c) return;
    Board* b = a->GetBoard();
    if (!b) return;
    if (a->IsCookieRainbow() && c->IsButterfly()) b->RainbowWithBreaker(a, c->type, c->color, c);
    else if (c->IsCookieRainbow() && a->IsButterfly()) b->RainbowWithBreaker(c, a->type, a->color, a);
}

// --- the colour clear of the same-colour booster ---

void Item::DestroyItemSameColor(int color, Item* itemToChange) {
    Board* b = itemToChange ? itemToChange->GetBoard() : GetBoard();
    if (!b) return;
    const bool carpet = itemToChange && itemToChange->node && itemToChange->node->footcloth;
    if (itemToChange) b->sameColorList.emplace_back(itemToChange);
    for (Item* p : b->GetListItem()) {
        if (!p || !(p->IsCookie() || p->IsTimebomb()) || p->color != color) continue;
        if (itemToChange && itemToChange->IsBreaker() && !p->IsTimebomb()) {
            if (itemToChange->IsBombBreaker()) p->ChangeType(itemToChange->type);
            else p->ChangeType(ItemKinds::GetRandomChangeType(itemToChange->type));
        }
        b->sameColorList.emplace_back(p);
    }
    b->DestroySameColorList(carpet);
}

// --- the board-wide wave started from a piece (nothing in the game starts it) ---

void Item::DestroyAllItems() {
    if (Board* b = GetBoard()) b->DestroyAllItems(this);
}

engine::Routine Item::DestroyALlItemsCoroutine() {
    Board* b = GetBoard();
    return b ? b->DestroyALlItemsCoroutine(this) : engine::Routine();
}
