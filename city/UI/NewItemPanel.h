#pragma once
// The reward panel of a won mission: the reward money handed on to the win panel.
#include "city/Base/ANAVO_Component.h"

class NewItemPanel : public ANAVO_Component {
 public:
  CD_COMPONENT(NewItemPanel, ANAVO_Component)

  int rewardAmount = 0;  ///< money

  CD_FIELDS(rewardAmount)
};
