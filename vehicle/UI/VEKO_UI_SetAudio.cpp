/*
 * Shows the audio listener's pause state on enable and writes the player's choice back; a value
 * other than 1 resumes sound.
 */
#include "vehicle/UI/VEKO_UI_SetAudio.h"

#include "engine/audio/AudioListener.h"

CD_REGISTER(VEKO_UI_SetAudio)

void VEKO_UI_SetAudio::OnEnable() {
  if (!dropdown) dropdown.Reset(GetComponent<engine::Dropdown>());
  if (engine::Dropdown* d = dropdown.get()) d->SetValueWithoutNotify(engine::AudioListener::pause() ? 1 : 0);
}

void VEKO_UI_SetAudio::SetAudio(int value) { engine::AudioListener::SetPause(value == 1); }
