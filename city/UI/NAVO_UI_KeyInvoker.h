#pragma once
// Sits on a button: plays a click sound on every click and lets up to two keyboard keys press the button.
#include <memory>

#include "city/Base/ANAVO_Component.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Event.h"
#include "engine/input/KeyCode.h"
#include "engine/ui/Button.h"

class NAVO_UI_KeyInvoker : public ANAVO_Component {
 public:
  CD_COMPONENT(NAVO_UI_KeyInvoker, ANAVO_Component)

  std::shared_ptr<engine::AudioClip> buttonSFX;  ///< none: silent
  float buttonSFXVolume = 0.35f;
  engine::KeyCode invokerKey = engine::KeyCode::None;  ///< None: no key
  engine::KeyCode invokerKeyAlternative = engine::KeyCode::None;

  CD_FIELDS(buttonSFX, buttonSFXVolume, invokerKey, invokerKeyAlternative)

  // The button on the same object, looked up while empty.
  engine::Button* UIButton();
  void OnClicked();

  CD_METHODS(OnClicked)

  void Awake() override;
  void OnDestroy() override;
  void Update() override;

 private:
  engine::Ref<engine::Button> uiButton;
  engine::Ref<engine::Button> listenedButton;
  engine::HandlerId listener = 0;
};
