#pragma once
// The scripted drive of the headless demo, as key presses: throttle, a turn to the right, then a stop.
class VEKO_DemoScript {
 public:
  // Feeds the keys of frame `frame` of `totalFrames`; call it before the input system's frame starts.
  static void Feed(int frame, int totalFrames);
};
