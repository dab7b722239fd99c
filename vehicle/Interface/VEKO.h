/*
 * Declares a class of static functions only, so it is used without creating an object. Functions
 * that take a car pointer act on that car, while the overloads of Transport and Repair without one
 * act on the registered player car. The car controller is only forward declared; the gearbox,
 * recorder and settings headers are included because the signatures use types nested in their
 * classes.
 */
#pragma once
// The vehicle package's static entry point for game code: spawn, register, control, move and repair cars.
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "vehicle/Others/VEKO_Recorder.h"
#include "vehicle/Settings/VEKO_Settings.h"
#include "vehicle/Vehicle/VEKO_Gearbox.h"

class VEKO_CarController;
namespace engine {
class ObjectTemplate;
}

class VEKO {
 public:
  // Copies the car template at the pose, switches it on and sets control, registration and engine.
  static VEKO_CarController* SpawnVEK(const engine::ObjectTemplate& vehiclePrefab, engine::Vector3 position,
                                      engine::Quaternion rotation, bool registerAsPlayerVehicle, bool isControllable,
                                      bool isEngineRunning);
  // The same from a live car used as the template.
  static VEKO_CarController* SpawnVEK(const VEKO_CarController& vehiclePrefab, engine::Vector3 position,
                                      engine::Quaternion rotation, bool registerAsPlayerVehicle, bool isControllable,
                                      bool isEngineRunning);
  // Makes the car the player's and the camera's target, leaving its control flag and engine as
  // they are; the next two overloads also set control, then control and engine.
  static void RegisterPlayerVehicle(VEKO_CarController* vehicle);
  static void RegisterPlayerVehicle(VEKO_CarController* vehicle, bool isControllable);
  static void RegisterPlayerVehicle(VEKO_CarController* vehicle, bool isControllable, bool engineState);
  // Takes control away from the current player car and releases the camera, but does not stop the
  // engine.
  static void DeRegisterPlayerVehicle();
  static void SetControl(VEKO_CarController* vehicle, bool isControllable);
  static void SetExternalControl(VEKO_CarController* vehicle, bool isExternal);
  // Changes the global settings record, not one car; the index is passed on without a range check.
  static void SetBehavior(int behaviorIndex);
  static void SetMobileController(VEKO_Settings::MobileController mobileController);
  static void SetEngine(VEKO_CarController* vehicle, bool engineState);
  static void SetAutomaticGear(VEKO_CarController* vehicle, VEKO_Gearbox::TransmissionType transmissionType);
  // Shorthand for the overload above: true selects Automatic, false selects Manual.
  static void SetAutomaticGear(VEKO_CarController* vehicle, bool state);
  static void Transport(engine::Vector3 position, engine::Quaternion rotation);
  static void Transport(VEKO_CarController* vehicle, engine::Vector3 position, engine::Quaternion rotation);
  // With resetVelocity false the car keeps its speed, spin and wheel torque at the new pose.
  static void Transport(VEKO_CarController* vehicle, engine::Vector3 position, engine::Quaternion rotation,
                        bool resetVelocity);
  static void Repair();
  static void Repair(VEKO_CarController* carController);
  static void CleanSkidmarks();
  // The index is a ground index, as in the ground materials table; one outside the table cleans
  // nothing.
  static void CleanSkidmarks(int index);
  static void ChangeCamera();
  static void StartStopRecord(VEKO_CarController* vehicle);
  static void StartStopReplay(VEKO_CarController* vehicle);
  static void StartStopReplay(VEKO_CarController* vehicle, const VEKO_Recorder::RecordedClip& recordedClip);
  static void StopRecordReplay(VEKO_CarController* vehicle);

 private:
  // Both SpawnVEK overloads must end here so that they set up the car in the same way.
  static VEKO_CarController* FinishSpawn(engine::SceneObject* copy, bool registerAsPlayerVehicle, bool isControllable,
                                         bool isEngineRunning);
  static VEKO_Recorder* RecorderOf(VEKO_CarController* vehicle);
};
