#pragma once
// Fades and gates a UI subtree: alpha multiplies drawing; interactable and blocksRaycasts gate input.
#include <vector>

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

// The groups at and above one object, looked up again only when the structure of the scene changed (a
// selectable asks every frame; walking every ancestor's components each time cost more than the rest of it).
// Their flags are read on each ask, so game code may write them directly.
class CanvasGroupChain {
 public:
  bool AllowsInteraction(const SceneObject& obj);

 private:
  struct Entry {
    Ref<CanvasGroup> group;
    bool lastOnObject = false;  // the last group component of its object: where ignoreParentGroups stops
  };
  std::vector<Entry> entries_;
  const SceneObject* foundFor_ = nullptr;
  uint64_t foundAt_ = 0;  // SceneObject::structureChangeCount() + 1 when entries_ were found
};

}  // namespace engine
