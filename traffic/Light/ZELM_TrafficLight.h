#pragma once
// A three-lamp signal on timers, optionally showing the opposite of a partner light; during red and yellow
// its stop box on the road is on, and traffic cars stand for it.
#include "engine/core/Component.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "engine/render/Renderer.h"

class ZELM_TrafficLight : public engine::Component {
 public:
  CD_COMPONENT(ZELM_TrafficLight, engine::Component)

  enum class LightState { Red = 0, Yellow = 1, Green = 2 };

  engine::Ref<engine::BoxCollider> triggerCollider;
  engine::Ref<engine::BoxCollider> triggerIgnoreCollider;
  engine::Ref<engine::Renderer> redLight, yellowLight, greenLight;
  engine::Ref<engine::Light> redLightSource, yellowLightSource, greenLightSource;
  LightState lightState = LightState::Red;
  float redTimer = 30, yellowTimer = 2, greenTimer = 20;
  float timer = 0;
  engine::Ref<ZELM_TrafficLight> waitForThisLight;

  CD_FIELDS(triggerCollider, triggerIgnoreCollider, redLight, yellowLight, greenLight, redLightSource,
            yellowLightSource, greenLightSource, lightState, redTimer, yellowTimer, greenTimer, timer, waitForThisLight)

  void Awake() override;
  void Update() override;
  // Whether `partner` may lead this light: not itself and not a light that already waits for this one.
  bool CanWaitFor(const ZELM_TrafficLight* partner) const;

 private:
  void Lamps();
  bool refusedPartnerLogged_ = false;
  int shownState_ = -1;  // the state the lamps were last written for
  int boxState_ = -1;    // the state the stop box was last switched for
};

CD_ENUM_NAMES(ZELM_TrafficLight::LightState, "Red", "Yellow", "Green")
