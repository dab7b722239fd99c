#pragma once
// A car's stored loadout: paint, fitted parts by index (-1 = none), upgrade levels and the tuning record.
#include <memory>
#include <string>

#include "engine/core/TypeRegistry.h"
#include "engine/math/Color.h"
#include "vehicle/Base/IVEKO_LoadoutComponent.h"
#include "vehicle/Customization/VEKO_CustomizationData.h"

class VEKO_CustomizationLoadout : public IVEKO_LoadoutComponent {
 public:
  // "No paint chosen": the car keeps its stock colours.
  static constexpr engine::Color kStockPaint{1, 1, 1, 0};

  engine::Color paint = kStockPaint;
  int spoiler = -1;
  int siren = -1;
  int wheel = -1;  ///< entry of the changeable-wheel list; -1 stock wheels
  int engineLevel = 0;
  int handlingLevel = 0;
  int brakeLevel = 0;
  int speedLevel = 0;
  int nosLevel = 0;  ///< read when applied, never written (the nitrous level has its own key)
  int decalIndexFront = -1;
  int decalIndexBack = -1;
  int decalIndexLeft = -1;
  int decalIndexRight = -1;
  int neonIndex = -1;
  // Shared with the tuning manager once it has initialised.
  std::shared_ptr<VEKO_CustomizationData> customizationData = std::make_shared<VEKO_CustomizationData>();

  static bool IsStockPaint(engine::Color c) { return c == kStockPaint; }

  // The stored form: one key per field in declaration order, colours as {"r","g","b","a"}.
  engine::Json ToJson() const;
  // Reads what ToJson wrote; a key that is missing keeps its default, one of the wrong type fails the whole
  // read with `error` naming it.
  static bool FromJson(const engine::Json& j, VEKO_CustomizationLoadout& out, std::string& error);

  void UpdateLoadout(engine::Component* component) override;
};
