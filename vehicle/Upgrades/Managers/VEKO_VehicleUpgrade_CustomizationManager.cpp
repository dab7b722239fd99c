/*
 * Applies suspension, camber, headlight and smoke tuning to the car and keeps it in a shared
 * record. Each setter changes the car, writes the value into customizationData and calls
 * RecordAndSave; if the axle, lights or particles part it needs is missing, it returns with car
 * and record untouched. InitializeDelayed captures the stock values first, then adopts the
 * loadout's record and sends it through the same setters by way of ApplyAll. Restore sends the
 * stock record that way, so it needs that capture to have happened. The setters do not test
 * customizationData, so it must stay non-null.
 */
#include "vehicle/Upgrades/Managers/VEKO_VehicleUpgrade_CustomizationManager.h"

#include "engine/core/SceneObject.h"
#include "engine/math/Mathf.h"
#include "engine/physics/wheel/WheelCollider.h"
#include "engine/render/Light.h"
#include "engine/render/ParticleSystem.h"
#include "vehicle/Customization/VEKO_CustomizationLoadout.h"
#include "vehicle/Customization/VEKO_Customizer.h"
#include "vehicle/Others/VEKO_Damage.h"
#include "vehicle/Others/VEKO_Light.h"
#include "vehicle/Others/VEKO_Lights.h"
#include "vehicle/Others/VEKO_Particles.h"
#include "vehicle/Others/VEKO_WheelSlipParticles.h"
#include "vehicle/Vehicle/VEKO_Axle.h"
#include "vehicle/Vehicle/VEKO_CarController.h"
#include "vehicle/Vehicle/VEKO_WheelCollider.h"

CD_REGISTER(VEKO_VehicleUpgrade_CustomizationManager)

namespace {

// Maps a missing wheel to a null collider, so callers need one test for both cases.
engine::WheelCollider* Physics(VEKO_WheelCollider* w) { return w ? w->WheelCollider() : nullptr; }

bool IsHeadlight(const VEKO_Light& l) {
  return l.lightType == VEKO_Light::LightType::Headlight_LowBeam ||
         l.lightType == VEKO_Light::LightType::Headlight_HighBeam;
}

// Slip-particle parts without a particle system are left out, so the list can be empty;
// SetSmokeColor handles that case separately.
std::vector<engine::ParticleSystem*> SmokeSystems(VEKO_CarController& car) {
  std::vector<engine::ParticleSystem*> out;
  for (VEKO_WheelSlipParticles* p : car.GetComponentsInChildren<VEKO_WheelSlipParticles>(true))
    if (auto* ps = p->GetComponent<engine::ParticleSystem>()) out.push_back(ps);
  return out;
}

}  // namespace

// Call this after writing the record, so that Refresh and the save both come after the new value.
// Refresh runs on every change, the save only with the customizer's autoSave on.
void VEKO_VehicleUpgrade_CustomizationManager::RecordAndSave() {
  Refresh(this);
  VEKO_CarController* car = CarController();
  VEKO_Customizer* customizer = car ? car->Customizer() : nullptr;
  if (customizer && customizer->autoSave) Save();
}

// Both colliders must exist, which the four callers check first. The left wheel's whole spring is
// copied, changed in one field and given to both wheels, so the right one takes over the left's
// other values too: force 35000 with dampers 4500 left and 4000 right ends as 35000 and 4500 on
// both.
void VEKO_VehicleUpgrade_CustomizationManager::SetSpring(VEKO_Axle* axle, Spring which, float value) {
  engine::WheelCollider* left = axle ? Physics(axle->leftWheelCollider.get()) : nullptr;
  engine::WheelCollider* right = axle ? Physics(axle->rightWheelCollider.get()) : nullptr;
  engine::JointSpring s = left->suspensionSpring;
  (which == Spring::Force ? s.spring : s.damper) = value;
  left->suspensionSpring = s;
  right->suspensionSpring = s;
}

void VEKO_VehicleUpgrade_CustomizationManager::SetFrontSuspensionsSpringForce(float v) {
  VEKO_CarController* car = CarController();
  VEKO_Axle* axle = car ? car->FrontAxle() : nullptr;
  // Tested before anything is written, because SetSpring dereferences both colliders; an axle with
  // one of them missing is neither changed nor recorded.
  if (!axle || !Physics(axle->leftWheelCollider.get()) || !Physics(axle->rightWheelCollider.get())) return;
  SetSpring(axle, Spring::Force, v);
  customizationData->suspensionSpringForceFront = v;
  RecordAndSave();
}

void VEKO_VehicleUpgrade_CustomizationManager::SetRearSuspensionsSpringForce(float v) {
  VEKO_CarController* car = CarController();
  VEKO_Axle* axle = car ? car->RearAxle() : nullptr;
  if (!axle || !Physics(axle->leftWheelCollider.get()) || !Physics(axle->rightWheelCollider.get())) return;
  SetSpring(axle, Spring::Force, v);
  customizationData->suspensionSpringForceRear = v;
  RecordAndSave();
}

void VEKO_VehicleUpgrade_CustomizationManager::SetFrontSuspensionsSpringDamper(float v) {
  VEKO_CarController* car = CarController();
  VEKO_Axle* axle = car ? car->FrontAxle() : nullptr;
  if (!axle || !Physics(axle->leftWheelCollider.get()) || !Physics(axle->rightWheelCollider.get())) return;
  SetSpring(axle, Spring::Damper, v);
  customizationData->suspensionDamperFront = v;
  RecordAndSave();
}

void VEKO_VehicleUpgrade_CustomizationManager::SetRearSuspensionsSpringDamper(float v) {
  VEKO_CarController* car = CarController();
  VEKO_Axle* axle = car ? car->RearAxle() : nullptr;
  if (!axle || !Physics(axle->leftWheelCollider.get()) || !Physics(axle->rightWheelCollider.get())) return;
  SetSpring(axle, Spring::Damper, v);
  customizationData->suspensionDamperRear = v;
  RecordAndSave();
}

// Unlike SetSpring, this accepts an axle with a missing wheel and sets the side that is there; the
// caller still records the value.
void VEKO_VehicleUpgrade_CustomizationManager::SetDistance(VEKO_Axle* axle, float distance) {
  for (VEKO_WheelCollider* w : {axle->leftWheelCollider.get(), axle->rightWheelCollider.get()})
    if (engine::WheelCollider* p = Physics(w)) p->suspensionDistance = distance;
}

void VEKO_VehicleUpgrade_CustomizationManager::SetFrontSuspensionsDistances(float distance) {
  VEKO_CarController* car = CarController();
  VEKO_Axle* axle = car ? car->FrontAxle() : nullptr;
  if (!axle) return;
  // Raised before it is applied, so car and record hold the same travel: 0.005 becomes 0.05, while
  // 0.02 passes unchanged.
  if (distance <= 0.01f) distance = kMinSuspensionDistance;
  SetDistance(axle, distance);
  customizationData->suspensionDistanceFront = distance;
  RecordAndSave();
}

void VEKO_VehicleUpgrade_CustomizationManager::SetRearSuspensionsDistances(float distance) {
  VEKO_CarController* car = CarController();
  VEKO_Axle* axle = car ? car->RearAxle() : nullptr;
  if (!axle) return;
  if (distance <= 0.01f) distance = kMinSuspensionDistance;
  SetDistance(axle, distance);
  customizationData->suspensionDistanceRear = distance;
  RecordAndSave();
}

// The collider's target runs opposite to ride height, so 0.3 is written as 0.7. Capture inverts it
// again and reads back 0.3.
void VEKO_VehicleUpgrade_CustomizationManager::SetTarget(VEKO_Axle* axle, float rideHeight) {
  for (VEKO_WheelCollider* w : {axle->leftWheelCollider.get(), axle->rightWheelCollider.get()})
    if (engine::WheelCollider* p = Physics(w)) p->suspensionSpring.targetPosition = 1.0f - rideHeight;
}

void VEKO_VehicleUpgrade_CustomizationManager::SetFrontSuspensionsTargetPos(float targetPosition) {
  VEKO_CarController* car = CarController();
  VEKO_Axle* axle = car ? car->FrontAxle() : nullptr;
  if (!axle) return;
  // Clamped before both uses, so the record holds what the car got: 1.4 is recorded as 1 and
  // reaches the colliders as 0.
  targetPosition = engine::Mathf::Clamp01(targetPosition);
  SetTarget(axle, targetPosition);
  customizationData->suspensionTargetFront = targetPosition;
  RecordAndSave();
}

void VEKO_VehicleUpgrade_CustomizationManager::SetRearSuspensionsTargetPos(float targetPosition) {
  VEKO_CarController* car = CarController();
  VEKO_Axle* axle = car ? car->RearAxle() : nullptr;
  if (!axle) return;
  targetPosition = engine::Mathf::Clamp01(targetPosition);
  SetTarget(axle, targetPosition);
  customizationData->suspensionTargetRear = targetPosition;
  RecordAndSave();
}

// Each axle is set, recorded and, with autoSave on, saved separately, so a missing front axle does
// not stop the rear one.
void VEKO_VehicleUpgrade_CustomizationManager::SetAllSuspensionsTargetPos(float targetPosition) {
  SetFrontSuspensionsTargetPos(targetPosition);
  SetRearSuspensionsTargetPos(targetPosition);
}

// Both sides get the same signed angle, without mirroring or a range limit.
void VEKO_VehicleUpgrade_CustomizationManager::SetCamber(VEKO_Axle* axle, float angle) {
  for (VEKO_WheelCollider* w : {axle->leftWheelCollider.get(), axle->rightWheelCollider.get()})
    if (w) w->camber = angle;
}

void VEKO_VehicleUpgrade_CustomizationManager::SetFrontCambers(float camberAngle) {
  VEKO_CarController* car = CarController();
  VEKO_Axle* axle = car ? car->FrontAxle() : nullptr;
  if (!axle) return;
  SetCamber(axle, camberAngle);
  customizationData->cambersFront = camberAngle;
  RecordAndSave();
}

void VEKO_VehicleUpgrade_CustomizationManager::SetRearCambers(float camberAngle) {
  VEKO_CarController* car = CarController();
  VEKO_Axle* axle = car ? car->RearAxle() : nullptr;
  if (!axle) return;
  SetCamber(axle, camberAngle);
  customizationData->cambersRear = camberAngle;
  RecordAndSave();
}

void VEKO_VehicleUpgrade_CustomizationManager::SetHeadlightsColor(engine::Color color) {
  VEKO_CarController* car = CarController();
  VEKO_Lights* lights = car ? car->Lights() : nullptr;
  if (!lights) return;
  for (auto& ref : lights->lights) {
    VEKO_Light* l = ref.get();
    // Empty entries and lights other than low and high beam keep their colour. The record takes
    // the new colour even if no headlight is found.
    if (!l || !IsHeadlight(*l)) continue;
    l->SetLightColor(color);
  }
  customizationData->headlightColor = color;
  RecordAndSave();
}

void VEKO_VehicleUpgrade_CustomizationManager::SetSmokeColor(engine::Color color) {
  VEKO_CarController* car = CarController();
  if (!car || !car->Particles()) return;
  bool coloured = false;
  for (engine::ParticleSystem* ps : SmokeSystems(*car)) {
    ps->main.startColor = engine::Color(color.r, color.g, color.b, kSmokeAlpha);
    coloured = true;
  }
  // The record takes the fixed alpha only if a system was coloured; otherwise it keeps the
  // caller's colour with its own alpha.
  customizationData->wheelSmokeColor = coloured ? engine::Color(color.r, color.g, color.b, kSmokeAlpha) : color;
  RecordAndSave();
}

// Reads the car into `d` without touching `initialized`, which the callers set afterwards. Values
// that cannot be read keep what `d` already held.
void VEKO_VehicleUpgrade_CustomizationManager::Capture(VEKO_CustomizationData& d, bool lastHeadlight) {
  VEKO_CarController* car = CarController();
  if (!car) return;
  // The left wheel stands for the whole axle; without its collider all five fields of that axle
  // stay as they were, camber included.
  auto axle = [&](VEKO_Axle* a, float& camber, float& target, float& distance, float& spring, float& damper) {
    VEKO_WheelCollider* left = a ? a->leftWheelCollider.get() : nullptr;
    engine::WheelCollider* p = Physics(left);
    if (!p) return;
    camber = left->camber;
    // Stored as the ride height the setters take, so applying a fresh capture changes nothing.
    target = 1.0f - p->suspensionSpring.targetPosition;
    distance = p->suspensionDistance;
    spring = p->suspensionSpring.spring;
    damper = p->suspensionSpring.damper;
  };
  axle(car->FrontAxle(), d.cambersFront, d.suspensionTargetFront, d.suspensionDistanceFront,
       d.suspensionSpringForceFront, d.suspensionDamperFront);
  axle(car->RearAxle(), d.cambersRear, d.suspensionTargetRear, d.suspensionDistanceRear, d.suspensionSpringForceRear,
       d.suspensionDamperRear);
  if (VEKO_Lights* lights = car->Lights()) {
    for (auto& ref : lights->lights) {
      VEKO_Light* l = ref.get();
      if (!l || !IsHeadlight(*l)) continue;
      d.headlightColor = l->GetLightColor();
      if (!lastHeadlight) break;
    }
  }
  // Each system overwrites the one before, so the last one's start colour is kept.
  if (car->Particles())
    for (engine::ParticleSystem* ps : SmokeSystems(*car)) d.wheelSmokeColor = ps->main.startColor;
}

// Each of the twelve setters records for itself, so one call can refresh and save up to twelve
// times with autoSave on. Parts the car lacks are skipped without stopping the rest.
void VEKO_VehicleUpgrade_CustomizationManager::ApplyAll(const VEKO_CustomizationData& in) {
  const VEKO_CustomizationData d = in;  // the setters write into the record being applied
  SetHeadlightsColor(d.headlightColor);
  SetSmokeColor(d.wheelSmokeColor);
  SetFrontCambers(d.cambersFront);
  SetRearCambers(d.cambersRear);
  SetFrontSuspensionsTargetPos(d.suspensionTargetFront);
  SetRearSuspensionsTargetPos(d.suspensionTargetRear);
  SetFrontSuspensionsDistances(d.suspensionDistanceFront);
  SetRearSuspensionsDistances(d.suspensionDistanceRear);
  SetFrontSuspensionsSpringForce(d.suspensionSpringForceFront);
  SetRearSuspensionsSpringForce(d.suspensionSpringForceRear);
  SetFrontSuspensionsSpringDamper(d.suspensionDamperFront);
  SetRearSuspensionsSpringDamper(d.suspensionDamperRear);
}

// Only starts the routine; the record is adopted and applied after the wait, not by the time this
// returns.
void VEKO_VehicleUpgrade_CustomizationManager::Initialize() { StartRoutine(InitializeDelayed()); }

engine::Routine VEKO_VehicleUpgrade_CustomizationManager::InitializeDelayed() {
  co_await engine::WaitForEndOfFrame();
  if (!customizationData) customizationData = std::make_shared<VEKO_CustomizationData>();
  if (!customizationDataDefault) customizationDataDefault = std::make_shared<VEKO_CustomizationData>();
  // The stock values are captured once, and before ApplyAll below. A later initialisation finds
  // the flag set and does not replace them with tuned values.
  if (!customizationDataDefault->initialized) {
    Capture(*customizationDataDefault, false);
    customizationDataDefault->initialized = true;
  }
  VEKO_CustomizationLoadout* loadout = Loadout();
  // Without a loadout the car is left as it is, but the stock values are already captured for
  // Restore.
  if (!loadout) co_return;
  // A loadout without a tuning record gets one rather than leaving the manager without a record.
  if (!loadout->customizationData) loadout->customizationData = std::make_shared<VEKO_CustomizationData>();
  // From here the manager and the loadout share one object, so each setter's write reaches the
  // loadout directly.
  customizationData = loadout->customizationData;
  // A new record is filled from the car first; otherwise ApplyAll would put its constructed values
  // on the car.
  if (!customizationData->initialized) {
    Capture(*customizationData, false);
    customizationData->initialized = true;
  }
  ApplyAll(*customizationData);
}

void VEKO_VehicleUpgrade_CustomizationManager::Restore() {
  if (!customizationDataDefault) return;
  // The setters copy the stock values into the current customizationData, while the default record
  // is only read.
  ApplyAll(*customizationDataDefault);
  VEKO_CustomizationLoadout* loadout = Loadout();
  if (!loadout) return;
  if (!loadout->customizationData) loadout->customizationData = std::make_shared<VEKO_CustomizationData>();
  customizationData = loadout->customizationData;
  // Runs after the stock values are back on the car, so a record created just above captures those
  // and not the tuning.
  if (!customizationData->initialized) {
    Capture(*customizationData, true);
    customizationData->initialized = true;
  }
}

// Only raises the damage part's flag; nothing is mended in this call, and the tuning record is not
// involved.
void VEKO_VehicleUpgrade_CustomizationManager::Repair() {
  VEKO_CarController* car = CarController();
  if (VEKO_Damage* damage = car ? car->Damage() : nullptr) damage->repairNow = true;
}
