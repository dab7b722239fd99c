#pragma once
// Plays the menu, casual and pursuit music across scenes from one looping source that survives scene loads.
#include <memory>
#include <vector>

#include "city/Base/ANAVO_Manager.h"
#include "engine/audio/AudioClip.h"
#include "vehicle/Event/VEKO_EventList.h"

namespace engine {
class AudioSource;
}

class NAVO_SoundtrackManager : public ANAVO_Manager {
 public:
  CD_COMPONENT(NAVO_SoundtrackManager, ANAVO_Manager)
  using Clips = std::vector<std::shared_ptr<engine::AudioClip>>;

  // The surviving manager; a later copy destroys itself at creation.
  static inline engine::Ref<NAVO_SoundtrackManager> Instance;

  Clips garageSountracks;  ///< main-menu playlist
  Clips casualSountracks;  ///< gameplay without a chase
  Clips pursuitSoundtracks;
  bool ignorePause = false;     ///< music keeps playing while the game's audio is paused
  float maximumVolume = 0.65f;  ///< the music source never plays louder

  CD_FIELDS(garageSountracks, casualSountracks, pursuitSoundtracks, ignorePause, maximumVolume)

  // The source on the manager's object, made when there is none.
  engine::AudioSource* SoundtrackSource();
  void PlayClip(std::shared_ptr<engine::AudioClip> newClip);
  void Stop();
  void SetMusicVolume(float newVolume);
  void SetGeneralVolume(float newVolume);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void OnAudioChanged();
  const Clips* Playlist();

  engine::Ref<engine::AudioSource> soundtrackSource;
  bool duplicate_ = false;
  VEKO_EventList<>::Id audioSub_ = 0;
};
