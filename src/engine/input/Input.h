#pragma once
// Pointer and key input. Backends (and tests) queue raw events at any time; at the start of each
// frame's input step the queue becomes this frame's state: the mouse (which a touch also drives,
// as on a phone), the touches, and keys such as the back key (Escape).
#include "engine/Math.h"

#include <string>
#include <vector>

namespace engine {

enum class KeyCode { None, Escape, Space, Return, Backspace, F1, F2, F3, F4, A, B, C, D, S, W, Alpha1, Alpha2, Alpha3, R, UpArrow };

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // Frame state.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vector3 mousePosition();
    static int touchCount();
    static Touch GetTouch(int index);
    static bool GetKeyDown(KeyCode key);
    static bool GetKey(KeyCode key);
    static bool GetKeyUp(KeyCode key);
    static bool anyKeyDown();
    // The text typed this frame (UTF-8), as the keyboard's text input delivered it.
    static const std::string& inputString();

    // Raw events, in screen pixels with y up from the bottom left.
    static void QueueMouseMove(Vector2 pos);
    static void QueueMouseButton(int button, bool down, Vector2 pos);
    static void QueueTouch(int fingerId, TouchPhase phase, Vector2 pos);
    static void QueueKey(KeyCode key, bool down);
    static void QueueText(const std::string& utf8);

    // A full-screen layer over the game (on a phone an ad is a screen of its own) takes the input.
    // While any holder keeps it, the game's view of each frame has no keys, mouse buttons, touches
    // or typed text (the pointer still moves), and the holder reads the frame through the
    // Captured calls. The interface still gets its pointer events: the layer's canvas lies on top of
    // the game's. A release takes effect at the next frame, so the key or press that closed the
    // layer never reaches the game.
    static int Capture();
    static void ReleaseCapture(int token);
    static bool captured();
    static bool CapturedKeyDown(KeyCode key);

    // Engine: turns the queue into this frame's state and returns the mouse events of the frame,
    // in order, for the interface's pointer handling.
    struct PointerEvent {
        enum class Kind { Move, Down, Up } kind;
        int button;
        Vector2 pos;
    };
    static const std::vector<PointerEvent>& NewFrame();
    static const std::vector<PointerEvent>& FramePointerEvents();
    static void Reset();
};

} // namespace engine
