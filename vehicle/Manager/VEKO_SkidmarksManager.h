#pragma once
// The scene's skid-mark manager: one strip per ground material, fed by the wheels.
#include <vector>

#include "vehicle/Base/VEKO_Singleton.h"

class VEKO_Skidmarks;

class VEKO_SkidmarksManager : public VEKO_Singleton<VEKO_SkidmarksManager> {
 public:
  CD_COMPONENT(VEKO_SkidmarksManager, VEKO_Singleton<VEKO_SkidmarksManager>)

  // Returns the section laid, or -1 when the ground changed (the caller then starts a new mark).
  int AddSkidMark(engine::Vector3 position, engine::Vector3 normal, float intensity, float width, int lastIndex,
                  int groundIndex);
  void CleanSkidmarks();
  void CleanSkidmarks(int index);

  // The strip of one ground material, made on first use; nullptr for an index outside the ground table.
  VEKO_Skidmarks* Strip(int groundIndex);

 private:
  std::vector<engine::Ref<VEKO_Skidmarks>> skidmarks_;
  std::vector<int> lastIndexes_;
  int lastGroundIndex_ = -1;
};
