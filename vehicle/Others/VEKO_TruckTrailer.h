#pragma once
// A trailer a truck can hitch: its joint to the truck, support legs and attach cool-down.
#include "engine/core/Component.h"

class VEKO_CarController;
namespace engine {
class ConfigurableJoint;
class SceneObject;
}  // namespace engine

class VEKO_TruckTrailer : public engine::Component {
 public:
  CD_COMPONENT(VEKO_TruckTrailer, engine::Component)

  engine::Ref<VEKO_CarController> attachedVehicle;
  engine::Ref<engine::SceneObject> legs;  ///< support legs shown while unhitched
  float attachTimer = 0;                  ///< seconds of attach cool-down left

  CD_FIELDS(legs)

  void DetachTrailer();
  CD_METHODS(DetachTrailer)

  void Update() override;
};
