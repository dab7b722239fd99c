#include "traffic/Light/ZELM_TrafficLight.h"

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "traffic/Base/ZELM_Settings.h"

CD_REGISTER(ZELM_TrafficLight)

namespace {

void SetLayerRecursive(engine::SceneObject& o, int layer) {
  o.SetLayer(layer);
  for (const auto& c : o.children()) SetLayerRecursive(*c, layer);
}

void Glow(engine::Renderer* r, engine::Color c) {
  if (!r) return;
  for (auto& m : r->materials())
    if (m) m->SetColor("_EmissionColor", c);
}

}  // namespace

void ZELM_TrafficLight::Awake() {
  const ZELM_Settings* s = ZELM_Settings::Instance();
  const std::string layerName = s ? s->trafficLightsLayer : "ZELM_TrafficLight";
  if (layerName.empty()) return;
  const int layer = engine::LayerMask::NameToLayer(layerName);
  if (layer < 0) {
    engine::Log::Warning("{}: no layer named \"{}\"", name(), layerName);
    return;
  }
  SetLayerRecursive(sceneObject(), layer);
  if (triggerIgnoreCollider) triggerIgnoreCollider->sceneObject().SetLayer(engine::Layers::IgnoreRaycast);
}

bool ZELM_TrafficLight::CanWaitFor(const ZELM_TrafficLight* partner) const {
  return partner && partner != this && partner->waitForThisLight.get() != this;
}

void ZELM_TrafficLight::Lamps() {
  const engine::Color off{0, 0, 0, 0};
  const bool r = lightState == LightState::Red, y = lightState == LightState::Yellow,
             g = lightState == LightState::Green;
  Glow(redLight.get(), r ? engine::Color{1, 0, 0, 1} : off);
  Glow(yellowLight.get(), y ? engine::Color{1, 0.92156863f, 0.015686275f, 1} : off);
  Glow(greenLight.get(), g ? engine::Color{0, 1, 0, 1} : off);
  if (engine::Light* l = redLightSource.get()) l->intensity = r ? 1.0f : 0.0f;
  if (engine::Light* l = yellowLightSource.get()) l->intensity = y ? 1.0f : 0.0f;
  if (engine::Light* l = greenLightSource.get()) l->intensity = g ? 1.0f : 0.0f;
  shownState_ = static_cast<int>(lightState);
}

void ZELM_TrafficLight::Update() {
  // The city has hundreds of signals and each changes a few times a minute: lamps, lamp lights and the stop
  // box are written only when the state changed, not every frame (reaching them costs more than the timers).
  if (shownState_ != static_cast<int>(lightState)) Lamps();
  const float cycle = redTimer + yellowTimer + greenTimer;
  timer += engine::Time::deltaTime();
  if (timer >= cycle) timer = 0;
  if (timer < redTimer) lightState = LightState::Red;
  else if (timer < redTimer + greenTimer)
    lightState = LightState::Green;
  else
    lightState = LightState::Yellow;
  if (const ZELM_TrafficLight* partner = waitForThisLight.get()) {
    if (!CanWaitFor(partner)) {
      // Two lights waiting for each other would only ever swap each other's state: both follow their timers.
      if (!refusedPartnerLogged_)
        engine::Log::Warning("{}: a light that waits for this one cannot lead it; following its own timer", name());
      refusedPartnerLogged_ = true;
    } else {
      // While the partner is green or yellow its crossing traffic still moves: this one stays red.
      lightState = partner->lightState == LightState::Red ? LightState::Green : LightState::Red;
    }
  }
  if (boxState_ != static_cast<int>(lightState)) {
    boxState_ = static_cast<int>(lightState);
    if (engine::BoxCollider* box = triggerCollider.get()) box->SetEnabled(lightState != LightState::Green);
  }
}
