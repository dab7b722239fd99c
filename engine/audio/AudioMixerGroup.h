#pragma once
// A named output that audio sources are routed to; its volume scales every source routed to it.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Assets.h"

namespace engine {

class AudioMixerGroup : public Asset {
 public:
  CD_TYPE(AudioMixerGroup, engine::Asset)
  float volume = 1;  ///< 0..1, linear
  CD_FIELDS(volume)

  static std::shared_ptr<AudioMixerGroup> Create(std::string name, float volume = 1);
  // The asset loader: "audio/mixers/<name>.json" ({"volume": 0..1}).
  static std::shared_ptr<AudioMixerGroup> LoadAsset(std::string_view name);
  // The volume as the mix uses it: clamped to 0..1, 0 for NaN.
  float effectiveVolume() const;
};

}  // namespace engine

template <>
struct engine::FieldIO<std::shared_ptr<engine::AudioMixerGroup>> : engine::AssetNameFieldIO<engine::AudioMixerGroup> {};
