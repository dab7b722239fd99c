/*
 * Ties a light to the enabled list and exposes its settings to field visitors. Disabling and
 * destruction share one removal path, and the static queries read the same list, so a light shows
 * up in them only while it is registered.
 */
#include "engine/render/Light.h"

#include <algorithm>

#include "engine/core/World.h"
#include "engine/render/EnabledList.h"

namespace engine {

CD_REGISTER(engine::Light)

Light::Light() { SetReceivesUpdates(false); }
Light::~Light() { Unregister(); }

void Light::VisitFields(FieldVisitor& v) {
  Base_::VisitFields(v);
  v("type", type);
  v("intensity", intensity);
  v("color", color);
  v("range", range);
  v("spotAngle", spotAngle);
  v("renderMode", renderMode);
  v("shadows", shadows);
  v("shadowStrength", shadowStrength);
  v("cullingMask", cullingMask.value);
}

void Light::OnEnable() { EnabledList<Light>::Add(this); }
void Light::OnDisable() { Unregister(); }
void Light::Unregister() { EnabledList<Light>::Remove(this); }

// Gives an empty list when there is no current world, so callers can loop without a check.
std::vector<Light*> Light::allLights() {
  World* w = World::CurrentOrNull();
  return w ? allLights(*w) : std::vector<Light*>{};
}
std::vector<Light*> Light::allLights(const World& world) { return EnabledList<Light>::In(world); }

}  // namespace engine
