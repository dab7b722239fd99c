#pragma once
// The image a light or lens flare draws around a bright source.
#include <memory>

#include "engine/render/Texture.h"

namespace engine {

class Flare : public Asset {
 public:
  CD_TYPE(Flare, Asset)
  std::shared_ptr<Texture2D> texture;  ///< nullptr: a soft round spot
  float size = 0.15f;                  ///< fraction of the view height at brightness 1
};

}  // namespace engine
