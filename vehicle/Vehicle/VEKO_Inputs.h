/*
 * Holds one set of driver controls as plain values; nothing here clamps them, so whoever writes
 * the record keeps to the ranges noted on the fields.
 */
#pragma once
// A car's input record, filled by the input part, the AI driver and the recorder.
#include "engine/core/Serialization.h"
#include "engine/math/Vector.h"

struct VEKO_Inputs {
  float throttleInput = 0;   ///< 0..1
  float brakeInput = 0;      ///< 0..1
  float steerInput = 0;      ///< -1..1
  float handbrakeInput = 0;  ///< 0..1
  float clutchInput = 0;     ///< 0..1
  float nosInput = 0;        ///< 0..1
  engine::Vector2 mouseInput;

  VEKO_Inputs() = default;
  // Six floats in a row: a swapped pair still compiles, so callers must follow the field order.
  VEKO_Inputs(float throttle, float brake, float steer, float handbrake, float clutch, float nos, engine::Vector2 mouse)
      : throttleInput(throttle),
        brakeInput(brake),
        steerInput(steer),
        handbrakeInput(handbrake),
        clutchInput(clutch),
        nosInput(nos),
        mouseInput(mouse) {}
  // Assigning a fresh record restores the declared defaults, including those of fields added
  // later.
  void Clear() { *this = VEKO_Inputs(); }

  CD_PLAIN_FIELDS(throttleInput, brakeInput, steerInput, handbrakeInput, clutchInput, nosInput, mouseInput)
};
