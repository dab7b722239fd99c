#pragma once
// Base of vehicle-package objects that belong to no car but need the settings, the registry or the ground table.
#include <memory>

#include "engine/core/Component.h"

class VEKO_Settings;
class VEKO_GroundMaterials;
class VEKO_SceneManager;

class VEKO_GenericComponent : public engine::Component {
 public:
  CD_COMPONENT(VEKO_GenericComponent, engine::Component)

  VEKO_Settings* VEKOSettings();
  VEKO_SceneManager* VEKSceneManager();
  VEKO_GroundMaterials* VEKOGroundMaterials();

 private:
  VEKO_Settings* settings_ = nullptr;
  VEKO_GroundMaterials* groundMaterials_ = nullptr;
  engine::Ref<VEKO_SceneManager> sceneManager_;
};
