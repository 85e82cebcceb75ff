/*
 * Flies an object along a curve through the tween library each time the left mouse button is
 * pressed. Configure reads the settings and four object paths, Awake resolves the paths, and
 * Update builds the curve from the points' current positions, so moved points count from the next
 * press.
 */
#include "foundation/util/DOBezierTest.h"

#include "engine/ComponentRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/input/Input.h"
#include "engine/tween/Shortcuts.h"
#include "engine/ui/UIEvent.h"
#include "foundation/util/Util.h"

#include <nlohmann/json.hpp>

ENGINE_REGISTER_COMPONENT(DOBezierTest)

namespace {
// The order must match the refs array in Awake, since paths_ is filled and read by the same index.
const char* const kFields[4] = {"point1", "point2", "point3", "moveObject"};
}

void DOBezierTest::Configure(const nlohmann::json& s) {
    if (s.contains("easeType") && s["easeType"].is_string()) {
        const std::string name = s["easeType"].get<std::string>();
        if (!engine::EaseFromName(name, easeType)) engine::Log::Warning("DOBezierTest: unknown ease \"", name, "\", Linear used");
    }
    segament = s.value("segament", segament);
    duration = s.value("duration", duration);
    for (int i = 0; i < 4; ++i) paths_[i] = s.value(kFields[i], paths_[i]);
}

void DOBezierTest::Awake() {
    engine::Ref<engine::Transform>* refs[4] = {&point1, &point2, &point3, &moveObject};
    for (int i = 0; i < 4; ++i) {
        // A reference that is already set wins over its configured path.
        if (paths_[i].empty() || *refs[i]) continue;
        engine::GameObject* go = engine::ResolveObjectPath(gameObject(), paths_[i]);
        if (!go) go = engine::GameObject::Find(paths_[i]);
        if (go) *refs[i] = engine::Ref<engine::Transform>(go->transform());
    }
}

void DOBezierTest::Update() {
    if (!engine::Input::GetMouseButtonDown(0)) return;
    // All four references are needed; with one missing, the press is ignored.
    if (!point1 || !point2 || !point3 || !moveObject) return;
    // A new press starts the flight over instead of fighting the one under way.
    engine::DOKill(moveObject.get());
    moveObject->SetPosition(point1->position());
    // The curve is sampled into points that the tween joins with straight lines, so segament
    // controls how finely the curve is followed.
    path = BezierUtil::GetPath(segament, point1->position(), point2->position(), point3->position());
    engine::DOPath(moveObject.get(), path, duration, engine::PathType::Linear)->SetEase(easeType);
}
