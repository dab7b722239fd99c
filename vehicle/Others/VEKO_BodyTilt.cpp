#include "vehicle/Others/VEKO_BodyTilt.h"

CD_REGISTER(VEKO_BodyTilt)

void VEKO_BodyTilt::Reload() {
  rollAngle = pitchAngle = 0;
  if (engine::Transform* anchor = tiltAnchor.get()) anchor->SetLocalRotation(engine::Quaternion::identity());
}
