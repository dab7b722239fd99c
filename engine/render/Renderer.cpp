/*
 * Manages a renderer's material slots and the global list of enabled renderers. Three parallel
 * vectors describe the slots: the material in use, whether it is this renderer's own instance, and
 * the shared material that instance was cloned from. Shared setters clear the last two, while
 * MaterialInstance fills them on first request. OnEnable adds the renderer to the list, and both
 * OnDisable and the destructor take it off.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {

CD_REGISTER(engine::Renderer)

namespace {
std::vector<Renderer*>& Registry() {
  static std::vector<Renderer*> r;
  return r;
}
// Parallel to Registry(): entry i points at the registryIndex_ of renderer i, so the two lists
// must change together.
std::vector<int*>& RegistryIndices() {
  static std::vector<int*> r;
  return r;
}
}  // namespace

Renderer::Renderer() { SetReceivesUpdates(false); }
Renderer::~Renderer() { Unregister(); }

Bounds Renderer::bounds() const { return Bounds(owner() ? transform().position() : Vector3{}, Vector3{}); }

void Renderer::VisitFields(FieldVisitor& v) {
  Base_::VisitFields(v);
  if (v.reading()) {
    // Reading goes into a copy, and the slots are replaced only if it differs, because
    // SetSharedMaterials would drop the existing instances and their sources.
    std::vector<std::shared_ptr<Material>> read = materials_;
    v("materials", read);
    if (read.size() != materials_.size() || read != materials_) SetSharedMaterials(std::move(read));
  } else {
    std::vector<std::shared_ptr<Material>> names(materials_.size());
    // Writing puts the source in place of an instance, slot by slot.
    for (int i = 0; i < materialCount(); ++i) names[static_cast<size_t>(i)] = sourceMaterial(i);
    v("materials", names);
  }
  v("receiveShadows", receiveShadows);
  v("castShadows", castShadows);
  v("sortingOrder", sortingOrder);
  v("maxDrawDistance", maxDrawDistance);
}

std::shared_ptr<Material> Renderer::sourceMaterial(int slot) const {
  if (slot < 0 || slot >= materialCount()) return nullptr;
  const auto i = static_cast<size_t>(slot);
  if (i < sources_.size() && sources_[i]) return sources_[i];
  return materials_[i];
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> m) {
  materials_ = std::move(m);
  instanced_.assign(materials_.size(), false);
  sources_.assign(materials_.size(), nullptr);
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
  if (materials_.empty()) {
    materials_.push_back(std::move(m));
    instanced_.assign(1, false);
  } else {
    materials_[0] = std::move(m);
    instanced_.resize(materials_.size(), false);
    instanced_[0] = false;
  }
  // The lists are resized rather than reassigned, so slots after the first keep their instances
  // and sources.
  sources_.resize(materials_.size());
  sources_[0] = nullptr;
}

std::shared_ptr<Material> Renderer::MaterialInstance(int slot) {
  if (slot < 0 || slot >= materialCount()) {
    Log::Warning("Renderer on '{}' has no material slot {} (it has {})", owner() ? name() : std::string("?"), slot,
                 materialCount());
    return nullptr;
  }
  instanced_.resize(materials_.size(), false);
  const auto i = static_cast<size_t>(slot);
  // Cloning happens once per slot: later calls find the flag set and return the same instance. A
  // null slot is left unflagged, so a material assigned there later can still be instanced.
  if (!instanced_[i] && materials_[i]) {
    sources_.resize(materials_.size());
    sources_[i] = materials_[i];
    materials_[i] = materials_[i]->Clone();
    instanced_[i] = true;
  }
  return materials_[i];
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
  for (int i = 0; i < materialCount(); ++i) MaterialInstance(i);
  return materials_;
}

void Renderer::SetMaterials(std::vector<std::shared_ptr<Material>> m) {
  materials_ = std::move(m);
  // Flagging the slots as instanced keeps MaterialInstance from cloning materials that already
  // belong to this renderer. They have no recorded source, so sourceMaterial returns the entry
  // itself.
  instanced_.assign(materials_.size(), true);
  sources_.assign(materials_.size(), nullptr);
}

void Renderer::SetMaterial(std::shared_ptr<Material> m) {
  SetSharedMaterial(std::move(m));
  // SetSharedMaterial has just cleared the flag and made sure slot 0 exists, so this must come
  // after it.
  instanced_[0] = true;
}

bool Renderer::isInstanced(int slot) const {
  return slot >= 0 && static_cast<size_t>(slot) < instanced_.size() && instanced_[static_cast<size_t>(slot)];
}

void Renderer::OnEnable() {
  // A second enable without a disable must not list the renderer twice.
  if (registryIndex_ >= 0) return;
  registryIndex_ = static_cast<int>(Registry().size());
  Registry().push_back(this);
  RegistryIndices().push_back(&registryIndex_);
}

void Renderer::OnDisable() { Unregister(); }

void Renderer::Unregister() {
  // Makes a repeated call harmless, as when the destructor runs after OnDisable.
  if (registryIndex_ < 0) return;
  auto& r = Registry();
  auto& idx = RegistryIndices();
  const auto i = static_cast<size_t>(registryIndex_);
  // Removal takes constant time by moving the last entry into the gap: with five renderers,
  // removing index 1 moves entry 4 there and sets that renderer's index to 1.
  r[i] = r.back();
  idx[i] = idx.back();
  *idx[i] = registryIndex_;
  r.pop_back();
  idx.pop_back();
  // Reset last, since the moved renderer's index is copied from this value, and when this renderer
  // is itself the last entry that copy writes to its own field.
  registryIndex_ = -1;
}

const std::vector<Renderer*>& Renderer::AllEnabled() { return Registry(); }

}  // namespace engine
