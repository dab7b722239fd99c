#pragma once
// The recorder add-on: records a car's processed inputs, gear, lights and motion once per physics step and
// replays a clip by taking over the car's inputs and gear and imposing the recorded velocities.
#include <string>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/math/Quaternion.h"
#include "vehicle/Base/VEKO_Component.h"
#include "vehicle/Vehicle/VEKO_Gearbox.h"

class VEKO_Recorder : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_Recorder, VEKO_Component)

  enum class RecorderMode { Neutral = 0, Play = 1, Record = 2 };

  struct VehicleInput {
    float throttleInput = 0;   ///< 0..1
    float brakeInput = 0;      ///< 0..1
    float steerInput = 0;      ///< -1..1
    float handbrakeInput = 0;  ///< 0..1
    float clutchInput = 0;     ///< 0..1
    float nosInput = 0;        ///< 0..1
    int direction = 1;         ///< -1 reversing
    int currentGear = 0;
    VEKO_Gearbox::GearState gearState = VEKO_Gearbox::GearState::InForwardGear;
    bool NGear = false;
    bool lowBeamHeadLightsOn = false;
    bool highBeamHeadLightsOn = false;
    bool indicatorsLeft = false;
    bool indicatorsRight = false;
    bool indicatorsAll = false;

    VehicleInput() = default;
    VehicleInput(float throttle, float brake, float steer, float handbrake, float clutch, float nos, int dir, int gear,
                 VEKO_Gearbox::GearState state, bool nGear, bool lowBeam, bool highBeam, bool left, bool right,
                 bool all)
        : throttleInput(throttle),
          brakeInput(brake),
          steerInput(steer),
          handbrakeInput(handbrake),
          clutchInput(clutch),
          nosInput(nos),
          direction(dir),
          currentGear(gear),
          gearState(state),
          NGear(nGear),
          lowBeamHeadLightsOn(lowBeam),
          highBeamHeadLightsOn(highBeam),
          indicatorsLeft(left),
          indicatorsRight(right),
          indicatorsAll(all) {}

    CD_PLAIN_FIELDS(throttleInput, brakeInput, steerInput, handbrakeInput, clutchInput, nosInput, direction,
                    currentGear, gearState, NGear, lowBeamHeadLightsOn, highBeamHeadLightsOn, indicatorsLeft,
                    indicatorsRight, indicatorsAll)
  };
  struct VehicleTransform {
    engine::Vector3 position;     ///< world, m
    engine::Quaternion rotation;  ///< world
    CD_PLAIN_FIELDS(position, rotation)
  };
  struct VehicleVelocity {
    engine::Vector3 velocity;         ///< m/s
    engine::Vector3 angularVelocity;  ///< rad/s
    CD_PLAIN_FIELDS(velocity, angularVelocity)
  };
  struct RecordedClip {
    std::string recordName = "New Record";
    std::vector<VehicleInput> inputs;  ///< index i of each array is physics step i
    std::vector<VehicleTransform> transforms;
    std::vector<VehicleVelocity> rigids;
    RecordedClip() = default;
    RecordedClip(std::vector<VehicleInput> i, std::vector<VehicleTransform> t, std::vector<VehicleVelocity> r,
                 std::string name)
        : recordName(std::move(name)), inputs(std::move(i)), transforms(std::move(t)), rigids(std::move(r)) {}
    CD_PLAIN_FIELDS(recordName, inputs, transforms, rigids)
  };

  RecordedClip recorded;  ///< the current clip, the one Play replays
  bool hasRecorded = false;
  std::vector<VehicleInput> inputSamples;
  std::vector<VehicleTransform> transformSamples;
  std::vector<VehicleVelocity> velocitySamples;
  RecorderMode mode = RecorderMode::Neutral;

  // Toggles recording; a record command during replay ends the replay first.
  void Record();
  void SaveRecord();
  // Toggles replay of the current clip; nothing without one.
  void Play();
  void Play(const RecordedClip* clip);
  void Play(const RecordedClip& clip) { Play(&clip); }
  void Stop();
  void Reload() { mode = RecorderMode::Neutral; }
  void OverrideVehicle(bool overrideState);
  engine::Routine Replay();
  engine::Routine Revel();
  // Input-command handlers: only for the car the player controls.
  void VEK_InputManager_OnRecord();
  void VEK_InputManager_OnReplay();

  void FixedUpdate() override;

 private:
  void StopRoutines();
  engine::RoutineHandle replay_, revel_;
};

CD_ENUM_NAMES(VEKO_Recorder::RecorderMode, "Neutral", "Play", "Record")
