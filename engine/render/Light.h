#pragma once
// A light source: type, colour, intensity, range and cone, render mode, shadows and an optional flare.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/math/Color.h"
#include "engine/render/Flare.h"

namespace engine {

class Light : public Component {
 public:
  CD_COMPONENT(Light, Component)
  Light();
  ~Light() override;

  enum class Type { Spot, Directional, Point, Area };
  enum class RenderMode { Auto, ForcePixel, ForceVertex };
  enum class Shadows { None, Hard, Soft };

  Type type = Type::Point;
  float intensity = 1;
  Color color = Color::white();
  float range = 10;      ///< metres, point and spot lights
  float spotAngle = 30;  ///< full cone angle, degrees
  RenderMode renderMode = RenderMode::Auto;
  Shadows shadows = Shadows::None;
  float shadowStrength = 1;
  LayerMask cullingMask = LayerMask::Everything();  ///< layers it lights
  std::shared_ptr<Flare> flare;                     ///< drawn at the light when set
  void VisitFields(FieldVisitor& v) override;

  // Enabled, active lights of the current world.
  static std::vector<Light*> allLights();
  static std::vector<Light*> allLights(const World& world);
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Unregister();
};

}  // namespace engine
