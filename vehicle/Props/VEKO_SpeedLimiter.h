#pragma once
// A trigger zone that brakes cars through their body's drag while they are inside.
#include <unordered_map>

#include "vehicle/Base/VEKO_GenericComponent.h"

class VEKO_SpeedLimiter : public VEKO_GenericComponent {
 public:
  CD_COMPONENT(VEKO_SpeedLimiter, VEKO_GenericComponent)

  static constexpr float kDragPerKmh = 0.02f;

  float originalDrag = -1;  ///< drag of the first car seen; -1 until then

  void OnTriggerStay(engine::Collider& other) override;
  void OnTriggerExit(engine::Collider& other) override;

 private:
  // Each car gets back the drag it came in with; a car never seen inside keeps its own.
  std::unordered_map<uint64_t, float> savedDrag_;
};
