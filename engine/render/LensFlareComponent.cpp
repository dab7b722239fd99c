/*
 * Registers the component while it is enabled and works out its brightness for one viewer
 * position. The spot cone and the distance fade are independent factors on a non-negative
 * intensity, so either one can bring the result to zero.
 */
#include "engine/render/LensFlareComponent.h"

#include "engine/render/EnabledList.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/Light.h"

namespace engine {

CD_REGISTER(engine::LensFlareComponent)

LensFlareComponent::~LensFlareComponent() { EnabledList<LensFlareComponent>::Remove(this); }
void LensFlareComponent::OnEnable() { EnabledList<LensFlareComponent>::Add(this); }
void LensFlareComponent::OnDisable() { EnabledList<LensFlareComponent>::Remove(this); }

float LensFlareComponent::EffectiveIntensity(Vector3 viewer) const {
  float v = std::max(0.0f, intensity);
  const Vector3 toViewer = viewer - transform().position();
  const float d = toViewer.magnitude();
  if (attenuationByLightShape) {
    if (const Light* l = GetComponent<Light>(); l && l->type == Light::Type::Spot && d > 1e-5f) {
      const float angle = Vector3::Angle(transform().forward(), toViewer);
      const float half = std::max(l->spotAngle * 0.5f, 1e-3f);
      // Fades linearly from the axis to the cone's edge: with a spotAngle of 30, half is 15, so a
      // viewer 7.5 degrees off axis gets 0.5.
      v *= Mathf::Clamp01(1.0f - angle / half);
    }
  }
  // A distance of zero or less turns the fade off.
  if (maxAttenuationDistance > 0) v *= Mathf::Clamp01(1.0f - d / maxAttenuationDistance);
  return v;
}

}  // namespace engine
