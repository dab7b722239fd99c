#pragma once
// The recorder add-on: records a car's inputs and motion per physics step and replays them.
#include <string>
#include <vector>

#include "engine/math/Quaternion.h"
#include "vehicle/Base/VEKO_Component.h"
#include "vehicle/Vehicle/VEKO_Inputs.h"

class VEKO_Recorder : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_Recorder, VEKO_Component)

  enum class RecorderMode { Neutral = 0, Play = 1, Record = 2 };

  struct PlayerTransform {
    engine::Vector3 position;
    engine::Quaternion rotation;
    CD_PLAIN_FIELDS(position, rotation)
  };
  struct PlayerRigidBody {
    engine::Vector3 velocity;
    engine::Vector3 angularVelocity;
    CD_PLAIN_FIELDS(velocity, angularVelocity)
  };
  struct RecordedClip {
    std::string recordName = "New Record";
    std::vector<VEKO_Inputs> inputs;
    std::vector<PlayerTransform> transforms;
    std::vector<PlayerRigidBody> rigids;
    CD_PLAIN_FIELDS(recordName, inputs, transforms, rigids)
  };

  RecorderMode mode = RecorderMode::Neutral;
  RecordedClip recorded;  ///< the last clip made or replayed

  void Record();
  void Play();
  void Play(const RecordedClip& clip);
  void Stop();
  void Reload() { mode = RecorderMode::Neutral; }

  void FixedUpdate() override;

 private:
  void SetOverrides(bool on);
  bool hasClip_ = false;
  size_t replayIndex_ = 0;
  RecordedClip samples_;
};

CD_ENUM_NAMES(VEKO_Recorder::RecorderMode, "Neutral", "Play", "Record")
