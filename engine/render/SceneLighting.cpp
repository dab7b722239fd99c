#include "engine/render/SceneLighting.h"

#include "engine/render/RenderSettings.h"

namespace engine {

CD_REGISTER(engine::SceneLighting)

namespace {
const SceneLighting*& Active() {
  static const SceneLighting* active = nullptr;
  return active;
}
}  // namespace

SceneLighting::~SceneLighting() {
  if (Active() == this) Active() = nullptr;
}

void SceneLighting::VisitFields(FieldVisitor& v) {
  Base_::VisitFields(v);
  v("ambientLight", ambientLight);
  v("fog", fog);
  v("fogColor", fogColor);
  v("fogDensity", fogDensity);
}

void SceneLighting::Apply() const {
  RenderSettings::SetAmbientLight(ambientLight);
  RenderSettings::SetFog(fog);
  RenderSettings::SetFogColor(fogColor);
  RenderSettings::SetFogDensity(fogDensity);
}

void SceneLighting::OnEnable() {
  Active() = this;
  Apply();
}

// Only the settings this object set are taken back; another scene's lighting that took over stays.
void SceneLighting::OnDisable() {
  if (Active() != this) return;
  Active() = nullptr;
  RenderSettings::ResetToDefaults();
}

}  // namespace engine
