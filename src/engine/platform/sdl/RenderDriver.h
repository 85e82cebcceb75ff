#pragma once
// Which of SDL's renderers the window asks for first. Shared with the bare window of the start-up
// benchmark (bench/bare_window), which must make its renderer as the game does.
#include <SDL.h>

namespace engine {

// OpenGL ES 2 first, unless SDL_RENDER_DRIVER (or the program) names a renderer: on a software
// GL driver it compiles fewer shader variants before the first frame than SDL's OpenGL renderer
// (which also sets up every shader it has when it starts), and the driver keeps less memory. SDL
// goes on to its other renderers when this one cannot start. A renderer chosen by name draws
// without SDL's batching unless asked, so batching is asked for too (SDL's own choice batches).
inline void PreferRenderDriver() {
    if (SDL_GetHint(SDL_HINT_RENDER_DRIVER)) return;
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "opengles2", SDL_HINT_DEFAULT);
    if (!SDL_GetHint(SDL_HINT_RENDER_BATCHING)) SDL_SetHintWithPriority(SDL_HINT_RENDER_BATCHING, "1", SDL_HINT_DEFAULT);
}

} // namespace engine
