#pragma once
// One sound as the audio system hands it to a back end for one frame: what to play, from where, how loud.
#include <cmath>
#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/math/Vector.h"

namespace engine {

struct AudioVoice {
  uint64_t id = 0;  ///< stable while the same sound plays; new on every Play
  std::shared_ptr<const AudioClip> clip;
  double startFrame = 0;  ///< position at the start of this frame, in clip frames
  float pitch = 1;        ///< playback rate including the Doppler shift
  float gain = 0;         ///< final linear gain, 0 when silent
  bool loop = false;
  bool paused = false;      ///< held where it is (listener pause or Pause)
  float spatialBlend = 0;   ///< 0 flat .. 1 positional
  Vector3 direction;        ///< unit vector to the source in the listener's frame (0 when at it)
  float lowPassCutoff = 0;  ///< Hz, 0 for none
  float lowPassQ = 1;
  float highPassCutoff = 0;  ///< Hz, 0 for none
  float highPassQ = 1;
};

// A looping play position brought back into [0, frames). A step of less than one lap wraps by a subtraction,
// as fmod would (x - n is exact for n <= x < 2n, and fmod keeps -n < x < 0 as it is); only a longer jump
// pays for the division. Both the mix and the software mixer step positions this way.
inline void WrapLoopPosition(double& position, double frames) {
  if (position >= frames && position < 2 * frames) {
    position -= frames;
  } else if (position < 0 && position > -frames) {
    position += frames;
  } else if (!(position >= 0 && position < frames)) {
    position = std::fmod(position, frames);
    if (position < 0) position += frames;
  }
}

}  // namespace engine
