/*
 * Turns a sprite or plain colour into canvas quads. SameInputs decides whether the quads kept by
 * Graphic still hold, and Build makes new ones: one quad for simple images, up to nine for sliced
 * ones, a trimmed quad for straight fills and a fan of triangles for radial fills. DrawingRect
 * supplies the rectangle they all work in. A setting that Build starts to read must also be
 * compared and stored in SameInputs, or a change to it would leave the old picture on screen.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/Log.h"

namespace engine {

namespace {
constexpr float kReferencePixelsPerUnit = 100;
constexpr float kPi = 3.14159265358979f;

// Writes quads for one Build call. It holds references to the output list and the matrix, so it
// must not outlive that call.
struct Emitter {
  std::vector<CanvasDrawList::Quad>& out;
  const Matrix4x4& m;
  Color color;
  const Texture* texture;
  Rect local;  // the rectangle the uvs map over
  Rect uv;
  Vector2 Screen(Vector2 p) const {
    Vector3 w = m.MultiplyPoint3x4({p.x, p.y, 0});
    return {w.x, w.y};
  }
  Vector2 Uv(Vector2 p) const {
    // A flat rectangle has no span to divide by, so its points take the near edge of the uv range.
    float u = local.width != 0 ? (p.x - local.x) / local.width : 0;
    float v = local.height != 0 ? (p.y - local.y) / local.height : 0;
    return {uv.x + u * uv.width, uv.y + v * uv.height};
  }
  void QuadRect(const Rect& r, const Rect& ruv) const {
    if (r.width <= 0 || r.height <= 0) return;
    CanvasDrawList::Quad q;
    // Corners run from the minimum corner up, across and back down; the uvs below must keep that
    // order or the picture twists.
    q.corners = {Screen({r.xMin(), r.yMin()}), Screen({r.xMin(), r.yMax()}), Screen({r.xMax(), r.yMax()}),
                 Screen({r.xMax(), r.yMin()})};
    q.uvs = {Vector2{ruv.xMin(), ruv.yMin()}, Vector2{ruv.xMin(), ruv.yMax()}, Vector2{ruv.xMax(), ruv.yMax()},
             Vector2{ruv.xMax(), ruv.yMin()}};
    q.color = color;
    q.texture = texture;
    out.push_back(q);
  }
  // A triangle drawn as a quad whose last two corners coincide.
  void Triangle(Vector2 a, Vector2 b, Vector2 c) const {
    CanvasDrawList::Quad q;
    q.corners = {Screen(a), Screen(b), Screen(c), Screen(c)};
    q.uvs = {Uv(a), Uv(b), Uv(c), Uv(c)};
    q.color = color;
    q.texture = texture;
    out.push_back(q);
  }
};

// Where a ray from `c` at `angle` (radians) leaves rectangle `r`.
Vector2 RayToEdge(const Rect& r, Vector2 c, float angle) {
  float dx = std::cos(angle), dy = std::sin(angle);
  float t = 1e30f;
  // Each axis offers the distance to the side the ray heads for, and the nearest wins. From the
  // centre of a 100 by 50 rectangle at angle 0, only x counts and t is 50. Nearly parallel axes
  // are left out to avoid dividing by almost zero.
  if (dx > 1e-6f) t = std::min(t, (r.xMax() - c.x) / dx);
  if (dx < -1e-6f) t = std::min(t, (r.xMin() - c.x) / dx);
  if (dy > 1e-6f) t = std::min(t, (r.yMax() - c.y) / dy);
  if (dy < -1e-6f) t = std::min(t, (r.yMin() - c.y) / dy);
  // With no usable crossing the point stays at `c`.
  if (t > 1e29f || t < 0) t = 0;
  return {c.x + dx * t, c.y + dy * t};
}

float Wrap2Pi(float a) {
  a = std::fmod(a, 2 * kPi);
  // fmod keeps the sign, so -pi/2 has to be lifted to 3pi/2.
  return a < 0 ? a + 2 * kPi : a;
}
}  // namespace

void Image::SetFillAmount(float v) {
  // The old amount stays. A NaN would pass both range checks in Build and end up in the corner
  // positions.
  if (std::isnan(v)) return;
  fillAmount_ = Mathf::Clamp01(v);
}

void Image::SetNativeSize() {
  if (!sprite) return;
  float ppu = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : kReferencePixelsPerUnit;
  RectTransform& rt = rectTransform();
  // The anchors are brought together first so that sizeDelta alone gives the size. A 64 pixel
  // sprite at 50 pixels per unit becomes 128 wide.
  rt.SetAnchorMax(rt.anchorMin());
  rt.SetSizeDelta(sprite->size() * (kReferencePixelsPerUnit / ppu));
}

Rect Image::DrawingRect() const {
  Rect r = drawRect();
  if (!preserveAspect || !sprite || type == Type::Sliced || sprite->rect.width <= 0 || sprite->rect.height <= 0)
    return r;
  float spriteRatio = sprite->rect.width / sprite->rect.height;
  if (r.height <= 0) return r;
  Vector2 pivot = drawPivot();
  // The rectangle is wider than the sprite, so width is cut and the spare room split by the pivot:
  // a square sprite in 200 by 100 gets width 100 and, at pivot 0.5, moves right by 50.
  if (r.width / r.height > spriteRatio) {
    float w = r.height * spriteRatio;
    r.x += (r.width - w) * pivot.x;
    r.width = w;
  } else {
    float h = r.width / spriteRatio;
    r.y += (r.height - h) * pivot.y;
    r.height = h;
  }
  return r;
}

namespace {
// Compares bytes, so the smallest change counts and a NaN equals itself. Use it only for plain
// data without padding bytes.
template <class T>
bool Same(const T& a, const T& b) {
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}
}  // namespace

// A false result also stores the new values, so the next call returns true; the caller must
// rebuild when it gets false. The key's type starts at -1, which no Type has, so the first call
// never matches.
bool Image::SameInputs() const {
  DrawnKey& k = drawnKey_;
  const Sprite* s = sprite.get();
  const Texture* tex = s && s->texture ? s->texture.get() : nullptr;
  // A sprite's fields are plain data that may be written in place, so its values are compared too.
  bool same = k.type == static_cast<int>(type) && k.sprite == sprite && k.texture == tex &&
              k.preserveAspect == preserveAspect && k.fillCenter == fillCenter &&
              k.fillMethod == static_cast<int>(fillMethod) && k.fillOrigin == fillOrigin &&
              k.fillClockwise == fillClockwise && Same(k.pixelsPerUnitMultiplier, pixelsPerUnitMultiplier) &&
              Same(k.fillAmount, fillAmount_);
  if (s) {
    same = same && k.textureWidth == (tex ? tex->width() : 0) && k.textureHeight == (tex ? tex->height() : 0) &&
           Same(k.spriteRect, s->rect) && Same(k.border, s->border) && Same(k.pixelsPerUnit, s->pixelsPerUnit);
  }
  if (same) return true;
  // Assigning only on a change spares the reference count update when just another setting
  // differs.
  if (k.sprite != sprite) k.sprite = sprite;
  k.texture = tex;
  k.textureWidth = tex ? tex->width() : 0;
  k.textureHeight = tex ? tex->height() : 0;
  k.spriteRect = s ? s->rect : Rect();
  k.border = s ? s->border : Vector4();
  k.pixelsPerUnit = s ? s->pixelsPerUnit : 0;
  k.pixelsPerUnitMultiplier = pixelsPerUnitMultiplier;
  k.fillAmount = fillAmount_;
  k.type = static_cast<int>(type);
  k.fillMethod = static_cast<int>(fillMethod);
  k.fillOrigin = fillOrigin;
  k.preserveAspect = preserveAspect;
  k.fillCenter = fillCenter;
  k.fillClockwise = fillClockwise;
  return false;
}

void Image::Build(std::vector<CanvasDrawList::Quad>& out, Color tint) const {
  Rect r = DrawingRect();
  const Texture* tex = sprite && sprite->texture ? sprite->texture.get() : nullptr;
  Rect uv = sprite ? sprite->uvRect() : Rect(0, 0, 1, 1);
  const Matrix4x4& m = drawMatrix();
  Emitter e{out, m, color * tint, tex, r, uv};

  // Without a texture or any border there is nothing to slice, and the image falls through to the
  // single quad below.
  if (type == Type::Sliced && sprite && tex &&
      sprite->border.x + sprite->border.y + sprite->border.z + sprite->border.w > 0) {
    float ppu = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : kReferencePixelsPerUnit;
    float mult = pixelsPerUnitMultiplier > 0 ? pixelsPerUnitMultiplier : 1;
    // Converts border pixels to local units: at 100 pixels per unit and a multiplier of 2, a 16
    // pixel border is drawn 8 wide.
    float k = kReferencePixelsPerUnit / (ppu * mult);
    Vector4 b{sprite->border.x * k, sprite->border.y * k, sprite->border.z * k, sprite->border.w * k};
    // Borders larger than the rectangle shrink together.
    if (b.x + b.z > r.width && b.x + b.z > 0) {
      // Borders of 30 and 30 in a width of 40 are scaled by 2/3 to 20 each, so the cut lines meet
      // instead of crossing.
      float s = r.width / (b.x + b.z);
      b.x *= s, b.z *= s;
    }
    if (b.y + b.w > r.height && b.y + b.w > 0) {
      float s = r.height / (b.y + b.w);
      b.y *= s, b.w *= s;
    }
    float tw = static_cast<float>(tex->width() > 0 ? tex->width() : 1);
    float th = static_cast<float>(tex->height() > 0 ? tex->height() : 1);
    float xs[4] = {r.xMin(), r.xMin() + b.x, r.xMax() - b.z, r.xMax()};
    float ys[4] = {r.yMin(), r.yMin() + b.y, r.yMax() - b.w, r.yMax()};
    // The uv cuts use the unscaled border in texture pixels, so each corner shows the same part of
    // the sprite however small it is drawn.
    float us[4] = {uv.xMin(), uv.xMin() + sprite->border.x / tw, uv.xMax() - sprite->border.z / tw, uv.xMax()};
    float vs[4] = {uv.yMin(), uv.yMin() + sprite->border.y / th, uv.yMax() - sprite->border.w / th, uv.yMax()};
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 3; ++x) {
        if (x == 1 && y == 1 && !fillCenter) continue;
        // A zero border gives a cell of no width or height, which QuadRect drops.
        e.QuadRect(Rect::MinMaxRect(xs[x], ys[y], xs[x + 1], ys[y + 1]),
                   Rect::MinMaxRect(us[x], vs[y], us[x + 1], vs[y + 1]));
      }
    return;
  }

  if (type != Type::Filled || fillAmount_ >= 1) {
    e.QuadRect(r, uv);
    return;
  }
  if (fillAmount_ <= 0) return;
  float f = fillAmount_;
  if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
    Rect fr = r, fuv = uv;
    bool horizontal = fillMethod == FillMethod::Horizontal;
    bool fromEnd = fillOrigin == 1;  // Right / Top
    if (horizontal) {
      // Rectangle and uvs are cut by the same share, so the picture is uncovered rather than
      // squeezed. A quarter of 200 from the right is 50 wide and starts at xMax - 50.
      fr.width = r.width * f;
      fuv.width = uv.width * f;
      if (fromEnd) fr.x = r.xMax() - fr.width, fuv.x = uv.xMax() - fuv.width;
    } else {
      fr.height = r.height * f;
      fuv.height = uv.height * f;
      if (fromEnd) fr.y = r.yMax() - fr.height, fuv.y = uv.yMax() - fuv.height;
    }
    e.QuadRect(fr, fuv);
    return;
  }

  // Radial fills: a fan from the centre point over the swept part of the rectangle.
  Vector2 c;
  float start = 0, range = 2 * kPi;
  // fillOrigin is a plain int that can hold any value, and it indexes the tables below.
  int o = std::clamp(fillOrigin, 0, 3);
  if (fillMethod == FillMethod::Radial360) {
    c = r.center();
    const float starts[4] = {-kPi / 2, 0, kPi / 2, kPi};  // Bottom, Right, Top, Left
    start = starts[o];
  } else if (fillMethod == FillMethod::Radial180) {
    range = kPi;
    const Vector2 centres[4] = {
        {r.center().x, r.yMin()}, {r.xMin(), r.center().y}, {r.center().x, r.yMax()}, {r.xMax(), r.center().y}};
    // Each start is the edge direction where a clockwise sweep begins. For Bottom it is pi,
    // pointing left, and the sweep passes over the top to 0. The entries must match the order of
    // the origin enums.
    const float starts[4] = {kPi, kPi / 2, 0, -kPi / 2};
    c = centres[o];
    start = starts[o];
  } else {
    range = kPi / 2;
    const Vector2 centres[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
    const float starts[4] = {kPi / 2, 0, -kPi / 2, kPi};
    c = centres[o];
    start = starts[o];
  }
  float sweep = range * f;
  // Clockwise turns the angle down; counter-clockwise starts from the other edge of the range.
  float dir = fillClockwise ? -1.0f : 1.0f;
  // Covers the same arc from its other end: the bottom left quarter starts at 0 and turns up to
  // pi/2.
  if (!fillClockwise) start -= range;
  // Pairs the angle travelled since the start with a point on the outline.
  std::vector<std::pair<float, Vector2>> pts;
  pts.push_back({0.0f, RayToEdge(r, c, start)});
  const Vector2 corners[4] = {{r.xMin(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.yMin()}};
  // Corners inside the sweep become fan points, or the triangles would cut across them. Half of a
  // Radial360 square from the bottom, clockwise, passes the bottom left corner at pi/4 and the top
  // left at 3pi/4, giving three triangles.
  for (const Vector2& k : corners) {
    Vector2 d = k - c;
    // In a quarter fill one corner is the centre itself and has no direction.
    if (d.sqrMagnitude() < 1e-8f) continue;
    float a = std::atan2(d.y, d.x);
    float along = Wrap2Pi(dir * (a - start));
    // The small margin keeps a corner from doubling an end point, which would add an empty
    // triangle.
    if (along > 1e-5f && along < sweep - 1e-5f) pts.push_back({along, k});
  }
  pts.push_back({sweep, RayToEdge(r, c, start + dir * sweep)});
  // The corners were collected in a fixed order, but the fan needs them in the order the sweep
  // meets them.
  std::sort(pts.begin(), pts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (size_t i = 0; i + 1 < pts.size(); ++i) e.Triangle(c, pts[i].second, pts[i + 1].second);
}

LayoutSizes Image::GetLayoutSizes(int axis) const {
  LayoutSizes s;
  // The image never asks to stretch. Its minimum stays 0, and without a sprite its preferred size
  // does too.
  s.flexible = -1;
  if (sprite) {
    float ppu = sprite->pixelsPerUnit > 0 ? sprite->pixelsPerUnit : kReferencePixelsPerUnit;
    s.preferred = (axis == 0 ? sprite->rect.width : sprite->rect.height) * kReferencePixelsPerUnit / ppu;
  }
  return s;
}

void Image::VisitFields(FieldVisitor& v) {
  Graphic::VisitFields(v);
  v("sprite", sprite);
  v("type", type);
  v("preserveAspect", preserveAspect);
  v("fillCenter", fillCenter);
  v("fillMethod", fillMethod);
  v("fillAmount", fillAmount_);
  v("fillClockwise", fillClockwise);
  v("fillOrigin", fillOrigin);
  v("pixelsPerUnitMultiplier", pixelsPerUnitMultiplier);
  // Reading writes the member directly, past the setter, so a loaded 1.5 is brought back to 1
  // here.
  if (v.reading()) SetFillAmount(fillAmount_);
}

}  // namespace engine

CD_REGISTER(engine::Image)
