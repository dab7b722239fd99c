#pragma once
// A trigger strip that deflates the tyres of the wheels over it.
#include "engine/physics/BoxCollider.h"
#include "vehicle/Base/VEKO_GenericComponent.h"

class VEKO_SpikeStrip : public VEKO_GenericComponent {
 public:
  CD_COMPONENT(VEKO_SpikeStrip, VEKO_GenericComponent)

  engine::Ref<engine::BoxCollider> boxCollider;  ///< own box, made a trigger at creation

  void Awake() override;
  void OnTriggerStay(engine::Collider& other) override;
};
