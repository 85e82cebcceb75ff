#pragma once
// The level's target list and target popup, headless: either built alone from their templates
// over a level holder whose targets the test writes, or in the play scene of a shipped level with
// the real board.
#include "screens/ScreensFixture.h"

#include "board/controller/Board.h"
#include "data/level/LevelLoader.h"
#include "engine/GameObject.h"
#include "engine/Scene.h"
#include "engine/SceneBuilder.h"
#include "engine/anim/Animator.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "screens/level/UIPopupTarget.h"
#include "screens/level/UITarget.h"

#include <functional>
#include <memory>
#include <string>

namespace hudtarget {

using Orvantis::GameTargetType;

class TargetFixture : public screenstest::ScreensFixture {
protected:
    // --- the views alone ---

    // A level holder with no targets yet, and the board's camera.
    void Holder() {
        level = engine::GameObject::Create("LevelLoader")->AddComponent<LevelLoader>();
        engine::GameObject* cam = engine::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 0, -10});
        cam->AddComponent<engine::Camera>()->orthographicSize = 11;
        Step(1);
    }
    GameTargetPtr AddTarget(GameTargetType type, int amount, int color = 0, const std::string& sprite = "Prefabs/Cookies/f0") {
        auto t = std::make_shared<GameTarget>(type, color, amount, sprite);
        level->gameTargetData.push_back(t);
        return t;
    }
    // The list from its template, built from the holder's targets.
    UITarget* BuildList() {
        engine::GameObject* g = engine::SceneBuilder::InstantiateTemplate("Prefabs/PlayScene/UITarget");
        if (!g) return nullptr;
        Step(1);
        auto* list = g->GetComponent<UITarget>();
        if (list) list->Init();
        Step(1);
        return list;
    }
    UIPopupTarget* BuildPopup() {
        engine::GameObject* g = engine::SceneBuilder::InstantiateTemplate("Prefabs/PlayScene/UIPopupTarget");
        Step(1);
        return g ? g->GetComponent<UIPopupTarget>() : nullptr;
    }

    // --- a row's parts ---

    static engine::GameObject* Row(UITarget* list, const GameTarget& t) {
        auto it = list->typeGoDict.find(&t);
        return it == list->typeGoDict.end() ? nullptr : it->second.get();
    }
    static engine::Text* Counter(engine::GameObject* row) { return row ? row->GetComponentInChildren<engine::Text>(true) : nullptr; }
    static std::string Shown(UITarget* list, const GameTarget& t) {
        engine::Text* c = Counter(Row(list, t));
        return c ? c->text : "<no row>";
    }
    static bool Checked(engine::GameObject* row) {
        engine::Transform* check = row ? row->transform()->Find("Image") : nullptr;
        return check && check->gameObject()->activeSelf();
    }
    static bool CounterShown(engine::GameObject* row) {
        engine::Text* c = Counter(row);
        return c && c->gameObject()->activeSelf();
    }
    static engine::Vector2 IconSize(engine::GameObject* row) {
        auto* rect = dynamic_cast<engine::RectTransform*>(row->transform()->Find("Icon"));
        return rect ? rect->sizeDelta() : engine::Vector2{-1, -1};
    }
    static std::string AnimState(engine::GameObject* row) {
        auto* a = row ? row->GetComponent<engine::Animator>() : nullptr;
        return a ? a->GetCurrentAnimatorStateInfo().name : "<no animator>";
    }

    // --- the play scene ---

    // Loads shipped level `n` and opens "Play" on it; the board has started when this returns.
    void PlayLevel(int n) {
        NotFirstLaunch();
        Open("Splash");
        ASSERT_TRUE(LevelLoader::Instance);
        ASSERT_TRUE(LevelLoader::Instance->LoadLevel(n, false));
        Open("Play", 3);
        StepSeconds(3.0f);
        ASSERT_TRUE(Board::Instance) << "the board of level " << n;
        board = Board::Instance.get();
        level = LevelLoader::Instance.get();
    }
    bool StepUntil(const std::function<bool()>& done, float seconds) {
        for (float t = 0; t < seconds; t += kStep) {
            if (done()) return true;
            Step(1);
        }
        return done();
    }

    LevelLoader* level = nullptr;
    Board* board = nullptr;
};

} // namespace hudtarget
