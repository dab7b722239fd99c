/*
 * Sends a click to the input manager as the command for buttonType, then refreshes the button's
 * lamp from the active player car. The lamp is also refreshed on enabling and whenever the
 * vehicle-changed event fires, and that subscription lasts from OnEnable to OnDisable. Detaching a
 * trailer goes straight to the car's trailer attacher, not through the input manager.
 */
#include "vehicle/UI/VEKO_UI_DashboardButton.h"

#include "vehicle/Event/VEKO_Events.h"
#include "vehicle/Inputs/VEKO_InputManager.h"
#include "vehicle/Manager/VEKO_SceneManager.h"
#include "vehicle/Others/VEKO_Lights.h"
#include "vehicle/Others/VEKO_OtherAddons.h"
#include "vehicle/Others/VEKO_TrailerAttacher.h"
#include "vehicle/Others/VEKO_TruckTrailer.h"
#include "vehicle/Vehicle/VEKO_CarController.h"
#include "vehicle/Vehicle/VEKO_Stability.h"

CD_REGISTER(VEKO_UI_DashboardButton)

using BT = VEKO_UI_DashboardButton::ButtonType;
using TT = VEKO_Gearbox::TransmissionType;
using DG = VEKO_Gearbox::SemiAutomaticDNRPGear;

void VEKO_UI_DashboardButton::OnEnable() {
  engine::Ref<VEKO_UI_DashboardButton> self(this);
  // The callback checks a Ref to the button on each call, so it does nothing once that reference
  // is empty.
  vehicleChanged_ = VEKO_Events::OnVehicleChanged.Subscribe([self]() {
    if (auto* b = self.get()) b->CheckImage();
  });
  // Car changes made while the button was disabled were not received, so the lamp is brought up to
  // date at once.
  CheckImage();
}

void VEKO_UI_DashboardButton::OnDisable() {
  VEKO_Events::OnVehicleChanged.Unsubscribe(vehicleChanged_);
  vehicleChanged_ = 0;
}

void VEKO_UI_DashboardButton::OnPointerClick(engine::PointerEventData&) {
  VEKO_InputManager* m = VEKO_InputManager::Instance();
  // Without an input manager the command is skipped, but the trailer step and the lamp refresh
  // still run.
  if (m) {
    switch (buttonType) {
      case BT::StartEngine: m->StartEngine(); break;
      case BT::StopEngine: m->StopEngine(); break;
      case BT::ABS: m->ABS(); break;
      case BT::ESP: m->ESP(); break;
      case BT::TCS: m->TCS(); break;
      case BT::Headlights: m->LowBeamHeadlights(); break;
      case BT::LeftIndicator: m->IndicatorLeftlights(); break;
      case BT::RightIndicator: m->IndicatorRightlights(); break;
      case BT::GearUp: m->GearShiftUp(); break;
      case BT::GearDown: m->GearShiftDown(); break;
      case BT::HazardLights: m->Indicatorlights(); break;
      case BT::ChangeCamera: m->ChangeCamera(); break;
      case BT::SteeringHelper: m->SteeringHelper(); break;
      case BT::TractionHelper: m->TractionHelper(); break;
      case BT::AngularDragHelper: m->AngularDragHelper(); break;
      // Both button types request plain automatic; only GearToggleAutomatic also has a lamp case
      // in CheckImage.
      case BT::GearToggle:
      case BT::GearToggleAutomatic: m->ToggleGear(TT::Automatic); break;
      case BT::AutomaticGear_D: m->AutomaticGear(DG::D); break;
      case BT::AutomaticGear_N: m->AutomaticGear(DG::N); break;
      case BT::AutomaticGear_R: m->AutomaticGear(DG::R); break;
      case BT::AutomaticGear_P: m->AutomaticGear(DG::P); break;
      case BT::GearToggleDNRP: m->ToggleGear(TT::Automatic_DNRP); break;
      case BT::GearToggleManual: m->ToggleGear(TT::Manual); break;
      case BT::Options: m->Options(); break;
      // Types without a case send no command; TrailAttachDetach is handled after the switch.
      default: break;
    }
  }
  // Detaching is the click's job; a refresh on enabling or on a car change must not drop the trailer.
  if (buttonType == BT::TrailAttachDetach) {
    VEKO_SceneManager* registry = VEKSceneManager();
    VEKO_CarController* car = registry ? registry->activePlayerVehicle.get() : nullptr;
    VEKO_OtherAddons* addons = car ? car->OtherAddonsManager() : nullptr;
    VEKO_TrailerAttacher* attacher = addons ? addons->TrailAttacher() : nullptr;
    // Each link from registry to trailer may be missing, and a null is passed down the chain, so a
    // click with nothing attached has no effect.
    if (VEKO_TruckTrailer* trailer = attacher ? attacher->attachedTrailer.get() : nullptr) trailer->DetachTrailer();
  }
  CheckImage();
}

// Refreshes this button's lamp only. Without a lamp or a player car it returns, and the lamp keeps
// its last state.
void VEKO_UI_DashboardButton::CheckImage() {
  engine::SceneObject* lamp = imageOn.get();
  VEKO_SceneManager* registry = VEKSceneManager();
  VEKO_CarController* car = registry ? registry->activePlayerVehicle.get() : nullptr;
  if (!lamp || !car) return;
  // Switches the lamp only on a real change, which makes repeated refreshes cheap.
  auto show = [lamp](bool on) {
    if (lamp->activeSelf() != on) lamp->SetActive(on);
  };
  VEKO_Stability* st = car->Stability();
  VEKO_Gearbox* g = car->Gearbox();
  switch (buttonType) {
    // This reads the ABS setting itself, whereas the dashboard icon in VEKO_UIManager reads
    // ABSEngaged. ESP and TCS differ in the same way.
    case BT::ABS:
      // A car without the stability part leaves the lamp unchanged instead of turning it off.
      if (st) show(st->ABS);
      break;
    case BT::ESP:
      if (st) show(st->ESP);
      break;
    case BT::TCS:
      if (st) show(st->TCS);
      break;
    case BT::Headlights:
      if (VEKO_Lights* l = car->Lights()) show(l->lowBeamHeadlights);
      break;
    case BT::SteeringHelper:
      if (st) show(st->steeringHelper);
      break;
    case BT::TractionHelper:
      if (st) show(st->tractionHelper);
      break;
    case BT::AngularDragHelper:
      if (st) show(st->angularDragHelper);
      break;
    // The three transmission lamps compare the same field with different types, so a given gearbox
    // state matches one of them at most.
    case BT::GearToggleAutomatic:
      if (g) show(g->transmissionType == TT::Automatic);
      break;
    case BT::GearToggleDNRP:
      if (g) show(g->transmissionType == TT::Automatic_DNRP);
      break;
    case BT::GearToggleManual:
      if (g) show(g->transmissionType == TT::Manual);
      break;
    // The remaining types, such as the engine and camera buttons, never touch the lamp here.
    default: break;
  }
}
