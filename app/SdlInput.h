#pragma once
// Hands SDL's keyboard, mouse, touch and game-controller events to the engine's input devices.
#include <SDL.h>

namespace citydrive {

class SdlInput {
 public:
  SdlInput();
  ~SdlInput();
  // Feeds one event; the window size turns touch coordinates into pixels and flips y to bottom-up.
  void Handle(const SDL_Event& ev, int windowWidth, int windowHeight);

 private:
  SDL_GameController* pad_ = nullptr;
};

}  // namespace citydrive
