#pragma once
// The ears of the scene: spatial sources are heard from its transform; its static volume and pause apply
// to every source that does not ignore them.
#include "engine/core/Component.h"

namespace engine {

class AudioListener : public Component {
 public:
  CD_COMPONENT(AudioListener, engine::Component)
  AudioListener();

  // Master volume 0..1 of the current world's audio; NaN is refused with a log line.
  static float volume();
  static void SetVolume(float volume);
  // While paused, sources that do not ignore the pause stand still and are silent.
  static bool pause();
  static void SetPause(bool paused);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace engine
