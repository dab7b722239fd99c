// Queries: rays (with an exact test against boxes), sphere casts and sphere overlaps, filtered by layer
// mask, trigger choice, an ignored body and this world's layer matrix.
#include <algorithm>
#include <atomic>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/core/SceneObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/RigidBody.h"

namespace engine {

using physics_detail::ColliderOf;

namespace physics_detail {

// Answers ray, sphere cast and overlap queries against the Bullet world. A ray's candidates from
// the broadphase go to RayShape, which tests boxes with RayBox, opens compounds and leaves other
// shapes to Bullet; hits end in RayCollector, where QueryCheck applies the filter. The cached
// Raycast skips the walk of the fixed set by keeping nearby leaves, which stay usable while the
// epoch that TrackedBroadphase maintains is unchanged. Scratch buffers and the overlap probe live
// in the world's Impl and are reused from call to call.
uint64_t TrackedBroadphase::NextEpoch() {
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1, std::memory_order_relaxed);
}

// A stage of STAGECOUNT marks a proxy in the fixed set. The stage is read first because the base
// call frees the proxy, and with it the leaf that ray caches may point to.
void TrackedBroadphase::destroyProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  if (static_cast<btDbvtProxy*>(proxy)->stage == STAGECOUNT) fixedEpoch = NextEpoch();
  btDbvtBroadphase::destroyProxy(proxy, dispatcher);
}

// Compares the proxy's leaf before and after the base call. The epoch changes if a fixed proxy
// left the set, got another leaf or changed its box; moving proxies need no new epoch, as the
// cached Raycast walks their tree on every cast.
void TrackedBroadphase::setAabb(btBroadphaseProxy* proxy, const btVector3& aabbMin, const btVector3& aabbMax,
                                btDispatcher* dispatcher) {
  auto* p = static_cast<btDbvtProxy*>(proxy);
  bool fixed = p->stage == STAGECOUNT;
  const btDbvtNode* leaf = p->leaf;
  // A copy, since the base call may change or free the leaf; afterwards the old pointer is
  // compared but not followed.
  btDbvtVolume volume = leaf->volume;
  btDbvtBroadphase::setAabb(proxy, aabbMin, aabbMax, dispatcher);
  if (fixed && (p->stage != STAGECOUNT || p->leaf != leaf || NotEqual(volume, p->leaf->volume)))
    fixedEpoch = NextEpoch();
}

void TrackedBroadphase::calculateOverlappingPairs(btDispatcher* dispatcher) {
  // The pair pass moves proxies that stood still for a step into the fixed set.
  int leaves = m_sets[FIXED_SET].m_leaves;
  // The pass advances to the next stage and moves the proxies listed there into the fixed set, so
  // that list has to be looked at beforehand.
  bool moving = m_stageRoots[(m_stageCurrent + 1) % STAGECOUNT] != nullptr;
  btDbvtBroadphase::calculateOverlappingPairs(dispatcher);
  if (moving || m_sets[FIXED_SET].m_leaves != leaves) fixedEpoch = NextEpoch();
}

// Takes a new epoch whatever the pool held, so no cache filled earlier still matches.
void TrackedBroadphase::resetPool(btDispatcher* dispatcher) {
  fixedEpoch = NextEpoch();
  btDbvtBroadphase::resetPool(dispatcher);
}

}  // namespace physics_detail

namespace {

// Holds pointers to the caller's filter and world, so it must not outlive the query.
struct QueryCheck {
  const PhysicsWorld::QueryFilter* f;
  const PhysicsWorld* world;
  bool Accept(const Collider* c) const {
    if (!c || !c->owner()) return false;
    int layer = c->owner()->layer();
    if (!f->mask.Contains(layer)) return false;
    if (c->isTrigger && !f->hitTriggers) return false;
    // Compares the attached body, so every collider belonging to the ignored body is refused.
    if (f->ignore && c->attachedRigidbody() == f->ignore) return false;
    // A negative layer means the query acts for no layer, and neither the matrix nor the
    // collider's excluded layers are consulted.
    if (f->layer >= 0) {
      if (world->GetIgnoreLayerCollision(f->layer, layer) || c->excludeLayers.Contains(f->layer)) return false;
    }
    return true;
  }
};

// Receives hits in one of two modes: keeping the nearest in best, or, with all set, appending each
// accepted one to hits.
struct RayCollector : btCollisionWorld::RayResultCallback {
  QueryCheck check;
  btVector3 from, to;
  bool all = false;
  std::vector<std::pair<float, RaycastHit>>* hits = nullptr;
  RaycastHit best;
  float length = 0;

  RayCollector(const PhysicsWorld& w, const PhysicsWorld::QueryFilter& f, btVector3 a, btVector3 b)
      : check{&f, &w}, from(a), to(b) {
    // Makes Bullet skip the back faces of triangles and use its GJK cast for convex shapes; RayBox
    // does not read these flags.
    m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces | btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    length = (b - a).length();
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    // Drops the ignored body before its shapes are tested, which saves work that Accept would
    // throw away.
    if (check.f->ignore && check.f->ignore->bulletBody() == o) return false;
    return true;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // A ray that begins inside a shape does not see that shape.
    if (r.m_hitFraction <= 1e-6f) return m_closestHitFraction;
    // Compound children report their index as the triangle index.
    Collider* c = ColliderOf(r.m_collisionObject->getCollisionShape(),
                             r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
    // Returning the unchanged fraction keeps a refused collider from hiding what lies behind it.
    if (!check.Accept(c)) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    RaycastHit hit;
    hit.point = FromBt(from.lerp(to, r.m_hitFraction));
    hit.normal = FromBt(n.length2() > 0 ? n.normalized() : n);
    hit.distance = r.m_hitFraction * length;
    hit.collider.Reset(c);
    // For a compound the index is a child number, not a triangle. A hit on child 2 uses the 2 to
    // find the collider but reports -1 here.
    hit.triangleIndex = (r.m_localShapeInfo && !r.m_collisionObject->getCollisionShape()->isCompound() &&
                         r.m_collisionObject->getCollisionShape()->isConcave())
                            ? r.m_localShapeInfo->m_triangleIndex
                            : -1;
    if (all) {
      // Neither the closest fraction nor m_collisionObject is set in this mode, so later shapes
      // are tested over the whole ray and hasHit stays false; the caller counts the list instead.
      hits->emplace_back(r.m_hitFraction, hit);
      return m_closestHitFraction;  // keep looking
    }
    m_closestHitFraction = r.m_hitFraction;
    // hasHit tests this pointer, so without it the query would report a miss.
    m_collisionObject = r.m_collisionObject;
    best = hit;
    return r.m_hitFraction;
  }
};

// Bullet's ray tests against boxes go through an iterative convex cast that misses long thin boxes (a road
// 10 m wide and 2 km long) from close above; boxes are the commonest ground, so they are hit exactly here
// and every other shape goes through Bullet.
bool RayBox(const btVector3& from, const btVector3& to, const btBoxShape& box, const btTransform& t, btScalar& fraction,
            btVector3& worldNormal) {
  // Works in the box's own space, where each pair of faces is a slab along one axis. With half
  // height 1 and a ray from y = 3 to y = -1, the slab is entered at 0.5 and left at 1, so the
  // fraction is 0.5 and the normal points up.
  btTransform inv = t.inverse();
  btVector3 a = inv(from), b = inv(to), d = b - a;
  btVector3 h = box.getHalfExtentsWithMargin();
  btScalar enter = -BT_LARGE_FLOAT, exit = BT_LARGE_FLOAT;
  int axis = -1;
  btScalar sign = 0;
  for (int i = 0; i < 3; ++i) {
    // Parallel to this slab: a start outside it can never enter, and a start inside puts no bound
    // on the ray. This also avoids dividing by almost zero.
    if (btFabs(d[i]) < btScalar(1e-12)) {
      if (a[i] < -h[i] || a[i] > h[i]) return false;
      continue;
    }
    btScalar t1 = (-h[i] - a[i]) / d[i], t2 = (h[i] - a[i]) / d[i];
    // The near face is the negative one unless the ray runs towards negative values, in which case
    // the two crossings are swapped and the normal's sign turns.
    btScalar s = -1;
    if (t1 > t2) {
      std::swap(t1, t2);
      s = 1;
    }
    // The box is entered at the last of the slab entries, and that slab's face gives the normal.
    if (t1 > enter) {
      enter = t1;
      axis = i;
      sign = s;
    }
    exit = std::min(exit, t2);
    if (enter > exit) return false;
  }
  // No axis is set when the ray has practically no length. A start exactly on a face gives 0 and
  // passes here, but RayCollector then discards it.
  if (axis < 0 || enter < 0 || enter > 1) return false;  // starts inside, or beyond the segment
  btVector3 n(0, 0, 0);
  n[axis] = sign;
  fraction = enter;
  worldNormal = t.getBasis() * n;
  return true;
}

// Passes Bullet's hits on a compound's child to the caller with the child's index, as Bullet's own
// compound ray test does.
struct ChildRayForward : btCollisionWorld::RayResultCallback {
  btCollisionWorld::RayResultCallback& outer;
  const btCollisionObject* object;
  int child;
  ChildRayForward(btCollisionWorld::RayResultCallback& o, const btCollisionObject* obj, int c)
      : outer(o), object(obj), child(c) {
    m_flags = o.m_flags;
    // Starting from the nearest hit so far lets Bullet skip anything further away on this child.
    m_closestHitFraction = o.m_closestHitFraction;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    btCollisionWorld::LocalShapeInfo info;
    info.m_shapePart = -1;
    // Replaces whatever index Bullet reported, since ColliderOf needs the child's number to find
    // the collider.
    info.m_triangleIndex = child;
    btCollisionWorld::LocalRayResult fwd(object, &info, r.m_hitNormalLocal, r.m_hitFraction);
    btScalar f = outer.addSingleResult(fwd, normalInWorldSpace);
    // Taken from the outer callback, so a hit it refused does not shorten the ray for the rest of
    // this child.
    m_closestHitFraction = outer.m_closestHitFraction;
    return f;
  }
};

// The child argument is -1 for a body's own shape and the child's index when called again for the
// parts of a compound.
void RayShape(const btVector3& from, const btVector3& to, const btCollisionObject* obj, const btCollisionShape* shape,
              const btTransform& t, int child, btCollisionWorld::RayResultCallback& cb) {
  if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
    btScalar f;
    btVector3 n;
    // The comparison is strict, so of two boxes at the same distance the one tested first is kept
    // when looking for the nearest. The order in which shapes arrive therefore matters.
    if (RayBox(from, to, *static_cast<const btBoxShape*>(shape), t, f, n) && f < cb.m_closestHitFraction) {
      btCollisionWorld::LocalShapeInfo info;
      info.m_shapePart = -1;
      info.m_triangleIndex = child;
      // A shape that is not a child carries no shape info, which the collector turns into index
      // -1.
      btCollisionWorld::LocalRayResult r(obj, child >= 0 ? &info : nullptr, n, f);
      cb.addSingleResult(r, true);
    }
    return;
  }
  if (shape->isCompound()) {
    auto* cs = static_cast<const btCompoundShape*>(shape);
    for (int i = 0; i < cs->getNumChildShapes(); ++i)
      RayShape(from, to, obj, cs->getChildShape(i), t * cs->getChildTransform(i), i, cb);
    return;
  }
  btTransform rf(btQuaternion::getIdentity(), from), rt(btQuaternion::getIdentity(), to);
  if (child < 0) {
    btCollisionWorld::rayTestSingle(rf, rt, const_cast<btCollisionObject*>(obj), shape, t, cb);
  } else {
    ChildRayForward fwd(cb, obj, child);
    btCollisionWorld::rayTestSingle(rf, rt, const_cast<btCollisionObject*>(obj), shape, t, fwd);
  }
}

struct ExactRayTraversal : btBroadphaseRayCallback {
  btVector3 from, to;
  btCollisionWorld::RayResultCallback& cb;
  ExactRayTraversal(const btVector3& a, const btVector3& b, btCollisionWorld::RayResultCallback& c)
      : from(a), to(b), cb(c) {
    btVector3 dir = (b - a).normalized();
    for (int i = 0; i < 3; ++i) {
      // A zero component gets a huge inverse instead of a division by zero, as Bullet's box test
      // expects.
      m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    // The direction has unit length, so this is the ray's length and box distances are in world
    // units.
    m_lambda_max = dir.dot(b - a);
  }
  bool process(const btBroadphaseProxy* proxy) override {
    // Nothing can be nearer than a hit at the very start.
    if (cb.m_closestHitFraction == btScalar(0)) return false;
    auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (cb.needsCollision(const_cast<btBroadphaseProxy*>(proxy)))
      RayShape(from, to, obj, obj->getCollisionShape(), obj->getWorldTransform(), -1, cb);
    return true;
  }
};

void ExactRayTest(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                  btCollisionWorld::RayResultCallback& cb) {
  ExactRayTraversal traversal(from, to, cb);
  world.getBroadphase()->rayTest(from, to, traversal);
}

// Hands a tree leaf to the ray callback, as the broadphase's own walk does.
struct LeafToRay : btDbvt::ICollide {
  btBroadphaseRayCallback& ray;
  explicit LeafToRay(btBroadphaseRayCallback& r) : ray(r) {}
  void Process(const btDbvtNode* leaf) override { ray.process(static_cast<btBroadphaseProxy*>(leaf->data)); }
};

// Whether the broadphase's ray walk reaches leaf `a` before leaf `b`: the walk takes a node's second child
// and everything below it before its first.
bool WalkedBefore(const btDbvtNode* a, const btDbvtNode* b) {
  int da = 0, db = 0;
  // Counts each leaf's depth. The deeper one is then raised to the level of the other: with depths
  // 3 and 5, b climbs two parents before both climb together.
  for (const btDbvtNode* n = a; n->parent; n = n->parent) ++da;
  for (const btDbvtNode* n = b; n->parent; n = n->parent) ++db;
  for (; da > db; --da) a = a->parent;
  for (; db > da; --db) b = b->parent;
  // Stops when the two are children of one parent; which child each path came through decides the
  // order. Both leaves must belong to the same tree.
  while (a->parent != b->parent) {
    a = a->parent;
    b = b->parent;
  }
  return a->parent && a == a->parent->childs[1];
}

// A cached ray box is this much larger than the ray's on every side, and is given up when the ray comes
// within the slack of its edge (well beyond any rounding of the broadphase's own box test).
constexpr btScalar kRayCacheMargin = 1.5f;
constexpr btScalar kRayCacheSlack = 0.05f;
// A refill reaches as far ahead as the caster came since its last cast times this, moving at most
// kRayCacheReach per cast.
constexpr btScalar kRayCacheSteps = 8;
constexpr btScalar kRayCacheReach = 2;

// The direction need not be normalized, only longer than about 1e-6. An infinite distance is
// replaced through the reference, so callers must use maxDistance after this call.
bool ValidRay(Vector3 origin, Vector3 direction, float& maxDistance) {
  if (!origin.isFinite() || !direction.isFinite() || direction.sqrMagnitude() < 1e-12f || std::isnan(maxDistance))
    return false;
  if (maxDistance <= 0) return false;
  if (!std::isfinite(maxDistance)) maxDistance = 1e6f;  // far enough for any scene
  return true;
}

}  // namespace

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, const QueryFilter& filter,
                           RaycastHit* hit) {
  if (!ValidRay(origin, direction, maxDistance)) return false;
  // Normalizing first makes a hit fraction times maxDistance a distance in world units.
  btVector3 from = ToBt(origin), to = ToBt(origin + direction.normalized() * maxDistance);
  RayCollector cb(*this, filter, from, to);
  ExactRayTest(impl_->dynamics, from, to, cb);
  if (!cb.hasHit()) return false;
  // On a miss the caller's hit is left untouched.
  if (hit) *hit = cb.best;
  return true;
}

// Finds the nearest hit while walking the fixed set's tree only when the cached box no longer
// covers the ray. The moving set is walked each time.
bool PhysicsWorld::Raycast(Vector3 origin, Vector3 direction, float maxDistance, const QueryFilter& filter,
                           RayCache& cache, RaycastHit* hit) {
  if (!ValidRay(origin, direction, maxDistance)) return false;
  btVector3 from = ToBt(origin), to = ToBt(origin + direction.normalized() * maxDistance);
  Impl& m = *impl_;
  physics_detail::TrackedBroadphase& bp = m.broadphase;
  RayCollector cb(*this, filter, from, to);
  ExactRayTraversal traversal(from, to, cb);

  btVector3 lo = from, hi = from;
  lo.setMin(to);
  hi.setMax(to);
  bool holds = cache.world == &m && cache.epoch == bp.fixedEpoch;
  // With a margin of 1.5 and a slack of 0.05, a ray that keeps its shape can drift 1.45 along an
  // axis before a refill, or further on a side that was extended.
  for (int i = 0; holds && i < 3; ++i)
    holds = lo[i] - kRayCacheSlack >= cache.lo[i] && hi[i] + kRayCacheSlack <= cache.hi[i];
  if (!holds) {
    // A moving caster gets a box reaching further the way it goes, so it refills less often.
    bool moved = cache.world == &m;
    // Must come after moved is worked out, which asks whether the last position came from this
    // same world.
    cache.world = &m;
    cache.epoch = bp.fixedEpoch;
    for (int i = 0; i < 3; ++i) {
      // A caster that came 0.5 along x since its last cast gets 4 more on the high side of x and
      // nothing extra on the low side. The clamp limits this to 16.
      btScalar ahead =
          moved ? std::clamp((lo[i] + hi[i]) * btScalar(0.5) - cache.last[i], -kRayCacheReach, kRayCacheReach) *
                      kRayCacheSteps
                : 0;
      cache.lo[i] = lo[i] - kRayCacheMargin + std::min(ahead, btScalar(0));
      cache.hi[i] = hi[i] + kRayCacheMargin + std::max(ahead, btScalar(0));
    }
    btDbvtVolume box = btDbvtVolume::FromMM(btVector3(cache.lo[0], cache.lo[1], cache.lo[2]),
                                            btVector3(cache.hi[0], cache.hi[1], cache.hi[2]));
    // Leaves are kept without regard to the filter, since the next cast may bring another one.
    cache.near.clear();
    auto& stack = m.treeStack;
    stack.clear();
    if (bp.m_sets[1].m_root) stack.push_back(bp.m_sets[1].m_root);
    while (!stack.empty()) {
      const btDbvtNode* n = stack.back();
      stack.pop_back();
      // A node's box encloses those of its children, so a miss rules out the whole branch.
      if (!Intersect(n->volume, box)) continue;
      if (n->isinternal()) {
        stack.push_back(n->childs[0]);
        stack.push_back(n->childs[1]);
      } else {
        cache.near.push_back(n);
      }
    }
  }

  // Updated on casts that reuse the cache too, so that the next refill measures the movement of a
  // single cast.
  for (int i = 0; i < 3; ++i) cache.last[i] = (lo[i] + hi[i]) * btScalar(0.5);

  // The moving set, walked as the broadphase walks it.
  const btVector3 zero(0, 0, 0);
  LeafToRay visit(traversal);
  // Hits found here shorten the ray before the fixed leaves are tested, in the same order as the
  // uncached walk. The zero vectors mean a ray without thickness.
  bp.m_sets[0].rayTestInternal(bp.m_sets[0].m_root, from, to, traversal.m_rayDirectionInverse, traversal.m_signs,
                               traversal.m_lambda_max, zero, zero, m.rayStack, visit);
  // Then the fixed set's leaves its walk would reach: a leaf passes the walk's box test here exactly when it
  // does there (its ancestors' boxes hold its own, so they pass too), and they go in the walk's order, which
  // decides between hits at the same distance.
  cache.hit.clear();
  for (const btDbvtNode* leaf : cache.near) {
    const btVector3 bounds[2] = {leaf->volume.Mins() - zero, leaf->volume.Maxs() - zero};
    btScalar tmin = 1;
    if (!btRayAabb2(from, traversal.m_rayDirectionInverse, traversal.m_signs, bounds, tmin, 0, traversal.m_lambda_max))
      continue;
    // A collider of its own that the filter refuses gives no hit wherever the ray meets it.
    const btCollisionShape* shape =
        static_cast<const btCollisionObject*>(static_cast<const btBroadphaseProxy*>(leaf->data)->m_clientObject)
            ->getCollisionShape();
    // A compound is let through because its children can belong to different colliders; they are
    // checked hit by hit.
    if (!shape->isCompound() && !cb.check.Accept(ColliderOf(shape))) continue;
    cache.hit.push_back(leaf);
    // Insertion by walk order, worked out from the tree's links as they are now, so no order is
    // stored with the cached leaves.
    for (size_t i = cache.hit.size() - 1; i > 0 && WalkedBefore(cache.hit[i], cache.hit[i - 1]); --i)
      std::swap(cache.hit[i], cache.hit[i - 1]);
  }
  for (const btDbvtNode* leaf : cache.hit) visit.Process(leaf);
  if (!cb.hasHit()) return false;
  if (hit) *hit = cb.best;
  return true;
}

// Returns how many hits were written, nearest first, while total receives how many were found.
// Five hits and room for three give 3 and 5.
int PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, const QueryFilter& filter,
                             std::span<RaycastHit> out, int* total) {
  // Cleared before validation, so a rejected ray also reports zero.
  if (total) *total = 0;
  if (!ValidRay(origin, direction, maxDistance)) return 0;
  btVector3 from = ToBt(origin), to = ToBt(origin + direction.normalized() * maxDistance);
  RayCollector cb(*this, filter, from, to);
  cb.all = true;
  auto& hits = impl_->rayHits;
  hits.clear();
  cb.hits = &hits;
  ExactRayTest(impl_->dynamics, from, to, cb);
  // Sorted before cutting to the size of out, otherwise nearer hits could be lost.
  std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  if (total) *total = static_cast<int>(hits.size());
  size_t n = std::min(hits.size(), out.size());
  for (size_t i = 0; i < n; ++i) out[i] = hits[i].second;
  return static_cast<int>(n);
}

// Sweeps the sphere's centre along the direction. The distance is how far the centre travels, not
// how far away the contact point is: radius 0.5 dropped from 3 above flat ground gives 2.5.
bool PhysicsWorld::SphereCast(Vector3 origin, float radius, Vector3 direction, float maxDistance,
                              const QueryFilter& filter, RaycastHit* hit) {
  if (!ValidRay(origin, direction, maxDistance) || !std::isfinite(radius) || radius <= 0) return false;
  Vector3 dir = direction.normalized();
  btSphereShape sphere(radius);
  btTransform from(btQuaternion::getIdentity(), ToBt(origin));
  btTransform to(btQuaternion::getIdentity(), ToBt(origin + dir * maxDistance));
  struct Sweep : btCollisionWorld::ConvexResultCallback {
    QueryCheck check;
    RaycastHit best;
    float length;
    Vector3 origin, dir;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      return !(check.f->ignore && check.f->ignore->bulletBody() == o);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
      if (r.m_hitFraction <= 1e-6f) return m_closestHitFraction;  // overlapping at the start
      Collider* c = ColliderOf(r.m_hitCollisionObject->getCollisionShape(),
                               r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
      if (!check.Accept(c)) return m_closestHitFraction;
      btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                       : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      // hasHit on this callback compares the closest fraction with 1, so an accepted hit must
      // lower it.
      m_closestHitFraction = r.m_hitFraction;
      // For sweeps Bullet gives this point in world space despite its name.
      best.point = FromBt(r.m_hitPointLocal);
      best.normal = FromBt(n.length2() > 0 ? n.normalized() : n);
      best.distance = r.m_hitFraction * length;
      best.collider.Reset(c);
      return r.m_hitFraction;
    }
  } cb;
  cb.check = QueryCheck{&filter, this};
  cb.length = maxDistance;
  impl_->dynamics.convexSweepTest(&sphere, from, to, cb);
  if (!cb.hasHit()) return false;
  if (hit) *hit = cb.best;
  return true;
}

void PhysicsWorld::OverlapSphere(Vector3 center, float radius, const QueryFilter& filter,
                                 const std::function<bool(Collider&)>& visit) {
  if (!center.isFinite() || !std::isfinite(radius) || radius < 0) return;
  Impl& m = *impl_;
  // A radius of zero is allowed and becomes a tiny sphere, so it serves as a point test.
  m.probeShape.setUnscaledRadius(std::max(radius, 1e-4f));
  m.probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  struct Contacts : btCollisionWorld::ContactResultCallback {
    QueryCheck check;
    const btCollisionObject* probe;
    const std::function<bool(Collider&)>* visit;
    std::vector<Collider*> seen;
    bool stop = false;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      // Once the visitor has asked to stop, remaining objects are skipped here, as the contact
      // test itself runs on.
      if (stop) return false;
      auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      return !(check.f->ignore && check.f->ignore->bulletBody() == o);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
      // Bullet also reports pairs that are near but still apart; a positive distance means no
      // overlap.
      if (stop || cp.getDistance() > 0) return 0;
      // The probe can be on either side of a contact pair.
      const btCollisionObjectWrapper* other = w0->getCollisionObject() == probe ? w1 : w0;
      Collider* c = ColliderOf(other);
      if (!check.Accept(c)) return 0;
      // One collider can produce several contact points, but the visitor sees it once.
      if (std::find(seen.begin(), seen.end(), c) != seen.end()) return 0;
      seen.push_back(c);
      // The visitor runs inside Bullet's contact test, so it must not add or remove bodies;
      // returning false ends the visits.
      if (!(*visit)(*c)) stop = true;
      return 0;
    }
  } cb;
  cb.check = QueryCheck{&filter, this};
  cb.probe = &m.probe;
  cb.visit = &visit;
  m.dynamics.contactTest(&m.probe, cb);
}

}  // namespace engine
