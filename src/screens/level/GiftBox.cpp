/*
 * Opens the box once, plays its animation and removes the object when that ends.
 */
#include "screens/level/GiftBox.h"

#include "screens/level/UIBottom.h"
#include "screens/panels/PanelKit.h"

#include "board/controller/Board.h"
#include "engine/ComponentRegistry.h"
#include "engine/Engine.h"

#include <nlohmann/json.hpp>

void GiftBox::Configure(const nlohmann::json& s) { animName = s.value("animName", animName); }

void GiftBox::Awake() {
    sa = engine::Ref<engine::SkeletonAnimation>(GetComponent<engine::SkeletonAnimation>());
    if (sa) sa->Initialize(false);
}

void GiftBox::OnClick() {
    // A second press (or a second video result) must not pay the box twice.
    if (!canClick || opened_) return;
    // Both flags change before the callback runs, so a call that comes back into OnClick from
    // there stops at the check above.
    canClick = false;
    opened_ = true;
    // A set onOpen takes the place of the board's own opening.
    if (onOpen) onOpen();
    else if (Board* board = Board::Instance.get()) board->GiftboxOpen();
    std::shared_ptr<engine::TrackEntry> entry;
    if (sa && sa->GetAnimationState()) entry = sa->GetAnimationState()->SetAnimation(0, animName, false);
    if (entry) {
        // The listener holds a checked reference, since the box may be gone before the animation
        // completes.
        engine::Ref<GiftBox> self(this);
        entry->Complete.AddListener([self](engine::TrackEntry* e) {
            if (self) self->OnComplete(e);
        });
    } else {
        // With no track entry there is no Complete event to wait for, so the box is removed
        // directly.
        OnComplete(nullptr);
    }
    if (auto* bar = panelkit::FindInScene<UIBottom>()) bar->GiftboxOpened(this);
}

void GiftBox::OnComplete(engine::TrackEntry*) {
    if (!IsDestroyRequested()) engine::Destroy(gameObject());
}

ENGINE_REGISTER_COMPONENT(GiftBox)
