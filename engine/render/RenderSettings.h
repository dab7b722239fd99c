#pragma once
// Scene-wide lighting the back end applies on top of the lights: ambient colour and fog.
#include "engine/math/Color.h"

namespace engine {

class RenderSettings {
 public:
  static Color ambientLight();
  static void SetAmbientLight(Color c);
  static bool fog();
  static void SetFog(bool on);
  static Color fogColor();
  static void SetFogColor(Color c);
  static float fogDensity();  ///< exponential-squared density per metre
  static void SetFogDensity(float d);
  static void ResetToDefaults();
};

}  // namespace engine
