/*
 * Update walks the vehicle registry and passes each active car not yet served to GiveIcon, while
 * LateUpdate places the camera over the player. Both stop when the settings are missing or icons
 * are switched off, so that one switch also halts the camera. MinimapCamera finds or makes the
 * camera on demand and keeps it for later calls.
 */
#include "city/Managers/NAVO_MinimapManager.h"

#include <algorithm>

#include "city/AI/NAVO_AI_Cop.h"
#include "city/Base/NAVO_TemplateCopy.h"
#include "city/Managers/NAVO_GameplayManager.h"
#include "city/Managers/NAVO_SceneManager.h"
#include "city/Misc/NAVO_MinimapItem.h"
#include "city/Player/NAVO_Player.h"
#include "city/Settings/NAVO_Settings.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/math/Quaternion.h"
#include "vehicle/Manager/VEKO_SceneManager.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

CD_REGISTER(NAVO_MinimapManager)

engine::Ref<NAVO_MinimapManager> NAVO_MinimapManager::instance;

namespace {
bool IconsOn() {
  NAVO_Settings* s = NAVO_Settings::Instance();
  return s && s->showMinimapIcons;
}
}  // namespace

NAVO_MinimapManager* NAVO_MinimapManager::Instance() {
  if (!instance)
    if (engine::World* w = engine::World::CurrentOrNull()) instance.Reset(w->FindObjectOfType<NAVO_MinimapManager>());
  return instance.get();
}

NAVO_Minimap_Camera* NAVO_MinimapManager::MinimapCamera() {
  if (!minimapCameraCache) minimapCameraCache.Reset(sceneObject().GetComponentInChildren<NAVO_Minimap_Camera>());
  if (minimapCameraCache) return minimapCameraCache.get();
  NAVO_Settings* s = NAVO_Settings::Instance();
  if (!s) return nullptr;
  NAVO_Minimap_Camera* cam = NAVO_CopyTemplate<NAVO_Minimap_Camera>(s->minimapCamera, sceneObject());
  if (!cam) return nullptr;
  // The copy keeps the template's object name.
  engine::Transform& t = cam->transform();
  // Centred on the manager first, then raised in world space: with the manager at y 20 and a
  // height of 100, the camera hangs at y 120.
  t.SetLocalPosition(engine::Vector3::zero());
  t.SetLocalRotation(engine::Quaternion::identity());
  t.SetPosition(t.position() + engine::Vector3::up() * height);
  // Set as a world rotation, so a tilted manager does not tilt the view.
  t.SetRotation(engine::Quaternion::Euler(90, 0, 0));
  minimapCameraCache.Reset(cam);
  return cam;
}

// The settings and the scene manager are used here without a null test. Update has already found
// both present before it calls this, and any new caller must do the same.
void NAVO_MinimapManager::GiveIcon(VEKO_CarController& car) {
  NAVO_Settings* s = NAVO_Settings::Instance();
  NAVO_GameplayManager* gm = NAVO_SceneManager::Instance()->GameplayManager();
  const NAVO_Player* player = gm ? gm->player.get() : nullptr;
  const std::string* name = &s->minimapIconForOpponentVehicle;
  // Scene objects are compared because the player and the car controller are different components
  // on one object. This test comes before the cop test, so the player's car gets the player icon
  // even if it carries a cop component.
  if (player && &player->sceneObject() == &car.sceneObject()) name = &s->minimapIconForPlayerVehicle;
  else if (car.GetComponent<NAVO_AI_Cop>())
    name = &s->minimapIconForPoliceVehicle;
  // A car counts as served even without a template, so a missing one is not asked for every frame.
  registeredVehicles.emplace_back(&car);
  NAVO_MinimapItem* item = NAVO_CopyTemplate<NAVO_MinimapItem>(*name, car.sceneObject());
  if (!item) return;
  item->SetRoot(&car.transform());
  item->transform().SetLocalPosition(engine::Vector3::zero());
  item->transform().SetLocalRotation(engine::Quaternion::identity());
}

void NAVO_MinimapManager::Update() {
  if (!IconsOn()) return;
  NAVO_SceneManager* sm = NAVO_SceneManager::Instance();
  VEKO_SceneManager* registry = sm ? sm->VEKOSceneManager() : nullptr;
  if (!registry || registry->allVehicles.empty()) return;
  // Icons are given by index: a new icon's car may register more cars while the list is walked.
  for (size_t i = 0; i < registry->allVehicles.size(); ++i) {
    VEKO_CarController* car = registry->allVehicles[i].get();
    // An inactive car is passed over without being registered, so it gets its icon in the first
    // Update that finds it active.
    if (!car || !car->sceneObject().activeInHierarchy()) continue;
    // This search through the cars already served is what limits a car to one icon.
    if (std::any_of(registeredVehicles.begin(), registeredVehicles.end(),
                    [car](const engine::Ref<VEKO_CarController>& r) { return r.get() == car; }))
      continue;
    GiveIcon(*car);
  }
}

void NAVO_MinimapManager::LateUpdate() {
  if (!IconsOn()) return;
  NAVO_Minimap_Camera* cam = MinimapCamera();
  // Rearms the message, so a camera that is lost later is reported once more.
  if (cam) cameraReported_ = false;
  if (!cam) {
    // Said once until a camera turns up, not every frame.
    if (cameraReported_) return;
    cameraReported_ = true;
    engine::Log::Error(
        "Minimap camera is not selected on the {}! Please select the minimap camera if you're going to use it...",
        sceneObject().name());
    return;
  }
  NAVO_SceneManager* sm = NAVO_SceneManager::Instance();
  NAVO_GameplayManager* gm = sm ? sm->GameplayManager() : nullptr;
  NAVO_Player* player = gm ? gm->player.get() : nullptr;
  // Without a player the camera stays where it was last placed.
  if (!player) return;
  engine::Transform& t = cam->transform();
  const engine::Transform& car = player->transform();
  // Only the car's heading is copied: a car facing 30 degrees gives Euler(90, 30, 0), so its pitch
  // and roll on a slope do not tilt the map.
  t.SetPositionAndRotation(car.position() + engine::Vector3::up() * height,
                           engine::Quaternion::Euler(90, car.eulerAngles().y, 0));
  // Added to the pose just set. Because that pose is rebuilt from the player on each pass, the
  // offset does not build up from frame to frame.
  t.SetLocalPosition(t.localPosition() + t.rotation() * positionOffset);
}
