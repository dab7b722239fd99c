#pragma once
// Low-pass filter on the audio sources of its object.
#include "engine/core/Component.h"

namespace engine {

class AudioLowPassFilter : public Component {
 public:
  CD_COMPONENT(AudioLowPassFilter, engine::Component)
  AudioLowPassFilter();
  float cutoffFrequency = 5000;  ///< Hz, 10..22000
  float resonanceQ = 1;          ///< 1..10
  CD_FIELDS(cutoffFrequency, resonanceQ)
};

}  // namespace engine
