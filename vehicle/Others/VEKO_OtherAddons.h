/*
 * Declares one getter, one setter and one private reference per add-on type, with forward
 * declarations so that users of the container need not include every add-on. A new add-on type
 * needs all of these, plus its definitions in the source file.
 */
#pragma once
// The container of a car's optional add-ons; each add-on sits on a direct child of the container.
#include "vehicle/Base/VEKO_Component.h"

class VEKO_Nos;
class VEKO_Visual_Dashboard;
class VEKO_Exterior_Cameras;
class VEKO_Exhausts;
class VEKO_AI;
class VEKO_Recorder;
class VEKO_TrailerAttacher;
class VEKO_Limiter;
class VEKO_WheelBlur;
class VEKO_FuelTank;
class VEKO_BodyTilt;

class VEKO_OtherAddons : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_OtherAddons, VEKO_Component)

  VEKO_Nos* Nos();
  // The getters are not const because a call may fill the cached reference.
  VEKO_Visual_Dashboard* Dashboard();
  VEKO_Exterior_Cameras* ExteriorCameras();
  VEKO_Exhausts* Exhausts();
  VEKO_AI* AI();
  VEKO_Recorder* Recorder();
  VEKO_TrailerAttacher* TrailAttacher();
  VEKO_Limiter* Limiter();
  VEKO_WheelBlur* WheelBlur();
  VEKO_FuelTank* FuelTank();
  VEKO_BodyTilt* BodyTilt();

  void Nos(VEKO_Nos* v);
  void Dashboard(VEKO_Visual_Dashboard* v);
  void ExteriorCameras(VEKO_Exterior_Cameras* v);
  void Exhausts(VEKO_Exhausts* v);
  void AI(VEKO_AI* v);
  void Recorder(VEKO_Recorder* v);
  void TrailAttacher(VEKO_TrailerAttacher* v);
  void Limiter(VEKO_Limiter* v);
  void WheelBlur(VEKO_WheelBlur* v);
  void FuelTank(VEKO_FuelTank* v);
  void BodyTilt(VEKO_BodyTilt* v);

 private:
  // The base class can reach the references below without the getters; read that way, an empty one
  // may just mean that no search has run yet.
  friend class VEKO_Component;
  engine::Ref<VEKO_Nos> nos_;
  engine::Ref<VEKO_Visual_Dashboard> dashboard_;
  engine::Ref<VEKO_Exterior_Cameras> exteriorCameras_;
  engine::Ref<VEKO_Exhausts> exhausts_;
  engine::Ref<VEKO_AI> ai_;
  engine::Ref<VEKO_Recorder> recorder_;
  engine::Ref<VEKO_TrailerAttacher> trailerAttacher_;
  engine::Ref<VEKO_Limiter> limiter_;
  engine::Ref<VEKO_WheelBlur> wheelBlur_;
  engine::Ref<VEKO_FuelTank> fuelTank_;
  engine::Ref<VEKO_BodyTilt> bodyTilt_;
};
