/*
 * Builds a small window from a JSON scene description, ties its buttons to a view component and
 * hands back one answer per panel. Open turns the rows into the description, has SceneBuilder make
 * the objects, then looks the buttons up by the names the description gave them. A press, a call
 * to Close and the destruction of the object all end in the view, whose `answered` flag lets only
 * the first of them through. The slot behind Current() remembers the newest panel, and IsOpen,
 * Open and Close work from it.
 */
#include "sdk/games/GamesPanel.h"

#include "engine/Behaviour.h"
#include "engine/Engine.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/SceneBuilder.h"
#include "engine/ui/Selectable.h"

#include <nlohmann/json.hpp>

namespace sdk::games {
namespace {

using json = nlohmann::json;

// Rows are spaced 64 apart but drawn 8 shorter, which leaves a gap between neighbours.
constexpr float kRowHeight = 64, kWidth = 460;

// Holds what the panel answers. A panel that goes without an answer (the object is destroyed)
// still tells its caller that it was closed; the callers' answers always wait for the next frame.
class GamesPanelView : public engine::Behaviour {
public:
    std::function<void()> onClose;
    bool answered = false;

    // The flag is set before the object is destroyed and before `fn` runs, so a second press, or
    // the OnDestroy that follows, finds the panel answered and does not report a close on top of a
    // choice.
    void Answer(const std::function<void()>& fn) {
        if (answered) return;
        answered = true;
        gameObject()->SetActive(false);
        engine::Destroy(gameObject());
        if (fn) fn();
    }
    void OnDestroy() override {
        if (answered || !onClose) return;
        answered = true;
        onClose();
    }
};

engine::Ref<GamesPanelView>& Current() {
    static engine::Ref<GamesPanelView> view;
    return view;
}

json Rect(json anchorMin, json anchorMax, json size, json position, json pivot = {0.5, 0.5}) {
    return {{"anchorMin", std::move(anchorMin)}, {"anchorMax", std::move(anchorMax)}, {"pivot", std::move(pivot)},
            {"size", std::move(size)}, {"position", std::move(position)}};
}

json TextChild(const std::string& name, const std::string& text, int size, json rect, const char* align) {
    return {{"name", name},
            {"rect", std::move(rect)},
            {"components", json::array({{{"type", "Text"}, {"text", text}, {"fontSize", size}, {"alignment", align},
                                         {"richText", false}, {"color", "#3b2a20"}}})}};
}

json ButtonChild(const std::string& name, const std::string& label, json rect, const char* colour) {
    json text = TextChild("Label", label, 24, {{"stretch", true}}, "MiddleCenter");
    return {{"name", name},
            {"rect", std::move(rect)},
            {"components", json::array({{{"type", "Image"}, {"color", colour}}, {{"type", "Button"}}})},
            {"children", json::array({std::move(text)})}};
}

json Describe(const std::string& title, const std::vector<PanelRow>& rows) {
    // With 3 rows the height is 150 + 3 * 64 = 342; the fixed 150 makes room for the title and the
    // close button.
    float height = 150 + kRowHeight * static_cast<float>(rows.size());
    json window = {{"name", "Window"},
                   {"rect", Rect({0.5, 0.5}, {0.5, 0.5}, {kWidth, height}, {0, 0})},
                   {"components", json::array({{{"type", "Image"}, {"color", "#fff4e4"}}})},
                   {"children", json::array()}};
    auto& children = window["children"];
    children.push_back(TextChild("Title", title, 28, Rect({0, 1}, {1, 1}, {-30, 60}, {0, -10}, {0.5, 1}), "MiddleCenter"));
    for (size_t i = 0; i < rows.size(); ++i) {
        // Row 0 sits at -75, row 1 at -139, row 2 at -203.
        json rect = Rect({0, 1}, {1, 1}, {-40, kRowHeight - 8}, {0, -75 - kRowHeight * static_cast<float>(i)}, {0.5, 1});
        // The number is the index in `rows`, plain lines included, so Open finds the button of row
        // i under the same i.
        std::string name = "Row" + std::to_string(i);
        if (rows[i].onChoose)
            children.push_back(ButtonChild(name, rows[i].text, std::move(rect), "#f7d9a8"));
        else
            children.push_back(TextChild(name, rows[i].text, 22, std::move(rect), "MiddleLeft"));
    }
    children.push_back(ButtonChild("ButtonClose", "Close", Rect({0.5, 0}, {0.5, 0}, {200, 56}, {0, 16}, {0.5, 0}), "#e8a86b"));
    return {{"name", "GamesServicesPanel"},
            {"components", json::array({{{"type", "Canvas"}, {"renderMode", "ScreenSpaceOverlay"}, {"sortingOrder", 900}},
                                        {{"type", "CanvasScaler"},
                                         {"uiScaleMode", "ScaleWithScreenSize"},
                                         {"referenceResolution", {540, 960}},
                                         {"matchWidthOrHeight", 1},
                                         {"screenMatchMode", "Expand"}}})},
            {"children", json::array({{{"name", "Dim"},
                                       {"rect", {{"stretch", true}}},
                                       {"components", json::array({{{"type", "Image"}, {"color", {0, 0, 0, 0.6}}}})}},
                                      std::move(window)})}};
}

engine::Button* ButtonAt(engine::GameObject* root, const std::string& path) {
    engine::Transform* t = root->transform()->Find(path);
    return t ? t->gameObject()->GetComponent<engine::Button>() : nullptr;
}

} // namespace

// Nothing clears the slot once a panel is answered, so the flag is checked as well as the
// reference.
bool GamesPanel::IsOpen() { return Current() && !Current()->answered; }

void GamesPanel::Open(const std::string& title, std::vector<PanelRow> rows, std::function<void()> onClose) {
    // The old panel's onClose runs right here, before the new panel is built.
    if (IsOpen()) Close();
    engine::GameObject* root = engine::SceneBuilder::Build(Describe(title, rows), nullptr, "games services panel");
    if (!root) {
        engine::Log::Error("The games services panel cannot be shown");
        // The caller still gets its close answer when nothing could be built, but in the next
        // frame and not inside this call.
        if (engine::Engine* e = engine::Engine::Current(); e && onClose) e->PostToNextFrame(onClose);
        return;
    }
    engine::DontDestroyOnLoad(root);
    auto* view = root->AddComponent<GamesPanelView>();
    view->onClose = onClose;
    Current() = engine::Ref<GamesPanelView>(view);
    // The listeners hold this reference and test it, so a press that comes after the view is gone
    // does nothing.
    engine::Ref<GamesPanelView> ref(view);
    for (size_t i = 0; i < rows.size(); ++i) {
        if (!rows[i].onChoose) continue;
        // The choice is copied into the listener because `rows` ends with this call, long before a
        // press.
        if (auto* b = ButtonAt(root, "Window/Row" + std::to_string(i)))
            b->onClick.AddListener([ref, fn = rows[i].onChoose] {
                if (ref) ref->Answer(fn);
            });
    }
    if (auto* close = ButtonAt(root, "Window/ButtonClose"))
        close->onClick.AddListener([ref] {
            if (ref) ref->Answer(ref->onClose);
        });
}

void GamesPanel::Close() {
    if (IsOpen()) Current()->Answer(Current()->onClose);
}

} // namespace sdk::games
