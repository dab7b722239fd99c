#pragma once
// A view into the world: projection, viewport, target, clear settings, culling mask, and conversions
// between world, viewport and screen points. Screen points are pixels with the origin bottom-left.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/RenderTexture.h"

namespace engine {

class Camera : public Component {
 public:
  CD_COMPONENT(Camera, Component)
  Camera();
  ~Camera() override;

  enum class ClearFlags { Skybox, SolidColor, Depth, Nothing };

  struct Ray {
    Vector3 origin;
    Vector3 direction;  ///< unit length
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
  };

  float fieldOfView = 60;  ///< vertical, degrees
  bool orthographic = false;
  float orthographicSize = 5;  ///< half the view height in metres
  float nearClipPlane = 0.3f;  ///< metres
  float farClipPlane = 1000;   ///< metres
  float depth = 0;             ///< cameras draw in increasing depth
  LayerMask cullingMask = LayerMask::Everything();
  ClearFlags clearFlags = ClearFlags::Skybox;
  Color backgroundColor{0.19f, 0.30f, 0.47f, 0};
  Rect rect{0, 0, 1, 1};  ///< viewport in 0..1 of the target
  std::shared_ptr<RenderTexture> targetTexture;
  void VisitFields(FieldVisitor& v) override;

  // Size of the target (the render texture, else the screen) times `rect`.
  Rect pixelRect() const;
  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 projectionMatrix() const;
  Matrix4x4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

  // x, y in pixels of the screen; z = distance in front of the camera along its forward axis (negative behind).
  Vector3 WorldToScreenPoint(Vector3 world) const;
  // x, y in 0..1 of the viewport; z as above.
  Vector3 WorldToViewportPoint(Vector3 world) const;
  // `screen.z` is the distance in front of the camera.
  Vector3 ScreenToWorldPoint(Vector3 screen) const;
  Vector3 ViewportToWorldPoint(Vector3 viewport) const;
  Vector3 ScreenToViewportPoint(Vector3 screen) const;
  Vector3 ViewportToScreenPoint(Vector3 viewport) const;
  // From the near plane through the screen point.
  Ray ScreenPointToRay(Vector3 screen) const;
  Ray ViewportPointToRay(Vector3 viewport) const;

  // The first enabled, active camera tagged "MainCamera" in the current world; nullptr when there is none.
  static Camera* main();
  // Enabled, active cameras of the current world.
  static std::vector<Camera*> allCameras();
  static std::vector<Camera*> allCameras(const World& world);
  static int allCamerasCount() { return static_cast<int>(allCameras().size()); }

  void OnEnable() override;
  void OnDisable() override;

 private:
  Vector3 ViewportToWorldAtDistance(float vx, float vy, float distance) const;
  void Unregister();
};

}  // namespace engine
