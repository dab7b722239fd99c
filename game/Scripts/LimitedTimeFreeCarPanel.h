#pragma once
// The limited-time free-car offer panel of the menu: closing it, and its own add-money advert.
#include "engine/core/Component.h"

class LimitedTimeFreeCarPanel : public engine::Component {
 public:
  CD_COMPONENT(LimitedTimeFreeCarPanel, engine::Component)
  LimitedTimeFreeCarPanel() { SetReceivesUpdates(false); }

  static constexpr int kAddMoney = 2000;

  void OnClickClose();
  void OnClickAddCoin();
  CD_METHODS(OnClickClose, OnClickAddCoin)
};
