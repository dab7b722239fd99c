#pragma once
// Kept by a caster that sends a short ray from about the same place every step (a wheel's ground ray): the
// colliders of Bullet's fixed set near the ray, so a cast walks only the moving set and tests these few.
// Its fields belong to the physics world that fills it.
#include <cstdint>
#include <vector>

struct btDbvtNode;

namespace engine {

struct RayCache {
  const void* world = nullptr;  // the world that filled it
  uint64_t epoch = 0;           // that world's fixed-set epoch when filled
  float lo[3] = {}, hi[3] = {};
  float last[3] = {};                   // the middle of the ray's box at the last cast
  std::vector<const btDbvtNode*> near;  // fixed-set leaves whose boxes touch [lo, hi]
  std::vector<const btDbvtNode*> hit;   // scratch: those the ray passes through, in the broadphase's order

  void Clear() {
    world = nullptr;
    near.clear();
  }
};

}  // namespace engine
