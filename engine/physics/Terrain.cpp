/*
 * Keeps a shared list of enabled terrains and turns world positions into map coordinates for
 * height lookups.
 */
#include "engine/physics/Terrain.h"

#include <algorithm>

#include "engine/core/Transform.h"

CD_REGISTER(engine::Terrain)

namespace engine {
namespace {
std::vector<Terrain*>& ActiveList() {
  static std::vector<Terrain*> list;
  return list;
}
}  // namespace

Terrain::Terrain() { SetReceivesUpdates(false); }

Terrain::~Terrain() {
  auto& l = ActiveList();
  // Repeats the removal in OnDisable so the list cannot keep a dangling pointer; removing an
  // absent entry does nothing.
  l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

Vector3 Terrain::GetPosition() const { return transform().position(); }

float Terrain::SampleHeight(Vector3 worldPosition) const {
  if (!terrainData || terrainData->size.x <= 0 || terrainData->size.z <= 0) return 0;
  Vector3 p = worldPosition - GetPosition();
  // An offset of 25 m on a 100 m side gives 0.25. The check above keeps both divisors above 0.
  return terrainData->GetInterpolatedHeight(p.x / terrainData->size.x, p.z / terrainData->size.z);
}

const std::vector<Terrain*>& Terrain::activeTerrains() { return ActiveList(); }

void Terrain::OnEnable() {
  auto& l = ActiveList();
  if (std::find(l.begin(), l.end(), this) == l.end()) l.push_back(this);
}

void Terrain::OnDisable() {
  auto& l = ActiveList();
  l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

}  // namespace engine
