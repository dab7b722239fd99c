#pragma once
// Panels that slow or stop the game hold the time scale instead of writing it: the game runs at the
// slowest scale still held, and at full speed once the last holder lets go, whatever order they close in.
class NAVO_UI_TimeHold {
 public:
  static void Hold(const void* holder, float scale);
  static void Release(const void* holder);
  static bool Holds(const void* holder);
};
