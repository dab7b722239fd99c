#pragma once
// Draws the mesh of the MeshFilter on the same object, one material per submesh.
#include "engine/render/Renderer.h"

namespace engine {

class MeshFilter;

class MeshRenderer : public Renderer {
 public:
  CD_COMPONENT(MeshRenderer, Renderer)
  MeshRenderer() { SetReceivesUpdates(false); }

  Bounds bounds() const override;
  bool hasGeometry() const override;
  // The filter on the same object; nullptr when there is none.
  MeshFilter* filter() const;
};

}  // namespace engine
