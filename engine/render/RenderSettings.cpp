/*
 * Holds the ambient colour and fog values in one process-wide state created on first use, which
 * the static accessors read and write directly.
 */
#include "engine/render/RenderSettings.h"

namespace engine {
namespace {
struct State {
  Color ambient{0.2f, 0.2f, 0.22f, 1};
  bool fog = false;
  Color fogColor{0.5f, 0.5f, 0.5f, 1};
  float fogDensity = 0.01f;
};
State& S() {
  static State s;
  return s;
}
}  // namespace

Color RenderSettings::ambientLight() { return S().ambient; }
void RenderSettings::SetAmbientLight(Color c) { S().ambient = c; }
bool RenderSettings::fog() { return S().fog; }
void RenderSettings::SetFog(bool on) { S().fog = on; }
Color RenderSettings::fogColor() { return S().fogColor; }
void RenderSettings::SetFogColor(Color c) { S().fogColor = c; }
float RenderSettings::fogDensity() { return S().fogDensity; }
// A negative density is stored as 0.
void RenderSettings::SetFogDensity(float d) { S().fogDensity = d < 0 ? 0 : d; }
// Assigning a fresh State restores the initial values written in the struct.
void RenderSettings::ResetToDefaults() { S() = State{}; }

}  // namespace engine
