#pragma once
// The camera of the CINEMATIC view: hovers in front of the player car facing it; scene animations move its pivot.
#include "engine/core/SceneObject.h"
#include "vehicle/Base/VEKO_Singleton.h"

class VEKO_CinematicCamera : public VEKO_Singleton<VEKO_CinematicCamera> {
 public:
  CD_COMPONENT(VEKO_CinematicCamera, VEKO_Singleton<VEKO_CinematicCamera>)

  engine::Ref<engine::SceneObject> pivot;
  engine::Vector3 targetPosition;
  float targetFOV = 60;  ///< degrees

  CD_FIELDS(pivot, targetFOV)

  // The pivot, made now when the first frame has not made it yet.
  engine::SceneObject* Pivot();

  void Start() override { Pivot(); }
  void Update() override;
};
