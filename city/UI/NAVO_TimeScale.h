#pragma once
// Panels that stop or slow the game hold the time scale here instead of writing it: the slowest hold is
// in force, and when the last one lets go the scale seen before the first hold comes back, so panels may
// close in any order without leaving the game frozen or slowed.
#include <map>

class NAVO_TimeScale {
 public:
  static void Hold(const void* holder, float scale);
  // As Hold, for a holder that comes late (the clock was already changed): `base` is what comes back
  // when this is the first hold.
  static void Hold(const void* holder, float scale, float base);
  static void Release(const void* holder);
  // Lets go and, with no hold left, gives the game full speed: a panel the player closes gives the game back
  // even when someone else slowed it on its behalf (a marker opening its offer).
  static void Resume(const void* holder);
  static bool Held(const void* holder);
  static bool AnyHeld();
  // Drops every hold without touching the clock (a new world).
  static void Clear();

 private:
  static void Apply();
  static std::map<const void*, float>& holds();
  static float base_;
};
