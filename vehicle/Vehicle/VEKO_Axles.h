#pragma once
// The axle manager: the list of a car's axles.
#include <vector>

#include "vehicle/Base/VEKO_Component.h"
#include "vehicle/Vehicle/VEKO_Axle.h"

class VEKO_Axles : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_Axles, VEKO_Component)

  std::vector<engine::Ref<VEKO_Axle>> axleList;

  CD_FIELDS(axleList)

  // The list; rebuilt from every axle below the manager while it is empty.
  std::vector<engine::Ref<VEKO_Axle>>& Axles() { return axleList.empty() ? CollectAxles() : axleList; }
  void Axles(std::vector<engine::Ref<VEKO_Axle>> list) { axleList = std::move(list); }
  // Setup: a front and a rear axle when the manager has none.
  void Reset() override;

 private:
  std::vector<engine::Ref<VEKO_Axle>>& CollectAxles();
};
