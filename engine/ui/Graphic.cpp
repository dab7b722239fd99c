#include "engine/ui/Graphic.h"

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
  Color now = canvasTint();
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
  float t = static_cast<float>((Now(tintUnscaled_) - tintStart_) / tintDuration_);
  if (t >= 1) return tintTo_;
  return Color::Lerp(tintFrom_, tintTo_, t < 0 ? 0 : t);
}

thread_local const Matrix4x4* Graphic::drawSpace_ = nullptr;

Matrix4x4 Graphic::canvasMatrix() const {
  const Matrix4x4& m = transform().localToWorldMatrix();
  return drawSpace_ ? *drawSpace_ * m : m;
}

Vector2 Graphic::ToScreen(const Matrix4x4& m, Vector2 local) const {
  Vector3 w = m.MultiplyPoint3x4({local.x, local.y, 0});
  return {w.x, w.y};
}

void Graphic::Populate(std::vector<CanvasDrawList::Quad>& out, Color tint) const {
  Rect r = rectTransform().rect();
  const Matrix4x4 m = canvasMatrix();
  CanvasDrawList::Quad q;
  q.corners = {ToScreen(m, {r.xMin(), r.yMin()}), ToScreen(m, {r.xMin(), r.yMax()}), ToScreen(m, {r.xMax(), r.yMax()}),
               ToScreen(m, {r.xMax(), r.yMin()})};
  q.color = color * tint;
  out.push_back(q);
}

}  // namespace engine

CD_REGISTER(engine::Graphic)
