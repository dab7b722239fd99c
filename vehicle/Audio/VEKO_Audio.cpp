#include "vehicle/Audio/VEKO_Audio.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "vehicle/Audio/VEKO_AudioSource.h"
#include "vehicle/Vehicle/VEKO_CarController.h"

CD_REGISTER(VEKO_Audio)

namespace {

engine::SceneObject& SoundHolder(VEKO_Component& part) {
  VEKO_CarController* car = part.CarController();
  return car ? car->sceneObject() : part.sceneObject();
}

}  // namespace

void VEKO_Audio::OnCollision(const engine::Collision& collision) {
  if (crashClips.empty() || collision.contacts.empty()) return;
  auto& clip = crashClips[static_cast<size_t>(world().random().Range(0, static_cast<int>(crashClips.size())))];
  float volume = std::min(collision.impulse.magnitude() / 20000.0f, 1.0f) * maxCrashSoundVolume;
  engine::AudioSource* source = VEKO_AudioSource::NewAudioSource(SoundHolder(*this), "Crash Sound AudioSource", 5, 50,
                                                                 volume, clip, false, true, true);
  source->transform().SetPosition(collision.contacts[0].point);
}

void VEKO_Audio::DeflateWheel() {
  if (wheelDeflateClip)
    VEKO_AudioSource::NewAudioSource(SoundHolder(*this), "Wheel Deflate AudioSource", 5, 50, 1, wheelDeflateClip, false,
                                     true, true);
}

void VEKO_Audio::InflateWheel() {
  if (wheelInflateClip)
    VEKO_AudioSource::NewAudioSource(SoundHolder(*this), "Wheel Inflate AudioSource", 5, 50, 1, wheelInflateClip, false,
                                     true, true);
}
