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
  void Populate(std::vector<CanvasDrawList::Quad>& out, Color tint) const {
    const auto& q = Drawn(tint);
    out.insert(out.end(), q.begin(), q.end());
  }
  // The quads Populate appends: the ones kept from the last call while nothing they came from changed.
  const std::vector<CanvasDrawList::Quad>& Drawn(Color tint) const { return DrawnFor(tint, false); }
  // Names the quads Drawn returned last: new (across all graphics) each time it makes them again, 0 before.
  uint64_t drawStamp() const { return drawStamp_; }
  // Fine test after the rectangle test (e.g. a filled image's empty part still hits: default true).
  virtual bool IsRaycastLocationValid(Vector2 /*screenPoint*/) const { return true; }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  // Appends quads made from scratch.
  virtual void Build(std::vector<CanvasDrawList::Quad>& out, Color tint) const;
  // Whether everything Build reads beyond the rectangle, matrix, colour and tint is what it was at the last
  // call; when not, keeps the new values. Compared exactly: a fade's smallest step must still be drawn.
  virtual bool SameInputs() const { return true; }
  // The rectangle, pivot and canvas matrix of the draw Build makes.
  const Rect& drawRect() const { return drawnRect_; }
  Vector2 drawPivot() const { return drawnPivot_; }
  const Matrix4x4& drawMatrix() const { return drawnMatrix_; }
  // Maps a local point of the rectangle to screen pixels.
  Vector2 ToScreen(const Matrix4x4& localToWorld, Vector2 local) const;
  // What Populate maps local points through: the world matrix, or for a world canvas being drawn, the
  // matrix into that canvas's own plane (its quads are placed in 3D by the back end).
  Matrix4x4 canvasMatrix() const;

 private:
  friend class Canvas;
  // Drawn, for a caller that listens to this transform's moves: `poseKept` says none was heard since its
  // last call, so the pose need not be asked for (that read was most of an unchanged graphic's cost).
  const std::vector<CanvasDrawList::Quad>& DrawnFor(Color tint, bool poseKept) const;
  // Set by a world canvas while it builds its draw list: its world-to-local matrix.
  static thread_local const Matrix4x4* drawSpace_;
  static thread_local uint64_t drawSpaceStamp_;  // that canvas's transform stamp

  // What every frame's draw reads comes first, right after `color`, so an unchanged graphic costs as few
  // cache lines as it can: the tint now, and what the kept quads were made from (see Drawn).
  Color tintTo_ = Color::white();
  mutable float tintDuration_ = 0;
  bool tintUnscaled_ = true;
  mutable uint64_t drawStamp_ = 0;
  mutable uint64_t drawnGeneration_ = 0;  // RectTransform::generation() when drawnRect_ was read
  mutable uint64_t drawnPoseStamp_ = 0, drawnSpaceStamp_ = 0;  // of drawnMatrix_
  mutable Rect drawnRect_;
  mutable Vector2 drawnPivot_;
  mutable Color drawnColor_, drawnTint_;

  mutable Ref<RectTransform> rect_;  // on the same object; looked up once
  Color tintFrom_ = Color::white();
  double tintStart_ = 0;
  mutable std::vector<CanvasDrawList::Quad> drawn_;
  mutable Matrix4x4 drawnMatrix_;
};

}  // namespace engine
