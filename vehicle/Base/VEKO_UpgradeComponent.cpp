/*
 * Passes loadout, save, load and refresh requests from an upgrade part to the customizer of its
 * car. The customizer is looked up on each call; without one an error is logged and the request
 * ends there.
 */
#include "vehicle/Base/VEKO_UpgradeComponent.h"

#include "engine/core/Log.h"
#include "vehicle/Customization/VEKO_CustomizationLoadout.h"
#include "vehicle/Customization/VEKO_Customizer.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

CD_REGISTER(VEKO_UpgradeComponent)

VEKO_Customizer* VEKO_UpgradeComponent::CustomizerOrError() {
  VEKO_CarController* car = CarController();
  VEKO_Customizer* customizer = car ? car->Customizer() : nullptr;
  if (!customizer) {
    // Without a car the topmost object above this part supplies the name, so the log line still
    // tells which object is affected.
    std::string root = car ? car->sceneObject().name() : sceneObject().root()->name();
    engine::Log::ErrorText("Customizer component couldn't found on the " + root + "!");
  }
  return customizer;
}

VEKO_CustomizationLoadout* VEKO_UpgradeComponent::Loadout() {
  VEKO_Customizer* c = CustomizerOrError();
  return c ? c->GetLoadout() : nullptr;
}

void VEKO_UpgradeComponent::Save() {
  if (VEKO_Customizer* c = CustomizerOrError()) c->Save();
}

void VEKO_UpgradeComponent::Load() {
  if (VEKO_Customizer* c = CustomizerOrError()) c->Load();
}

void VEKO_UpgradeComponent::Refresh(engine::Component* component) {
  if (VEKO_Customizer* c = CustomizerOrError()) c->GetLoadout()->UpdateLoadout(component);
}
