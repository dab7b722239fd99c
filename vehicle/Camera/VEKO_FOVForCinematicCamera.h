#pragma once
// Hands an animated field of view to the cinematic camera above it.
#include "vehicle/Base/VEKO_GenericComponent.h"
#include "vehicle/Camera/VEKO_CinematicCamera.h"

class VEKO_FOVForCinematicCamera : public VEKO_GenericComponent {
 public:
  CD_COMPONENT(VEKO_FOVForCinematicCamera, VEKO_GenericComponent)

  engine::Ref<VEKO_CinematicCamera> cinematicCamera;
  float FOV = 30;  ///< degrees, animated by scene data

  CD_FIELDS(FOV)

  void Awake() override { cinematicCamera.Reset(GetComponentInParent<VEKO_CinematicCamera>(true)); }
  void Update() override {
    if (VEKO_CinematicCamera* c = cinematicCamera.get()) c->targetFOV = FOV;
  }
};
