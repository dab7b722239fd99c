#pragma once
// Queries and settings of the current world's physics: rays, lines, spheres, gravity, layer matrix. Gravity
// and the matrix belong to that world; the trigger and auto-sync choices are the process's.
#include <limits>
#include <span>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/math/Vector.h"
#include "engine/physics/RaycastHit.h"

namespace engine {

class Collider;
class RigidBody;
struct RayCache;

class Physics {
 public:
  enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };
  using Q = QueryTriggerInteraction;
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  // Nearest hit along the ray. A ray that starts inside a collider does not hit that collider.
  static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                      LayerMask mask = LayerMask::Everything(), Q triggers = Q::UseGlobal);
  static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                      LayerMask mask = LayerMask::Everything(), Q triggers = Q::UseGlobal);
  // Every hit along the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = kInfinity,
                                            LayerMask mask = LayerMask::Everything(), Q triggers = Q::UseGlobal);
  // Fills `results` (nearest first) and returns how many were written.
  static int RaycastNonAlloc(Vector3 origin, Vector3 direction, std::span<RaycastHit> results,
                             float maxDistance = kInfinity, LayerMask mask = LayerMask::Everything(),
                             Q triggers = Q::UseGlobal);
  // The nearest hit that is not on `ignore`'s own body, asked of the colliders as the last sync left them, for
  // a car's sensor rays inside a step. `Unanswered` when auto sync is on or there is no physics: the caller
  // then asks the usual way.
  enum class PastBody { Unanswered, Nothing, Hit };
  static PastBody RaycastPastBody(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask, Q triggers,
                                  const RigidBody* ignore, RaycastHit& hit);
  // The same, with the still colliders near the ray kept in `cache` from step to step, so a ray cast every
  // step does not walk the city's fixed set each time.
  static PastBody RaycastPastBody(Vector3 origin, Vector3 direction, float maxDistance, LayerMask mask, Q triggers,
                                  const RigidBody* ignore, RayCache& cache, RaycastHit& hit);
  static bool Linecast(Vector3 start, Vector3 end, RaycastHit& hit, LayerMask mask = LayerMask::Everything(),
                       Q triggers = Q::UseGlobal);
  static bool Linecast(Vector3 start, Vector3 end, LayerMask mask = LayerMask::Everything(), Q triggers = Q::UseGlobal);
  // Nearest hit of a sphere swept along the ray.
  static bool SphereCast(Vector3 origin, float radius, Vector3 direction, RaycastHit& hit,
                         float maxDistance = kInfinity, LayerMask mask = LayerMask::Everything(),
                         Q triggers = Q::UseGlobal);
  // Colliders touching or inside the sphere, each once.
  static std::vector<Collider*> OverlapSphere(Vector3 center, float radius, LayerMask mask = LayerMask::Everything(),
                                              Q triggers = Q::UseGlobal);
  static int OverlapSphereNonAlloc(Vector3 center, float radius, std::span<Collider*> results,
                                   LayerMask mask = LayerMask::Everything(), Q triggers = Q::UseGlobal);
  static bool CheckSphere(Vector3 center, float radius, LayerMask mask = LayerMask::Everything(),
                          Q triggers = Q::UseGlobal);

  static Vector3 gravity();
  static void SetGravity(Vector3 g);  // non-finite values refused with a log line
  // Whether triggers count in queries that ask for the global choice (default true).
  static bool queriesHitTriggers();
  static void SetQueriesHitTriggers(bool hit);

  // The current world's 32 x 32 layer collision matrix; everything collides by default.
  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);
  // Not ignored in the matrix.
  static bool LayersCollide(int layer1, int layer2);

  // With auto sync on, queries first apply transform moves made since the last step.
  static bool autoSyncTransforms();
  static void SetAutoSyncTransforms(bool sync);
  // Applies moved transforms to the bodies and colliders of the current world now.
  static void SyncTransforms();
};

using QueryTriggerInteraction = Physics::QueryTriggerInteraction;

}  // namespace engine
