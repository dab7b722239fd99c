#pragma once
// Base of everything a canvas draws and raycasts: colour, raycast target and the selectable's tint.
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Color.h"
#include "engine/render/CanvasDrawList.h"
#include "engine/ui/RectTransform.h"

namespace engine {

class Canvas;

class Graphic : public Component {
 public:
  CD_COMPONENT(Graphic, Component)
  Color color = Color::white();
  bool raycastTarget = true;  ///< false: pointers pass through this graphic
  CD_FIELDS(color, raycastTarget)

  Graphic();

  RectTransform& rectTransform() const;
  Canvas* canvas() const;

  // Tint applied on top of `color` (selectable transitions, toggles); fades in unscaled time.
  void CrossFadeColor(Color target, float duration, bool ignoreTimeScale = true, bool useAlpha = true);
  void CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale = true);
  Color canvasTint() const;  // the tint now
  Color targetTint() const { return tintTo_; }

  // Appends quads in canvas space (screen pixels, or a world canvas's own plane); `tint` already holds the
  // tint and the canvas groups' alpha.
  virtual void Populate(std::vector<CanvasDrawList::Quad>& out, Color tint) const;
  // Fine test after the rectangle test (e.g. a filled image's empty part still hits: default true).
  virtual bool IsRaycastLocationValid(Vector2 /*screenPoint*/) const { return true; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Maps a local point of the rectangle to screen pixels.
  Vector2 ToScreen(const Matrix4x4& localToWorld, Vector2 local) const;
  // What Populate maps local points through: the world matrix, or for a world canvas being drawn, the
  // matrix into that canvas's own plane (its quads are placed in 3D by the back end).
  Matrix4x4 canvasMatrix() const;

 private:
  friend class Canvas;
  // Set by a world canvas while it builds its draw list: its world-to-local matrix.
  static thread_local const Matrix4x4* drawSpace_;

  mutable Ref<RectTransform> rect_;  // on the same object; looked up once
  Color tintFrom_ = Color::white();
  Color tintTo_ = Color::white();
  double tintStart_ = 0;
  float tintDuration_ = 0;
  bool tintUnscaled_ = true;
};

}  // namespace engine
