#pragma once
// The scene's police cars: asked whether any chases the player, and brings wrecked ones back out of sight.
#include <map>
#include <utility>
#include <vector>

#include "city/AI/NAVO_AI_Cop.h"
#include "city/Base/ANAVO_Manager.h"
#include "engine/math/Quaternion.h"

class NAVO_CopsManager : public ANAVO_Manager {
 public:
  CD_COMPONENT(NAVO_CopsManager, ANAVO_Manager)
  NAVO_CopsManager();

  static constexpr float kOutOfSightDistance = 200;  ///< m from every other car

  std::vector<engine::Ref<NAVO_AI_Cop>> allCops;

  CD_FIELDS(allCops)

  // The cached manager, else the first in the scene; nullptr when the scene has none.
  static NAVO_CopsManager* Instance();
  // Back to full health, held still for one physics step where it stands.
  void RestoreCop(NAVO_AI_Cop* cop);
  engine::Routine RestoreResetVehicle(engine::Ref<NAVO_AI_Cop> cop);
  void CheckCopsToRestore();
  void RecordInitialTransforms();
  void AddNewCop(NAVO_AI_Cop* cop);
  void GetAllCops() {}

  const std::map<const NAVO_AI_Cop*, std::pair<engine::Vector3, engine::Quaternion>>& initialTransforms() const {
    return initialTransforms_;
  }

  void Awake() override { RecordInitialTransforms(); }
  void Update() override { CheckCopsToRestore(); }

 private:
  std::map<const NAVO_AI_Cop*, std::pair<engine::Vector3, engine::Quaternion>> initialTransforms_;
};
