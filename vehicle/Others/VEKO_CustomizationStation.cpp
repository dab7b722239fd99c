/*
 * Shows the customization panel of the UI manager when a collider belonging to a car with a
 * customizer enters; a missing manager is logged, while a missing panel is passed over silently.
 */
#include "vehicle/Others/VEKO_CustomizationStation.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "vehicle/UI/VEKO_UIManager.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

CD_REGISTER(VEKO_CustomizationStation)

void VEKO_CustomizationStation::OnTriggerEnter(engine::Collider& other) {
  VEKO_CarController* car = other.GetComponentInParent<VEKO_CarController>();
  if (!car || !car->Customizer()) return;
  VEKO_UIManager* ui = VEKO_UIManager::Instance();
  if (!ui) {
    engine::Log::ErrorText("VEKO_UIManager couldn't be found in the scene.");
    return;
  }
  if (engine::SceneObject* panel = ui->customization.get()) panel->SetActive(true);
}
