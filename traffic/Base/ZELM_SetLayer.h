#pragma once
// Puts its object on a named layer at the end of its first frame.
#include <string>

#include "engine/core/Component.h"

class ZELM_SetLayer : public engine::Component {
 public:
  CD_COMPONENT(ZELM_SetLayer, engine::Component)

  std::string layerName = "Default";
  CD_FIELDS(layerName)

  void Start() override;

 private:
  engine::Routine SetLayer();
};
