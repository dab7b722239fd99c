/*
 * Gives the rest of the car access to its optional add-ons through one cached reference per type.
 * A getter hands out the cached add-on and searches the container's children only while its
 * reference is empty; a setter replaces the reference directly. Getters and setters share their
 * names and differ only in the parameter.
 */
#include "vehicle/Others/VEKO_OtherAddons.h"

#include "vehicle/AI/VEKO_AI.h"
#include "vehicle/Base/VEKO_TryGetComponentInChildren.h"
#include "vehicle/Camera/VEKO_Exterior_Cameras.h"
#include "vehicle/Others/VEKO_BodyTilt.h"
#include "vehicle/Others/VEKO_Exhausts.h"
#include "vehicle/Others/VEKO_FuelTank.h"
#include "vehicle/Others/VEKO_Limiter.h"
#include "vehicle/Others/VEKO_Nos.h"
#include "vehicle/Others/VEKO_Recorder.h"
#include "vehicle/Others/VEKO_TrailerAttacher.h"
#include "vehicle/Others/VEKO_Visual_Dashboard.h"
#include "vehicle/Others/VEKO_WheelBlur.h"

CD_REGISTER(VEKO_OtherAddons)

namespace {

// Only a successful search ends the searching: for an add-on the car lacks, the reference stays
// empty and each call looks through the children again. Callers must expect null, and code that
// runs every frame does better to keep the result.
template <class T>
T* Slot(engine::Ref<T>& cache, const engine::SceneObject& container) {
  if (!cache) cache.Reset(VEKO_TryGetComponentInChildren::Get<T>(container));
  return cache.get();
}

}  // namespace

VEKO_Nos* VEKO_OtherAddons::Nos() { return Slot(nos_, sceneObject()); }
VEKO_Visual_Dashboard* VEKO_OtherAddons::Dashboard() { return Slot(dashboard_, sceneObject()); }
VEKO_Exterior_Cameras* VEKO_OtherAddons::ExteriorCameras() { return Slot(exteriorCameras_, sceneObject()); }
VEKO_Exhausts* VEKO_OtherAddons::Exhausts() { return Slot(exhausts_, sceneObject()); }
VEKO_AI* VEKO_OtherAddons::AI() { return Slot(ai_, sceneObject()); }
VEKO_Recorder* VEKO_OtherAddons::Recorder() { return Slot(recorder_, sceneObject()); }
VEKO_TrailerAttacher* VEKO_OtherAddons::TrailAttacher() { return Slot(trailerAttacher_, sceneObject()); }
VEKO_Limiter* VEKO_OtherAddons::Limiter() { return Slot(limiter_, sceneObject()); }
VEKO_WheelBlur* VEKO_OtherAddons::WheelBlur() { return Slot(wheelBlur_, sceneObject()); }
VEKO_FuelTank* VEKO_OtherAddons::FuelTank() { return Slot(fuelTank_, sceneObject()); }
VEKO_BodyTilt* VEKO_OtherAddons::BodyTilt() { return Slot(bodyTilt_, sceneObject()); }

// The setters change only the cached reference; they neither move nor destroy an add-on. Passing
// null empties the reference, so the next getter call searches the container again.
void VEKO_OtherAddons::Nos(VEKO_Nos* v) { nos_.Reset(v); }
void VEKO_OtherAddons::Dashboard(VEKO_Visual_Dashboard* v) { dashboard_.Reset(v); }
void VEKO_OtherAddons::ExteriorCameras(VEKO_Exterior_Cameras* v) { exteriorCameras_.Reset(v); }
void VEKO_OtherAddons::Exhausts(VEKO_Exhausts* v) { exhausts_.Reset(v); }
void VEKO_OtherAddons::AI(VEKO_AI* v) { ai_.Reset(v); }
void VEKO_OtherAddons::Recorder(VEKO_Recorder* v) { recorder_.Reset(v); }
void VEKO_OtherAddons::TrailAttacher(VEKO_TrailerAttacher* v) { trailerAttacher_.Reset(v); }
void VEKO_OtherAddons::Limiter(VEKO_Limiter* v) { limiter_.Reset(v); }
void VEKO_OtherAddons::WheelBlur(VEKO_WheelBlur* v) { wheelBlur_.Reset(v); }
void VEKO_OtherAddons::FuelTank(VEKO_FuelTank* v) { fuelTank_.Reset(v); }
void VEKO_OtherAddons::BodyTilt(VEKO_BodyTilt* v) { bodyTilt_.Reset(v); }
