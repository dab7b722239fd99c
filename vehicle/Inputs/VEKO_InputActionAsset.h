#pragma once
// The input-action asset held by the VEKO_InputActions record, built once per record so every reader shares it.
#include <memory>

#include "engine/input/InputActionAsset.h"

class VEKO_InputActions;

class VEKO_InputActionAsset {
 public:
  // The asset of VEKO_InputActions::Instance(); nullptr while the record is missing or its asset is malformed.
  static std::shared_ptr<engine::InputActionAsset> Get();
  // The asset of a given record: an inline asset, or the name of assets/input/<name>.json.
  static std::shared_ptr<engine::InputActionAsset> Of(VEKO_InputActions* record);
};
