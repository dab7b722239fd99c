/*
 * Builds one skid-mark object per entry of the ground materials table and routes each new mark to
 * the object of its ground. A caller passes in the section index it got last time and stores the
 * returned one, which links the sections into a strip. A result of -1 means there is nothing to
 * continue from, so the next section starts a new strip.
 */
#include "vehicle/Manager/VEKO_SkidmarksManager.h"

#include "engine/core/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "vehicle/Others/VEKO_Skidmarks.h"
#include "vehicle/Settings/VEKO_GroundMaterials.h"

CD_REGISTER(VEKO_SkidmarksManager)

void VEKO_SkidmarksManager::Awake() {
  VEKO_GroundMaterials* table = VEKOGroundMaterials();
  const size_t count = table ? table->frictions.size() : 0;
  // Slots are created for all grounds up front, and grounds without a usable template keep an
  // empty one. Skipping them instead would shift the later indices away from the table's.
  groundSkidmarks.assign(count, {});
  lastIndices.assign(count, 0);
  for (size_t i = 0; i < count; ++i) {
    const auto& ground = table->frictions[i];
    if (ground.skidmark.empty()) continue;
    auto tmpl = engine::Assets::Template(ground.skidmark);
    if (!tmpl) continue;
    engine::SceneObject* copy = world().Instantiate(*tmpl, engine::Vector3::zero(), engine::Quaternion::identity());
    if (!copy) continue;
    copy->SetName(copy->name() + "_" + (ground.groundMaterial ? ground.groundMaterial->name() : std::string()));
    copy->SetParent(&sceneObject(), true);
    groundSkidmarks[i].Reset(copy->GetComponent<VEKO_Skidmarks>());
  }
}

// Gives null both for an index out of range and for a ground without marks, so Add needs a single
// test.
VEKO_Skidmarks* VEKO_SkidmarksManager::Ground(int groundIndex) {
  if (groundIndex < 0 || groundIndex >= static_cast<int>(groundSkidmarks.size())) return nullptr;
  return groundSkidmarks[static_cast<size_t>(groundIndex)].get();
}

int VEKO_SkidmarksManager::Add(engine::Vector3 pos, engine::Vector3 normal, float intensity, float width, int lastIndex,
                               int groundIndex) {
  VEKO_Skidmarks* marks = Ground(groundIndex);
  if (!marks) return -1;
  int laid = marks->AddSkidMark(pos, normal, intensity, width, lastIndex);
  lastIndices[static_cast<size_t>(groundIndex)] = laid;
  return laid;
}

int VEKO_SkidmarksManager::AddSkidMark(engine::Vector3 pos, engine::Vector3 normal, float intensity, float width,
                                       int lastIndex, int groundIndex) {
  // Example: after a call on ground 0, a call on ground 2 lays nothing and returns -1; the next
  // call on ground 2 lays the first section there.
  if (groundIndex != lastGroundIndex) {
    lastGroundIndex = groundIndex;
    return -1;
  }
  return Add(pos, normal, intensity, width, lastIndex, groundIndex);
}

int VEKO_SkidmarksManager::AddSkidMark(engine::Vector3 pos, engine::Vector3 normal, float intensity, float width,
                                       int lastIndex, int groundIndex, int& wheelGroundIndex) {
  lastGroundIndex = groundIndex;
  // The section index belongs to the ground it was laid on; on another ground the strip starts afresh.
  if (groundIndex != wheelGroundIndex) lastIndex = -1;
  // Unlike the overload above, a change of ground lays a section in the same call, just with no
  // link to the old strip.
  wheelGroundIndex = groundIndex;
  return Add(pos, normal, intensity, width, lastIndex, groundIndex);
}

void VEKO_SkidmarksManager::CleanSkidmarks() {
  for (auto& ref : groundSkidmarks)
    if (VEKO_Skidmarks* s = ref.get()) s->Clean();
}

void VEKO_SkidmarksManager::CleanSkidmarks(int index) {
  if (index < 0 || index >= static_cast<int>(groundSkidmarks.size())) {
    engine::Log::Warning("CleanSkidmarks: no ground material {} (the table has {}); nothing cleaned.", index,
                         groundSkidmarks.size());
    return;
  }
  // A valid ground without skid marks has an empty handle and is passed over without a warning.
  if (VEKO_Skidmarks* s = groundSkidmarks[static_cast<size_t>(index)].get()) s->Clean();
}
