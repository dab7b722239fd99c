/*
 * Switches the mesh a filter holds and records whether it is the filter's own, so that mesh()
 * copies a shared mesh once and then keeps returning that copy.
 */
#include "engine/render/MeshFilter.h"

namespace engine {

CD_REGISTER(engine::MeshFilter)

void MeshFilter::SetSharedMesh(std::shared_ptr<Mesh> m) {
  sharedMesh_ = std::move(m);
  ownsMesh_ = false;
}

const std::shared_ptr<Mesh>& MeshFilter::mesh() {
  if (!ownsMesh_) {
    if (sharedMesh_) {
      auto copy = sharedMesh_->Clone();
      copy->SetName(sharedMesh_->name() + " Instance");
      sharedMesh_ = std::move(copy);
    } else {
      sharedMesh_ = std::make_shared<Mesh>();
    }
    ownsMesh_ = true;
  }
  return sharedMesh_;
}

void MeshFilter::SetMesh(std::shared_ptr<Mesh> m) {
  sharedMesh_ = std::move(m);
  // Null is not owned, so a later mesh() call makes an empty mesh.
  ownsMesh_ = sharedMesh_ != nullptr;
}

}  // namespace engine
