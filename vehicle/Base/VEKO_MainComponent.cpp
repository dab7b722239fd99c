/*
 * Resolves the parts of a car on demand and remembers where they were found. A read tries the
 * address table first, then the part's handle, and searches the object tree when both come up
 * empty. The table is trusted for one value of the hub's subtree change count, so a change in the
 * tree sends the next read back to the handles. The end axles and the flag lists are worked out
 * from the axle manager's list on each call. GetAllComponents runs the accessors once and then
 * initialises what it finds below the hub.
 */
#include "vehicle/Base/VEKO_MainComponent.h"

#include "engine/physics/RigidBody.h"
#include "vehicle/Audio/VEKO_Audio.h"
#include "vehicle/Base/IVEKO_UpgradeComponent.h"
#include "vehicle/Base/VEKO_TryGetComponentInChildren.h"
#include "vehicle/Customization/VEKO_Customizer.h"
#include "vehicle/Inputs/VEKO_Input.h"
#include "vehicle/Others/VEKO_Damage.h"
#include "vehicle/Others/VEKO_Lights.h"
#include "vehicle/Others/VEKO_Lod.h"
#include "vehicle/Others/VEKO_OtherAddons.h"
#include "vehicle/Others/VEKO_Particles.h"
#include "vehicle/Settings/VEKO_Settings.h"
#include "vehicle/Vehicle/VEKO_AeroDynamics.h"
#include "vehicle/Vehicle/VEKO_Axle.h"
#include "vehicle/Vehicle/VEKO_Axles.h"
#include "vehicle/Vehicle/VEKO_CarController.h"
#include "vehicle/Vehicle/VEKO_Clutch.h"
#include "vehicle/Vehicle/VEKO_Differential.h"
#include "vehicle/Vehicle/VEKO_Engine.h"
#include "vehicle/Vehicle/VEKO_Gearbox.h"
#include "vehicle/Vehicle/VEKO_Stability.h"
#include "vehicle/Vehicle/VEKO_WheelCollider.h"

CD_REGISTER(VEKO_MainComponent)

VEKO_Settings* VEKO_MainComponent::VEKOSettings() {
  if (!settings_) settings_ = VEKO_Settings::Instance();
  return settings_;
}

// partsAt_ vouches for the whole table, so when the count has moved on, the old addresses are
// cleared before the new one goes in. With partsAt_ at 7 and a count of 8, all slots become null,
// then slot p alone is filled and the others refill as they are read.
void VEKO_MainComponent::Keep(Part p, const engine::Component& part, void* address) {
  const uint64_t now = sceneObject().subtreeChangeCount();
  if (partsAt_ != now) {
    for (void*& s : seen_) s = nullptr;
    partsAt_ = now;
  }
  // A part outside the hub's subtree is stored as null: its loss would not move this hub's count,
  // so each read of it has to go through the handle.
  seen_[p] = part.transform().IsChildOf(transform()) ? address : nullptr;
}
// A cache that reads as empty once its part is destroyed is filled again by `look`.
template <class T, class Look>
T* VEKO_MainComponent::Find(engine::Ref<T>& cache, Part p, Look look) {
  T* hit = cache.get();
  if (!hit) {
    cache.Reset(look());
    // The slot may still hold the address of the part that was lost. Forgetting makes the Keep
    // below clear the table; if the search found nothing, the table stays invalid and the next
    // read looks again.
    ForgetParts();
    hit = cache.get();
  }
  if (hit) Keep(p, *hit, hit);
  return hit;
}
template <class T>
T* VEKO_MainComponent::Find(engine::Ref<T>& cache, Part p) {
  return Find(cache, p, [this] { return VEKO_TryGetComponentInChildren::Get<T>(sceneObject()); });
}
// The car controller and the rigid body are looked up with GetComponent on the hub itself, while
// the other parts come from its direct children.
VEKO_CarController* VEKO_MainComponent::FindCarController() {
  return Find(carController_, kCarPart, [this] { return GetComponent<VEKO_CarController>(); });
}
engine::RigidBody* VEKO_MainComponent::FindRigid() {
  return Find(rigid_, kRigidPart, [this] { return GetComponent<engine::RigidBody>(); });
}
// The body of Find lives in this file, but the inline accessors in the header call it from other
// units. Each part type read through Read needs its line here, or the program does not link.
template VEKO_Engine* VEKO_MainComponent::Find(engine::Ref<VEKO_Engine>&, Part);
template VEKO_Clutch* VEKO_MainComponent::Find(engine::Ref<VEKO_Clutch>&, Part);
template VEKO_Gearbox* VEKO_MainComponent::Find(engine::Ref<VEKO_Gearbox>&, Part);
template VEKO_Differential* VEKO_MainComponent::Find(engine::Ref<VEKO_Differential>&, Part);
template VEKO_Axles* VEKO_MainComponent::Find(engine::Ref<VEKO_Axles>&, Part);
template VEKO_AeroDynamics* VEKO_MainComponent::Find(engine::Ref<VEKO_AeroDynamics>&, Part);
template VEKO_Input* VEKO_MainComponent::Find(engine::Ref<VEKO_Input>&, Part);
template VEKO_Audio* VEKO_MainComponent::Find(engine::Ref<VEKO_Audio>&, Part);
template VEKO_Lights* VEKO_MainComponent::Find(engine::Ref<VEKO_Lights>&, Part);
template VEKO_Stability* VEKO_MainComponent::Find(engine::Ref<VEKO_Stability>&, Part);
template VEKO_Damage* VEKO_MainComponent::Find(engine::Ref<VEKO_Damage>&, Part);
template VEKO_Particles* VEKO_MainComponent::Find(engine::Ref<VEKO_Particles>&, Part);
template VEKO_Customizer* VEKO_MainComponent::Find(engine::Ref<VEKO_Customizer>&, Part);
template VEKO_Lod* VEKO_MainComponent::Find(engine::Ref<VEKO_Lod>&, Part);
template VEKO_OtherAddons* VEKO_MainComponent::Find(engine::Ref<VEKO_OtherAddons>&, Part);

const VEKO_MainComponent::WheelList& VEKO_MainComponent::AllWheelColliders() {
  // Only an empty list starts a search. A list that has been filled is returned as it is, so
  // wheels added later show up once an empty list has been set.
  if (allWheelColliders_.empty()) {
    for (VEKO_WheelCollider* w : GetComponentsInChildren<VEKO_WheelCollider>(true)) allWheelColliders_.emplace_back(w);
  }
  return allWheelColliders_;
}

VEKO_Axle* VEKO_MainComponent::ChooseEndAxle(const AxleList& list, bool front) {
  VEKO_Axle* best = nullptr;
  float bestZ = 0;
  for (const auto& ref : list) {
    VEKO_Axle* axle = ref.get();
    if (!axle) continue;
    VEKO_WheelCollider* left = axle->leftWheelCollider.get();
    // An axle without a left wheel cannot be placed along the car; it is passed over.
    if (!left) continue;
    float z = left->transform().localPosition().z;
    // The test on best lets the first placed axle win whatever its sign, as bestZ starts at 0 and
    // a car may have all its wheels on one side of that. With left wheels at z 1.4, -1.3 and 1.4,
    // the front choice is the third axle, because equals replace, and the rear choice is the
    // second.
    if (!best || (front ? z >= bestZ : z <= bestZ)) {
      best = axle;
      bestZ = z;
    }
  }
  return best;
}

VEKO_Axle* VEKO_MainComponent::FrontAxle() {
  VEKO_Axles* manager = AxleManager();
  // One axle cannot be both ends of a car, so the answer is null; the handle from an earlier
  // choice is left untouched on this path.
  if (!manager || manager->Axles().size() < 2) return nullptr;
  // Asked every frame: the handle is set again only when the choice changes.
  VEKO_Axle* chosen = ChooseEndAxle(manager->Axles(), true);
  KeepFrontAxle(chosen);
  return chosen;
}

void VEKO_MainComponent::KeepFrontAxle(VEKO_Axle* chosen) {
  if (axleFront_.get() != chosen) axleFront_.Reset(chosen);
}

VEKO_Axle* VEKO_MainComponent::RearAxle() {
  VEKO_Axles* manager = AxleManager();
  if (!manager || manager->Axles().size() < 2) return nullptr;
  // Asked every frame: the handle is set again only when the choice changes.
  VEKO_Axle* chosen = ChooseEndAxle(manager->Axles(), false);
  if (axleRear_.get() != chosen) axleRear_.Reset(chosen);
  return chosen;
}

// The flag is a pointer to a bool member of the axle, so one routine serves the four lists.
// Without a manager, or with no axles in it, the list keeps its last contents and is not emptied.
VEKO_MainComponent::AxleList& VEKO_MainComponent::RefillAxles(AxleList& list, bool VEKO_Axle::*flag) {
  VEKO_Axles* manager = AxleManager();
  if (!manager) return list;
  const AxleList& all = manager->Axles();
  if (all.empty()) return list;
  // Filled several times a frame: a list that already holds the same axles in order is kept as it is.
  size_t matched = 0;
  bool same = true;
  for (const auto& ref : all)
    if (VEKO_Axle* axle = ref.get(); axle && axle->*flag) {
      if (matched >= list.size() || list[matched].get() != axle) {
        same = false;
        break;
      }
      ++matched;
    }
  // The length has to match as well. If the list holds A and B and only A still has its flag, the
  // loop ends with same true and matched at 1 against a size of 2, and the list is rebuilt.
  if (same && matched == list.size()) return list;
  list.clear();
  for (const auto& ref : all)
    if (VEKO_Axle* axle = ref.get(); axle && axle->*flag) list.push_back(ref);
  return list;
}

VEKO_MainComponent::AxleList& VEKO_MainComponent::PoweredAxles() {
  return RefillAxles(poweredAxles_, &VEKO_Axle::isPower);
}
VEKO_MainComponent::AxleList& VEKO_MainComponent::BrakedAxles() {
  return RefillAxles(brakedAxles_, &VEKO_Axle::isBrake);
}
VEKO_MainComponent::AxleList& VEKO_MainComponent::SteeredAxles() {
  return RefillAxles(steeredAxles_, &VEKO_Axle::isSteer);
}
VEKO_MainComponent::AxleList& VEKO_MainComponent::HandbrakedAxles() {
  return RefillAxles(handbrakedAxles_, &VEKO_Axle::isHandbrake);
}

// Each part setter below must forget the table after changing its handle: the tree has not
// changed, so the old address would otherwise still be served. Setting null makes the next read
// search for the part.
void VEKO_MainComponent::CarController(VEKO_CarController* v) {
  carController_.Reset(v);
  ForgetParts();
}
void VEKO_MainComponent::Engine(VEKO_Engine* v) {
  engine_.Reset(v);
  ForgetParts();
}
void VEKO_MainComponent::Clutch(VEKO_Clutch* v) {
  clutch_.Reset(v);
  ForgetParts();
}
void VEKO_MainComponent::Gearbox(VEKO_Gearbox* v) {
  gearbox_.Reset(v);
  ForgetParts();
}
void VEKO_MainComponent::Differential(VEKO_Differential* v) {
  differential_.Reset(v);
  ForgetParts();
}
void VEKO_MainComponent::AxleManager(VEKO_Axles* v) {
  axles_.Reset(v);
  ForgetParts();
}
void VEKO_MainComponent::AeroDynamics(VEKO_AeroDynamics* v) {
  aero_.Reset(v);
  ForgetParts();
}
void VEKO_MainComponent::Inputs(VEKO_Input* v) {
  inputs_.Reset(v);
  ForgetParts();
}
void VEKO_MainComponent::Audio(VEKO_Audio* v) {
  audio_.Reset(v);
  ForgetParts();
}
void VEKO_MainComponent::Lights(VEKO_Lights* v) {
  lights_.Reset(v);
  ForgetParts();
}
void VEKO_MainComponent::Stability(VEKO_Stability* v) {
  stability_.Reset(v);
  ForgetParts();
}
void VEKO_MainComponent::Damage(VEKO_Damage* v) {
  damage_.Reset(v);
  ForgetParts();
}
void VEKO_MainComponent::Particles(VEKO_Particles* v) {
  particles_.Reset(v);
  ForgetParts();
}
void VEKO_MainComponent::Customizer(VEKO_Customizer* v) {
  customizer_.Reset(v);
  ForgetParts();
}
void VEKO_MainComponent::LOD(VEKO_Lod* v) {
  lod_.Reset(v);
  ForgetParts();
}
void VEKO_MainComponent::OtherAddonsManager(VEKO_OtherAddons* v) {
  otherAddons_.Reset(v);
  ForgetParts();
}
// Wheels are not in the address table, so there is nothing to forget here.
void VEKO_MainComponent::AllWheelColliders(WheelList v) { allWheelColliders_ = std::move(v); }

void VEKO_MainComponent::GetAllComponents() {
  // When the hub is itself the car controller, it is its own answer; otherwise the cast gives null
  // and the call below looks for one on the same object.
  carController_.Reset(dynamic_cast<VEKO_CarController*>(this));
  ForgetParts();
  CarController();
  Rigid();
  Engine();
  Clutch();
  Gearbox();
  Differential();
  AxleManager();
  FrontAxle();
  RearAxle();
  AllWheelColliders();
  AeroDynamics();
  Inputs();
  Audio();
  Lights();
  Stability();
  Damage();
  Particles();
  Customizer();
  LOD();
  OtherAddonsManager();
  PoweredAxles();
  BrakedAxles();
  SteeredAxles();
  HandbrakedAxles();

  // Both lists are complete before the first Initialize runs, so a part that an Initialize adds is
  // not reached by this pass. Upgrade parts come second and can count on the ordinary ones having
  // been initialised.
  components_ = GetComponentsInChildren<IVEKO_Component>(true);
  upgradeComponents_ = GetComponentsInChildren<IVEKO_UpgradeComponent>(true);
  for (IVEKO_Component* c : components_) c->Initialize(CarController());
  for (IVEKO_UpgradeComponent* u : upgradeComponents_) u->Initialize(CarController());
}

void VEKO_MainComponent::ResetVehicle() {
  // The values live in the derived car controller; on a hub of another type the reset does
  // nothing.
  VEKO_CarController* c = dynamic_cast<VEKO_CarController*>(this);
  if (!c) return;
  c->engineRPM = 0;
  c->currentGear = 0;
  c->speed = 0;
  c->wheelRPM2Speed = 0;
  c->tractionWheelRPM2EngineRPM = 0;
  c->targetWheelSpeedForCurrentGear = 0;
  c->maximumSpeed = 0;
  c->producedEngineTorque = c->producedGearboxTorque = c->producedDifferentialTorque = 0;
  c->steerAngle = 0;
  c->currentGearRatio = c->lastGearRatio = c->differentialRatio = 1;
  // Direction rests at 1, not 0, because the camera multiplies the car's forward vector by it and
  // a zero would leave nothing to look along.
  c->direction = 1;
  c->engineStarting = c->engineRunning = c->shiftingNow = c->NGearNow = c->reversingNow = false;
  c->fuelInput_V = c->throttleInput_V = c->brakeInput_V = c->steerInput_V = 0;
  c->handbrakeInput_V = c->clutchInput_V = c->gearInput_V = c->nosInput_V = 0;
  c->throttleInput_P = c->brakeInput_P = c->steerInput_P = c->handbrakeInput_P = c->clutchInput_P = 0;
  c->nosInput_P = 0;
  c->lowBeamLights = c->highBeamLights = c->indicatorsLeftLights = c->indicatorsRightLights = false;
  c->indicatorsAllLights = false;
}
