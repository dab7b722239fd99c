/*
 * Ties a vehicle part to its car by finding the hub above it, storing that hub in a handle and
 * filing the part in the hub's slot for its kind. Two routes lead to the filing: the first read of
 * the hub, which Awake triggers, and an explicit Initialize from outside. Both end in a chain of
 * type tests that picks the slot, and a similar chain picks the reload step when a part is
 * switched on or off. A part that ends up without a hub is logged and disabled, apart from a few
 * kinds that may live outside a car.
 */
#include "vehicle/Base/VEKO_Component.h"

#include <algorithm>
#include <typeinfo>

#include "engine/core/Log.h"
#include "vehicle/AI/VEKO_AI.h"
#include "vehicle/Audio/VEKO_Audio.h"
#include "vehicle/Camera/VEKO_Exterior_Cameras.h"
#include "vehicle/Customization/VEKO_Customizer.h"
#include "vehicle/Inputs/VEKO_Input.h"
#include "vehicle/Manager/VEKO_SceneManager.h"
#include "vehicle/Others/VEKO_BodyTilt.h"
#include "vehicle/Others/VEKO_Damage.h"
#include "vehicle/Others/VEKO_Exhausts.h"
#include "vehicle/Others/VEKO_FuelTank.h"
#include "vehicle/Others/VEKO_Light.h"
#include "vehicle/Others/VEKO_Lights.h"
#include "vehicle/Others/VEKO_Limiter.h"
#include "vehicle/Others/VEKO_Lod.h"
#include "vehicle/Others/VEKO_Nos.h"
#include "vehicle/Others/VEKO_OtherAddons.h"
#include "vehicle/Others/VEKO_Particles.h"
#include "vehicle/Others/VEKO_PoliceLights.h"
#include "vehicle/Others/VEKO_Recorder.h"
#include "vehicle/Others/VEKO_TrailerAttacher.h"
#include "vehicle/Others/VEKO_Visual_Dashboard.h"
#include "vehicle/Others/VEKO_WheelBlur.h"
#include "vehicle/Others/VEKO_WheelSlipParticles.h"
#include "vehicle/Settings/VEKO_GroundMaterials.h"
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

CD_REGISTER(VEKO_Component)

VEKO_Settings* VEKO_Component::VEKOSettings() {
  // A null result is not remembered, so the next call asks again; once found, the pointer is kept
  // for the life of this part.
  if (!settings_) settings_ = VEKO_Settings::Instance();
  return settings_;
}

// Reached from the inline getter only while the cached pointer is null, so a failed lookup is
// tried again on the next read.
VEKO_GroundMaterials* VEKO_Component::FindGroundMaterials() {
  groundMaterials_ = VEKO_GroundMaterials::Instance();
  return groundMaterials_;
}

VEKO_SceneManager* VEKO_Component::VEKOSceneManager() {
  // Held through a handle rather than a raw pointer, so an emptied handle leads to a new lookup.
  if (!sceneManager_) sceneManager_.Reset(VEKO_SceneManager::Instance());
  return sceneManager_.get();
}

// Runs only when the handle holds no live hub. A failed search stores nothing and logs nothing, so
// each later read walks up the parents again until a hub turns up.
VEKO_CarController* VEKO_Component::FindCarController() {
  if (VEKO_CarController* found = GetComponentInParent<VEKO_CarController>(true)) {
    // Set before registering: a CarController() call made during the filing then answers from the
    // handle instead of searching and registering a second time.
    carController_.Reset(found);
    Register(found, this);
  }
  return carController_.get();
}

// Stores the hub without filing this part in any slot. Later reads find the handle set and do not
// register either, so a caller that needs the slot filled must use Initialize or Register.
void VEKO_Component::CarController(VEKO_CarController* car) { carController_.Reset(car); }

std::string VEKO_Component::DisplayName() const { return sceneObject().name() + " (" + TypeName() + ")"; }

// A null `car` empties the handle, so the CarController() read below falls back to the search
// through the parents. If that finds nothing too, Register gets null and disables this part.
void VEKO_Component::Initialize(VEKO_CarController* car) {
  carController_.Reset(car);
  Register(CarController(), this);
}

// Switching on and switching off run the same reload step. A part that overrides either hook loses
// that step unless it calls the base version.
void VEKO_Component::ReloadOnEnable() { CheckOnEnableDisable(); }
void VEKO_Component::ReloadOnDisable() { CheckOnEnableDisable(); }
void VEKO_Component::StartComponent() {}

void VEKO_Component::AttachToCarController() {
  // This read does the real work: a hub found here has already had this part registered with it.
  if (CarController()) return;
  // These may sit outside a car of this package (on a trailer, on a prop, on a police car driven by the
  // traffic package); only the exact types are spared.
  if (typeid(*this) == typeid(VEKO_TrailerAttacher) || typeid(*this) == typeid(VEKO_WheelSlipParticles) ||
      typeid(*this) == typeid(VEKO_PoliceLights))
    return;
  engine::Log::ErrorText("Couldn't found VEKO_CarController in parent, this component named " + sceneObject().name() +
                         " is disabled!");
  SetEnabled(false);
}

namespace {

// Gives null when the part is of another kind, which is what moves the chains below to their next
// test. The cast needs the complete type, hence the include of every part's header above.
template <class T>
T* As(VEKO_Component* c) {
  return dynamic_cast<T*>(c);
}

}  // namespace

void VEKO_Component::Register(VEKO_CarController* car, VEKO_Component* component) {
  if (!car) {
    std::string text = component ? component->DisplayName() : std::string("null");
    engine::Log::ErrorText("This component named " + text +
                           " is missing VEKO_CarController on parent. Be sure this component is child object of "
                           "the VEKO_CarController!");
    SetEnabled(false);
    return;
  }
  // The handle is filled before the slot is chosen, so a part that is switched off below for want
  // of a container or manager still knows its car.
  carController_.Reset(car);
  if (!component) return;

  // Add-ons live in the container's slots; without a container they are switched off.
  auto addon = [&](auto assign) {
    // A part switched off here is not filed later by reading CarController(), since its handle is
    // already set; it takes another Register call, for instance through Initialize.
    if (VEKO_OtherAddons* addons = car->OtherAddonsManager()) assign(*addons);
    else
      component->SetEnabled(false);
  };

  // The first matching test wins, and a cast also matches derived classes, so a new part that
  // derives from a listed kind must be tested before it. Wheel colliders match an empty branch and
  // take no slot here. A kind without a branch is left unfiled but enabled.
  if (auto* e = As<VEKO_Engine>(component)) car->Engine(e);
  else if (auto* c = As<VEKO_Clutch>(component))
    car->Clutch(c);
  else if (auto* g = As<VEKO_Gearbox>(component))
    car->Gearbox(g);
  else if (auto* d = As<VEKO_Differential>(component))
    car->Differential(d);
  else if (auto* am = As<VEKO_Axles>(component))
    car->AxleManager(am);
  else if (auto* axle = As<VEKO_Axle>(component)) {
    if (VEKO_Axles* manager = car->AxleManager()) {
      auto& list = manager->Axles();
      // The same axle can arrive twice, once through the parent search in Awake and again through
      // Initialize; this check keeps it at one entry in the list.
      if (std::none_of(list.begin(), list.end(), [&](const engine::Ref<VEKO_Axle>& a) { return a.get() == axle; }))
        list.emplace_back(axle);
    } else {
      axle->SetEnabled(false);
    }
  } else if (As<VEKO_WheelCollider>(component)) {
  } else if (auto* aero = As<VEKO_AeroDynamics>(component))
    car->AeroDynamics(aero);
  else if (auto* audio = As<VEKO_Audio>(component))
    car->Audio(audio);
  else if (auto* input = As<VEKO_Input>(component))
    car->Inputs(input);
  else if (auto* lights = As<VEKO_Lights>(component))
    car->Lights(lights);
  else if (auto* light = As<VEKO_Light>(component)) {
    // Unlike an axle without its manager, a light without one is skipped and stays enabled.
    if (VEKO_Lights* manager = car->Lights()) manager->RegisterLight(light);
  } else if (auto* st = As<VEKO_Stability>(component))
    car->Stability(st);
  else if (auto* dmg = As<VEKO_Damage>(component))
    car->Damage(dmg);
  else if (auto* p = As<VEKO_Particles>(component))
    car->Particles(p);
  else if (auto* cz = As<VEKO_Customizer>(component))
    car->Customizer(cz);
  else if (auto* lod = As<VEKO_Lod>(component))
    car->LOD(lod);
  else if (auto* rec = As<VEKO_Recorder>(component))
    addon([&](VEKO_OtherAddons& o) { o.recorder_.Reset(rec); });
  else if (auto* oa = As<VEKO_OtherAddons>(component))
    car->OtherAddonsManager(oa);
  else if (auto* ex = As<VEKO_Exhausts>(component))
    addon([&](VEKO_OtherAddons& o) { o.exhausts_.Reset(ex); });
  else if (auto* lim = As<VEKO_Limiter>(component))
    addon([&](VEKO_OtherAddons& o) { o.limiter_.Reset(lim); });
  else if (auto* nos = As<VEKO_Nos>(component))
    addon([&](VEKO_OtherAddons& o) { o.nos_.Reset(nos); });
  else if (auto* ta = As<VEKO_TrailerAttacher>(component))
    addon([&](VEKO_OtherAddons& o) { o.trailerAttacher_.Reset(ta); });
  else if (auto* dash = As<VEKO_Visual_Dashboard>(component))
    addon([&](VEKO_OtherAddons& o) { o.dashboard_.Reset(dash); });
  else if (auto* cams = As<VEKO_Exterior_Cameras>(component))
    addon([&](VEKO_OtherAddons& o) { o.exteriorCameras_.Reset(cams); });
  else if (auto* ai = As<VEKO_AI>(component))
    addon([&](VEKO_OtherAddons& o) { o.ai_.Reset(ai); });
  else if (auto* wb = As<VEKO_WheelBlur>(component))
    addon([&](VEKO_OtherAddons& o) { o.wheelBlur_.Reset(wb); });
  else if (auto* ft = As<VEKO_FuelTank>(component))
    addon([&](VEKO_OtherAddons& o) { o.fuelTank_.Reset(ft); });
  else if (auto* bt = As<VEKO_BodyTilt>(component))
    addon([&](VEKO_OtherAddons& o) { o.bodyTilt_.Reset(bt); });
}

// The base class has no common Reload to call, so the kind is found by casting; inputs are reset
// through ResetInputs instead. Kinds without a branch, such as VEKO_Axles, VEKO_Damage and
// VEKO_Exhausts, do nothing here. As both switch hooks lead here, each reload step must suit a
// part being switched off as well as on.
void VEKO_Component::CheckOnEnableDisable() {
  VEKO_Component* self = this;
  if (auto* e = As<VEKO_Engine>(self)) e->Reload();
  else if (auto* c = As<VEKO_Clutch>(self))
    c->Reload();
  else if (auto* g = As<VEKO_Gearbox>(self))
    g->Reload();
  else if (auto* d = As<VEKO_Differential>(self))
    d->Reload();
  else if (auto* axle = As<VEKO_Axle>(self))
    axle->Reload();
  else if (auto* w = As<VEKO_WheelCollider>(self))
    w->Reload();
  else if (auto* aero = As<VEKO_AeroDynamics>(self))
    aero->Reload();
  else if (auto* ai = As<VEKO_AI>(self))
    ai->Reload();
  else if (auto* audio = As<VEKO_Audio>(self))
    audio->Reload();
  else if (auto* input = As<VEKO_Input>(self))
    input->ResetInputs();
  else if (auto* light = As<VEKO_Light>(self))
    light->Reload();
  else if (auto* lights = As<VEKO_Lights>(self))
    lights->Reload();
  else if (auto* lim = As<VEKO_Limiter>(self))
    lim->Reload();
  else if (auto* nos = As<VEKO_Nos>(self))
    nos->Reload();
  else if (auto* rec = As<VEKO_Recorder>(self))
    rec->Reload();
  else if (auto* st = As<VEKO_Stability>(self))
    st->Reload();
  else if (auto* dash = As<VEKO_Visual_Dashboard>(self))
    dash->Reload();
  else if (auto* cz = As<VEKO_Customizer>(self))
    cz->Reload();
  else if (auto* wb = As<VEKO_WheelBlur>(self))
    wb->Reload();
  else if (auto* ft = As<VEKO_FuelTank>(self))
    ft->Reload();
  else if (auto* bt = As<VEKO_BodyTilt>(self))
    bt->Reload();
  else if (auto* lod = As<VEKO_Lod>(self))
    lod->Reload();
}
