#pragma once
// Panels that slow or stop the game hold the time scale instead of writing it: the game runs at the
// slowest scale still held, and at full speed once the last holder lets go, whatever order they close in.
class NAVO_UI_TimeHold {
 public:
  static void Hold(const void* holder, float scale);
  // Lets go; a holder that did not hold changes nothing (a panel hidden while the game is paused).
  static void Release(const void* holder);
  // Lets go and sets the scale the remaining holders ask for, full speed without any: a panel the player
  // closes gives the game back even when someone else slowed it on its behalf (a marker opening its offer).
  static void Resume(const void* holder);
  static bool Holds(const void* holder);
};
