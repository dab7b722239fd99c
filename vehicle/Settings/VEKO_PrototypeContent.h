#pragma once
// The prototype cars of the package (template names; no run-time reader).
#include <string>
#include <vector>

#include "engine/core/Assets.h"

class VEKO_PrototypeContent : public engine::Asset {
 public:
  CD_TYPE(VEKO_PrototypeContent, engine::Asset)

  int instanceId = 0;
  std::vector<std::string> vehicles;

  CD_FIELDS(instanceId, vehicles)

  static VEKO_PrototypeContent* Instance();
};
