#pragma once
// Switches between driving and customizing: the showroom camera and customization canvas come up, the car is
// parked and taken out of the player's hands; and back.
#include "engine/core/Transform.h"
#include "vehicle/Base/VEKO_GenericComponent.h"

#include "vehicle/Camera/VEKO_Camera.h"
#include "vehicle/Camera/VEKO_ShowroomCamera.h"

class VEKO_CarController;

class VEKO_CustomizationDemo : public VEKO_GenericComponent {
 public:
  CD_COMPONENT(VEKO_CustomizationDemo, VEKO_GenericComponent)

  engine::Ref<VEKO_CarController> vehicle;  ///< the car being customized
  engine::Ref<VEKO_ShowroomCamera> showroomCamera;
  engine::Ref<VEKO_Camera> VEKCamera;
  engine::Ref<engine::SceneObject> modificationCanvas;
  engine::Ref<engine::Transform> location;  ///< parking spot

  CD_FIELDS(showroomCamera, VEKCamera, modificationCanvas, location)

  static VEKO_CustomizationDemo* Instance();
  void EnableCustomization(VEKO_CarController* carController);
  void DisableCustomization();

  CD_METHODS(DisableCustomization)
};
