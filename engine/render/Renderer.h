#pragma once
// Base of everything drawn: enabled state, world bounds, material slots with per-renderer instances.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/render/AssetField.h"
#include "engine/render/Material.h"

namespace engine {

class Renderer : public Component {
 public:
  CD_COMPONENT(Renderer, Component)
  Renderer();
  ~Renderer() override;

  // World-space box around what is drawn; an empty box at the object's position when nothing is.
  virtual Bounds bounds() const;
  // Whether there is anything to draw at all (a mesh, live particles, trail points).
  virtual bool hasGeometry() const { return true; }

  // Slots as assigned. Once a slot was instanced, its entry is that instance.
  const std::vector<std::shared_ptr<Material>>& sharedMaterials() const { return materials_; }
  std::shared_ptr<Material> sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> m);
  void SetSharedMaterial(std::shared_ptr<Material> m);
  // This renderer's own instances, made on first use from the slots' shared materials (null slots stay null).
  std::vector<std::shared_ptr<Material>> materials();
  std::shared_ptr<Material> material() { return MaterialInstance(0); }
  // Instance of one slot; nullptr with a log line when the slot does not exist.
  std::shared_ptr<Material> MaterialInstance(int slot);
  // Assigning instances directly (they count as this renderer's own).
  void SetMaterials(std::vector<std::shared_ptr<Material>> m);
  void SetMaterial(std::shared_ptr<Material> m);
  int materialCount() const { return static_cast<int>(materials_.size()); }
  bool isInstanced(int slot) const;
  // The material a slot was given before it was instanced (the slot's own entry when never instanced),
  // so code can still tell which asset a painted slot came from; nullptr for a slot that does not exist.
  std::shared_ptr<Material> sourceMaterial(int slot) const;

  bool receiveShadows = true;
  bool castShadows = true;
  int sortingOrder = 0;  ///< among transparent renderers at the same distance; higher draws later
  // Beyond this many metres from the camera the renderer is skipped (small props); 0 draws at any distance.
  float maxDrawDistance = 0;

  // Copies and saved data name the source materials: an instance is this renderer's alone and has no asset
  // of its own name to load, so a copy starts from the shared materials with instances of its own.
  void VisitFields(FieldVisitor& v) override;

  void OnEnable() override;
  void OnDisable() override;
  // Enabled renderers of every live world, in enabling order; the frame builder filters by world.
  static const std::vector<Renderer*>& AllEnabled();

 private:
  void Unregister();
  std::vector<std::shared_ptr<Material>> materials_;
  std::vector<bool> instanced_;
  std::vector<std::shared_ptr<Material>> sources_;  // per slot, the shared material an instance was made from
  int registryIndex_ = -1;
};

}  // namespace engine
