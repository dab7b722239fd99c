#pragma once
// Reports, once per install, the first touch of the brake, throttle and steering arrows after the tutorial.
#include <string>

#include "engine/core/Component.h"

class MobileControllerAnalysis : public engine::Component {
 public:
  CD_COMPONENT(MobileControllerAnalysis, engine::Component)
  MobileControllerAnalysis() { SetReceivesUpdates(false); }

  void FirstClickBrake();
  void FirstClickThrottle();
  void FirstClickArrows();
  CD_METHODS(FirstClickBrake, FirstClickThrottle, FirstClickArrows)

  void LogEvent(const std::string& eventName);
  bool HasEventBeenLogged(const std::string& eventKey) const;
  void MarkEventAsLogged(const std::string& eventKey);

 private:
  void FirstUse(const std::string& eventKey, const std::string& eventName);
};
