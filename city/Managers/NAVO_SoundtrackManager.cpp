/*
 * Update picks the playlist for the current situation each frame and starts a random clip from it
 * only when the source's clip is not in that list. Awake settles which copy survives, and a
 * rejected copy is flagged so that its later callbacks do nothing. Volumes are pulled from the
 * saved settings at start and again on each audio-changed event, while Update caps the result.
 */
#include "city/Managers/NAVO_SoundtrackManager.h"

#include <algorithm>

#include "city/Base/NAVO.h"
#include "city/Base/NAVO_Events.h"
#include "city/Managers/NAVO_GameplayManager.h"
#include "city/Player/NAVO_Player.h"
#include "city/Settings/NAVO_Settings.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/World.h"
#include "vehicle/Audio/VEKO_AudioSource.h"

CD_REGISTER(NAVO_SoundtrackManager)

engine::AudioSource* NAVO_SoundtrackManager::SoundtrackSource() {
  if (!soundtrackSource) soundtrackSource.Reset(GetComponent<engine::AudioSource>());
  if (!soundtrackSource) {
    NAVO_Settings* s = NAVO_Settings::Instance();
    float volume = s ? s->defaultMusicVolume : maximumVolume;
    // A source made here starts with no clip; the reference is cached, so later calls return this
    // same one.
    soundtrackSource.Reset(VEKO_AudioSource::NewAudioSource(sceneObject(), "NAVO_SountrackSource", 0, 0, volume,
                                                            nullptr, true, false, false));
  }
  return soundtrackSource.get();
}

void NAVO_SoundtrackManager::PlayClip(std::shared_ptr<engine::AudioClip> newClip) {
  if (engine::AudioSource* src = SoundtrackSource()) {
    src->clip = std::move(newClip);
    src->Play();
  }
}

void NAVO_SoundtrackManager::Stop() {
  if (engine::AudioSource* src = SoundtrackSource()) {
    // Clearing the clip is what lets Update start music again: it compares clips and does not ask
    // whether the source is playing.
    src->clip = nullptr;
    src->Stop();
  }
}

void NAVO_SoundtrackManager::SetMusicVolume(float newVolume) {
  if (engine::AudioSource* src = SoundtrackSource()) src->volume = newVolume;
}

void NAVO_SoundtrackManager::SetGeneralVolume(float newVolume) { engine::AudioListener::SetVolume(newVolume); }

void NAVO_SoundtrackManager::Awake() {
  if (Instance && Instance.get() != this) {
    // The flag is needed because the object may still get OnEnable or Update before the
    // destruction takes effect.
    duplicate_ = true;
    world().Destroy(&sceneObject());
    return;
  }
  Instance.Reset(this);
  world().DontDestroyOnLoad(sceneObject());
  if (engine::AudioSource* src = SoundtrackSource()) src->ignoreListenerPause = ignorePause;
  Stop();
  OnAudioChanged();
}

void NAVO_SoundtrackManager::OnEnable() {
  if (duplicate_) return;
  engine::Ref<NAVO_SoundtrackManager> self(this);
  // The callback holds a Ref and checks it on each call instead of relying on a raw this.
  audioSub_ = NAVO_Events::OnAudioChanged.Subscribe([self] {
    if (auto* s = self.get()) s->OnAudioChanged();
  });
}

void NAVO_SoundtrackManager::OnDisable() {
  NAVO_Events::OnAudioChanged.Unsubscribe(audioSub_);
  audioSub_ = 0;
}

void NAVO_SoundtrackManager::OnAudioChanged() {
  SetMusicVolume(NAVO::GetMusicVolume());
  SetGeneralVolume(NAVO::GetAudioVolume());
}

const NAVO_SoundtrackManager::Clips* NAVO_SoundtrackManager::Playlist() {
  NAVO_Settings* s = NAVO_Settings::Instance();
  // The menu scene is tested first because it needs neither a gameplay manager nor a player.
  // Without a player elsewhere the result is nullptr, and Update leaves the current track alone.
  if (s && world().activeScene().buildIndex() == s->mainMenuSceneIndex) return &garageSountracks;
  NAVO_GameplayManager* gm = NAVO_GameplayManager::Instance();
  NAVO_Player* p = gm ? gm->player.get() : nullptr;
  if (!p) return nullptr;
  return p->inPursue ? &pursuitSoundtracks : &casualSountracks;
}

void NAVO_SoundtrackManager::Update() {
  if (duplicate_) return;
  engine::AudioSource* src = SoundtrackSource();
  if (!src) return;
  // SetMusicVolume does not clamp, so the cap is applied here: with the default maximum, a volume
  // of 0.8 drops to 0.65 on the next frame.
  if (src->volume > maximumVolume) src->volume = maximumVolume;
  const Clips* list = Playlist();
  if (!list || list->empty()) return;
  int pick = world().random().Range(0, static_cast<int>(list->size()));
  // The current track loops on while the new situation's playlist holds it.
  if (std::find(list->begin(), list->end(), src->clip) == list->end()) PlayClip((*list)[static_cast<size_t>(pick)]);
}
