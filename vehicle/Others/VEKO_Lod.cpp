/*
 * Each frame Update picks a level, by distance or by a force flag, and LODLevelChanged turns it
 * into on and off switches for the car's parts. Those parts are reached through references that
 * AttachToCarController collects, so a level has an effect only after the car is attached. A
 * measured level is applied only when it differs from the previous frame's.
 */
#include "vehicle/Others/VEKO_Lod.h"

#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/render/Camera.h"
#include "vehicle/Audio/VEKO_Audio.h"
#include "vehicle/Manager/VEKO_SceneManager.h"
#include "vehicle/Others/VEKO_Damage.h"
#include "vehicle/Others/VEKO_Lights.h"
#include "vehicle/Others/VEKO_OtherAddons.h"
#include "vehicle/Others/VEKO_Particles.h"
#include "vehicle/Others/VEKO_WheelBlur.h"
#include "vehicle/Vehicle/VEKO_AeroDynamics.h"
#include "vehicle/Vehicle/VEKO_CarController.h"
#include "vehicle/Vehicle/VEKO_Stability.h"
#include "vehicle/Vehicle/VEKO_WheelCollider.h"

CD_REGISTER(VEKO_Lod)

float VEKO_Lod::LODFactor() const { return engine::Mathf::Clamp01((lodFactor - 0.1f) / 0.9f) + 0.5f; }

// The default lodFactor of 0.8 gives a factor of about 1.28, so the bands end near 64, 77 and 96
// m.
int VEKO_Lod::GetLODLevel() {
  VEKO_SceneManager* registry = VEKOSceneManager();
  engine::Camera* camera = registry ? registry->activeMainCamera.get() : nullptr;
  // Without a camera there is no distance to judge, so everything stays on.
  if (!camera) return 0;
  const float d = (transform().position() - camera->transform().position()).magnitude();
  const float f = LODFactor();
  if (d < kBand0 * f) return 0;
  if (d < kBand1 * f) return 1;
  if (d < kBand2 * f) return 2;
  return 3;
}

void VEKO_Lod::LODLevelChanged() {
  if (currentLODLevel < 0 || currentLODLevel > 3) return;
  const bool full = currentLODLevel == 0;
  // Sound outlasts the other parts by one band: level 1 keeps only the audio, and levels 2 and 3
  // both switch everything off.
  const bool sound = currentLODLevel <= 1;
  for (auto& ref : cachedWheels)
    if (VEKO_WheelCollider* w = ref.get()) {
      w->alignWheels = full;
      w->drawSkid = full;
    }
  if (auto* c = cachedLights.get()) c->SetEnabled(full);
  if (auto* c = cachedAudio.get()) c->SetEnabled(sound);
  if (auto* c = cachedAero.get()) c->SetEnabled(full);
  if (auto* c = cachedStability.get()) c->SetEnabled(full);
  if (auto* c = cachedDamage.get()) c->SetEnabled(full);
  if (auto* c = cachedParticles.get()) c->SetEnabled(full);
  if (auto* c = cachedWheelBlur.get()) c->SetEnabled(full);
}

void VEKO_Lod::Reload() {
  currentLODLevel = previousLODLevel = 0;
  LODLevelChanged();
}

void VEKO_Lod::AttachToCarController() {
  VEKO_Component::AttachToCarController();
  currentLODLevel = previousLODLevel = 0;
  VEKO_CarController* car = CarController();
  if (!car) return;
  cachedWheels.assign(car->AllWheelColliders().begin(), car->AllWheelColliders().end());
  cachedLights.Reset(car->Lights());
  cachedAudio.Reset(car->Audio());
  cachedAero.Reset(car->AeroDynamics());
  cachedStability.Reset(car->Stability());
  cachedDamage.Reset(car->Damage());
  cachedParticles.Reset(car->Particles());
  // The wheel blur belongs to the add-on container, which a car may lack.
  if (VEKO_OtherAddons* addons = car->OtherAddonsManager()) cachedWheelBlur.Reset(addons->WheelBlur());
}

void VEKO_Lod::ReloadOnEnable() {
  VEKO_Component::ReloadOnEnable();
  LODLevelChanged();
}

void VEKO_Lod::Update() {
  // A forced level is applied again on each frame, not just on a change.
  if (forceToFirstLevel) {
    currentLODLevel = 0;
    LODLevelChanged();
  } else if (forceToLatestLevel) {
    currentLODLevel = 2;
    LODLevelChanged();
  } else {
    currentLODLevel = GetLODLevel();
  }
  if (currentLODLevel != previousLODLevel) LODLevelChanged();
  previousLODLevel = currentLODLevel;
}
