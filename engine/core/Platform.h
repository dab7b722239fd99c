#pragma once
// What kind of device the game runs on, and what the window tells the game about itself.
#include "engine/core/Event.h"

namespace engine::Platform {

// This build runs on desktops only.
constexpr bool IsMobilePlatform() { return false; }

// Whether the game's window has the player's attention: true until the window layer reports otherwise.
bool HasFocus();
// The window layer reports focus here (lost also when minimised). Listeners hear changes only, on the
// main thread, between frames.
void ReportFocus(bool focused);
// Raised with the new state when the focus changes.
Event<bool>& FocusChanged();

}  // namespace engine::Platform
