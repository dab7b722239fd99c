/*
 * While recording, each physics step appends to three parallel sample arrays, which SaveRecord
 * copies into the current clip and, if there is a records object, into its list. Replaying runs
 * two routines over that clip: one feeds inputs, gear and lights, the other imposes velocities.
 * `mode` is the state they share: whichever routine ends first sets it to Neutral, and the other
 * then ends at its next step.
 */
#include "vehicle/Others/VEKO_Recorder.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "vehicle/Inputs/VEKO_Input.h"
#include "vehicle/Others/VEKO_Lights.h"
#include "vehicle/Settings/VEKO_Records.h"
#include "vehicle/Vehicle/VEKO_CarController.h"
#include "vehicle/Vehicle/VEKO_Inputs.h"

CD_REGISTER(VEKO_Recorder)

void VEKO_Recorder::StopRoutines() {
  if (replay_) StopRoutine(replay_);
  if (revel_) StopRoutine(revel_);
  replay_ = revel_ = {};
}

void VEKO_Recorder::Record() {
  if (mode == RecorderMode::Record) {
    mode = RecorderMode::Neutral;
    SaveRecord();
    return;
  }
  // Left running, the replay routines would find the mode changed and end the new recording unsaved.
  if (mode == RecorderMode::Play) Stop();
  mode = RecorderMode::Record;
  inputSamples.clear();
  transformSamples.clear();
  velocitySamples.clear();
}

// The name is built before the clip is added, so with three records stored a car named Sedan gives
// "3_Sedan". Without a records object the number is 0 and the clip is kept only here.
void VEKO_Recorder::SaveRecord() {
  engine::Log::InfoText("Record saved!");
  VEKO_Records* records = VEKO_Records::Instance();
  const size_t count = records ? records->records.size() : 0;
  VEKO_CarController* car = CarController();
  const std::string carName = car ? car->sceneObject().name() : sceneObject().root()->name();
  recorded = RecordedClip(inputSamples, transformSamples, velocitySamples, std::to_string(count) + "_" + carName);
  hasRecorded = true;
  if (records) records->records.push_back(recorded);
}

// Inputs and gear are taken or released together. Repeating a call only sets the same flags again,
// so the replay can do it every step.
void VEKO_Recorder::OverrideVehicle(bool overrideState) {
  VEKO_CarController* car = CarController();
  if (!car) return;
  if (VEKO_Input* in = car->Inputs()) {
    in->overridePlayerInputs = overrideState;
    in->overrideExternalInputs = overrideState;
  }
  if (VEKO_Gearbox* g = car->Gearbox()) g->overrideGear = overrideState;
}

void VEKO_Recorder::Play() {
  if (!hasRecorded) return;
  mode = mode == RecorderMode::Play ? RecorderMode::Neutral : RecorderMode::Play;
  OverrideVehicle(mode == RecorderMode::Play);
  // Toggling off leaves the routines to end themselves: at their next step they see that the mode
  // is no longer Play.
  if (mode != RecorderMode::Play) return;
  // A pair just toggled off may still be waiting for its step; finding Play set again, it would
  // run on beside the new pair.
  StopRoutines();
  replay_ = StartRoutine(Replay());
  VEKO_CarController* car = CarController();
  // Only the first recorded transform is used, to put the car at the start; from there the inputs
  // and velocities carry it.
  if (car && !recorded.transforms.empty())
    car->transform().SetPositionAndRotation(recorded.transforms[0].position, recorded.transforms[0].rotation);
  revel_ = StartRoutine(Revel());
}

void VEKO_Recorder::Play(const RecordedClip* clip) {
  // A null clip forgets the current one. A replay in progress then finds empty arrays and ends at
  // its next step.
  if (!clip) {
    recorded = RecordedClip();
    hasRecorded = false;
    return;
  }
  recorded = *clip;
  hasRecorded = true;
  engine::Log::InfoText("Replaying record " + recorded.recordName);
  Play();
}

void VEKO_Recorder::Stop() {
  mode = RecorderMode::Neutral;
  // A stopped routine never reaches its own release of the car, so it is done here.
  OverrideVehicle(false);
  StopRoutines();
}

engine::Routine VEKO_Recorder::Replay() {
  for (size_t i = 0;; ++i) {
    // With 100 samples, indices 0 to 99 are played and the pass at 100 hands the car back.
    if (i >= recorded.inputs.size() || mode != RecorderMode::Play) {
      mode = RecorderMode::Neutral;
      OverrideVehicle(false);
      co_return;
    }
    OverrideVehicle(true);
    VEKO_CarController* car = CarController();
    const VehicleInput& s = recorded.inputs[i];
    if (car) {
      VEKO_Inputs in;
      in.throttleInput = s.throttleInput;
      in.brakeInput = s.brakeInput;
      in.steerInput = s.steerInput;
      in.handbrakeInput = s.handbrakeInput;
      in.clutchInput = s.clutchInput;
      in.nosInput = s.nosInput;
      if (VEKO_Input* input = car->Inputs()) input->OverrideInputs(in);
      if (VEKO_Gearbox* g = car->Gearbox()) g->OverrideGear(s.currentGear, s.gearState);
      // OverrideVehicle does not cover the lights, so they are written directly and keep the last
      // sample's state afterwards.
      if (VEKO_Lights* l = car->Lights()) {
        l->lowBeamHeadlights = s.lowBeamHeadLightsOn;
        l->highBeamHeadlights = s.highBeamHeadLightsOn;
        l->indicatorsLeft = s.indicatorsLeft;
        l->indicatorsRight = s.indicatorsRight;
        l->indicatorsAll = s.indicatorsAll;
      }
    }
    co_await engine::WaitForFixedUpdate();
  }
}

engine::Routine VEKO_Recorder::Revel() {
  for (size_t i = 0;; ++i) {
    if (i >= recorded.rigids.size() || mode != RecorderMode::Play) {
      mode = RecorderMode::Neutral;
      OverrideVehicle(false);
      co_return;
    }
    VEKO_CarController* car = CarController();
    if (engine::RigidBody* body = car ? car->Rigid() : nullptr) {
      body->SetVelocity(recorded.rigids[i].velocity);
      body->SetAngularVelocity(recorded.rigids[i].angularVelocity);
    }
    co_await engine::WaitForFixedUpdate();
  }
}

void VEKO_Recorder::FixedUpdate() {
  VEKO_CarController* car = CarController();
  // Without a car all three arrays skip the step, which keeps their indices aligned.
  if (!car) return;
  if (mode == RecorderMode::Record) {
    VEKO_Gearbox* gearbox = car->Gearbox();
    // A car without gearbox drives forwards in its one gear.
    const VEKO_Gearbox::GearState state =
        gearbox ? gearbox->currentGearState.gearState : VEKO_Gearbox::GearState::InForwardGear;
    // The order must match the VehicleInput constructor: swapped neighbours of the same type would
    // still compile.
    inputSamples.emplace_back(car->throttleInput_V, car->brakeInput_V, car->steerInput_V, car->handbrakeInput_V,
                              car->clutchInput_V, car->nosInput_V, car->direction, car->currentGear, state,
                              car->NGearNow, car->lowBeamLights, car->highBeamLights, car->indicatorsLeftLights,
                              car->indicatorsRightLights, car->indicatorsAllLights);
    transformSamples.push_back({car->transform().position(), car->transform().rotation()});
    engine::RigidBody* body = car->Rigid();
    // A car without a body still adds a zero entry, so this array stays as long as the others.
    velocitySamples.push_back(
        {body ? body->velocity() : engine::Vector3{}, body ? body->angularVelocity() : engine::Vector3{}});
  } else if (mode == RecorderMode::Play) {
    OverrideVehicle(true);
  }
}

void VEKO_Recorder::VEK_InputManager_OnRecord() {
  if (VEKO_CarController* car = CarController(); car && car->IsControllableByPlayer()) Record();
}

void VEKO_Recorder::VEK_InputManager_OnReplay() {
  if (VEKO_CarController* car = CarController(); car && car->IsControllableByPlayer()) Play();
}
