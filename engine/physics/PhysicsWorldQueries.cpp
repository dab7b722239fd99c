// Queries: rays (with an exact test against boxes), sphere casts and sphere overlaps, filtered by layer
// mask, trigger choice, an ignored body and this world's layer matrix.
#include <algorithm>
#include <cmath>

#include <BulletCollision/BroadphaseCollision/btDbvtBroadphase.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/core/SceneObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/RigidBody.h"

namespace engine {

using physics_detail::ColliderOf;

namespace {

struct QueryCheck {
  const PhysicsWorld::QueryFilter* f;
  const PhysicsWorld* world;
  bool Accept(const Collider* c) const {
    if (!c || !c->owner()) return false;
    int layer = c->owner()->layer();
    if (!f->mask.Contains(layer)) return false;
    if (c->isTrigger && !f->hitTriggers) return false;
    if (f->ignore && c->attachedRigidbody() == f->ignore) return false;
    if (f->layer >= 0) {
      if (world->GetIgnoreLayerCollision(f->layer, layer) || c->excludeLayers.Contains(f->layer)) return false;
    }
    return true;
  }
};

struct RayCollector : btCollisionWorld::RayResultCallback {
  QueryCheck check;
  btVector3 from, to;
  bool all = false;
  std::vector<std::pair<float, RaycastHit>>* hits = nullptr;
  RaycastHit best;
  float length = 0;

  RayCollector(const PhysicsWorld& w, const PhysicsWorld::QueryFilter& f, btVector3 a, btVector3 b)
      : check{&f, &w}, from(a), to(b) {
    m_flags |= btTriangleRaycastCallback::kF_FilterBackfaces | btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    length = (b - a).length();
  }
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (check.f->ignore && check.f->ignore->bulletBody() == o) return false;
    return true;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    // A ray that begins inside a shape does not see that shape.
    if (r.m_hitFraction <= 1e-6f) return m_closestHitFraction;
    // Compound children report their index as the triangle index.
    Collider* c = ColliderOf(r.m_collisionObject->getCollisionShape(),
                             r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1);
    if (!check.Accept(c)) return m_closestHitFraction;
    btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    RaycastHit hit;
    hit.point = FromBt(from.lerp(to, r.m_hitFraction));
    hit.normal = FromBt(n.length2() > 0 ? n.normalized() : n);
    hit.distance = r.m_hitFraction * length;
    hit.collider.Reset(c);
    hit.triangleIndex = (r.m_localShapeInfo && !r.m_collisionObject->getCollisionShape()->isCompound() &&
                         r.m_collisionObject->getCollisionShape()->isConcave())
                            ? r.m_localShapeInfo->m_triangleIndex
                            : -1;
    if (all) {
      hits->emplace_back(r.m_hitFraction, hit);
      return m_closestHitFraction;  // keep looking
    }
    m_closestHitFraction = r.m_hitFraction;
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
  btTransform inv = t.inverse();
  btVector3 a = inv(from), b = inv(to), d = b - a;
  btVector3 h = box.getHalfExtentsWithMargin();
  btScalar enter = -BT_LARGE_FLOAT, exit = BT_LARGE_FLOAT;
  int axis = -1;
  btScalar sign = 0;
  for (int i = 0; i < 3; ++i) {
    if (btFabs(d[i]) < btScalar(1e-12)) {
      if (a[i] < -h[i] || a[i] > h[i]) return false;
      continue;
    }
    btScalar t1 = (-h[i] - a[i]) / d[i], t2 = (h[i] - a[i]) / d[i];
    btScalar s = -1;
    if (t1 > t2) {
      std::swap(t1, t2);
      s = 1;
    }
    if (t1 > enter) {
      enter = t1;
      axis = i;
      sign = s;
    }
    exit = std::min(exit, t2);
    if (enter > exit) return false;
  }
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
    m_closestHitFraction = o.m_closestHitFraction;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    btCollisionWorld::LocalShapeInfo info;
    info.m_shapePart = -1;
    info.m_triangleIndex = child;
    btCollisionWorld::LocalRayResult fwd(object, &info, r.m_hitNormalLocal, r.m_hitFraction);
    btScalar f = outer.addSingleResult(fwd, normalInWorldSpace);
    m_closestHitFraction = outer.m_closestHitFraction;
    return f;
  }
};

void RayShape(const btVector3& from, const btVector3& to, const btCollisionObject* obj, const btCollisionShape* shape,
              const btTransform& t, int child, btCollisionWorld::RayResultCallback& cb) {
  if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
    btScalar f;
    btVector3 n;
    if (RayBox(from, to, *static_cast<const btBoxShape*>(shape), t, f, n) && f < cb.m_closestHitFraction) {
      btCollisionWorld::LocalShapeInfo info;
      info.m_shapePart = -1;
      info.m_triangleIndex = child;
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

// The broadphase's own ray walk, done here: the same trees (moving set, then settled set), the same node
// test and the same depth-first order, so hits at equal distances resolve as before. A nearest-hit query
// also skips a node that begins beyond the nearest hit found so far: nothing inside it can come closer.
// The slack covers rounding of the box tests at city coordinates.
class ExactRayWalk {
 public:
  ExactRayWalk(const btVector3& a, const btVector3& b, btCollisionWorld::RayResultCallback& c) : from_(a), to_(b), cb_(c) {
    btVector3 dir = (b - a).normalized();
    for (int i = 0; i < 3; ++i) {
      inverse_[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : btScalar(1) / dir[i];
      signs_[i] = inverse_[i] < 0;
    }
    lambdaMax_ = dir.dot(b - a);
    btScalar reach = std::max(std::max(btFabs(a.x()), btFabs(a.y())), btFabs(a.z())) + lambdaMax_;
    slack_ = btScalar(1e-4) + reach * btScalar(1e-5);
  }

  void Walk(const btDbvtNode* root, std::vector<const btDbvtNode*>& stack) {
    if (!root) return;
    stack.clear();
    stack.push_back(root);
    while (!stack.empty()) {
      const btDbvtNode* node = stack.back();
      stack.pop_back();
      btScalar tmin;
      if (!Overlaps(node->volume, tmin)) continue;
      if (tmin > cb_.m_closestHitFraction * lambdaMax_ + slack_) continue;
      if (node->isinternal()) {
        stack.push_back(node->childs[0]);
        stack.push_back(node->childs[1]);
      } else {
        Visit(static_cast<const btBroadphaseProxy*>(node->data));
      }
    }
  }

 private:
  // The slab test of Bullet's broadphase, term for term.
  bool Overlaps(const btDbvtVolume& v, btScalar& tmin) const {
    const btVector3 bounds[2] = {v.Mins(), v.Maxs()};
    tmin = (bounds[signs_[0]].getX() - from_.getX()) * inverse_.getX();
    btScalar tmax = (bounds[1 - signs_[0]].getX() - from_.getX()) * inverse_.getX();
    btScalar tymin = (bounds[signs_[1]].getY() - from_.getY()) * inverse_.getY();
    btScalar tymax = (bounds[1 - signs_[1]].getY() - from_.getY()) * inverse_.getY();
    if (tmin > tymax || tymin > tmax) return false;
    if (tymin > tmin) tmin = tymin;
    if (tymax < tmax) tmax = tymax;
    btScalar tzmin = (bounds[signs_[2]].getZ() - from_.getZ()) * inverse_.getZ();
    btScalar tzmax = (bounds[1 - signs_[2]].getZ() - from_.getZ()) * inverse_.getZ();
    if (tmin > tzmax || tzmin > tmax) return false;
    if (tzmin > tmin) tmin = tzmin;
    if (tzmax < tmax) tmax = tzmax;
    return tmin < lambdaMax_ && tmax > btScalar(0);
  }

  void Visit(const btBroadphaseProxy* proxy) {
    if (cb_.m_closestHitFraction == btScalar(0)) return;
    auto* obj = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (cb_.needsCollision(const_cast<btBroadphaseProxy*>(proxy)))
      RayShape(from_, to_, obj, obj->getCollisionShape(), obj->getWorldTransform(), -1, cb_);
  }

  btVector3 from_, to_;
  btCollisionWorld::RayResultCallback& cb_;
  btVector3 inverse_;
  unsigned signs_[3];
  btScalar lambdaMax_;
  btScalar slack_;
};

void ExactRayTest(btDbvtBroadphase& broadphase, const btVector3& from, const btVector3& to,
                  btCollisionWorld::RayResultCallback& cb, std::vector<const btDbvtNode*>& stack) {
  ExactRayWalk walk(from, to, cb);
  walk.Walk(broadphase.m_sets[0].m_root, stack);
  walk.Walk(broadphase.m_sets[1].m_root, stack);
}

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
  btVector3 from = ToBt(origin), to = ToBt(origin + direction.normalized() * maxDistance);
  RayCollector cb(*this, filter, from, to);
  ExactRayTest(impl_->broadphase, from, to, cb, impl_->rayStack);
  if (!cb.hasHit()) return false;
  if (hit) *hit = cb.best;
  return true;
}

int PhysicsWorld::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, const QueryFilter& filter,
                             std::span<RaycastHit> out, int* total) {
  if (total) *total = 0;
  if (!ValidRay(origin, direction, maxDistance)) return 0;
  btVector3 from = ToBt(origin), to = ToBt(origin + direction.normalized() * maxDistance);
  RayCollector cb(*this, filter, from, to);
  cb.all = true;
  auto& hits = impl_->rayHits;
  hits.clear();
  cb.hits = &hits;
  ExactRayTest(impl_->broadphase, from, to, cb, impl_->rayStack);
  std::sort(hits.begin(), hits.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  if (total) *total = static_cast<int>(hits.size());
  size_t n = std::min(hits.size(), out.size());
  for (size_t i = 0; i < n; ++i) out[i] = hits[i].second;
  return static_cast<int>(n);
}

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
      m_closestHitFraction = r.m_hitFraction;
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
  m.probeShape.setUnscaledRadius(std::max(radius, 1e-4f));
  m.probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  struct Contacts : btCollisionWorld::ContactResultCallback {
    QueryCheck check;
    const btCollisionObject* probe;
    const std::function<bool(Collider&)>* visit;
    std::vector<Collider*> seen;
    bool stop = false;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      if (stop) return false;
      auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
      return !(check.f->ignore && check.f->ignore->bulletBody() == o);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
      if (stop || cp.getDistance() > 0) return 0;
      const btCollisionObjectWrapper* other = w0->getCollisionObject() == probe ? w1 : w0;
      Collider* c = ColliderOf(other);
      if (!check.Accept(c)) return 0;
      if (std::find(seen.begin(), seen.end(), c) != seen.end()) return 0;
      seen.push_back(c);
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
