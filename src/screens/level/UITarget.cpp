/*
 * Builds and updates the row list of a level's targets. Awake loads the row template and finds the
 * container, and Init then makes the rows and fills maps keyed by the address of each target,
 * which later calls use to find a row, its text and its landing count. One UpdateTargetAmount
 * redraws the whole list, the other lowers the count of a single target; both end in MarkComplete
 * when nothing is left. The landing counts are shared by Init, ShownCount and the single update,
 * under countLock_. GetTargetItemPosition turns a row's place on the canvas into a point in the
 * camera's world.
 */
#include "screens/level/UITarget.h"

#include "board/controller/TargetMarkers.h"
#include "data/level/LevelLoader.h"
#include "foundation/resources/ResMgr.h"
#include "foundation/util/Util.h"
#include "screens/panels/TemplateSprite.h"

#include "engine/ComponentRegistry.h"
#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <nlohmann/json.hpp>

#include <charconv>

using engine::GameObject;
using engine::Vector3;
using Orvantis::GameTargetType;

namespace {
// Goes through ResMgr when there is one and falls back to the engine's own loader otherwise.
std::shared_ptr<engine::Asset> LoadTemplate(const std::string& path) {
    if (ResMgr* res = ResMgr::GetInstance()) return res->LoadAssetSync(path, engine::AssetType::Template);
    return engine::Assets::Load(path, engine::AssetType::Template);
}

engine::Animator* AnimatorOf(GameObject* row) { return row ? row->GetComponent<engine::Animator>() : nullptr; }

// Accepts a null row, as AnimatorOf does, so callers can pass on a failed lookup unchecked.
GameObject* CheckMarkOf(GameObject* row) {
    engine::Transform* t = row ? row->transform()->Find("Image") : nullptr;
    return t ? t->gameObject() : nullptr;
}

// The whole number a counter shows; false when it shows none.
bool ShownNumber(const engine::Text* text, int& out) {
    if (!text) return false;
    const std::string& s = text->text;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // The whole text has to be a number: "12" gives 12, while "" and "12x" give false. With "12x"
    // out has already been set to 12, so it counts only when the result is true.
    return ec == std::errc() && end == s.data() + s.size();
}

// Starts at t itself and climbs to the nearest canvas, then returns the root of that canvas; null
// when there is none.
engine::Canvas* CanvasAbove(const engine::Transform* t) {
    for (; t; t = t->parent())
        if (auto* c = t->GetComponent<engine::Canvas>()) return c->rootCanvas();
    return nullptr;
}
} // namespace

void UITarget::Configure(const nlohmann::json& s) {
    itemSize = s.value("itemSize", itemSize);
    itemSpace = s.value("itemSpace", itemSpace);
}

void UITarget::Awake() {
    targetItemUIPrefab = LoadTemplate(kTargetItemPath);
    if (!targetItemUIPrefab) engine::Log::Error("UITarget: no row template at ", kTargetItemPath);
    if (engine::Transform* t = transform()->Find("ItemContainer")) {
        itemContainer = engine::Ref<GameObject>(t->gameObject());
        // Recorded before Init moves the container, so the centring starts from the template's
        // place and not from an already shifted one.
        if (auto* rt = dynamic_cast<engine::RectTransform*>(t)) containerHome_ = rt->anchoredPosition();
    }
    auto* group = GetComponent<engine::CanvasGroup>();
    if (!group) group = gameObject()->AddComponent<engine::CanvasGroup>();
    canvasGroup = engine::Ref<engine::CanvasGroup>(group);
}

void UITarget::Init() {
    LevelLoader* level = LevelLoader::Instance.get();
    if (!level || level->gameTargetData.empty() || !itemContainer || !targetItemUIPrefab) return;
    const float step = itemSize + itemSpace;
    // The rows are centred on the container's place in the template, whatever their number.
    const auto n = static_cast<float>(level->gameTargetData.size());
    // With the default sizes a step is 64. Three rows stand at 0, 64 and 128 inside the container,
    // which moves left by (3 - 1) * 64 / 2 = 64, so they end up at -64, 0 and 64 around its home.
    if (auto* rt = dynamic_cast<engine::RectTransform*>(itemContainer->transform()))
        rt->SetAnchoredPosition({containerHome_.x - (n - 1) * step / 2, containerHome_.y});
    int i = 0;
    for (const GameTargetPtr& target : level->gameTargetData) {
        if (!target) {
            // An empty entry still takes up a place, because n counted it for the centring.
            ++i;
            continue;
        }
        GameObject* row = engine::Instantiate(targetItemUIPrefab, itemContainer->transform());
        if (!row) break;
        engine::Transform* iconAt = row->transform()->Find("Icon");
        engine::Image* icon = iconAt ? iconAt->GetComponent<engine::Image>() : nullptr;
        if (icon) icon->sprite = TemplateSprite(target->spritePath);
        engine::Text* counter = row->GetComponentInChildren<engine::Text>(true);
        if (counter) counter->text = std::to_string(target->amount);
        targetItems.emplace_back(row);
        typeGoDict[target.get()] = engine::Ref<GameObject>(row);
        dictTargetText[target.get()] = engine::Ref<engine::Text>(counter);
        {
            std::lock_guard lock(countLock_);
            dictTargetCount[target.get()] = target->amount;
        }
        targets_.push_back(target);
        row->transform()->SetLocalPosition({static_cast<float>(i) * step, 0, 0});
        // The cast gives null when the row has no "Icon" child, so the resize is then skipped.
        if (auto* rect = dynamic_cast<engine::RectTransform*>(iconAt)) {
            if (target->type == GameTargetType::Cake) rect->SetSizeDelta({60, 60});
            else if (target->type == GameTargetType::Bear) rect->SetSizeDelta({35, 55});
        }
        ++i;
    }
}

int UITarget::ShownCount(const GameTarget& target) const {
    // Targets without flying markers have no landings to wait for, so the model's amount is
    // current for them.
    if (!targetmarkers::Flies(target.type)) return target.amount;
    // countLock_ is not recursive, so this must not be called by code that already holds it.
    std::lock_guard lock(countLock_);
    auto it = dictTargetCount.find(&target);
    return it == dictTargetCount.end() ? target.amount : it->second;
}

// Both updates come here. The counter is switched off rather than emptied, which is why the
// searches for it include inactive children.
void UITarget::MarkComplete(GameObject* row, engine::Text* counter) {
    if (engine::Animator* a = AnimatorOf(row)) a->SetBool("OnComplete", true);
    if (GameObject* check = CheckMarkOf(row)) check->SetActive(true);
    if (counter) counter->gameObject()->SetActive(false);
}

void UITarget::UpdateTargetAmount() {
    // A redraw started from inside another one returns at once.
    if (bIsUpdatingTarget) return;
    bIsUpdatingTarget = true;
    LevelLoader* level = LevelLoader::Instance.get();
    for (size_t i = 0; level && i < targetItems.size() && i < level->gameTargetData.size(); ++i) {
        GameObject* row = targetItems[i].get();
        const GameTargetPtr& target = level->gameTargetData[i];
        if (!row || !target) continue;
        engine::Text* counter = row->GetComponentInChildren<engine::Text>(true);
        const int shown = ShownCount(*target);
        if (shown > 0) {
            int before = 0;
            // The collect animation plays only when the number drops: a counter at 5 that goes to
            // 3 triggers it, and a redraw with the same count does not.
            if (ShownNumber(counter, before) && before > shown)
                if (engine::Animator* a = AnimatorOf(row)) a->SetTrigger("OnCollect");
            // The active check mark doubles as the record that the row is complete, so later
            // redraws don't run MarkComplete again.
            if (counter) counter->text = std::to_string(shown);
        } else if (GameObject* check = CheckMarkOf(row); check && !check->activeSelf()) {
            MarkComplete(row, counter);
        }
    }
    bIsUpdatingTarget = false;
}

void UITarget::UpdateTargetAmount(const GameTarget& target) {
    // The lookup is by address, so a copy of a target is not found. Returning here also keeps the
    // [] below from creating a count for a target that has no row.
    auto textIt = dictTargetText.find(&target);
    if (textIt == dictTargetText.end()) return;
    engine::Text* counter = textIt->second.get();
    std::lock_guard lock(countLock_);
    // From 3 the row shows 2. From 1 it writes 0, and MarkComplete then replaces the counter with
    // the check mark.
    const int count = --dictTargetCount[&target];
    if (counter) counter->text = std::to_string(count);
    auto rowIt = typeGoDict.find(&target);
    GameObject* row = rowIt != typeGoDict.end() ? rowIt->second.get() : nullptr;
    if (engine::Animator* a = AnimatorOf(row)) a->SetTrigger("OnCollect");
    if (count <= 0) MarkComplete(row, counter);
}

// Falls back from the row to the container, and from there to this object's own position, so the
// caller gets a point even for an unknown target.
Vector3 UITarget::GetTargetItemPosition(const GameTarget& wantTarget) const {
    auto it = typeGoDict.find(&wantTarget);
    const GameObject* row = it != typeGoDict.end() ? it->second.get() : nullptr;
    if (!row) row = itemContainer.get();
    if (!row) return transform()->position();
    const Vector3 centre = Util::GetUIItemPosition(row);
    // An overlay canvas lays the list out in screen pixels; the markers fly in the camera's world.
    const engine::Canvas* canvas = CanvasAbove(row->transform());
    // Under a world-space canvas the centre is already a world point and needs no conversion.
    if (!canvas || canvas->renderMode == engine::Canvas::RenderMode::WorldSpace) return centre;
    const Vector3 world = engine::Camera::MainView().ScreenToWorld(canvas->WorldToScreen(centre));
    return {world.x, world.y, 0};
}

// Amounts of 3 and 12 give "TargetLeft_3_12_"; empty entries are left out.
std::string UITarget::TargetLeftText(const LevelModel& level) {
    std::string out = "TargetLeft_";
    for (const auto& t : level.gameTargetData) {
        if (!t) continue;
        out += std::to_string(t->amount);
        out += '_';
    }
    return out;
}

std::string UITarget::getTargetLeft() const {
    return LevelLoader::Instance ? TargetLeftText(*LevelLoader::Instance) : std::string("TargetLeft_");
}

void UITarget::Update() {
    // Alpha falls by 3 per second, so a full fade takes about a third of a second. The last step
    // may end slightly below 0, and the test then stops the fade.
    if (hide && canvasGroup && canvasGroup->alpha > 0) canvasGroup->alpha -= engine::Time::deltaTime() * 3;
}

void UITarget::OnDestroy() {
    // A row may already have been destroyed elsewhere, which its reference shows by being empty.
    for (auto& row : targetItems)
        if (row) engine::Destroy(row.get());
}

ENGINE_REGISTER_COMPONENT(UITarget)
