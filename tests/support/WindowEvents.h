#pragma once
// Mouse events pushed into SDL's queue, as a player's mouse would send them to the real window.
#include <SDL.h>

namespace testsupport {

// A move to, a press at or a release at a window point (pixels from the top left).
inline void PushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e);
}

} // namespace testsupport
