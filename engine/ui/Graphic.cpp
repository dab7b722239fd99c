/*
 * Works out the tint, matrix and quads of a UI element and keeps the quads between draws. DrawnFor
 * compares the current inputs with those of the last build and calls Build only when something
 * differs; Build reads the stored rectangle and matrix, so those must be set first. Fades are
 * evaluated from the clock when the tint is asked for, so no per-frame update is needed.
 */
#include "engine/ui/Graphic.h"

#include <atomic>
#include <cstring>

#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {
double Now(bool unscaled) {
  if (!World::CurrentOrNull()) return 0;
  return unscaled ? Time::State().unscaledTime : Time::State().time;
}
}  // namespace

Graphic::Graphic() { SetReceivesUpdates(false); }

void Graphic::Awake() { RectTransform::Of(sceneObject()); }
void Graphic::OnEnable() { RectTransform::MarkChanged(); }
void Graphic::OnDisable() { RectTransform::MarkChanged(); }

RectTransform& Graphic::rectTransform() const {
  if (!rect_) rect_.Reset(&RectTransform::Of(sceneObject()));
  return *rect_;
}
Canvas* Graphic::canvas() const { return sceneObject().GetComponentInParent<Canvas>(true); }

void Graphic::CrossFadeColor(Color target, float duration, bool ignoreTimeScale, bool useAlpha) {
  // Starting from the tint shown now lets a fade that interrupts another continue without a jump.
  Color now = canvasTint();
  // Keeps the alpha the previous fade was heading for, not the one reached so far.
  if (!useAlpha) target.a = tintTo_.a;
  tintFrom_ = now;
  tintTo_ = target;
  tintUnscaled_ = ignoreTimeScale;
  tintStart_ = Now(ignoreTimeScale);
  tintDuration_ = duration > 0 ? duration : 0;
}

void Graphic::CrossFadeAlpha(float alpha, float duration, bool ignoreTimeScale) {
  Color target = tintTo_;
  target.a = alpha;
  CrossFadeColor(target, duration, ignoreTimeScale, true);
}

Color Graphic::canvasTint() const {
  if (tintDuration_ <= 0) return tintTo_;
  // A fade of 0.5 s started at 2.0 gives t = 0.2 at 2.1. A clock that reads earlier than the start
  // is clamped to 0 below.
  float t = static_cast<float>((Now(tintUnscaled_) - tintStart_) / tintDuration_);
  if (t >= 1) {
    tintDuration_ = 0;  // the fade is over: later frames need not read the clock
    return tintTo_;
  }
  return Color::Lerp(tintFrom_, tintTo_, t < 0 ? 0 : t);
}

// Per thread, so setting a draw space on one thread does not affect graphics drawn on another.
thread_local const Matrix4x4* Graphic::drawSpace_ = nullptr;
thread_local uint64_t Graphic::drawSpaceStamp_ = 0;

Matrix4x4 Graphic::canvasMatrix() const {
  const Matrix4x4& m = transform().localToWorldMatrix();
  return drawSpace_ ? *drawSpace_ * m : m;
}

Vector2 Graphic::ToScreen(const Matrix4x4& m, Vector2 local) const {
  Vector3 w = m.MultiplyPoint3x4({local.x, local.y, 0});
  return {w.x, w.y};
}

namespace {
std::atomic<uint64_t> lastDrawStamp{0};

// Compares bytes, not values: an unchanged NaN counts as the same, while 0.0 and -0.0 differ,
// which costs only a rebuild.
template <class T>
bool SameBits(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

const std::vector<CanvasDrawList::Quad>& Graphic::DrawnFor(Color tint, bool poseKept) const {
  // Rectangles only change with the generation; within one the last rectangle read is still the one.
  const uint64_t generation = RectTransform::generation();
  // A drawStamp_ of 0 means nothing has been built yet, so no stored value may be reused.
  const bool fresh = drawStamp_ == 0 || generation != drawnGeneration_;
  Rect rect = drawnRect_;
  Vector2 pivot = drawnPivot_;
  if (fresh) {
    const RectTransform& rt = rectTransform();
    rect = rt.rect();
    pivot = rt.pivot();
  }
  // A transform's stamp moves with every change of its world pose, and a world canvas's with its own: while
  // both stand the matrix is the one last drawn with. Else it is worked out and compared.
  const uint64_t poseStamp = poseKept && drawStamp_ != 0 ? drawnPoseStamp_ : transform().changeCount();
  const uint64_t spaceStamp = drawSpace_ ? drawSpaceStamp_ : 0;
  bool sameMatrix = drawStamp_ != 0 && poseStamp == drawnPoseStamp_ && spaceStamp == drawnSpaceStamp_;
  if (!sameMatrix) {
    const Matrix4x4 m = canvasMatrix();
    // A stamp can move while the matrix ends up identical; the quads are then kept and only the
    // stamps are renewed.
    sameMatrix = drawStamp_ != 0 && SameBits(m, drawnMatrix_);
    drawnMatrix_ = m;
    drawnPoseStamp_ = poseStamp;
    drawnSpaceStamp_ = spaceStamp;
  }
  // SameInputs always runs: it keeps the values Build reads.
  bool same = sameMatrix && drawStamp_ != 0;
  same &= SameBits(rect, drawnRect_) && SameBits(pivot, drawnPivot_);
  same &= SameBits(color, drawnColor_) && SameBits(tint, drawnTint_);
  same &= SameInputs();
  drawnGeneration_ = generation;
  if (same) return drawn_;
  drawnRect_ = rect;
  drawnPivot_ = pivot;
  drawnColor_ = color;
  drawnTint_ = tint;
  // The shared counter gives each build a different stamp, and adding 1 keeps the first one off
  // the reserved 0. Relaxed order is enough, as only uniqueness matters.
  drawStamp_ = lastDrawStamp.fetch_add(1, std::memory_order_relaxed) + 1;
  drawn_.clear();
  Build(drawn_, tint);
  return drawn_;
}

void Graphic::Build(std::vector<CanvasDrawList::Quad>& out, Color tint) const {
  const Rect& r = drawnRect_;
  const Matrix4x4& m = drawnMatrix_;
  CanvasDrawList::Quad q;
  // Corners go bottom left, top left, top right, bottom right.
  q.corners = {ToScreen(m, {r.xMin(), r.yMin()}), ToScreen(m, {r.xMin(), r.yMax()}), ToScreen(m, {r.xMax(), r.yMax()}),
               ToScreen(m, {r.xMax(), r.yMin()})};
  q.color = color * tint;
  out.push_back(q);
}

}  // namespace engine

CD_REGISTER(engine::Graphic)
