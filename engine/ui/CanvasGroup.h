#pragma once
// Fades and gates a UI subtree: alpha multiplies drawing; interactable and blocksRaycasts gate input.
#include "engine/core/Component.h"

namespace engine {

class CanvasGroup final : public Component {
 public:
  CD_COMPONENT(CanvasGroup, Component)
  float alpha = 1;                  ///< 0..1, multiplies every graphic below
  bool interactable = true;         ///< false: selectables below do not react
  bool blocksRaycasts = true;       ///< false: graphics below are not hit; pointers go through
  bool ignoreParentGroups = false;  ///< true: groups above this one have no effect below it
  CD_FIELDS(alpha, interactable, blocksRaycasts, ignoreParentGroups)

  CanvasGroup() { SetReceivesUpdates(false); }
  void OnEnable() override;
  void OnDisable() override;

  // Combined over the enabled groups at and above `obj`, stopping after one that ignores its parents.
  static float EffectiveAlpha(const SceneObject& obj);
  static bool AllowsInteraction(const SceneObject& obj);
  static bool AllowsRaycasts(const SceneObject& obj);
};

}  // namespace engine
