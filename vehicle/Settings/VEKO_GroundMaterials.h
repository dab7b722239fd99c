#pragma once
// The ground-friction table the wheels use: grip, skid threshold, damping and effects per physics material.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Assets.h"
#include "engine/physics/PhysicsMaterial.h"

class VEKO_GroundMaterials : public engine::Asset {
 public:
  CD_TYPE(VEKO_GroundMaterials, engine::Asset)

  struct GroundMaterialFrictions {
    std::shared_ptr<engine::PhysicsMaterial> groundMaterial;
    float forwardStiffness = 1;
    float sidewaysStiffness = 1;
    float slip = 0.25f;           ///< total slip at which a wheel skids, lays marks and makes sound
    float damp = 1;               ///< wheel damping rate
    float volume = 1;             ///< full skid volume, 0..1
    std::string groundParticles;  ///< template name
    std::string groundSound;      ///< clip name
    std::string skidmark;         ///< skid-mark strip template name
    CD_PLAIN_FIELDS(groundMaterial, forwardStiffness, sidewaysStiffness, slip, damp, volume, groundParticles,
                    groundSound, skidmark)
  };

  struct TerrainFrictions {
    struct SplatmapIndexes {
      int index = 0;  ///< ground index in frictions
      CD_PLAIN_FIELDS(index)
    };
    std::shared_ptr<engine::PhysicsMaterial> groundMaterial;
    std::vector<SplatmapIndexes> splatmapIndexes;  ///< terrain layer k -> ground index
    CD_PLAIN_FIELDS(groundMaterial, splatmapIndexes)
  };

  std::vector<GroundMaterialFrictions> frictions;  ///< entry 0 is the fallback ground
  std::vector<TerrainFrictions> terrainFrictions;

  CD_FIELDS(frictions, terrainFrictions)

  static VEKO_GroundMaterials* Instance();
};
