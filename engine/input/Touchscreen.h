#pragma once
// The touchscreen: fingers fed as down/move/up, turned into per-frame touches with phases.
#include <vector>

#include "engine/input/InputDevice.h"
#include "engine/input/Touch.h"

namespace engine {

class Touchscreen final : public InputDevice {
 public:
  Touchscreen();
  static Touchscreen* current();

  // Feeding: a finger goes down, moves, lifts or is cancelled.
  void FingerDown(int fingerId, Vector2 position);
  void FingerMove(int fingerId, Vector2 position);
  void FingerUp(int fingerId, Vector2 position);
  void FingerCancel(int fingerId);

  // The touches of the current frame: ended and cancelled ones are listed for the frame they end in.
  const std::vector<Touch>& touches() const { return touches_; }

  void BeginFrame() override;

 private:
  struct Finger {
    int id;
    Vector2 position;
    Vector2 framePosition;  // where it was at the previous frame
    bool began = true;      // not yet reported
    bool ended = false;
    bool canceled = false;
    bool endedReported = false;
  };
  Finger* FindFinger(int id);
  void UpdatePrimary();
  std::vector<Finger> fingers_;
  std::vector<Touch> touches_;
};

}  // namespace engine
