/*
 * Declares the widget references that Update() refills every frame from the active player car.
 * Wheel rows are matched to the car's wheels by position, while the other texts are single fields.
 * The car is looked up anew each frame rather than configured.
 */
#pragma once
// A diagnostic panel of the player car's per-wheel values, driving aids, speeds, engine speed, gear and inputs.
#include <vector>

#include "engine/ui/Text.h"
#include "vehicle/Base/VEKO_GenericComponent.h"

// A forward declaration is enough for the reference held here; the source file includes the full
// type.
class VEKO_CarController;

class VEKO_Telemetry : public VEKO_GenericComponent {
 public:
  CD_COMPONENT(VEKO_Telemetry, VEKO_GenericComponent)

  using TextRef = engine::Ref<engine::Text>;

  // The texts of one wheel.
  struct WheelInfo {
    TextRef wheelName, RPM_Wheel, Torque_Wheel, Brake_Wheel, Force_Wheel, Angle_Wheel, Sideways_Wheel, Forward_Wheel,
        GroundHit_Wheel;
    CD_PLAIN_FIELDS(wheelName, RPM_Wheel, Torque_Wheel, Brake_Wheel, Force_Wheel, Angle_Wheel, Sideways_Wheel,
                    Forward_Wheel, GroundHit_Wheel)
  };

  // Overwritten by each Update() and therefore absent from CD_FIELDS; a value set from outside
  // does not last.
  engine::Ref<VEKO_CarController> carController;
  // Index i belongs to wheel i of the car; rows past the fourth stay unwritten.
  std::vector<WheelInfo> wheelInfos;
  TextRef ABS, ESP, TCS, wheelSpeed, physicalSpeed, engineRPM, gear, finalTorque, controllable, throttle_P, steer_P,
      brake_P, handbrake_P, clutch_P, throttle_V, steer_V, brake_V, handbrake_V, clutch_V;

  CD_FIELDS(wheelInfos, ABS, ESP, TCS, wheelSpeed, physicalSpeed, engineRPM, gear, finalTorque, controllable,
            throttle_P, steer_P, brake_P, handbrake_P, clutch_P, throttle_V, steer_V, brake_V, handbrake_V, clutch_V)

  void Update() override;
};
