/*
 * Tracks enabled cameras in one shared list and converts points between world, viewport and
 * screen. Viewport space is the hub: screen conversions only add or remove the pixel rectangle,
 * while z carries the distance along the camera's forward axis through unchanged. Nothing is
 * cached, so each call reads the current transform, fields and target size.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/AssetField.h"
#include "engine/render/EnabledList.h"
#include "engine/render/Screen.h"

namespace engine {

CD_REGISTER(engine::Camera)

Camera::Camera() { SetReceivesUpdates(false); }
// The list holds raw pointers, so a camera has to leave it before its memory goes.
Camera::~Camera() { Unregister(); }

void Camera::VisitFields(FieldVisitor& v) {
  Base_::VisitFields(v);
  v("fieldOfView", fieldOfView);
  v("orthographic", orthographic);
  v("orthographicSize", orthographicSize);
  v("nearClipPlane", nearClipPlane);
  v("farClipPlane", farClipPlane);
  v("depth", depth);
  v("cullingMask", cullingMask.value);
  v("clearFlags", clearFlags);
  v("backgroundColor", backgroundColor);
  v("rect", rect);
  v("targetTexture", targetTexture);
}

void Camera::OnEnable() { EnabledList<Camera>::Add(this); }
void Camera::OnDisable() { Unregister(); }
void Camera::Unregister() { EnabledList<Camera>::Remove(this); }

Camera* Camera::main() {
  World* w = World::CurrentOrNull();
  if (!w) return nullptr;
  // The list spans worlds, hence the world check; with several tagged cameras the first in list
  // order wins.
  for (Camera* c : EnabledList<Camera>::items())
    if (c->owner() && &c->world() == w && c->isActiveAndEnabled() && c->CompareTag("MainCamera")) return c;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  World* w = World::CurrentOrNull();
  return w ? allCameras(*w) : std::vector<Camera*>{};
}

std::vector<Camera*> Camera::allCameras(const World& world) { return EnabledList<Camera>::In(world); }

// Clamps the edges, not the size, so a rect partly off the target is cropped: x -0.25 with width
// 0.5 on 800 pixels covers 0 to 200. A negative width or height collapses to zero.
Rect Camera::pixelRect() const {
  const float w = static_cast<float>(targetTexture ? targetTexture->width() : Screen::width());
  const float h = static_cast<float>(targetTexture ? targetTexture->height() : Screen::height());
  const float x0 = Mathf::Clamp01(rect.x), y0 = Mathf::Clamp01(rect.y);
  const float x1 = Mathf::Clamp01(rect.x + rect.width), y1 = Mathf::Clamp01(rect.y + rect.height);
  return Rect::MinMaxRect(x0 * w, y0 * h, std::max(x0, x1) * w, std::max(y0, y1) * h);
}
int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }
// Uses the unrounded rectangle; a viewport without height reports 1 to avoid dividing by zero.
float Camera::aspect() const {
  const Rect r = pixelRect();
  return r.height > 0 ? r.width / r.height : 1.0f;
}

// Takes position and rotation only, as the point conversions do, so the object's scale never
// enters the view.
Matrix4x4 Camera::worldToCameraMatrix() const {
  return Matrix4x4::View(transform().position(), transform().rotation());
}

Matrix4x4 Camera::projectionMatrix() const {
  // ViewportPointToRay repeats this lower limit so that its rays start on the same near plane;
  // change them together.
  const float n = std::max(nearClipPlane, 1e-4f);
  const float f = std::max(farClipPlane, n + 1e-3f);
  if (orthographic) {
    const float h = orthographicSize, w = h * aspect();
    return Matrix4x4::Ortho(-w, w, -h, h, n, f);
  }
  return Matrix4x4::Perspective(fieldOfView, aspect(), n, f);
}

// With a 90 degree view and aspect 2, a point 1 right and 2 ahead gets x = 0.5 + 0.5 * 1 / (2 * 1
// * 2) = 0.625. Behind a perspective camera the negative z mirrors x and y, so callers must check
// the sign of the returned z.
Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
  const Vector3 rel = world - transform().position();
  const Quaternion inv = Quaternion::Inverse(transform().rotation());
  const Vector3 local = inv * rel;  // x right, y up, z forward
  float vx, vy;
  if (orthographic) {
    const float h = orthographicSize != 0 ? orthographicSize : 1e-6f, w = h * aspect();
    vx = 0.5f + 0.5f * local.x / w;
    vy = 0.5f + 0.5f * local.y / h;
  } else {
    const float t = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    // Only the divisor is replaced near the camera plane; the returned z stays the real distance.
    const float z = std::fabs(local.z) > 1e-6f ? local.z : 1e-6f;
    vx = 0.5f + 0.5f * local.x / (z * t * aspect());
    vy = 0.5f + 0.5f * local.y / (z * t);
  }
  return {vx, vy, local.z};
}

Vector3 Camera::ViewportToScreenPoint(Vector3 v) const {
  const Rect r = pixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}
Vector3 Camera::ScreenToViewportPoint(Vector3 s) const {
  const Rect r = pixelRect();
  // An empty viewport yields 0 instead of a division by zero.
  return {r.width > 0 ? (s.x - r.x) / r.width : 0, r.height > 0 ? (s.y - r.y) / r.height : 0, s.z};
}
Vector3 Camera::WorldToScreenPoint(Vector3 world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

// Inverse of WorldToViewportPoint: hx and hy are half the view's size at distance d. In
// perspective they shrink to zero with d, so at d = 0 every viewport point lands on the camera
// position.
Vector3 Camera::ViewportToWorldAtDistance(float vx, float vy, float d) const {
  float hx, hy;
  if (orthographic) {
    hy = orthographicSize;
    hx = hy * aspect();
  } else {
    hy = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f) * d;
    hx = hy * aspect();
  }
  const Vector3 local{(vx * 2 - 1) * hx, (vy * 2 - 1) * hy, d};
  return transform().position() + transform().rotation() * local;
}

Vector3 Camera::ViewportToWorldPoint(Vector3 v) const { return ViewportToWorldAtDistance(v.x, v.y, v.z); }
Vector3 Camera::ScreenToWorldPoint(Vector3 s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

Camera::Ray Camera::ViewportPointToRay(Vector3 v) const {
  const float n = std::max(nearClipPlane, 1e-4f);
  const Vector3 a = ViewportToWorldAtDistance(v.x, v.y, n);
  // Orthographic rays are all parallel; perspective ones fan out from the camera position, and the
  // near limit above zero keeps the vector being normalized from vanishing.
  Vector3 dir = orthographic ? transform().forward() : (a - transform().position()).normalized();
  return {a, dir};
}
Camera::Ray Camera::ScreenPointToRay(Vector3 s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

}  // namespace engine
