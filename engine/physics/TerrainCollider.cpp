/*
 * Builds a Bullet heightfield from terrain data. CreateShape validates the data, converts the 0..1
 * samples to metres in a buffer the shape owns, then stretches the grid to the terrain's size.
 * ShapeKey mixes the inputs of that work, so a change in them shows up as a different key.
 */
#include "engine/physics/TerrainCollider.h"

#include <BulletCollision/CollisionShapes/btHeightfieldTerrainShape.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

CD_REGISTER(engine::TerrainCollider)

namespace engine {
namespace {

// Bullet reads the heights in place, so the shape keeps its own copy in metres.
struct HeightStorage {
  std::vector<float> metres;
};
// The storage base comes first because bases are built in order: metres must be filled before
// Bullet takes its pointer.
struct HeightfieldShape : HeightStorage, btHeightfieldTerrainShape {
  HeightfieldShape(int res, std::vector<float>&& h, float maxHeight)
      : HeightStorage{std::move(h)}, btHeightfieldTerrainShape(res, res, metres.data(), 0.0f, maxHeight, 1, false) {}
};

}  // namespace

Bounds TerrainCollider::localBounds() const {
  if (!terrainData) return Bounds();
  return Bounds(terrainData->size * 0.5f, terrainData->size);
}

Vector3 TerrainCollider::shapeCenter() const {
  if (!terrainData) return Vector3::zero();
  // Bullet centres a heightfield on its box, while terrain starts at a corner: a 100 x 30 x 100
  // terrain needs (50, 15, 50).
  return terrainData->size * 0.5f;
}

std::unique_ptr<btCollisionShape> TerrainCollider::CreateShape(Vector3) const {
  const std::string& name = owner() ? owner()->name() : std::string();
  if (!terrainData) {
    Log::Warning("TerrainCollider on {} has no terrain data; it collides with nothing", name);
    return nullptr;
  }
  const TerrainData& d = *terrainData;
  if (!d.Validate()) {
    Log::Error("TerrainCollider on {}: terrain data {} is inconsistent; it collides with nothing", name, d.name());
    return nullptr;
  }
  int res = d.heightmapResolution;
  std::vector<float> metres(d.heights.size());
  // Validate accepts a size.y of 0, so the floor keeps a flat terrain's height range from being
  // empty.
  float top = std::max(d.size.y, 0.001f);
  for (size_t i = 0; i < metres.size(); ++i) {
    float h = std::isfinite(d.heights[i]) ? std::clamp(d.heights[i], 0.0f, 1.0f) : 0.0f;
    metres[i] = h * d.size.y;
  }
  auto shape = std::make_unique<HeightfieldShape>(res, std::move(metres), top);
  // There is one cell fewer than samples: 33 samples over 100 m make 32 cells of 3.125 m.
  float cell = 1.0f / static_cast<float>(res - 1);
  shape->setLocalScaling(btVector3(d.size.x * cell, 1, d.size.z * cell));
  return shape;
}

uint64_t TerrainCollider::ShapeKey() const {
  if (!terrainData) return 0;
  // The samples are not hashed; the version stands for edits to them, and the address separates
  // equal-sized assets.
  return HashFloats({terrainData->size.x, terrainData->size.y, terrainData->size.z,
                     static_cast<float>(terrainData->heightmapResolution)}) ^
         (terrainData->version() * 0x9E3779B97F4A7C15ull) ^ reinterpret_cast<uintptr_t>(terrainData.get());
}

}  // namespace engine
