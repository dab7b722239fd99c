#pragma once
// The level-of-detail part: maps the distance to the main camera to a level 0..3 and switches the car's
// costly parts off as the level rises; level 0 keeps every part on.
#include <vector>

#include "vehicle/Base/VEKO_Component.h"

class VEKO_WheelCollider;
class VEKO_Lights;
class VEKO_Audio;
class VEKO_AeroDynamics;
class VEKO_Stability;
class VEKO_Damage;
class VEKO_Particles;
class VEKO_WheelBlur;

class VEKO_Lod : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_Lod, VEKO_Component)

  static constexpr float kBand0 = 50, kBand1 = 60, kBand2 = 75;  ///< band ends in m, before the factor

  std::vector<engine::Ref<VEKO_WheelCollider>> cachedWheels;
  engine::Ref<VEKO_Lights> cachedLights;
  engine::Ref<VEKO_Audio> cachedAudio;
  engine::Ref<VEKO_AeroDynamics> cachedAero;
  engine::Ref<VEKO_Stability> cachedStability;
  engine::Ref<VEKO_Damage> cachedDamage;
  engine::Ref<VEKO_Particles> cachedParticles;
  engine::Ref<VEKO_WheelBlur> cachedWheelBlur;
  bool forceToFirstLevel = false;   ///< hold level 0
  bool forceToLatestLevel = false;  ///< hold level 2
  int currentLODLevel = 0;
  int previousLODLevel = 0;
  float lodFactor = 0.8f;  ///< distance scale setting, 0.1..1

  CD_FIELDS(forceToFirstLevel, forceToLatestLevel, lodFactor)

  // 0.5 .. 1.5.
  float LODFactor() const;
  int GetLODLevel();
  void LODLevelChanged();
  void Reload();

  void AttachToCarController() override;
  void ReloadOnEnable() override;
  void Update() override;
};
