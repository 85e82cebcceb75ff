/*
 * Collects raw events in a queue and turns them into one frame's state when NewFrame runs. The
 * Queue calls only append, so the getters give the same answers all through a frame, save that
 * Capture closes them at once. NewFrame goes on tracking keys, buttons and touches while a layer
 * holds the input; the capture only hides them from the game's getters. All of it lives in the
 * current engine's State.
 */
#include "engine/input/Input.h"

#include "engine/Engine.h"

#include <map>
#include <set>

namespace engine {
namespace {
// One queued event; `kind` tells which fields count. The Queue calls fill it by position, so the
// order of the members must not change.
struct Raw {
    enum class Kind { MouseMove, MouseButton, Touch, Key, Text } kind;
    // The button, the finger id or the KeyCode, depending on the kind.
    int code = 0;
    bool down = false;
    TouchPhase phase = TouchPhase::Began;
    Vector2 pos;
    std::string text;
};

struct State {
    std::vector<Raw> queue;
    std::vector<Input::PointerEvent> pointerEvents;
    Vector2 mouse;
    // The held sets last from frame to frame; the down and up sets are for one frame and are
    // emptied by NewFrame.
    std::set<int> buttonsHeld, buttonsDown, buttonsUp;
    std::set<KeyCode> keysHeld, keysDown, keysUp;
    std::map<int, Touch> touches;  // by finger
    std::string typed;
    std::set<int> holders;  // capture tokens
    int nextToken = 1;
    bool captured = false;  // what this frame's game sees
};
// Each engine's own input: what one engine was fed never reaches another.
State& S() { return CurrentState<State>(); }
} // namespace

namespace {
// The frame as the game sees it: nothing while a layer holds the input.
bool Open() { return !S().captured; }
// inputString returns a reference, so the empty answer needs a string that outlives the call.
const std::string& NoText() {
    static const std::string none;
    return none;
}
} // namespace

bool Input::GetMouseButtonDown(int b) { return Open() && S().buttonsDown.count(b) > 0; }
// The down set is asked too: a press and release within one frame has already left the held set,
// yet reads as held for that frame.
bool Input::GetMouseButton(int b) { return Open() && (S().buttonsHeld.count(b) > 0 || S().buttonsDown.count(b) > 0); }
bool Input::GetMouseButtonUp(int b) { return Open() && S().buttonsUp.count(b) > 0; }
Vector3 Input::mousePosition() { return {S().mouse.x, S().mouse.y, 0}; }
int Input::touchCount() { return Open() ? static_cast<int>(S().touches.size()) : 0; }
// The index follows the order of finger ids, not of touching: with fingers 7 and 3 down, index 0
// is finger 3. It can shift when a finger goes. An index out of range, or a captured frame, gives
// a default Touch.
Touch Input::GetTouch(int index) {
    int i = 0;
    if (Open())
        for (auto& [id, t] : S().touches)
            if (i++ == index) return t;
    return {};
}
bool Input::GetKeyDown(KeyCode k) { return Open() && S().keysDown.count(k) > 0; }
bool Input::GetKey(KeyCode k) { return Open() && (S().keysHeld.count(k) > 0 || S().keysDown.count(k) > 0); }
bool Input::GetKeyUp(KeyCode k) { return Open() && S().keysUp.count(k) > 0; }
const std::string& Input::inputString() { return Open() ? S().typed : NoText(); }
// Mouse buttons count as keys here.
bool Input::anyKeyDown() { return Open() && (!S().keysDown.empty() || !S().buttonsDown.empty()); }

int Input::Capture() {
    State& s = S();
    int token = s.nextToken++;
    s.holders.insert(token);
    s.captured = true;  // at once: the rest of this frame is the layer's too
    return token;
}
// Only the holder goes; `captured` stays as it is until NewFrame looks at the holders again. With
// two holders, the input stays taken until both have let go. An unknown token does nothing.
void Input::ReleaseCapture(int token) { S().holders.erase(token); }
bool Input::captured() { return S().captured; }
// Looks past the capture and takes no token, so it answers whether or not a layer holds the input.
bool Input::CapturedKeyDown(KeyCode k) { return S().keysDown.count(k) > 0; }

void Input::QueueMouseMove(Vector2 pos) { S().queue.push_back({Raw::Kind::MouseMove, 0, false, TouchPhase::Moved, pos, {}}); }
void Input::QueueMouseButton(int button, bool down, Vector2 pos) {
    S().queue.push_back({Raw::Kind::MouseButton, button, down, TouchPhase::Began, pos, {}});
}
void Input::QueueTouch(int fingerId, TouchPhase phase, Vector2 pos) {
    S().queue.push_back({Raw::Kind::Touch, fingerId, false, phase, pos, {}});
}
void Input::QueueKey(KeyCode key, bool down) {
    S().queue.push_back({Raw::Kind::Key, static_cast<int>(key), down, TouchPhase::Began, {}, {}});
}
void Input::QueueText(const std::string& utf8) {
    if (!utf8.empty()) S().queue.push_back({Raw::Kind::Text, 0, false, TouchPhase::Began, {}, utf8});
}

// Call it once a frame: a second call would wipe the presses and releases before the game had seen
// them. The returned list is the stored one and changes at the next call.
const std::vector<Input::PointerEvent>& Input::NewFrame() {
    State& s = S();
    s.pointerEvents.clear();
    s.buttonsDown.clear();
    s.buttonsUp.clear();
    s.keysDown.clear();
    s.keysUp.clear();
    s.typed.clear();
    // Settled once here, so a release during a frame cannot open the rest of that frame to the
    // game.
    s.captured = !s.holders.empty();
    // touches that ended last frame are gone; the rest are still unless they move
    for (auto it = s.touches.begin(); it != s.touches.end();) {
        if (it->second.phase == TouchPhase::Ended || it->second.phase == TouchPhase::Canceled) {
            it = s.touches.erase(it);
        } else {
            it->second.phase = TouchPhase::Stationary;
            it->second.deltaPosition = {};
            ++it;
        }
    }
    auto queue = std::move(s.queue);
    // A moved-from vector is valid but its content is not specified, so it is emptied for the
    // events to come.
    s.queue.clear();
    for (auto& r : queue) {
        switch (r.kind) {
        case Raw::Kind::MouseMove:
            s.mouse = r.pos;
            s.pointerEvents.push_back({PointerEvent::Kind::Move, 0, r.pos});
            break;
        case Raw::Kind::MouseButton:
            s.mouse = r.pos;
            if (r.down) {
                s.buttonsDown.insert(r.code);
                s.buttonsHeld.insert(r.code);
            } else {
                // Down and up can both be set in one frame; the held set ends up as the last event
                // left it.
                s.buttonsUp.insert(r.code);
                s.buttonsHeld.erase(r.code);
            }
            s.pointerEvents.push_back({r.down ? PointerEvent::Kind::Down : PointerEvent::Kind::Up, r.code, r.pos});
            break;
        case Raw::Kind::Touch: {
            Touch& t = s.touches[r.code];
            // Taken before the position is overwritten: from (10, 5) to (13, 9) gives (3, 4). A
            // new touch has nothing to differ from.
            t.deltaPosition = r.phase == TouchPhase::Began ? Vector2{} : r.pos - t.position;
            t.fingerId = r.code;
            t.position = r.pos;
            t.phase = r.phase;
            break;
        }
        case Raw::Kind::Text: s.typed += r.text; break;
        case Raw::Kind::Key: {
            auto k = static_cast<KeyCode>(r.code);
            if (r.down) {
                // A keyboard that repeats a held key sends more downs; only the first, while the
                // key is not yet held, is a press. The test must come before the insert below.
                if (!s.keysHeld.count(k)) s.keysDown.insert(k);
                s.keysHeld.insert(k);
            } else {
                s.keysUp.insert(k);
                s.keysHeld.erase(k);
            }
            break;
        }
        }
    }
    return s.pointerEvents;
}

const std::vector<Input::PointerEvent>& Input::FramePointerEvents() { return S().pointerEvents; }

// Drops queued events and capture holders too. Token numbers start again at 1, so a token from
// before must not be released afterwards: it could match a new holder's.
void Input::Reset() { S() = State{}; }

} // namespace engine
