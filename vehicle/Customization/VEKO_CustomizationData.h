#pragma once
// A car's suspension, camber and colour tuning as stored in its loadout; the tuning manager shares it.
#include "engine/math/Color.h"

class VEKO_CustomizationData {
 public:
  bool initialized = false;                  ///< holds values taken from a car
  float suspensionDistanceFront = 0.2f;      ///< m of travel
  float suspensionDistanceRear = 0.2f;       ///< m of travel
  float suspensionSpringForceFront = 55000;  ///< N/m
  float suspensionSpringForceRear = 55000;   ///< N/m
  float suspensionDamperFront = 3500;        ///< N·s/m
  float suspensionDamperRear = 3500;         ///< N·s/m
  float suspensionTargetFront = 0.5f;        ///< ride height 0..1; the spring target is 1 minus it
  float suspensionTargetRear = 0.5f;         ///< ride height 0..1
  float cambersFront = 0;                    ///< degrees
  float cambersRear = 0;                     ///< degrees
  float gearShiftingThreshold = 0.8f;        ///< carried only
  float clutchThreshold = 0.1f;              ///< carried only
  bool counterSteering = true;               ///< carried only
  bool steeringLimiter = true;               ///< carried only
  bool ABS = false;                          ///< carried only
  bool ESP = false;                          ///< carried only
  bool TCS = false;                          ///< carried only
  bool SH = false;                           ///< carried only
  bool NOS = false;                          ///< carried only
  bool revLimiter = false;                   ///< carried only
  bool automaticTransmission = false;        ///< carried only
  engine::Color headlightColor{1, 1, 1, 1};
  engine::Color wheelSmokeColor{1, 1, 1, 1};
};
