#pragma once
// A scroll view: drags and the wheel move its content inside the viewport, clamped or elastic, with inertia.
#include "engine/core/SceneEvent.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
 public:
  CD_COMPONENT(ScrollRect, Component)
  enum class MovementType { Unrestricted, Elastic, Clamped };

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  ///< none: this object's rectangle
  bool horizontal = true;
  bool vertical = true;
  MovementType movementType = MovementType::Elastic;
  float elasticity = 0.1f;  ///< seconds to spring back
  bool inertia = true;
  float decelerationRate = 0.135f;  ///< velocity kept per second
  float scrollSensitivity = 1;
  SceneEvent<Vector2> onValueChanged;
  CD_FIELDS(content, viewport, horizontal, vertical, movementType, elasticity, inertia, decelerationRate,
            scrollSensitivity, onValueChanged)

  ScrollRect() = default;

  // 0..1 per axis: (0,0) shows the bottom-left of the content, (1,1) the top-right.
  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(Vector2 v);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetHorizontalNormalizedPosition(float v);
  void SetVerticalNormalizedPosition(float v);
  Vector2 velocity() const { return velocity_; }
  void SetVelocity(Vector2 v) { velocity_ = v; }
  void StopMovement() { velocity_ = {}; }
  RectTransform& viewRect() const;

  void OnInitializePotentialDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  // Content bounds and view bounds in the viewport's local space.
  void Bounds(Rect& contentBounds, Rect& viewBounds) const;
  Vector2 CalculateOffset(Vector2 delta) const;
  void SetContentAnchoredPosition(Vector2 p);

  bool dragging_ = false;
  Vector2 pointerStartLocal_;
  Vector2 contentStartPosition_;
  Vector2 velocity_;
  Vector2 prevPosition_;
  Vector2 prevNormalized_{-1, -1};
  Vector2 springVelocity_;
};

}  // namespace engine

CD_ENUM_NAMES(engine::ScrollRect::MovementType, "Unrestricted", "Elastic", "Clamped")
