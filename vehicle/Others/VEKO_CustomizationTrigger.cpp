/*
 * Starts customization for an entering car, switches the trigger object off and remembers the car,
 * so that Update can switch the object on again once that car has left.
 */
#include "vehicle/Others/VEKO_CustomizationTrigger.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "vehicle/Demo/VEKO_CustomizationDemo.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

CD_REGISTER(VEKO_CustomizationTrigger)

void VEKO_CustomizationTrigger::OnTriggerEnter(engine::Collider& other) {
  VEKO_CarController* car = other.GetComponentInParent<VEKO_CarController>();
  if (!car || !car->Customizer()) return;
  VEKO_CustomizationDemo* demo = VEKO_CustomizationDemo::Instance();
  if (!demo) {
    engine::Log::ErrorText("VEKO_CustomizationDemo couldn't be found in the scene.");
    return;
  }
  demo->EnableCustomization(car);
  if (engine::SceneObject* t = trigger.get()) t->SetActive(false);
  customizingVehicle.Reset(car);
}

void VEKO_CustomizationTrigger::Update() {
  VEKO_CarController* car = customizingVehicle.get();
  engine::SceneObject* t = trigger.get();
  // Nothing to re-arm unless a car is remembered and the trigger object is off.
  if (!car || !t || t->activeSelf()) return;
  // The distance is taken from this component's own object, not from the trigger object, which may
  // sit elsewhere.
  if ((transform().position() - car->transform().position()).magnitude() >= kRearmDistance) {
    t->SetActive(true);
    customizingVehicle.Reset();
  }
}
