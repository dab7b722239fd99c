#pragma once
// One lamp of a car, filed into the car's light manager.
#include "vehicle/Base/VEKO_Component.h"

class VEKO_Light : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_Light, VEKO_Component)

  enum class LightType { HeadLight_LowBeam, HeadLight_HighBeam, BrakeLight, ReverseLight, IndicatorLight, TailLight };

  LightType lightType = LightType::HeadLight_LowBeam;
  float intensity = 0;        ///< current lamp intensity
  float flareBrightness = 0;  ///< computed lens-flare brightness

  CD_FIELDS(lightType)

  void Reload();
};

CD_ENUM_NAMES(VEKO_Light::LightType, "HeadLight_LowBeam", "HeadLight_HighBeam", "BrakeLight", "ReverseLight",
              "IndicatorLight", "TailLight")
