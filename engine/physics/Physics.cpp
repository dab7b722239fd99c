/*
 * Forwards static physics calls to the PhysicsWorld of the current World. Queries look it up
 * through Current, which never creates it and syncs transforms first when auto sync is on; without
 * physics they find nothing or answer Unanswered. Changing gravity or the layer matrix creates the
 * physics when needed, while reading them prefers the world that is stepping. The trigger and
 * auto-sync choices sit in one Settings object shared by the whole process.
 */
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
namespace {

// Query defaults of the process; gravity and the layer matrix belong to each world's physics.
struct Settings {
  bool queriesHitTriggers = true;
  bool autoSync = false;
};
// Built on the first call, so the settings can be used during static initialisation as well.
Settings& S() {
  static Settings s;
  return s;
}

// The current world's physics when one exists; queries without one find nothing.
PhysicsWorld* Current() {
  World* w = World::CurrentOrNull();
  if (!w) return nullptr;
  PhysicsWorld* pw = w->GetSystem<PhysicsWorld>();
  // This is a complete sync for each query, so many queries in a row with auto sync on pay for it
  // each time.
  if (pw && S().autoSync) pw->SyncTransforms();
  return pw;
}

// The physics whose settings are read: the one stepping (wheels read gravity many times a step), else the
// current world's, without syncing or creating it.
const PhysicsWorld* CurrentSettings() {
  if (const PhysicsWorld* pw = PhysicsWorld::stepping()) return pw;
  World* w = World::CurrentOrNull();
  return w ? w->GetSystem<PhysicsWorld>() : nullptr;
}

// The physics whose settings change: the current world's, created on first use.
PhysicsWorld& SettingsToChange() { return World::Current().GetOrAddSystem<PhysicsWorld>(); }

// Collide and Ignore override the process-wide choice, and UseGlobal follows it: with
// queriesHitTriggers off, UseGlobal gives false but Collide still gives true. The filter's ignore
// and layer fields keep their defaults, so no body is skipped unless the caller sets one.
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

Physics::PastBody Physics::RaycastPastBody(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                                           Q triggers, const RigidBody* ignore, RaycastHit& hit) {
  // Tested before Current is called, because Current would then sync transforms, and this query
  // must see the colliders as the last sync left them.
  if (S().autoSync) return PastBody::Unanswered;
  PhysicsWorld* pw = Current();
  if (!pw) return PastBody::Unanswered;
  PhysicsWorld::QueryFilter f = MakeFilter(mask, triggers);
  f.ignore = ignore;
  return pw->Raycast(origin, direction, maxDistance, f, &hit) ? PastBody::Hit : PastBody::Nothing;
}

// Same guards and results as the overload above. The cache belongs to the caller, who has to pass
// the same one from call to call to gain from it.
Physics::PastBody Physics::RaycastPastBody(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                                           Q triggers, const RigidBody* ignore, RayCache& cache, RaycastHit& hit) {
  if (S().autoSync) return PastBody::Unanswered;
  PhysicsWorld* pw = Current();
  if (!pw) return PastBody::Unanswered;
  PhysicsWorld::QueryFilter f = MakeFilter(mask, triggers);
  f.ignore = ignore;
  return pw->Raycast(origin, direction, maxDistance, f, cache, &hit) ? PastBody::Hit : PastBody::Nothing;
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask,
                                            Q triggers) {
  std::vector<RaycastHit> out;
  PhysicsWorld* pw = Current();
  if (!pw) return out;
  int total = 0;
  // The first pass has an empty span and just counts; the second fills a vector of exactly that
  // size. Current is called once for both, so no sync can change the count between them.
  pw->RaycastAll(origin, direction, maxDistance, MakeFilter(mask, triggers), {}, &total);
  out.resize(static_cast<size_t>(total));
  pw->RaycastAll(origin, direction, maxDistance, MakeFilter(mask, triggers), out, &total);
  return out;
}

int Physics::RaycastNonAlloc(Vector3 origin, Vector3 direction, std::span<RaycastHit> results, float maxDistance,
                             LayerMask mask, Q triggers) {
  // The total is not asked for, so a result equal to the span's size may mean that further hits
  // were left out.
  PhysicsWorld* pw = Current();
  return pw ? pw->RaycastAll(origin, direction, maxDistance, MakeFilter(mask, triggers), results) : 0;
}

bool Physics::Linecast(Vector3 start, Vector3 end, RaycastHit& hit, LayerMask mask, Q triggers) {
  Vector3 d = end - start;
  float len = d.magnitude();
  // Written this way round so that a NaN length is refused along with zero, and the division below
  // is sound. From (0, 0, 0) to (3, 0, 4) the length is 5, the direction (0.6, 0, 0.8) and the ray
  // stops at 5.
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
  // The visitor stores a collider before it compares n with the size, so an empty span has to be
  // turned away here.
  if (results.empty()) return 0;
  if (PhysicsWorld* pw = Current())
    pw->OverlapSphere(center, radius, MakeFilter(mask, triggers), [&](Collider& c) {
      results[n++] = &c;
      // Ends the visit once the span is full: with 3 slots the third collider makes n 3 and
      // returns false, so no fourth write happens.
      return n < results.size();
    });
  return static_cast<int>(n);
}

bool Physics::CheckSphere(Vector3 center, float radius, LayerMask mask, Q triggers) {
  bool any = false;
  if (PhysicsWorld* pw = Current())
    pw->OverlapSphere(center, radius, MakeFilter(mask, triggers), [&](Collider&) {
      any = true;
      // One collider settles the answer, so the visit stops at the first.
      return false;
    });
  return any;
}

Vector3 Physics::gravity() {
  const PhysicsWorld* pw = CurrentSettings();
  // Without physics this gives Earth's gravity along negative y, so that a read does not have to
  // create the physics.
  return pw ? pw->gravity() : Vector3{0, -9.81f, 0};
}

// Creating the physics here keeps a gravity that is set before anything physical exists in the
// world.
void Physics::SetGravity(Vector3 g) { SettingsToChange().SetGravity(g); }

bool Physics::queriesHitTriggers() { return S().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool hit) { S().queriesHitTriggers = hit; }

void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  SettingsToChange().IgnoreLayerCollision(layer1, layer2, ignore);
}

bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) {
  const PhysicsWorld* pw = CurrentSettings();
  // Without physics no pair is ignored, so LayersCollide answers true.
  return pw && pw->GetIgnoreLayerCollision(layer1, layer2);
}

bool Physics::LayersCollide(int layer1, int layer2) { return !GetIgnoreLayerCollision(layer1, layer2); }

bool Physics::autoSyncTransforms() { return S().autoSync; }
void Physics::SetAutoSyncTransforms(bool sync) { S().autoSync = sync; }

// Looks the physics up itself, since going through Current would sync twice with auto sync on.
void Physics::SyncTransforms() {
  if (World* w = World::CurrentOrNull())
    if (PhysicsWorld* pw = w->GetSystem<PhysicsWorld>()) pw->SyncTransforms();
}

}  // namespace engine
