#include "vehicle/Upgrades/VEKO_VehicleUpgrade_Engine.h"

#include "engine/math/Mathf.h"
#include "vehicle/Vehicle/VEKO_CarController.h"
#include "vehicle/Vehicle/VEKO_Engine.h"

CD_REGISTER(VEKO_VehicleUpgrade_Engine)

void VEKO_VehicleUpgrade_Engine::Initialize() {
  VEKO_CarController* car = CarController();
  VEKO_Engine* engine = car ? car->Engine() : nullptr;
  if (!engine) return;
  if (!stockTorque_) stockTorque_ = engine->maximumTorqueAsNM;
  float stock = *stockTorque_;
  float share = engine::Mathf::Clamp01(static_cast<float>(engineLevel) / 5.0f);
  engine->maximumTorqueAsNM = stock + share * (stock * efficiency - stock);
}
