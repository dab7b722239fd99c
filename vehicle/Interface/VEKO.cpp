/*
 * Gives game code static calls that need no reference to any manager. Spawning instantiates a car,
 * then sends it through one shared finishing step that sets control, player registration and
 * engine state. Player, transport and camera calls look up the scene manager on each call and do
 * nothing while there is none. Calls that take a car write its flags directly or reach its
 * gearbox, damage or recorder part through null-checked steps. The class keeps no state of its
 * own, so what a call changes lives in the car, a manager or the settings record.
 */
#include "vehicle/Interface/VEKO.h"

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "vehicle/Manager/VEKO_SceneManager.h"
#include "vehicle/Manager/VEKO_SkidmarksManager.h"
#include "vehicle/Others/VEKO_Damage.h"
#include "vehicle/Others/VEKO_OtherAddons.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

namespace {

// Looked up anew on each call instead of being cached, because a scene manager may be absent or
// replaced; callers must test the result for null.
VEKO_SceneManager* Registry() { return VEKO_SceneManager::Instance(); }

}  // namespace

// Shared tail of both SpawnVEK overloads. It returns null when instantiation gave no object or
// when the copy's root has no car controller, so callers have to check the result before using the
// car.
VEKO_CarController* VEKO::FinishSpawn(engine::SceneObject* copy, bool registerAsPlayerVehicle, bool isControllable,
                                      bool isEngineRunning) {
  if (!copy) return nullptr;
  // Activation comes first, so the component lookup, the registration and the engine call below
  // work on an active object even if the template was stored inactive.
  copy->SetActive(true);
  auto* car = copy->GetComponent<VEKO_CarController>();
  if (!car) {
    engine::Log::Error("SpawnVEK: the template {} has no VEKO_CarController on its root.", copy->name());
    return nullptr;
  }
  // Set before registration because the one-argument RegisterPlayer leaves canControl alone; the
  // value requested here is therefore what the player car keeps.
  car->canControl = isControllable;
  if (registerAsPlayerVehicle)
    if (VEKO_SceneManager* r = Registry()) r->RegisterPlayer(car);
  // Both branches act, so the requested engine state replaces whatever state the copy came up
  // with.
  if (isEngineRunning) car->StartEngine();
  else
    car->KillEngine();
  return car;
}

VEKO_CarController* VEKO::SpawnVEK(const engine::ObjectTemplate& vehiclePrefab, engine::Vector3 position,
                                   engine::Quaternion rotation, bool registerAsPlayerVehicle, bool isControllable,
                                   bool isEngineRunning) {
  engine::SceneObject* copy = engine::World::Current().Instantiate(vehiclePrefab, position, rotation);
  return FinishSpawn(copy, registerAsPlayerVehicle, isControllable, isEngineRunning);
}

VEKO_CarController* VEKO::SpawnVEK(const VEKO_CarController& vehiclePrefab, engine::Vector3 position,
                                   engine::Quaternion rotation, bool registerAsPlayerVehicle, bool isControllable,
                                   bool isEngineRunning) {
  // The source car's control flag and engine state do not decide the result, since FinishSpawn
  // sets both on the copy from the arguments.
  engine::SceneObject* copy = engine::World::Current().Instantiate(vehiclePrefab.sceneObject(), position, rotation);
  return FinishSpawn(copy, registerAsPlayerVehicle, isControllable, isEngineRunning);
}

void VEKO::RegisterPlayerVehicle(VEKO_CarController* vehicle) {
  if (VEKO_SceneManager* r = Registry()) r->RegisterPlayer(vehicle);
}
void VEKO::RegisterPlayerVehicle(VEKO_CarController* vehicle, bool isControllable) {
  if (VEKO_SceneManager* r = Registry()) r->RegisterPlayer(vehicle, isControllable);
}
void VEKO::RegisterPlayerVehicle(VEKO_CarController* vehicle, bool isControllable, bool engineState) {
  if (VEKO_SceneManager* r = Registry()) r->RegisterPlayer(vehicle, isControllable, engineState);
}
void VEKO::DeRegisterPlayerVehicle() {
  if (VEKO_SceneManager* r = Registry()) r->DeRegisterPlayer();
}

// Changes just the flag: the car stays registered, and the camera target and the engine are left
// as they are.
void VEKO::SetControl(VEKO_CarController* vehicle, bool isControllable) {
  if (vehicle) vehicle->canControl = isControllable;
}

void VEKO::SetExternalControl(VEKO_CarController* vehicle, bool isExternal) {
  // External control is its own flag; writing canControl here would hand a driven car back to the player.
  if (vehicle) vehicle->externalControl = isExternal;
}

void VEKO::SetBehavior(int behaviorIndex) {
  VEKO_SceneManager::SetBehavior(behaviorIndex);
  engine::Log::InfoText("Behavior has been changed to " + std::to_string(behaviorIndex));
}

void VEKO::SetMobileController(VEKO_Settings::MobileController mobileController) {
  VEKO_Settings* settings = VEKO_Settings::Instance();
  if (!settings) {
    engine::Log::Warning("SetMobileController: settings record VEKO_Settings is missing.");
    return;
  }
  // Written to the shared settings record, so the choice applies to whoever reads that record and
  // not to a single car.
  settings->mobileController = mobileController;
  const auto& names = engine::EnumNames<VEKO_Settings::MobileController>::names();
  // The enum value doubles as an index into the name table. A negative value turns into a huge
  // size_t, fails the range test and is logged as its number, like a value past the end.
  auto i = static_cast<size_t>(mobileController);
  engine::Log::InfoText("Mobile Controller has been changed to " +
                        (i < names.size() ? names[i] : std::to_string(static_cast<int>(mobileController))));
}

void VEKO::SetEngine(VEKO_CarController* vehicle, bool engineState) {
  if (!vehicle) return;
  if (engineState) vehicle->StartEngine();
  else
    vehicle->KillEngine();
}

void VEKO::SetAutomaticGear(VEKO_CarController* vehicle, VEKO_Gearbox::TransmissionType transmissionType) {
  // A null car and a car without a gearbox both end up as a null pointer here, so either case
  // leaves everything unchanged.
  if (VEKO_Gearbox* g = vehicle ? vehicle->Gearbox() : nullptr) g->transmissionType = transmissionType;
}

void VEKO::SetAutomaticGear(VEKO_CarController* vehicle, bool state) {
  SetAutomaticGear(vehicle, state ? VEKO_Gearbox::TransmissionType::Automatic : VEKO_Gearbox::TransmissionType::Manual);
}

// Moves the registered player car; the scene manager also clears its motion, as it does in the
// overload that takes a car without a resetVelocity flag.
void VEKO::Transport(engine::Vector3 position, engine::Quaternion rotation) {
  if (VEKO_SceneManager* r = Registry()) r->Transport(position, rotation);
}
void VEKO::Transport(VEKO_CarController* vehicle, engine::Vector3 position, engine::Quaternion rotation) {
  if (VEKO_SceneManager* r = Registry()) r->Transport(vehicle, position, rotation);
}
void VEKO::Transport(VEKO_CarController* vehicle, engine::Vector3 position, engine::Quaternion rotation,
                     bool resetVelocity) {
  if (VEKO_SceneManager* r = Registry()) r->Transport(vehicle, position, rotation, resetVelocity);
}

void VEKO::Repair() {
  VEKO_SceneManager* r = Registry();
  VEKO_CarController* player = r ? r->activePlayerVehicle.get() : nullptr;
  // Repair is a request: the flag is raised here and the damage component carries it out. Without
  // a scene manager, a player car or a damage component the call ends silently, unlike the
  // overload below, which logs a warning.
  if (VEKO_Damage* d = player ? player->Damage() : nullptr) d->repairNow = true;
}

void VEKO::Repair(VEKO_CarController* carController) {
  VEKO_Damage* d = carController ? carController->Damage() : nullptr;
  if (!d) {
    engine::Log::Warning("Repair: {} has no VEKO_Damage component; nothing to repair.",
                         carController ? carController->sceneObject().name() : std::string("no car"));
    return;
  }
  d->repairNow = true;
}

void VEKO::CleanSkidmarks() {
  if (VEKO_SkidmarksManager* m = VEKO_SkidmarksManager::Instance()) m->CleanSkidmarks();
}

void VEKO::CleanSkidmarks(int index) {
  if (VEKO_SkidmarksManager* m = VEKO_SkidmarksManager::Instance()) m->CleanSkidmarks(index);
}

void VEKO::ChangeCamera() {
  if (VEKO_SceneManager* r = Registry()) r->ChangeCamera();
}

// Walks from car to add-ons manager to recorder and gives null at the first missing link. The
// record, replay and stop calls below rely on this, so a car without a recorder ignores them.
VEKO_Recorder* VEKO::RecorderOf(VEKO_CarController* vehicle) {
  VEKO_OtherAddons* addons = vehicle ? vehicle->OtherAddonsManager() : nullptr;
  return addons ? addons->Recorder() : nullptr;
}

void VEKO::StartStopRecord(VEKO_CarController* vehicle) {
  if (VEKO_Recorder* rec = RecorderOf(vehicle)) rec->Record();
}
void VEKO::StartStopReplay(VEKO_CarController* vehicle) {
  if (VEKO_Recorder* rec = RecorderOf(vehicle)) rec->Play();
}
void VEKO::StartStopReplay(VEKO_CarController* vehicle, const VEKO_Recorder::RecordedClip& recordedClip) {
  if (VEKO_Recorder* rec = RecorderOf(vehicle)) rec->Play(recordedClip);
}
void VEKO::StopRecordReplay(VEKO_CarController* vehicle) {
  if (VEKO_Recorder* rec = RecorderOf(vehicle)) rec->Stop();
}
