#pragma once
// A text that pops (grows by a fifth and eases back) whenever its content changes.
#include <string>

#include "city/Base/ANAVO_Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

class NAVO_UI_TextPopperOnTextChange : public ANAVO_Component {
 public:
  CD_COMPONENT(NAVO_UI_TextPopperOnTextChange, ANAVO_Component)

  engine::Ref<engine::Text> targetText;  ///< on the same object, looked up when missing
  std::string oldText;
  float timer = 0;
  engine::Vector3 defaultScale;
  bool interacting = false;

  CD_FIELDS(targetText)

  engine::Routine Pop();

  void OnEnable() override { timer = 0, interacting = false; }
  void OnDisable() override;
  void LateUpdate() override;
};
