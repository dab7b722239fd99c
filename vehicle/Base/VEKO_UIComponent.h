#pragma once
// Base of the vehicle package's interface widgets, with the settings record and the registry at hand.
#include "engine/core/Component.h"

class VEKO_Settings;
class VEKO_SceneManager;

class VEKO_UIComponent : public engine::Component {
 public:
  CD_COMPONENT(VEKO_UIComponent, engine::Component)

  VEKO_Settings* VEKOSettings();
  VEKO_SceneManager* VEKSceneManager();

 private:
  VEKO_Settings* settings_ = nullptr;
  engine::Ref<VEKO_SceneManager> sceneManager_;
};
