#pragma once
// The rectangle of a UI object inside its parent's rectangle: anchors, pivot, size and anchored position.
//
// A RectTransform sits beside the object's Transform and drives it: the Transform's local x/y is the
// pivot's place in the parent, i.e. the anchor reference point plus `anchoredPosition`. Moving the
// Transform directly (game code does) is read back as a new anchored position on the next query or
// layout pass. Under a screen-space canvas, world space is screen pixels (origin bottom-left, y up).
#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector.h"

namespace engine {

class Canvas;
class ILayoutElement;

class RectTransform final : public Component {
 public:
  CD_COMPONENT(RectTransform, Component)
  enum class Axis { Horizontal, Vertical };
  enum class Edge { Left, Right, Top, Bottom };

  RectTransform();

  // The RectTransform of `obj`, added when missing.
  static RectTransform& Of(SceneObject& obj);

  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  Vector2 sizeDelta() const { return sizeDelta_; }
  Vector2 anchoredPosition() const;
  void SetAnchorMin(Vector2 v);
  void SetAnchorMax(Vector2 v);
  void SetAnchors(Vector2 min, Vector2 max);
  void SetPivot(Vector2 v);
  void SetSizeDelta(Vector2 v);
  void SetAnchoredPosition(Vector2 v);
  // Edges relative to the anchor corners (stretched layouts).
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;
  void SetOffsetMin(Vector2 v);
  void SetOffsetMax(Vector2 v);
  // Sets the size along one axis, keeping the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors to one parent edge and places the near edge `inset` from it (layout groups use it).
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  // In local space: the pivot at the origin.
  Rect rect() const;
  // Corners in world space (screen pixels under a screen-space canvas): bottom-left, top-left,
  // top-right, bottom-right.
  std::array<Vector3, 4> GetWorldCorners() const;
  void GetWorldCorners(std::array<Vector3, 4>& out) const { out = GetWorldCorners(); }
  std::array<Vector3, 4> GetLocalCorners() const;
  // Axis-aligned bounds of the world corners: the rectangle in screen pixels.
  Rect screenRect() const;

  RectTransform* parentRect() const;
  // Nearest canvas at or above this object.
  Canvas* canvas() const;

  // Writes the Transform's local position from the anchors (after absorbing outside moves).
  void Apply();
  // Brings the ancestors, then this, up to date so corners read right mid-frame.
  void ApplyChain();
  // Moves with every change of a rectangle, of the set of graphics or layout components, or of the
  // structure of UI objects (activity, children, order, destruction); canvases relayout when it moves.
  static uint64_t generation() { return generation_ + SceneObject::observedChangeCount(); }
  static void MarkChanged() { ++generation_; }

  void VisitFields(FieldVisitor& v) override;
  void Awake() override;

  // Internal to the layout pass: its layout components and layout children, valid while
  // layoutPass_ == currentPass_ (saves component lookups on every size query).
  uint64_t layoutPass_ = 0;
  bool ignoreLayout_ = false;
  std::vector<const ILayoutElement*> layoutElements_;
  std::vector<RectTransform*> layoutChildren_;
  inline static uint64_t currentPass_ = 0;

 private:
  friend class Canvas;
  Vector2 AnchorReference() const;  // in the parent's local space
  void Absorb() const;              // takes outside writes of the Transform into anchoredPosition_

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 sizeDelta_{100, 100};
  mutable Vector2 anchoredPosition_;
  mutable Vector3 lastWritten_;  // the local position this component last wrote
  mutable const SceneObject* lastParent_ = nullptr;
  mutable bool written_ = false;
  bool drivenByCanvas_ = false;  // a root canvas sizes and places this one from the screen
  mutable uint64_t rectAt_ = 0;  // the generation rect_ was worked out in
  mutable Rect rect_;
  mutable const SceneObject* cachedParentObj_ = nullptr;
  mutable Ref<RectTransform> cachedParent_;
  inline static uint64_t generation_ = 1;
};

}  // namespace engine
