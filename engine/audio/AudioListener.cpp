/*
 * Forwards the static volume and pause to the audio system of the current world, so they outlast
 * any one listener. Each instance enters its own world's listener list when enabled and leaves it
 * when disabled or destroyed.
 */
#include "engine/audio/AudioListener.h"

#include <cmath>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"

CD_REGISTER(engine::AudioListener)

namespace engine {

AudioListener::AudioListener() { SetReceivesUpdates(false); }

float AudioListener::volume() { return World::Current().GetOrAddSystem<AudioSystem>().listenerVolume(); }
void AudioListener::SetVolume(float v) { World::Current().GetOrAddSystem<AudioSystem>().SetListenerVolume(v); }
bool AudioListener::pause() { return World::Current().GetOrAddSystem<AudioSystem>().listenerPaused(); }
void AudioListener::SetPause(bool p) { World::Current().GetOrAddSystem<AudioSystem>().SetListenerPaused(p); }

void AudioListener::OnEnable() { world().GetOrAddSystem<AudioSystem>().Register(*this); }
void AudioListener::OnDisable() {
  if (auto* s = world().GetSystem<AudioSystem>()) s->Unregister(*this);
}
// Repeating the removal after OnDisable is harmless: erasing a listener that is not in the list
// changes nothing.
void AudioListener::OnDestroy() {
  if (auto* s = world().GetSystem<AudioSystem>()) s->Unregister(*this);
}

}  // namespace engine
