/*
 * Keeps a dropdown in step with a car's transmission type in both directions. Awake subscribes to
 * the vehicle-change event, whose callback stores the new car and calls Refresh to show its mode.
 * GetGearbox goes the other way and writes the chosen mode into the active player vehicle's
 * gearbox.
 */
#include "vehicle/UI/VEKO_UI_SetGearbox.h"

#include "vehicle/Event/VEKO_Events.h"
#include "vehicle/Manager/VEKO_SceneManager.h"
#include "vehicle/Vehicle/VEKO_CarController.h"
#include "vehicle/Vehicle/VEKO_Gearbox.h"

CD_REGISTER(VEKO_UI_SetGearbox)

using TT = VEKO_Gearbox::TransmissionType;

void VEKO_UI_SetGearbox::Awake() {
  if (!dropdown) dropdown.Reset(GetComponent<engine::Dropdown>());
  // The callback holds a Ref and tests it on each call, instead of relying on a raw this pointer.
  engine::Ref<VEKO_UI_SetGearbox> self(this);
  subscription_ = VEKO_Events::OnVehicleChangedToVehicle.Subscribe([self](VEKO_CarController* car) {
    if (auto* w = self.get()) {
      w->carController.Reset(car);
      w->Refresh();
    }
  });
}

void VEKO_UI_SetGearbox::OnDestroy() { VEKO_Events::OnVehicleChangedToVehicle.Unsubscribe(subscription_); }

void VEKO_UI_SetGearbox::Refresh() {
  VEKO_CarController* car = carController.get();
  // The event's car comes first; the scene manager's player vehicle fills in while that reference
  // is null.
  if (!car) {
    VEKO_SceneManager* registry = VEKSceneManager();
    car = registry ? registry->activePlayerVehicle.get() : nullptr;
  }
  VEKO_Gearbox* g = car ? car->Gearbox() : nullptr;
  engine::Dropdown* d = dropdown.get();
  if (!g || !d) return;
  d->SetValueWithoutNotify(g->transmissionType == TT::Automatic        ? 0
                           : g->transmissionType == TT::Automatic_DNRP ? 1
                                                                       : 2);
}

void VEKO_UI_SetGearbox::GetGearbox(int index) {
  VEKO_SceneManager* registry = VEKSceneManager();
  VEKO_CarController* car = registry ? registry->activePlayerVehicle.get() : nullptr;
  VEKO_Gearbox* g = car ? car->Gearbox() : nullptr;
  if (!g) return;
  switch (index) {
    case 0: g->transmissionType = TT::Automatic; break;
    case 1: g->transmissionType = TT::Automatic_DNRP; break;
    case 2: g->transmissionType = TT::Manual; break;
    // An index outside 0 to 2, such as 3, leaves the transmission as it was.
    default: break;
  }
}
