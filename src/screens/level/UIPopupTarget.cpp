/*
 * Fills a popup with a row for each level target and runs it through a timed drop, pause and
 * slide. Configure can replace the child paths, Awake resolves them to objects, and Show switches
 * the object on, builds the rows through Init and starts one tween sequence on the content. So
 * Configure has to run before Awake, and Awake before Show. The last step of the sequence switches
 * the whole object off again.
 */
#include "screens/level/UIPopupTarget.h"

#include "data/level/LevelLoader.h"
#include "screens/panels/TemplateSprite.h"

#include "engine/ComponentRegistry.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <nlohmann/json.hpp>

using engine::GameObject;

// A key missing from the settings keeps the default path.
void UIPopupTarget::Configure(const nlohmann::json& s) {
    contentPath_ = s.value("content", contentPath_);
    containerPath_ = s.value("targetContainer", containerPath_);
    rowPath_ = s.value("targetItemUIPrefab", rowPath_);
    startPath_ = s.value("startPosTrans", startPath_);
    endPath_ = s.value("endPosTrans", endPath_);
    outPath_ = s.value("outPosTrans", outPath_);
}

void UIPopupTarget::Awake() {
    auto part = [this](const std::string& path) { return engine::Ref<engine::Transform>(transform()->Find(path)); };
    content = part(contentPath_);
    targetContainer = part(containerPath_);
    if (engine::Transform* row = transform()->Find(rowPath_)) targetItemUIPrefab = engine::Ref<GameObject>(row->gameObject());
    startPosTrans = part(startPath_);
    endPosTrans = part(endPath_);
    outPosTrans = part(outPath_);
}

void UIPopupTarget::Init() {
    LevelLoader* level = LevelLoader::Instance.get();
    if (!level || !targetItemUIPrefab || !targetContainer) return;
    for (const GameTargetPtr& target : level->gameTargetData) {
        if (!target) continue;
        GameObject* row = engine::Instantiate(targetItemUIPrefab.get(), targetContainer.get());
        if (!row) continue;
        row->SetActive(true);
        if (auto* image = row->GetComponent<engine::Image>()) image->sprite = TemplateSprite(target->spritePath);
        if (auto* counter = row->GetComponentInChildren<engine::Text>(true)) counter->text = std::to_string(target->amount);
        targetItems.emplace_back(row);
        // The picture sits on the row itself here, so a Bear changes the size of the whole row.
        if (target->type == Orvantis::GameTargetType::Bear)
            if (auto* rect = dynamic_cast<engine::RectTransform*>(row->transform())) rect->SetSizeDelta({35, 55});
    }
}

void UIPopupTarget::Show() {
    gameObject()->SetActive(true);
    Init();
    if (!content) return;
    // An old sequence left running would move the content against the new one and switch the
    // object off too early.
    if (sequence_) sequence_->Kill();
    engine::Ref<GameObject> self(gameObject());
    // The two marks lie beside the content under one parent, so their local places are its goals;
    // they are anchored to other edges than the content, so the canvas is laid out for the window
    // first.
    engine::Canvas::ForceUpdateCanvases();
    // Without a mark the goal is the content's own coordinate, so that leg takes its time but
    // moves nothing.
    const float endY = endPosTrans ? endPosTrans->localPosition().y : content->localPosition().y;
    const float outX = outPosTrans ? outPosTrans->localPosition().x : content->localPosition().x;
    // Counted from Show, the drop runs from 0.5 to 1.2 s, the slide from 1.9 to 2.4 s, and the
    // object goes off at 2.9 s.
    sequence_ = engine::DOTween::Sequence();
    sequence_->AppendInterval(kDropDelay)
        ->Append(engine::DOLocalMoveY(content.get(), endY, kDrop)->SetEase(engine::Ease::OutQuint))
        ->AppendInterval(kStay)
        ->Append(engine::DOLocalMoveX(content.get(), outX, kSlide)->SetEase(engine::Ease::OutSine))
        ->AppendInterval(kAfterSlide)
        ->AppendCallback([self] {
            if (self) self->SetActive(false);
        });
    sequence_->SetTarget(content.get());
}

ENGINE_REGISTER_COMPONENT(UIPopupTarget)
