#pragma once
// The scene's registry of police cars.
#include <vector>

#include "city/AI/NAVO_AI_Cop.h"
#include "city/Base/ANAVO_Manager.h"

class NAVO_CopsManager : public ANAVO_Manager {
 public:
  CD_COMPONENT(NAVO_CopsManager, ANAVO_Manager)

  std::vector<engine::Ref<NAVO_AI_Cop>> allCops;

  CD_FIELDS(allCops)

  // The cached manager, else the first in the scene; nullptr when the scene has none.
  static NAVO_CopsManager* Instance();
  // Back to full health, held still for one physics step where it stands.
  void RestoreCop(NAVO_AI_Cop* cop);

 private:
  engine::Routine HoldStill(engine::Ref<NAVO_AI_Cop> cop);
};
