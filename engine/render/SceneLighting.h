#pragma once
// A scene's own ambient light and fog: applied to RenderSettings while the object is enabled, so a scene
// file carries its look (a night city dark blue with fog, a showroom bright) and the next scene's
// settings, or the defaults, take over when it unloads.
#include "engine/core/Component.h"
#include "engine/math/Color.h"

namespace engine {

class SceneLighting : public Component {
 public:
  CD_COMPONENT(SceneLighting, Component)
  SceneLighting() { SetReceivesUpdates(false); }
  ~SceneLighting() override;

  Color ambientLight{0.2f, 0.2f, 0.22f, 1};
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  float fogDensity = 0.01f;  ///< exponential-squared, per metre
  void VisitFields(FieldVisitor& v) override;

  void OnEnable() override;
  void OnDisable() override;
  // Pushes the fields to RenderSettings again after a change made while enabled.
  void Apply() const;
};

}  // namespace engine
