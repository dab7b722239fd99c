#pragma once
// The AI driver add-on: drives its car through the input part and announces the car as an AI car.
#include "vehicle/Base/VEKO_Component.h"

class VEKO_AI : public VEKO_Component {
 public:
  CD_COMPONENT(VEKO_AI, VEKO_Component)

  enum class NavigationMode { FollowWaypoints = 0, ChaseTarget = 1, FollowTarget = 2, Off = 3 };
  NavigationMode navigationMode = NavigationMode::FollowWaypoints;

  CD_FIELDS(navigationMode)

  void Reload() {}
  void ReloadOnEnable() override;
  void ReloadOnDisable() override;
};

CD_ENUM_NAMES(VEKO_AI::NavigationMode, "FollowWaypoints", "ChaseTarget", "FollowTarget", "Off")
