#pragma once
// The car's sound part: crash and tyre sounds here; the layered engine sound comes with the sound issue.
#include <memory>
#include <vector>

#include "vehicle/Base/VEKO_Component.h"

namespace engine {
class AudioClip;
class Collision;
}  // namespace engine

class VEKO_Audio : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_Audio, VEKO_Component)

  std::vector<std::shared_ptr<engine::AudioClip>> crashClips;
  float maxCrashSoundVolume = 1;  ///< 0..1
  std::shared_ptr<engine::AudioClip> wheelDeflateClip;
  std::shared_ptr<engine::AudioClip> wheelInflateClip;

  void Reload() {}
  void OnCollision(const engine::Collision& collision);
  void DeflateWheel();
  void InflateWheel();
};
