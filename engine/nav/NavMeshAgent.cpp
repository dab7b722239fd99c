/*
 * Works out how an object should move along the navigation mesh, without moving it: callers read a
 * velocity and move the transform themselves. SetDestination stores the goal and plans a Detour
 * path corridor. desiredVelocity, path and remainingDistance first call Follow, which brings the
 * corridor up to the transform's position and plans again when the path, the mesh or the position
 * no longer fits. With straightWithoutMesh set and no mesh, the agent heads directly for the goal.
 */
#include "engine/nav/NavMeshAgent.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>
#include <DetourPathCorridor.h>

#include <cmath>
#include <limits>

#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"

CD_REGISTER(engine::NavMeshAgent)

namespace engine {

namespace {
// A position this far (horizontally) from where the corridor last stood was moved there, not driven: plan again.
constexpr float kReplanDistance = 2.0f;
// A new destination this close to the old one slides the corridor's end instead of a fresh search (a chase
// moves its target a little every step).
constexpr float kRetargetDistance = 4.0f;
}  // namespace

NavMeshAgent::NavMeshAgent() { SetReceivesUpdates(false); }
// Defined where dtPathCorridor is a complete type, which deleting corridor_ requires.
NavMeshAgent::~NavMeshAgent() = default;

void NavMeshAgent::OnEnable() {
  if (owner()) NavMeshSystem::Of(world()).PreloadStored();
}

NavMeshData* NavMeshAgent::Mesh() const { return owner() ? NavMeshSystem::Of(world()).mesh() : nullptr; }

bool NavMeshAgent::Straight() const { return straightWithoutMesh && owner() && !Mesh(); }

bool NavMeshAgent::SetDestination(Vector3 target) {
  if (!target.isFinite()) return false;
  const Vector3 old = destination_;
  destination_ = target;
  // Stays set even if planning fails, so Follow tries again on each later call until ResetPath.
  wantsPath_ = true;
  if (Straight()) {
    status_ = NavMeshPathStatus::PathComplete;
    return true;
  }
  NavMeshData* mesh = Mesh();
  // Only a complete path on the present mesh can be slid. The distance is measured from the
  // previous destination, so many small moves can add up to a long one without a new search.
  if (mesh && corridor_ && status_ == NavMeshPathStatus::PathComplete && meshVersion_ == NavMeshSystem::Of(world()).version() &&
      Vector3::Distance(old, target) < kRetargetDistance) {
    const float b[3] = {target.x, target.y, target.z};
    if (corridor_->moveTargetPosition(b, mesh->detourQuery(), &mesh->filter())) {
      // The corridor's end may stop short of the target (a wall between): then search afresh.
      const float* t = corridor_->getTarget();
      // Height is ignored: an end that is off by 0.6 and 0.7 gives 0.85, below 1, and is accepted.
      const float dx = t[0] - target.x, dz = t[2] - target.z;
      if (dx * dx + dz * dz < 1.0f) return true;
    }
  }
  return Plan(transform().position());
}

void NavMeshAgent::ResetPath() {
  wantsPath_ = false;
  status_ = NavMeshPathStatus::PathInvalid;
  // Empties the corridor but keeps its allocation for the next plan.
  if (corridor_) corridor_->reset(0, &destination_.x);
}

bool NavMeshAgent::Plan(Vector3 from) {
  // Set first, so each early return below leaves the path marked invalid.
  status_ = NavMeshPathStatus::PathInvalid;
  NavMeshData* mesh = Mesh();
  if (!mesh || !from.isFinite() || !destination_.isFinite()) return false;
  NavMeshSystem& sys = NavMeshSystem::Of(world());
  // Read after Mesh(), since that call may load or bake a mesh and bump the version.
  meshVersion_ = sys.version();
  dtNavMeshQuery* q = mesh->detourQuery();
  const dtQueryFilter* filter = &mesh->filter();
  const float a[3] = {from.x, from.y, from.z}, b[3] = {destination_.x, destination_.y, destination_.z};
  float start[3], end[3];
  const dtPolyRef startRef = mesh->Snap(a, start), endRef = mesh->Snap(b, end);
  if (!startRef || !endRef) return false;
  // Scratch space kept off the stack, one per thread. The next Plan on the thread overwrites it,
  // which is fine because setCorridor copies the polygons.
  static thread_local dtPolyRef polys[NavMeshData::kMaxPathPolygons];
  bool partial = false;
  const int n =
      mesh->FindCorridor(startRef, endRef, start, end, *filter, polys, NavMeshData::kMaxPathPolygons, partial);
  if (n == 0) return false;
  // A partial path does not reach the destination's polygon, so its end becomes the point of the
  // last reached polygon nearest the destination.
  if (partial) q->closestPointOnPoly(polys[n - 1], b, end, nullptr);
  if (!corridor_) {
    corridor_ = std::make_unique<dtPathCorridor>();
    corridor_->init(NavMeshData::kMaxPathPolygons);
  }
  // reset places the corridor's position and setCorridor adds only the target and polygons, so
  // both are needed, in this order.
  corridor_->reset(startRef, start);
  corridor_->setCorridor(end, polys, n);
  status_ = partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
  return true;
}

bool NavMeshAgent::Follow() {
  if (!wantsPath_ || !owner()) return false;
  if (Straight()) {
    status_ = NavMeshPathStatus::PathComplete;
    return transform().position().isFinite();
  }
  NavMeshData* mesh = Mesh();
  if (!mesh) {
    status_ = NavMeshPathStatus::PathInvalid;
    return false;
  }
  const Vector3 pos = transform().position();
  if (!pos.isFinite()) return false;
  // Polygon references belong to the mesh they came from, so the version is checked before the old
  // corridor is used.
  if (status_ == NavMeshPathStatus::PathInvalid || meshVersion_ != NavMeshSystem::Of(world()).version())
    return Plan(pos);
  // A jump (the owner placed the car somewhere else) plans afresh: walking the corridor there would keep
  // the polygons crossed on the way at the front of the path.
  const float* c = corridor_->getPos();
  const float dx = c[0] - pos.x, dz = c[2] - pos.z;
  // Compared in squares: a shift of 1.5 on both axes gives 4.5, above 4, and plans again.
  if (dx * dx + dz * dz > kReplanDistance * kReplanDistance) return Plan(pos);
  dtNavMeshQuery* q = mesh->detourQuery();
  const float p[3] = {pos.x, pos.y, pos.z};
  // movePosition drops polygons already passed and isValid checks the next 8, so a problem farther
  // ahead shows up only as the agent gets nearer.
  if (!corridor_->movePosition(p, q, &mesh->filter()) || !corridor_->isValid(8, q, &mesh->filter())) return Plan(pos);
  return true;
}

Vector3 NavMeshAgent::desiredVelocity() {
  if (!Follow()) return Vector3::zero();
  if (Straight()) {
    const Vector3 d = destination_ - transform().position();
    const float length = d.magnitude();
    // The 0.05 floor also keeps a zero length out of the division below when stoppingDistance is
    // 0.
    if (length <= std::fmax(stoppingDistance, 0.05f)) return Vector3::zero();
    return d * (speed / length);
  }
  NavMeshData* mesh = Mesh();
  float verts[3 * 3];
  unsigned char flags[3];
  dtPolyRef refs[3];
  const int n = corridor_->findCorners(verts, flags, refs, 3, mesh->detourQuery(), &mesh->filter());
  if (n == 0) return Vector3::zero();
  const float* p = corridor_->getPos();
  const Vector3 from{p[0], p[1], p[2]}, corner{verts[0], verts[1], verts[2]};
  const Vector3 d = corner - from;
  // Only the path's last corner can stop the agent; at a corner on the way it keeps full speed. On
  // a partial path, the last corner is where the reachable part ends.
  if ((flags[0] & DT_STRAIGHTPATH_END) && d.magnitude() <= std::fmax(stoppingDistance, 0.05f)) return Vector3::zero();
  return d.normalized() * speed;
}

bool NavMeshAgent::isOnNavMesh() const {
  if (Straight()) return true;
  NavMeshData* mesh = Mesh();
  return mesh && owner() && mesh->OnMesh(transform().position());
}

NavMeshPath NavMeshAgent::path() {
  NavMeshPath out;
  if (!Follow()) return out;
  if (Straight()) {
    out.status = NavMeshPathStatus::PathComplete;
    out.corners = {transform().position(), destination_};
    return out;
  }
  NavMeshData* mesh = Mesh();
  static thread_local float corners[NavMeshData::kMaxCorners * 3];
  const int n = mesh->StraightPath(corridor_->getPos(), corridor_->getTarget(), corridor_->getPath(),
                                   corridor_->getPathCount(), corners, NavMeshData::kMaxCorners);
  out.status = status_;
  out.corners.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) out.corners.push_back({corners[i * 3], corners[i * 3 + 1], corners[i * 3 + 2]});
  // No corners means there is nothing to follow, whatever status_ said.
  if (out.corners.empty()) out.status = NavMeshPathStatus::PathInvalid;
  return out;
}

float NavMeshAgent::remainingDistance() {
  const NavMeshPath p = path();
  // Infinity keeps a missing path from looking like an arrival in a "distance below x" test. For a
  // partial path, the length runs to the end of the reachable part, not to the destination.
  return p.status == NavMeshPathStatus::PathInvalid ? std::numeric_limits<float>::infinity() : p.Length();
}

}  // namespace engine
