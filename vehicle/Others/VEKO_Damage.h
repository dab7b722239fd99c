#pragma once
// The car's damage part: turns collisions into dents, displaced and dropped wheels, loosened parts and broken
// lights, applies them to the meshes once per frame and repairs the whole car on request.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/math/Bounds.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"
#include "engine/physics/ContactPoint.h"
#include "engine/render/MeshFilter.h"
#include "engine/tasks/CancellationSource.h"
#include "engine/tasks/Task.h"
#include "vehicle/Base/VEKO_Component.h"
#include "vehicle/Others/VEKO_DetachablePart.h"
#include "vehicle/Others/VEKO_Light.h"
#include "vehicle/Others/VEKO_Octree.h"
#include "vehicle/Vehicle/VEKO_WheelCollider.h"

namespace engine {
class Collision;
class Transform;
}  // namespace engine

class VEKO_Damage : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_Damage, VEKO_Component)

  // One mesh's vertices, in the mesh's local space and vertex order.
  struct OriginalMeshVerts {
    std::vector<engine::Vector3> meshVerts;
    CD_PLAIN_FIELDS(meshVerts)
  };
  // One wheel's pose local to its parent.
  struct OriginalWheelPos {
    engine::Vector3 wheelPosition;
    engine::Quaternion wheelRotation;
    CD_PLAIN_FIELDS(wheelPosition, wheelRotation)
  };
  // The stored snapshot (its text form is VEKO_DamageData's).
  class DamageData {
   public:
    std::vector<OriginalMeshVerts> originalMeshData;
    std::vector<OriginalMeshVerts> damagedMeshData;
    std::vector<OriginalWheelPos> originalWheelData;
    std::vector<OriginalWheelPos> damagedWheelData;
    std::vector<bool> lightData;  ///< per entry of `lights`: broken

    // Takes the component's arrays and its lights' broken flags.
    void Initialize(const VEKO_Damage& damage);
  };

  bool initialized = false;
  engine::CancellationSource cancellationTokenSource;  ///< cancelled on destruction; stops worker passes
  std::string saveName;                                ///< stem of the stored key
  std::vector<engine::Ref<engine::MeshFilter>> meshFilters;
  std::vector<engine::Ref<VEKO_Light>> lights;
  std::vector<engine::Ref<VEKO_DetachablePart>> parts;
  std::vector<engine::Ref<VEKO_WheelCollider>> wheels;
  bool automaticInstallation = true;  ///< gather the four lists at initialization
  engine::LayerMask damageFilter = engine::LayerMask::Everything();
  float maximumDamage = 0.75f;  ///< m a vertex may move from its start; also the wheel detach distance
  bool processInactiveGameobjects = false;
  bool meshDeformation = true;
  float deformationRadius = 0.75f;  ///< m around the contact in which vertices move
  float deformationMultiplier = 1;
  float minimumImpulse = 0.5f;     ///< scaled impulses below this do nothing
  float repairTolerance = 0.002f;  ///< m from the start position that counts as repaired
  std::vector<OriginalMeshVerts> originalMeshData;
  std::vector<OriginalMeshVerts> damagedMeshData;
  std::vector<OriginalWheelPos> originalWheelData;  ///< per wheel of AllWheelColliders
  std::vector<OriginalWheelPos> damagedWheelData;
  DamageData damageData;
  bool repairNow = false;
  bool repaired = true;
  bool deformingNow = false;
  bool deformed = false;
  bool recalculateNormals = false;
  bool recalculateBounds = false;
  bool wheelDamage = true;
  float wheelDamageRadius = 2;  ///< m
  float wheelDamageMultiplier = 1;
  bool wheelDetachment = true;
  bool lightDamage = true;
  float lightDamageRadius = 0.75f;  ///< m
  float lightDamageMultiplier = 1;
  bool partDamage = true;
  float partDamageRadius = 1;  ///< m
  float partDamageMultiplier = 1;
  engine::ContactPoint contactPoint;                  ///< first contact of the last damaging collision
  std::vector<std::unique_ptr<VEKO_Octree>> octrees;  ///< per mesh filter, built at the first hit that reaches it

  CD_FIELDS(saveName, meshFilters, lights, parts, wheels, automaticInstallation, damageFilter, maximumDamage,
            processInactiveGameobjects, meshDeformation, deformationRadius, deformationMultiplier, minimumImpulse,
            repairTolerance, recalculateNormals, recalculateBounds, wheelDamage, wheelDamageRadius,
            wheelDamageMultiplier, wheelDetachment, lightDamage, lightDamageRadius, lightDamageMultiplier, partDamage,
            partDamageRadius, partDamageMultiplier)
  CD_METHODS(Initialize, Save, Load, Delete, Reload)

  static constexpr float kImpulseScale = 7500;  ///< N·s of collision impulse per unit of damage impulse
  static constexpr float kMaxImpulse = 10;

  void OnCollision(const engine::Collision& collision);
  void Initialize();
  void DamageMesh(float impulse);
  void DamageWheel(float impulse);
  void DamagePart(float impulse);
  void DamageLight(float impulse);
  void DetachWheel(VEKO_WheelCollider* wheel);
  void CheckMeshData();
  void CheckWheelData();
  // Main-loop variants of applying recorded damage and of repairing.
  void CheckDamageRaw();
  void CheckRepairRaw();
  // Worker variants: the per-vertex passes run on pool tasks and land on the meshes in later frames.
  void CheckDamage();
  void CheckRepair();
  engine::Vector3 NearestVertexWithOctree(int index, engine::Vector3 localPoint);
  engine::Vector3 NearestVertexRaw(engine::Transform& transform, engine::MeshFilter& filter,
                                   engine::Vector3 worldPoint);
  // The task's result lands in `*result` once the task has completed.
  engine::Task NearestVertex(engine::Transform& transform, engine::MeshFilter& filter, engine::Vector3 worldPoint,
                             std::shared_ptr<engine::Vector3> result);
  void Save();
  void Load();
  void Delete();
  void Reload();
  // Worker passes started and not yet finished.
  bool WorkerPassesPending() const { return passRunning_ || !passQueue_.empty() || !awaiting_.empty(); }
  // The index of `wheel` among AllWheelColliders (the wheel records' order); -1 when it is not there.
  int WheelRecordIndex(const VEKO_WheelCollider* wheel);
  // Runs `then` on the main loop once `task` has completed: at once when it already has, else from a later
  // frame's update. Dropped unrun when the component goes away.
  void Await(engine::Task task, std::function<void()> then);

  void StartComponent() override;
  void Update() override;
  void OnDestroy() override;

 private:
  struct MeshPass;
  void RepairWheelsPartsLights();
  void ApplyWheelPositions();
  void GiveVertices(engine::Mesh& mesh, std::vector<engine::Vector3> vertices);
  // Gives mesh `k` a pass's vertices, unless it holds them already from this part's last give (nothing
  // changed since, and what that give recalculated is all the flags ask now): then a give writes the same
  // bits again.
  void LandVertices(size_t k, const std::shared_ptr<engine::Mesh>& mesh, std::vector<engine::Vector3> vertices);
  void QueuePass(bool repair);
  void StartNextMesh(const std::shared_ptr<MeshPass>& pass);
  void EndPass(const std::shared_ptr<MeshPass>& pass);
  void RunAwaited();

  // A mesh's vertices as they were at the first damaging hit, which its octree holds. The tree is filled only
  // when a question needs it: whether a contact can dent the mesh is answered from these vertices directly.
  struct FirstHitVertices {
    std::vector<engine::Vector3> vertices;
    engine::Vector3 lo, hi;  ///< box of the vertices that are numbers
    bool inTree = false;     ///< the octree holds them
    int closeContacts = 0;   ///< contacts that came within the radius of their box
  };
  std::vector<std::unique_ptr<FirstHitVertices>> firstHit_;
  void TakeFirstHitVertices(size_t i, engine::MeshFilter& filter);
  void FillOctree(size_t i);
  // Whether the vertex of mesh `i`'s octree nearest `p` (mesh space) lies within the deformation radius.
  bool NearestWithinRadius(size_t i, engine::Vector3 p);

  // What the last landed give left on a mesh, per mesh filter.
  struct Given {
    std::weak_ptr<engine::Mesh> mesh;
    uint64_t version = 0;  ///< the mesh's version right after the give
    bool normals = false;  ///< the give recalculated the normals
    bool bounds = false;   ///< the give recalculated the bounds, which came out as `box`
    engine::Bounds box;
  };
  std::vector<Given> given_;

  std::deque<std::shared_ptr<MeshPass>> passQueue_;
  bool passRunning_ = false;
  std::vector<std::pair<engine::Task, std::function<void()>>> awaiting_;
};
