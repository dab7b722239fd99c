#pragma once
// A breakable scene prop: ignores cars' wheel colliders and disappears a while after a hard hit.
#include "vehicle/Base/VEKO_GenericComponent.h"

class VEKO_Prop : public VEKO_GenericComponent {
 public:
  CD_COMPONENT(VEKO_Prop, VEKO_GenericComponent)

  static constexpr float kBreakImpulse = 100;  ///< N·s

  float destroyAfterCollision = 3;  ///< s after a hard hit; 0 or less keeps the prop

  CD_FIELDS(destroyAfterCollision)

  void Awake() override;
  void OnEnable() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  bool doomed_ = false;
};
