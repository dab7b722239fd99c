#include "vehicle/Others/VEKO_Recorder.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/physics/RigidBody.h"
#include "vehicle/Inputs/VEKO_Input.h"
#include "vehicle/Settings/VEKO_Records.h"
#include "vehicle/Vehicle/VEKO_CarController.h"
#include "vehicle/Vehicle/VEKO_Gearbox.h"

CD_REGISTER(VEKO_Recorder)

void VEKO_Recorder::Record() {
  if (mode == RecorderMode::Record) {
    mode = RecorderMode::Neutral;
    samples_.recordName = sceneObject().root()->name() + " Record";
    recorded = samples_;
    hasClip_ = true;
    if (VEKO_Records* records = VEKO_Records::Instance()) records->records.push_back(recorded);
    engine::Log::InfoText("Record saved!");
  } else {
    mode = RecorderMode::Record;
    samples_ = RecordedClip{};
  }
}

void VEKO_Recorder::SetOverrides(bool on) {
  VEKO_CarController* car = CarController();
  if (!car) return;
  if (VEKO_Input* in = car->Inputs()) {
    in->overridePlayerInputs = on;
    in->overrideExternalInputs = on;
  }
  if (VEKO_Gearbox* g = car->Gearbox()) g->overrideGear = on;
}

void VEKO_Recorder::Play() {
  if (!hasClip_) return;
  mode = mode == RecorderMode::Play ? RecorderMode::Neutral : RecorderMode::Play;
  SetOverrides(mode == RecorderMode::Play);
  if (mode != RecorderMode::Play) return;
  replayIndex_ = 0;
  VEKO_CarController* car = CarController();
  if (car && !recorded.transforms.empty())
    car->transform().SetPositionAndRotation(recorded.transforms[0].position, recorded.transforms[0].rotation);
}

void VEKO_Recorder::Play(const RecordedClip& clip) {
  recorded = clip;
  hasClip_ = true;
  engine::Log::InfoText("Replaying record " + clip.recordName);
  Play();
}

void VEKO_Recorder::Stop() {
  mode = RecorderMode::Neutral;
  SetOverrides(false);
}

void VEKO_Recorder::FixedUpdate() {
  VEKO_CarController* car = CarController();
  if (!car) return;
  if (mode == RecorderMode::Record) {
    samples_.inputs.emplace_back(car->throttleInput_P, car->brakeInput_P, car->steerInput_P, car->handbrakeInput_P,
                                 car->clutchInput_P, car->nosInput_P, engine::Vector2{});
    samples_.transforms.push_back({car->transform().position(), car->transform().rotation()});
    engine::RigidBody* body = car->Rigid();
    samples_.rigids.push_back(
        {body ? body->velocity() : engine::Vector3{}, body ? body->angularVelocity() : engine::Vector3{}});
  } else if (mode == RecorderMode::Play) {
    if (replayIndex_ >= recorded.inputs.size()) {
      Stop();
      return;
    }
    if (VEKO_Input* in = car->Inputs()) in->OverrideInputs(recorded.inputs[replayIndex_]);
    ++replayIndex_;
  }
}
