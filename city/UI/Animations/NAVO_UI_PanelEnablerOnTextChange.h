#pragma once
// Pops a panel up whenever one of its texts changes and fades it out about a third of a second after the
// last change (a read-out that shows only while it moves).
#include <optional>
#include <string>
#include <vector>

#include "city/Base/ANAVO_Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

class NAVO_UI_PanelEnablerOnTextChange : public ANAVO_Component {
 public:
  CD_COMPONENT(NAVO_UI_PanelEnablerOnTextChange, ANAVO_Component)

  engine::Ref<engine::CanvasGroup> targetPanel;
  std::vector<engine::Ref<engine::Text>> text;      ///< the labels watched; every active one below when empty
  std::vector<std::optional<std::string>> oldText;  ///< last seen contents; none before the first look
  float timer = 0;
  engine::Vector3 defaultScale;
  bool interacting = false;

  CD_FIELDS(targetPanel, text)

  engine::Routine Pop();

  void OnEnable() override { timer = 0, interacting = false; }
  void OnDisable() override;
  void LateUpdate() override;
};
