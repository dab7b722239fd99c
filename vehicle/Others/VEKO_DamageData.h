#pragma once
// A car's damage (dents, wheel positions, broken lights) kept in the key-value store under
// "<saveName>_DamageData" as compact JSON, and put back later.
#include <string>
#include <string_view>

#include "vehicle/Others/VEKO_Damage.h"

class VEKO_CarController;

class VEKO_DamageData {
 public:
  static constexpr const char* kKeySuffix = "_DamageData";

  // Main-loop variants.
  static void SaveDamageRaw(VEKO_CarController* carController, const std::string& saveName);
  static void LoadDamageRaw(VEKO_CarController* carController, const std::string& saveName);
  // Return at once and finish in a later frame, after a pool task of their own.
  static void SaveDamage(VEKO_CarController* carController, const std::string& saveName);
  static void LoadDamage(VEKO_CarController* carController, const std::string& saveName);

  // The stored text: members in record order, vectors as {"x","y","z"}, rotations as {"x","y","z","w"};
  // floats written in their shortest form that reads back to the same value.
  static std::string ToJson(const VEKO_Damage::DamageData& data);
  // Reads that form; vectors and rotations may also be arrays. False (with `error`) on text it cannot read,
  // leaving `out` as it was.
  static bool FromJson(std::string_view text, VEKO_Damage::DamageData& out, std::string& error);
  // Empty when the record fits the car's meshes and wheels; else why it does not.
  static std::string Mismatch(const VEKO_Damage::DamageData& data, VEKO_Damage& damage);

  template <class L>
  static bool LightBroken(const L& light) {
    if constexpr (requires { light.broken; }) return light.broken;
    else
      return false;
  }
  template <class L>
  static void SetLightBroken(L& light, bool broken) {
    if constexpr (requires { light.broken = broken; }) light.broken = broken;
  }
};
