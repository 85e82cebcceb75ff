/*
 * Turns a frame's pointer events into handler calls on interface objects, and hooks both this and
 * the canvas layout into an engine's frame. Process feeds the events to PointerDown, PointerMove
 * and PointerUp, which cast against the canvases' graphics and share one PointerEventData. The
 * hovered, pressed and dragged objects are held as Refs between events, because handlers may
 * destroy them.
 */
#include "engine/ui/EventSystem.h"

#include "engine/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"

namespace engine {
namespace {
// An engine's pointer events, run in its input step, and the interface layout before it draws.
struct InterfaceState {
    explicit InterfaceState(Engine* e) : engine(e) {
        if (!engine) return;
        // The hook holds this object's address, which is why the state cannot be copied and the
        // destructor removes the hooks.
        input = engine->AddFrameHook(Engine::Phase::Input, [this] { events.Process(); });
        layout = engine->AddFrameHook(Engine::Phase::Draw, [] { Canvas::ForceUpdateCanvases(); });
    }
    ~InterfaceState() {
        if (!engine) return;
        engine->RemoveFrameHook(input);
        engine->RemoveFrameHook(layout);
    }
    InterfaceState(const InterfaceState&) = delete;
    InterfaceState& operator=(const InterfaceState&) = delete;
    Engine* engine;
    int input = 0, layout = 0;
    EventSystem events;
};
} // namespace

EventSystem* EventSystem::current() { return &CurrentState<InterfaceState>().events; }

// Asking for the state is enough, since its constructor adds the hooks.
void EventSystem::EnsureRunning() { CurrentState<InterfaceState>(); }

// Forgets hover, press and drag silently: no exit, up or end-drag handler is called.
void EventSystem::Reset() {
    data_ = PointerEventData{};
    pressed_ = false;
    enter_.reset();
    press_.reset();
    drag_.reset();
}

GameObject* EventSystem::RaycastTop(Vector2 p) const {
    Canvas::CollectGraphics(hits_);
    // The last entry is on top, so the search runs backwards. Graphics that take no pointer let it
    // through to those below, and alpha plays no part.
    for (auto it = hits_.rbegin(); it != hits_.rend(); ++it) {
        if (!it->graphic->raycastTarget || !it->blocksRaycasts) continue;
        if (it->clipped && !it->clip.Contains(p)) continue;
        if (it->graphic->Contains(p)) return it->graphic->gameObject();
    }
    return nullptr;
}

bool EventSystem::IsPointerOverGameObject(int) const {
    Vector3 m = Input::mousePosition();
    return RaycastTop(m.xy()) != nullptr;
}

void EventSystem::Process() {
    // Events are handled in turn, so a press and release within one frame still make a click.
    for (const auto& e : Input::FramePointerEvents()) {
        switch (e.kind) {
        case Input::PointerEvent::Kind::Down:
            if (e.button == 0) PointerDown(e.pos, e.button);
            break;
        case Input::PointerEvent::Kind::Move:
            PointerMove(e.pos);
            break;
        case Input::PointerEvent::Kind::Up:
            if (e.button == 0) PointerUp(e.pos, e.button);
            break;
        }
    }
}

void EventSystem::UpdateHover(GameObject* hit) {
    GameObject* old = enter_.get();
    if (old == hit) return;
    data_.pointerEnter = hit;
    // Exit runs before enter. Moving between two children of one handling parent therefore sends
    // that parent an exit and then an enter.
    if (old) ExecuteHierarchy<IPointerExitHandler>(old, [&](IPointerExitHandler& h) { h.OnPointerExit(data_); });
    enter_ = Ref<GameObject>(hit);
    if (hit) ExecuteHierarchy<IPointerEnterHandler>(hit, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data_); });
}

void EventSystem::PointerDown(Vector2 pos, int button) {
    data_.delta = pos - data_.position;
    data_.position = pos;
    data_.pressPosition = pos;
    data_.button = button;
    data_.used = false;
    data_.dragging = false;
    data_.eligibleForClick = true;
    GameObject* hit = RaycastTop(pos);
    // Hover comes first, so an object pressed without a move before it is entered before it gets
    // its down event.
    UpdateHover(hit);
    data_.rawPointerPress = hit;
    GameObject* pressed =
        hit ? ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(data_); }) : nullptr;
    // With no down handler the nearest click handler becomes the pressed object, so it can still
    // be matched on release.
    if (!pressed && hit) pressed = FindHandler<IPointerClickHandler>(hit);
    press_ = Ref<GameObject>(pressed);
    data_.pointerPress = pressed;
    GameObject* drag = hit ? FindHandler<IDragHandler>(hit) : nullptr;
    drag_ = Ref<GameObject>(drag);
    data_.pointerDrag = drag;
    pressed_ = true;
}

void EventSystem::PointerMove(Vector2 pos) {
    data_.delta = pos - data_.position;
    data_.position = pos;
    UpdateHover(RaycastTop(pos));
    if (!pressed_) return;
    GameObject* drag = drag_.get();
    if (!drag) return;
    // Measured from the press point, not the last move: from (100, 100) to (106, 108) is 10 and
    // starts a drag at the default threshold.
    if (!data_.dragging && Vector2::Distance(pos, data_.pressPosition) >= pixelDragThreshold) {
        data_.dragging = true;
        ExecuteHierarchy<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data_); });
        // a drag taken by another object (a scroll view under a button) ends the press
        if (GameObject* p = press_.get(); p && p != drag) {
            ExecuteHierarchy<IPointerUpHandler>(p, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
            press_.reset();
            data_.pointerPress = nullptr;
            data_.eligibleForClick = false;
        }
    }
    // Read again because the begin handler may have destroyed the object. The first OnDrag follows
    // in the same move.
    if (data_.dragging && (drag = drag_.get()))
        ExecuteHierarchy<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(data_); });
}

void EventSystem::PointerUp(Vector2 pos, int button) {
    // Hover and drag catch up with the release point before anything is released.
    if (pos.x != data_.position.x || pos.y != data_.position.y) PointerMove(pos);
    data_.button = button;
    if (!pressed_) return;
    pressed_ = false;
    GameObject* hit = RaycastTop(pos);
    if (GameObject* p = press_.get()) {
        ExecuteHierarchy<IPointerUpHandler>(p, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
        GameObject* clickHandler = hit ? FindHandler<IPointerClickHandler>(hit) : nullptr;
        // The click needs the same handler under press and release, still alive after its up
        // handler. A drag on the pressed object itself does not cancel it.
        if ((p = press_.get()) && data_.eligibleForClick && clickHandler == p) {
            data_.clickCount = 1;
            ExecuteHierarchy<IPointerClickHandler>(p, [&](IPointerClickHandler& h) { h.OnPointerClick(data_); });
        }
    }
    if (data_.dragging) {
        if (GameObject* d = drag_.get())
            ExecuteHierarchy<IEndDragHandler>(d, [&](IEndDragHandler& h) { h.OnEndDrag(data_); });
    }
    // Cleared only now, so the up, click and end-drag handlers can still see that a drag was on.
    data_.dragging = false;
    press_.reset();
    drag_.reset();
    data_.pointerPress = nullptr;
    data_.pointerDrag = nullptr;
}

} // namespace engine
