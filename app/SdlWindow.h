#pragma once
// Hands SDL's window events that concern the game itself (focus, minimising) to the engine's platform layer.
#include <SDL.h>

namespace engine {
class World;
}

namespace citydrive {

// Reports a focus change of the window to the game, inside a callback of `world` so listeners may
// open panels or load scenes; false for events that are not about focus.
bool HandleWindowFocus(engine::World& world, const SDL_Event& ev);

}  // namespace citydrive
