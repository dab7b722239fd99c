#include "vehicle/Others/VEKO_Damage.h"

#include "engine/physics/Collision.h"
#include "vehicle/Vehicle/VEKO_CarController.h"
#include "vehicle/Vehicle/VEKO_WheelCollider.h"

CD_REGISTER(VEKO_Damage)

void VEKO_Damage::OnCollision(const engine::Collision& collision) {
  if (collision.contacts.empty()) return;
  lastContactPoint = collision.contacts[0].point;
  lastImpulse = collision.impulse.magnitude();
  repaired = false;
}

void VEKO_Damage::Update() {
  if (!repairNow || repaired) return;
  Repair();
  repairNow = false;
}

void VEKO_Damage::Repair() {
  if (VEKO_CarController* car = CarController())
    for (const auto& w : car->AllWheelColliders())
      if (VEKO_WheelCollider* wheel = w.get()) wheel->Inflate();
  repaired = true;
}
