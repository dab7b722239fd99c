#include "vehicle/Manager/VEKO_SkidmarksManager.h"

#include "engine/core/Log.h"
#include "vehicle/Others/VEKO_Skidmarks.h"
#include "vehicle/Settings/VEKO_GroundMaterials.h"

CD_REGISTER(VEKO_SkidmarksManager)

VEKO_Skidmarks* VEKO_SkidmarksManager::Strip(int groundIndex) {
  VEKO_GroundMaterials* table = VEKOGroundMaterials();
  int count = table ? static_cast<int>(table->frictions.size()) : 0;
  if (groundIndex < 0 || groundIndex >= count) return nullptr;
  if (static_cast<int>(skidmarks_.size()) < count) {
    skidmarks_.resize(static_cast<size_t>(count));
    lastIndexes_.resize(static_cast<size_t>(count), -1);
  }
  auto& ref = skidmarks_[static_cast<size_t>(groundIndex)];
  if (!ref) {
    auto& obj = sceneObject().CreateChild("Skidmarks_" + std::to_string(groundIndex));
    ref.Reset(&obj.AddComponent<VEKO_Skidmarks>());
  }
  return ref.get();
}

int VEKO_SkidmarksManager::AddSkidMark(engine::Vector3 position, engine::Vector3 normal, float intensity, float width,
                                       int lastIndex, int groundIndex) {
  if (groundIndex != lastGroundIndex_) {
    lastGroundIndex_ = groundIndex;
    return -1;
  }
  VEKO_Skidmarks* strip = Strip(groundIndex);
  if (!strip) return -1;
  int laid = strip->AddSection(position, normal, intensity, width, lastIndex);
  lastIndexes_[static_cast<size_t>(groundIndex)] = laid;
  return laid;
}

void VEKO_SkidmarksManager::CleanSkidmarks() {
  for (auto& ref : skidmarks_)
    if (VEKO_Skidmarks* s = ref.get()) s->Clean();
}

void VEKO_SkidmarksManager::CleanSkidmarks(int index) {
  if (index < 0 || index >= static_cast<int>(skidmarks_.size())) {
    VEKO_GroundMaterials* table = VEKOGroundMaterials();
    int count = table ? static_cast<int>(table->frictions.size()) : 0;
    if (index < 0 || index >= count) {
      engine::Log::Warning("CleanSkidmarks: no ground material {} (the table has {}); nothing cleaned.", index, count);
    }
    return;
  }
  if (VEKO_Skidmarks* s = skidmarks_[static_cast<size_t>(index)].get()) s->Clean();
}
