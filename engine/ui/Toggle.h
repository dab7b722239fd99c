#pragma once
// An on/off switch: a click flips isOn, shows its check graphic and raises onValueChanged.
#include "engine/core/SceneEvent.h"
#include "engine/ui/Selectable.h"

namespace engine {

class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
 public:
  CD_COMPONENT(Toggle, Selectable)
  Ref<Graphic> graphic;  ///< the check mark, shown while on
  SceneEvent<bool> onValueChanged;

  Toggle() = default;

  bool isOn() const { return isOn_; }
  void SetIsOn(bool v);
  void SetIsOnWithoutNotify(bool v);
  ToggleGroup* group() const { return group_.get(); }
  void SetGroup(ToggleGroup* g);

  void OnPointerClick(PointerEventData& e) override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void VisitFields(FieldVisitor& v) override;

 private:
  friend class ToggleGroup;
  void Set(bool v, bool notify);
  void ShowGraphic(bool instant);

  bool isOn_ = false;
  Ref<ToggleGroup> group_;
};

}  // namespace engine
