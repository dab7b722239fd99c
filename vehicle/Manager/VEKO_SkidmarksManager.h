#pragma once
// The scene's skid-mark manager: one skid-mark mesh per ground material, copied from the ground's template.
#include <vector>

#include "engine/math/Vector.h"
#include "vehicle/Base/VEKO_Singleton.h"

class VEKO_Skidmarks;

class VEKO_SkidmarksManager : public VEKO_Singleton<VEKO_SkidmarksManager> {
 public:
  CD_COMPONENT(VEKO_SkidmarksManager, VEKO_Singleton<VEKO_SkidmarksManager>)

  std::vector<engine::Ref<VEKO_Skidmarks>> groundSkidmarks;  ///< index = ground index
  std::vector<int> lastIndices;                              ///< per ground, the last section laid on it
  int lastGroundIndex = 0;                                   ///< ground of the previous call, whoever made it

  // Returns the section index to pass next time, or -1 (the strip restarts). The ground is compared with the
  // previous call of any caller, so wheels on different grounds keep restarting each other's strips; wheels
  // use the overload below.
  int AddSkidMark(engine::Vector3 pos, engine::Vector3 normal, float intensity, float width, int lastIndex,
                  int groundIndex);
  // The same for one wheel that keeps its own previous ground in `wheelGroundIndex`: a change of ground
  // restarts only that wheel's strip.
  int AddSkidMark(engine::Vector3 pos, engine::Vector3 normal, float intensity, float width, int lastIndex,
                  int groundIndex, int& wheelGroundIndex);
  void CleanSkidmarks();
  void CleanSkidmarks(int index);

  void Awake() override;

 private:
  VEKO_Skidmarks* Ground(int groundIndex);
  int Add(engine::Vector3 pos, engine::Vector3 normal, float intensity, float width, int lastIndex, int groundIndex);
};
