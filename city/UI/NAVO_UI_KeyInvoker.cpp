/*
 * Ties a click sound and up to two keys to the button on the same object. A key goes through the
 * button's own Press, so sound and action follow the same click path as the pointer.
 */
#include "city/UI/NAVO_UI_KeyInvoker.h"

#include "engine/audio/AudioSource.h"
#include "engine/input/Input.h"
#include "vehicle/Audio/VEKO_AudioSource.h"

CD_REGISTER(NAVO_UI_KeyInvoker)

engine::Button* NAVO_UI_KeyInvoker::UIButton() {
  if (!uiButton) uiButton.Reset(GetComponent<engine::Button>());
  return uiButton.get();
}

void NAVO_UI_KeyInvoker::Awake() {
  if (engine::Button* b = UIButton()) {
    // The handler captures a bare `this`, so OnDestroy must remove it before the object is gone.
    listener = b->onClick.AddListener([this] { OnClicked(); });
    listenedButton.Reset(b);
  }
}

void NAVO_UI_KeyInvoker::OnDestroy() {
  // The listener id belongs to the button it was added to, which is why that button is remembered
  // apart from the looked-up one.
  if (engine::Button* b = listenedButton.get()) b->onClick.RemoveListener(listener);
  listenedButton.Reset(nullptr);
}

void NAVO_UI_KeyInvoker::Update() {
  engine::Button* b = UIButton();
  if (!b) return;
  // Press() clicks as a pointer would: a button that is greyed out or hidden takes no shortcut either.
  for (engine::KeyCode key : {invokerKey, invokerKeyAlternative})
    if (key != engine::KeyCode::None && engine::Input::GetKeyDown(key)) b->Press();
}

void NAVO_UI_KeyInvoker::OnClicked() {
  if (!buttonSFX) return;
  engine::SceneObject* root = sceneObject().root();
  engine::AudioSource* s =
      VEKO_AudioSource::NewAudioSource(*root, buttonSFX->name(), 0, 0, buttonSFXVolume, buttonSFX, false, true, true);
  if (!s) return;
  // The click is still heard while game audio is paused, but follows the listener's volume.
  s->ignoreListenerPause = true;
  s->ignoreListenerVolume = false;
}
