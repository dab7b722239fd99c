#include "vehicle/Others/VEKO_TruckTrailer.h"

#include <algorithm>
#include "vehicle/Vehicle/VEKO_CarController.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/ConfigurableJoint.h"
#include "vehicle/Camera/VEKO_Camera.h"
#include "vehicle/Manager/VEKO_SceneManager.h"
#include "vehicle/Others/VEKO_Joint.h"

CD_REGISTER(VEKO_TruckTrailer)

void VEKO_TruckTrailer::DetachTrailer() {
  attachedVehicle.Reset();
  attachTimer = 1;
  if (auto* joint = GetComponent<engine::ConfigurableJoint>()) {
    joint->connectedBody.Reset();
    VEKO_Joint::LoosePart(*joint);
  }
  if (engine::SceneObject* l = legs.get()) l->SetActive(true);
  VEKO_SceneManager* registry = VEKO_SceneManager::Instance();
  VEKO_Camera* camera = registry ? registry->activePlayerCamera.get() : nullptr;
  if (camera && camera->TPSAutoFocus) camera->StartRoutine(camera->AutoFocus());
}

void VEKO_TruckTrailer::Update() { attachTimer = std::max(0.0f, attachTimer - engine::Time::deltaTime()); }
