#pragma once
// Base of the framework's scene components: the way to the scene's directory of managers.
#include "engine/core/Component.h"

class NAVO_SceneManager;

class ANAVO_Component : public engine::Component {
 public:
  CD_COMPONENT(ANAVO_Component, engine::Component)

  // The scene's directory, found or created on first use and again after its object was destroyed.
  NAVO_SceneManager* SceneManager();

 private:
  engine::Ref<NAVO_SceneManager> sceneManagerCache;
};
