#pragma once
// A ribbon behind a moving object: points recorded as it moves, each fading out after `time` seconds.
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Renderer.h"

namespace engine {

class TrailRenderer : public Renderer {
 public:
  CD_COMPONENT(TrailRenderer, Renderer)
  TrailRenderer() { SetReceivesUpdates(true); }

  float time = 5;        ///< seconds a point lives
  float startWidth = 1;  ///< metres at the newest point
  float endWidth = 0;    ///< metres at the oldest point
  Color startColor = Color::white();
  Color endColor = Color{1, 1, 1, 0};
  float minVertexDistance = 0.1f;  ///< metres the object moves before a new point is added
  bool emitting = true;
  bool autodestruct = false;  ///< destroy the object once no point is left and it stopped
  CD_FIELDS(time, startWidth, endWidth, startColor, endColor, minVertexDistance, emitting, autodestruct)

  struct Point {
    Vector3 position;
    float birthTime = 0;
  };
  const std::vector<Point>& points() const { return points_; }
  int positionCount() const { return static_cast<int>(points_.size()); }
  Vector3 GetPosition(int i) const;  // zero vector outside the range
  void Clear() { points_.clear(); }
  // Adds the object's current position (Update calls it; tests and tools may step it directly).
  void Sample(float now);
  float WidthAt(float age01) const { return startWidth + (endWidth - startWidth) * age01; }
  Color ColorAt(float age01) const { return Color::Lerp(startColor, endColor, age01); }

  Bounds bounds() const override;
  bool hasGeometry() const override { return points_.size() >= 2; }
  void LateUpdate() override;

 private:
  std::vector<Point> points_;
};

}  // namespace engine
