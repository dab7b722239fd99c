#pragma once
// A value between min and max chosen by dragging a handle; fills and moves its fill and handle rects.
#include "engine/core/SceneEvent.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
 public:
  CD_COMPONENT(Slider, Selectable)
  enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

  Ref<RectTransform> fillRect;    ///< stretched from the start to the value
  Ref<RectTransform> handleRect;  ///< placed at the value
  Direction direction = Direction::LeftToRight;
  SceneEvent<float> onValueChanged;

  Slider() = default;

  float minValue() const { return minValue_; }
  float maxValue() const { return maxValue_; }
  bool wholeNumbers() const { return wholeNumbers_; }
  float value() const;
  float normalizedValue() const;
  void SetMinValue(float v);
  void SetMaxValue(float v);
  void SetWholeNumbers(bool v);
  // Clamped (and rounded with whole numbers); raises onValueChanged when the value changes.
  void SetValue(float v);
  void SetNormalizedValue(float v);
  void SetValueWithoutNotify(float v);

  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }

  void OnEnable() override;
  void VisitFields(FieldVisitor& v) override;
  void UpdateVisuals();

 private:
  void Set(float v, bool notify);
  float ClampValue(float v) const;
  void UpdateDrag(const PointerEventData& e);
  int axis() const { return (direction == Direction::LeftToRight || direction == Direction::RightToLeft) ? 0 : 1; }
  bool reversed() const { return direction == Direction::RightToLeft || direction == Direction::TopToBottom; }

  float minValue_ = 0;
  float maxValue_ = 1;
  bool wholeNumbers_ = false;
  float value_ = 0;
  Vector2 offset_;  // where on the handle the press began
};

}  // namespace engine

CD_ENUM_NAMES(engine::Slider::Direction, "LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom")
