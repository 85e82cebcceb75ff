/*
 * Animates a graphic through a component that is added on first use and remembers the resting
 * height.
 */
#include "screens/level/TipText.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/tween/Shortcuts.h"

void TipText::FlyOn(engine::Graphic* graphic) {
    if (!graphic) return;
    TipText* tip = graphic->GetComponent<TipText>();
    if (!tip) tip = graphic->gameObject()->AddComponent<TipText>();
    tip->FlyTo(graphic);
}

void TipText::FlyTo(engine::Graphic* graphic) {
    if (!graphic) return;
    engine::Transform* t = graphic->transform();
    // Each tip starts where the first one did, not where the last one ended.
    if (!restY_) restY_ = t->localPosition().y;
    const float y0 = *restY_;
    // A tip still running would go on moving and fading the same graphic, so it is stopped before
    // the start values are set.
    engine::DOKill(t);
    engine::DOKill(graphic);
    engine::Vector3 p = t->localPosition();
    p.y = y0;
    t->SetLocalPosition(p);
    graphic->SetAlpha(0);
    auto s = engine::DOTween::Sequence();
    // The sequence carries the transform as its target so that the DOKill above can find it next
    // time. From y0 = 100 it goes to 150, holds, and reaches 200 after 2 seconds in all.
    s->SetTarget(t);
    s->Append(engine::DOLocalMoveY(t, y0 + kRise, kStep));
    s->Join(engine::DOFade(graphic, 1, kStep));
    s->AppendInterval(kHold);
    s->Append(engine::DOLocalMoveY(t, y0 + 2 * kRise, kStep));
    s->Join(engine::DOFade(graphic, 0, kStep));
}

ENGINE_REGISTER_COMPONENT(TipText)
