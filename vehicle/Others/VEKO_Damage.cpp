/*
 * Turns collision impulses into dents, shifted or detached wheels and hits on parts and lights,
 * and undoes them on repair. OnCollision writes mesh and wheel damage into records and raises
 * flags; Update then lays the records on the real meshes and wheels, either at once or through
 * worker passes that take one mesh per frame. The records run parallel to meshFilters and to the
 * car's AllWheelColliders, so an index must mean the same in both. Initialize has to come first,
 * because it records the shape that repair returns to.
 */
#include "vehicle/Others/VEKO_Damage.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collision.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/RigidBody.h"
#include "engine/physics/wheel/WheelCollider.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/tasks/ThreadPool.h"
#include "vehicle/Manager/VEKO_SceneManager.h"
#include "vehicle/Others/VEKO_DamageData.h"
#include "vehicle/Others/VEKO_DetachablePart.h"
#include "vehicle/Others/VEKO_GetBounds.h"
#include "vehicle/Others/VEKO_Light.h"
#include "vehicle/Others/VEKO_Lights.h"
#include "vehicle/Vehicle/VEKO_CarController.h"
#include "vehicle/Vehicle/VEKO_WheelCollider.h"

CD_REGISTER(VEKO_Damage)

using engine::Vector3;

namespace {

// A lamp's damage surface (strength, broken flag, repair) belongs to the lights; it is used where it exists.
template <class L>
void LightCollision(L& light, float impulse) {
  // The test is made at compile time for each light type: a type without OnCollision still
  // compiles, and the call becomes nothing.
  if constexpr (requires { light.OnCollision(impulse); }) light.OnCollision(impulse);
}
template <class L>
void LightRepair(L& light) {
  if constexpr (requires { light.OnRepair(); }) light.OnRepair();
}

bool Active(const engine::Component* c) { return c && c->sceneObject().activeInHierarchy(); }

// Runs from 1 at the centre to 0.5 at the radius and stays there beyond it. At half the radius the
// squared ratio is 0.25, which gives 0.875. A radius of zero gives 0.5 instead of a division by
// zero.
float Falloff(float sqrDistance, float radius) {
  const float r2 = radius * radius;
  return 1 - 0.5f * std::min(1.0f, r2 > 0 ? sqrDistance / r2 : 1.0f);
}

}  // namespace

// Takes a full copy of the records, so later hits do not change the snapshot. lightData follows
// the order of the lights list, and an empty handle counts as not broken.
void VEKO_Damage::DamageData::Initialize(const VEKO_Damage& damage) {
  originalMeshData = damage.originalMeshData;
  damagedMeshData = damage.damagedMeshData;
  originalWheelData = damage.originalWheelData;
  damagedWheelData = damage.damagedWheelData;
  lightData.assign(damage.lights.size(), false);
  for (size_t i = 0; i < damage.lights.size(); ++i)
    if (VEKO_Light* light = damage.lights[i].get()) lightData[i] = VEKO_DamageData::LightBroken(*light);
}

// One apply or repair pass over the meshes; each mesh's task works on copies taken when it starts.
struct VEKO_Damage::MeshPass {
  // Selects the source of the vertices: the original records for a repair, the damaged ones
  // otherwise.
  bool repair = false;
  size_t next = 0;  ///< mesh index the next task takes
  engine::CancellationToken token;
};

void VEKO_Damage::StartComponent() {
  // The flags start as a car at rest: nothing to repair and no hit waiting, so Update has no work
  // until OnCollision raises them.
  VEKO_Component::StartComponent();
  repairNow = false;
  repaired = true;
  deformingNow = false;
  deformed = false;
  Initialize();
}

void VEKO_Damage::OnDestroy() {
  // Waiting continuations hold a plain pointer to this component, so they are dropped here. Tasks
  // still running own their data through shared pointers and may finish later without touching the
  // component.
  cancellationTokenSource.Cancel();
  passQueue_.clear();
  awaiting_.clear();
  passRunning_ = false;
}

void VEKO_Damage::Initialize() {
  // A second run would record dented vertices and moved wheels as the originals, and repair could
  // no longer bring the first shape back.
  if (initialized) return;
  VEKO_CarController* car = CarController();
  if (automaticInstallation && car) {
    engine::SceneObject& root = car->sceneObject();
    std::vector<engine::MeshFilter*> list;
    for (engine::MeshFilter* f : root.GetComponentsInChildren<engine::MeshFilter>(processInactiveGameobjects)) {
      // Filters without a mesh are left out quietly; unreadable ones are logged, since their
      // vertices cannot be taken for the records.
      if (!f->sharedMesh()) continue;
      if (!f->sharedMesh()->isReadable()) {
        engine::Log::Error(
            "Not deformable mesh detected. Mesh of the {} isReadable is false; Read/Write must be enabled in import "
            "settings for this model to use with damage component!",
            f->sceneObject().name());
        continue;
      }
      list.push_back(f);
    }
    // Wheel models turn; they are never dented.
    for (const auto& w : car->AllWheelColliders()) {
      VEKO_WheelCollider* wheel = w.get();
      if (!wheel || !wheel->wheelModel) continue;
      engine::Transform& model = *wheel->wheelModel;
      std::erase_if(list, [&](engine::MeshFilter* f) { return f->transform().IsChildOf(model); });
    }
    // The lists found here replace those already set. Without automatic installation, or without a
    // car, the lists stay as they are.
    meshFilters.assign(list.begin(), list.end());
    parts.clear();
    for (auto* p : root.GetComponentsInChildren<VEKO_DetachablePart>(processInactiveGameobjects)) parts.emplace_back(p);
    lights.clear();
    for (auto* l : root.GetComponentsInChildren<VEKO_Light>(processInactiveGameobjects)) lights.emplace_back(l);
    wheels.clear();
    for (auto* w : root.GetComponentsInChildren<VEKO_WheelCollider>(processInactiveGameobjects)) wheels.emplace_back(w);
  }
  // Has to follow the filling of meshFilters, because the records are sized and indexed by it.
  CheckMeshData();
  CheckWheelData();
  initialized = true;
}

void VEKO_Damage::CheckMeshData() {
  // A filter skipped below keeps an empty record. Its length then differs from that of a mesh that
  // turns up later, and the passes leave such a mesh alone.
  originalMeshData.assign(meshFilters.size(), {});
  damagedMeshData.assign(meshFilters.size(), {});
  for (size_t i = 0; i < meshFilters.size(); ++i) {
    engine::MeshFilter* f = meshFilters[i].get();
    if (!f || !f->sharedMesh()) continue;
    // Dents are this car's own: the filter gets its own copy of a shared mesh.
    engine::Mesh& mesh = *f->mesh();
    mesh.MarkDynamic();
    originalMeshData[i].meshVerts = mesh.vertices();
    damagedMeshData[i].meshVerts = mesh.vertices();
  }
}

void VEKO_Damage::CheckWheelData() {
  VEKO_CarController* car = CarController();
  const size_t n = car ? car->AllWheelColliders().size() : 0;
  // Sized by the car's list, not by the wheels member, so the index here is the one
  // WheelRecordIndex returns.
  originalWheelData.assign(n, {});
  damagedWheelData.assign(n, {});
  for (size_t i = 0; i < n; ++i) {
    VEKO_WheelCollider* w = car->AllWheelColliders()[i].get();
    if (!w) continue;
    originalWheelData[i] = {w->transform().localPosition(), w->transform().localRotation()};
    damagedWheelData[i] = originalWheelData[i];
  }
}

// Translates a wheel into its index in the records, or -1 when there is no car, no wheel or no
// entry for it. Callers must test for -1 before indexing.
int VEKO_Damage::WheelRecordIndex(const VEKO_WheelCollider* wheel) {
  VEKO_CarController* car = CarController();
  if (!car || !wheel) return -1;
  const auto& all = car->AllWheelColliders();
  for (size_t i = 0; i < all.size(); ++i)
    if (all[i].get() == wheel) return static_cast<int>(i);
  return -1;
}

void VEKO_Damage::OnCollision(const engine::Collision& collision) {
  if (!enabled()) return;
  const engine::SceneObject* other = collision.sceneObject.get();
  // The layer filter applies only when the other object is known; a collision without one goes on.
  if (other && !damageFilter.Contains(other->layer())) return;
  float impulse = collision.impulse.magnitude() / kImpulseScale;
  if (impulse < minimumImpulse) impulse = 0;
  impulse = std::min(impulse, kMaxImpulse);
  // Written so that a NaN impulse stops here too, along with those below the minimum, which were
  // just set to 0.
  if (!(impulse > 0)) return;
  // A new hit withdraws a repair that was requested but not yet picked up, and marks the car as
  // both damaged and waiting for its dents to be shown.
  repairNow = false;
  repaired = false;
  deformingNow = true;
  deformed = false;
  if (!collision.contacts.empty()) contactPoint = collision.contacts[0];
  VEKO_CarController* car = CarController();
  if (meshDeformation && !meshFilters.empty()) DamageMesh(impulse);
  if (wheelDamage && car && !car->AllWheelColliders().empty()) DamageWheel(impulse);
  if (partDamage && !parts.empty()) DamagePart(impulse);
  if (lightDamage && car && car->Lights() && !car->Lights()->lights.empty()) DamageLight(impulse);
}

// Changes only the records in damagedMeshData; the visible mesh follows when Update runs a pass.
// Several hits before that pass add up in the record and are shown together.
void VEKO_Damage::DamageMesh(float impulse) {
  VEKO_CarController* car = CarController();
  if (!car || !initialized) return;
  if (originalMeshData.empty()) CheckMeshData();
  engine::Transform& root = car->transform();
  const Vector3 point = contactPoint.point;
  Vector3 rootDir = root.InverseTransformPoint(point);
  // A contact right at the car's origin has no direction; zero then leaves the vertices in place
  // instead of dividing by a tiny length.
  rootDir = rootDir.magnitude() > 1e-5f ? rootDir.normalized() : Vector3::zero();
  // The push is toward the car's origin; each mesh takes it in its own axes.
  const Vector3 worldDir = root.TransformDirection(rootDir);
  if (octrees.size() != meshFilters.size()) octrees.resize(meshFilters.size());
  if (firstHit_.size() != meshFilters.size()) firstHit_.resize(meshFilters.size());
  const float r2 = deformationRadius * deformationRadius;
  const size_t n = std::min({meshFilters.size(), originalMeshData.size(), damagedMeshData.size()});
  for (size_t i = 0; i < n; ++i) {
    engine::MeshFilter* f = meshFilters[i].get();
    if (!f || !f->sharedMesh() || !f->sceneObject().activeInHierarchy()) continue;
    // The vertices for the distance test are taken at the first hit on this mesh, so meshes that
    // are never hit cost nothing.
    if (!octrees[i]) TakeFirstHitVertices(i, *f);
    const Vector3 p = f->transform().InverseTransformPoint(point);
    // Cheap way out: a mesh with nothing near the contact skips the loop over all its vertices.
    if (!NearestWithinRadius(i, p)) continue;
    const Vector3 dir = f->transform().InverseTransformDirection(worldDir);
    std::vector<Vector3>& damaged = damagedMeshData[i].meshVerts;
    const std::vector<Vector3>& original = originalMeshData[i].meshVerts;
    // With an impulse of 10 and a multiplier of 1 the push is 1. A vertex at half the radius has a
    // falloff of 0.5 and moves 0.5 in the mesh's own units.
    const float push = impulse * (deformationMultiplier / 10);
    for (size_t k = 0; k < damaged.size(); ++k) {
      Vector3& v = damaged[k];
      // Measured to the vertex as already dented, so an earlier hit can bring it into or out of
      // reach.
      const float d2 = (p - v).sqrMagnitude();
      if (d2 > r2) continue;
      const float falloff = 1 - std::clamp(std::sqrt(d2) / deformationRadius, 0.0f, 1.0f);
      v = v - dir * (falloff * push);
      // The limit counts from the original vertex, not from the last hit, so repeated hits cannot
      // add up past it. A limit of zero or less means no limit.
      if (maximumDamage > 0 && k < original.size()) {
        const Vector3 offset = v - original[k];
        if (offset.magnitude() > maximumDamage) v = original[k] + offset.normalized() * maximumDamage;
      }
    }
  }
}

// Moves the recorded wheel positions away from the contact side; the wheels themselves follow in
// ApplyWheelPositions. The recorded position is read as a point in the car's frame.
void VEKO_Damage::DamageWheel(float impulse) {
  VEKO_CarController* car = CarController();
  if (!car || !initialized) return;
  if (originalWheelData.empty()) CheckWheelData();
  engine::Transform& root = car->transform();
  const Vector3 point = contactPoint.point;
  Vector3 dir = point - root.position();
  dir = dir.magnitude() > 1e-5f ? dir.normalized() : Vector3::zero();
  const float r2 = wheelDamageRadius * wheelDamageRadius;
  for (const auto& ref : wheels) {
    VEKO_WheelCollider* wheel = ref.get();
    if (!Active(wheel)) continue;
    // Records follow AllWheelColliders; a wheel left out of them has none to write.
    const int i = WheelRecordIndex(wheel);
    if (i < 0 || i >= static_cast<int>(damagedWheelData.size()) || i >= static_cast<int>(originalWheelData.size()))
      continue;
    engine::WheelCollider* collider = wheel->WheelCollider();
    // Measured to the nearest point of the collider's bounds, so a large wheel is reached sooner
    // than by its centre; the centre serves when there is no collider.
    const Vector3 c = collider ? collider->ClosestPointOnBounds(point) : wheel->transform().position();
    const float d2 = (c - point).sqrMagnitude();
    // The strict comparison also means that r2 is above zero in the division below.
    if (!(d2 < r2)) continue;
    // With a multiplier of 1 and an impulse of 15, m is 0.5. At half the radius the factor is
    // 0.875, so the wheel is pushed by about 0.44.
    const float m = wheelDamageMultiplier * impulse / 30;
    const float push = m * (1 - 0.5f * std::min(1.0f, d2 / r2));
    const Vector3 world = root.TransformPoint(damagedWheelData[i].wheelPosition) - dir * push;
    const Vector3 local = root.InverseTransformPoint(world);
    if (maximumDamage > 0 && (local - originalWheelData[i].wheelPosition).magnitude() > maximumDamage &&
        wheelDetachment && wheel->sceneObject().activeInHierarchy())
      DetachWheel(wheel);
    // Stored without a clamp: passing maximumDamage leads to detachment where that is allowed, not
    // to a shorter offset.
    damagedWheelData[i].wheelPosition = local;
  }
}

// Switches the wheel's collider off and drops a loose copy of its model into the world at the same
// pose. The collider goes first, so it is off even when there is no model to copy.
void VEKO_Damage::DetachWheel(VEKO_WheelCollider* wheel) {
  if (!CarController() || !initialized || !wheel || !wheel->enabled()) return;
  engine::WheelCollider* collider = wheel->WheelCollider();
  if (collider) collider->SetEnabled(false);
  engine::Transform* model = wheel->wheelModel.get();
  if (!model) return;
  engine::World& world = sceneObject().world();
  engine::SceneObject* copy = world.Instantiate(model->sceneObject(), model->position(), model->rotation(), nullptr);
  if (!copy) return;
  copy->SetActive(true);
  if (!copy->GetComponent<engine::RigidBody>()) copy->AddComponent<engine::RigidBody>();
  engine::SceneObject& holder = copy->CreateChild("Mesh Collider");
  // The holder is moved to the centre of the copy's bounds before the collision mesh is set, since
  // the matrix below depends on where the holder stands.
  holder.transform().SetPosition(VEKO_GetBounds::GetBoundsCenter(copy->transform()));
  auto& meshCollider = holder.AddComponent<engine::MeshCollider>();
  meshCollider.convex = true;
  // Only the biggest mesh shapes the collider. The matrix carries its vertices to world space and
  // from there into the holder's space.
  if (engine::MeshFilter* biggest = VEKO_GetBounds::GetBiggestMesh(copy->transform()); biggest && biggest->sharedMesh())
    meshCollider.SetMeshFrom(*biggest->sharedMesh(),
                             holder.transform().worldToLocalMatrix() * biggest->transform().localToWorldMatrix());
}

void VEKO_Damage::DamagePart(float impulse) {
  if (!CarController() || !initialized) return;
  const Vector3 point = contactPoint.point;
  const float r2 = partDamageRadius * partDamageRadius;
  for (const auto& ref : parts) {
    VEKO_DetachablePart* part = ref.get();
    if (!Active(part)) continue;
    engine::Collider* first = part->partColliders.empty() ? nullptr : part->partColliders.front().get();
    // With a collider the distance goes to its bounds and the impulse is scaled and fades with
    // distance. Without one the part's position is used and the impulse is passed on as it is.
    if (first) {
      const float d2 = (first->ClosestPointOnBounds(point) - point).sqrMagnitude();
      if (d2 <= r2) part->OnCollision(partDamageMultiplier * impulse * Falloff(d2, partDamageRadius));
    } else if ((point - part->transform().position()).sqrMagnitude() < r2) {
      part->OnCollision(impulse);
    }
  }
}

void VEKO_Damage::DamageLight(float impulse) {
  if (!CarController() || !initialized) return;
  const Vector3 point = contactPoint.point;
  const float r2 = lightDamageRadius * lightDamageRadius;
  for (const auto& ref : lights) {
    VEKO_Light* light = ref.get();
    if (!Active(light)) continue;
    const float d2 = (point - light->transform().position()).sqrMagnitude();
    if (d2 < r2) LightCollision(*light, lightDamageMultiplier * impulse * Falloff(d2, lightDamageRadius));
  }
}

void VEKO_Damage::Update() {
  // Finished work lands before new passes are queued below, so a pass started in this frame lands
  // in the next one at the earliest.
  if (!awaiting_.empty()) RunAwaited();  // an undamaged car's frame makes no call
  VEKO_SceneManager* registry = VEKOSceneManager();
  // Without a scene manager the work is done directly on the main thread. In both branches repair
  // comes before damage.
  if (registry && registry->mutlithreadingSupported) {
    if (!repaired && repairNow) CheckRepair();
    if (!deformed && deformingNow) CheckDamage();
  } else {
    if (!repaired && repairNow) CheckRepairRaw();
    if (!deformed && deformingNow) CheckDamageRaw();
  }
}

void VEKO_Damage::GiveVertices(engine::Mesh& mesh, std::vector<Vector3> vertices) {
  // The vertices must be in place first, because normals and bounds are worked out from them.
  mesh.SetVertices(std::move(vertices));
  if (recalculateNormals) mesh.RecalculateNormals();
  if (recalculateBounds) mesh.RecalculateBounds();
}

namespace {

template <class T>
bool SameBits(const T& a, const T& b) {
  // Stricter than ==: 0 and -0 differ, while a NaN equals itself when its bits match.
  return std::memcmp(&a, &b, sizeof(T)) == 0;
}

bool SameBits(const std::vector<Vector3>& a, const std::vector<Vector3>& b) {
  // The empty case is settled before memcmp, because data() of an empty vector may be null.
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Vector3)) == 0);
}

}  // namespace

// Hands the vertices to the mesh unless that would change nothing. given_ keeps, for each mesh
// index, what was last given and grows as needed.
void VEKO_Damage::LandVertices(size_t k, const std::shared_ptr<engine::Mesh>& mesh, std::vector<Vector3> vertices) {
  if (given_.size() <= k) given_.resize(k + 1);
  Given& g = given_[k];
  if (SameBits(mesh->vertices(), vertices)) {
    // Setting the same vertices changes nothing; what a recalculation would write, the last give wrote, as
    // long as the mesh has not changed since.
    const bool ours = !g.mesh.owner_before(mesh) && !mesh.owner_before(g.mesh) && !g.mesh.expired() &&
                      g.version == mesh->version();
    // ours means the same mesh object, still alive and at the version this component left it in.
    // Equal vertices alone are not enough when normals or bounds are wanted, as someone else may
    // have changed those.
    if ((!recalculateNormals || (ours && g.normals)) &&
        (!recalculateBounds || (ours && g.bounds && SameBits(g.box, mesh->bounds()))))
      return;
  }
  GiveVertices(*mesh, std::move(vertices));
  // Taken after the give, so the stored version and box include what the recalculation did; taken
  // earlier, they would not match next time.
  g = {mesh, mesh->version(), recalculateNormals, recalculateBounds, mesh->bounds()};
}

void VEKO_Damage::ApplyWheelPositions() {
  VEKO_CarController* car = CarController();
  if (!car) return;
  const auto& all = car->AllWheelColliders();
  // Only the position is written; the rotation of a damaged wheel stays as it is. The double bound
  // covers a wheel list that has changed length since the records were made.
  for (size_t i = 0; i < all.size() && i < damagedWheelData.size(); ++i)
    if (VEKO_WheelCollider* w = all[i].get()) w->transform().SetLocalPosition(damagedWheelData[i].wheelPosition);
}

void VEKO_Damage::CheckDamageRaw() {
  if (!CarController() || !initialized || deformed || !deformingNow) return;
  // Lowered before the work, and the guard above needs deformingNow, so one hit leads to one pass.
  deformingNow = false;
  deformed = true;
  const auto token = cancellationTokenSource.Token();
  for (size_t i = 0; i < meshFilters.size() && i < damagedMeshData.size(); ++i) {
    engine::MeshFilter* f = meshFilters[i].get();
    if (!f || !f->sharedMesh()) continue;
    engine::Mesh& mesh = *f->mesh();
    std::vector<Vector3> verts = mesh.vertices();
    const std::vector<Vector3>& damaged = damagedMeshData[i].meshVerts;
    // A record of another length (a stored state that was refused or edited) is not laid on this mesh.
    if (damaged.size() != verts.size()) continue;
    for (size_t k = 0; k < verts.size(); ++k) {
      if (token.IsCancellationRequested()) return;
      verts[k] = damaged[k];
    }
    GiveVertices(mesh, std::move(verts));
  }
  ApplyWheelPositions();
  deformingNow = false;
  deformed = true;
}

// Second half of a repair, after the meshes: wheels, parts and lights go back in one step on the
// main thread, in both the direct and the worker path.
void VEKO_Damage::RepairWheelsPartsLights() {
  VEKO_CarController* car = CarController();
  if (!car) return;
  const auto& all = car->AllWheelColliders();
  for (size_t i = 0; i < all.size() && i < originalWheelData.size(); ++i) {
    VEKO_WheelCollider* w = all[i].get();
    if (!w) continue;
    engine::Transform& t = w->transform();
    t.SetLocalPosition(originalWheelData[i].wheelPosition);
    if ((t.localPosition() - originalWheelData[i].wheelPosition).magnitude() >= repairTolerance) repaired = false;
    // The damaged record goes back as well; otherwise the next hit would start from the old offset
    // and bring the earlier damage back.
    if (i < damagedWheelData.size()) damagedWheelData[i].wheelPosition = originalWheelData[i].wheelPosition;
    // Wheels mounted with a rotation (toe, a mirrored side) keep it.
    t.SetLocalRotation(originalWheelData[i].wheelRotation);
    // Undoes what DetachWheel did to the collider.
    if (engine::WheelCollider* c = w->WheelCollider(); c && !c->enabled()) c->SetEnabled(true);
    w->Inflate();
  }
  for (const auto& p : parts)
    if (VEKO_DetachablePart* part = p.get()) part->OnRepair();
  if (VEKO_Lights* manager = car->Lights())
    for (const auto& l : manager->lights)
      if (VEKO_Light* light = l.get()) LightRepair(*light);
  if (repaired) repairNow = false;
}

void VEKO_Damage::CheckRepairRaw() {
  if (!CarController() || !initialized || repaired || !repairNow) return;
  repairNow = false;
  repaired = true;
  for (size_t i = 0; i < meshFilters.size() && i < originalMeshData.size(); ++i) {
    engine::MeshFilter* f = meshFilters[i].get();
    if (!f || !f->sharedMesh()) continue;
    engine::Mesh& mesh = *f->mesh();
    std::vector<Vector3> verts = mesh.vertices();
    const std::vector<Vector3>& original = originalMeshData[i].meshVerts;
    // An original record of another length does not belong to this mesh, so its vertices are left
    // untouched.
    if (original.size() != verts.size()) continue;
    for (size_t k = 0; k < verts.size(); ++k) {
      verts[k] = original[k];
      if ((verts[k] - original[k]).magnitude() >= repairTolerance) repaired = false;
    }
    // Later dents then start from the repaired shape. The copy has to come before the next line,
    // which moves verts away.
    if (i < damagedMeshData.size()) damagedMeshData[i].meshVerts = verts;
    GiveVertices(mesh, std::move(verts));
  }
  RepairWheelsPartsLights();
}

// ---- worker variants ----

void VEKO_Damage::Await(engine::Task task, std::function<void()> then) {
  awaiting_.emplace_back(std::move(task), std::move(then));
}

void VEKO_Damage::RunAwaited() {
  // Work handed to the pool in one frame lands at the start of the next, however busy the machine is: a car's
  // damage (its wheel positions among it) then reaches the physics on the same frame in every run. The wait
  // is for a copy of one mesh's vertices. Continuations may await again; those wait for the next frame.
  if (awaiting_.empty()) return;  // every frame of an undamaged car
  std::vector<std::pair<engine::Task, std::function<void()>>> ready;
  // Continuations may add to awaiting_ while they run. Swapping first keeps the loops valid and
  // leaves the new entries for the next frame.
  ready.swap(awaiting_);
  // Waits for all tasks before running any continuation, so they run in the order they were
  // queued, whichever task finished first.
  for (auto& [task, then] : ready) task.Wait();
  for (auto& [task, then] : ready) {
    // Tested before each continuation, as an earlier one may have led to the component being
    // destroyed.
    if (cancellationTokenSource.IsCancellationRequested()) return;
    then();
  }
}

void VEKO_Damage::CheckDamage() {
  if (!CarController() || !initialized || deformed || !deformingNow) return;
  // Lowered when the pass is queued, not when it ends: a hit during the pass raises them again and
  // gets a pass of its own.
  deformingNow = false;
  deformed = true;
  QueuePass(false);
}

void VEKO_Damage::CheckRepair() {
  if (!CarController() || !initialized || repaired || !repairNow) return;
  repairNow = false;
  repaired = true;
  QueuePass(true);
}

// Passes of one car run one after another, so a later pass always lands last and shows the newest records.
void VEKO_Damage::QueuePass(bool repair) {
  auto pass = std::make_shared<MeshPass>();
  pass->repair = repair;
  pass->token = cancellationTokenSource.Token();
  passQueue_.push_back(pass);
  // A running pass picks this one up in EndPass. When none is running the queue was empty, so the
  // pass taken below is the one just added.
  if (passRunning_) return;
  // Set before the start, because a pass with no usable mesh ends inside StartNextMesh and clears
  // the flag there.
  passRunning_ = true;
  auto first = passQueue_.front();
  passQueue_.pop_front();
  StartNextMesh(first);
}

// Starts one task for the next usable mesh and returns; its continuation calls this again. With
// three meshes, a pass queued in frame 10 lands them in frames 11, 12 and 13, and the wheels
// follow in frame 13, after the last mesh.
void VEKO_Damage::StartNextMesh(const std::shared_ptr<MeshPass>& pass) {
  const std::vector<OriginalMeshVerts>& source = pass->repair ? originalMeshData : damagedMeshData;
  while (pass->next < meshFilters.size() && pass->next < source.size()) {
    // Advanced before the checks, so a missing filter is skipped and the continuation goes on with
    // the mesh after this one.
    const size_t k = pass->next++;
    engine::MeshFilter* f = meshFilters[k].get();
    if (!f || !f->sharedMesh()) continue;
    // The task works on its own copies: the mesh's vertices and the record as it is now. Hits recorded
    // while it runs go to the main loop's arrays and reach the mesh with the next pass.
    // The task writes every vertex from the record, so the mesh's own vertices are not copied: only their count
    // decides whether the record fits.
    struct Work {
      std::vector<Vector3> verts;
      size_t meshVerts = 0;
      bool notRepaired = false;
      bool mismatch = false;
    };
    auto work = std::make_shared<Work>();
    work->meshVerts = f->mesh()->vertices().size();
    // Copied on the main thread, so a hit that edits the record meanwhile does not race with the
    // worker.
    work->verts = source[k].meshVerts;
    const bool repair = pass->repair;
    const float tolerance = repairTolerance;
    engine::Task task = engine::ThreadPool::Shared().Run(
        [work, repair, tolerance](engine::CancellationToken token) {
          if (work->verts.size() != work->meshVerts) {
            work->mismatch = true;
            return;
          }
          for (const Vector3& v : work->verts) {
            if (token.IsCancellationRequested()) return;
            if (repair && (v - v).magnitude() >= tolerance) work->notRepaired = true;
          }
        },
        pass->token);
    Await(task, [this, pass, work, task, k] {
      // The pass is not ended here; OnDestroy has already emptied the queue and cleared
      // passRunning_.
      if (pass->token.IsCancellationRequested()) return;
      // A failed task ends the whole pass, so its remaining meshes and the wheels are left out,
      // but queued passes still get their turn.
      if (task.IsFaulted()) {
        engine::Log::Error("Damage pass of {} failed: {}", DisplayName(), task.Error());
        EndPass(pass);
        return;
      }
      if (!task.IsCanceled() && !work->mismatch) {
        // Looked up again, because the filter or its mesh may have gone since the task was
        // started.
        engine::MeshFilter* filter = k < meshFilters.size() ? meshFilters[k].get() : nullptr;
        if (filter && filter->sharedMesh()) {
          if (pass->repair) {
            if (work->notRepaired) repaired = false;
            // Copied before LandVertices takes the vertices by move.
            if (k < damagedMeshData.size()) damagedMeshData[k].meshVerts = work->verts;
          }
          LandVertices(k, filter->mesh(), std::move(work->verts));
        }
      }
      StartNextMesh(pass);
    });
    return;
  }
  // Reached once no mesh is left, also when there was none to begin with, so wheels are handled in
  // a pass without meshes too.
  if (pass->repair) RepairWheelsPartsLights();
  else
    ApplyWheelPositions();
  EndPass(pass);
}

void VEKO_Damage::EndPass(const std::shared_ptr<MeshPass>&) {
  // Clears the flag and, if a pass is waiting, sets it again before starting that one, for the
  // same reason as in QueuePass.
  passRunning_ = false;
  if (passQueue_.empty()) return;
  passRunning_ = true;
  auto next = passQueue_.front();
  passQueue_.pop_front();
  StartNextMesh(next);
}

// ---- nearest vertex ----

void VEKO_Damage::TakeFirstHitVertices(size_t i, engine::MeshFilter& filter) {
  // The tree is made but left unfilled; inserting all vertices waits until FillOctree is called.
  // The plain copy and its box answer until then.
  octrees[i] = std::make_unique<VEKO_Octree>(&filter);
  auto first = std::make_unique<FirstHitVertices>();
  first->vertices = filter.sharedMesh()->vertices();
  // Min and Max pass over a NaN coordinate; the box holds every vertex that has a distance at all.
  constexpr float inf = std::numeric_limits<float>::infinity();
  // An inside-out box: the first vertex sets both corners, and a mesh without vertices keeps
  // infinite ones, which lie out of reach of a finite radius.
  first->lo = {inf, inf, inf};
  first->hi = {-inf, -inf, -inf};
  for (const Vector3& v : first->vertices) {
    first->lo = Vector3::Min(first->lo, v);
    first->hi = Vector3::Max(first->hi, v);
  }
  firstHit_[i] = std::move(first);
}

void VEKO_Damage::FillOctree(size_t i) {
  FirstHitVertices* first = i < firstHit_.size() ? firstHit_[i].get() : nullptr;
  // inTree keeps the vertices from being inserted twice.
  if (!first || first->inTree || !octrees[i]) return;
  for (const Vector3& v : first->vertices) octrees[i]->Insert(v);
  first->inTree = true;
  first->vertices = {};  // the tree answers from now on
}

// Tells whether the tree's nearest vertex to p lies within deformationRadius, and tries to do so
// without filling the tree. Each shortcut must give the answer the tree would give; where that is
// not certain, byTree asks the tree itself.
bool VEKO_Damage::NearestWithinRadius(size_t i, Vector3 p) {
  const float r2 = deformationRadius * deformationRadius;
  VEKO_Octree& tree = *octrees[i];
  auto byTree = [&] {
    FillOctree(i);
    // The negated comparison lets a NaN distance count as near, which the shortcuts below have to
    // match.
    return !((tree.FindNearestVertex(p) - p).sqrMagnitude() > r2);
  };
  if (!firstHit_[i] || firstHit_[i]->inTree || !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
    return byTree();
  FirstHitVertices& first = *firstHit_[i];
  // The tree's answer without filling it. A root that splits drops vertices that fit none of its octants; an
  // empty tree answers the origin.
  const bool splits = static_cast<int>(first.vertices.size()) > tree.maxVerticesPerNode && tree.maxDepth > 0;
  const bool originNear = !((Vector3::zero() - p).sqrMagnitude() > r2);
  // No vertex is nearer than their box; the distance is formed as the vertex's, so rounding agrees with it.
  const Vector3 closest = Vector3::Max(first.lo, Vector3::Min(p, first.hi));
  // With a box from -1 to 1 in x, a point at x = 3 and a radius of 1, the closest point is at 1
  // and its squared distance of 4 exceeds 1, so the scan is skipped.
  if (!((closest - p).sqrMagnitude() > r2)) {
    // A mesh hit again is likely hit more: from its second close contact on the tree answers.
    if (++first.closeContacts > 1) return byTree();
    for (const Vector3& v : first.vertices) {
      if (!((v - p).sqrMagnitude() <= r2)) continue;
      if (!splits) return true;
      // A near vertex counts only if the tree would have kept it. Yes settles the answer, No moves
      // on to the next vertex, and Unknown hands the question to the real tree.
      switch (tree.KeptBelowSplitRoot(v, first.vertices)) {
        case VEKO_Octree::Kept::Yes: return true;
        case VEKO_Octree::Kept::No: continue;
        case VEKO_Octree::Kept::Unknown: return byTree();
      }
    }
  }
  // Nothing stored within the radius: the tree's nearest is farther, or it is empty and gives the origin.
  if (!originNear) return false;
  // From here the origin is near, so the answer is true only if the tree would fall back to it.
  // Without a split that takes a mesh with no vertex free of NaN, an empty mesh included.
  if (!splits)
    return std::none_of(first.vertices.begin(), first.vertices.end(),
                        [](Vector3 v) { return v.x == v.x && v.y == v.y && v.z == v.z; });
  // The tree is empty only when it drops every vertex.
  for (const Vector3& v : first.vertices) {
    // One kept vertex is enough for false: the tree is then not empty, and the scan above found no
    // kept vertex within the radius.
    switch (tree.KeptBelowSplitRoot(v, first.vertices)) {
      case VEKO_Octree::Kept::Yes: return false;
      case VEKO_Octree::Kept::No: continue;
      case VEKO_Octree::Kept::Unknown: return byTree();
    }
  }
  return true;
}

// Takes a mesh index and a point in that mesh's space, and fills the tree on first use. An index
// without a tree is logged and answers zero, which a caller cannot tell from a real vertex at the
// origin.
Vector3 VEKO_Damage::NearestVertexWithOctree(int index, Vector3 localPoint) {
  if (index < 0 || index >= static_cast<int>(octrees.size()) || !octrees[static_cast<size_t>(index)]) {
    engine::Log::Warning("Invalid Octree or mesh index.");
    return Vector3::zero();
  }
  FillOctree(static_cast<size_t>(index));
  return octrees[static_cast<size_t>(index)]->FindNearestVertex(localPoint);
}

namespace {
Vector3 Nearest(const std::vector<Vector3>& verts, Vector3 p) {
  Vector3 best = Vector3::zero();
  float bestSqr = std::numeric_limits<float>::infinity();
  for (const Vector3& v : verts)
    if (const float d = (v - p).sqrMagnitude(); d < bestSqr) {
      bestSqr = d;
      best = v;
    }
  return best;
}
}  // namespace

// Scans all vertices on the calling thread. The point comes in world space, but the result is in
// the space of the given transform.
Vector3 VEKO_Damage::NearestVertexRaw(engine::Transform& transform, engine::MeshFilter& filter, Vector3 worldPoint) {
  if (!filter.sharedMesh()) return Vector3::zero();
  return Nearest(filter.sharedMesh()->vertices(), transform.InverseTransformPoint(worldPoint));
}

// Same search on a worker. The point is converted and the vertices copied before the task starts,
// so the worker touches no scene object. The answer goes through result, which should be read only
// after the task has finished; a null result is allowed.
engine::Task VEKO_Damage::NearestVertex(engine::Transform& transform, engine::MeshFilter& filter, Vector3 worldPoint,
                                        std::shared_ptr<Vector3> result) {
  const Vector3 p = transform.InverseTransformPoint(worldPoint);
  auto verts = std::make_shared<std::vector<Vector3>>();
  if (filter.sharedMesh()) *verts = filter.sharedMesh()->vertices();
  return engine::ThreadPool::Shared().Run(
      [verts, p, result](engine::CancellationToken) {
        if (result) *result = Nearest(*verts, p);
      },
      cancellationTokenSource.Token());
}

// ---- stored state ----

void VEKO_Damage::Save() {
  VEKO_CarController* car = CarController();
  // Before Initialize there are no records worth storing, so the call does nothing.
  if (!car || !initialized) return;
  VEKO_SceneManager* registry = VEKOSceneManager();
  if (registry && registry->mutlithreadingSupported) VEKO_DamageData::SaveDamage(car, saveName);
  else
    VEKO_DamageData::SaveDamageRaw(car, saveName);
}

void VEKO_Damage::Load() {
  VEKO_CarController* car = CarController();
  // Loading also needs the records in place, so a call before Initialize is ignored.
  if (!car || !initialized) return;
  VEKO_SceneManager* registry = VEKOSceneManager();
  if (registry && registry->mutlithreadingSupported) VEKO_DamageData::LoadDamage(car, saveName);
  else
    VEKO_DamageData::LoadDamageRaw(car, saveName);
}

// Removes only the stored entry; the damage now on the car stays.
void VEKO_Damage::Delete() { engine::KeyValueStore::Shared().DeleteKey(saveName + VEKO_DamageData::kKeySuffix); }

// Returns the flags to rest and drops a waiting repair or hit. Meshes, wheels and records are not
// touched, and with deformingNow off Update starts nothing.
void VEKO_Damage::Reload() {
  repairNow = false;
  repaired = true;
  deformingNow = false;
  deformed = false;
}
