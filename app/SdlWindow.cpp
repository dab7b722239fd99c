#include "SdlWindow.h"

#include "engine/core/Platform.h"
#include "engine/core/World.h"

namespace citydrive {

bool HandleWindowFocus(engine::World& world, const SDL_Event& ev) {
  if (ev.type != SDL_WINDOWEVENT) return false;
  bool focused = false;
  switch (ev.window.event) {
    // A minimised window is one the player left, even where the desktop keeps its focus on it.
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED: focused = false; break;
    case SDL_WINDOWEVENT_FOCUS_GAINED: focused = true; break;
    // Some desktops restore a window without a focus event: it has the focus back when SDL says so.
    case SDL_WINDOWEVENT_RESTORED: {
      SDL_Window* window = SDL_GetWindowFromID(ev.window.windowID);
      if (!window || !(SDL_GetWindowFlags(window) & SDL_WINDOW_INPUT_FOCUS)) return false;
      focused = true;
      break;
    }
    default: return false;
  }
  world.RunAsCallback([focused] { engine::Platform::ReportFocus(focused); });
  return true;
}

}  // namespace citydrive
