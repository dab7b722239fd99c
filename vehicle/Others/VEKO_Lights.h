#pragma once
// The car's light manager: the switches of every light group, brake and reverse taken from the car each frame,
// and the indicators' 1 s blink cycle; the lamps below it read these and fade themselves.
#include <cstdint>
#include <vector>

#include "vehicle/Base/VEKO_Component.h"

class VEKO_Light;

class VEKO_Lights : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_Lights, VEKO_Component)

  std::vector<engine::Ref<VEKO_Light>> lights;
  bool lowBeamHeadlights = false;  ///< also lights the tail lights
  bool highBeamHeadlights = false;
  bool brakeLights = false;    ///< set every frame from the car's brake input
  bool reverseLights = false;  ///< set every frame from the car's reversing flag
  bool indicatorsLeft = false;
  bool indicatorsRight = false;
  bool indicatorsAll = false;
  float indicatorTimer = 0;  ///< seconds into the 1 s blink period
  bool tailLightFound = false;
  bool highBeamWithLowBeamOnly = false;

  CD_FIELDS(lowBeamHeadlights, highBeamHeadlights, highBeamWithLowBeamOnly)

  void RegisterLight(VEKO_Light* newLight);
  void Reload() { indicatorTimer = 0; }
  void GetAllLights();
  std::vector<VEKO_Light*> Headlights() const;
  std::vector<VEKO_Light*> Brakelights() const;
  std::vector<VEKO_Light*> Reverselights() const;
  std::vector<VEKO_Light*> Indicatorlights() const;
  // Indicators are lit for the first half of each second.
  bool IndicatorLit() const { return indicatorTimer < 0.5f; }
  void Update() override;

 private:
  // The car's structure stamp when the list was last swept: a lamp cannot go while it stands.
  uint64_t sweptAt_ = ~uint64_t{0};
};
