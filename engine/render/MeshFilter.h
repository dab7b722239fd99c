#pragma once
// Holds the mesh an object shows: a shared mesh, or this object's own copy once `mesh()` is asked for.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/AssetField.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshFilter : public Component {
 public:
  CD_COMPONENT(MeshFilter, Component)
  MeshFilter() { SetReceivesUpdates(false); }

  const std::shared_ptr<Mesh>& sharedMesh() const { return sharedMesh_; }
  void SetSharedMesh(std::shared_ptr<Mesh> m);
  // This filter's own mesh: on first use a copy of the shared mesh (an empty mesh when there is none)
  // replaces it, so edits never reach other filters.
  const std::shared_ptr<Mesh>& mesh();
  void SetMesh(std::shared_ptr<Mesh> m);
  bool ownsMesh() const { return ownsMesh_; }

  void VisitFields(FieldVisitor& v) override {
    Base_::VisitFields(v);
    v("mesh", sharedMesh_);
  }

 private:
  std::shared_ptr<Mesh> sharedMesh_;
  bool ownsMesh_ = false;
};

}  // namespace engine
