#pragma once
// Base of interactive widgets: interactable state, pointer hover/press tracking and the colour tint.
#include "engine/core/Component.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ColorBlock.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"

namespace engine {

class Image;

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
 public:
  CD_COMPONENT(Selectable, Component)
  enum class Transition { None, ColorTint };
  enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };

  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  Ref<Graphic> targetGraphic;  ///< default: the graphic on the same object

  Selectable() = default;

  bool interactable() const { return interactable_; }
  void SetInteractable(bool v);
  // Own flag and every canvas group above allows interaction, and the component is active.
  bool IsInteractable() const;
  SelectionState currentSelectionState() const;
  Image* image() const;
  void Select();
  bool isPointerInside() const { return pointerInside_; }
  bool isPointerDown() const { return pointerDown_; }

  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;
  void OnPointerEnter(PointerEventData& e) override;
  void OnPointerExit(PointerEventData& e) override;
  void OnSelect() override;
  void OnDeselect() override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  // Follows canvas groups that change without telling anyone.
  void Update() override;
  void VisitFields(FieldVisitor& v) override;

 protected:
  void EvaluateAndTransition(bool instant);
  virtual void DoStateTransition(SelectionState state, bool instant);

 private:
  mutable CanvasGroupChain groups_;
  bool interactable_ = true;
  bool pointerInside_ = false;
  bool pointerDown_ = false;
  bool hasSelection_ = false;
  bool lastShownValid_ = false;
  SelectionState lastShown_ = SelectionState::Normal;
};

}  // namespace engine

CD_ENUM_NAMES(engine::Selectable::Transition, "None", "ColorTint")
