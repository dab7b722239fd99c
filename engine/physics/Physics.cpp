#include "engine/physics/Physics.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

struct Settings {
  Vector3 gravity{0, -9.81f, 0};
  bool queriesHitTriggers = true;
  bool autoSync = false;
  std::array<uint32_t, 32> ignore{};  // bit j of row i: layers i and j do not collide
};
Settings& S() {
  static Settings s;
  return s;
}

// The current world's physics when one exists; queries without one find nothing.
PhysicsWorld* Current() {
  World* w = World::CurrentOrNull();
  if (!w) return nullptr;
  PhysicsWorld* pw = w->GetSystem<PhysicsWorld>();
  if (pw && S().autoSync) pw->SyncTransforms();
  return pw;
}

PhysicsWorld::QueryFilter MakeFilter(LayerMask mask, Physics::Q triggers) {
  PhysicsWorld::QueryFilter f;
  f.mask = mask;
  f.hitTriggers = triggers == Physics::Q::Collide || (triggers == Physics::Q::UseGlobal && S().queriesHitTriggers);
  return f;
}

}  // namespace

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, LayerMask mask,
                      Q triggers) {
  PhysicsWorld* pw = Current();
  return pw && pw->Raycast(origin, direction, maxDistance, MakeFilter(mask, triggers), &hit);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask, Q triggers) {
  PhysicsWorld* pw = Current();
  return pw && pw->Raycast(origin, direction, maxDistance, MakeFilter(mask, triggers), nullptr);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                                            Q triggers) {
  std::vector<RaycastHit> out;
  PhysicsWorld* pw = Current();
  if (!pw) return out;
  int total = 0;
  pw->RaycastAll(origin, direction, maxDistance, MakeFilter(mask, triggers), {}, &total);
  out.resize(static_cast<size_t>(total));
  pw->RaycastAll(origin, direction, maxDistance, MakeFilter(mask, triggers), out, &total);
  return out;
}

int Physics::RaycastNonAlloc(Vector3 origin, Vector3 direction, std::span<RaycastHit> results, float maxDistance,
                             LayerMask mask, Q triggers) {
  PhysicsWorld* pw = Current();
  return pw ? pw->RaycastAll(origin, direction, maxDistance, MakeFilter(mask, triggers), results) : 0;
}

bool Physics::Linecast(Vector3 start, Vector3 end, RaycastHit& hit, LayerMask mask, Q triggers) {
  Vector3 d = end - start;
  float len = d.magnitude();
  if (!(len > 0)) return false;
  return Raycast(start, d / len, hit, len, mask, triggers);
}

bool Physics::Linecast(Vector3 start, Vector3 end, LayerMask mask, Q triggers) {
  RaycastHit hit;
  return Linecast(start, end, hit, mask, triggers);
}

bool Physics::SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit, float maxDistance,
                         LayerMask mask, Q triggers) {
  PhysicsWorld* pw = Current();
  return pw && pw->SphereCast(origin, radius, direction, maxDistance, MakeFilter(mask, triggers), &hit);
}

std::vector<Collider*> Physics::OverlapSphere(Vector3 center, float radius, LayerMask mask, Q triggers) {
  std::vector<Collider*> out;
  if (PhysicsWorld* pw = Current())
    pw->OverlapSphere(center, radius, MakeFilter(mask, triggers), [&](Collider& c) {
      out.push_back(&c);
      return true;
    });
  return out;
}

int Physics::OverlapSphereNonAlloc(Vector3 center, float radius, std::span<Collider*> results, LayerMask mask,
                                   Q triggers) {
  size_t n = 0;
  if (results.empty()) return 0;
  if (PhysicsWorld* pw = Current())
    pw->OverlapSphere(center, radius, MakeFilter(mask, triggers), [&](Collider& c) {
      results[n++] = &c;
      return n < results.size();
    });
  return static_cast<int>(n);
}

bool Physics::CheckSphere(Vector3 center, float radius, LayerMask mask, Q triggers) {
  bool any = false;
  if (PhysicsWorld* pw = Current())
    pw->OverlapSphere(center, radius, MakeFilter(mask, triggers), [&](Collider&) {
      any = true;
      return false;
    });
  return any;
}

Vector3 Physics::gravity() { return S().gravity; }

void Physics::SetGravity(Vector3 g) {
  if (!g.isFinite()) {
    Log::Error("Physics: refused gravity that is not finite");
    return;
  }
  S().gravity = g;
}

bool Physics::queriesHitTriggers() { return S().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool hit) { S().queriesHitTriggers = hit; }

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) {
    Log::Error("Physics.IgnoreLayerCollision: layers {} and {} must be within 0..31", layer1, layer2);
    return;
  }
  auto& m = S().ignore;
  uint32_t b1 = 1u << layer2, b2 = 1u << layer1;
  if (ignore) {
    m[static_cast<size_t>(layer1)] |= b1;
    m[static_cast<size_t>(layer2)] |= b2;
  } else {
    m[static_cast<size_t>(layer1)] &= ~b1;
    m[static_cast<size_t>(layer2)] &= ~b2;
  }
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  if (layer1 < 0 || layer1 > 31 || layer2 < 0 || layer2 > 31) return false;
  return (S().ignore[static_cast<size_t>(layer1)] >> layer2) & 1u;
}

bool Physics::LayersCollide(int layer1, int layer2) { return !GetIgnoreLayerCollision(layer1, layer2); }

bool Physics::autoSyncTransforms() { return S().autoSync; }
void Physics::SetAutoSyncTransforms(bool sync) { S().autoSync = sync; }

void Physics::SyncTransforms() {
  if (World* w = World::CurrentOrNull())
    if (PhysicsWorld* pw = w->GetSystem<PhysicsWorld>()) pw->SyncTransforms();
}

}  // namespace engine
