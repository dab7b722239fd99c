#pragma once
// Pops a list's elements in one after another (0.04 s apart) each time the list is shown.
#include <vector>

#include "city/Base/ANAVO_Component.h"
#include "engine/core/Routine.h"
#include "engine/core/Transform.h"

class NAVO_UI_LayoutGroupElementPopper : public ANAVO_Component {
 public:
  CD_COMPONENT(NAVO_UI_LayoutGroupElementPopper, ANAVO_Component)

  bool initialized = false;
  std::vector<engine::Ref<engine::Transform>> elements;  ///< this object first, then its hierarchy in order
  std::vector<engine::Vector3> defaultScales;

  // Element `waitForSeconds` starts after waitForSeconds / 25 s of game time.
  engine::Routine Pop(engine::Ref<engine::Transform> element, float waitForSeconds, engine::Vector3 scale);

  void OnEnable() override;
  void OnDisable() override;
};
