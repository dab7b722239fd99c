/*
 * Gathers what one camera sees of a world into flat lists ready to draw. Build resets the frame
 * and sets its matrices, culls renderers, text and decals into those lists, sorts them, and then
 * adds lights, shadow casters and flares. Particles, trails and text share one vertex buffer cut
 * into batches, while `blended` holds one far-to-near order over those batches and the transparent
 * meshes. The view-projection has to be set before any culling, and SelectLights has to run before
 * CollectCasters because it sets up the shadow volume.
 */
#include "engine/render/FrameBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DecalProjector.h"
#include "engine/render/EnabledList.h"
#include "engine/render/Flare.h"
#include "engine/render/LensFlare.h"
#include "engine/render/LensFlareComponent.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ParticleSystemRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TextMesh.h"
#include "engine/render/TrailRenderer.h"

namespace engine {

// Clearing the vectors keeps their capacity, so reusing one Frame saves allocations. The grid size
// of 0 makes Cell return -1 until a grid is built, and the shadow matrix and strength keep old
// values that count only while shadow.enabled is set.
void FrameBuilder::Frame::Clear() {
  opaque.clear();
  transparent.clear();
  quadVertices.clear();
  quadBatches.clear();
  blended.clear();
  decals.clear();
  lights.clear();
  directionalCount = 0;
  lightGrid.nx = lightGrid.nz = 0;
  lightGrid.cells.clear();
  lightGrid.indices.clear();
  shadow.enabled = false;
  shadow.casters.clear();
  flares.clear();
  culled = 0;
}

// Maps a world x, z to a row-major cell index, or -1 outside the grid. With origin 0, cell size 4
// and nx 10, the point (9, 5) is column 2, row 1, so cell 12.
int FrameBuilder::LightGrid::Cell(float x, float z) const {
  if (nx <= 0 || nz <= 0 || cellSize <= 0) return -1;
  const float fx = std::floor((x - originX) / cellSize), fz = std::floor((z - originZ) / cellSize);
  // Tested as floats before the casts, because converting an out-of-range float to int is
  // undefined. The negated form also turns NaN away, since its comparisons are false.
  if (!(fx >= 0 && fz >= 0 && fx < static_cast<float>(nx) && fz < static_cast<float>(nz))) return -1;
  return static_cast<int>(fz) * nx + static_cast<int>(fx);
}

// Conservative: false means the box is certainly outside, but a box near a frustum corner can pass
// while lying outside, because no single plane excludes it.
bool FrameBuilder::Visible(const Matrix4x4& vp, Vector3 mn, Vector3 mx) {
  // Each clip plane is a combination of the matrix rows; the box is out when its most positive corner is
  // behind one plane.
  auto row = [&](int r) { return Vector4{vp.at(r, 0), vp.at(r, 1), vp.at(r, 2), vp.at(r, 3)}; };
  const Vector4 r0 = row(0), r1 = row(1), r2 = row(2), r3 = row(3);
  // From -w <= x <= w and likewise for y and z: r3 + r0 is the left plane, r3 - r0 the right. They
  // are left unnormalised, as only the sign of the result matters.
  const Vector4 planes[6] = {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
  for (const Vector4& p : planes) {
    // Takes the corner farthest along the plane normal; for a normal of (1, -1, 0) that is mx.x,
    // mn.y, mx.z.
    const Vector3 v{p.x >= 0 ? mx.x : mn.x, p.y >= 0 ? mx.y : mn.y, p.z >= 0 ? mx.z : mn.z};
    if (p.x * v.x + p.y * v.y + p.z * v.z + p.w < 0) return false;
  }
  return true;
}

namespace {

uint64_t OpaqueKey(const Material* m, const Mesh* mesh, float distance) {
  // Queue, then depth in half metres, then material and mesh: in a software rasteriser the pixels hidden by
  // early depth tests cost far more than the state changes a material-first order saves. Material and mesh go
  // by instance id, not address: surfaces at one depth (a wheel blur over its wheel) must draw in the same
  // order in every run, or the picture changes with where the heap put them.
  const uint64_t queue = static_cast<uint64_t>(std::clamp(m->renderQueue, 0, 4095));
  // Distances 10.1 and 10.4 both become 20, so they tie here and the ids below decide. The clamp
  // keeps the value within its 20 bits.
  const uint64_t depth = static_cast<uint64_t>(std::clamp(distance * 2.0f, 0.0f, 1048575.0f)) & 0xFFFFF;
  const uint64_t mat = m->instanceId() & 0xFFFFF;
  const uint64_t me = mesh->instanceId() & 0xFFF;
  // Bits 52 to 63 hold the queue, 32 to 51 the depth, 12 to 31 the material and 0 to 11 the mesh.
  // The ids are masked, so two of them can share a value; that affects only draw order, as the
  // item keeps its own pointers.
  return (queue << 52) | (depth << 32) | (mat << 12) | me;
}

// `right` and `up` are half-extents, so the quad is twice as wide and high. It is written as two
// triangles, bl-tl-tr and bl-tr-br, which gives the six vertices per quad that AddParticles
// reserves for.
void AddQuad(std::vector<FrameBuilder::QuadVertex>& out, Vector3 c, Vector3 right, Vector3 up, Color col,
             Vector2 uv0 = {0, 0}, Vector2 uv1 = {1, 1}) {
  const Vector3 bl = c - right - up, tl = c - right + up, tr = c + right + up, br = c + right - up;
  out.push_back({bl, {uv0.x, uv0.y}, col});
  out.push_back({tl, {uv0.x, uv1.y}, col});
  out.push_back({tr, {uv1.x, uv1.y}, col});
  out.push_back({bl, {uv0.x, uv0.y}, col});
  out.push_back({tr, {uv1.x, uv1.y}, col});
  out.push_back({br, {uv1.x, uv0.y}, col});
}

// Writes a whole system as one batch of camera-facing quads. The batch sorts against other blended
// items by the single distance passed in, and its particles stay in the system's own order.
void AddParticles(FrameBuilder::Frame& f, const ParticleSystemRenderer& r, const ParticleSystem& ps, Vector3 camRight,
                  Vector3 camUp, float distance) {
  FrameBuilder::QuadBatch batch;
  batch.material = r.sharedMaterial().get();
  batch.firstVertex = static_cast<int>(f.quadVertices.size());
  batch.distance = distance;
  f.quadVertices.reserve(f.quadVertices.size() + ps.particles().size() * 6);
  for (const auto& p : ps.particles()) {
    const float h = p.size * 0.5f;
    Vector3 right = camRight * h, up = camUp * h;
    // Turns both axes within the camera plane: at 90 degrees `right` becomes the old `up`, and
    // `up` becomes the old `right` negated.
    if (p.rotation != 0) {
      const float a = p.rotation * Mathf::Deg2Rad, cs = std::cos(a), sn = std::sin(a);
      const Vector3 r2 = right * cs + up * sn, u2 = up * cs - right * sn;
      right = r2;
      up = u2;
    }
    AddQuad(f.quadVertices, ps.WorldPosition(p), right, up, p.color);
  }
  batch.vertexCount = static_cast<int>(f.quadVertices.size()) - batch.firstVertex;
  if (batch.vertexCount > 0) {
    // The index is the batch count before the push below, so this line has to come first. `true`
    // marks an index into quadBatches; transparent meshes use `false` and index `transparent`.
    f.blended.push_back({true, static_cast<int>(f.quadBatches.size()), distance});
    f.quadBatches.push_back(batch);
  }
}

// Builds a ribbon with one quad per pair of neighbouring points, each turned towards the camera.
// Fewer than two points make no segment, and the early return also keeps the divisor size() - 1
// below from being zero.
void AddTrail(FrameBuilder::Frame& f, const TrailRenderer& t, Vector3 camPos, float distance) {
  const auto& pts = t.points();
  if (pts.size() < 2) return;
  FrameBuilder::QuadBatch batch;
  batch.material = t.sharedMaterial().get();
  batch.firstVertex = static_cast<int>(f.quadVertices.size());
  batch.distance = distance;
  const float now = Time::time();
  // A trail time of zero or less falls back to 1 so that the age divisions below stay defined.
  const float life = t.time > 0 ? t.time : 1;
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    const Vector3 a = pts[i].position, b = pts[i + 1].position;
    const Vector3 seg = b - a;
    // The width direction is perpendicular to both the segment and the line from its middle to the
    // camera. Coincident points, or a segment aimed straight at the camera, have no such
    // direction, and a zero result is skipped.
    Vector3 side = Vector3::Cross(seg, camPos - (a + b) * 0.5f).normalized();
    if (side.sqrMagnitude() == 0) continue;
    // Age runs from 0 at birth to 1 at the end of the trail's time: a point born 0.5 s ago in a 2
    // s trail is at 0.25. Both ends are evaluated separately, so width and colour blend along the
    // segment.
    const float ageA = Mathf::Clamp01((now - pts[i].birthTime) / life);
    const float ageB = Mathf::Clamp01((now - pts[i + 1].birthTime) / life);
    const Vector3 sa = side * (t.WidthAt(ageA) * 0.5f), sb = side * (t.WidthAt(ageB) * 0.5f);
    const Color ca = t.ColorAt(ageA), cb = t.ColorAt(ageB);
    // u follows the point index, not the length travelled: with 5 points each segment covers 0.25
    // of the texture, however long it is.
    const float ua = static_cast<float>(i) / static_cast<float>(pts.size() - 1);
    const float ub = static_cast<float>(i + 1) / static_cast<float>(pts.size() - 1);
    f.quadVertices.push_back({a - sa, {ua, 0}, ca});
    f.quadVertices.push_back({a + sa, {ua, 1}, ca});
    f.quadVertices.push_back({b + sb, {ub, 1}, cb});
    f.quadVertices.push_back({a - sa, {ua, 0}, ca});
    f.quadVertices.push_back({b + sb, {ub, 1}, cb});
    f.quadVertices.push_back({b - sb, {ub, 0}, cb});
  }
  batch.vertexCount = static_cast<int>(f.quadVertices.size()) - batch.firstVertex;
  if (batch.vertexCount > 0) {
    f.blended.push_back({true, static_cast<int>(f.quadBatches.size()), distance});
    f.quadBatches.push_back(batch);
  }
}

// Lays the text out in font pixels with y up, then turns each glyph's corners into world
// positions. Lines are measured before any quad is written, because anchor and alignment depend on
// the widest line and the total height.
void AddText(FrameBuilder::Frame& f, const TextMesh& tm, Vector3 camPos) {
  if (tm.text.empty()) return;
  auto font = tm.usedFont();
  if (!font || !font->baked()) return;
  const float size = tm.fontSize > 0 ? static_cast<float>(tm.fontSize) : font->bakedSize();
  const float px = tm.worldScale();
  const Transform& tr = tm.transform();
  const std::u32string text = Font::DecodeUtf8(tm.text);
  // Lines first, so alignment and anchor can shift them.
  std::vector<std::u32string> lines(1);
  for (char32_t c : text) {
    if (c == U'\n') lines.emplace_back();
    else
      lines.back().push_back(c);
  }
  const float s = size / font->bakedSize();
  const float lineH = font->lineHeight(size) * tm.lineSpacing;
  std::vector<float> widths;
  float widest = 0;
  for (const auto& l : lines) {
    // Uses the same glyph lookup and advance as the placement loop below; if the two differed,
    // centred and right-aligned lines would drift.
    float w = 0;
    for (char32_t c : l)
      if (const auto* g = font->GetGlyph(c)) w += g->advance * s;
    widths.push_back(w);
    widest = std::max(widest, w);
  }
  const float totalH = lineH * static_cast<float>(lines.size());
  // Reads the anchor as row * 3 + column, with row 0 at the top and column 0 at the left, so the
  // enum's numbering has to keep that order. Value 5 gives column 2, row 1: the block ends at the
  // origin horizontally and is centred vertically.
  const int ax = static_cast<int>(tm.anchor) % 3, ay = static_cast<int>(tm.anchor) / 3;
  const float ox = -widest * (ax * 0.5f);
  const float top = ay == 0 ? 0 : (ay == 1 ? totalH * 0.5f : totalH);
  FrameBuilder::QuadBatch batch;
  batch.texture = font->atlas().get();
  batch.firstVertex = static_cast<int>(f.quadVertices.size());
  batch.distance = Vector3::Distance(tr.position(), camPos);
  const Matrix4x4& m = tr.localToWorldMatrix();
  for (size_t li = 0; li < lines.size(); ++li) {
    // Shifts a line inside the block: with a widest line of 100 and this one 60, centre adds 20
    // and right adds 40.
    const float align = tm.alignment == TextMesh::Alignment::Left     ? 0
                        : tm.alignment == TextMesh::Alignment::Center ? (widest - widths[li]) * 0.5f
                                                                      : widest - widths[li];
    float pen = ox + align;
    // The first baseline lies one ascent below the block's top, and each further line one line
    // height lower.
    const float baseline = top - font->ascent(size) - lineH * static_cast<float>(li);
    for (char32_t c : lines[li]) {
      const auto* g = font->GetGlyph(c);
      if (!g) continue;
      // A glyph without area, such as a space, gets no quad, but the pen still advances past it.
      if (g->size.x > 0 && g->size.y > 0) {
        const float x0 = (pen + g->offset.x * s) * px, y0 = (baseline + g->offset.y * s) * px;
        const float x1 = x0 + g->size.x * s * px, y1 = y0 + g->size.y * s * px;
        const Vector3 bl = m.MultiplyPoint3x4({x0, y0, 0}), tl = m.MultiplyPoint3x4({x0, y1, 0});
        const Vector3 trp = m.MultiplyPoint3x4({x1, y1, 0}), br = m.MultiplyPoint3x4({x1, y0, 0});
        const Vector2 u0{g->uv.xMin(), g->uv.yMin()}, u1{g->uv.xMax(), g->uv.yMax()};
        f.quadVertices.push_back({bl, u0, tm.color});
        f.quadVertices.push_back({tl, {u0.x, u1.y}, tm.color});
        f.quadVertices.push_back({trp, u1, tm.color});
        f.quadVertices.push_back({bl, u0, tm.color});
        f.quadVertices.push_back({trp, u1, tm.color});
        f.quadVertices.push_back({br, {u1.x, u0.y}, tm.color});
      }
      pen += g->advance * s;
    }
  }
  batch.vertexCount = static_cast<int>(f.quadVertices.size()) - batch.firstVertex;
  if (batch.vertexCount > 0) {
    f.blended.push_back({true, static_cast<int>(f.quadBatches.size()), batch.distance});
    f.quadBatches.push_back(batch);
  }
}

}  // namespace

// Refills `f` from scratch for one camera. The frame stores plain pointers to meshes, materials
// and textures, so those assets have to stay alive until it has been drawn.
void FrameBuilder::Build(World& world, const Camera& camera, Frame& f) {
  f.Clear();
  f.view = camera.worldToCameraMatrix();
  f.projection = camera.projectionMatrix();
  f.viewProjection = f.projection * f.view;
  const Transform& ct = camera.transform();
  f.cameraPosition = ct.position();
  const Quaternion camRot = ct.rotation();
  const Vector3 camRight = camRot * Vector3::right(), camUp = camRot * Vector3::up();
  const LayerMask mask = camera.cullingMask;
  f.ambient = RenderSettings::ambientLight();

  for (Renderer* r : Renderer::AllEnabled()) {
    if (!r->owner() || &r->world() != &world || !r->isActiveAndEnabled()) continue;
    if (!mask.Contains(r->sceneObject().layer())) continue;
    // Has to precede the mesh branch below, which follows filter() and sharedMesh() without
    // checking them.
    if (!r->hasGeometry()) continue;
    const Bounds b = r->bounds();
    // Only distance and frustum rejects are counted as culled; renderers of another world or a
    // masked layer are passed over uncounted.
    if (r->maxDrawDistance > 0 && b.SqrDistance(f.cameraPosition) > r->maxDrawDistance * r->maxDrawDistance) {
      ++f.culled;
      continue;
    }
    if (!Visible(f.viewProjection, b.min(), b.max())) {
      ++f.culled;
      continue;
    }
    const float distance = Vector3::Distance(b.center, f.cameraPosition);
    if (auto* mr = dynamic_cast<MeshRenderer*>(r)) {
      const Mesh* mesh = mr->filter()->sharedMesh().get();
      const Matrix4x4& model = mr->transform().localToWorldMatrix();
      const auto& mats = mr->sharedMaterials();
      // A sub-mesh is drawn only if it has a material slot: three sub-meshes with two materials
      // draw two, and surplus materials are ignored.
      const int n = std::min(mesh->subMeshCount(), static_cast<int>(mats.size()));
      for (int s = 0; s < n; ++s) {
        const Material* m = mats[static_cast<size_t>(s)].get();
        if (!m || mesh->GetTriangles(s).empty()) continue;  // a missing material draws nothing
        MeshItem item{mesh, s, m, model, distance, 0, r->receiveShadows};
        if (m->isTransparent()) {
          f.blended.push_back({false, static_cast<int>(f.transparent.size()), distance});
          f.transparent.push_back(item);
        } else {
          item.sortKey = OpaqueKey(m, mesh, distance);
          f.opaque.push_back(item);
        }
      }
    } else if (auto* pr = dynamic_cast<ParticleSystemRenderer*>(r)) {
      if (const ParticleSystem* ps = pr->system()) AddParticles(f, *pr, *ps, camRight, camUp, distance);
    } else if (auto* tr = dynamic_cast<TrailRenderer*>(r)) {
      AddTrail(f, *tr, f.cameraPosition, distance);
    }
  }

  for (TextMesh* tm : EnabledList<TextMesh>::In(world))
    if (mask.Contains(tm->sceneObject().layer())) AddText(f, *tm, f.cameraPosition);

  for (DecalProjector* d : EnabledList<DecalProjector>::In(world)) {
    if (!d->material || !mask.Contains(d->sceneObject().layer())) continue;
    const Bounds b = d->worldBounds();
    const float opacity = d->FadeAt(Vector3::Distance(b.center, f.cameraPosition));
    if (opacity <= 0 || !Visible(f.viewProjection, b.min(), b.max())) continue;
    Vector3 size = d->size;
    // Repeats the scale compensation of DecalProjector::worldBounds. The two have to change
    // together, or the box used for culling would no longer match the one drawn.
    if (d->scaleMode == DecalProjector::ScaleMode::ScaleInvariant) {
      const Vector3 ls = d->transform().lossyScale();
      size = {ls.x != 0 ? size.x / std::fabs(ls.x) : size.x, ls.y != 0 ? size.y / std::fabs(ls.y) : size.y,
              ls.z != 0 ? size.z / std::fabs(ls.z) : size.z};
    }
    // Applied right to left: the unit box is sized, moved to the pivot and then placed by the
    // object. The pivot therefore still follows the hierarchy's scale, just as it does in
    // worldBounds.
    const Matrix4x4 box = d->transform().localToWorldMatrix() * Matrix4x4::Translate(d->pivot) * Matrix4x4::Scale(size);
    f.decals.push_back({d->material.get(), box, opacity});
  }

  std::sort(f.opaque.begin(), f.opaque.end(),
            [](const MeshItem& a, const MeshItem& b) { return a.sortKey < b.sortKey; });
  // Alpha blending needs what lies behind to be drawn first. Items at equal distance keep the
  // order in which they were gathered.
  std::stable_sort(f.blended.begin(), f.blended.end(),
                   [](const BlendedItem& a, const BlendedItem& b) { return a.distance > b.distance; });

  SelectLights(world, camera, f);
  if (f.shadow.enabled) CollectCasters(world, mask, f);

  // Flares: each kind at its object's position when in front of the camera.
  auto addFlare = [&](const Transform& t, float brightness, Color color, const Flare* flare) {
    if (brightness <= 0) return;
    const Vector3 v = camera.WorldToViewportPoint(t.position());
    // Only the source point is tested, not the flare's extent, so the flare goes as soon as its
    // source leaves the viewport. Nothing here tests whether geometry hides it.
    if (v.z <= camera.nearClipPlane || v.x < 0 || v.x > 1 || v.y < 0 || v.y > 1) return;
    FlareItem fi;
    fi.viewport = v;
    // Size grows up to brightness 4 while the colour stops at 1: a flare of size 0.15 at
    // brightness 2 is drawn at 0.3 in full colour, and at 0.5 it is 0.075 in half colour.
    fi.size = (flare ? flare->size : 0.15f) * std::min(brightness, 4.0f);
    fi.color = Color{color.r, color.g, color.b, 1} * Mathf::Clamp01(brightness);
    fi.texture = flare ? flare->texture.get() : nullptr;
    f.flares.push_back(fi);
  };
  for (LensFlare* lf : EnabledList<LensFlare>::In(world))
    addFlare(lf->transform(), lf->brightness, lf->color, lf->flare.get());
  for (LensFlareComponent* lf : EnabledList<LensFlareComponent>::In(world)) {
    Color c = lf->tint;
    if (const Light* l = lf->GetComponent<Light>()) c = c * l->color;
    addFlare(lf->transform(), lf->EffectiveIntensity(f.cameraPosition) * lf->scale, c, nullptr);
  }
  for (Light* l : Light::allLights(world))
    if (l->flare) addFlare(l->transform(), l->intensity, l->color, l->flare.get());
}

// Directional lights by brightness (one that casts shadows first), then the point and spot lights whose
// reach is in view, nearest first, binned into the light grid.
void FrameBuilder::SelectLights(World& world, const Camera& camera, Frame& f) {
  // Working record for sorting. `key` is a brightness, sorted high to low, for directional lights,
  // and a squared camera distance, sorted low to high, for the others.
  struct Candidate {
    LightItem item;
    float key = 0;
    bool shadows = false;
    float shadowStrength = 1;
    Quaternion rotation;
  };
  std::vector<Candidate> dirs, others;
  const Vector3 cp = f.cameraPosition;
  for (Light* l : Light::allLights(world)) {
    // Designer data can hold anything: a light that is not finite would put NaN into the grid's cell
    // arithmetic, and one reaching kilometres would stretch the grid over nothing.
    if (!(l->intensity > 0) || !std::isfinite(l->intensity) || &l->world() != &world) continue;
    const Color col = l->color * l->intensity;
    // An infinite range is let through because the clamp below cuts it to kMaxLightRange; NaN
    // would survive the clamp, so it is rejected here.
    if (!std::isfinite(col.r) || !std::isfinite(col.g) || !std::isfinite(col.b) || std::isnan(l->range)) continue;
    Candidate c;
    c.item.color = col;
    c.item.range = std::clamp(l->range, 1e-3f, kMaxLightRange);
    const Transform& t = l->transform();
    const Vector3 lp = t.position();
    if (!std::isfinite(lp.x) || !std::isfinite(lp.y) || !std::isfinite(lp.z)) continue;
    if (l->type == Light::Type::Directional) {
      c.item.directional = true;
      c.item.direction = t.forward().normalized();
      c.shadows = l->shadows != Light::Shadows::None;
      c.shadowStrength = Mathf::Clamp01(l->shadowStrength);
      c.rotation = t.rotation();
      // The bonus of a million lifts shadow-casting lights above others of ordinary brightness, so
      // one of them comes first and can claim the shadow map.
      c.key = (c.shadows ? 1e6f : 0.0f) + c.item.color.r + c.item.color.g + c.item.color.b;
      dirs.push_back(c);
      continue;
    }
    c.item.position = t.position();
    const Vector3 reach{c.item.range, c.item.range, c.item.range};
    // Tests the cube around the light's full reach, so a light standing off screen is kept if it
    // can touch something in view. Spots use the same cube, whatever their direction.
    if (!Visible(f.viewProjection, c.item.position - reach, c.item.position + reach)) continue;
    if (l->type == Light::Type::Spot) {
      c.item.spot = true;
      c.item.direction = t.forward().normalized();
      // spotAngle is the full cone, so a 60 degree spot stores cos(30), about 0.866.
      c.item.spotCos = std::cos(std::clamp(l->spotAngle, 1.0f, 179.0f) * 0.5f * Mathf::Deg2Rad);
    }
    c.key = (c.item.position - cp).sqrMagnitude();
    others.push_back(c);
  }
  std::stable_sort(dirs.begin(), dirs.end(), [](const Candidate& a, const Candidate& b) { return a.key > b.key; });
  std::stable_sort(others.begin(), others.end(), [](const Candidate& a, const Candidate& b) { return a.key < b.key; });
  for (const Candidate& d : dirs) {
    if (f.directionalCount >= kMaxDirectionalLights) break;
    // There is a single shadow map, and it goes to the first directional light or to none.
    if (f.directionalCount == 0 && d.shadows) {
      f.shadow.enabled = true;
      f.shadow.strength = d.shadowStrength;
      // Fitted round a point ahead of the camera, snapped to whole shadow texels so edges do not crawl.
      const Transform& ct = camera.transform();
      Vector3 fwd = ct.forward();
      // Flattened so that looking up or down does not pull the focus off the camera's height.
      fwd.y = 0;
      const Vector3 focus = cp + fwd.normalized() * (kShadowRadius * 0.5f);
      // The focus is rounded in the light's own axes, because those are the axes of the shadow
      // map's texels. Rounding in world axes would not line up with them.
      const Quaternion inv = Quaternion::Inverse(d.rotation);
      Vector3 local = inv * focus;
      const float texel = 2 * kShadowRadius / static_cast<float>(kShadowMapSize);
      // Only x and y are snapped; z runs along the light and does not move the picture across
      // texels.
      local.x = std::round(local.x / texel) * texel;
      local.y = std::round(local.y / texel) * texel;
      const Vector3 snapped = d.rotation * local;
      constexpr float kBack = 400;
      // The eye sits 400 back from the focus against the light's direction. With planes at 1 and
      // 800, casters up to 399 towards the light and surfaces up to 400 beyond the focus fall
      // inside the depth range.
      const Matrix4x4 view = Matrix4x4::View(snapped - d.item.direction * kBack, d.rotation);
      f.shadow.viewProjection =
          Matrix4x4::Ortho(-kShadowRadius, kShadowRadius, -kShadowRadius, kShadowRadius, 1, kBack * 2) * view;
    }
    f.lights.push_back(d.item);
    ++f.directionalCount;
  }
  // The list is sorted nearest first, so the cap drops the farthest lights.
  const size_t pointCount = std::min(others.size(), static_cast<size_t>(kMaxLights));
  if (pointCount == 0) return;
  float x0 = 1e30f, z0 = 1e30f, x1 = -1e30f, z1 = -1e30f;
  for (size_t i = 0; i < pointCount; ++i) {
    const LightItem& li = others[i].item;
    x0 = std::min(x0, li.position.x - li.range);
    z0 = std::min(z0, li.position.z - li.range);
    x1 = std::max(x1, li.position.x + li.range);
    z1 = std::max(z1, li.position.z + li.range);
    f.lights.push_back(li);
  }
  LightGrid& g = f.lightGrid;
  // Cells of at least 4 m, as many as fit in the grid's limit over the lights' extent.
  const float extent = std::max(x1 - x0, z1 - z0);
  // An extent of 40 gives 4 m cells and 10 of them, if the limit allows that many. A larger extent
  // widens the cells rather than exceeding kMaxGridCells.
  g.cellSize = std::max(4.0f, extent / static_cast<float>(kMaxGridCells));
  g.originX = x0;
  g.originZ = z0;
  g.nx = std::clamp(static_cast<int>(std::ceil((x1 - x0) / g.cellSize)), 1, kMaxGridCells);
  g.nz = std::clamp(static_cast<int>(std::ceil((z1 - z0) / g.cellSize)), 1, kMaxGridCells);
  // Each entry serves twice: first as a plain light count, then as an offset in the upper 24 bits
  // with a count in the low 8.
  g.cells.assign(static_cast<size_t>(g.nx) * static_cast<size_t>(g.nz), 0);
  // Two passes: count per cell (capped, nearest lights first), then place.
  auto forCells = [&](const LightItem& li, auto&& fn) {
    // With origin 0 and 4 m cells, a light at x = 10 with range 3 covers columns 1 to 3 (7 / 4 and
    // 13 / 4, truncated).
    const int cx0 = std::max(0, static_cast<int>((li.position.x - li.range - g.originX) / g.cellSize));
    const int cz0 = std::max(0, static_cast<int>((li.position.z - li.range - g.originZ) / g.cellSize));
    const int cx1 = std::min(g.nx - 1, static_cast<int>((li.position.x + li.range - g.originX) / g.cellSize));
    const int cz1 = std::min(g.nz - 1, static_cast<int>((li.position.z + li.range - g.originZ) / g.cellSize));
    const float r2 = li.range * li.range;
    for (int z = cz0; z <= cz1; ++z) {
      const float lo = g.originZ + static_cast<float>(z) * g.cellSize;
      // Distance in z from the light to the cell's nearest edge, or 0 when the light lies within
      // the cell's span. dx works the same way, and the circle test below then drops corner cells
      // that the square range includes but the light cannot reach.
      const float dz = std::max({lo - li.position.z, 0.0f, li.position.z - lo - g.cellSize});
      for (int x = cx0; x <= cx1; ++x) {
        const float lx = g.originX + static_cast<float>(x) * g.cellSize;
        const float dx = std::max({lx - li.position.x, 0.0f, li.position.x - lx - g.cellSize});
        if (dx * dx + dz * dz <= r2) fn(z * g.nx + x);
      }
    }
  };
  std::vector<uint32_t>& counts = g.cells;
  // Both passes go through forCells with the same lights and the same cap, so each cell reserves
  // exactly the slots that are filled later. The cap has to fit in the 8-bit count.
  for (size_t i = 0; i < pointCount; ++i)
    forCells(others[i].item, [&](int c) {
      uint32_t& n = counts[static_cast<size_t>(c)];
      if (n < static_cast<uint32_t>(kMaxLightsPerCell)) ++n;
    });
  uint32_t offset = 0;
  // Turns counts into start offsets: counts 2, 0, 3 become offsets 0, 2, 2, and the final total of
  // 5 sizes `indices`.
  for (uint32_t& c : g.cells) {
    const uint32_t n = c;
    c = offset << 8;  // count refilled below
    offset += n;
  }
  g.indices.assign(offset, 0);
  for (size_t i = 0; i < pointCount; ++i)
    forCells(others[i].item, [&](int c) {
      uint32_t& cell = g.cells[static_cast<size_t>(c)];
      const uint32_t n = cell & 0xFF;
      if (n >= static_cast<uint32_t>(kMaxLightsPerCell)) return;
      // `i` counts from the first point or spot light, while f.lights begins with the directional
      // ones, so the light itself is f.lights[directionalCount + i]. Lights arrive nearest first,
      // so a full cell keeps the nearest.
      g.indices[(cell >> 8) + n] = static_cast<uint32_t>(i);
      cell = (cell & ~0xFFu) | (n + 1);
    });
}

// Lists the opaque meshes to draw into the shadow map, and relies on SelectLights having set the
// shadow matrix. The camera's layer mask and each renderer's draw distance still apply, so an
// object dropped for those reasons casts no shadow either.
void FrameBuilder::CollectCasters(World& world, LayerMask mask, Frame& f) {
  for (Renderer* r : Renderer::AllEnabled()) {
    if (!r->castShadows || !r->owner() || &r->world() != &world || !r->isActiveAndEnabled()) continue;
    if (!mask.Contains(r->sceneObject().layer()) || !r->hasGeometry()) continue;
    auto* mr = dynamic_cast<MeshRenderer*>(r);
    if (!mr) continue;
    const Bounds b = r->bounds();
    if (r->maxDrawDistance > 0 && b.SqrDistance(f.cameraPosition) > r->maxDrawDistance * r->maxDrawDistance) continue;
    // Culled against the light's volume, not the camera's, because an object outside the view can
    // still throw its shadow into it.
    if (!Visible(f.shadow.viewProjection, b.min(), b.max())) continue;
    const Mesh* mesh = mr->filter()->sharedMesh().get();
    const auto& mats = mr->sharedMaterials();
    const int n = std::min(mesh->subMeshCount(), static_cast<int>(mats.size()));
    for (int s = 0; s < n; ++s) {
      const Material* m = mats[static_cast<size_t>(s)].get();
      if (!m || m->isTransparent() || mesh->GetTriangles(s).empty()) continue;
      // Distance and sort key stay 0, as casters are left in the order they were found.
      f.shadow.casters.push_back({mesh, s, m, mr->transform().localToWorldMatrix(), 0, 0});
    }
  }
}

}  // namespace engine
